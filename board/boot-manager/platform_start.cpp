#include "board/boot-manager/platform_start.h"

#include "board/boot-manager/secure_boot_verdict.h"
#include "board/protocols.h"
#include "lib/uefi/dxe/events.h"
#include "lib/uefi/dxe/handles.h"
#include "qv/platform_services.h"
#include "uefi/dxe_services.h"
#include "uefi/pci.h"
#include "uefi/smm.h"

namespace qv::board {
namespace {

// The stock firmware makes its ACPI tables on this signal.
constexpr Guid kRootBridgesConnectedGroup = "24A2D66F-EEDD-4086-9042-F26E4797EE69"_guid;

struct S3SaveStateProtocol {
  static constexpr Guid kGuid = "E857CAF6-C046-45DC-BE3F-EE0765FBA887"_guid;
  static constexpr size_t kInformationOpcode = 0x0A;
  Status(EFIAPI* Write)(const S3SaveStateProtocol* self, size_t opcode, ...);
};

void Dispatch() {
  const auto* services =
      static_cast<const DxeServicesTable*>(FindConfigurationTable(DxeServicesTable::kGuid));
  if (services) Ignore(services->Dispatch());
}

Status ConnectRootBridges() {
  for (const Handle bridge : TRY(HandlesWith<PciRootBridgeIoProtocol>())) {
    Ignore(BootServices().ConnectController(bridge, nullptr, nullptr, /*recursive=*/false));
  }
  return Status::kSuccess;
}

// An empty script is not saved at the lock, and the machine could then not wake from S3.
void BeginResumeScript() {
  static constexpr char kNote[] = "QV";
  const auto* script = Locate<S3SaveStateProtocol>();
  if (!script) return;
  Ignore(script->Write(script, S3SaveStateProtocol::kInformationOpcode, sizeof kNote, kNote));
}

}  // namespace

void StartProductDrivers() {
  Ignore(InstallMarker<BoardReadyProtocol>());
  Dispatch();
}

void FinishPlatformStart() {
  Ignore(ConnectRootBridges());
  Ignore(SignalEventGroup(kRootBridgesConnectedGroup));
  Ignore(SignalEventGroup(kEndOfDxeEventGroupGuid));
  Ignore(InstallMarker<EndOfDxeReachedProtocol>());
  BeginResumeScript();
  Ignore(InstallMarker<DxeSmmReadyToLockProtocol>());
  ReportRefusedLoadersAsViolations();
}

}  // namespace qv::board
