// Stands in for the network recovery agent. It downloads nothing: its launcher shows the records
// that it was given, and ends as the user chooses. Left alone, it fails.
#include "board/install_service.h"
#include "board/report.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/format.h"
#include "qv/recovery_provisioning.h"

namespace qv::board {
namespace {

constexpr uint8_t kSecondsToChoose = 60;

// The third text may be a password, so only its length is shown.
Status Describe(DialogLines& lines, Text name, const ProvisioningRecord& record) {
  TRY(lines.Add(TRY(FormatPool(u"%s: %a at %a", name, record.user_name, record.url))));
  return lines.Add(TRY(FormatPool(u"Third text of %d characters, data block %02X..%02X",
                                  AsciiText(record.third_text).size(), record.block.front(),
                                  record.block.back())));
}

Status EFIAPI Launch(const ProvisioningRecord* agent, const ProvisioningRecord* image,
                     RecoveryAgentLaunchProtocol*) {
  DialogLines lines;
  TRY(Describe(lines, u"Agent", *agent));
  TRY(Describe(lines, u"Image", *image));
  TRY(lines.Add({.text = u"This board downloads nothing. How shall the recovery end?"}));
  const uint64_t choice =
      TRY(ShowReport(u"Recovery Agent", lines, {u"Fail", u"Succeed"}, kSecondsToChoose));
  return choice == 0 ? Status::kLoadError : Status::kSuccess;
}

constexpr RecoveryAgentLaunchProtocol kLauncher{.Launch = Launch};

}  // namespace
}  // namespace qv::board

qv::Status qv::ImageMain(SystemTable&) {
  if (IsInstalled<RecoveryAgentLaunchProtocol>()) return Status::kAlreadyStarted;
  return board::InstallService(board::kLauncher);
}
