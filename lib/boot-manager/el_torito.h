#pragma once

#include "uefi/legacy_bios.h"

namespace qv {

enum class DriveBus : bool { kSata, kUsb };

// Whether the entry's optical drive holds a disc that a PC BIOS can boot.
bool IsElToritoBootable(const BbsEntry& entry, DriveBus bus);

}  // namespace qv
