#include "board/boot-manager/start_screen.h"

#include "lib/uefi/dxe/services.h"
#include "lib/uefi/hardware.h"
#include "lib/uefi/variables.h"
#include "qv/settings.h"

namespace qv::board {
namespace {

constexpr Variable<uint64_t> kOsIndicationsSupportedVariable{u"OsIndicationsSupported",
                                                             kGlobalVariableGuid, kThisBootOnly};
constexpr size_t kPollsPerSecond = 50;

struct ScreenSize {
  size_t columns = 80;
  size_t rows = 25;
};

SimpleTextOutputProtocol* Screen() { return System().console_out; }

ScreenSize SizeOfScreen() {
  ScreenSize size;
  Ignore(Screen()->QueryMode(Screen(), Screen()->mode->mode, &size.columns, &size.rows));
  return size;
}

void PrintCentred(size_t row, TextColor color, CText text) {
  Ignore(Screen()->SetAttribute(Screen(), TextAttribute(color, TextColor::kBlack)));
  Ignore(Screen()->SetCursorPosition(Screen(), (SizeOfScreen().columns - text.size()) / 2, row));
  Ignore(Screen()->OutputString(Screen(), text.c_str()));
}

void ClearScreen() {
  Ignore(Screen()->SetAttribute(Screen(), TextAttribute(TextColor::kLightGray, TextColor::kBlack)));
  Ignore(Screen()->ClearScreen(Screen()));
}

void ShowMessage(CText message, CText hint) {
  const size_t rows = SizeOfScreen().rows;
  ClearScreen();
  Ignore(Screen()->EnableCursor(Screen(), false));
  PrintCentred(rows / 2 - 1, TextColor::kWhite, message);
  PrintCentred(rows - 2, TextColor::kLightGray, hint);
}

std::optional<InputKey> ReadKey() {
  InputKey key{};
  if (System().console_in->ReadKeyStroke(System().console_in, &key).IsError()) return std::nullopt;
  return key;
}

StartRequest AwaitRequest(size_t seconds) {
  StartRequest request = ReadRequest();
  for (size_t poll = 0; request == StartRequest::kNone && poll < seconds * kPollsPerSecond;
       ++poll) {
    Stall(kMicrosecondsPerSecond / kPollsPerSecond);
    request = ReadRequest();
  }
  return request;
}

StartRequest AwaitRequestForever() {
  StartRequest request = StartRequest::kNone;
  while (request == StartRequest::kNone) {
    size_t index = 0;
    Ignore(BootServices().WaitForEvent(1, &System().console_in->wait_for_key, &index));
    request = ReadRequest();
  }
  ClearScreenAndKeys();
  return request;
}

}  // namespace

void ShowStartScreen() {
  ShowMessage(u"QV Reference Board", u"F10 Setup     F11 System Recovery     Enter Continue");
}

void ClearScreenAndKeys() {
  ClearScreen();
  while (ReadKey()) {
  }
}

StartRequest TakeOsRequest() {
  Ignore(WriteVariable(kOsIndicationsSupportedVariable, kOsIndicationBootToFirmwareUi));
  const uint64_t indications = ReadVariable(kOsIndicationsVariable).ValueOr(0);
  if (!(indications & kOsIndicationBootToFirmwareUi)) return StartRequest::kNone;
  Ignore(WriteVariable(kOsIndicationsVariable, indications & ~kOsIndicationBootToFirmwareUi));
  return StartRequest::kSetup;
}

StartRequest ReadRequest() {
  while (const std::optional<InputKey> key = ReadKey()) {
    if (key->scan_code == ScanCode::kF10) return StartRequest::kSetup;
    if (key->scan_code == ScanCode::kF11) return StartRequest::kRecovery;
    if (key == kEnterKey) return StartRequest::kContinue;
  }
  return StartRequest::kNone;
}

StartRequest AwaitRequestDuringStartupDelay() {
  const uint8_t steps = GetVariableAlloc(kBootOptionsVariable).ValueOr({}).startup_delay_index;
  return AwaitRequest(std::min(steps, BootOptionsRecord::kLongestDelayIndex) *
                      BootOptionsRecord::kSecondsPerDelayStep);
}

StartRequest AskWhatToDoWithoutBootDevice() {
  ShowMessage(u"No bootable device was found.",
              u"F10 Setup     F11 System Recovery     Enter Restart");
  return AwaitRequestForever();
}

void ShowNotice(CText message) {
  ShowMessage(message, u"Enter Continue");
  while (AwaitRequestForever() != StartRequest::kContinue) {
  }
}

void StopWithMessage(CText message) {
  ShowMessage(message, u"Switch the machine off and on again.");
  HaltForever();
}

}  // namespace qv::board
