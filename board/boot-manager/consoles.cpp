#include "board/boot-manager/consoles.h"

#include "board/pci.h"
#include "board/variables.h"
#include "lib/boot-manager/connect.h"

namespace qv::board {
namespace {

constexpr AcpiAdrNode kVgaOutput{.address = 0x80010100};
constexpr AcpiNode kPs2Keyboard{.hid = PnpId(kPnpKeyboard)};
constexpr AcpiNode kSerialPort{.hid = PnpId(kPnpSerialPort)};
constexpr UartNode kSerialLine{.baud_rate = 115200};
constexpr MessagingVendorNode kTerminal{.vendor = kUtf8TerminalGuid};
constexpr UsbClassNode kUsbKeyboard{.device_class = 3, .device_subclass = 1, .device_protocol = 1};

// The console drivers take only the devices that these variables list.
Status ListConsoles(CText variable, std::initializer_list<DevicePath> devices) {
  OwnedDevicePath list;
  for (const DevicePath device : devices) TRY(list.AppendInstance(device));
  return WriteVariable(variable, kGlobalVariableGuid, kPersistent, list.bytes());
}

// Neither the keyboard's nor the serial port's driver binds while the bridge does not decode.
Status EnableLpcBridge() {
  constexpr uint16_t kIoMemoryAndBusMaster = 0x0007;
  constexpr uint32_t kCommand = offsetof(PciConfigHeader, command);
  PciIoProtocol* bridge = TRY(FindBuiltInDevice(kLpcBridge));
  const uint16_t command = ReadConfigHeader(*bridge).command | kIoMemoryAndBusMaster;
  return bridge->WriteConfig(bridge, PciWidth::kUint16, kCommand, 1, &command);
}

// The console starts with the largest text mode that all its devices claim, and the serial port
// cannot know the size of the terminal at its other end.
void FitSmallTerminal() {
  constexpr Variable<Boolean> kSmallTerminalVariable{u"SmallTerminal", kBoardVariableGuid};
  constexpr size_t kMode80By25 = 0;
  SimpleTextOutputProtocol* console = System().console_out;
  if (console && ReadVariable(kSmallTerminalVariable).ValueOr(false)) {
    Ignore(console->SetMode(console, kMode80By25));
  }
}

}  // namespace

Status ConnectConsoles() {
  const auto screen = TRY(OwnedDevicePath::Join(kPciRoot, kDisplayController, kVgaOutput));
  const auto keyboard = TRY(OwnedDevicePath::Join(kPciRoot, kLpcBridge, kPs2Keyboard));
  const auto usb_keyboard = TRY(OwnedDevicePath::Join(kUsbKeyboard));
  const auto serial =
      TRY(OwnedDevicePath::Join(kPciRoot, kLpcBridge, kSerialPort, kSerialLine, kTerminal));
  Ignore(ListConsoles(u"ConOut", {screen, serial}));
  Ignore(ListConsoles(u"ConIn", {keyboard, serial, usb_keyboard}));
  Ignore(EnableLpcBridge());

  // Node by node, because the terminal's type comes from the rest of the path.
  for (const DevicePath device : {screen.view(), serial.view(), keyboard.view()}) {
    Ignore(ConnectDevicePath(device));
  }
  FitSmallTerminal();
  return Status::kSuccess;
}

}  // namespace qv::board
