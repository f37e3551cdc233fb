// SMBIOS records on their way to the System Information pages. Each piece of the input is a record.
#include "lib/uefi/dxe/smbios.h"

#include "drivers/setup-pages/system_information.h"
#include "qv/setting_strings.h"
#include "tests/fuzz/harness.h"

namespace qv::fuzz {
namespace {

template <class Fields>
Blob Record(Fields fields, SmbiosHandle handle, const std::vector<std::string>& strings = {""}) {
  fields.header = {Fields::kType, sizeof fields, handle};
  Blob record = BlobOf(fields);
  for (const std::string& text : strings) record = Join({record, Ascii(text), {0}});
  return Join({record, {0}});
}

Status EFIAPI ShowLine(SettingItem item, const char16_t* text) {
  Check(item <= SettingItem::kHighest, "a text goes to a line that exists");
  Check(!Text(text).starts_with(u'\xAFAF'), "a text is not fresh pool");
  return Status::kSuccess;
}

void CheckStrings(const SmbiosRecord& record) {
  for (const SmbiosStringNumber number : {0, 1, 2, 3, 255}) {
    Check(record.String(number).find('\0') == AsciiText::npos, "a string ends at its NUL");
  }
}

}  // namespace

Corpus Seeds() {
  const SmbiosProcessor processor{
      .version = 1, .l1_cache_handle = 2, .l2_cache_handle = 3, .l3_cache_handle = 4};
  const SmbiosMemoryDevice module{
      .array_handle = 1, .size = 8192, .device_locator = 1, .speed = 3200, .manufacturer = 2};
  return {
      {"identity",
       Pieces(
           {Record(SmbiosBiosInformation{.version = 1, .release_date = 2}, 1, {"1.0", "01/02/24"}),
            Record(SmbiosSystemInformation{.product_name = 1, .serial_number = 2}, 2, {"PC", "7"}),
            Record(SmbiosBaseboard{.product = 1}, 3, {"Board"}),
            Record(SmbiosChassis{.asset_tag = 1}, 4, {std::string(80, 'x')}),
            Record(SmbiosPortableBattery{.sbds_manufacture_date = 0x58E4}, 5)})},
      {"processor", Pieces({Record(processor, 1, {"CPU"}),
                            Record(SmbiosCache{.installed_size = 32,
                                               .system_cache_type = SystemCacheType::kData},
                                   2),
                            Record(SmbiosCache{.configuration = 1, .installed_size = 1024}, 3),
                            Record(SmbiosCache{.configuration = 2, .installed_size = 0x8100}, 4)})},
      {"memory", Pieces({Record(SmbiosMemoryArray{.device_count = 2}, 1),
                         Record(module, 2, {"DIMM 1", "ACME"}), Record(SmbiosMemoryDevice{}, 3),
                         Record(SmbiosMemoryArrayMappedAddress{.ending_address = 0x7FFFFF}, 4)})},
  };
}

void Run(Firmware& firmware, const Blob& input) {
  for (const Blob& bytes : Split(input)) {
    const std::optional<SmbiosRecord> record = SmbiosRecord::Parse(bytes);
    if (!record) continue;
    CheckStrings(*record);
    // The protocol measures the record by itself, so it overruns one that was wrongly accepted.
    Ignore(AddSmbiosRecord(bytes));
  }
  const SettingStringProtocol lines{ShowLine};
  firmware.protocols.Install(&lines);
  setup_pages::ShowSystemInformation({});
}

}  // namespace qv::fuzz
