// The help that F1 brings up. Its load option names the topic.
#include "board/authentication/help/strings.h"
#include "lib/driver-support/message_box.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/handles.h"
#include "qv/authentication.h"
#include "uefi/loaded_image.h"

namespace qv::board {
namespace {

constexpr Guid kStringsGuid = "96D0626B-71D5-4001-AC71-E05B103BD45E"_guid;

char Topic() {
  const auto* image = ProtocolOn<LoadedImageProtocol>(ImageHandle());
  if (!image) return 0;
  return LoadRecord<char>(
      {static_cast<const uint8_t*>(image->load_options), image->load_options_size});
}

Status ShowHelp() {
  if (Topic() != kPasswordHelpTopic) return Status::kUnsupported;
  DriverStrings texts(kStringsGuid, strings::kPackages);
  TRY(texts.Add());
  return ShowMessageDialog(
      texts, strings::kTitle,
      {strings::kHowToEnter, strings::kHowToSwitchLayout, strings::kAfterThreeFailures},
      strings::kOk);
}

}  // namespace
}  // namespace qv::board

qv::Status qv::ImageMain(SystemTable&) { return board::ShowHelp(); }
