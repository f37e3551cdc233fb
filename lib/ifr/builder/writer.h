// The inside of the form builder: opcodes, and the numbering of varstores and questions.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "lib/ifr/builder/field.h"
#include "lib/uefi/bytes.h"
#include "uefi/ifr.h"

namespace qv::ifr {

using ByteVector = std::vector<uint8_t>;

class OpcodeStream {
 public:
  template <class Operands>
  void Put(const Operands& operands, Scope scope = Scope::kNone, Bytes tail = {}) {
    Put(Operands::kOpcode, scope, BytesOf(operands), tail);
  }
  void Put(Opcode opcode, Scope scope = Scope::kNone, Bytes operands = {}, Bytes tail = {});
  void End() { Put(Opcode::kEnd); }

  ByteVector bytes;
};

// Writes the forms of one form set. Mistakes in their declarations throw std::logic_error.
class Writer : public OpcodeStream {
 public:
  // The varstore of a variable, declared at its first use.
  VarStoreId Declare(const Field::Store& store);
  void DeclareWithId(const Field::Store& store, VarStoreId id);

  // Completes a question's header: its place in a varstore, and an id if it has none.
  Question Register(Question question, const std::optional<Field>& field);

  // Writes an opcode whose first operand is the id of the question that is bound to `field`. That
  // question may come later, so the id is filled in by ResolveReferences.
  void PutReference(Opcode opcode, Scope scope, const Field& field, Bytes tail = {});
  std::optional<Field> FirstUnboundReference() const;
  void ResolveReferences();

  const std::map<VarStoreId, Field::Store>& varstores() const { return varstores_; }

 private:
  struct Binding {
    QuestionId id;
    std::optional<Field> field;
  };
  struct Reference {
    size_t position;
    Field field;
  };

  // Clear of every id that a handler is registered under.
  static constexpr QuestionId kFirstUnnamedQuestion = 0x4000;

  std::optional<QuestionId> QuestionBoundTo(const Field& field) const;

  std::map<VarStoreId, Field::Store> varstores_;
  std::vector<Binding> questions_;
  std::vector<Reference> references_;
  QuestionId next_unnamed_question_ = kFirstUnnamedQuestion;
};

}  // namespace qv::ifr
