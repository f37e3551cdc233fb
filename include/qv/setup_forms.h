// The setup form sets, for the drivers that add lines to them or fill their texts.
#pragma once

#include "qv/setting_strings.h"
#include "uefi/base.h"
#include "uefi/hii.h"

namespace qv {

inline constexpr Guid kMainFormSetGuid = "4D2B0B66-3C1E-4115-B810-30EF8669EB08"_guid;
inline constexpr Guid kSecurityFormSetGuid = "D6E5D4DD-1537-4680-B804-676FB7E36DB5"_guid;
inline constexpr Guid kAdvancedFormSetGuid = "61F90F18-922D-4F5A-BA21-5D11ED8DD1D5"_guid;
inline constexpr Guid kUefiDriversFormSetGuid = "23D6D0FE-1F6F-4260-8AE2-5E97BF09B0C9"_guid;

// Closes each place where lines are inserted.
inline constexpr uint16_t kEndLabel = 0xFFFF;

// The event log's place in the Main form set.
inline constexpr uint16_t kEventLogForm = 14;
inline constexpr uint16_t kEventLogLabel = 0x0E;

// Questions whose handlers come from another driver than their form.
inline constexpr uint16_t kSelectLanguageQuestion = 0x3003;
inline constexpr uint16_t kLegacyOrderQuestion = 0x3106;
inline constexpr uint16_t kUefiOrderQuestion = 0x3107;
inline constexpr uint16_t kExportEventLogQuestion = 0x3108;

// "Yes" under "Ignore Changes and Exit", whose handler restarts the machine.
inline constexpr uint16_t kIgnoreChangesQuestion = 0x1006;

// Questions that have a handler but no callback flag: it runs only if the front end calls it.
inline constexpr uint16_t kOptionRomPolicyQuestion = 0x3001;
inline constexpr uint16_t kWakeOnLanQuestion = 0x8001;

struct SetupFormSetHandleProtocol {
  static constexpr Guid kGuid = "456D3AC5-CAF0-4E4A-A06C-9EBE60D3C5F1"_guid;
  // Null for a GUID that is none of the four form sets.
  HiiHandle(EFIAPI* GetFormSetHiiHandle)(const Guid* form_set);
  // Where the boot-order lists go in the Advanced form set.
  uint16_t end_label;
  uint16_t boot_options_form;
  uint16_t legacy_list_label;
  uint16_t legacy_order_varstore;
  uint16_t uefi_list_label;
  uint16_t uefi_order_varstore;
};
static_assert(offsetof(SetupFormSetHandleProtocol, uefi_order_varstore) == 18);

struct SetupStringReferenceProtocol {
  static constexpr Guid kGuid = "BD5C43F3-7BEB-4764-855C-22A1D793ADEC"_guid;
  // The form string that shows an item. kNotFound for an item that no form shows.
  Status(EFIAPI* GetStringReference)(SettingItem item, HiiHandle* handle, StringId* string_id);
};

}  // namespace qv
