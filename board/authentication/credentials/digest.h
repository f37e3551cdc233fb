// SHA-256, and comparing what depends on a secret.
#pragma once

#include <array>
#include <initializer_list>

#include "lib/uefi/bytes.h"

namespace qv::board {

using Digest = std::array<uint8_t, 32>;

// Of the pieces in a row.
Digest Sha256(std::initializer_list<Bytes> pieces);

// Takes the same time wherever the two differ.
bool IsSecretEqual(Bytes a, Bytes b);

}  // namespace qv::board
