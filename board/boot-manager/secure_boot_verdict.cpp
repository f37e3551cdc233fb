#include "board/boot-manager/secure_boot_verdict.h"

#include "lib/uefi/protocols.h"
#include "uefi/device_path.h"

namespace qv::board {
namespace {

struct Security2ArchProtocol {
  static constexpr Guid kGuid = "94AB2F58-1438-4EF1-9152-18941A3A0E68"_guid;
  Status(EFIAPI* FileAuthentication)(const Security2ArchProtocol* self,
                                     const DevicePathProtocol* path, const void* file, size_t size,
                                     Boolean boot_policy);
};

Security2ArchProtocol stock;

Status EFIAPI Authenticate(const Security2ArchProtocol* self, const DevicePathProtocol* path,
                           const void* file, size_t size, Boolean boot_policy) {
  const Status verdict = stock.FileAuthentication(self, path, file, size, boot_policy);
  return boot_policy && verdict == Status::kAccessDenied ? Status::kSecurityViolation : verdict;
}

}  // namespace

// The core keeps its pointer to the table, so the table is changed in place.
void ReportRefusedLoadersAsViolations() {
  auto* security = Locate<Security2ArchProtocol>();
  if (!security) return;
  stock = *security;
  security->FileAuthentication = Authenticate;
}

}  // namespace qv::board
