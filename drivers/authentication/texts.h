// Keyhold's texts. A box is shown without a title or a line that cannot be had.
#pragma once

#include "drivers/authentication/strings.h"
#include "lib/driver-support/message_box.h"

namespace qv::authentication {

inline const char16_t* TextOrNull(const Result<PoolText>& text) {
  return text ? text->c_str() : nullptr;
}

inline void AddLine(DialogLines& lines, Result<PoolText> text) {
  if (text) Ignore(lines.Add(*std::move(text)));
}

inline void AddLines(DialogLines& lines, const DriverStrings& texts,
                     std::initializer_list<StringId> ids) {
  for (const StringId id : ids) Ignore(AddDialogLineRecord(lines, texts, id));
}

}  // namespace qv::authentication
