#include "board/setup/handler_registry.h"

namespace qv::board {

Status HandlerRegistry::Add(uint64_t question, QuestionHandler handler) {
  if (!handler) return Status::kInvalidParameter;
  return entries_.Append({question, handler});
}

bool HandlerRegistry::Serves(QuestionId question) const {
  return std::ranges::any_of(entries_,
                             [&](const Entry& entry) { return entry.question == question; });
}

Status HandlerRegistry::Call(SetupCallbackArgs args) const {
  Status status = Status::kSuccess;
  // By index, because a handler may register another.
  for (size_t i = 0; i < entries_.size(); ++i) {  // NOLINT(modernize-loop-convert)
    if (entries_[i].question == args.question_id) status = entries_[i].handler(&args);
  }
  return status;
}

Status HandlerRegistry::Call(QuestionId question, uint16_t value) const {
  IfrTypeValue typed_value{};
  typed_value.u16 = value;
  auto request = BrowserActionRequest::kNone;
  return Call({.action = BrowserAction::kChanged,
               .question_id = question,
               .type = IfrType::kUint16,
               .value = &typed_value,
               .action_request = &request});
}

}  // namespace qv::board
