// The contents of disks that the booting code looks into.
#pragma once

#include "tests/fake/blob.h"

namespace qv::fake {

inline const std::u16string kDefaultBootFile = u"\\EFI\\BOOT\\BOOTX64.EFI";

// `size` zero bytes, with the pieces laid over them at their offsets.
inline Blob Sparse(size_t size, std::initializer_list<std::pair<size_t, Blob>> pieces) {
  Blob bytes(size);
  for (const auto& [offset, piece] : pieces) std::ranges::copy(piece, &bytes.at(offset));
  return bytes;
}

// Just the headers, by default those of an x86-64 application.
inline Blob PeImage(uint16_t machine = 0x8664, uint16_t subsystem = 10) {
  return Sparse(0x80 + 264, {{0, Ascii("MZ")},
                             {0x3C, Hex("80")},
                             {0x80, Ascii("PE")},
                             {0x84, BlobOf(machine)},
                             {0x98, Hex("0B 02")},
                             {0xDC, BlobOf(subsystem)}});
}

}  // namespace qv::fake
