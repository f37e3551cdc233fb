#include "board/smm/messages.h"
#include "board/smm/services.h"
#include "qv/smm_messages.h"

namespace qv::board {
namespace {

// The board has a clear-password jumper, and nobody can take it off.
void Serve(PlatformQuerySmmMessage& query) {
  query.answer = query.request == PlatformQuery::kHasClearPasswordJumper;
}

}  // namespace

Status StartPlatformQueries() { return ServeMessages<PlatformQuerySmmMessage, Serve>(); }

}  // namespace qv::board
