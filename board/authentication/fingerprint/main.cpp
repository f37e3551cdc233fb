// A fingerprint reader whose ten fingers are the digit keys, and the screen that goes with it. The
// reader takes every key, and leaves those that are no finger to the screen.
#include "board/dialogs/box.h"
#include "lib/driver-support/dialog_lists.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/events.h"
#include "lib/uefi/protocols.h"
#include "qv/fingerprint.h"
#include "qv/password_store.h"

namespace qv::board {
namespace {

Result<InputKey> AwaitKey() {
  const TplScope may_wait(Tpl::kApplication);
  SimpleTextInputProtocol* input = System().console_in;
  size_t index = 0;
  TRY(BootServices().WaitForEvent(1, &input->wait_for_key, &index));
  InputKey key{};
  TRY(input->ReadKeyStroke(input, &key));
  return key;
}

// Both the sample and the template are the digit, over and over.
Result<PoolBytes> PrintOf(char16_t finger) {
  PoolBytes print = TRY(PoolBytes::Allocate(kFingerprintTemplateSize));
  std::ranges::fill(print, finger);
  return print;
}

Status Draw(const char16_t* title, const DialogPictureRecord* picture, DialogLineList lines,
            std::span<const FingerprintItemRecord* const> items, size_t cursor) {
  DialogLines rows;
  for (const DialogLineRecord* line : Elements(lines)) TRY(rows.Add(*line));
  for (size_t i = 0; i < items.size(); ++i) {
    TRY(rows.Add({.highlighted = i == cursor, .text = CText(items[i]->text).c_str()}));
  }
  TRY(rows.Add({.text = u""}));
  TRY(rows.Add({.text = u"(The keys 0 to 9 are the fingers.)"}));
  return TRY(Require<MessageDialogProtocol>())->DrawBox(title, picture, rows.list(), nullptr);
}

class Fingerprint {
 public:
  Status Start() {
    TRY(sensor_.Install(&kSensor));
    return screen_.Install(&kScreen);
  }

 private:
  static Status EFIAPI Capture(size_t, size_t, CaptureResult* result, uint8_t** sample,
                               uint32_t* sample_size, uint16_t* template_count, uint8_t** templates,
                               uint8_t**, CaptureCallback callback, size_t, size_t) {
    *result = CaptureResult::kStopped;
    if (callback(CaptureProgress::kAwaitingSwipe, nullptr).IsError()) return Status::kSuccess;
    const InputKey key = TRY(AwaitKey());
    if (!IsDigit(key.character)) {
      Instance<Fingerprint>().key_for_screen_ = key;
      if (!callback(CaptureProgress::kAwaitingSwipe, nullptr).IsError()) {
        *result = CaptureResult::kNothingUsable;
      }
      return Status::kSuccess;
    }

    PoolBytes print = TRY(PrintOf(key.character));
    *templates = TRY(PrintOf(key.character)).Release();
    *template_count = 1;
    *sample_size = print.size();
    *sample = print.Release();
    *result = CaptureResult::kCaptured;
    return Status::kSuccess;
  }

  static Status EFIAPI Show(const char16_t* title, const DialogPictureRecord* picture, size_t,
                            const FingerprintItemRecord* const* item_list, DialogLineList lines,
                            uint16_t* cursor, uint64_t* selected, Boolean show_items) {
    const InputKey key = std::exchange(Instance<Fingerprint>().key_for_screen_, {});
    if (key == kEscapeKey) return Status::kAborted;
    const auto items = Elements(show_items ? item_list : nullptr);
    if (!items.empty()) {
      if (key.scan_code == ScanCode::kUp) *cursor += items.size() - 1;
      if (key.scan_code == ScanCode::kDown) *cursor += 1;
      *cursor %= items.size();
      *selected = *cursor;
      if (key == kEnterKey) return Status::kSuccess;
    }
    TRY(Draw(title, picture, lines, items, *cursor));
    return Status::kNotReady;
  }

  static constexpr FingerprintSensorProtocol kSensor{Capture};
  static constexpr FingerprintScreenProtocol kScreen{Show};

  InputKey key_for_screen_{};
  Installation sensor_;
  Installation screen_;
};

}  // namespace
}  // namespace qv::board

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<board::Fingerprint>(); }
