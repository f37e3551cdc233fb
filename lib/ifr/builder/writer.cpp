#include "lib/ifr/builder/writer.h"

#include <stdexcept>

namespace qv::ifr {

void OpcodeStream::Put(Opcode opcode, Scope scope, Bytes operands, Bytes tail) {
  const size_t size = operands.size() + tail.size();
  if (sizeof(OpcodeHeader) + size > OpcodeHeader::kLengthMask) {
    throw std::length_error("an opcode is too long");
  }
  const OpcodeHeader header = OpcodeHeader::Make(opcode, size, scope);
  for (const Bytes part : {BytesOf(header), operands, tail}) {
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
}

VarStoreId Writer::Declare(const Field::Store& store) {
  for (const auto& [id, declared] : varstores_) {
    if (declared == store) return id;
  }
  VarStoreId id = 1;
  while (varstores_.contains(id)) ++id;
  DeclareWithId(store, id);
  return id;
}

void Writer::DeclareWithId(const Field::Store& store, VarStoreId id) {
  if (!varstores_.emplace(id, store).second) {
    throw std::logic_error("two varstores have the id " + std::to_string(id));
  }
}

Question Writer::Register(Question question, const std::optional<Field>& field) {
  if (question.id == 0) question.id = next_unnamed_question_++;
  for (const Binding& other : questions_) {
    if (other.id == question.id) {
      throw std::logic_error("two questions have the id " + std::to_string(other.id));
    }
  }
  questions_.push_back({question.id, field});
  if (field) {
    question.varstore = Declare(field->store());
    question.offset = field->offset();
    // Drivers read their settings when the machine starts.
    question.flags |= Question::kResetRequired;
  }
  return question;
}

void Writer::PutReference(Opcode opcode, Scope scope, const Field& field, Bytes tail) {
  references_.push_back({bytes.size() + sizeof(OpcodeHeader), field});
  Put(opcode, scope, BytesOf(QuestionId{}), tail);
}

std::optional<Field> Writer::FirstUnboundReference() const {
  for (const Reference& reference : references_) {
    if (!QuestionBoundTo(reference.field)) return reference.field;
  }
  return std::nullopt;
}

void Writer::ResolveReferences() {
  for (const Reference& reference : references_) {
    const QuestionId id = QuestionBoundTo(reference.field).value();
    std::ranges::copy(BytesOf(id), &bytes[reference.position]);
  }
}

std::optional<QuestionId> Writer::QuestionBoundTo(const Field& field) const {
  for (const Binding& question : questions_) {
    if (question.field && question.field->IsSameAs(field)) return question.id;
  }
  return std::nullopt;
}

}  // namespace qv::ifr
