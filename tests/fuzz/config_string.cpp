// Configuration strings. Each byte of the input is a character.
#include "lib/ifr/config_string.h"

#include "tests/fuzz/harness.h"

namespace qv::fuzz {
namespace {

constexpr size_t kBlockSize = 24;

std::u16string routed;

Status EFIAPI NoteConfiguration(const HiiConfigAccessProtocol*, const char16_t* configuration,
                                const char16_t**) {
  // Copied, so that it outlives the caller's buffer; Run reads it after RouteBlock returns.
  routed = configuration;
  return Status::kSuccess;
}

Status ReadElements(Text configuration, Blob& block) {
  // Without an OFFSET, find gives npos; min turns that into the length, so what is left is empty.
  configuration.remove_prefix(std::min(configuration.find(u"OFFSET="), configuration.size()));
  return ifr::ElementsToBlock(configuration, block);
}

}  // namespace

// The wrapping offset plus its width of 2 comes to 1 in 64 bits, which a check of the sum alone
// would take for a place inside the block.
Corpus Seeds() {
  const std::string header = "GUID=00112233445566778899aabbccddeeff&NAME=00510056&PATH=7fff0400";
  return {{"request", Ascii(header + "&OFFSET=0&WIDTH=18")},
          {"whole-block", Ascii(header + "&OFFSET=0000&WIDTH=0018&VALUE=" + std::string(48, 'a'))},
          {"fields", Ascii(header + "&OFFSET=2&WIDTH=1&VALUE=1&OFFSET=0016&WIDTH=0002&VALUE=BEEF")},
          {"offset-that-wraps", Ascii(header + "&OFFSET=ffffffffffffffff&WIDTH=2&VALUE=0")}};
}

void Run(Firmware&, const Blob& input) {
  // Each byte widens to a character from 0 to 255. There is no terminator, so the length goes
  // along.
  const std::vector<char16_t> characters(input.begin(), input.end());
  const Text configuration(characters.data(), characters.size());
  Blob block(kBlockSize);
  // Failure is fine here, and block goes on with whatever bytes the two calls left in it.
  Ignore(ifr::HexToBytes(configuration, block));
  Ignore(ReadElements(configuration, block));
  const Result<ifr::ConfigHdr> header = ifr::ParseConfigHdr(configuration);
  if (!header) return;

  const HiiConfigAccessProtocol access{.RouteConfig = NoteConfiguration};
  Check(!ifr::RouteBlock(access, header->name, header->vendor, block).IsError(), "it is routed");
  const Result<ifr::ConfigHdr> same = ifr::ParseConfigHdr(routed);
  Check(same && same->vendor == header->vendor && same->name.view() == header->name.view(),
        "a header reads back as it was written");
  // Starts as zeros, so a byte left out of the routed string shows unless it was zero.
  Blob same_block(kBlockSize);
  Check(!ReadElements(routed, same_block).IsError() && same_block == block,
        "a block reads back as it was written");
}

}  // namespace qv::fuzz
