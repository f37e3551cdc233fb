#include "board/authentication/store/challenge.h"

#include "lib/driver-support/random.h"
#include "lib/uefi/format.h"

namespace qv::board {
namespace {

constexpr size_t kResponseDigits = 8;
constexpr uint64_t kResponseModulus = 100'000'000;

}  // namespace

Result<Challenge> Challenge::For(const Account& key_holder) {
  uint64_t nonce = 0;
  TRY(FillRandom(MutableBytesOf(nonce)));
  FixedText<kTextSize> text(u"QV1:");
  for (const uint8_t byte : key_holder.salt) text.Append(Format<2>(u"%02X", byte));
  text.Append(Format<kTextSize>(u":%016X", nonce));

  Challenge challenge;
  std::ranges::transform(text.view(), challenge.text_.begin(), ToAscii);
  return challenge;
}

bool Challenge::IsAnsweredBy(const Account& key_holder, Bytes response) const {
  const auto number = LoadRecord<uint64_t>(Sha256({key_holder.password_hash, text()}));
  const auto expected = Format<kResponseDigits>(u"%08u", number % kResponseModulus);
  return IsSecretEqual(response, ElementBytes(expected.view()));
}

}  // namespace qv::board
