#include "lib/driver-support/smm_communication.h"

#include "qv/smm_messages.h"
#include "tests/fake/test.h"

namespace qv {
namespace {

using namespace fake;

constexpr Guid kHandler = "11111111-2222-3333-4444-555555555555"_guid;

class SmmCommunicationTest : public FirmwareTest {
 protected:
  void Answer(std::function<void(SmmFunctionRequest&)> handler) {
    smm.OnMessage(kHandler, [handler](std::span<uint8_t> body) {
      handler(*reinterpret_cast<SmmFunctionRequest*>(body.data()));
    });
  }

  void ExpectRegionFreeAndWiped() {
    for (const MemoryDescriptor& entry : smm.regions().subspan(1)) {
      EXPECT_EQ(entry.type, MemoryType::kConventional);
      EXPECT_EQ(entry.attribute, 0);
      EXPECT_TRUE(IsFilledWith(PhysicalMemory(entry.physical_start, kPageSize), 0));
    }
  }

  Communication& smm = firmware.communication;
};

TEST_F(SmmCommunicationTest, EachBufferTakesTheFirstEntryThatFitsButNeverTheFirstOfAll) {
  smm.SetRegions({1, 1, 1, 4});
  Blob data(5000, 0x5A);
  Answer([&](SmmFunctionRequest& request) {
    const auto entries = smm.regions();
    EXPECT_EQ(entries[0].type, MemoryType::kConventional);
    EXPECT_EQ(entries[1].type, MemoryType::kReserved);
    EXPECT_EQ(entries[1].attribute, 0x30'0000'0001);
    EXPECT_EQ(entries[2].type, MemoryType::kConventional);
    EXPECT_EQ(entries[3].attribute, 0x1388'0000'0001);
    EXPECT_EQ(request.data, entries[3].physical_start);
    EXPECT_TRUE(IsBufferEqual(PhysicalMemory(request.data, 5000), data));
    request.status = Status::kSuccess;
  });

  EXPECT_OK(SmmCommunicateRequest(kHandler, 7, data));
  EXPECT_THAT(std::span(smm.messages.at(0).body).subspan(8),
              IsBytes("88130000 07000000 0E00000000000080"));
  ExpectRegionFreeAndWiped();
}

TEST_F(SmmCommunicationTest, TheAnswerComesBackAsFarAsItFits) {
  struct Case {
    Status status;
    uint32_t size;
    const char* data;
    uint32_t reported_size;
  };
  for (const Case& expected :
       {Case{Status::kSuccess, 2, "AAAA0304", 2}, Case{Status::kSuccess, 64, "AAAAAAAA", 64},
        Case{Status::kBufferTooSmall, 64, "01020304", 64},
        Case{Status::kAccessDenied, 2, "01020304", 99}}) {
    firmware.ReplaceMachine();
    Answer([&](SmmFunctionRequest& request) {
      std::ranges::fill(PhysicalMemory(request.data, request.data_size), 0xAA);
      request.data_size = expected.size;
      request.status = expected.status;
    });
    Blob data = Hex("01020304");
    uint32_t size = 99;
    EXPECT_EQ(SmmCommunicateRequest(kHandler, 1, data, &size), expected.status);
    EXPECT_THAT(data, IsBytes(expected.data));
    EXPECT_EQ(size, expected.reported_size);
  }
}

TEST_F(SmmCommunicationTest, ARequestNeverSucceedsWithoutAHandler) {
  EXPECT_EQ(SmmCommunicateRequest(kHandler, 1), Status::kNotFound);
  firmware.protocols.Remove<SmmCommunicationProtocol>();
  EXPECT_EQ(SmmCommunicateRequest(kHandler, 1), Status::kNotFound);
  ExpectRegionFreeAndWiped();

  uint32_t size = 0;
  EXPECT_EQ(SmmCommunicateRequest(kHandler, 1, {}, &size), Status::kInvalidParameter);
}

TEST_F(SmmCommunicationTest, ARequestWithoutRoomIsNotSentAndKeepsNoEntry) {
  Blob data(16);
  for (const std::vector<size_t>& pages : {std::vector<size_t>{1}, {1, 1}}) {
    smm.SetRegions(pages);
    EXPECT_EQ(SmmCommunicateRequest(kHandler, 1, data), Status::kOutOfResources);
    ExpectRegionFreeAndWiped();
  }
  EXPECT_TRUE(smm.messages.empty());
}

}  // namespace
}  // namespace qv
