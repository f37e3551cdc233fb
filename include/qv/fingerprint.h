// The platform's fingerprint reader, and the screen that is shown while it captures.
#pragma once

#include "qv/message_dialog.h"
#include "uefi/base.h"

namespace qv {

// 1, 2, 4 and 5 say that the reader cannot serve; from kNothingUsable up, capture again.
enum class CaptureResult : uint16_t {
  kCaptured = 0,
  kStopped = 3,  // By the progress callback.
  kNothingUsable = 6,
  kUnset = 7,
};

// Readers tell apart more than the screen does; such codes have their number in their name. The
// last three are also the outcomes of a match.
enum class CaptureProgress : uint8_t {
  kAwaitingSwipe = 0,
  kNoNews1 = 1,
  kNoNews2 = 2,
  kNoNews255 = 255,
  kClearStatus = 4,
  kTooShort = 10,
  kIncomplete11 = 11,
  kIncomplete14 = 14,
  kTooFast = 12,
  kTooSlow = 13,
  kNotRecognized = 3,
  kNoMatchYet = 90,
  kVerified = 100,
};

// `bmp` is null, or a pool BMP file that becomes the callback's. kAborted stops the capture.
using CaptureCallback = Status(EFIAPI*)(CaptureProgress progress, uint8_t* bmp);

struct FingerprintSensorProtocol {
  static constexpr Guid kGuid = "2EB2D06F-BCED-4D35-8C34-78BBC0A7F43B"_guid;
  // The three buffers are pool that becomes the caller's: the sample, `template_count` templates of
  // kFingerprintTemplateSize, and a byte for each template. The reserved arguments are 0.
  Status(EFIAPI* Capture)(size_t reserved_0, size_t reserved_1, CaptureResult* result,
                          uint8_t** sample, uint32_t* sample_size, uint16_t* template_count,
                          uint8_t** templates, uint8_t** template_details, CaptureCallback callback,
                          size_t reserved_9, size_t reserved_10);
};

struct FingerprintItemRecord {
  const char16_t* text;
  uint64_t value;
  uint32_t unspecified[2] = {255, 255};
  uint64_t reserved[2] = {};
};
static_assert(sizeof(FingerprintItemRecord) == 40);

struct FingerprintScreenProtocol {
  static constexpr Guid kGuid = "F66B5D32-5D22-4C7F-9BD0-DEEB1748942B"_guid;
  // Draws and looks for a key. kSuccess: the item at `selected` was chosen. kAborted: Esc. Anything
  // else: nothing yet. `items` ends in a null pointer; `cursor` is kept from call to call.
  Status(EFIAPI* Show)(const char16_t* title, const DialogPictureRecord* picture, size_t reserved,
                       const FingerprintItemRecord* const* items, DialogLineList lines,
                       uint16_t* cursor, uint64_t* selected, Boolean show_items);
};

}  // namespace qv
