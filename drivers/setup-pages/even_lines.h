#pragma once

#include "lib/uefi/text.h"

namespace qv::setup_pages {

// A long text cut into lines of nearly equal length; the first ones take the odd characters.
class EvenLines {
 public:
  constexpr EvenLines(Text text, size_t count) : text_(text), count_(count) {}

  // As few lines as it takes, and at least one.
  static constexpr EvenLines OfWidth(Text text, size_t width) {
    return {text, std::max<size_t>(1, (text.size() + width - 1) / width)};
  }

  constexpr size_t size() const { return count_; }
  constexpr Text operator[](size_t line) const {
    return text_.substr(Start(line), Start(line + 1) - Start(line));
  }

 private:
  constexpr size_t Start(size_t line) const {
    return line * (text_.size() / count_) + std::min(line, text_.size() % count_);
  }

  Text text_;
  size_t count_;
};

}  // namespace qv::setup_pages
