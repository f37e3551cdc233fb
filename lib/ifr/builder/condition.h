// Conditions that hide or grey out items: `IsOff(field) || Equals(other, Mode::kManual)`.
#pragma once

#include <vector>

#include "lib/ifr/builder/writer.h"

namespace qv::ifr {

// A number, a truth value or an enumerator, as a field holds it.
struct Value {
  template <class T>
  requires(std::is_integral_v<T> || std::is_enum_v<T>) constexpr Value(T value)
      : number(static_cast<uint64_t>(value)) {}

  uint64_t number;
};

// A tested field that no question of the form set edits gets a hidden question of its own.
class Condition {
 public:
  friend Condition Always();
  friend Condition Equals(const Field& field, Value value);
  friend Condition IsBelow(const Field& field, Value value);
  friend Condition operator!(Condition condition);
  friend Condition operator&&(Condition left, const Condition& right);
  friend Condition operator||(Condition left, const Condition& right);

  void Write(Writer& writer) const;

 private:
  struct Term {
    Opcode opcode;
    std::optional<Field> field;
    std::optional<uint16_t> constant;
  };

  explicit Condition(std::vector<Term> terms) : terms_(std::move(terms)) {}
  Condition Then(const std::vector<Term>& terms, Opcode opcode) &&;

  std::vector<Term> terms_;  // In postfix order.
};

Condition Always();
Condition Equals(const Field& field, Value value);
Condition IsBelow(const Field& field, Value value);
inline Condition IsOff(const Field& field) { return Equals(field, 0); }
inline Condition IsOn(const Field& field) { return Equals(field, 1); }

}  // namespace qv::ifr
