// Booting one option.
#pragma once

#include "lib/boot-manager/eligibility.h"
#include "lib/boot-manager/load_option.h"
#include "lib/boot-manager/status_codes.h"
#include "qv/recovery.h"

namespace qv {

// Only a driver that passes LegacyBootHook links the code behind it.
using LegacyBootFunction = Status (*)(const LoadOptionRecord& option, OrderRecordCache& cache);

// A driver that boots options keeps one of these.
class OptionBooter {
 public:
  // `module` names the driver in status codes and UI sessions. Without `legacy_boot`, a legacy
  // option ends with kUnsupported.
  explicit OptionBooter(const Guid& module, LegacyBootFunction legacy_boot = nullptr)
      : module_(module), reporter_(module), legacy_boot_(legacy_boot) {}

  // Returns only when the attempt failed or the image returned, with the outcome in the option's
  // `boot_status` and `exit_data`. An option that is not eligible gets kUnsupported. One that is
  // stored nowhere is first written under a free number, which neither it nor BootOrder takes.
  void BootLoadOption(LoadOptionRecord& option);

  // The same, after readying the network for an option that needs it. Clears the screen afterwards.
  void BootOptionWithHooks(LoadOptionRecord& option);

  // What eligibility is judged by.
  OrderRecordCache& order_records() { return order_records_; }

 private:
  Status Boot(LoadOptionRecord& option);
  void AnnounceBoot(const LoadOptionRecord& option, OptionNumber number) const;
  Result<Handle> LoadOptionImage(DevicePath path) const;
  Status BootUefiOption(LoadOptionRecord& option);
  Status BootLegacyOption(const LoadOptionRecord& option);
  void UpdateMemoryTypesFor(const LoadOptionRecord& option) const;
  Status StartOptionImage(Handle image, LoadOptionRecord& option);

  Guid module_;
  StatusReporter reporter_;
  LegacyBootFunction legacy_boot_;
  OrderRecordCache order_records_;
  RecoveryLoadOptions recovery_options_{};
};

}  // namespace qv
