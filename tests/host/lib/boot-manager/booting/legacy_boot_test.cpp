/*
 * Checks how a legacy boot ranks the BIOS's table of devices before handing over to it. A test
 * fills the table and lists a matching option for each device, boots one option, and compares the
 * priorities of the entries in use. A device can end up with a rank, refused, or unranked, and the
 * BIOS is called only if the chosen one may boot. Optical drives are also read, to see whether
 * they hold a bootable disc.
 */
#include "tests/fake/legacy_bios.h"
#include "tests/host/lib/boot-manager/booting/fixture.h"

namespace qv::fake {
namespace {

using Priorities = std::map<size_t, uint16_t>;

// Ranks count up from 0, so both marks lie far behind any real rank. kRefused bars a device, while
// kUnranked means only that it was given no place.
constexpr uint16_t kRefused = 0xFFFC;
constexpr uint16_t kUnranked = 0xFFFE;

class LegacyBootTest : public BootingTest {
 protected:
  // The option's number is its BBS index.
  void ListOption(uint16_t index, BbsDeviceType type, uint32_t flags = 0) {
    ListBootOption(index, {.description = u"Legacy",
                           .path = Path(PathWithTail(BbsNode{.device_type = type}, {0}), disk.path),
                           .optional_data = BlobOf(index),
                           .flags = flags});
  }
  // Sets the table entry and the option together with the same type, since an option whose type
  // differs from its entry is not booted.
  void AddDisk(uint16_t index, uint32_t flags = 0) {
    bios.SetEntry(index, BbsDeviceType::kHardDisk, kSataSlot);
    ListOption(index, BbsDeviceType::kHardDisk, flags);
  }
  // Turns any drive, even a USB stick, into an optical one with an El Torito disc. Block 17 holds
  // the boot record, whose bytes 71 to 74 give the catalog's block, here 0x21. The catalog starts
  // with header id 01, has its key 55 AA at bytes 30 and 31, and marks the boot entry with 88 at
  // byte 32.
  void AddDiscDrive(uint16_t index, Drive& drive) {
    drive.peripheral_type = kScsiTypeCdRom;
    drive.block_size = 2048;
    drive.blocks[17] =
        Sparse(75, {{1, Ascii("CD001")}, {7, Ascii("EL TORITO SPECIFICATION")}, {71, Hex("21")}});
    drive.blocks[0x21] = Sparse(33, {{0, Hex("01")}, {30, Hex("55 AA 88")}});
    bios.SetDrive(index, drive);
    ListOption(index, BbsDeviceType::kCdRom);
  }

  // Of the entries that are in use, after an attempt to boot the option.
  Priorities AfterBooting(uint16_t number) {
    firmware.PowerCycle();
    devices.Install();
    bios.Install();
    status = Boot(number);
    return CurrentPriorities();
  }
  Priorities CurrentPriorities() const {
    Priorities priorities;
    for (size_t index = 0; index < bios.table.size(); ++index) {
      const uint16_t priority = bios.table[index].boot_priority;
      if (priority != kBbsIgnoreEntry) priorities[index] = priority;
    }
    return priorities;
  }

