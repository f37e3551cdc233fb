#include "board/authentication/credentials/digest.h"

#include <sha2.h>

#include "lib/uefi/stack_guard.h"

namespace qv::board {

Digest Sha256(std::initializer_list<Bytes> pieces) {
  const StackGuardScope stack_guard;
  SHA2_CTX context;
  SHA256Init(&context);
  for (const Bytes piece : pieces) SHA256Update(&context, piece.data(), piece.size());
  Digest digest;
  SHA256Final(digest.data(), &context);
  return digest;
}

bool IsSecretEqual(Bytes a, Bytes b) {
  if (a.size() != b.size()) return false;
  volatile uint8_t difference = 0;
  for (size_t i = 0; i < a.size(); ++i) difference = difference | (a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace qv::board
