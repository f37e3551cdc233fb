// The form sets in the HII database, whichever driver they belong to.
#pragma once

#include "lib/ifr/varstores.h"
#include "uefi/hii.h"

namespace qv::ifr {

// The opcodes from the list's first form set to the end of its package; kNotFound without one.
Result<PoolBytes> ExportFormSetIfr(HiiHandle handle);

// Every distinct varstore: package lists in the database's order, and within each in the order of
// declaration. A form set that cannot be read to its end contributes what came before the fault.
// A lack of memory fails the whole call, so that nobody takes a partial list for all there is.
Result<VarstoreList> CollectFormSets();

}  // namespace qv::ifr
