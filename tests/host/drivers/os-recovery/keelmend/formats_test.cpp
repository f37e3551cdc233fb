#include "drivers/os-recovery/keelmend/disk_formats.h"
#include "drivers/os-recovery/keelmend/tcg_discovery.h"
#include "tests/fake/test.h"
#include "tests/host/drivers/os-recovery/keelmend/disk_bytes.h"

namespace qv::keelmend {
namespace {

using namespace fake;
using testing::FieldsAre;

Result<DiskExtent> VolumeRecord(const Geometry& geometry) {
  return NtfsVolumeRecordLba(geometry.BootSector(), /*partition_start=*/2048, /*last_block=*/99999);
}

TEST(NtfsTest, TheRecordSizeIsInClustersOrAPowerOfTwo) {
  EXPECT_THAT(VolumeRecord({}), Holds(FieldsAre(2048 + 32 + 6, 1024)));
  EXPECT_THAT(VolumeRecord({.clusters_per_record = 1}), Holds(FieldsAre(2048 + 32 + 24, 4096)));
  EXPECT_THAT(VolumeRecord({.sectors_per_cluster = 1, .clusters_per_record = 2}),
              Holds(FieldsAre(2048 + 4 + 6, 1024)));
  EXPECT_THAT(VolumeRecord({.bytes_per_sector = 4096}), Holds(FieldsAre(2048 + 32, 1024)));
  EXPECT_THAT(VolumeRecord({.clusters_per_record = 0xEA}),
              Holds(FieldsAre(2048 + 32 + 24576, 0x400000)));
}

TEST(NtfsTest, HostileGeometryIsRefused) {
  const std::pair<const char*, Geometry> cases[] = {
      {"no sectors", {.sectors_per_cluster = 0}},
      {"no bytes", {.bytes_per_sector = 0}},
      {"no record", {.clusters_per_record = 0}},
      {"8 MB record", {.clusters_per_record = 0xE9}},
      {"2^128 bytes", {.clusters_per_record = 0x80}},
      {"largest product", {0xFFFF, 0xFF, 0, 0x7F}},
      {"one block past the disk", {.sectors_per_cluster = 1, .mft_cluster = 100000 - 2048 - 6}},
      {"product wraps", {.mft_cluster = (uint64_t{1} << 61) + 4}},
      {"record offset wraps", {.sectors_per_cluster = 1, .mft_cluster = UINT64_MAX}},
      {"partition start wraps", {.sectors_per_cluster = 1, .mft_cluster = UINT64_MAX - 100}},
  };
  for (const auto& [name, geometry] : cases) EXPECT_FALSE(VolumeRecord(geometry)) << name;
  EXPECT_FALSE(NtfsVolumeRecordLba(Hex("EB 52"), 2048, 99999));
}

TEST(NtfsTest, TheLabelMayStandAnywhereButNeedsItsNul) {
  EXPECT_TRUE(HasRecoveryLabel(Join({Hex("01"), Utf16Z(u"QV_RECOVERY")})));
  EXPECT_FALSE(HasRecoveryLabel(Utf16(u"QV_RECOVERY")));
  EXPECT_FALSE(HasRecoveryLabel(Utf16Z(u"QV_RECOVERY2")));
}

TEST(TcgTest, TheProtocolListEndsAtItsCountOrItsBytes) {
  EXPECT_TRUE(ListsTcgProtocol(Hex("000000000000 0002 00 01")));
  EXPECT_FALSE(ListsTcgProtocol(Hex("000000000000 0001 00 01")));
  EXPECT_FALSE(ListsTcgProtocol(Hex("000000000000 FFFF 00 02")));
  EXPECT_FALSE(ListsTcgProtocol(Hex("01")));
}

TEST(TcgTest, DiscoveryKnowsTheOpalFamilyAndTheLockingBits) {
  for (const std::string code : {"0200", "0203", "0301", "0302", "0303"}) {
    EXPECT_THAT(ParseLevel0Discovery(Discovery("0001 10 00  0002 10 01 03 " + code + "10 00")),
                FieldsAre(true, true, true));
  }
  // An Enterprise disk whose locking is off.
  EXPECT_THAT(ParseLevel0Discovery(Discovery("0002 10 01 0D  0100 10 00")),
              FieldsAre(false, true, false));
}

TEST(TcgTest, DiscoveryEndsAtItsStatedLengthOrItsBytes) {
  Blob data = Discovery("0203 10 00  0002 10 02 03 00");
  --data[3];
  EXPECT_THAT(ParseLevel0Discovery(data), FieldsAre(true, false, false));

  Put(data, 0, Hex("FFFFFFFF"));
  for (size_t size = 0; size <= data.size(); ++size) {
    EXPECT_EQ(ParseLevel0Discovery(BlobAt(data.data(), size)).locking_enabled, size == data.size());
  }
}

}  // namespace
}  // namespace qv::keelmend
