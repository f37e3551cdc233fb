#include "lib/boot-manager/secure_boot_notice.h"

#include "lib/driver-support/prompt.h"
#include "lib/uefi/protocols.h"
#include "lib/uefi/variables.h"
#include "qv/popup_dialog.h"

namespace qv {
namespace {

constexpr uint8_t kSecureBootOn = 1;

constexpr size_t kLineCount = 2;
constexpr const char16_t* kLines[kLineCount + 1] = {
    u"Selected boot image did not authenticate.",
    u"Please press enter to attempt boot to next device.", nullptr};

}  // namespace

void ShowSecureBootFailure(const Guid& client) {
  if (IsPromptBypassed() || GetVariableAlloc(kSecureBootVariable).ValueOr(0) != kSecureBootOn) {
    return;
  }
  const auto* popup = Locate<PopupDialogProtocol>();
  if (!popup) return;

  const UiSession session(client);
  size_t key_index = 0;
  Ignore(popup->KeyDialogEx(u"Secure Boot", kLines, kLineCount, &kEnterKey, /*key_count=*/1,
                            /*show_countdown=*/false, /*timeout_seconds=*/0, &key_index,
                            /*skip=*/true));
}

}  // namespace qv
