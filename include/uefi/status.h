#pragma once

#include <cstdint>

namespace qv {

// EFI_STATUS. A value other than kSuccess that is no error is a warning.
class [[nodiscard]] Status {
 public:
  static const Status kSuccess;
  static const Status kLoadError;
  static const Status kInvalidParameter;
  static const Status kUnsupported;
  static const Status kBadBufferSize;
  static const Status kBufferTooSmall;
  static const Status kNotReady;
  static const Status kDeviceError;
  static const Status kWriteProtected;
  static const Status kOutOfResources;
  static const Status kVolumeCorrupted;
  static const Status kVolumeFull;
  static const Status kNoMedia;
  static const Status kMediaChanged;
  static const Status kNotFound;
  static const Status kAccessDenied;
  static const Status kNoResponse;
  static const Status kNoMapping;
  static const Status kTimeout;
  static const Status kNotStarted;
  static const Status kAlreadyStarted;
  static const Status kAborted;
  static const Status kProtocolError;
  static const Status kIncompatibleVersion;
  static const Status kSecurityViolation;
  static const Status kCrcError;
  static const Status kEndOfFile;
  static const Status kInvalidLanguage;
  static const Status kCompromisedData;

  Status() = default;
  constexpr explicit Status(uint64_t value) : value_(value) {}
  static constexpr Status Error(uint64_t code) { return Status(kErrorBit | code); }

  constexpr bool IsError() const { return (value_ & kErrorBit) != 0; }
  constexpr uint64_t value() const { return value_; }

  friend constexpr bool operator==(Status, Status) = default;

 private:
  static constexpr uint64_t kErrorBit = uint64_t{1} << 63;

  uint64_t value_;
};
static_assert(sizeof(Status) == 8);

inline constexpr Status Status::kSuccess{0};
inline constexpr Status Status::kLoadError = Error(1);
inline constexpr Status Status::kInvalidParameter = Error(2);
inline constexpr Status Status::kUnsupported = Error(3);
inline constexpr Status Status::kBadBufferSize = Error(4);
inline constexpr Status Status::kBufferTooSmall = Error(5);
inline constexpr Status Status::kNotReady = Error(6);
inline constexpr Status Status::kDeviceError = Error(7);
inline constexpr Status Status::kWriteProtected = Error(8);
inline constexpr Status Status::kOutOfResources = Error(9);
inline constexpr Status Status::kVolumeCorrupted = Error(10);
inline constexpr Status Status::kVolumeFull = Error(11);
inline constexpr Status Status::kNoMedia = Error(12);
inline constexpr Status Status::kMediaChanged = Error(13);
inline constexpr Status Status::kNotFound = Error(14);
inline constexpr Status Status::kAccessDenied = Error(15);
inline constexpr Status Status::kNoResponse = Error(16);
inline constexpr Status Status::kNoMapping = Error(17);
inline constexpr Status Status::kTimeout = Error(18);
inline constexpr Status Status::kNotStarted = Error(19);
inline constexpr Status Status::kAlreadyStarted = Error(20);
inline constexpr Status Status::kAborted = Error(21);
inline constexpr Status Status::kProtocolError = Error(24);
inline constexpr Status Status::kIncompatibleVersion = Error(25);
inline constexpr Status Status::kSecurityViolation = Error(26);
inline constexpr Status Status::kCrcError = Error(27);
inline constexpr Status Status::kEndOfFile = Error(31);
inline constexpr Status Status::kInvalidLanguage = Error(32);
inline constexpr Status Status::kCompromisedData = Error(33);

}  // namespace qv
