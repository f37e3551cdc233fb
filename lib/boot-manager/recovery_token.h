#pragma once

#include "qv/recovery.h"
#include "uefi/loaded_image.h"

namespace qv {

// When the image's load options are just a recovery option code, fills `block` with that code and
// the token and makes it the load options. The block must outlast the image's run.
void AppendRecoveryToken(LoadedImageProtocol& image, const RecoveryToken& token,
                         RecoveryLoadOptions& block);

}  // namespace qv
