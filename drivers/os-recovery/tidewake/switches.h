// The four switches of OS recovery: their two options, and their three sets of defaults.
#pragma once

#include "qv/setting_registry.h"
#include "qv/settings.h"

namespace qv::tidewake {

inline constexpr EnumerationOption kDisable{.value = 0, .keys = {0x0067, 0x0061}};
inline constexpr EnumerationOption kEnable{.value = 1, .keys = {0x0064, 0x0071}};

inline constexpr QvZorRecord kReducedDefaults{.recovery_enabled = true};
inline constexpr QvZorRecord kStandardDefaults{.recovery_enabled = true,
                                               .prompt_before_boot_failure_recovery = true};
inline constexpr QvZorRecord kFullDefaults{true, true, true, true};

}  // namespace qv::tidewake
