#include "lib/boot-manager/recovery_token.h"

#include "lib/uefi/bytes.h"

namespace qv {

void AppendRecoveryToken(LoadedImageProtocol& image, const RecoveryToken& token,
                         RecoveryLoadOptions& block) {
  if (!image.load_options || image.load_options_size != sizeof(RecoveryOptionCode)) return;
  const auto code = LoadRecord<RecoveryOptionCode>(
      {static_cast<const uint8_t*>(image.load_options), image.load_options_size});
  if (code != RecoveryOptionCode::kPostpone && code != RecoveryOptionCode::kSystemRecovery) return;
  block = {code, token};
  image.load_options = &block;
  image.load_options_size = sizeof block;
}

}  // namespace qv
