// Lines that a driver puts into another driver's form at run time.
#pragma once

#include "lib/uefi/pool.h"
#include "uefi/ifr.h"

namespace qv::ifr {

// Opcodes in the making. After an error the lines are incomplete and must not be used.
class FormLines {
 public:
  Status AddSubtitle(StringId text) { return Add(SubtitleOp{.prompt = text}); }
  Status AddText(StringId prompt, StringId help, StringId value) {
    return Add(TextOp{prompt, help, value});
  }

  // An ordered list of bytes: its options follow, then EndScope.
  Status BeginOrderedList(Question question, uint8_t max_containers) {
    return Add(OrderedListOp{question, max_containers}, Scope::kOpen);
  }
  Status AddOption(StringId text, uint8_t flags, uint8_t value) {
    return Add(OneOfOptionOp{text, flags, IfrType::kUint8}, Scope::kNone, BytesOf(value));
  }
  Status EndScope() { return Add(Opcode::kEnd, Scope::kNone, {}, {}); }

  template <class Operands>
  Status Add(const Operands& operands, Scope scope = Scope::kNone, Bytes tail = {}) {
    return Add(Operands::kOpcode, scope, BytesOf(operands), tail);
  }
  Status AddOpcodes(Bytes opcodes) { return bytes_.AppendAll(opcodes); }

  Bytes bytes() const { return bytes_; }

 private:
  Status Add(Opcode opcode, Scope scope, Bytes operands, Bytes tail);

  PoolBytes bytes_;
};

// The stretch of a form between a start label and the next end label.
struct FormPlace {
  FormId form;
  LabelId start_label;
  LabelId end_label;
};

// The opcodes that stand at `place` among those of a form set.
std::optional<Bytes> FindPlace(Bytes opcodes, FormPlace place);

// Replaces what stands at `place` in the forms of `handle`. The labels stay, so it can be done
// again. kNotFound when there is no such place.
Status UpdateForm(HiiHandle handle, FormPlace place, const FormLines& lines);

}  // namespace qv::ifr
