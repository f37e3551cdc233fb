// Messages from boot-service code to a handler in SMM.
#pragma once

#include "uefi/base.h"
#include "uefi/system_table.h"

namespace qv {

// The envelope of every message; `message_length` bytes of body follow it.
struct SmmCommunicateHeader {
  Guid header_guid;  // Names the kind of message, and with it the handler.
  uint64_t message_length;
};
static_assert(sizeof(SmmCommunicateHeader) == 24);

struct SmmCommunicationProtocol {
  static constexpr Guid kGuid = "C68ED8E2-9DC6-4CBD-9D94-DB65ACC5C332"_guid;
  // `size` counts the envelope and the body.
  Status(EFIAPI* Communicate)(const SmmCommunicationProtocol* self, void* message, size_t* size);
};

// A configuration table that lists the memory from which SMM accepts messages. `entry_count`
// MemoryDescriptors follow it.
struct SmmCommunicationRegionTable {
  static constexpr Guid kGuid = "4E28CA50-D582-44AC-A11F-E3D56526DB34"_guid;
  static constexpr uint32_t kVersion = 1;

  uint32_t version;
  uint32_t entry_count;
  uint32_t descriptor_size;
  uint32_t reserved;
};
static_assert(sizeof(SmmCommunicationRegionTable) == 16);

}  // namespace qv
