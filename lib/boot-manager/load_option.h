// One boot or driver option in memory, and the bytes that it is stored as.
#pragma once

#include <bit>

#include "lib/uefi/device_path.h"

namespace qv {

// The #### of Boot#### and Driver####.
using OptionNumber = uint16_t;

enum class OptionType : uint8_t { kBoot, kDriver };

// Which of the two stored orders an option belongs in.
enum class OptionKind : uint8_t { kLegacy, kUefi };

inline constexpr uint32_t kLoadOptionActive = 1;
inline constexpr uint32_t kLoadOptionCategoryMask = 0x1F00;
inline constexpr uint32_t kLoadOptionCategoryApp = 0x100;

// What this firmware remembers about an option. All zero for one that somebody else wrote.
struct OptionFlags {
  // It belongs to the platform's category node that `platform_key` names.
  uint32_t platform_option : 1 = 0;
  // It was made to hold that node's place, and stands for no present device.
  uint32_t platform_created : 1 = 0;
  // It displaced its disk's own option, which is kept as the backup of this option's number.
  uint32_t device_taken_over : 1 = 0;
  // kRemovableCategory, kFixedCategory or both; 0 for a device without blocks.
  uint32_t category : 8 = 0;
  uint32_t platform_key : 16 = 0;
  uint32_t disabled_by_user : 1 = 0;
  // It was made for a device while an option of BootOrder could not be read, and may stand in for
  // that one until it can be read again.
  uint32_t stand_in : 1 = 0;
  uint32_t reserved : 3 = 0;
};
static_assert(sizeof(OptionFlags) == 4);

struct LoadOptionRecord {
  using IsRelocatable = void;

  bool IsActive() const { return (attributes & kLoadOptionActive) != 0; }
  bool IsLegacy() const { return file_path.view().first().Is<BbsNode>(); }
  OptionKind kind() const { return IsLegacy() ? OptionKind::kLegacy : OptionKind::kUefi; }

  // Every option that was read from a variable has one; a new option gets it when it is added.
  std::optional<OptionNumber> number;
  OptionType type = OptionType::kBoot;
  uint32_t attributes = 0;
  PoolText description;
  OwnedDevicePath file_path;
  // The rest of the path list, where an OS may name its loader's other files. Only carried along.
  PoolBytes further_paths;
  PoolBytes optional_data;
  OptionFlags flags;

  // The option stands for BootNext, which is deleted before the option is booted.
  bool boot_next_mark = false;
  // The outcome of the last attempt to boot it.
  Status boot_status = Status::kSuccess;
  PoolBytes exit_data;
};

using LoadOptions = PoolVector<LoadOptionRecord>;

// A boot option without a number, holding copies of what it is given.
Result<LoadOptionRecord> InitLoadOption(uint32_t attributes, Text description, DevicePath file_path,
                                        Bytes optional_data = {}, OptionFlags flags = {});

// The option in the body of a variable, without a number. A malformed body is kInvalidParameter.
Result<LoadOptionRecord> ParseLoadOption(Bytes body);

// The UEFI load-option layout, followed by a trailer of the flags and the tag QVSI.
Result<PoolBytes> SerializeLoadOption(const LoadOptionRecord& option);

// Equal in type, description and path.
bool IsSameDevice(const LoadOptionRecord& a, const LoadOptionRecord& b);
// Equal in optional data as well.
bool IsSameOption(const LoadOptionRecord& a, const LoadOptionRecord& b);

// The index of the first of `options` that is the same option as `wanted`, whether or not it is
// active.
std::optional<size_t> FindLoadOption(const LoadOptionRecord& wanted,
                                     std::span<const LoadOptionRecord> options);

// The BBS table entry that a legacy option names in its optional data.
std::optional<uint16_t> BbsIndexOf(const LoadOptionRecord& option);
// The device type in the BBS node that a legacy option's path begins with.
std::optional<BbsDeviceType> BbsDeviceTypeOf(const LoadOptionRecord& option);

// It holds a category node's place in the order while the node's device is absent.
inline bool IsNodeOption(const LoadOptionRecord& option) {
  return option.flags.platform_option && option.flags.platform_created;
}

// It was made for a real device, and has since been given to a category node.
inline bool IsAdoptedOption(const LoadOptionRecord& option) {
  return option.flags.platform_option && !option.flags.platform_created;
}

// It starts a particular loader, whatever flags it has inherited from a device's own option.
inline bool IsLoaderOption(const LoadOptionRecord& option) {
  return option.flags.device_taken_over || option.file_path.view().Has<FilePathNode>();
}

// It carries none of this firmware's flags, as an entry that an OS has written.
inline bool HasNoFlags(const LoadOptionRecord& option) {
  return std::bit_cast<uint32_t>(option.flags) == 0;
}

// This firmware made it for a device: its optional data is the tag and nothing else.
bool IsAutoCreated(const LoadOptionRecord& option);

// Its path ends in IPv4 or IPv6.
bool IsNetworkBootOption(const LoadOptionRecord& option);
bool IsLegacyNetworkOption(const LoadOptionRecord& option);
// Either of the two.
bool IsAnyNetworkOption(const LoadOptionRecord& option);

}  // namespace qv
