// Variable attributes, and the way a variable of fixed layout is declared.
#pragma once

#include "uefi/base.h"

namespace qv {

using VariableAttributes = uint32_t;
inline constexpr VariableAttributes kNonVolatile = 1;
inline constexpr VariableAttributes kBootServiceAccess = 2;
inline constexpr VariableAttributes kRuntimeAccess = 4;

// Kept across resets and visible to the OS.
inline constexpr VariableAttributes kPersistent =
    kNonVolatile | kBootServiceAccess | kRuntimeAccess;
// Kept across resets and out of the OS's reach.
inline constexpr VariableAttributes kPersistentPreBoot = kNonVolatile | kBootServiceAccess;
// Gone at the next reset and visible to the OS.
inline constexpr VariableAttributes kThisBootOnly = kBootServiceAccess | kRuntimeAccess;

// A variable that holds one `Record`, with the attributes that it is created with.
template <class Record>
struct Variable {
  const char16_t* name;
  Guid vendor;
  VariableAttributes attributes = kPersistent;
};

inline constexpr Guid kGlobalVariableGuid = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"_guid;

inline constexpr Variable<uint16_t> kBootNextVariable{u"BootNext", kGlobalVariableGuid};
inline constexpr Variable<uint16_t> kBootCurrentVariable{u"BootCurrent", kGlobalVariableGuid,
                                                         kThisBootOnly};
inline constexpr Variable<uint8_t> kSecureBootVariable{u"SecureBoot", kGlobalVariableGuid,
                                                       kThisBootOnly};
// The user's language as an RFC 4646 tag. The variable is only as long as the tag and its NUL.
inline constexpr Variable<std::array<char, 64>> kPlatformLangVariable{u"PlatformLang",
                                                                      kGlobalVariableGuid};
inline constexpr Variable<uint64_t> kOsIndicationsVariable{u"OsIndications", kGlobalVariableGuid};
inline constexpr uint64_t kOsIndicationBootToFirmwareUi = 1;

}  // namespace qv
