#pragma once

#include "lib/uefi/text.h"

namespace qv::config_tool {

// Writes text into the caller's memory, cut at its end. It counts what did not fit as well.
class RegionWriter {
 public:
  // Without a region it only counts.
  explicit RegionWriter(MutableBytes region = {})
      : region_(region.first(region.size() - region.size() % sizeof(char16_t))) {}

  void Append(Text text) {
    CopyMemBounded(region_.subspan(stored_size()), ElementBytes(text));
    needed_size_ += ElementBytes(text).size();
  }
  void Append(char16_t character) { Append({&character, 1}); }

  // Stores all that `write(RegionWriter&)` appends, or none of it. After a part that did not fit,
  // no later one does.
  template <class Write>
  void AppendPart(Write write) {
    RegionWriter counter;
    write(counter);
    const bool fits = needed_size_ + counter.needed_size_ <= region_.size();
    if (!fits) region_ = region_.first(stored_size());
    write(*this);
  }

  // Both in bytes.
  size_t needed_size() const { return needed_size_; }
  size_t stored_size() const { return std::min(needed_size_, region_.size()); }

 private:
  MutableBytes region_;
  size_t needed_size_ = 0;
};

}  // namespace qv::config_tool
