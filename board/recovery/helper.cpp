// The recovery helper. A request stays pending by itself, so there is nothing to do but to show the
// option code that it was given, and whether SMM knows the token.
#include "board/report.h"
#include "lib/driver-support/recovery_messages.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/handles.h"
#include "lib/uefi/format.h"
#include "uefi/loaded_image.h"

namespace qv::board {
namespace {

constexpr uint8_t kSecondsToRead = 30;

Result<RecoveryLoadOptions> OwnOptions() {
  const auto* image = ProtocolOn<LoadedImageProtocol>(ImageHandle());
  if (!image || image->load_options_size != sizeof(RecoveryLoadOptions)) {
    return Status::kInvalidParameter;
  }
  return LoadRecord<RecoveryLoadOptions>(
      {static_cast<const uint8_t*>(image->load_options), image->load_options_size});
}

Status ShowOptions(const RecoveryLoadOptions& options) {
  const Status verdict =
      SendRecoveryMessage(OsRecoveryFunction::kOsRecoveryBegin, {.token = options.token});
  DialogLines lines;
  TRY(lines.Add(TRY(FormatPool(u"Option code %04X, token %s", static_cast<uint16_t>(options.code),
                               verdict.IsError() ? u"refused" : u"accepted"))));
  return ShowReport(u"Recovery Helper", lines, {u"Continue"}, kSecondsToRead).status();
}

}  // namespace
}  // namespace qv::board

qv::Status qv::ImageMain(SystemTable&) { return board::ShowOptions(TRY(board::OwnOptions())); }
