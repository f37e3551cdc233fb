#include "drivers/os-recovery/keelmend/keelmend.h"

#include "lib/uefi/dxe/services.h"
#include "tests/fake/boot_variables.h"
#include "tests/fake/legacy_bios.h"
#include "tests/fake/status_codes.h"
#include "tests/fake/test.h"
#include "tests/host/drivers/os-recovery/keelmend/disk_bytes.h"

namespace qv::keelmend {
namespace {

using namespace fake;
using testing::AnyOf;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr Guid kCaller = "B7D2397D-65BA-459C-A592-F1496B217177"_guid;
const std::u16string kRecoveryLoader = u"EFI\\QV\\SystemRecovery\\bootmgfw.efi";
const std::u16string kOsLoader = u"EFI\\Microsoft\\Boot\\bootmgfw.efi";

// The mailbox is there only while its range is unlocked.
class LegacyRegion : public Component<LegacyRegion> {
 public:
  void Install() { Protocols::Get().Install(&protocol_); }

  Blob mailbox = Hex("01 11111111");
  bool unlocked = false;

 private:
  Status UnLock(uint32_t start, uint32_t length, uint32_t*) {
    EXPECT_EQ(std::pair(start, length), std::pair(0xF8000u, 133u));
    unlocked = true;
    std::ranges::copy(mailbox, Hardware::Get().At(0xF807A, 5).begin());
    return Status::kSuccess;
  }
  Status Lock(uint32_t, uint32_t, uint32_t*) {
    unlocked = false;
    mailbox = BlobAt(Hardware::Get().At(0xF807A, 5).data(), 5);
    return Status::kSuccess;
  }

  LegacyRegion2Protocol protocol_{.Lock = kMember<&LegacyRegion::Lock>,
                                  .UnLock = kMember<&LegacyRegion::UnLock>};
};

class SelfEncryption : public Component<SelfEncryption> {
 public:
  void Install() {
    for (const Drive* drive : drives) Protocols::Get().Install(&protocol_, drive->handle);
  }

  std::vector<const Drive*> drives;
  Blob protocols = Hex("000000000000 0002 00 01");
  Blob discovery = Discovery("0002 10 01 03  0203 10 00");

 private:
  Status ReceiveData(uint32_t media_id, uint64_t, uint8_t protocol, uint16_t specific, size_t size,
                     void* buffer, size_t* transferred) {
    if (media_id != 1) return Status::kMediaChanged;
    if (BlobOf(specific) != Hex(protocol == 0 ? "0000" : "0001")) return Status::kDeviceError;
    *transferred = size;
    return CopyOut(protocol == 0 ? protocols : discovery, transferred, buffer);
  }

  StorageSecurityCommandProtocol protocol_{.ReceiveData = kMember<&SelfEncryption::ReceiveData>};
};

class KeelmendTest : public FirmwareTest {
 protected:
  void PowerOn() {
    firmware.PowerCycle();
    firmware.variables.Set(kUefiBootOrderVariable, OrderOf({}));
    firmware.variables.Set(kLegacyBootOrderVariable, OrderOf({}));
    firmware.variables.Set(kBootOptionsVariable, {});
    devices.Install();
    bios.Install();
    region.Install();
    encryption.Install();
    status_codes.Install();
    ASSERT_OK(firmware.Load<Keelmend>());
  }

  Status BootLocalRecovery() {
    const Status status =
        firmware.protocols.Find<LocalRecoveryProtocol>(ImageHandle())->BootLocalRecovery();
    EXPECT_FALSE(region.unlocked);
    return status;
  }
  Status PowerOnAndRecover() {
    PowerOn();
    return BootLocalRecovery();
  }
  std::optional<ResetType> ResetByRecovery() {
    return ResetBy([this] { return BootLocalRecovery(); });
  }

  Drive& AddGptDisk(uint8_t port, const std::u16string& loader) {
    Drive& disk = devices.AddSataDisk(port, "GPT");
    disk.AddGptPartition(port + 1).volume.files[u"\\" + loader] = {port};
    return disk;
  }

  // With the default geometry, the volume record is the two blocks from `start` + 38.
  static void AddNtfs(Drive& disk, size_t entry, uint8_t type, uint32_t start,
                      std::u16string_view label = u"QV_RECOVERY", const Geometry& geometry = {}) {
    Put(disk.blocks[0], 0x1BE + 16 * entry + 4, Join({{type, 0, 0, 0}, BlobOf(start)}));
    disk.blocks[start] = geometry.BootSector();
    Put(disk.blocks[start + 39], 100, Utf16Z(label));
  }

