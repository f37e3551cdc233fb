// The six SMBIOS records, each a function of the identity alone.
#pragma once

#include "drivers/platform-tables/ledgerstone/identity.h"

namespace qv::ledgerstone {

Result<PoolBytes> FillBiosInformation(const Identity& identity);
Result<PoolBytes> FillSystemInformation(const Identity& identity);
Result<PoolBytes> FillBaseboardInformation(const Identity& identity);
Result<PoolBytes> FillChassisInformation(const Identity& identity);
Result<PoolBytes> FillOemStrings(const Identity& identity);
Result<PoolBytes> FillLanguageInformation(const Identity& identity);

}  // namespace qv::ledgerstone
