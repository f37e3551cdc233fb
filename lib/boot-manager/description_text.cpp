#include "lib/boot-manager/description_text.h"

#include "lib/uefi/format.h"

namespace qv {

Result<PoolText> SqueezeBlanks(Text text) {
  PoolText squeezed;
  char16_t previous = u' ';
  for (const char16_t& character : text) {
    if (character != u' ' || previous != u' ') TRY(squeezed.Append(Text(&character, 1)));
    previous = character;
  }
  return squeezed;
}

Text TrimTrailingBlanks(Text text) {
  while (text.ends_with(u' ')) text.remove_suffix(1);
  return text;
}

Result<PoolText> TruncateWithEllipsis(Text text, size_t max) {
  if (max == 0 || text.size() <= max) return PoolText::CopyOf(text);
  const size_t length = max - 1;
  const Text ellipsis = Text(u"...").substr(0, length);
  return FormatPool(u"%s%s", text.substr(0, length - ellipsis.size()), ellipsis);
}

}  // namespace qv
