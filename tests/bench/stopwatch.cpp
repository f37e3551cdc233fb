// The loader of the benchmark. It reports when it was reached and by which path, waits for a byte
// on the serial port, and resets the machine. The time-stamp counter runs on through the reset.
//
// It works the ports itself, so that it costs the same on every firmware, consoles or none.
#include "lib/uefi/driver.h"
#include "lib/uefi/format.h"
#include "lib/uefi/hardware.h"
#include "lib/uefi/protocols.h"
#include "lib/uefi/variables.h"
#include "qv/fast_boot.h"

namespace qv {
namespace {

constexpr uint16_t kSerialData = 0x3F8;
constexpr uint16_t kSerialStatus = 0x3FD;
constexpr uint8_t kByteReceived = 0x01;
constexpr uint8_t kReadyToSend = 0x20;
constexpr uint16_t kResetControl = 0xCF9;
constexpr uint8_t kHardReset = 0x06;

void AwaitSerial(uint8_t condition) {
  while (!(ReadPort8(kSerialStatus) & condition)) {
  }
}

void Send(Text line) {
  for (const char16_t character : line) {
    AwaitSerial(kReadyToSend);
    WritePort8(kSerialData, static_cast<uint8_t>(character));
  }
}

// Swiftpath's status says how a boot began; the marker, that it fell back to the full path.
bool CameByFastPath() {
  return ReadVariable(kFastBootStatusVariable).ValueOr(false) &&
         !IsInstalled<FastBootInhibitProtocol>();
}

}  // namespace

Status ImageMain(SystemTable&) {
  const uint64_t reached = __builtin_ia32_rdtsc();
  asm volatile("cli");  // Or the firmware's terminal would take the byte.
  Send(Format<64>(u"\r\nloader at %u, fast path %u\r\n", reached, CameByFastPath()));
  AwaitSerial(kByteReceived);
  Send(Format<64>(u"reset at %u\r\n", __builtin_ia32_rdtsc()));
  WritePort8(kResetControl, kHardReset);
  HaltForever();
}

}  // namespace qv
