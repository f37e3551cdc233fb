// A legacy BIOS: a BBS table that the test fills, and a record of the boots asked of it.
#pragma once

#include <map>
#include <set>

#include "tests/fake/devices.h"
#include "uefi/legacy_bios.h"

namespace qv::fake {

class LegacyBios : public Component<LegacyBios> {
 public:
  struct Boot {
    Blob path;
    Blob load_options;
  };

  LegacyBios() { Clear(); }

  // Each makes the entry a boot device without a priority. An empty text is no string.
  BbsEntry& SetEntry(uint16_t index, BbsDeviceType type, PciSlot slot,
                     std::string_view description = "", std::string_view manufacturer = "");
  // A SATA, NVMe or USB drive, described by its model.
  BbsEntry& SetDrive(uint16_t index, const Drive& drive);
  void Erase(uint16_t index);
  void Clear();

  // Needed again after a power cycle, and after a change of the strings.
  void Install();

  std::array<BbsEntry, 29> table;
  Status table_status = Status::kSuccess;
  // The controllers that carry a legacy option ROM.
  std::set<Handle> option_roms;
  // Every boot returns, with kDeviceError.
  std::vector<Boot> boots;

 private:
  FarPointer AddString(std::string_view text);

  Status CheckPciRom(Handle device, void** image, size_t* size, size_t* flags);
  Status LegacyBoot(const DevicePathProtocol* path, uint32_t size, const void* load_options);
  Status GetBbsInfo(uint16_t* hdd_count, HddInfo** hdd_info, uint16_t* count, BbsEntry** entries);

  LegacyBiosProtocol protocol_{};
  std::string strings_;
};

}  // namespace qv::fake
