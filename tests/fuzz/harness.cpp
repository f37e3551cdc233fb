#include "tests/fuzz/harness.h"

#include <fstream>

namespace qv::fuzz {
namespace {

constexpr std::array<uint8_t, 4> kSeparator = {'\n', '-', '-', '\n'};

void WriteSeeds(const std::string& folder) {
  for (const auto& [name, bytes] : Seeds()) {
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file << std::string(bytes.begin(), bytes.end());
    Check(file.good(), "the seeds can be written");
  }
}

}  // namespace

std::vector<Blob> Split(const Blob& input, size_t at_least) {
  std::vector<Blob> pieces;
  for (auto start = input.begin();;) {
    const auto end = std::search(start, input.end(), kSeparator.begin(), kSeparator.end());
    pieces.emplace_back(start, end);
    if (end == input.end()) break;
    start = end + kSeparator.size();
  }
  pieces.resize(std::max(pieces.size(), at_least));
  return pieces;
}

Blob Pieces(const std::vector<Blob>& pieces) {
  Blob input = pieces.front();
  for (size_t i = 1; i < pieces.size(); ++i) input = Join({input, Copy(kSeparator), pieces[i]});
  return input;
}

}  // namespace qv::fuzz

// `--seeds=<folder>` writes the target's seeds there. libFuzzer passes over a flag with two dashes.
extern "C" int LLVMFuzzerInitialize(const int* count, char*** arguments) {
  constexpr std::string_view kFlag = "--seeds=";
  for (const std::string argument : std::span(*arguments, *count)) {
    if (argument.starts_with(kFlag)) qv::fuzz::WriteSeeds(argument.substr(kFlag.size()));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv::fake::Firmware firmware;
  qv::fuzz::Run(firmware, {data, data + size});
  return 0;
}

// Freed memory needs watching only for the length of one input, and fresh pages are slow.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
