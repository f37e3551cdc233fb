// The boot variables as an OS sees them. They are encoded here without the library's help, so that
// a test can tell when the library encodes them wrongly.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "qv/boot_order.h"
#include "tests/fake/blob.h"

namespace qv::fake {

// The bits of a trailer's flags word.
inline constexpr uint32_t kPlatformOption = 1;
inline constexpr uint32_t kPlatformCreated = 2;
inline constexpr uint32_t kDeviceTakenOver = 4;
inline constexpr uint32_t kRemovable = 1 << 3;
inline constexpr uint32_t kFixed = 2 << 3;
inline constexpr uint32_t kDisabledByUser = 1 << 27;
inline constexpr uint32_t kStandIn = 1 << 28;
constexpr uint32_t PlatformKey(uint16_t key) { return uint32_t{key} << 11; }

struct StoredOption {
  friend bool operator==(const StoredOption&, const StoredOption&) = default;

  // `body` must be well formed.
  static StoredOption From(const Blob& body);
  Blob Body() const;

  std::u16string description;
  Blob path;
  Blob optional_data;
  // Without them the body has no trailer, as when an OS has written it.
  std::optional<uint32_t> flags;
  uint32_t attributes = 1;
};
void PrintTo(const StoredOption& option, std::ostream* out);

// An option as the firmware creates it for a device.
StoredOption AutoCreated(std::u16string description, Blob path, uint32_t flags);

using Numbers = std::vector<uint16_t>;

std::u16string BootName(uint16_t number);
std::u16string BootBackupName(uint16_t number);

// Sets Boot#### and appends its number to BootOrder.
void ListBootOption(uint16_t number, const StoredOption& option);
void SetBootOption(uint16_t number, const StoredOption& option);
void SetBootBackup(uint16_t number, const StoredOption& option);
void SetBootOrder(const Numbers& order);

std::optional<StoredOption> BootOption(uint16_t number);
std::optional<StoredOption> BootBackup(uint16_t number);
Numbers BootOrder();
// The options of BootOrder, without those whose variable is missing.
std::vector<StoredOption> ListedBootOptions();

// A stored order that is switched on, with every entry enabled and in its place.
BootOrderRecord OrderOf(const Numbers& options);
Numbers OptionsIn(const BootOrderRecord& record);

}  // namespace qv::fake
