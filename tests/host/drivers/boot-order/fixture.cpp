#include "tests/host/drivers/boot-order/fixture.h"

namespace qv::boot_order {
namespace {

constexpr StringId kSlotString = 2;
constexpr Guid kDisk0MapGuid = "CA9F989D-EF13-41D6-A5C4-0F380C35DAE0"_guid;

char16_t* EFIAPI ConvertToText(const DevicePathProtocol* path, Boolean display_only,
                               Boolean allow_shortcuts) {
  EXPECT_FALSE(display_only || allow_shortcuts);
  return static_cast<char16_t*>(Memory::Get().PoolCopy(Utf16Z(PathText(DevicePathBytes(path)))));
}

}  // namespace

void Listeners::Install(Firmware& firmware) {
  static SettingStringProtocol strings{kService<&Listeners::Set>};
  static DevicePathToTextProtocol to_text{.ConvertDevicePathToText = ConvertToText};
  registry.Install();
  firmware.protocols.Install(&strings);
  firmware.protocols.Install(&to_text);
  firmware.communication.OnMessage(kDisk0MapGuid, [this, &firmware](std::span<uint8_t> body) {
    EXPECT_EQ(body.size(), 32);
    EXPECT_THAT(body.subspan(4, 12), IsBytes("00000000 0F00000000000080"));
    const auto size = RecordIn<uint64_t>(body, 16);
    const auto* text = RecordIn<const void*>(body, 24);
    EXPECT_TRUE(firmware.communication.InRegion(text, size));
    disk0_maps.push_back({RecordIn<uint32_t>(body), BlobAt(text, size)});
  });
  setting_strings.clear();
  disk0_maps.clear();
}

Status Listeners::Set(SettingItem item, const char16_t* text) {
  setting_strings[static_cast<uint32_t>(item)] = text;
  return Status::kSuccess;
}

void SequaraTest::NewMachine() {
  firmware.ReplaceMachine();
  devices.Clear();
  bios.Clear();
  uefi_categories.clear();
  legacy_categories.clear();
  SetUefiOrder(OrderOf({}));
  firmware.variables.Set(kLegacyBootOrderVariable, OrderOf({}));
  firmware.variables.Set(kSecurityOptionsVariable, {});
  firmware.variables.Set(kBootOptionsVariable,
                         {.network_boot = 1, .cd_rom_boot = true, .usb_storage_boot = true});
}

BootCategoryNode& SequaraTest::AddCategory(uint64_t key, Blob path, uint8_t mask, OptionKind kind) {
  auto& categories = kind == OptionKind::kUefi ? uefi_categories : legacy_categories;
  return categories.emplace_back(BootList::MakeCategory(key, std::move(path), mask)).node;
}

Drive& SequaraTest::AddOsDisk(uint16_t port) {
  Drive& disk = devices.AddSataDisk(port, "SSD" + std::to_string(port));
  disk.AddGptPartition(port + 1).volume.files[kLoaderFile] = {1};
  return disk;
}

void SequaraTest::PowerOn() {
  firmware.PowerCycle();
  devices.Install();
  if (has_legacy_bios) bios.Install();
  listeners.Install(firmware);

  const HiiHandle texts = firmware.hii.Add({.languages = {{"en-US", {{kSlotString, u"Slot:  "}}}}});
  boot_list.uefi = uefi_categories;
  boot_list.legacy = legacy_categories;
  for (auto* categories : {&boot_list.uefi, &boot_list.legacy}) {
    for (auto& [node, path] : *categories) {
      node.description_handle = texts;
      node.description_id = kSlotString;
    }
  }
  boot_list.Install();
}

void SequaraTest::RunFullPath() {
  firmware.protocols.InstallMarker<FastBootInhibitProtocol>();
  EXPECT_EQ(firmware.Load<Sequara>(), Status::kSuccess);
  Trigger();
}

void SequaraTest::Settle() {
  for (int boots = 0; boots < 4; ++boots) {
    const auto before = AllVariables();
    Boot();
    if (AllVariables() == before) return;
  }
  ADD_FAILURE() << "every boot changes some variable";
}

void SequaraTest::SettleTwoDisksOfBothKinds() {
  has_legacy_bios = true;
  bios.SetDrive(1, devices.AddSataDisk(0, "A"));
  bios.SetDrive(2, devices.AddSataDisk(1, "B"));
  Settle();
  ASSERT_THAT(BootOrder(), ElementsAre(0, 1, 2, 3));
}

Drive& SequaraTest::SettleCategoryWithoutItsStick() {
  AddCategory(7, kUsbSlot.path(), kRemovableCategory);
  Drive& stick = devices.AddUsbStick(1, "ACME", "Stick", "1");
  stick.plugged_in = false;
  ListBootOption(5, Plain(5));
  Settle();
  EXPECT_THAT(BootOrder(), ElementsAre(0, 5));
  return stick;
}

Numbers SequaraTest::BackupsWithoutOption() {
  Numbers numbers;
  for (const StoredVariable& variable : firmware.variables.all()) {
    if (variable.vendor != kSettingsVariableGuid || variable.name.size() != 12 ||
        !variable.name.starts_with(u"Boot")) {
      continue;
    }
    const std::string digits(variable.name.begin() + 4, variable.name.end());
    const auto number = static_cast<uint16_t>(std::stoul(digits, nullptr, 16));
    if (!BootOption(number)) numbers.push_back(number);
  }
  return numbers;
}

std::map<std::u16string, Blob> SequaraTest::AllVariables() {
  std::map<std::u16string, Blob> all;
  for (const StoredVariable& variable : firmware.variables.all())
    all[variable.name] = variable.data;
  return all;
}

BootOrderRecord Edited(const Numbers& options, const Blob& positions, const Blob& enabled) {
  BootOrderRecord record = OrderOf(options);
  std::ranges::copy(positions, record.position);
  std::ranges::copy(enabled, record.enabled);
  return record;
}

Blob EnabledIn(const BootOrderRecord& record) { return BlobAt(record.enabled, record.count); }

std::vector<std::u16string> ListedDescriptions() {
  std::vector<std::u16string> descriptions;
  for (const StoredOption& option : ListedBootOptions()) descriptions.push_back(option.description);
  return descriptions;
}

}  // namespace qv::boot_order
