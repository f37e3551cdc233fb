// The settings that drivers register, whose values their providers hold.
#include "qv/setting_registry.h"

#include "board/smm/services.h"
#include "board/smm/setting.h"

namespace qv::board {
namespace {

// The row and what is needed to call its provider.
class ProvidedSetting : public Setting {
 protected:
  ProvidedSetting(SettingType type, const SettingRow& row) : Setting(type, row.name), row_(row) {}
  ~ProvidedSetting() = default;

  Status Call(SettingProvider::Member SettingProvider::*member, ValueStream stream) const {
    void* provider = nullptr;
    TRY(phase::LocateProtocol(*row_.provider, &provider));
    uint8_t context = 0;
    return (static_cast<SettingProvider*>(provider)->*member)(row_.provider_index, &stream,
                                                              &context);
  }
  Status Get(MutableBytes value) const {
    return Call(&SettingProvider::GetLive, {.buffer = value.data(), .capacity = value.size()});
  }
  Status Set(MutableBytes value) const {
    return Call(&SettingProvider::SetLive,
                {.position = value.size(), .buffer = value.data(), .capacity = value.size()});
  }

  const SettingRow& row_;
};

class ProvidedEnumeration final : public ProvidedSetting {
 public:
  explicit ProvidedEnumeration(const SettingRow& row)
      : ProvidedSetting(SettingType::kEnumeration, row) {}

  Status Read(TextBuffer& value) const override {
    uint32_t number = 0;
    TRY(Get(MutableBytesOf(number)));
    const auto chosen = std::ranges::find(options(), number, &EnumerationOption::value);
    AppendOptions(value, names(), chosen - options().begin());
    return Status::kSuccess;
  }

  Status Write(Text value) const override {
    uint32_t number = options()[TRY(FindOption(names(), value))].value;
    const Status status = Set(MutableBytesOf(number));
    // The configuration tool has no words for "write protected".
    return status == Status::kWriteProtected ? Status::kAccessDenied : status;
  }

 private:
  const EnumerationType& details() const { return *static_cast<const EnumerationType*>(row_.type); }
  OptionNames names() const { return {details().option_names, details().option_count}; }
  std::span<const EnumerationOption> options() const {
    return {reinterpret_cast<const EnumerationOption*>(&details() + 1), details().option_count};
  }
};

// The board takes every registered text to be read-only.
class ProvidedText final : public ProvidedSetting {
 public:
  explicit ProvidedText(const SettingRow& row) : ProvidedSetting(SettingType::kString, row) {}

  Status Read(TextBuffer& value) const override {
    TextAppend(value, TRY(Current()));
    return Status::kSuccess;
  }

  // The text that it has already passes, so that a whole dump can be applied.
  Status Write(Text value) const override {
    return value == TRY(Current()).view() ? Status::kSuccess : Status::kUnsupported;
  }

 private:
  Result<PoolText> Current() const {
    const size_t longest = static_cast<const TextType*>(row_.type)->maximum_length;
    PoolBytes record =
        TRY(PoolBytes::Allocate(sizeof(TextValueHeader) + (longest + 1) * sizeof(char16_t)));
    TRY(Get(record));
    return PoolText::FromBytes(Bytes(record).subspan(sizeof(TextValueHeader)));
  }
};

PoolVector<const Setting*> registered;

template <class Kind>
Status EFIAPI Register(const SettingRow* rows, size_t count) {
  TRY(registered.Reserve(registered.size() + count));
  for (const SettingRow& row : std::span(rows, count)) {
    TRY(registered.Append(TRY(PoolPtr<Kind>::Make(row)).Release()));
  }
  return Status::kSuccess;
}

constexpr SettingRegistryProtocol kRegistry{.RegisterEnumerations = Register<ProvidedEnumeration>,
                                            .RegisterTexts = Register<ProvidedText>};

}  // namespace

std::span<const Setting* const> RegisteredSettings() { return registered; }

Status StartSettingRegistry() { return InstallService(kRegistry); }

}  // namespace qv::board