  void ListLegacyOption(uint16_t number, uint16_t bbs_index) {
    ListBootOption(number, {u"Disk", PathWithTail(BbsNode{}, {0}), BlobOf(bbs_index)});
  }
  std::vector<uint16_t> OptionsTried() {
    std::vector<uint16_t> numbers;
    for (const StoredVariable& write : firmware.variables.writes) {
      if (write.name == u"BootCurrent") numbers.push_back(RecordIn<uint16_t>(write.data));
    }
    return numbers;
  }

  void ExpectRecorded(const char16_t* name, Handle handle) {
    EXPECT_THAT(firmware.variables.all(),
                Contains(StoredVariable{name, kSettingsVariableGuid, 2, BlobOf(handle)}));
  }
  bool HasResetMark() { return firmware.variables.Has(u"F11ColdReset", kSettingsVariableGuid); }

  Devices devices;
  LegacyBios bios;
  LegacyRegion region;
  SelfEncryption encryption;
  StatusCodes status_codes{kCaller};
};

TEST_F(KeelmendTest, TheFirstGptPartitionWithALoaderBootsBothInTurn) {
  Drive& mbr = devices.AddSataDisk(0, "MBR");
  mbr.AddMbrPartition(9).volume.files[u"\\" + kRecoveryLoader] = {9};
  AddNtfs(mbr, 0, 0x07, 2048);
  AddGptDisk(1, u"EFI\\BOOT\\BOOTX64.EFI");
  Drive& disk = AddGptDisk(2, kRecoveryLoader);
  Partition& partition = disk.partitions.front();
  partition.volume.files[u"\\" + kOsLoader] = {7};
  AddGptDisk(3, kRecoveryLoader);

  EXPECT_EQ(PowerOnAndRecover(), Status::kLoadError);
  ExpectRecorded(u"Gpt_OS_Recovery_Handle", partition.handle);
  ASSERT_THAT(firmware.images.StartedPaths(),
              ElementsAre(Path(disk.path, partition.ShortPath(kRecoveryLoader)),
                          Path(disk.path, partition.ShortPath(kOsLoader))));
  EXPECT_THAT(firmware.images.loads[0].load_options, IsEmpty());
  EXPECT_EQ(firmware.images.loads[1].load_options, Utf16Z(u" /RecoveryBCD"));
  EXPECT_THAT(status_codes.codes, Contains(std::pair(1u, 0x03058001u)).Times(2));
  EXPECT_THAT(region.mailbox, IsBytes("01 11111111"));
}

TEST_F(KeelmendTest, EachSearchForgetsWhatTheSearchBeforeItFound) {
  Drive& stick = AddGptDisk(0, kRecoveryLoader);
  Drive& disk = devices.AddSataDisk(1, "MBR");
  AddNtfs(disk, 0, 0x07, 2048);
  bios.SetDrive(1, disk);
  ListLegacyOption(0x11, 1);
  PowerOn();
  EXPECT_EQ(BootLocalRecovery(), Status::kLoadError);
  EXPECT_EQ(firmware.images.StartedPaths().size(), 1);

  // Both are taken out during the boot, one after the other.
  firmware.protocols.RemoveHandle(stick.partitions.front().handle);
  firmware.variables.FailWritesOf(u"Gpt_OS_Recovery_Handle");
  EXPECT_EQ(BootLocalRecovery(), Status::kWriteProtected) << "A handle that stays is not tried";
  EXPECT_EQ(firmware.images.StartedPaths().size(), 1);
  firmware.variables.FailWritesOf(u"Gpt_OS_Recovery_Handle", Status::kSuccess);
  EXPECT_EQ(BootLocalRecovery(), Status::kDeviceError);
  EXPECT_FALSE(firmware.variables.Has(u"Gpt_OS_Recovery_Handle", kSettingsVariableGuid));
  EXPECT_EQ(firmware.images.StartedPaths().size(), 1);
  EXPECT_EQ(OptionsTried().back(), 0x11);

  const size_t tried = OptionsTried().size();
  firmware.protocols.RemoveHandle(disk.handle);
  firmware.variables.FailWritesOf(u"Mbr_OS_Recovery_Handle");
  EXPECT_EQ(BootLocalRecovery(), Status::kSuccess) << "With nothing found, no handle is read";
  EXPECT_EQ(OptionsTried().size(), tried);
  firmware.variables.FailWritesOf(u"Mbr_OS_Recovery_Handle", Status::kSuccess);
  EXPECT_EQ(BootLocalRecovery(), Status::kSuccess);
  EXPECT_FALSE(firmware.variables.Has(u"Mbr_OS_Recovery_Handle", kSettingsVariableGuid));
  EXPECT_EQ(OptionsTried().size(), tried);
  EXPECT_THAT(region.mailbox, IsBytes("00 FFFFFFFF"));
}

TEST_F(KeelmendTest, ALabelledPartitionArmsTheMailboxAndItsDisksOptionIsTried) {
  const Drive& other = devices.AddSataDisk(0, "other");
  encryption.drives = {&other};
  encryption.discovery.clear();
  Drive& disk = devices.AddSataDisk(1, "MBR");
  AddNtfs(disk, 0, 0x0C, 0x100);
  AddNtfs(disk, 1, 0x07, 0x200, u"QV_RECOVERY", {.mft_cluster = (uint64_t{1} << 61) + 4});
  AddNtfs(disk, 2, 0x07, 0x300, u"QV_RECOVERYX");
  AddNtfs(disk, 3, 0x83, 0x800);
  bios.SetDrive(1, other);
  bios.SetDrive(2, disk).function = 7;
  bios.SetDrive(3, disk).ibv2 = 1;
  bios.SetDrive(4, disk);
  for (uint16_t index = 1; index <= 4; ++index) ListLegacyOption(0x10 + index, index);

  EXPECT_EQ(PowerOnAndRecover(), Status::kDeviceError);
  ExpectRecorded(u"Mbr_OS_Recovery_Handle", disk.handle);
  EXPECT_THAT(region.mailbox, IsBytes("01 00080000"));
  EXPECT_THAT(OptionsTried(), ElementsAre(0x14));
  EXPECT_THAT(bios.boots, IsEmpty());

  bios.Erase(4);
  EXPECT_EQ(PowerOnAndRecover(), Status::kSuccess);
}

TEST_F(KeelmendTest, AnOptionThatCannotBeReadLeavesTheDisksOptionToBeTried) {
  Drive& disk = devices.AddSataDisk(1, "MBR");
  AddNtfs(disk, 0, 0x07, 2048);
  bios.SetDrive(1, disk);
  ListLegacyOption(0x12, 2);
  ListLegacyOption(0x11, 1);
  PowerOn();
  firmware.variables.FailReadsOf(u"Boot0012");
  EXPECT_EQ(BootLocalRecovery(), Status::kDeviceError);
  EXPECT_THAT(OptionsTried(), ElementsAre(0x11));
  EXPECT_THAT(BootOrder(), ElementsAre(0x12, 0x11));
}

TEST_F(KeelmendTest, ARecordSmallerThanABlockIsReadAsAWholeBlock) {
  Drive& disk = devices.AddSataDisk(0, "4K");
  disk.block_size = 4096;
  AddNtfs(disk, 0, 0x07, 256, u"", {.bytes_per_sector = 4096, .sectors_per_cluster = 1});
  Put(disk.blocks[256 + 4], 3 * 1024 + 100, Utf16Z(u"QV_RECOVERY"));
  EXPECT_OK(PowerOnAndRecover());
  EXPECT_THAT(region.mailbox, IsBytes("01 00010000"));
}

TEST_F(KeelmendTest, FindingNothingSucceeds) {
  devices.AddSataDisk(0, "blank");
  devices.AddSataDisk(1, "no blocks").block_size = 0;
  EXPECT_EQ(PowerOnAndRecover(), Status::kSuccess);
  EXPECT_THAT(firmware.variables.writes, IsEmpty());
  EXPECT_THAT(region.mailbox, IsBytes("00 FFFFFFFF"));
}

TEST_F(KeelmendTest, TheFirstDiskWithSecurityCommandsIsTheFallback) {
  const Drive& disk = devices.AddNvmeDisk("first", "1");
  const Drive& second = devices.AddNvmeDisk("second", "2", 2);
  encryption.drives = {&disk, &second};
  encryption.discovery.clear();
  bios.SetDrive(4, disk).subclass = 6;
  bios.SetDrive(5, disk);
  ListLegacyOption(0x15, 5);

  EXPECT_EQ(PowerOnAndRecover(), Status::kDeviceError);
  ExpectRecorded(u"Mbr_OS_Recovery_Handle", disk.handle);
  EXPECT_THAT(region.mailbox, IsBytes("00 FFFFFFFF"));
  EXPECT_THAT(OptionsTried(), ElementsAre(0x15));
}

TEST_F(KeelmendTest, ADiskBehindAVendorNodeBootsThroughTheFirstOptionRom) {
  Drive& disk = devices.AddScsiDisk("ACME", "RAID");
  disk.path = Path(kScsiSlot.path(), HardwareVendorNode{});
  AddNtfs(disk, 0, 0x07, 2048);
  for (uint16_t index = 20; index <= 22; ++index) ListLegacyOption(index, index);
  EXPECT_EQ(PowerOnAndRecover(), Status::kDeviceError);
  EXPECT_THAT(OptionsTried(), ElementsAre(21));
}

TEST_F(KeelmendTest, AHandleVariableThatTheOsMadeIsNotBelieved) {
  AddNtfs(devices.AddSataDisk(0, "MBR"), 0, 0x07, 2048);
  for (const auto* name : {u"Gpt_OS_Recovery_Handle", u"Mbr_OS_Recovery_Handle"}) {
    firmware.variables.Set(name, kSettingsVariableGuid, Hex("4141414141414141"));
  }
  EXPECT_OK(PowerOnAndRecover());
  EXPECT_THAT(region.mailbox, IsBytes("01 00080000"));
}

TEST_F(KeelmendTest, ALockedOpalDiskCostsExactlyOneResetEachAttempt) {
  encryption.drives = {&AddGptDisk(0, kRecoveryLoader)};
  for (int attempt = 0; attempt < 2; ++attempt) {
    PowerOn();
    EXPECT_EQ(ResetByRecovery(), ResetType::kCold);
    EXPECT_THAT(firmware.variables.all(),
                Contains(StoredVariable{u"F11ColdReset", kSettingsVariableGuid, 3, {0}}));
    EXPECT_THAT(firmware.images.loads, IsEmpty());

    PowerOn();
    EXPECT_EQ(ResetByRecovery(), std::nullopt);
    EXPECT_EQ(firmware.images.StartedPaths().size(), 1);
    EXPECT_FALSE(HasResetMark());
  }
}

TEST_F(KeelmendTest, TheResetIsLeftOutWhenItIsNotNeededOrCouldRepeat) {
  encryption.drives = {&AddGptDisk(0, kRecoveryLoader)};
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"first platform's PCD", [&] { firmware.pcds.Set<bool>(0x2E6, true); }},
      {"second platform's PCD",
       [&] {
         firmware.platform = &kSecondPlatform;
         firmware.pcds.Set<bool>(0x243, true);
       }},
      {"no mark", [&] { firmware.variables.FailWritesOf(u"F11ColdReset"); }},
      {"a mark of another size",
       [&] {
         firmware.variables.Set(u"F11ColdReset", kSettingsVariableGuid, {0, 0}, 3);
       }},
      {"locking off", [&] { encryption.discovery = Discovery("0002 10 01 01  0203 10 00"); }},
      {"no locking", [&] { encryption.discovery = Discovery("0002 10 01 02  0203 10 00"); }},
      {"not Opal", [&] { encryption.discovery = Discovery("0002 10 01 03  0100 10 00"); }},
      {"no TCG protocol", [&] { encryption.protocols = Hex("000000000000 0001 00"); }},
  };
  const Blob locked = encryption.discovery;
  for (const auto& [name, arrange] : cases) {
    SCOPED_TRACE(name);
    PowerOn();
    firmware.variables.FailWritesOf(u"F11ColdReset", Status::kSuccess);
    encryption.discovery = locked;
    arrange();
    EXPECT_EQ(ResetByRecovery(), std::nullopt);
    EXPECT_FALSE(HasResetMark());
  }
}

