// The dynamic PCDs that live in a token space, and so have one number on every platform.
#pragma once

#include "uefi/base.h"

namespace qv {

inline constexpr Guid kUiPcdTokenSpaceGuid = "9CB907C6-2A7A-47C0-B206-1BEB1A0C6A98"_guid;
// BOOLEAN. A full-screen prompt is up.
inline constexpr size_t kPromptFlagToken = 0x20000022;

inline constexpr Guid kSecurityRequestTokenSpaceGuid = "AE20B3FA-9CB0-4172-950C-6B3A52688761"_guid;
// BOOLEAN. The security settings were reset on a request from the OS.
inline constexpr size_t kSecurityResetDoneToken = 0x40000002;
// BOOLEAN. The physical-presence state was brought into line without a question.
inline constexpr size_t kPpiStateAlignedToken = 0x40000003;
// BOOLEAN. A physical-presence request was dealt with, whatever the answer.
inline constexpr size_t kPpiRequestHandledToken = 0x40000004;

inline constexpr Guid kSetupPcdTokenSpaceGuid = "656C74A4-BEB6-4363-9E2C-7A69347DFCC8"_guid;
// UINT32. The size in bytes of the data of the next SetupDefaultsRequest.
inline constexpr size_t kDefaultsDataSizeToken = 1;

inline constexpr Guid kBootPcdTokenSpaceGuid = "63826333-E603-4B1C-9EFA-081867C7E017"_guid;
// BOOLEAN. A change of MemoryTypeInformation resets the machine.
inline constexpr size_t kResetOnMemoryTypeChangeToken = 2;

inline constexpr Guid kRecoveryPcdTokenSpaceGuid = "4ECDE820-892D-4B17-8609-345CD61E06D2"_guid;
// BOOLEAN. OS recovery was enabled when this boot began.
inline constexpr size_t kOsRecoveryEnabledToken = 0x2000002B;

}  // namespace qv
