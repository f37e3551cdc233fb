#include "tests/host/lib/boot-manager/refresh_fixture.h"

namespace qv::fake {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Field;

enum class Bus { kSata, kNvme };
enum class DiskOption { kOrdinary, kAdopted };

// The buses differ in how a disk that is taken over is recognised at later boots.
class TakeOverTest : public RefreshFixture,
                     public testing::WithParamInterface<std::tuple<Bus, DiskOption>> {
 protected:
  static constexpr uint16_t kDisk = 1;
  static constexpr uint16_t kLoader = 4;

  TakeOverTest() {
    files[u"\\first.efi"] = files[u"\\second.efi"] = {1};
    platform.uefi = {BootList::MakeCategory(kKey, disk.path)};
  }

  // As an OS leaves things after its installation.
  void InstallOs() {
    ListBootOption(kLoader, loader);
    ListBootOption(kDisk, disk_option);
    if (adopted) SetBootBackup(kDisk, {u"Placeholder", disk.path, {}, kAdopted | kPlatformCreated});
    firmware.variables.Set(kUefiBootOrderVariable, OrderOf({kDisk}));
    firmware.variables.Set(kBootNextVariable, kLoader);
  }

  void TakeOver() {
    InstallOs();
    Boot();
  }

  void ExpectLoaderIsListedAndNext() {
    const auto is_loader =
        testing::AllOf(Field(&StoredOption::path, loader.path),
                       Field(&StoredOption::optional_data, loader.optional_data));
    EXPECT_THAT(ListedBootOptions(), Contains(is_loader));
    EXPECT_THAT(BootOption(*firmware.variables.Value(kBootNextVariable)), Holds(is_loader));
  }

  const bool on_sata = std::get<Bus>(GetParam()) == Bus::kSata;
  const bool adopted = std::get<DiskOption>(GetParam()) == DiskOption::kAdopted;
  Drive& disk = on_sata ? devices.AddSataDisk(0, "Disk") : devices.AddNvmeDisk("Disk", "1");
  Partition& partition = disk.AddGptPartition(1);
  std::map<std::u16string, Blob>& files = partition.volume.files;

  const StoredOption disk_option =
      AutoCreated(on_sata ? u"Disk " : u"Disk-1", disk.path, adopted ? kAdopted : kFixed);
  // Its path list names a second file, which every rewrite must keep.
  const StoredOption loader{u"First OS",
                            Join({partition.ShortPath(u"\\first.efi"), FilePath(u"\\initrd")}),
                            Utf16(u"quiet")};
  const StoredOption second_loader{u"Second OS", partition.ShortPath(u"\\second.efi")};
  const uint16_t survivor = adopted ? kDisk : kLoader;
  const StoredOption taken_over{loader.description, loader.path, loader.optional_data,
                                kDeviceTakenOver | (adopted ? kAdopted : 0)};
};

INSTANTIATE_TEST_SUITE_P(, TakeOverTest,
                         testing::Combine(testing::Values(Bus::kSata, Bus::kNvme),
                                          testing::Values(DiskOption::kOrdinary,
                                                          DiskOption::kAdopted)));

TEST_P(TakeOverTest, TheLoaderTakesItsDisksPlaceAndKeepsIt) {
  TakeOver();
  EXPECT_THAT(BootOrder(), ElementsAre(survivor));
  EXPECT_EQ(BootOption(survivor), taken_over);
  EXPECT_EQ(BootBackup(survivor), disk_option);
  EXPECT_FALSE(BootOption(adopted ? kLoader : kDisk));
  EXPECT_EQ(firmware.variables.Value(kBootNextVariable), survivor);
  EXPECT_EQ(firmware.variables.Value(kUefiBootOrderVariable)->count, adopted ? 1 : 0);
  ExpectSettled();
}

TEST_P(TakeOverTest, FurtherLoadersOnThisDiskOrAnotherStayWithoutWearingTheFlash) {
  Partition& other = devices.AddScsiDisk("Other", "Disk").AddGptPartition(2);
  other.volume.files[u"\\third.efi"] = {1};
  InstallOs();
  ListBootOption(8, second_loader);
  ListBootOption(9, {u"Third OS", other.ShortPath(u"\\third.efi")});
  Boot();
  // The other disk gets its option in the first boot, and loses it to its loader in the second.
  Boot();
  EXPECT_THAT(BootOrder(), ElementsAre(survivor, 8, 9));
  EXPECT_EQ(BootOption(8), second_loader);
  ExpectSettled();
}

TEST_P(TakeOverTest, TheDiskReturnsWhenTheLoaderIsDeleted) {
  TakeOver();
  files.clear();
  PowerOn();
  firmware.variables.FailWritesOf(BootName(survivor));
  Refresh();
  EXPECT_EQ(BootBackup(survivor), disk_option);
  PowerOn();
  firmware.variables.FailReadsOf(BootBackupName(survivor));
  Refresh();
  EXPECT_EQ(BootBackup(survivor), disk_option);
  EXPECT_EQ(BootOption(survivor), taken_over);
  EXPECT_THAT(BootOrder(), ElementsAre(survivor)) << "the loader goes on standing for its disk";

  Boot();
  EXPECT_THAT(BootOrder(), ElementsAre(survivor));
  EXPECT_EQ(BootOption(survivor), disk_option);
  EXPECT_FALSE(BootBackup(survivor));
}

// Only a partition that is gone, or a file system that has no such file, proves that a loader is
// gone. A partition without a file system may have one again at the next boot.
TEST_P(TakeOverTest, ALoaderThatCannotBeReadStaysAsItIs) {
  // Without a failure, the partition has no file system, as when its driver could not start.
  const std::optional<Status> failures[] = {Status::kDeviceError, Status::kNoMedia,
                                            Status::kMediaChanged, Status::kVolumeCorrupted,
                                            std::nullopt};
  for (const std::optional<Status> failure : failures) {
    SCOPED_TRACE(testing::PrintToString(failure));
    firmware.ReplaceMachine();
    InstallOs();
    ListBootOption(8, second_loader);
    Boot();
    const std::vector<StoredOption> listed = ListedBootOptions();
    partition.volume.failure = failure.value_or(Status::kSuccess);
    partition.mounted = failure.has_value();
    ExpectSettled();
    EXPECT_EQ(ListedBootOptions(), listed);
    EXPECT_EQ(BootBackup(survivor), disk_option);

    partition.volume.failure = Status::kSuccess;
    partition.mounted = true;
    ExpectSettled();
    EXPECT_EQ(ListedBootOptions(), listed);
  }
}

TEST_P(TakeOverTest, OnlyAPlatformOptionOutlivesTheDisk) {
  InstallOs();
  ListBootOption(8, second_loader);
  Boot();
  disk.plugged_in = false;
  Boot();
  EXPECT_EQ(BootOrder(), adopted ? Numbers{kDisk} : Numbers{});
  EXPECT_EQ(BootOption(survivor), adopted ? std::optional(disk_option) : std::nullopt);
  EXPECT_FALSE(BootBackup(survivor));
  EXPECT_FALSE(BootOption(8));
}

TEST_P(TakeOverTest, NoFailureLosesTheLoader) {
  const Scenario take_over{
      .arrange =
          [&] {
            InstallOs();
            PowerOn();
          },
      .act = Refresh,
      .verify =
          [&] {
            ExpectLoaderIsListedAndNext();
            Boot();
            ExpectLoaderIsListedAndNext();
            EXPECT_EQ(BootOption(survivor), taken_over);
            EXPECT_EQ(BootBackup(survivor), disk_option);
            ExpectSettled();
          },
  };
  EXPECT_GT(firmware.CutPowerAtEachWrite(take_over), 0);
  EXPECT_GT(firmware.FailEachWrite(take_over), 0);
  EXPECT_GT(firmware.FailEachAllocation(take_over), 0);
}

TEST_P(TakeOverTest, ASettledMachineThatRunsOutOfMemoryWritesNothing) {
  Drive& stick = devices.AddUsbStick(0, "Maker", "Stick");
  bios.SetDrive(1, disk);
  bios.SetDrive(19, stick);
  firmware.FailEachAllocation({
      .arrange =
          [&] {
            TakeOver();
            ListBootOption(8, second_loader);
            PowerOn();
          },
      .act = Refresh,
      .verify = [&] { EXPECT_THAT(firmware.variables.writes, testing::IsEmpty()); },
  });
  EXPECT_EQ(BootOrder().size(), 5);
}

}  // namespace
}  // namespace qv::fake
