// Sequara on a machine with devices, categories and the platform's services.
#pragma once

#include "drivers/boot-order/sequara.h"
#include "qv/fast_boot.h"
#include "qv/setting_strings.h"
#include "qv/smm_messages.h"
#include "tests/fake/boot_list.h"
#include "tests/fake/boot_variables.h"
#include "tests/fake/callback_registry.h"
#include "tests/fake/legacy_bios.h"
#include "tests/fake/test.h"

namespace qv::boot_order {

using namespace fake;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Optional;

inline constexpr char16_t kLoaderFile[] = u"\\EFI\\os\\loader.efi";

// An option that neither the refresh nor any category has a say in.
inline StoredOption Plain(uint8_t device) { return {u"Plain", PciPath(device, 7)}; }
inline StoredOption Network(uint8_t device) {
  return {u"Network", Path(PciPath(device, 7), Ipv4Node{})};
}

inline Blob SataPath(uint16_t port) { return Path(kSataSlot.path(), SataNode{.hba_port = port}); }

// Stands in for the platform's text form, which is none of the driver's business.
inline std::u16string PathText(const Blob& path) {
  const std::string text = testing::PrintToString(path);
  return {text.begin(), text.end()};
}

// What the driver hands to the platform.
class Listeners : public Component<Listeners> {
 public:
  struct Disk0Map {
    friend bool operator==(const Disk0Map&, const Disk0Map&) = default;
    uint32_t kind;
    Blob text;
  };

  void Install(Firmware& firmware);

  CallbackRegistry registry;
  std::map<uint32_t, std::u16string> setting_strings;
  std::vector<Disk0Map> disk0_maps;

 private:
  Status Set(SettingItem item, const char16_t* text);
};

class SequaraTest : public FirmwareTest {
 protected:
  SequaraTest() { NewMachine(); }

  // No devices or categories, and the variables of a first start.
  void NewMachine();
  // Its description is "Slot:  ".
  BootCategoryNode& AddCategory(uint64_t key, Blob path, uint8_t mask = kFixedCategory,
                                OptionKind kind = OptionKind::kUefi);
  // A disk with one partition that holds kLoaderFile.
  Drive& AddOsDisk(uint16_t port);

  void PowerOn();
  void Trigger() { firmware.protocols.InstallMarker<BootOrderTriggerProtocol>(); }
  void RunFullPath();
  void Boot() {
    PowerOn();
    RunFullPath();
  }
  // Boots until a boot changes no variable, which must not take long.
  void Settle();
  // Two disks that the legacy BIOS knows as well: UEFI options 0 and 1, then legacy options 2
  // and 3.
  void SettleTwoDisksOfBothKinds();
  // A USB category of key 7 with its placeholder 0, whose stick is not plugged in, and a plain
  // option 5.
  Drive& SettleCategoryWithoutItsStick();
  // The numbers of the backups whose number holds no option.
  Numbers BackupsWithoutOption();

  BootOrderRecord UefiOrder() { return firmware.variables.Value(kUefiBootOrderVariable).value(); }
  BootOrderRecord LegacyOrder() {
    return firmware.variables.Value(kLegacyBootOrderVariable).value();
  }
  void SetUefiOrder(const BootOrderRecord& record) {
    firmware.variables.Set(kUefiBootOrderVariable, record);
  }
  Blob Setting(std::u16string_view name) {
    return firmware.variables.Data(name, kSettingsVariableGuid);
  }
  std::map<std::u16string, Blob> AllVariables();

  Devices devices;
  LegacyBios bios;
  bool has_legacy_bios = false;
  // Each power-on hands the driver fresh copies of these.
  std::list<BootList::Category> uefi_categories;
  std::list<BootList::Category> legacy_categories;
  BootList boot_list;
  Listeners listeners;
};

// The order as setup leaves it.
BootOrderRecord Edited(const Numbers& options, const Blob& positions, const Blob& enabled);
Blob EnabledIn(const BootOrderRecord& record);
std::vector<std::u16string> ListedDescriptions();

}  // namespace qv::boot_order
