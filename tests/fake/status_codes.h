// The platform's status-code service, which keeps what one driver reports.
#pragma once

#include "tests/fake/blob.h"
#include "tests/fake/component.h"
#include "tests/fake/protocols.h"
#include "uefi/status_code.h"

namespace qv::fake {

class StatusCodes : public Component<StatusCodes> {
 public:
  // A report in any other name fails the test.
  explicit StatusCodes(const Guid& caller) : caller_(caller) {}

  void Install() {
    codes.clear();
    Protocols::Get().Install(&protocol_);
  }

  // Type and value.
  std::vector<std::pair<uint32_t, uint32_t>> codes;
  Blob last_data;

 private:
  Status Report(StatusCodeType type, StatusCodeValue value, uint32_t, const Guid* caller,
                const StatusCodeData* data) {
    EXPECT_EQ(*caller, caller_);
    codes.emplace_back(type, static_cast<uint32_t>(value));
    if (data) last_data = BlobAt(data, data->header_size + data->size);
    return Status::kSuccess;
  }

  Guid caller_;
  StatusCodeProtocol protocol_{kService<&StatusCodes::Report>};
};

}  // namespace qv::fake
