#include "board/boot-manager/start_screen.h"

#include "board/boot-manager/strings.h"
#include "board/glyphs/text_metrics.h"
#include "lib/driver-support/driver_strings.h"
#include "lib/uefi/dxe/console.h"
#include "lib/uefi/hardware.h"
#include "lib/uefi/plain_text.h"
#include "lib/uefi/variables.h"
#include "qv/settings.h"

namespace qv::board {
namespace {

constexpr Variable<uint64_t> kOsIndicationsSupportedVariable{u"OsIndicationsSupported",
                                                             kGlobalVariableGuid, kThisBootOnly};
constexpr Guid kStringsGuid = "9A52E7C4-61B8-4F03-A7D9-2C84B15E06F8"_guid;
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

PoolText RowOf(const DriverStrings& texts, StringId id) {
  return WithoutWidthMarkers(texts.GetDriverString(id).ValueOr({})).ValueOr({});
}

void PrintCentred(size_t row, TextColor color, CText text) {
  Ignore(Screen()->SetAttribute(Screen(), TextAttribute(color, TextColor::kBlack)));
  Ignore(Screen()->SetCursorPosition(Screen(), (SizeOfScreen().columns - WidthOf(text)) / 2, row));
  Ignore(Screen()->OutputString(Screen(), text.c_str()));
}

void ShowMessage(StringId message, StringId hint) {
  DriverStrings texts(kStringsGuid, strings::kPackages);
  Ignore(texts.Add());
  const size_t rows = SizeOfScreen().rows;
  BlankScreen();
  Ignore(Screen()->EnableCursor(Screen(), false));
  PrintCentred(rows / 2 - 1, TextColor::kWhite, RowOf(texts, message));
  PrintCentred(rows - 2, TextColor::kLightGray, RowOf(texts, hint));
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

void ShowStartScreen() { ShowMessage(strings::kBoardName, strings::kStartKeys); }

void ClearScreenAndKeys() {
  BlankScreen();
  DiscardWaitingKeys();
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
  ShowMessage(strings::kNoBootDevice, strings::kNoBootDeviceKeys);
  return AwaitRequestForever();
}

void ShowNotice(StringId message) {
  ShowMessage(message, strings::kNoticeKeys);
  while (AwaitRequestForever() != StartRequest::kContinue) {
  }
}

void StopWithMessage(StringId message) {
  ShowMessage(message, strings::kSwitchOffAndOn);
  HaltForever();
}

}  // namespace qv::board
