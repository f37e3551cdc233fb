// What disks hold and answer, laid out by offset and not by the driver's own records.
#pragma once

#include "tests/fake/blob.h"

namespace qv::keelmend {

inline void Put(fake::Blob& bytes, size_t offset, const fake::Blob& piece) {
  bytes.resize(std::max(bytes.size(), offset + piece.size()));
  std::ranges::copy(piece, &bytes[offset]);
}

struct Geometry {
  fake::Blob BootSector() const {
    fake::Blob sector(512, 0xEE);  // Only the four fields may matter.
    Put(sector, 0x0B, fake::BlobOf(bytes_per_sector));
    sector[0x0D] = sectors_per_cluster;
    Put(sector, 0x30, fake::BlobOf(mft_cluster));
    sector[0x40] = clusters_per_record;
    return sector;
  }

  uint16_t bytes_per_sector = 512;
  uint8_t sectors_per_cluster = 8;
  uint64_t mft_cluster = 4;
  uint8_t clusters_per_record = 0xF6;
};

// Level 0 discovery data with these feature descriptors, in hexadecimal.
inline fake::Blob Discovery(std::string_view features) {
  fake::Blob data = fake::Join({fake::Blob(48), fake::Hex(features)});
  data[3] = static_cast<uint8_t>(data.size() - 4);
  return data;
}

}  // namespace qv::keelmend
