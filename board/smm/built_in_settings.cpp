// The settings that live in a field of one of setup's variables.
#include "board/smm/boot_order_setting.h"
#include "board/smm/setting.h"
#include "board/smm/variable_field.h"
#include "lib/uefi/format.h"

namespace qv::board {
namespace {

class TagSetting final : public Setting {
 public:
  constexpr TagSetting(Text name, size_t offset)
      : Setting(SettingType::kString, name), field_(FieldOf(kTagsVariable, offset)) {}

  Status Read(TextBuffer& value) const override {
    Slot slot{};
    TRY(field_.Read(MutableBytesOf(slot)));
    TextAppend(value, SlotText(slot));
    return Status::kSuccess;
  }

  Status Write(Text value) const override {
    Slot slot{};
    if (value.size() >= std::size(slot)) return Status::kInvalidParameter;
    StoreInSlot(slot, value);
    return field_.Write(BytesOf(slot));
  }

 private:
  using Slot = decltype(TagsRecord::asset_tracking_number);

  VariableField field_;
};

// The field holds the number of steps.
template <class Field>
class IntegerSetting final : public Setting {
 public:
  struct Range {
    uint32_t lowest;
    uint32_t highest;
    uint32_t step = 1;
  };

  constexpr IntegerSetting(Text name, VariableField field, Range range)
      : Setting(SettingType::kInteger, name), field_(field), range_(range) {}

  Status Read(TextBuffer& value) const override {
    Field steps = 0;
    TRY(field_.Read(MutableBytesOf(steps)));
    TextAppend(value, Format<10>(u"%u", steps * range_.step));
    return Status::kSuccess;
  }

  Status Write(Text digits) const override {
    uint64_t number = 0;
    for (const char16_t digit : digits) {
      number = number * 10 + (digit - u'0');
      if (!IsDigit(digit) || number > range_.highest) return Status::kInvalidParameter;
    }
    if (number < range_.lowest || number % range_.step != 0) return Status::kInvalidParameter;
    return field_.Write(BytesOf(static_cast<Field>(number / range_.step)));
  }

 private:
  VariableField field_;
  Range range_;
};

class SwitchSetting final : public Setting {
 public:
  constexpr SwitchSetting(Text name, size_t offset)
      : Setting(SettingType::kEnumeration, name), field_(FieldOf(kBootOptionsVariable, offset)) {}

  Status Read(TextBuffer& value) const override {
    Boolean on = false;
    TRY(field_.Read(MutableBytesOf(on)));
    AppendOptions(value, kOptions, on ? 1 : 0);
    return Status::kSuccess;
  }

  Status Write(Text value) const override {
    return field_.Write(BytesOf(Boolean(TRY(FindOption(kOptions, value)) != 0)));
  }

 private:
  static constexpr const char16_t* kOptions[] = {u"Disable", u"Enable"};

  VariableField field_;
};

constexpr TagSetting kAssetTag(u"Asset Tracking Number",
                               offsetof(TagsRecord, asset_tracking_number));
constexpr TagSetting kOwnershipTag(u"Ownership Tag", offsetof(TagsRecord, ownership_tag));

constexpr IntegerSetting<uint8_t> kStartupDelay(
    u"Startup Delay",
    FieldOf(kBootOptionsVariable, offsetof(BootOptionsRecord, startup_delay_index)),
    {.lowest = 0,
     .highest = BootOptionsRecord::kLongestDelayIndex * BootOptionsRecord::kSecondsPerDelayStep,
     .step = BootOptionsRecord::kSecondsPerDelayStep});
constexpr IntegerSetting<uint16_t> kMinimumPasswordLength(
    u"Password Minimum Length",
    FieldOf(kSecurityOptionsVariable, offsetof(SecurityOptionsRecord, minimum_password_length)),
    {.lowest = 4, .highest = 32});

constexpr SwitchSetting kFastBoot(u"Fast Boot", offsetof(BootOptionsRecord, fast_boot));
constexpr SwitchSetting kCdRomBoot(u"CD-ROM Boot", offsetof(BootOptionsRecord, cd_rom_boot));
constexpr SwitchSetting kUsbBoot(u"USB Storage Boot",
                                 offsetof(BootOptionsRecord, usb_storage_boot));
constexpr SwitchSetting kNetworkBoot(u"Network (PXE) Boot",
                                     offsetof(BootOptionsRecord, network_boot));

constexpr BootOrderSetting kUefiOrder(u"UEFI Boot Order", kUefiBootOrderVariable, kUefiMarshalName);
constexpr BootOrderSetting kLegacyOrder(u"Legacy Boot Order", kLegacyBootOrderVariable,
                                        kLegacyMarshalName);

constexpr const Setting* kSettings[] = {
    &kAssetTag,  &kOwnershipTag, &kStartupDelay, &kMinimumPasswordLength,
    &kFastBoot,  &kCdRomBoot,    &kUsbBoot,      &kNetworkBoot,
    &kUefiOrder, &kLegacyOrder};

}  // namespace

std::span<const Setting* const> BuiltInSettings() { return kSettings; }

}  // namespace qv::board
