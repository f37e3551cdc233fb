// Errors travel by value: a Status, or a Result that holds either a value or an error.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "uefi/status.h"

namespace qv {

template <class T>
class [[nodiscard]] Result {
 public:
  // A result without a value is always an error, even when it is made from a warning.
  constexpr Result(Status error) : status_(error.IsError() ? error : Status::kProtocolError) {}
  constexpr Result(const T& value) : value_(value) {}
  constexpr Result(T&& value) : value_(std::move(value)) {}

  constexpr bool IsError() const { return !value_; }
  constexpr explicit operator bool() const { return !IsError(); }
  constexpr Status status() const { return status_; }

  constexpr T& operator*() & { return *value_; }
  constexpr const T& operator*() const& { return *value_; }
  constexpr T&& operator*() && { return *std::move(value_); }
  constexpr T* operator->() { return &*value_; }
  constexpr const T* operator->() const { return &*value_; }

  constexpr T ValueOr(T fallback) const& { return value_ ? *value_ : fallback; }
  constexpr T ValueOr(T fallback) && { return value_ ? *std::move(value_) : std::move(fallback); }

 private:
  Status status_ = Status::kSuccess;
  std::optional<T> value_;
};

// Writes down that the outcome of a call changes nothing for the caller.
constexpr void Ignore(Status) {}
template <class T>
constexpr void Ignore(const Result<T>&) {}

namespace detail {

constexpr Status StatusOf(Status status) { return status; }
template <class T>
constexpr Status StatusOf(const Result<T>& result) {
  return result.status();
}

constexpr void Unwrap(Status) {}
template <class T>
constexpr T Unwrap(Result<T>&& result) {
  return *std::move(result);
}

}  // namespace detail
}  // namespace qv

// Returns the error of a Status or a Result from the enclosing function; otherwise it stands for
// the Result's value. Keep it out of a braced list with owners in it: on an error, the compiler
// does not destroy the elements that it has already made.
#define TRY(...) QV_TRY_NAMED(QV_JOIN(outcome_, __COUNTER__), __VA_ARGS__)

#define QV_JOIN(a, b) QV_JOIN_EXPANDED(a, b)
#define QV_JOIN_EXPANDED(a, b) a##b
// NOLINTBEGIN(bugprone-macro-parentheses): `name` is being declared.
#define QV_TRY_NAMED(name, ...)                                \
  ({                                                           \
    auto name = (__VA_ARGS__);                                 \
    if (name.IsError()) return ::qv::detail::StatusOf(name);   \
    ::qv::detail::Unwrap(static_cast<decltype(name)&&>(name)); \
  })
// NOLINTEND(bugprone-macro-parentheses)
