// The screen's text console steps two columns only for characters that follow the wide marker. The
// form browser measures texts by these markers but prints them without, so they are put back here.
#pragma once

#include "uefi/console.h"

namespace qv::board {

using OutputStringFunction = decltype(SimpleTextOutputProtocol::OutputString);

// Prints `text` through `output`, with each run of wide characters between markers.
Status PrintWithWidthMarkers(OutputStringFunction output, SimpleTextOutputProtocol* console,
                             const char16_t* text);

}  // namespace qv::board
