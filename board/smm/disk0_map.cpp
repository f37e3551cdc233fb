// The device paths of the two boot orders. The board has no use for them in SMM, so it only checks
// that they arrive whole.
#include "board/smm/messages.h"
#include "board/smm/services.h"
#include "qv/smm_messages.h"

namespace qv::board {
namespace {

constexpr size_t kLongestMap = 16 * 1024;

Status Check(const Disk0MapSmmRequest& request) {
  if (request.kind > Disk0MapKind::kLegacy) return Status::kInvalidParameter;
  const PoolText text = TRY(CopyTextFromCaller(request.text, kLongestMap));
  return BytesWithTerminator(text).size() == request.text_size ? Status::kSuccess
                                                               : Status::kBadBufferSize;
}

void Serve(Disk0MapSmmRequest& request) { request.status = Check(request); }

}  // namespace

Status StartDisk0Map() { return ServeMessages<Disk0MapSmmRequest, Serve>(); }

}  // namespace qv::board
