// The help that F1 brings up. Its load option names the topic.
#include "lib/driver-support/dialog_lists.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/handles.h"
#include "uefi/loaded_image.h"

namespace qv::board {
namespace {

constexpr char kPasswordTopic = '1';
constexpr const char16_t* kPasswordHelp[] = {
    u"Type the password and press Enter. Upper and lower case differ.",
    u"Tab chooses another keyboard layout.",
    u"After three wrong passwords, switch the machine off and on again.",
};

char Topic() {
  const auto* image = ProtocolOn<LoadedImageProtocol>(ImageHandle());
  if (!image) return 0;
  return LoadRecord<char>(
      {static_cast<const uint8_t*>(image->load_options), image->load_options_size});
}

Status ShowHelp() {
  if (Topic() != kPasswordTopic) return Status::kUnsupported;
  DialogLines lines;
  for (const char16_t* line : kPasswordHelp) TRY(lines.Add({.text = line}));
  DialogItems buttons;
  TRY(buttons.Add({.text = u"OK"}));
  uint64_t choice = 0;
  return TRY(Require<MessageDialogProtocol>())
      ->Choose(u"Password Help", nullptr, lines.list(), buttons.list(), 0, true, false, 0, &choice,
               /*has_timeout=*/false, 0, /*as_buttons=*/true);
}

}  // namespace
}  // namespace qv::board

qv::Status qv::ImageMain(SystemTable&) { return board::ShowHelp(); }
