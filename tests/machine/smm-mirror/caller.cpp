// Runs as a boot loader, so after SMM has been locked, and prints what the mirror answers.
#include "lib/driver-support/smm_communication.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/hardware.h"
#include "tests/machine/smm-mirror/mirror.h"

namespace qv {
namespace {

void Print(const char16_t* text) {
  Ignore(System().console_out->OutputString(System().console_out, text));
}

}  // namespace

Status ImageMain(SystemTable&) {
  // More requests than the region has entries, so each must have given its own back.
  constexpr int kRequests = 33;
  std::array<uint8_t, 6> data{'d', 'r', 'a', 'w', 'e', 'r'};
  Status status = Status::kSuccess;
  for (int i = 0; i < kRequests && !status.IsError(); ++i) {
    status = SmmCommunicateRequest(test::kMirrorGuid, 0, data);
  }

  std::array<char16_t, data.size() + 1> answer{};
  std::copy(data.begin(), data.end(), answer.begin());
  Print(u"Mirror: ");
  Print(status.IsError() ? u"no answer" : answer.data());
  Print(u".\r\n");
  HaltForever();
}

}  // namespace qv
