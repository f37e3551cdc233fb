#include "drivers/setup-pages/system_information.h"

#include "drivers/setup-pages/display_flags.h"
#include "drivers/setup-pages/memory_info.h"
#include "drivers/setup-pages/processor_info.h"
#include "lib/driver-support/prompt.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/dxe/smbios.h"
#include "qv/factory.h"

namespace qv::setup_pages {
namespace {

constexpr size_t kLongestBiosLine = 99;
constexpr size_t kBatteriesShown = 2;

void ShowBios(const InfoLines& lines, const SmbiosRecord& record) {
  const auto bios = record.As<SmbiosBiosInformation>();
  lines.ShowString(SettingItem::kBiosVersion, record, bios.version);
  lines.ShowString(SettingItem::kBiosReleaseDate, record, bios.release_date);
  lines.Show(SettingItem::kSystemBios, u"%s",
             Format<kLongestBiosLine>(u"%a  %a", record.String(bios.version),
                                      record.String(bios.release_date)));
}

void ShowSystem(const InfoLines& lines, const SmbiosRecord& record) {
  const auto system = record.As<SmbiosSystemInformation>();
  lines.ShowString(SettingItem::kProductName, record, system.product_name);
  lines.ShowString(SettingItem::kSerialNumber, record, system.serial_number);
  lines.ShowString(SettingItem::kSkuNumber, record, system.sku_number);
  lines.ShowString(SettingItem::kProductFamily, record, system.family);
}

void ShowBaseboard(const InfoLines& lines, const SmbiosRecord& record) {
  const auto board = record.As<SmbiosBaseboard>();
  lines.ShowString(SettingItem::kBoardSerialNumber, record, board.serial_number);
  lines.ShowString(SettingItem::kBoardId, record, board.product);
}

void ShowAssetTags(const InfoLines& lines, const SmbiosRecord& chassis) {
  if (const auto tag = GetSmbiosString(chassis, chassis.As<SmbiosChassis>().asset_tag)) {
    Ignore(lines.ShowLongValue(SettingItem::kChassisAssetTag, *tag));
  }
  const TagsRecord tags = ReadVariable(kTagsVariable).ValueOr({});
  Ignore(
      lines.ShowLongValue(SettingItem::kAssetTrackingNumber, SlotText(tags.asset_tracking_number)));
}

// The date is packed the way smart batteries report it.
void ShowBattery(const InfoLines& lines, const SmbiosRecord& record, size_t index) {
  const auto battery = record.As<SmbiosPortableBattery>();
  const uint16_t date = battery.sbds_manufacture_date;
  const int year = 1980 + (date >> 9);
  const int month = date >> 5 & 0xF;
  const int day = date & 0x1F;
  lines.Show(SettingItem::kBatterySerialNumber + index, u"%05d %04d/%02d/%02d",
             uint16_t{battery.sbds_serial_number}, year, month, day);
}

void ShowIdentityRecords(const InfoLines& lines) {
  size_t batteries = 0;
  for (const SmbiosRecord& record : SmbiosRecords()) {
    switch (record.type()) {
      case SmbiosType::kBiosInformation:
        ShowBios(lines, record);
        break;
      case SmbiosType::kSystemInformation:
        ShowSystem(lines, record);
        break;
      case SmbiosType::kBaseboard:
        ShowBaseboard(lines, record);
        break;
      case SmbiosType::kChassis:
        ShowAssetTags(lines, record);
        break;
      case SmbiosType::kPortableBattery:
        if (batteries < kBatteriesShown) ShowBattery(lines, record, batteries++);
        break;
      default:
        break;
    }
  }
}

void ShowFactoryTexts(const InfoLines& lines) {
  if (const auto text = ReadTextVariable(kFactoryConfigVariable.name, kFactoryVariableGuid))
    Ignore(lines.ShowFeatureByte(*text));
  if (const auto text = ReadTextVariable(kBuildIdVariable.name, kFactoryVariableGuid))
    lines.Show(SettingItem::kBuildId, u"%s", *text);
}

void ShowBornOnDate(const InfoLines& lines) {
  const Result<BornOnDateRecord> born = GetVariableAlloc(kBornOnDateVariable);
  if (!born) return lines.Show(SettingItem::kBornOnDate, u"00/00/0000");
  lines.Show(SettingItem::kBornOnDate, u"%a/%a/%a", SlotText(born->month), SlotText(born->day),
             SlotText(born->year));
}

// A firmware that finds no date was installed today.
Result<Time> InstallDate() {
  const Result<Time> stored = GetVariableAlloc(kBiosInstallDateVariable);
  if (stored.status() != Status::kNotFound) return stored;
  Time now{};
  TRY(RuntimeServices().GetTime(&now, nullptr));
  TRY(WriteVariable(kBiosInstallDateVariable, now));
  return now;
}

void ShowInstallDate(const InfoLines& lines) {
  if (const Result<Time> date = InstallDate())
    lines.Show(SettingItem::kBiosInstallDate, u"%02d/%02d/%04d", date->month, date->day,
               date->year);
}

void ShowMachineIds(const InfoLines& lines) {
  if (const Result<MudRecord> machine = GetVariableAlloc(kMudVariable))
    lines.Show(SettingItem::kSystemUuid, u"%g", machine->system_uuid);
  const Guid override_uuid = GetVariableAlloc(kUuidOverrideVariable).ValueOr(kBlankUuid);
  const bool overridden = override_uuid != kBlankUuid;
  if (overridden) lines.Show(SettingItem::kSmbiosUuid, u"%g", override_uuid);
  UpdateSetupMemFlags([&](SetupMemFlagsRecord& flags) {
    flags.show_smbios_uuid = overridden || IsPromptBypassed();
  });
}

}  // namespace

void ShowSystemInformation(const FormSets& form_sets) {
  const auto* service = Locate<SettingStringProtocol>();
  if (!service || !IsInstalled<SmbiosProtocol>()) return;
  const InfoLines lines(*service, form_sets);
  ShowIdentityRecords(lines);

  QvCpuFlagsRecord flags{};
  ShowProcessors(lines, flags);
  ShowMemory(lines, flags);
  Ignore(WriteVariable(kQvCpuFlagsVariable, flags));

  ShowFactoryTexts(lines);
  ShowBornOnDate(lines);
  ShowInstallDate(lines);
  ShowMachineIds(lines);
}

}  // namespace qv::setup_pages
