#include "lib/uefi/dxe/firmware_volume.h"

#include "tests/fake/test.h"

namespace qv {
namespace {

using namespace fake;
using FirmwareVolumeTest = FirmwareTest;

constexpr Guid kFile = "11111111-1111-1111-1111-111111111111"_guid;

TEST_F(FirmwareVolumeTest, StartsAnApplicationFromItsOwnVolume) {
  firmware.images.on_start = [](const Image&) { return Status::kAborted; };
  EXPECT_EQ(LoadFvImageByGuid(kFile), Status::kAborted);

  Blob volume =
      DevicePathBytes(firmware.protocols.Find<DevicePathProtocol>(firmware.flash.handle()));
  volume.resize(volume.size() - sizeof(EndNode));
  const Blob path = Join({volume, Hex("04 06 1400"), BlobOf(kFile), Hex("7F FF 0400")});
  EXPECT_THAT(firmware.images.StartedPaths(), testing::ElementsAre(path));
}

TEST_F(FirmwareVolumeTest, UnloadsAnImageThatMayNotStart) {
  firmware.images.on_load = [](const Image&) { return Status::kSecurityViolation; };
  EXPECT_EQ(LoadFvImageByGuid(kFile), Status::kSecurityViolation);
  EXPECT_TRUE(firmware.images.loads.at(0).unloaded);
}

}  // namespace
}  // namespace qv