TEST_F(KeelmendTest, ItLoadsAloneAndReportsTheLegacyServicesThatItLacks) {
  ASSERT_OK(firmware.Load<Keelmend>());
  EXPECT_EQ(BootLocalRecovery(), Status::kSuccess);

  AddNtfs(devices.AddSataDisk(0, "MBR"), 0, 0x07, 2048);
  for (const Guid& missing : {LegacyRegion2Protocol::kGuid, LegacyBiosProtocol::kGuid}) {
    PowerOn();
    firmware.protocols.Remove(missing);
    EXPECT_EQ(BootLocalRecovery(), Status::kNotFound);
  }
}

TEST_F(KeelmendTest, AFailedAllocationLeaksNothingAndArmsNoWrongPartition) {
  AddGptDisk(0, kOsLoader);
  Drive& disk = devices.AddSataDisk(1, "MBR");
  AddNtfs(disk, 0, 0x07, 0x100, u"DATA");
  AddNtfs(disk, 1, 0x07, 0x800);
  bios.SetDrive(1, disk);
  for (const bool with_gpt_disk : {true, false}) {
    devices.drives.front().plugged_in = with_gpt_disk;
    const size_t failures = firmware.FailEachAllocation({
        .arrange =
            [&] {
              PowerOn();
              ListLegacyOption(7, 1);
              region.mailbox = Hex("00 FFFFFFFF");
            },
        .act = [&] { Ignore(BootLocalRecovery()); },
        .verify =
            [&] {
              EXPECT_THAT(region.mailbox, AnyOf(IsBytes("00 FFFFFFFF"), IsBytes("01 00080000")));
              EXPECT_THAT(BootOrder(), ElementsAre(7));
            },
    });
    EXPECT_GT(failures, 0);
  }
}

}  // namespace
}  // namespace qv::keelmend
