/*
 * Checks how a boot option is found to lead to an encrypted disk, and what a boot then does
 * differently. Detection reads raw blocks: the partitions are taken from the GPT or the MBR, and
 * the first sector of each is compared with the layout built by FveSector. The last two tests boot
 * such a disk and use on_start to see the state while the loader runs: USB already connected, or
 * the factory state switched.
 */
#include "lib/boot-manager/encrypted_disk.h"

#include "qv/factory.h"
#include "tests/fake/prompt_services.h"
#include "tests/host/lib/boot-manager/booting/fixture.h"

namespace qv::fake {
namespace {

using testing::ElementsAre;

Blob FveSector() {
  return Sparse(512, {{0, Hex("EB 58 90")}, {3, Ascii("-FVE-FS-")}, {21, Hex("F8")}});
}

class EncryptedDiskTest : public BootingTest {
 protected:
  // Powers on afresh each time, so that changes made to the drives since the last call are what
  // the firmware sees.
  bool IsEncrypted(const Blob& path) {
    firmware.PowerCycle();
    devices.Install();
    return IsFveBootOption(*InitLoadOption(kLoadOptionActive, u"OS", View(path)));
  }

  // The loader's own partition stays plain; only its neighbour on the same disk carries the
  // signature.
  void EncryptASecondPartition() {
    disk.AddGptPartition(0xA2, 8192);
    disk.blocks[8192] = FveSector();
  }
};

TEST_F(EncryptedDiskTest, AnyPartitionOfTheOptionsOwnFixedDiskCounts) {
  const Drive& other = devices.AddSataDisk(1, "Other");
  EXPECT_FALSE(IsEncrypted(LoaderPath()));
  EncryptASecondPartition();
  for (const uint32_t block_size : {512, 4096}) {
    disk.block_size = block_size;
    EXPECT_TRUE(IsEncrypted(LoaderPath()));
    // A short path names the partition without its disk, so the disk has to be found first.
    EXPECT_TRUE(IsEncrypted(partition.ShortPath(kLoader)));
  }
  EXPECT_FALSE(IsEncrypted(other.path));

  // Offset 10 is the last letter of the signature (3 + 8 - 1). The other offsets are zero in a
  // genuine sector, and a single nonzero byte there is enough to reject it.
  for (const size_t offset : {10, 14, 20, 22, 23, 32, 35}) {
    disk.blocks[8192] = FveSector();
    disk.blocks[8192][offset] = 1;
    EXPECT_FALSE(IsEncrypted(LoaderPath())) << offset;
  }
  disk.blocks[8192] = FveSector();
  disk.removable = true;
  EXPECT_FALSE(IsEncrypted(LoaderPath()));
}

// MBR entries start at byte 446, take 16 bytes and hold their first block at offset 8. So 454 is
// in the first entry and 502 = 446 + 3 * 16 + 8 in the fourth, which points to block 0x3000. The
// search must get past the three entries before it.
TEST_F(EncryptedDiskTest, ALegacyDiskIsSearchedThroughItsMbr) {
  // The first entry lies beyond the end of the disk.
  disk.blocks[0] = Sparse(512, {{454, Hex("FF FF FF 7F")}, {502, Hex("00 30 00 00")}});
  const Blob path = Path(PathWithTail(BbsNode{}, {0}), disk.path);
  EXPECT_FALSE(IsEncrypted(path));
  disk.blocks[0x3000] = FveSector();
  EXPECT_TRUE(IsEncrypted(path));
}

TEST_F(EncryptedDiskTest, TheFastPathConnectsUsbOnceBeforeTheLoaderStarts) {
  EncryptASecondPartition();
  const Drive& stick = devices.AddUsbStick(1, "Maker", "Key");
  devices.InstallUnconnected();
  firmware.platform = &kSecondPlatform;
  EXPECT_OK(BootPath(LoaderPath()));
  EXPECT_EQ(stick.handle, nullptr);

  firmware.hardware.cmos[0xEB] = 1;
  firmware.images.on_start = [&](const Image&) {
    // A missing stick becomes a failed boot, so EXPECT_OK proves that USB was connected before the
    // loader ran. Two boots with one history entry show that it happens once.
    return stick.handle ? Status::kSuccess : Status::kNotReady;
  };
  EXPECT_OK(BootPath(LoaderPath()));
  EXPECT_OK(BootPath(LoaderPath()));
  EXPECT_THAT(firmware.pcds.History(0x165), ElementsAre(1));
}

TEST_F(EncryptedDiskTest, TheFactoryIsToldThatTheMachineWaitsWhileTheLoaderRuns) {
  EncryptASecondPartition();
  devices.Install();
  PromptServices prompts;
  prompts.Install();
  firmware.variables.SetData(kFactoryConfigFlagsVariable, Sparse(26, {{19, {1}}}));
  EXPECT_OK(BootPath(LoaderPath()));
  EXPECT_TRUE(prompts.states_set.empty());

  firmware.pcds.Set<bool>(0x1EE, true);
  // Any value other than 2 would do: it shows that the earlier state is put back, not a fixed one.
  prompts.state = SystemState{7};
  firmware.images.on_start = [&](const Image&) {
    EXPECT_THAT(prompts.states_set, ElementsAre(SystemState{2}));
    return Status::kSuccess;
  };
  EXPECT_OK(BootPath(LoaderPath()));
  EXPECT_THAT(prompts.states_set, ElementsAre(SystemState{2}, SystemState{7}));
}

}  // namespace
}  // namespace qv::fake
