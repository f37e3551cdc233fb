// The fake firmware for GoogleTest: a fixture, matchers, and printers for the firmware's types.
#pragma once

#include <gmock/gmock.h>

#include <optional>
#include <ostream>

#include "lib/uefi/text.h"
#include "tests/fake/firmware.h"

namespace qv {

inline void PrintTo(Status status, std::ostream* out) { *out << fake::ToString(status); }
inline void PrintTo(const Guid& guid, std::ostream* out) { *out << fake::ToString(guid); }
inline void PrintTo(const PoolText& text, std::ostream* out) { *out << fake::ToString(text); }
inline void PrintTo(CText text, std::ostream* out) { *out << fake::ToString(text); }

template <class T>
void PrintTo(const Result<T>& result, std::ostream* out) {
  *out << (result ? testing::PrintToString(*result) : fake::ToString(result.status()));
}

}  // namespace qv

namespace qv::fake {

inline void PrintTo(const StoredVariable& variable, std::ostream* out) {
  *out << ToString(variable.name) << " (attributes " << variable.attributes
       << "): " << testing::PrintToString(variable.data);
}

// A breach of the firmware's rules fails the test, as does anything left behind at its end. The
// drivers are stopped in TearDown, while a derived fixture's own fakes still exist.
class FirmwareTest : public testing::Test {
 protected:
  FirmwareTest() {
    SetViolationHandler([](const std::string& what) { ADD_FAILURE() << what; });
  }
  void TearDown() override { firmware.StopDrivers(); }

  Firmware firmware;
};

// The kind of reset that `action` ends in; nothing when it returns.
template <class Action>
std::optional<ResetType> ResetBy(Action action) {
  try {
    static_cast<void>(action());
  } catch (const SystemReset& reset) {
    return reset.type;
  }
  return std::nullopt;
}

// For a Status or a Result.
MATCHER(Succeeds, "") { return !arg.IsError(); }
MATCHER_P(FailsWith, status, "") { return qv::detail::StatusOf(arg) == status; }
// For a Result or an optional: its value matches.
MATCHER_P(Holds, matcher, "") {
  return static_cast<bool>(arg) && testing::ExplainMatchResult(matcher, *arg, result_listener);
}

// For anything that converts to a Text.
MATCHER_P(IsText, expected, "is \"" + ToString(Text(expected)) + "\"") {
  *result_listener << "which reads \"" << ToString(Text(arg)) << '"';
  return Text(arg) == Text(expected);
}

// For any range of bytes: IsBytes("1E 82 0C 00").
MATCHER_P(IsBytes, digits, "") { return std::ranges::equal(arg, Hex(digits)); }

}  // namespace qv::fake

#define EXPECT_OK(...) EXPECT_THAT((__VA_ARGS__), ::qv::fake::Succeeds())
#define ASSERT_OK(...) ASSERT_THAT((__VA_ARGS__), ::qv::fake::Succeeds())
