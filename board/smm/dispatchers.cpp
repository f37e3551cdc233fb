// The software, sleep and power-button dispatchers. The emulated chipset raises no SMI for sleep
// entry or the power button, so software SMIs stand in for them and for the wake that follows.
#include <algorithm>
#include <optional>

#include "board/smm/services.h"
#include "lib/uefi/hardware.h"
#include "lib/uefi/smm/services.h"
#include "qv/scheduled_wake.h"
#include "uefi/smm_dispatch.h"

namespace qv::board {
namespace {

constexpr uint16_t kCommandPort = 0xB2;
constexpr uint16_t kDataPort = 0xB3;

constexpr uint8_t kSleepCommand = 0xE0;  // Plus the sleep type: 0xE3 enters S3.
constexpr uint8_t kPowerButtonCommand = 0xE8;
constexpr uint8_t kWakeCommand = 0xE9;

struct Registration {
  SmiHandlerFunction handler;  // Null in a free slot.
  uint8_t command;
  const void* context;
};
std::array<Registration, 16> registrations;

Status Add(const Registration& wanted, Handle* handle) {
  if (!wanted.handler || !handle) return Status::kInvalidParameter;
  auto* slot = std::ranges::find(registrations, nullptr, &Registration::handler);
  if (slot == registrations.end()) return Status::kOutOfResources;
  *slot = wanted;
  *handle = reinterpret_cast<Handle>(slot);
  return Status::kSuccess;
}

template <class Dispatcher>
Status EFIAPI Unregister(const Dispatcher*, Handle handle) {
  for (Registration& slot : registrations) {
    if (reinterpret_cast<Handle>(&slot) != handle) continue;
    slot = {};
    return Status::kSuccess;
  }
  return Status::kInvalidParameter;
}

Status EFIAPI RegisterSoftware(const SmmSwDispatch2Protocol* self, SmiHandlerFunction handler,
                               SmmSwDispatch2Protocol::Context* context, Handle* handle) {
  if (!context || context->command > self->maximum_command) return Status::kInvalidParameter;
  return Add({handler, static_cast<uint8_t>(context->command), context}, handle);
}

Status EFIAPI RegisterSleep(const SmmSxDispatch2Protocol*, SmiHandlerFunction handler,
                            SmmSxDispatch2Protocol::Context* context, Handle* handle) {
  if (!context || context->type > SleepType::kS5) return Status::kInvalidParameter;
  if (context->phase != DispatchPhase::kEntry) return Status::kUnsupported;
  const uint8_t command = kSleepCommand + static_cast<uint8_t>(context->type);
  return Add({handler, command, context}, handle);
}

Status EFIAPI RegisterPowerButton(const SmmPowerButtonDispatch2Protocol*,
                                  SmiHandlerFunction handler,
                                  SmmPowerButtonDispatch2Protocol::Context* context,
                                  Handle* handle) {
  if (!context) return Status::kInvalidParameter;
  if (context->phase != DispatchPhase::kEntry) return Status::kUnsupported;
  return Add({handler, kPowerButtonCommand, context}, handle);
}

// The save state does not say who wrote to the port, so look for the command in AL; of several
// processors that have it, one that also has the port in DX is the likelier.
std::optional<size_t> CallingCpu(uint8_t command) {
  const auto* cpus = Locate<SmmCpuProtocol>();
  const auto saved = [&](SaveStateRegister which, size_t cpu) {
    uint64_t value = 0;
    Ignore(cpus->ReadSaveState(cpus, sizeof value, which, cpu, &value));
    return value;
  };
  std::optional<size_t> caller;
  for (size_t cpu = 0; cpus && cpu < Smm().cpu_count; ++cpu) {
    if (static_cast<uint8_t>(saved(SaveStateRegister::kRax, cpu)) != command) continue;
    if (static_cast<uint16_t>(saved(SaveStateRegister::kRdx, cpu)) == kCommandPort) return cpu;
    caller = cpu;
  }
  return caller;
}

void Dispatch(uint8_t command, size_t cpu) {
  for (Registration& each : registrations) {
    if (!each.handler || each.command != command) continue;
    SoftwareSmiDetails details{cpu, command, ReadPort8(kDataPort)};
    size_t size = sizeof details;
    Ignore(each.handler(reinterpret_cast<Handle>(&each), each.context, &details, &size));
  }
  if (command == kWakeCommand) {
    Ignore(Smm().SmiManage(&kScheduledRecoveryCheckGuid, nullptr, nullptr, nullptr));
  }
}

// The port keeps its last command, which an SMI of another source must not run again.
Status EFIAPI OnSmi(Handle, const void*, void*, size_t*) {
  const uint8_t command = ReadPort8(kCommandPort);
  if (const std::optional<size_t> cpu = CallingCpu(command)) Dispatch(command, *cpu);
  return kInterruptSourcePending;
}

constexpr SmmSwDispatch2Protocol kSoftware{RegisterSoftware, Unregister, kSleepCommand - 1};
constexpr SmmSxDispatch2Protocol kSleep{RegisterSleep, Unregister};
constexpr SmmPowerButtonDispatch2Protocol kPowerButton{RegisterPowerButton, Unregister};

}  // namespace

Status StartDispatchers() {
  Handle registration = nullptr;
  TRY(Smm().SmiHandlerRegister(OnSmi, nullptr, &registration));
  TRY(InstallService(kSoftware));
  TRY(InstallService(kSleep));
  return InstallService(kPowerButton);
}

}  // namespace qv::board
