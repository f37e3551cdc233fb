// The UI session, the prompt bypass, the beeps and the system state.
#include "board/dialogs/dialogs.h"
#include "board/variables.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/hardware.h"

namespace qv::board {
namespace {

Status EFIAPI BeginSession(const Guid*) {
  Instance<Dialogs>().BeginSession();
  return Status::kSuccess;
}

Status EFIAPI EndSession(const Guid*) {
  Instance<Dialogs>().EndSession();
  return Status::kSuccess;
}

constexpr Variable<Boolean> kPromptBypassVariable{u"PromptBypass", kBoardVariableGuid,
                                                  kPersistentPreBoot};

Boolean EFIAPI IsBypassed() { return ReadTrustedVariable(kPromptBypassVariable); }

// The PC speaker hangs on channel 2 of the interval timer.
constexpr uint16_t kTimerChannel2Port = 0x42;
constexpr uint16_t kTimerControlPort = 0x43;
constexpr uint8_t kChannel2SquareWave = 0xB6;
constexpr unsigned kTimerHertz = 1'193'182;
constexpr uint16_t kSpeakerPort = 0x61;
constexpr uint8_t kSpeakerOn = 0x03;

template <unsigned kHertz, size_t kMilliseconds>
void EFIAPI Beep() {
  constexpr uint16_t kDivisor = kTimerHertz / kHertz;
  WritePort8(kTimerControlPort, kChannel2SquareWave);
  WritePort8(kTimerChannel2Port, kDivisor & 0xFF);
  WritePort8(kTimerChannel2Port, kDivisor >> 8);
  WritePort8(kSpeakerPort, ReadPort8(kSpeakerPort) | kSpeakerOn);
  Stall(kMilliseconds * 1000);
  WritePort8(kSpeakerPort, ReadPort8(kSpeakerPort) & ~kSpeakerOn);
}

// Factory equipment reads the state as a POST code.
constexpr uint16_t kPostCodePort = 0x80;

Status EFIAPI GetState(SystemState* state) {
  *state = Instance<Dialogs>().system_state;
  return Status::kSuccess;
}

Status EFIAPI SetState(const SystemState* state) {
  Instance<Dialogs>().system_state = *state;
  WritePort8(kPostCodePort, static_cast<uint8_t>(*state));
  return Status::kSuccess;
}

}  // namespace

constinit const UiSessionProtocol kUiSession{BeginSession, EndSession};
constinit const PromptBypassProtocol kPromptBypass{IsBypassed};
constinit const AudioAlertProtocol kAudioAlert{
    .FailureBeep = Beep<220, 300>, .SuccessBeep = Beep<1320, 80>, .PromptBeep = Beep<880, 80>};
constinit const SystemStateNotifyProtocol kSystemStateNotify{GetState, SetState};

}  // namespace qv::board
