// The compiled setup forms, from the library `setup-forms`. The setup pages publish them, and a
// platform takes from them which settings there are and what their defaults are.
#pragma once

#include <span>

#include "qv/platform.h"

namespace qv {

// HII form packages, each with its package header.
struct SetupFormPackages {
  std::span<const uint8_t> main;
  std::span<const uint8_t> security;
  std::span<const uint8_t> advanced;
  std::span<const uint8_t> uefi_drivers;
};

const SetupFormPackages& SetupFormPackagesOf(const Platform& platform);

}  // namespace qv
