#include "tests/fake/component.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace qv::fake {
namespace {

std::function<void(const std::string&)> violation_handler;

}  // namespace

void ReportViolation(const std::string& what) {
  if (violation_handler) return violation_handler(what);
  std::fprintf(stderr, "fake firmware: %s\n", what.c_str());
  std::abort();
}

void SetViolationHandler(std::function<void(const std::string&)> handler) {
  violation_handler = std::move(handler);
}

}  // namespace qv::fake
