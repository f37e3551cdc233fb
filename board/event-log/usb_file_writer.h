#pragma once

#include "qv/event_log.h"

namespace qv::board {

// Writes into the root directory of the first USB file system that takes the file, in place of any
// file of that name. kNoMedia when there is no USB file system.
extern const UsbFileWriterProtocol kUsbFileWriter;

}  // namespace qv::board
