#include "lib/uefi/smbios_strings.h"

namespace qv {

SmbiosStringNumber SmbiosStrings::Add(Text text) {
  ended_ = ended_ || Store(text.empty() ? u" " : text).IsError();
  return ended_ ? 0 : ++count_;
}

SmbiosStringNumber SmbiosStrings::Add(const Result<PoolText>& text) {
  if (text) return Add(text->view());
  ended_ = true;
  return 0;
}

Status SmbiosStrings::Store(Text text) {
  const size_t start = characters_.size();
  TRY(characters_.Resize(start + text.size() + 1));
  std::transform(text.begin(), text.end(), characters_.begin() + start, ToAscii);
  return Status::kSuccess;
}

// A record ends in two zero bytes, and the last string, if there is one, brings the first.
Result<PoolBytes> SmbiosStrings::AppendTo(Bytes formatted_area) const {
  PoolBytes record = TRY(PoolBytes::CopyOf(formatted_area));
  TRY(record.AppendAll(characters_));
  TRY(record.Resize(record.size() + (count_ == 0 ? 2 : 1)));
  return record;
}

}  // namespace qv
