#include "board/platform/services.h"
#include "qv/platform_services.h"

namespace qv::board {
namespace {

// The board takes the list of variables to protect, though it enforces nothing.
Boolean EFIAPI IsSupported(size_t feature, size_t, size_t) {
  return feature == FeatureQueryProtocol::kVariableProtection;
}

constexpr FeatureQueryProtocol kFeatureQuery{IsSupported};

}  // namespace

Status StartFeatureQuery() { return InstallService(kFeatureQuery); }

}  // namespace qv::board
