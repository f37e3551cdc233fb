#include "tests/fake/service_tables.h"

#include "tests/fake/clock.h"
#include "tests/fake/events.h"
#include "tests/fake/images.h"
#include "tests/fake/memory.h"
#include "tests/fake/protocols.h"
#include "tests/fake/tables.h"
#include "tests/fake/variables.h"

namespace qv::fake {
namespace {

Status EFIAPI CalculateCrc32(const void* data, size_t size, uint32_t* crc) {
  constexpr uint32_t kPolynomial = 0xEDB88320;
  if (!data || size == 0 || !crc) return Status::kInvalidParameter;
  uint32_t remainder = UINT32_MAX;
  for (uint8_t byte : BlobView(static_cast<const uint8_t*>(data), size)) {
    remainder ^= byte;
    for (int bit = 0; bit < 8; ++bit) remainder = remainder >> 1 ^ (remainder & 1) * kPolynomial;
  }
  *crc = ~remainder;
  return Status::kSuccess;
}

void EFIAPI ResetSystem(ResetType type, Status, size_t, const void*) { throw SystemReset{type}; }

}  // namespace

BootServicesTable MakeBootServices() {
  return {
      .RaiseTpl = kService<&Events::RaiseTpl>,
      .RestoreTpl = kService<&Events::RestoreTpl>,
      .AllocatePages = kService<&Memory::AllocatePages>,
      .FreePages = kService<&Memory::FreePages>,
      .GetMemoryMap = kService<&Memory::GetMemoryMap>,
      .AllocatePool = kService<&Memory::AllocatePool>,
      .FreePool = kService<&Memory::FreePool>,
      .CreateEvent = kService<&Events::CreateEvent>,
      .SetTimer = kService<&Events::SetTimer>,
      .WaitForEvent = kService<&Events::WaitForEvent>,
      .SignalEvent = kService<&Events::SignalEvent>,
      .CloseEvent = kService<&Events::CloseEvent>,
      .CheckEvent = kService<&Events::CheckEvent>,
      .InstallProtocolInterface = kService<&Protocols::InstallProtocolInterface>,
      .ReinstallProtocolInterface = kService<&Protocols::ReinstallProtocolInterface>,
      .UninstallProtocolInterface = kService<&Protocols::UninstallProtocolInterface>,
      .HandleProtocol = kService<&Protocols::HandleProtocol>,
      .RegisterProtocolNotify = kService<&Protocols::RegisterProtocolNotify>,
      .LocateDevicePath = kService<&Protocols::LocateDevicePath>,
      .InstallConfigurationTable = kService<&Tables::InstallConfigurationTable>,
      .LoadImage = kService<&Images::LoadImage>,
      .StartImage = kService<&Images::StartImage>,
      .UnloadImage = kService<&Images::UnloadImage>,
      .Stall = kService<&Clock::Stall>,
      .SetWatchdogTimer = kService<&Clock::SetWatchdogTimer>,
      .ConnectController = kService<&Protocols::ConnectController>,
      .DisconnectController = kService<&Protocols::DisconnectController>,
      .LocateHandleBuffer = kService<&Protocols::LocateHandleBuffer>,
      .LocateProtocol = kService<&Protocols::LocateProtocol>,
      .CalculateCrc32 = CalculateCrc32,
      .CreateEventEx = kService<&Events::CreateEventEx>,
  };
}

RuntimeServicesTable MakeRuntimeServices() {
  return {
      .GetTime = kService<&Clock::GetTime>,
      .GetVariable = kService<&Variables::GetVariable>,
      .GetNextVariableName = kService<&Variables::GetNextVariableName>,
      .SetVariable = kService<&Variables::SetVariable>,
      .ResetSystem = ResetSystem,
  };
}

}  // namespace qv::fake
