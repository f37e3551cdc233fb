// Configuration strings, in which the form browser and a driver exchange the bytes of a varstore:
//
//   GUID=<32 digits>&NAME=<4 digits a character>&PATH=...&OFFSET=0002&WIDTH=0001&VALUE=01&...
#pragma once

#include "lib/uefi/text.h"
#include "uefi/hii.h"

namespace qv::ifr {

// Converts the leading run of hexadecimal digits, high nibble first, and returns the number of
// bytes. An odd last digit is a high nibble. kBufferTooSmall converts nothing.
Result<size_t> HexToBytes(Text text, MutableBytes bytes);

// Two upper-case digits a byte.
Result<PoolText> BytesToHex(Bytes bytes);

// The variable that a configuration string is about.
struct ConfigHdr {
  Guid vendor;
  PoolText name;
};

// kInvalidParameter when the string does not start with a GUID and a name that something follows.
Result<ConfigHdr> ParseConfigHdr(Text configuration);

// The one OFFSET, WIDTH and VALUE element that carries a whole block.
Result<PoolText> BlockToElements(Bytes block);

// Writes each OFFSET, WIDTH and VALUE element into the block, and leaves its other bytes alone.
// kInvalidParameter for a malformed element and kBufferTooSmall for one that reaches past the end.
Status ElementsToBlock(Text elements, MutableBytes block);

// Hands a whole block to a driver's RouteConfig, as a save does.
Status RouteBlock(const HiiConfigAccessProtocol& access, Text name, const Guid& vendor,
                  Bytes block);

}  // namespace qv::ifr
