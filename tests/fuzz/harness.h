// What the fuzz targets share. Each target defines Seeds and Run.
#pragma once

#include <map>

#include "tests/fake/firmware.h"

namespace qv::fuzz {

using namespace fake;

// The inputs that fuzzing starts from, by name. One that has found a fault belongs here too.
using Corpus = std::map<std::string, Blob>;
Corpus Seeds();

// Gets a new machine for each input. Whatever the product leaves behind on it is a finding.
void Run(Firmware& firmware, const Blob& input);

// An input of several pieces has a separator between them, so a mutation can resize one and leave
// the others whole. Each piece is a heap block of its own, whose end the sanitizer guards. Missing
// pieces, up to `at_least`, are empty.
std::vector<Blob> Split(const Blob& input, size_t at_least = 1);
Blob Pieces(const std::vector<Blob>& pieces);

inline Blob Copy(BlobView bytes) { return {bytes.begin(), bytes.end()}; }
inline Blob After(const Blob& bytes, size_t count) {
  return Copy(BlobView(bytes).subspan(std::min(count, bytes.size())));
}

inline void Check(bool holds, const char* promise) {
  if (!holds) ReportViolation(std::string("broken promise: ") + promise);
}

}  // namespace qv::fuzz
