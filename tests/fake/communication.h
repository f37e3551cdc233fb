// SMM as boot-service code sees it: the communication protocol and its region table. A message goes
// to the test's handler for its GUID, or else to the fake SMM's.
#pragma once

#include <list>
#include <vector>

#include "tests/fake/blob.h"
#include "tests/fake/component.h"
#include "uefi/smm_communication.h"

namespace qv::fake {

class Communication : public Component<Communication> {
 public:
  // Gets the message's body in place, and answers by changing it.
  using Handler = std::function<void(std::span<uint8_t> body)>;
  struct Message {
    Guid guid;
    Blob body;  // As it was sent.
  };

  void OnMessage(const Guid& guid, Handler handler);
  // Replaces the region table with one of free entries of these sizes. At power-on it has eight
  // entries of one page and two of sixteen.
  void SetRegions(const std::vector<size_t>& page_counts);
  std::span<MemoryDescriptor> regions();
  // Whether the range lies within one entry, as SMM demands.
  bool InRegion(const void* data, size_t size);

  void PowerOn();

  std::vector<Message> messages;

 private:
  Status Communicate(void* message, size_t* size);

  SmmCommunicationProtocol protocol_{};
  Blob table_;
  std::list<std::pair<Guid, Handler>> handlers_;
};

}  // namespace qv::fake
