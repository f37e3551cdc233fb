// SMBIOS 3 records and the protocol that keeps them. A record is its formatted area, then its
// strings, each with a terminator, then one more zero byte.
#pragma once

#include "uefi/base.h"

namespace qv {

using SmbiosHandle = uint16_t;
// Asks Add to choose a handle, and GetNext for the first record.
inline constexpr SmbiosHandle kSmbiosHandleReserved = 0xFFFE;

// The place of a string in its record, counted from 1; 0 for none.
using SmbiosStringNumber = uint8_t;

enum class SmbiosType : uint8_t {
  kBiosInformation = 0,
  kSystemInformation = 1,
  kBaseboard = 2,
  kChassis = 3,
  kProcessor = 4,
  kCache = 7,
  kOemStrings = 11,
  kBiosLanguage = 13,
  kMemoryArray = 16,
  kMemoryDevice = 17,
  kMemoryArrayMappedAddress = 19,
  kPortableBattery = 22,
};

struct [[gnu::packed]] SmbiosHeader {
  SmbiosType type;
  uint8_t length;  // Of the formatted area, this header included.
  SmbiosHandle handle;
};

struct [[gnu::packed]] SmbiosBiosInformation {
  static constexpr SmbiosType kType = SmbiosType::kBiosInformation;
  SmbiosHeader header;
  SmbiosStringNumber vendor;
  SmbiosStringNumber version;
  uint16_t starting_segment;
  SmbiosStringNumber release_date;
  uint8_t rom_size;
  uint64_t characteristics;
  uint8_t characteristics_extension[2];
  uint8_t major_release;
  uint8_t minor_release;
  uint8_t controller_major_release;
  uint8_t controller_minor_release;
  uint16_t extended_rom_size;
};
static_assert(offsetof(SmbiosBiosInformation, major_release) == 0x14);
static_assert(sizeof(SmbiosBiosInformation) == 26);

enum class WakeUpType : uint8_t { kLanRemote = 5, kPowerSwitch = 6 };

struct [[gnu::packed]] SmbiosSystemInformation {
  static constexpr SmbiosType kType = SmbiosType::kSystemInformation;
  SmbiosHeader header;
  SmbiosStringNumber manufacturer;
  SmbiosStringNumber product_name;
  SmbiosStringNumber version;
  SmbiosStringNumber serial_number;
  Guid uuid;
  WakeUpType wake_up_type;
  SmbiosStringNumber sku_number;
  SmbiosStringNumber family;
};
static_assert(sizeof(SmbiosSystemInformation) == 27);

struct [[gnu::packed]] SmbiosBaseboard {
  static constexpr SmbiosType kType = SmbiosType::kBaseboard;
  SmbiosHeader header;
  SmbiosStringNumber manufacturer;
  SmbiosStringNumber product;
  SmbiosStringNumber version;
  SmbiosStringNumber serial_number;
  SmbiosStringNumber asset_tag;
  uint8_t feature_flags;
  SmbiosStringNumber location_in_chassis;
  SmbiosHandle chassis_handle;
  uint8_t board_type;
  uint8_t contained_handle_count;
  SmbiosHandle first_contained_handle;
};
static_assert(sizeof(SmbiosBaseboard) == 17);

struct [[gnu::packed]] SmbiosChassis {
  static constexpr SmbiosType kType = SmbiosType::kChassis;
  SmbiosHeader header;
  SmbiosStringNumber manufacturer;
  uint8_t chassis_type;
  SmbiosStringNumber version;
  SmbiosStringNumber serial_number;
  SmbiosStringNumber asset_tag;
  uint8_t boot_up_state;
  uint8_t power_supply_state;
  uint8_t thermal_state;
  uint8_t security_status;
  uint32_t oem_defined;
  uint8_t height;
  uint8_t power_cord_count;
  uint8_t contained_element_count;
  uint8_t contained_element_length;
  uint8_t first_contained_element[3];
};
static_assert(sizeof(SmbiosChassis) == 24);

struct [[gnu::packed]] SmbiosProcessor {
  static constexpr SmbiosType kType = SmbiosType::kProcessor;
  SmbiosHeader header;
  SmbiosStringNumber socket;
  uint8_t processor_type;
  uint8_t family;
  SmbiosStringNumber manufacturer;
  uint32_t signature;  // CPUID leaf 1, EAX.
  uint32_t features;   // CPUID leaf 1, EDX.
  SmbiosStringNumber version;
  uint8_t voltage;
  uint16_t external_clock;
  uint16_t max_speed;
  uint16_t current_speed;
  uint8_t status;
  uint8_t upgrade;
  SmbiosHandle l1_cache_handle;
  SmbiosHandle l2_cache_handle;
  SmbiosHandle l3_cache_handle;
  SmbiosStringNumber serial_number;
  SmbiosStringNumber asset_tag;
  SmbiosStringNumber part_number;
  uint8_t core_count;
  uint8_t enabled_core_count;
  uint8_t thread_count;
  uint16_t characteristics;
};
static_assert(offsetof(SmbiosProcessor, l1_cache_handle) == 0x1A);
static_assert(sizeof(SmbiosProcessor) == 0x28);

enum class SystemCacheType : uint8_t { kInstruction = 3, kData = 4, kUnified = 5 };

struct [[gnu::packed]] SmbiosCache {
  static constexpr SmbiosType kType = SmbiosType::kCache;
  SmbiosHeader header;
  SmbiosStringNumber socket;
  uint16_t configuration;  // Its lowest bits are the level minus one.
  uint16_t maximum_size;
  uint16_t installed_size;  // In KB, or in units of 64 KB when bit 15 is set.
  uint16_t supported_sram_type;
  uint16_t current_sram_type;
  uint8_t speed;
  uint8_t error_correction;
  SystemCacheType system_cache_type;
  uint8_t associativity;
};
static_assert(sizeof(SmbiosCache) == 0x13);

struct [[gnu::packed]] SmbiosOemStrings {
  static constexpr SmbiosType kType = SmbiosType::kOemStrings;
  SmbiosHeader header;
  uint8_t count;
};

struct [[gnu::packed]] SmbiosBiosLanguage {
  static constexpr SmbiosType kType = SmbiosType::kBiosLanguage;
  SmbiosHeader header;
  uint8_t installable_languages;
  uint8_t flags;
  uint8_t reserved[15];
  SmbiosStringNumber current_language;
};
static_assert(sizeof(SmbiosBiosLanguage) == 22);

struct [[gnu::packed]] SmbiosMemoryArray {
  static constexpr SmbiosType kType = SmbiosType::kMemoryArray;
  SmbiosHeader header;
  uint8_t location;
  uint8_t use;
  uint8_t error_correction;
  uint32_t maximum_capacity;
  SmbiosHandle error_information_handle;
  uint16_t device_count;
};
static_assert(sizeof(SmbiosMemoryArray) == 0x0F);

struct [[gnu::packed]] SmbiosMemoryDevice {
  static constexpr SmbiosType kType = SmbiosType::kMemoryDevice;
  static constexpr uint16_t kSizeUnknown = 0xFFFF;
  static constexpr uint16_t kSizeIsExtended = 0x7FFF;
  static constexpr uint16_t kSizeInKb = 0x8000;
  SmbiosHeader header;
  SmbiosHandle array_handle;
  SmbiosHandle error_information_handle;
  uint16_t total_width;
  uint16_t data_width;
  uint16_t size;  // In MB, but for the three cases above.
  uint8_t form_factor;
  uint8_t device_set;
  SmbiosStringNumber device_locator;
  SmbiosStringNumber bank_locator;
  uint8_t memory_type;
  uint16_t type_detail;
  uint16_t speed;
  SmbiosStringNumber manufacturer;
  SmbiosStringNumber serial_number;
  SmbiosStringNumber asset_tag;
  SmbiosStringNumber part_number;
  uint8_t attributes;
  uint32_t extended_size;  // In MB.
  uint16_t configured_speed;
};
static_assert(offsetof(SmbiosMemoryDevice, extended_size) == 0x1C);

struct [[gnu::packed]] SmbiosMemoryArrayMappedAddress {
  static constexpr SmbiosType kType = SmbiosType::kMemoryArrayMappedAddress;
  static constexpr uint32_t kAddressIsExtended = 0xFFFFFFFF;
  SmbiosHeader header;
  uint32_t starting_address;  // In KB.
  uint32_t ending_address;
  SmbiosHandle array_handle;
  uint8_t partition_width;
  uint64_t extended_starting_address;  // In bytes.
  uint64_t extended_ending_address;
};
static_assert(sizeof(SmbiosMemoryArrayMappedAddress) == 0x1F);

struct [[gnu::packed]] SmbiosPortableBattery {
  static constexpr SmbiosType kType = SmbiosType::kPortableBattery;
  SmbiosHeader header;
  SmbiosStringNumber location;
  SmbiosStringNumber manufacturer;
  SmbiosStringNumber manufacture_date;
  SmbiosStringNumber serial_number;
  SmbiosStringNumber device_name;
  uint8_t chemistry;
  uint16_t design_capacity;
  uint16_t design_voltage;
  SmbiosStringNumber sbds_version;
  uint8_t maximum_error;
  uint16_t sbds_serial_number;
  uint16_t sbds_manufacture_date;
};
static_assert(offsetof(SmbiosPortableBattery, sbds_serial_number) == 0x10);

struct SmbiosProtocol {
  static constexpr Guid kGuid = "03583FF6-CB36-4940-947E-B9B39F4AFAF7"_guid;
  Status(EFIAPI* Add)(SmbiosProtocol* self, Handle producer, SmbiosHandle* handle,
                      const SmbiosHeader* record);
  UnusedSlot update_string;
  UnusedSlot remove;
  // A null `type` matches every record.
  Status(EFIAPI* GetNext)(SmbiosProtocol* self, SmbiosHandle* handle, const SmbiosType* type,
                          const SmbiosHeader** record, Handle* producer);
  uint8_t major_version;
  uint8_t minor_version;
};

}  // namespace qv
