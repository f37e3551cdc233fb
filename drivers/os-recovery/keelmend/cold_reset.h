#pragma once

namespace qv::keelmend {

// While a disk has its TCG locking enabled, each recovery attempt costs one cold reset: the first
// call resets the machine, and the call after that reset returns.
void CheckF11ColdReset();

}  // namespace qv::keelmend
