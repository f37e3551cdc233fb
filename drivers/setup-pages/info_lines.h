// The value texts of the System Information pages. Each is optional: a failure leaves its line
// empty.
#pragma once

#include "drivers/setup-pages/even_lines.h"
#include "drivers/setup-pages/form_sets.h"
#include "lib/uefi/format.h"
#include "lib/uefi/smbios.h"
#include "qv/setting_strings.h"

namespace qv::setup_pages {

// String 0 is the empty text. There is none for a number that names no string.
std::optional<AsciiText> GetSmbiosString(const SmbiosRecord& record, SmbiosStringNumber number);

class InfoLines {
 public:
  InfoLines(const SettingStringProtocol& service, const FormSets& form_sets)
      : service_(service), form_sets_(form_sets) {}

  template <class... Args>
  void Show(SettingItem item, Text format, const Args&... arguments) const {
    if (const Result<PoolText> text = FormatPool(format, arguments...)) Ignore(Set(item, *text));
  }

  void ShowString(SettingItem item, const SmbiosRecord& record, SmbiosStringNumber number) const {
    if (const auto text = GetSmbiosString(record, number)) Show(item, u"%a", *text);
  }

  // These go on, when they are too long for a line, in the items after the first.
  Status ShowLongValue(SettingItem first, const FormatArgument& value) const;
  Status ShowFeatureByte(CText text) const;

 private:
  Status Set(SettingItem item, CText text) const { return service_.Set(item, text.c_str()); }
  Status SetFormString(SettingItem item, Text text) const;
  void SplitLongValue(Text text, SettingItem first) const;
  void SplitFeatureByte(Text text) const;
  void Spread(const EvenLines& lines, SettingItem first) const;

  const SettingStringProtocol& service_;
  const FormSets& form_sets_;
};

}  // namespace qv::setup_pages
