#include "tests/host/drivers/platform-tables/tabrivet/fixture.h"

namespace qv::tabrivet {
namespace {

using StartTest = TabrivetTest;

TEST_F(StartTest, NeedsBothAcpiProtocolsAndUefi2) {
  for (const Guid& missing : {AcpiSdtProtocol::kGuid, AcpiTableProtocol::kGuid}) {
    firmware.protocols.Remove(missing);
    EXPECT_EQ(firmware.Load<Tabrivet>(), Status::kNotFound);
    firmware.PowerCycle();
  }
  firmware.system.header.revision = 0x0001000A;
  EXPECT_EQ(firmware.Load<Tabrivet>(), Status::kUnsupported);
  EXPECT_EQ(service(), nullptr);
}

TEST_F(StartTest, AFailedStartLeavesNothingBehind) {
  Status status{};
  firmware.FailEachAllocation({
      .act = [&] { status = firmware.Load<Tabrivet>(); },
      .verify =
          [&] {
            using Levels = std::vector<Tpl>;
            const bool loaded = !status.IsError();
            EXPECT_EQ(service() != nullptr, loaded);
            EXPECT_EQ(firmware.events.MembersOf(kReadyToBootEventGroupGuid),
                      loaded ? Levels{Tpl::kCallback} : Levels{});
            EXPECT_EQ(firmware.events.MembersOf(kEndOfDxeEventGroupGuid),
                      loaded ? Levels{Tpl::kNotify} : Levels{});
          },
  });
}

}  // namespace
}  // namespace qv::tabrivet
