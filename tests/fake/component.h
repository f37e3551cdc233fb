// What the pieces of the fake firmware have in common.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "uefi/system_table.h"

namespace qv::fake {

// Real firmware never returns from these, so the fake throws.
struct SystemReset {
  ResetType type;
};
struct Halted {};
struct PowerCut {};
// The code waits for something that the test will never supply.
struct WaitsForever : std::runtime_error {
  using runtime_error::runtime_error;
};

// Tells of a breach of the firmware's rules, such as a double free or a leak. It aborts the
// program unless a handler is set.
void ReportViolation(const std::string& what);
void SetViolationHandler(std::function<void(const std::string&)> handler);

// There is one machine at a time, so table members without a `this` can find their object.
template <class Derived>
class Component {
 public:
  static Derived& Get() {
    if (!current_) throw std::logic_error("a firmware service was called with no fake to serve it");
    return static_cast<Derived&>(*current_);
  }

  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

 protected:
  Component() { current_ = this; }
  ~Component() { current_ = nullptr; }

 private:
  static inline Component* current_ = nullptr;
};

namespace detail {

template <auto kMethod>
struct Thunk;

template <class Class, class Result, class... Arguments, Result (Class::*kMethod)(Arguments...)>
struct Thunk<kMethod> {
  static Result EFIAPI Call(Arguments... arguments) {
    return (Class::Get().*kMethod)(arguments...);
  }
  template <class Self>
  static Result EFIAPI CallDroppingSelf(Self, Arguments... arguments) {
    return Call(arguments...);
  }
};

}  // namespace detail

// A method of a Component as a member of a function table: `.Stall = kService<&Clock::Stall>`.
template <auto kMethod>
inline constexpr auto kService = &detail::Thunk<kMethod>::Call;

// The same for a table whose members take the protocol as their first argument, which the method
// does not get: `.Reset = kMember<&Console::Reset>`.
template <auto kMethod>
struct MemberAdapter {
  template <class Result, class Self, class... Arguments>
  using Function = Result(EFIAPI*)(Self, Arguments...);

  template <class Result, class Self, class... Arguments>
  constexpr operator Function<Result, Self, Arguments...>() const {
    return &detail::Thunk<kMethod>::template CallDroppingSelf<Self>;
  }
};
template <auto kMethod>
inline constexpr MemberAdapter<kMethod> kMember;

}  // namespace qv::fake
