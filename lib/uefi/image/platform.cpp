// The only file that is compiled once for each platform.

#include "qv/platform.h"

namespace qv {

const Platform& ThisPlatform() {
  constexpr const Platform* kPlatforms[] = {&kFirstPlatform, &kSecondPlatform, &kThirdPlatform};
  return *kPlatforms[QV_PLATFORM - 1];
}

}  // namespace qv
