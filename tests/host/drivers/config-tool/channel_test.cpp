// Publishing the buffer, and which requests are served.
#include <numeric>

#include "tests/host/drivers/config-tool/quillgate_test.h"

namespace qv::config_tool {
namespace {

using fake::Blob;
using fake::IsText;
using testing::IsEmpty;

TEST_F(QuillgateTest, PublishesAReservedBufferInTheTableAndTheVariable) {
  Blob table = firmware.acpi.Find(Signature("OEML"));
  EXPECT_EQ(std::accumulate(table.begin(), table.end(), 0) % 256, 0);
  table.at(9) = 0;
  EXPECT_EQ(table, fake::Join({fake::Hex("4F454D4C 28000000 03 00 524556555641 45444B3220202020"
                                         "02000000 20202020 13000001"),
                               fake::BlobOf(static_cast<uint32_t>(address))}));
  EXPECT_THAT(firmware.variables.writes,
              testing::ElementsAre(fake::StoredVariable{u"QvLinuxBufferAddr", kSettingsVariableGuid,
                                                        6, fake::BlobOf(address)}));
  EXPECT_EQ(firmware.memory.TypeOf(&buffer.back()), MemoryType::kReserved);
  EXPECT_TRUE(IsFilledWith(buffer, 0));
}

TEST_F(QuillgateTest, AnEntryThatFailsPublishesNothing) {
  const auto map_size = [&] {
    size_t size = 0;
    Ignore(firmware.memory.GetMemoryMap(&size, nullptr, nullptr, nullptr, nullptr));
    return size;
  };
  const auto load = [&](bool must_fail) {
    const size_t size_before = map_size();
    const bool failed = firmware.Load<Quillgate>().IsError();
    EXPECT_EQ(failed, must_fail || firmware.memory.allocation_failed());
    if (!failed) return;
    EXPECT_THAT(firmware.acpi.tables(), IsEmpty());
    EXPECT_FALSE(firmware.variables.Has(kLinuxBufferAddressVariable));
    EXPECT_EQ(firmware.smm.handler_count(), 0);
    EXPECT_EQ(map_size(), size_before);
  };
  const std::function<void()> obstacles[] = {
      [&] { firmware.smm.Remove<SmmSwDispatch2Protocol>(); },
      [&] { firmware.smm.Remove<SmmVariableProtocol>(); },
      [&] { firmware.protocols.Remove<AcpiTableProtocol>(); },
      [&] { firmware.variables.FailWrite(1); },
  };
  for (const auto& obstacle : obstacles) {
    firmware.PowerCycle();
    obstacle();
    load(true);
  }
  EXPECT_GT(firmware.FailEachAllocation({.act = [&] { load(false); }}), 0);
}

TEST_F(QuillgateTest, OnlyTheBuffersOwnAddressIsServedWhateverTheVariableSays) {
  SetApplyText(kMark + u"Tag\n\tx");
  CopyMemBounded(buffer, BytesOf(header));
  CopyMemBounded(reserved, BytesOf(header));
  firmware.variables.Set(kLinuxBufferAddressVariable, AddressOf(reserved));
  for (PhysicalAddress rdi : {AddressOf(reserved), address + 1, address + (1ul << 32), 0ul})
    RaiseSmi(rdi);
  EXPECT_THAT(database.changes, IsEmpty());

  RaiseSmi(address);
  EXPECT_THAT(ResultText(), IsText(kSuccessLine));

  database.changes.clear();
  SetApplyText(kMark + u"Tag\n\tx");
  firmware.smm.Remove<SmmCpuProtocol>();
  EXPECT_TRUE(IsIgnored());
}

TEST_F(QuillgateTest, IgnoresAddressesThatAreNotTheCallersToOffer) {
  const PhysicalAddress forbidden[] = {
      0,
      AddressOf(firmware.smm.smram()),
      AddressOf(firmware.memory.AddPages(MemoryType::kConventional, 16)),
      AddressOf(firmware.memory.AddPages(MemoryType::kReserved, 16)),  // Made after the lock.
      AddressOf(reserved) + 0x10000 - 95,
      address - 2,
      address + 0x10000,
      uint64_t{1} << 48,
      UINT64_MAX - 1,
  };
  for (const PhysicalAddress bad : forbidden) {
    SCOPED_TRACE(bad);
    const ConfigRequestHeader good{.text_size = 0x1000, .text_address = address + kTextOffset};
    header = good;
    header.text_address = bad;
    EXPECT_TRUE(IsIgnored());
    header = good;
    header.current_password_address = bad;
    header.current_password_size = 2;
    EXPECT_TRUE(IsIgnored());
    header = good;
    header.new_password_address = bad;
    header.new_password_size = 2;
    EXPECT_TRUE(IsIgnored());
  }
}

TEST_F(QuillgateTest, SizesAreServedUpToTheirLimitsAndNoFurther) {
  const PhysicalAddress text = address + kTextOffset;
  const PhysicalAddress end = address + 0x10000;
  const PhysicalAddress elsewhere = AddressOf(reserved);
  const auto dump = ConfigCommand::kDump;
  const std::pair<ConfigRequestHeader, bool> cases[] = {
      {{dump, 0x10000, text}, true},
      {{dump, 0x10001, text}, false},
      {{dump, 2, elsewhere}, true},
      {{dump, 2, elsewhere + 1}, false},  // The whole 64 KB must be there, whatever the size.
      {{dump, 2, text, 96, end - 96}, true},
      {{dump, 2, text, 96, end - 95}, false},
      {{dump, 2, text, 2, end - 2}, true},
      {{dump, 2, text, 97, text}, false},
      {{dump, 2, text, 2, elsewhere + 0x10000 - 96}, true},
      {{dump, 2, text, 0, UINT64_MAX}, false},
      {{dump, 2, text, 0, 0, 0, 97, text}, false},
      {{ConfigCommand{2}, 2, text}, false},
  };
  for (const auto& [request, served] : cases) {
    header = request;
    EXPECT_EQ(IsIgnored(), !served) << testing::PrintToString(fake::BlobOf(request));
  }
}

// A guard page follows the buffer.
TEST_F(QuillgateTest, ARegionEndsAtTheBuffersEnd) {
  header.text_address = address + 0x10000 - 15;
  SetApplyText(kMark + u"Tag\n\tx");
  header.text_size = 0x10000;
  buffer.back() = 0x55;
  Send();
  EXPECT_THAT(Answer(), IsText(kMark + u"All B" + kNul));
  EXPECT_EQ(database.changes.at(0).value, u"x" + kNul);
  EXPECT_EQ(buffer.back(), 0x55);

  header.text_address = address + 0x10000 - 1;
  Send();
  EXPECT_EQ(AnswerSize(), 0);
  header.command = ConfigCommand::kDump;
  Send();
  EXPECT_GT(AnswerSize(), 100);
  EXPECT_EQ(buffer.back(), 0x55);
}

TEST_F(QuillgateTest, TheCallerCannotChangeARequestWhileItIsServed) {
  SetCurrentPassword(u"secret");
  SetApplyText(kMark + u"Tag\n\tone\nTag\n\ttwo\n");
  database.on_change = [&] {
    ConfigRequestHeader swapped = header;
    swapped.text_address = swapped.current_password_address = AddressOf(firmware.smm.smram());
    std::ranges::fill(buffer.subspan(kTextOffset + 2), 'X');
    std::ranges::fill(buffer.first(kTextOffset), 'X');
    CopyMemBounded(buffer, BytesOf(swapped));
  };
  Send();
  EXPECT_EQ(database.changes.at(1),
            (FakeDatabase::Change{u"Tag" + kNul, u"two" + kNul, u"secret"}));
  EXPECT_THAT(ResultText(), IsText(kSuccessLine));
  EXPECT_TRUE(IsFilledWith(firmware.smm.smram(), 0));
}

}  // namespace
}  // namespace qv::config_tool
