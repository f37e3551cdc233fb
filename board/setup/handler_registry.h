#pragma once

#include "lib/uefi/pool.h"
#include "qv/setup_callbacks.h"

namespace qv::board {

// The question handlers of all drivers.
class HandlerRegistry {
 public:
  Status Add(uint64_t question, QuestionHandler handler);
  bool Serves(QuestionId question) const;

  // Calls the question's handlers in the order of their registration; the last one's status counts.
  Status Call(SetupCallbackArgs args) const;
  // The same for a question that the browser does not report.
  Status Call(QuestionId question, uint16_t value = 0) const;

 private:
  struct Entry {
    uint64_t question;
    QuestionHandler handler;
  };

  PoolVector<Entry> entries_;
};

}  // namespace qv::board
