#include "drivers/platform-tables/ledgerstone/records.h"

#include "lib/uefi/format.h"
#include "lib/uefi/smbios_strings.h"

namespace qv::ledgerstone {
namespace {

constexpr Text kBlank = u" ";

constexpr uint16_t kBiosSegment = 0xF000;
constexpr uint8_t kRomSizeIsExtended = 0xFF;
constexpr uint16_t kRomMegabytes = 16;
constexpr uint8_t kUnknownRelease = 0xFF;
// PCI, PC Card, upgradeable, shadowed, CD boot, selectable boot, EDD, and the print-screen,
// keyboard, serial and printer services.
constexpr uint64_t kBiosCharacteristics = 0x3C099980;
constexpr uint8_t kAcpiAndUsbLegacy = 0x03;
// BBS, network boot by function key, targeted content distribution and UEFI.
constexpr uint8_t kBootCharacteristics = 0x0F;

constexpr uint8_t kHostingBoard = 0x01;
constexpr uint8_t kMotherboard = 0x0A;

constexpr uint8_t kChassisTypeOther = 0x01;
constexpr uint8_t kChassisStateSafe = 0x03;
constexpr uint8_t kChassisSecurityNone = 0x03;

constexpr uint8_t kAbbreviatedLanguages = 0x01;
constexpr std::array<Text, 15> kLanguages = {
    u"enUS", u"deDE", u"esES", u"itIT", u"frFR", u"jaJP", u"ptPT", u"daDK",
    u"svSE", u"nlBE", u"noNO", u"fiFI", u"zhCN", u"zhTW", u"ruRU",
};

Result<PoolText> OemString(Text key, const Result<PoolText>& value) {
  TRY(value.status());
  return FormatPool(u"%s%s;", key, *value);
}

}  // namespace

Result<PoolBytes> FillBiosInformation(const Identity& identity) {
  SmbiosStrings strings;
  SmbiosBiosInformation record{
      .vendor = strings.Add(identity.manufacturer),
      .starting_segment = kBiosSegment,
      .rom_size = kRomSizeIsExtended,
      .characteristics = kBiosCharacteristics,
      .characteristics_extension = {kAcpiAndUsbLegacy, kBootCharacteristics},
      .major_release = kUnknownRelease,
      .minor_release = kUnknownRelease,
      .controller_major_release = kUnknownRelease,
      .controller_minor_release = kUnknownRelease,
      .extended_rom_size = kRomMegabytes,
  };
  if (const auto& bios = identity.bios) {
    record.version =
        strings.Add(FormatPool(u"%a Ver. %02d.%02d.%02d", SlotText(bios->bios_name),
                               bios->version_major, bios->release_major, bios->release_minor));
    record.release_date = strings.Add(
        FormatPool(u"%02d/%02d/%04d", bios->release_month, bios->release_day, bios->release_year));
    record.major_release = static_cast<uint8_t>(bios->release_major);
    record.minor_release = static_cast<uint8_t>(bios->release_minor);
  }
  return strings.BuildRecord(record);
}

Result<PoolBytes> FillSystemInformation(const Identity& identity) {
  const MudRecord& machine = identity.machine;
  SmbiosStrings strings;
  return strings.BuildRecord(SmbiosSystemInformation{
      .manufacturer = strings.Add(identity.manufacturer),
      .product_name = strings.Add(SlotText(machine.product_name)),
      .version = strings.Add(u"TRVDM"),
      .serial_number = strings.Add(SlotText(machine.serial_number)),
      .uuid = machine.system_uuid,
      .wake_up_type = WakeUpType::kPowerSwitch,
      .sku_number = strings.Add(SlotText(machine.sku_number)),
      .family = strings.Add(SlotText(machine.family)),
  });
}

Result<PoolBytes> FillBaseboardInformation(const Identity& identity) {
  const uint16_t product_id = identity.baseboard_product_id;
  SmbiosStrings strings;
  return strings.BuildRecord(SmbiosBaseboard{
      .manufacturer = strings.Add(identity.manufacturer),
      .product = strings.Add(product_id != 0 ? Format<4>(u"%04x", product_id).view() : kBlank),
      .version = strings.Add(kBlank),
      .serial_number = strings.Add(SlotText(identity.machine.baseboard_serial_number)),
      .asset_tag = strings.Add(kBlank),
      .feature_flags = kHostingBoard,
      .location_in_chassis = strings.Add(kBlank),
      .board_type = kMotherboard,
  });
}

Result<PoolBytes> FillChassisInformation(const Identity& identity) {
  SmbiosStrings strings;
  return strings.BuildRecord(SmbiosChassis{
      .manufacturer = strings.Add(identity.manufacturer),
      .chassis_type = kChassisTypeOther,
      .version = strings.Add(kBlank),
      .serial_number = strings.Add(SlotText(identity.machine.serial_number)),
      .asset_tag = strings.Add(SlotText(identity.tags.asset_tracking_number)),
      .boot_up_state = kChassisStateSafe,
      .power_supply_state = kChassisStateSafe,
      .thermal_state = kChassisStateSafe,
      .security_status = kChassisSecurityNone,
  });
}

Result<PoolBytes> FillOemStrings(const Identity& identity) {
  SmbiosStrings strings;
  strings.Add(OemString(u"FBYTE#", identity.feature_byte));
  strings.Add(OemString(u"BUILDID#", identity.build_id));
  strings.Add(u"EDK2_1");
  strings.Add(u"Buff=2");
  return strings.BuildRecord(SmbiosOemStrings{.count = strings.count()});
}

Result<PoolBytes> FillLanguageInformation(const Identity& identity) {
  const size_t current = identity.language_index < kLanguages.size() ? identity.language_index : 0;
  SmbiosStrings strings;
  SmbiosBiosLanguage record{.flags = kAbbreviatedLanguages};
  for (size_t i = 0; i < kLanguages.size(); ++i) {
    const SmbiosStringNumber number = strings.Add(kLanguages[i]);
    if (i == current) record.current_language = number;
  }
  record.installable_languages = strings.count();
  return strings.BuildRecord(record);
}

}  // namespace qv::ledgerstone
