#include "drivers/setup-pages/text_editor.h"

#include "drivers/setup-pages/even_lines.h"
#include "drivers/setup-pages/strings.h"
#include "lib/driver-support/dialog_lists.h"
#include "lib/uefi/format.h"
#include "lib/uefi/protocols.h"

namespace qv::setup_pages {
namespace {

constexpr size_t kLineWidth = 90;
constexpr DialogLineRecord kEmptyLine{.text = u""};

Status AddCurrentSetting(DialogLines& lines, const DriverStrings& texts, Text value) {
  if (value.find_first_not_of(u' ') == Text::npos) value = {};
  PoolText prompt = TRY(FormatPool(u"%s ", TRY(texts.GetDriverString(strings::kCurrentSetting))));
  if (prompt.size() + value.size() <= kLineWidth) {
    TRY(prompt.Append(value));
    return lines.Add(std::move(prompt));
  }
  TRY(lines.Add(std::move(prompt)));
  const auto pieces = EvenLines::OfWidth(value, kLineWidth);
  for (size_t i = 0; i < pieces.size(); ++i) TRY(lines.Add(TRY(FormatPool(u"    %s", pieces[i]))));
  return Status::kSuccess;
}

Result<DialogLines> EditorLines(const DriverStrings& texts, Text value, StringId title,
                                ClearHint hint) {
  Result<PoolText> heading = texts.GetDriverString(title);
  if (heading.status() == Status::kNotFound) return Status::kBadBufferSize;
  DialogLines lines;
  TRY(lines.Add(TRY(std::move(heading))));
  TRY(lines.Add(kEmptyLine));
  TRY(AddCurrentSetting(lines, texts, value));
  TRY(lines.Add(kEmptyLine));
  if (hint == ClearHint::kShown) {
    TRY(lines.Add(TRY(texts.GetDriverString(strings::kClearHint)), {.highlighted = true}));
  } else {
    TRY(lines.Add(kEmptyLine));
  }
  return lines;
}

}  // namespace

Status EditTextDialog(const DriverStrings& texts, std::span<char16_t> slot, StringId title,
                      ClearHint hint) {
  const DialogLines lines = TRY(EditorLines(texts, SlotText(slot), title, hint));
  const auto* dialog = TRY(Require<MessageDialogProtocol>());
  const auto max_length = static_cast<uint16_t>(slot.size() - 1);
  uint16_t length = 0;
  char16_t* typed = nullptr;
  const Status status =
      dialog->ReadText(u"", nullptr, lines.list(), nullptr, max_length, &length, &typed);
  const PoolText entry = TRY(PoolText::AdoptTyped(typed, length, max_length));
  TRY(status);
  if (!entry.empty()) StoreInSlot(slot, entry.view() == u" " ? Text() : entry.view());
  return Status::kSuccess;
}

}  // namespace qv::setup_pages
