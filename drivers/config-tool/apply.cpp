#include "drivers/config-tool/apply.h"

#include "drivers/config-tool/owned_text.h"
#include "drivers/config-tool/password_text.h"
#include "drivers/config-tool/result_text.h"
#include "drivers/config-tool/settings_database.h"
#include "drivers/config-tool/settings_text.h"

namespace qv::config_tool {
namespace {

using Characters = PoolVector<char16_t>;

// The request's text in SMRAM, or the reason why none of it can be applied.
Result<Characters> CopyText(const Request& request) {
  if (request.current_password.encoded) return Status::kAccessDenied;
  Characters text = TRY(Characters::Allocate(request.text.size() / sizeof(char16_t)));
  CopyMemBounded(MutableElementBytes(text), request.text);
  if (text.empty() || text[0] != kByteOrderMark) return Status::kInvalidParameter;
  return text;
}

class Applier {
 public:
  explicit Applier(const PasswordText& password) : password_(password) {}

  void ApplyAll(Text text, ResultText& result) {
    while (const std::optional<SettingEntry> entry = TakeSettingEntry(text)) {
      const Status status = Apply(*entry);
      // A NUL ends the name for the database, and must not end the answer for the tool.
      if (status.IsError()) result.AppendSettingError(status, SlotText(entry->name));
    }
  }

 private:
  Status Apply(const SettingEntry& entry) {
    TRY(name_.Reset(entry.name.size() + 1));
    TextAppend(name_.record, entry.name);
    TextClose(name_.record);
    TRY(value_.Reset(entry.value_lines.size()));
    TRY(ParseValue(GetSettingType(name_.record), entry.value_lines, value_.record));
    return SetSetting(name_.record, value_.record, password_.record());
  }

  const PasswordText& password_;
  OwnedText name_;
  OwnedText value_;
};

}  // namespace

void ApplySettingsText(const Request& request) {
  const PasswordText password(request.current_password.field);
  const Result<Characters> text = CopyText(request);
  // Before the answer is written, which may well cover the field.
  SecureZero(request.current_password.field);

  ResultText result(request);
  if (text) {
    Applier(password).ApplyAll({text->data(), text->size()}, result);
  } else {
    result.AppendSettingError(text.status());
  }
  if (!result.has_errors()) result.Append(u"All BIOS options programmed successfully:\n");
  result.WriteResultText();
}

}  // namespace qv::config_tool
