// What the platform's setup front end offers the setup pages, and the moments that it announces.
#pragma once

#include "uefi/base.h"

namespace qv {

// Marker: the consoles are up, so setup content may be prepared and prompts shown.
struct SetupReadyProtocol {
  static constexpr Guid kGuid = "769ECFD6-AA42-4DE4-841C-E774B79D55BD"_guid;
};

// Markers: each installation has drivers build their lines of the forms, or refresh their texts.
struct SetupFormBuildProtocol {
  static constexpr Guid kGuid = "F888F700-7E9E-42D6-8288-201315C84775"_guid;
};
struct SetupFormRefreshProtocol {
  static constexpr Guid kGuid = "A8A84E7A-B2E8-4EA8-9038-D5D1200DCA79"_guid;
};

// Both answer true when the machine is to restart.
struct SetupSubmitProtocol {
  static constexpr Guid kGuid = "6CA54068-7482-4AD6-A457-542D327B4837"_guid;
  Boolean(EFIAPI* SaveChangesAndExit)();
  Boolean(EFIAPI* LeaveForOptionRomManagement)();
};

struct FirmwareUpdateLocalProtocol {
  static constexpr Guid kGuid = "06F317DC-2AFA-4A2A-BD74-8FAEF8918D7C"_guid;
  Status(EFIAPI* UpdateFromLocalMedia)();
};

// Callers pass 1 for `style` and 0 for the reserved arguments.
struct PasswordPromptProtocol {
  static constexpr Guid kGuid = "6CFCB09A-A74D-4CC2-B580-50E5687988CF"_guid;
  // The password is a pool text that becomes the caller's, null when nothing was typed. Lengths are
  // in characters. Esc gives kAborted.
  Status(EFIAPI* AskPassword)(const char16_t* title, uint8_t line_count,
                              const char16_t* const* lines, size_t style, uint16_t max_length,
                              uint16_t* length, char16_t** password);
  Status(EFIAPI* ShowMessage)(const char16_t* title, uint8_t line_count,
                              const char16_t* const* lines, uint8_t button_count,
                              const char16_t* const* buttons, size_t reserved_0, size_t reserved_1);
};

struct PasswordChangedProtocol {
  static constexpr Guid kGuid = "5CEE1652-7C4E-4A1D-8A77-8A77BF5F1D2E"_guid;
  UnusedSlot unused_0;
  // `is_set` is false when the password was removed.
  Status(EFIAPI* OnPasswordChanged)(const char16_t* record_name, Boolean is_set);
};

inline constexpr Guid kDiagnosticsAppFileGuid = "AF8898C9-9B92-4556-8318-E425C9DE0A65"_guid;

}  // namespace qv
