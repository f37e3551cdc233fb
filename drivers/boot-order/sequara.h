// Sequara, the boot-order engine. It keeps a UEFI and a legacy boot order of its own, which the
// user edits in setup, and keeps them and BootOrder in step with the devices, with the platform's
// categories and with what the OS does to the boot variables.
#pragma once

#include "drivers/boot-order/boot_name_list.h"
#include "drivers/boot-order/protected_variables.h"
#include "drivers/boot-order/setup_list.h"

namespace qv::boot_order {

class Sequara {
 public:
  Sequara();

  // Never fails: every step is of use without the others.
  Status Start();

 private:
  static Status EFIAPI BootNameListAdd(const char16_t* name, size_t capacity);
  static Boolean EFIAPI BootNameListContains(const char16_t* name);
  static constexpr BootNameListProtocol kBootNameList{BootNameListAdd, BootNameListContains};

  void ProcessBootOrders();
  void RunFullPath();
  Status BuildUefiBootOrder();
  Status BuildLegacyBootOrder();

  DriverStrings strings_;
  OrderRecordCache settings_;
  OrdinalCounterTable ordinals_;
  bool options_refreshed_ = false;

  OrderBuilder uefi_order_{OptionKind::kUefi, settings_, ordinals_};
  OrderBuilder legacy_order_{OptionKind::kLegacy, settings_, ordinals_};
  SetupList uefi_list_{uefi_order_, strings_, settings_};
  SetupList legacy_list_{legacy_order_, strings_, settings_};
  Event on_trigger_;

  ProtectedVariables protected_variables_;
  BootNameList boot_names_;
  Installation boot_names_installation_;
};

}  // namespace qv::boot_order
