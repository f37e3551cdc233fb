#include "drivers/authentication/fingerprint_screen.h"

#include "drivers/authentication/texts.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/protocols.h"

namespace qv::authentication {
namespace {

constexpr size_t kVerifiedPauseMicroseconds = 800'000;

struct [[gnu::packed]] BmpFileStart {
  char signature[2];
  uint32_t file_size;
};

}  // namespace

FingerprintScreen::FingerprintScreen(const DriverStrings& texts)
    : texts_(texts), message_(strings::kBlankStatus) {}

void FingerprintScreen::Open(const FingerprintPage& page) {
  page_ = &page;
  picture_ = page.picture;
  answer_ = Status::kNotStarted;
}

void FingerprintScreen::Close() {
  page_ = nullptr;
  reader_bmp_ = {};
}

bool FingerprintScreen::ShowFingerprintScreen(CaptureProgress progress, uint8_t* bmp) {
  if (bmp) HoldPicture(bmp);
  const auto* screen = Locate<FingerprintScreenProtocol>();
  if (!screen || !page_) return false;

  message_ = FingerprintStatusMessage(progress);
  const DialogLines lines = Lines(progress);
  const Status status =
      screen->Show(page_->title.c_str(), &picture_, 0, page_->items.list(), lines.list(), &cursor_,
                   &selected_, /*show_items=*/page_->items.size() != 0);
  // The screen is drawn again before anyone asks, which must not make it forget a key.
  if (status == Status::kSuccess || status == Status::kAborted) {
    answer_ = status;
    cursor_ = 0;
  }
  if (progress == CaptureProgress::kVerified) Stall(kVerifiedPauseMicroseconds);
  return status == Status::kSuccess;
}

std::optional<size_t> FingerprintScreen::selected_item() const {
  if (selected_ >= page_->items.size()) return std::nullopt;
  return selected_;
}

void FingerprintScreen::HoldPicture(uint8_t* bmp) {
  reader_bmp_ = PoolPtr<uint8_t>::Adopt(bmp);
  picture_.bmp = bmp;
  picture_.size = LoadRecord<BmpFileStart>({bmp, sizeof(BmpFileStart)}).file_size;
}

StringId FingerprintScreen::FingerprintStatusMessage(CaptureProgress progress) const {
  using enum CaptureProgress;
  switch (progress) {
    case kAwaitingSwipe:
    case kNoNews1:
    case kNoNews2:
    case kNoNews255:
      return message_;
    case kClearStatus:
    case kNoMatchYet:
      return strings::kEmptyLine;
    case kTooShort:
    case kIncomplete11:
    case kIncomplete14:
      return strings::kSwipeWholeFinger;
    case kTooFast:
      return strings::kSwipeSlower;
    case kTooSlow:
      return strings::kSwipeFaster;
    case kVerified:
      // The reader's word alone is not enough.
      return verified_once_ ? strings::kFingerprintVerified : strings::kBlankStatus;
    default:
      return strings::kFingerprintNotRecognized;
  }
}

DialogLines FingerprintScreen::Lines(CaptureProgress progress) const {
  DialogLines lines;
  AddLines(lines, texts_, page_->lines);
  const bool waiting = progress == CaptureProgress::kAwaitingSwipe;
  AddLines(lines, texts_, {waiting ? strings::kSwipeFinger : strings::kEmptyLine, message_});
  if (message_ == strings::kFingerprintNotRecognized) {
    AddLines(lines, texts_, {strings::kSwipeAgain});
  }
  return lines;
}

}  // namespace qv::authentication
