// Sending a message to a handler in SMM. SMM accepts only memory from the platform's communication
// region, whose entries all drivers take and give back by one convention. Nothing is locked: two
// exchanges must not overlap.
#pragma once

#include <new>

#include "lib/uefi/bytes.h"
#include "lib/uefi/result.h"
#include "uefi/smm_communication.h"

namespace qv {

// Takes the first free entry that is large enough, and zeroes `size` bytes of it.
// kOutOfResources when there is none, or no region at all.
Result<MutableBytes> SmmCommunicateAllocate(size_t size);
Result<MutableBytes> SmmCommunicateAllocateCopy(Bytes data);
// Success says only that the message went out; its outcome is in the message. kNotFound when the
// platform cannot communicate with SMM. Either way every entry is free again, but not yet wiped.
Status SmmCommunicateSend(MutableBytes message);
// Wipes and frees every entry that was taken.
void SmmCommunicateReleaseAll();

// One message with the data that it points to. All of it is wiped when the exchange ends.
//
//   SmmExchange exchange;
//   auto* request = TRY(exchange.NewMessage<FactoryWriteRequest>());
//   request->text = TRY(exchange.Attach(BytesWithTerminator(text)));
//   request->status = Status::kInvalidParameter;
//   TRY(exchange.Send());
//   return request->status;
class SmmExchange {
 public:
  SmmExchange() = default;
  SmmExchange(const SmmExchange&) = delete;
  SmmExchange& operator=(const SmmExchange&) = delete;
  ~SmmExchange() { SmmCommunicateReleaseAll(); }

  // The zeroed body, inside its envelope.
  template <class Body>
  Result<Body*> NewMessage(const Guid& header_guid = Body::kGuid) {
    return new (TRY(NewEnvelope(header_guid, sizeof(Body)))) Body{};
  }
  // Copies `data` into the region, and says where.
  Result<PhysicalAddress> Attach(Bytes data);
  Status Send() { return SmmCommunicateSend(message_); }

 private:
  Result<uint8_t*> NewEnvelope(const Guid& header_guid, size_t body_size);

  MutableBytes message_;
};

// Calls one function of a handler and returns the handler's status, or kNotFound when none answers.
// On success, as much of the answer as fits replaces `data`. Then, and with kBufferTooSmall,
// `answer_size` receives the answer's full size.
Status SmmCommunicateRequest(const Guid& handler, uint8_t function, MutableBytes data = {},
                             uint32_t* answer_size = nullptr);

}  // namespace qv
