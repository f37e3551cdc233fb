// Random bytes from the clock and the jitter of the time-stamp counter. The emulated processor has
// no generator; these are good enough for confirmation codes and UUIDs, and no more.
#include "board/platform/services.h"
#include "lib/uefi/bytes.h"
#include "lib/uefi/dxe/services.h"
#include "qv/platform_services.h"

namespace qv::board {
namespace {

uint64_t state;

// A step of SplitMix64, with fresh input stirred in.
uint64_t Stir(uint64_t input) {
  state += 0x9E3779B97F4A7C15 ^ input;
  state = (state ^ state >> 30) * 0xBF58476D1CE4E5B9;
  state = (state ^ state >> 27) * 0x94D049BB133111EB;
  return state ^ state >> 31;
}

Status EFIAPI GetRandomBytes(void* buffer, size_t size) {
  if (!buffer) return Status::kInvalidParameter;
  Time now{};
  Ignore(RuntimeServices().GetTime(&now, nullptr));
  Stir(LoadRecord<uint64_t>(BytesOf(now)));
  for (uint8_t& byte : MutableBytes(static_cast<uint8_t*>(buffer), size)) {
    byte = static_cast<uint8_t>(Stir(__builtin_ia32_rdtsc()));
  }
  return Status::kSuccess;
}

constexpr RandomServicesProtocol kRandomServices{.unused = {}, .GetRandomBytes = GetRandomBytes};

}  // namespace

Status StartRandomService() { return InstallService(kRandomServices); }

}  // namespace qv::board
