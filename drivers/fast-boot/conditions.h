#pragma once

namespace qv::fast_boot {

// The user has turned Fast Boot on, and nobody has asked for anything that takes a full boot.
bool AreFastBootConditionsMet();

}  // namespace qv::fast_boot
