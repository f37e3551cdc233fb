// Random bytes from the platform.
#pragma once

#include "lib/uefi/bytes.h"
#include "lib/uefi/protocols.h"
#include "qv/platform_services.h"

namespace qv {

// kNotFound when the platform has no source of them.
inline Status FillRandom(MutableBytes bytes) {
  const auto* random = Locate<RandomServicesProtocol>();
  if (!random || !random->GetRandomBytes) return Status::kNotFound;
  return random->GetRandomBytes(bytes.data(), bytes.size());
}

}  // namespace qv
