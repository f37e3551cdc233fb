// Checks and stores the feature byte and the build id, for setup alone.
#include "board/os_started.h"
#include "board/smm/messages.h"
#include "board/smm/services.h"
#include "lib/uefi/format.h"
#include "lib/uefi/variables.h"
#include "qv/factory.h"
#include "qv/smm_messages.h"

namespace qv::board {
namespace {

// On this board a feature byte ends in a dot and the sum of the characters before it, modulo 256,
// in upper-case hexadecimal: "AB.83".
Status CheckFeatureByte(Text text) {
  const size_t dot = text.rfind(u'.');
  if (dot == Text::npos) return Status::kCrcError;
  uint8_t sum = 0;
  for (const char16_t character : text.substr(0, dot)) sum += character;
  return text.substr(dot + 1) == Format<2>(u"%02X", sum).view() ? Status::kSuccess
                                                                : Status::kCrcError;
}

template <class Record>
Status Store(const Variable<Record>& variable, Text text) {
  Record record{};
  if (text.size() >= std::size(record.text)) return Status::kBadBufferSize;
  StoreInSlot(record.text, text);
  return WriteVariable(variable, record);
}

Status Perform(const FactoryWriteRequest& request) {
  if (HasOsStarted()) return Status::kAccessDenied;
  const PoolText text =
      TRY(CopyTextFromCaller(request.text, std::size(FactoryConfigRecord{}.text)));
  switch (request.kind) {
    case FactoryWriteKind::kCheckFeatureByte:
      return CheckFeatureByte(text);
    case FactoryWriteKind::kWriteFactoryConfig:
      TRY(CheckFeatureByte(text));
      return Store(kFactoryConfigVariable, text);
    case FactoryWriteKind::kWriteBuildId:
      return Store(kBuildIdVariable, text);
  }
  return Status::kInvalidParameter;
}

void Serve(FactoryWriteRequest& request) { request.status = Perform(request); }

}  // namespace

Status StartFactoryWrites() { return ServeMessages<FactoryWriteRequest, Serve>(); }

}  // namespace qv::board
