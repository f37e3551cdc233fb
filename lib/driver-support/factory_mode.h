// The factory mode, in which OS recovery stays idle.
#pragma once

#include "lib/uefi/variables.h"
#include "qv/factory.h"

namespace qv {

// All clear when they cannot be read.
inline FactoryConfigFlagsRecord ReadFactoryConfigFlags() {
  return GetVariableAlloc(kFactoryConfigFlagsVariable).ValueOr({});
}

inline bool IsFactoryMode() { return ReadFactoryConfigFlags().factory_mode; }

}  // namespace qv
