// SMM as its own drivers see it: the system table with its handle database and SMI handlers, the
// variable and CPU services, the dispatchers and the lock boxes.
#pragma once

#include <list>
#include <map>
#include <optional>
#include <variant>

#include "tests/fake/protocols.h"
#include "uefi/smm_dispatch.h"
#include "uefi/smm_lock_box.h"

namespace qv::fake {

// As a HandleDatabase it holds the protocols of SMM: `firmware.smm.Install(&table)`.
class Smm : public HandleDatabase, public Component<Smm> {
 public:
  static constexpr size_t kCpuCount = 4;

  // Memory that the platform reports as SMRAM. SMM pool does not come from it.
  std::span<uint8_t> smram() const { return smram_; }
  void SetRegister(size_t cpu, SaveStateRegister which, uint64_t value);

  // kNotFound when no handler is registered.
  Status RaiseSmi(const Guid& type, std::span<uint8_t> body = {});
  Status RaiseSoftwareSmi(uint8_t command, size_t cpu = 0);
  Status EnterSleep(SleepType type);
  Status PressPowerButton();
  size_t handler_count() const { return handlers_.size(); }

  // Installs the markers of End-of-DXE and then of ready-to-lock.
  void Lock();
  std::optional<Blob> LockBox(const Guid& guid) const;

  void ReportLeftovers() const;
  void PowerOn();

 private:
  struct Root {
    friend bool operator==(Root, Root) = default;
  };
  struct Software {
    friend bool operator==(Software, Software) = default;
    size_t command;
  };
  // What a handler waits for. Dispatchers only ever fire the entry phase.
  using Source = std::variant<Root, Guid, Software, SleepType, DispatchPhase>;
  struct Handler {
    Source source;
    SmiHandlerFunction function;
    Blob context;
  };
  struct Watcher {
    Guid protocol;
    SmmNotifyFunction notify;
  };

  void InstallServices();
  void Notify(const Entry& entry) override;
  Status Register(Handler handler, Handle* registration);
  Status Dispatch(const Source& source, void* buffer, size_t* size);

  Status InSmm(Boolean* in_smram);
  Status GetSmstLocation(SmmSystemTable** table);
  Status GetCapabilities(size_t* map_size, SmramDescriptor* map);
  Status ReadSaveState(size_t width, SaveStateRegister which, size_t cpu, void* value);
  Status InstallProtocolInterface(Handle* handle, const Guid* protocol, InterfaceType type,
                                  void* interface);
  Status UninstallProtocolInterface(Handle handle, const Guid* protocol, void* interface);
  Status RegisterProtocolNotify(const Guid* protocol, SmmNotifyFunction notify,
                                void** registration);
  Status LocateProtocol(const Guid* protocol, void* registration, void** interface);
  Status SmiManage(const Guid* type, const void* context, void* buffer, size_t* size);
  Status SmiHandlerRegister(SmiHandlerFunction function, const Guid* type, Handle* registration);
  Status RegisterSoftware(SmiHandlerFunction function, SmmSwDispatch2Protocol::Context* context,
                          Handle* registration);
  Status RegisterSleep(SmiHandlerFunction function, SmmSxDispatch2Protocol::Context* context,
                       Handle* registration);
  Status RegisterPowerButton(SmiHandlerFunction function,
                             SmmPowerButtonDispatch2Protocol::Context* context,
                             Handle* registration);
  Status Unregister(Handle registration);

  SmmSystemTable table_{};
  SmmBase2Protocol base_{};
  SmmAccess2Protocol access_{};
  SmmCpuProtocol cpu_{};
  SmmVariableProtocol variable_{};
  SmmSwDispatch2Protocol software_{};
  SmmSxDispatch2Protocol sleep_{};
  SmmPowerButtonDispatch2Protocol power_button_{};
  ListEntry lock_boxes_{};
  LockBoxTable lock_box_table_{};
  ConfigurationTable configuration_table_{};

  std::span<uint8_t> smram_;
  std::map<std::pair<size_t, SaveStateRegister>, uint64_t> registers_;
  std::list<Handler> handlers_;
  std::list<Watcher> watchers_;
};

}  // namespace qv::fake
