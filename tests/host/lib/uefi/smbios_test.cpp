#include "lib/uefi/dxe/smbios.h"

#include "tests/fake/test.h"

namespace qv {
namespace {

using namespace fake;
using SmbiosTest = FirmwareTest;

// A system record that ends after its four string numbers, with the strings "QV" and "X".
const Blob kShortRecord = Hex("01 08 3412 01 02 00 03  5156 00 58 00 00");

TEST_F(SmbiosTest, ReadsFieldsAndStringsOnlyWithinTheRecord) {
  const Blob followed = Join({kShortRecord, Hex("41 00 00")});
  const SmbiosRecord record = SmbiosRecord::Parse(followed).value();
  const auto system = record.As<SmbiosSystemInformation>();
  EXPECT_EQ(record.handle(), 0x1234);
  EXPECT_EQ(record.String(system.manufacturer), "QV");
  EXPECT_EQ(record.String(system.product_name), "X");
  EXPECT_EQ(record.String(system.version), "");
  EXPECT_EQ(record.String(system.serial_number), "");
  EXPECT_EQ(system.uuid, Guid{});
}

TEST_F(SmbiosTest, RefusesMalformedRecords) {
  EXPECT_FALSE(SmbiosRecord::Parse(Hex("01 03 0000 0000")));
  EXPECT_FALSE(SmbiosRecord::Parse(Hex("01 FF 0000 0000")));
  for (size_t size = 0; size < kShortRecord.size(); ++size) {
    EXPECT_FALSE(SmbiosRecord::Parse(BlobAt(kShortRecord.data(), size))) << size;
  }
}

TEST_F(SmbiosTest, ListsTheRecordsOfAType) {
  firmware.smbios.Add(SmbiosMemoryDevice{}, {"first"});
  firmware.smbios.Add(SmbiosCache{}, {"cache"});
  firmware.smbios.Add(SmbiosMemoryDevice{}, {"second"});
  const auto names = [](const SmbiosRecords& records) {
    std::string all;
    for (const SmbiosRecord& record : records) all.append(record.String(1)).append(" ");
    return all;
  };
  EXPECT_EQ(names(SmbiosRecords()), "first cache second ");
  EXPECT_EQ(names(SmbiosRecords(SmbiosType::kMemoryDevice)), "first second ");
  EXPECT_FALSE(FirstSmbiosRecord(SmbiosType::kProcessor));

  firmware.protocols.Remove<SmbiosProtocol>();
  EXPECT_EQ(names(SmbiosRecords()), "");
}

}  // namespace
}  // namespace qv
