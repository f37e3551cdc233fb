// What the person sees while the reader waits for a finger.
#pragma once

#include "lib/driver-support/dialog_lists.h"
#include "lib/driver-support/driver_strings.h"
#include "qv/fingerprint.h"

namespace qv::authentication {

using FingerprintItems = DialogList<FingerprintItemRecord>;

// The part of the screen that does not change during a capture.
struct FingerprintPage {
  CText title;
  // Until the reader sends one.
  const DialogPictureRecord& picture;
  std::initializer_list<StringId> lines;
  const FingerprintItems& items;
};

// It lives as long as the driver, because the reader's callback has no context, and because the
// cursor and the last status message carry over from one page to the next.
class FingerprintScreen {
 public:
  explicit FingerprintScreen(const DriverStrings& texts);

  // The page must stay in place until it is closed.
  void Open(const FingerprintPage& page);
  void Close();

  // Draws the page with the news, and looks for a key. Takes over `bmp`, which may be null. True
  // when the person has just chosen an item.
  bool ShowFingerprintScreen(CaptureProgress progress, uint8_t* bmp);

  // What the person has done since the last call: kSuccess for a choice, kAborted for Esc.
  Status TakeAnswer() { return std::exchange(answer_, Status::kNotStarted); }
  // Nothing when the platform's screen has named an item that is not there.
  std::optional<size_t> selected_item() const;

  void NoteVerifiedMatch() { verified_once_ = true; }

 private:
  void HoldPicture(uint8_t* bmp);
  StringId FingerprintStatusMessage(CaptureProgress progress) const;
  DialogLines Lines(CaptureProgress progress) const;

  const DriverStrings& texts_;
  const FingerprintPage* page_ = nullptr;
  PoolPtr<uint8_t> reader_bmp_;
  DialogPictureRecord picture_{};
  Status answer_ = Status::kNotStarted;
  uint16_t cursor_ = 0;
  uint64_t selected_ = 0;
  StringId message_;
  bool verified_once_ = false;
};

}  // namespace qv::authentication
