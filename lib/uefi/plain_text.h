#pragma once

#include "lib/uefi/text.h"

namespace qv {

// For an HII text that leaves the screen: into a variable, say, or onto the serial port.
inline Result<PoolText> WithoutWidthMarkers(Text text) {
  PoolText plain;
  const auto room = TRY(plain.Extend(text.size() - std::ranges::count_if(text, IsWidthMarker)));
  std::ranges::remove_copy_if(text, room.begin(), IsWidthMarker);
  return plain;
}

}  // namespace qv
