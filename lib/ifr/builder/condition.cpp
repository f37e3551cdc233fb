#include "lib/ifr/builder/condition.h"

namespace qv::ifr {

Condition Always() { return Condition({{Opcode::kTrue}}); }

Condition Equals(const Field& field, Value value) {
  return Condition({{Opcode::kQuestionEquals, field, value.number}});
}

Condition IsBelow(const Field& field, Value value) {
  return Condition({{Opcode::kQuestionValue, field},
                    {Opcode::kUint16, std::nullopt, value.number},
                    {Opcode::kLessThan}});
}

Condition operator!(Condition condition) { return std::move(condition).Then({}, Opcode::kNot); }

Condition operator&&(Condition left, const Condition& right) {
  return std::move(left).Then(right.terms_, Opcode::kAnd);
}

Condition operator||(Condition left, const Condition& right) {
  return std::move(left).Then(right.terms_, Opcode::kOr);
}

Condition Condition::Then(const std::vector<Term>& terms, Opcode opcode) && {
  terms_.insert(terms_.end(), terms.begin(), terms.end());
  terms_.push_back({opcode});
  return std::move(*this);
}

// An expression of several opcodes is the scope of its first one.
void Condition::Write(Writer& writer) const {
  const bool is_compound = terms_.size() > 1;
  Scope scope = is_compound ? Scope::kOpen : Scope::kNone;
  for (const Term& term : terms_) {
    const Bytes constant = term.constant ? BytesOf(*term.constant) : Bytes();
    if (term.field) {
      writer.PutReference(term.opcode, scope, *term.field, constant);
    } else {
      writer.Put(term.opcode, scope, constant);
    }
    scope = Scope::kNone;
  }
  if (is_compound) writer.End();
}

}  // namespace qv::ifr
