// What a self-encrypting disk says about itself: its list of security protocols (SPC-4) and its
// Level 0 discovery data (TCG Storage Architecture Core 2.01). The bytes may be anything.
#pragma once

#include "lib/uefi/bytes.h"

namespace qv::keelmend {

// The security protocols that give the two answers.
enum class SecurityProtocol : uint8_t { kInformation = 0, kTcg = 1 };

bool ListsTcgProtocol(Bytes protocol_list);

struct DiscoveredFeatures {
  // Opal 1 or 2, Opalite, or Pyrite 1 or 2.
  bool opal_family = false;
  bool locking_supported = false;
  bool locking_enabled = false;
};

// A descriptor that reaches past the stated length, or past the bytes, ends the list.
DiscoveredFeatures ParseLevel0Discovery(Bytes discovery);

}  // namespace qv::keelmend
