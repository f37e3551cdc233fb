// Serving the messages that drivers send to SMM. Anyone can send one, the OS included, so a handler
// sees only a copy in SMRAM and reaches what it points to only through the functions here.
//
//   void Serve(FactoryWriteRequest& request) { request.status = Write(request); }
//   Status StartFactoryWrites() { return ServeMessages<FactoryWriteRequest, Serve>(); }
#pragma once

#include "lib/uefi/smm/services.h"
#include "lib/uefi/text.h"

namespace qv::board {

Status StartMessages(SystemTable& system_table);

// Each answers kAccessDenied for memory that lies in SMRAM or that SMM may not touch.
Status CopyFromCaller(PhysicalAddress address, MutableBytes destination);
Status CopyToCaller(PhysicalAddress address, Bytes source);
// A text with more than `longest` characters before its NUL is kBadBufferSize.
Result<PoolText> CopyTextFromCaller(PhysicalAddress address, size_t longest);

// For the rest of this boot. `kServe` changes the body to answer. A message that is too short is
// ignored, which leaves the error that its sender preset.
template <PlainRecord Body, void (&kServe)(Body&)>
Status ServeMessages(const Guid& header_guid = Body::kGuid) {
  struct Handler {
    static Status EFIAPI Run(Handle, const void*, void* buffer, size_t* size) {
      const auto address = reinterpret_cast<PhysicalAddress>(buffer);
      Body body;
      if (size && *size >= sizeof body &&
          !CopyFromCaller(address, MutableBytesOf(body)).IsError()) {
        kServe(body);
        Ignore(CopyToCaller(address, BytesOf(body)));
      }
      return Status::kSuccess;
    }
  };
  Handle registration = nullptr;
  return Smm().SmiHandlerRegister(Handler::Run, &header_guid, &registration);
}

}  // namespace qv::board
