// Disks: their blocks, their identity and their security commands.
#pragma once

#include "uefi/base.h"

namespace qv {

using Lba = uint64_t;

struct BlockIoMedia {
  uint32_t media_id;
  Boolean removable_media;
  Boolean media_present;
  Boolean logical_partition;
  Boolean read_only;
  Boolean write_caching;
  uint32_t block_size;
  uint32_t io_align;
  Lba last_block;
};
static_assert(offsetof(BlockIoMedia, block_size) == 12 && offsetof(BlockIoMedia, last_block) == 24);

struct BlockIoProtocol {
  static constexpr Guid kGuid = "964E5B21-6459-11D2-8E39-00A0C969723B"_guid;
  uint64_t revision;
  BlockIoMedia* media;
  UnusedSlot reset;
  Status(EFIAPI* ReadBlocks)(BlockIoProtocol* self, uint32_t media_id, Lba first, size_t size,
                             void* buffer);
  UnusedSlot write_blocks;
  UnusedSlot flush_blocks;
};

struct [[gnu::packed]] MbrPartition {
  uint8_t boot_indicator;
  uint8_t start_chs[3];
  uint8_t type;
  uint8_t end_chs[3];
  uint32_t start_lba;
  uint32_t size_in_blocks;
};

// The start of a disk's first block.
struct [[gnu::packed]] MasterBootRecord {
  uint8_t boot_code[440];
  uint32_t disk_signature;
  uint16_t reserved;
  MbrPartition partitions[4];
  uint16_t signature;
};
static_assert(offsetof(MasterBootRecord, partitions) == 446 && sizeof(MasterBootRecord) == 512);

inline constexpr Guid kIdeDiskInterfaceGuid = "5E948FE3-26D3-42B5-AF17-610287188DEC"_guid;
inline constexpr Guid kAhciDiskInterfaceGuid = "9E498932-4ABC-45AF-A34D-0247787BE7C6"_guid;
inline constexpr Guid kScsiDiskInterfaceGuid = "08F74BAA-EA36-41D9-9521-21A70F8780BC"_guid;
inline constexpr Guid kUsbDiskInterfaceGuid = "CB871572-C11A-47B5-B492-675EAFA77727"_guid;
inline constexpr Guid kNvmeDiskInterfaceGuid = "3AB14680-5D3F-4A4D-BCDC-CC380018C7F7"_guid;

// What an ATA device answers to IDENTIFY DEVICE. In its texts each pair of bytes is swapped.
struct AtaIdentifyData {
  uint16_t words_0_to_26[27];
  std::array<uint8_t, 40> model;
  uint16_t words_47_to_255[209];
};
static_assert(offsetof(AtaIdentifyData, model) == 54 && sizeof(AtaIdentifyData) == 512);

// What a SCSI device answers to INQUIRY.
struct ScsiInquiryData {
  uint8_t peripheral_type;  // With the peripheral qualifier in its upper three bits.
  uint8_t capabilities[7];
  std::array<uint8_t, 8> vendor;
  std::array<uint8_t, 16> product;
  std::array<uint8_t, 4> revision;
};
static_assert(sizeof(ScsiInquiryData) == 36);

inline constexpr uint8_t kScsiTypeCdRom = 5;
inline constexpr uint8_t kScsiTypeOpticalMemory = 7;

struct DiskInfoProtocol {
  static constexpr Guid kGuid = "D432A67F-14DC-484B-B3BB-3F0291849327"_guid;
  Guid interface;
  Status(EFIAPI* Inquiry)(DiskInfoProtocol* self, void* data, uint32_t* size);
  Status(EFIAPI* Identify)(DiskInfoProtocol* self, void* data, uint32_t* size);
  UnusedSlot sense_data;
  UnusedSlot which_ide;
};
static_assert(offsetof(DiskInfoProtocol, Inquiry) == 16);

struct StorageSecurityCommandProtocol {
  static constexpr Guid kGuid = "C88B0B6D-0DFC-49A7-9CB4-49074B4C3A78"_guid;
  Status(EFIAPI* ReceiveData)(StorageSecurityCommandProtocol* self, uint32_t media_id,
                              uint64_t timeout_in_100ns, uint8_t security_protocol,
                              uint16_t protocol_specific, size_t size, void* buffer,
                              size_t* transferred);
  UnusedSlot send_data;
};

}  // namespace qv
