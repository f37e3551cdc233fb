// The challenge that stands in for the administrator password while a local access key is enrolled.
// Its text is "QV1:<salt>:<nonce>" in hexadecimal. Whoever has the key hashes the salt and the key,
// hashes that and the text, and types eight digits of the result (tools/accounts.py does it).
#pragma once

#include "board/authentication/credentials/accounts.h"

namespace qv::board {

class Challenge {
 public:
  static constexpr size_t kTextSize = 53;

  static Result<Challenge> For(const Account& key_holder);

  Bytes text() const { return BytesOf(text_); }

  bool IsAnsweredBy(const Account& key_holder, Bytes response) const;

 private:
  std::array<char, kTextSize> text_{};
};

}  // namespace qv::board
