#include "board/glyphs/wide_text.h"

#include "board/glyphs/text_metrics.h"

namespace qv::board {
namespace {

Result<PoolText> WithWidthMarkers(Text text) {
  PoolText marked;
  while (!text.empty()) {
    const bool wide = IsWide(text.front());
    const auto end = std::ranges::find(text, !wide, IsWide);
    const Text run(text.begin(), end);
    if (wide) TRY(marked.Append({&kWideMarker, 1}));
    TRY(marked.Append(run));
    if (wide) TRY(marked.Append({&kNarrowMarker, 1}));
    text.remove_prefix(run.size());
  }
  return marked;
}

}  // namespace

Status PrintWithWidthMarkers(OutputStringFunction output, SimpleTextOutputProtocol* console,
                             const char16_t* text) {
  if (std::ranges::none_of(CText(text), IsWide)) return output(console, text);
  const PoolText marked = TRY(WithWidthMarkers(CText(text)));
  return output(console, marked.c_str());
}

}  // namespace qv::board
