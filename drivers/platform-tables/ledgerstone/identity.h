// What the firmware knows about this machine, gathered from variables, HOBs and services.
#pragma once

#include "lib/uefi/text.h"
#include "qv/factory.h"
#include "qv/settings.h"

namespace qv::ledgerstone {

// A record that cannot be read is all zero. A text is an error when it could not be had, which is
// not the same as an empty one.
struct Identity {
  Result<PoolText> manufacturer;
  std::optional<BiosIdRecord> bios;
  // Its UUID is the one to show: the override, if there is one.
  MudRecord machine;
  TagsRecord tags;
  Result<PoolText> feature_byte;
  Result<PoolText> build_id;
  uint16_t baseboard_product_id;
  uint8_t language_index;
};

// Gives a machine whose UUID is blank a random one, and stores it.
Identity CollectIdentity(Result<PoolText> manufacturer);

// Hands the manufacturer and the firmware's version to the platform and the setup pages.
void PublishIdentity(const Identity& identity);

}  // namespace qv::ledgerstone