  LegacyBios bios;
  Status status = Status::kSuccess;
};

TEST_F(LegacyBootTest, TheChosenDeviceComesFirstAndEachIsFollowedByItsCategory) {
  const uint32_t first_group = kPlatformOption | PlatformKey(1);
  const uint32_t second_group = kPlatformOption | PlatformKey(2);
  AddDisk(1, second_group);
  AddDisk(2, first_group);
  AddDisk(3);
  AddDisk(4, first_group);
  AddDisk(5, first_group | kPlatformCreated);
  AddDisk(6, second_group);
  AddDisk(7, first_group);
  // An old rank of 0 would tie with the chosen device. As no option refers to entry 8, it has to
  // end up unranked.
  bios.SetEntry(8, BbsDeviceType::kHardDisk, kSataSlot).boot_priority = 0;
  // No table entry was set for index 40, so this option must neither take a rank nor disturb the
  // others.
  ListOption(40, BbsDeviceType::kHardDisk);
  // A second option for the chosen device must not push it down the list.
  ListBootOption(0x104, *BootOption(4));

  // The chosen 4 gets 0 and the rest of its group, 2 and 7, follow. Then the listed order goes on:
  // 1 brings along 6 of its own group, 3 stands alone, and 5 comes last because kPlatformCreated
  // keeps it out of the first group.
  EXPECT_EQ(AfterBooting(4),
            (Priorities{{4, 0}, {2, 1}, {7, 2}, {1, 3}, {6, 4}, {3, 5}, {5, 6}, {8, kUnranked}}));
  // This is the outcome when the BIOS was called and came back. An option that is turned down
  // before that gives kNotFound and leaves bios.boots empty.
  EXPECT_EQ(status, Status::kDeviceError);
  EXPECT_EQ(bios.boots.at(0).path, BootOption(4)->path);
  EXPECT_THAT(bios.boots.at(0).load_options, IsBytes("04 00"));
  EXPECT_EQ(firmware.variables.Value(kBootCurrentVariable), 4);
}

TEST_F(LegacyBootTest, TheSettingsAndTheStoredOrderRefuseDevices) {
  AddDisk(1);
  AddDisk(2);
  AddDiscDrive(3, devices.AddCdRom(2, "DVD"));
  AddDisk(17);
  AddDiscDrive(18, devices.AddUsbStick(1, "Maker", "USB DVD"));
  AddDisk(19);
  BootOrderRecord order = OrderOf({1, 2});
  // The flags go by position in the order, not by device: position 1 holds device 2. Devices that
  // the order does not mention are still allowed.
  order.enabled[1] = false;
  firmware.variables.Set(kLegacyBootOrderVariable, order);
  // An entry marked as ignored still gets a rank, because an option refers to it.
  bios.table[3].boot_priority = kBbsIgnoreEntry;
  EXPECT_EQ(AfterBooting(1),
            (Priorities{{1, 0}, {2, kRefused}, {3, 1}, {17, 2}, {18, 3}, {19, 4}}));

  firmware.variables.SetData(kBootOptionsVariable, Hex("01 00 00 00 00 01"));
  // Clearing the first switch refuses disc drive 3 but not the USB one, 18. Refused devices take
  // no rank, so those behind close up and 17 moves from 2 to 1.
  EXPECT_EQ(AfterBooting(1),
            (Priorities{{1, 0}, {2, kRefused}, {3, kRefused}, {17, 1}, {18, 2}, {19, 3}}));

  firmware.variables.SetData(kBootOptionsVariable, Hex("01 00 00 00 01 00"));
  EXPECT_EQ(AfterBooting(1),
            (Priorities{{1, 0}, {2, kRefused}, {3, 1}, {17, 2}, {18, kRefused}, {19, kRefused}}));
}

TEST_F(LegacyBootTest, ADriverGoesByTheStoredOrderAsItFirstReadIt) {
  AddDisk(1);
  AddDisk(2);
  devices.Install();
  bios.Install();
  // One booter serves both passes. The fixture's Boot makes a new one each time and would read the
  // order again.
  OptionBooter booter(kModule, LegacyBootHook);
  LoadOptionRecord option = *ReadBootOptionByNumber(1);
  BootOrderRecord order = OrderOf({1, 2});
  for (const bool enabled : {true, false}) {
    order.enabled[1] = enabled;
    firmware.variables.Set(kLegacyBootOrderVariable, order);
    // Even this explicit reload does not change the ranking: device 2 is disabled in the second
    // pass and still gets rank 1.
    booter.order_records().ReloadOrderRecords();
    booter.BootLoadOption(option);
    EXPECT_EQ(CurrentPriorities(), (Priorities{{1, 0}, {2, 1}}));
  }
}

// A boot only looks at the other options: one that cannot be read just now neither stops it nor
// leaves BootOrder.
TEST_F(LegacyBootTest, AnOptionThatCannotBeReadIsPassedOverAndStaysListed) {
  AddDisk(1);
  AddDisk(2);
  firmware.PowerCycle();
  devices.Install();
  bios.Install();
  firmware.variables.FailReadsOf(BootName(2));
  Ignore(Boot(1));
  EXPECT_EQ(bios.boots.size(), 1);
  // With its option unreadable, device 2 is left unranked. It is not refused, as nothing says that
  // it is disabled.
  EXPECT_EQ(CurrentPriorities(), (Priorities{{1, 0}, {2, kUnranked}}));
  EXPECT_THAT(BootOrder(), testing::ElementsAre(1, 2));
}

TEST_F(LegacyBootTest, AnOpticalDriveNeedsABootableDisc) {
  // This drive and the stick below are decoys. If the check read the wrong drive on the same bus,
  // it would find no bootable disc.
  devices.AddCdRom(1, "Empty drive on another port");
  Drive& sata = devices.AddCdRom(2, "DVD");
  devices.AddUsbStick(1, "Maker", "Stick on the same controller");
  Drive& usb = devices.AddUsbStick(2, "Maker", "USB DVD");
  AddDiscDrive(3, sata);
  AddDiscDrive(18, usb);
  EXPECT_EQ(AfterBooting(18), (Priorities{{18, 0}, {3, 1}}));

  // The two signatures, the catalog's place, its header id, its key and the boot indicator.
  for (const auto& [block, offset] : std::vector<std::pair<Lba, size_t>>{
           {17, 5}, {17, 29}, {17, 74}, {0x21, 0}, {0x21, 30}, {0x21, 31}, {0x21, 32}}) {
    // Flips one bit in both drives; the same operation at the end of the loop restores it. Offsets
    // 5 and 29 are the last letters of the two signatures, and 74 is the top byte of the catalog's
    // block number, which then points far off the disc.
    for (Drive* drive : {&sata, &usb}) drive->blocks[block][offset] ^= 0x80;
    EXPECT_EQ(AfterBooting(18), (Priorities{{18, kRefused}, {3, kRefused}}))
        << block << ":" << offset;
    EXPECT_EQ(status, Status::kNotFound);
    EXPECT_TRUE(bios.boots.empty());
    for (Drive* drive : {&sata, &usb}) drive->blocks[block][offset] ^= 0x80;
  }
}

TEST_F(LegacyBootTest, ADiscThatWasJustChangedIsReadOnTheSecondTry) {
  Drive& drive = devices.AddCdRom(2, "DVD");
  AddDiscDrive(3, drive);
  devices.Install();
  bios.Install();
  // The replacement is a plain function pointer and cannot capture, so the original it calls is
  // kept in a static.
  static decltype(BlockIoProtocol::ReadBlocks) read_blocks;
  read_blocks = std::exchange(
      firmware.protocols.Find<BlockIoProtocol>(drive.handle)->ReadBlocks,
      [](BlockIoProtocol* self, uint32_t media_id, Lba first, size_t size, void* buffer) EFIAPI {
        // The caller passed the media id it knew before this change, so its first read fails. A
        // retry that takes the id from the media again succeeds.
        self->media->media_id = 2;
        return read_blocks(self, media_id, first, size, buffer);
      });

  // Boots directly, not through AfterBooting, whose power cycle would bring back the original
  // ReadBlocks.
  Ignore(Boot(3));
  EXPECT_EQ(CurrentPriorities(), (Priorities{{3, 0}}));
}

TEST_F(LegacyBootTest, AnOptionThatDoesNotFitTheTableBootsNothing) {
  AddDisk(1);
  // Three misfits: the entry for 2 is a floppy while its option says hard disk, 29 has no entry,
  // and 0x100 carries no index in its optional data.
  bios.SetEntry(2, BbsDeviceType::kFloppy, kSataSlot);
  ListOption(2, BbsDeviceType::kHardDisk);
  ListOption(29, BbsDeviceType::kHardDisk);
  ListBootOption(0x100, {.description = u"No index", .path = BootOption(1)->path});

  for (const uint16_t number : {2, 29, 0x100}) {
    // Even device 1, which is valid, stays unranked: when the chosen option has no place in the
    // table, nothing is ranked.
    EXPECT_EQ(AfterBooting(number), (Priorities{{1, kUnranked}, {2, kUnranked}})) << number;
    EXPECT_EQ(status, Status::kNotFound);
    EXPECT_TRUE(bios.boots.empty());
  }
}

TEST_F(LegacyBootTest, ItTakesAHookALegacyBiosAndATrueBbsNode) {
  AddDisk(1);
  EXPECT_EQ(Boot(1), Status::kUnsupported);
  bios.Install();
  EXPECT_EQ(Boot(1, /*hook=*/nullptr), Status::kUnsupported);
  // This node has the BBS type 5 but subtype 2, where a BBS node has 1, so the type alone must not
  // be enough. The BIOS is installed by now and cannot be the reason for the refusal.
  EXPECT_EQ(BootPath(Hex("05 02 04 00 7F FF 04 00")), Status::kUnsupported);
  EXPECT_TRUE(bios.boots.empty());
}

TEST_F(LegacyBootTest, ALackOfMemoryNeverLetsADisabledDeviceBoot) {
  const size_t failures = firmware.FailEachAllocation({
      .arrange =
          [&] {
            AllowEverything();
            AddDisk(1);
            AddDisk(2);
            BootOrderRecord order = OrderOf({1, 2});
            order.enabled[1] = false;
            firmware.variables.Set(kLegacyBootOrderVariable, order);
            devices.Install();
            bios.Install();
          },
      .act = [&] { Ignore(Boot(1)); },
      .verify =
          [&] {
            EXPECT_EQ(BootOrder(), (Numbers{1, 2}));
            // Giving up for lack of memory is acceptable, but only if an allocation really failed
            // and the BIOS was not called. In any other run device 2 must be seen as refused.
            if (bios.boots.empty() && firmware.memory.allocation_failed()) return;
            EXPECT_EQ(CurrentPriorities(), (Priorities{{1, 0}, {2, kRefused}}));
          },
  });
  // Guards against a run in which no allocation was made to fail and nothing was tested.
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace qv::fake
