#include "drivers/fast-boot/swiftpath.h"

#include "lib/boot-manager/fast_path.h"
#include "qv/fast_boot.h"
#include "qv/password_store.h"
#include "qv/setup_front_end.h"
#include "tests/fake/boot_files.h"
#include "tests/fake/boot_variables.h"
#include "tests/fake/legacy_bios.h"
#include "tests/fake/test.h"

namespace qv::fake {
namespace {

using fast_boot::Swiftpath;
using testing::ElementsAre;

constexpr uint8_t kBootFlags = 0xEB;
constexpr Guid kStatusVendor = "15C1B9F9-C24F-4586-9BE8-F8FB57B14708"_guid;

// A store that holds the one password that `stored_name` names.
class OnePasswordStore : public Component<OnePasswordStore> {
 public:
  void Install(CText stored_name) {
    stored_name_ = stored_name;
    Protocols::Get().Install(&protocol_);
  }

 private:
  Status FindUsers(const char16_t* name, const char16_t*, size_t*, UserRecord*, size_t* count) {
    *count = name == stored_name_ ? 1 : 0;
    return Status::kSuccess;
  }

  CText stored_name_;
  PasswordStoreProtocol protocol_{.FindUsers = kService<&OnePasswordStore::FindUsers>};
};

// As the handle database may answer for lack of memory.
Status EFIAPI RefuseInhibitMarker(Handle* handle, const Guid* protocol, InterfaceType type,
                                  void* interface) {
  if (*protocol == FastBootInhibitProtocol::kGuid) return Status::kOutOfResources;
  return Protocols::Get().InstallProtocolInterface(handle, protocol, type, interface);
}
Status EFIAPI RefuseNotifications(const Guid*, EventHandle, void**) {
  return Status::kOutOfResources;
}

class SwiftpathTest : public FirmwareTest {
 protected:
  SwiftpathTest() { AllowFastBoot(); }

  void AllowFastBoot() {
    firmware.variables.SetData(kBootOptionsVariable, Hex("01 00 01 00 01 01"));
    firmware.variables.Set(kUefiBootOrderVariable, OrderOf({}));
    firmware.variables.Set(kLegacyBootOrderVariable, OrderOf({}));
    firmware.hardware.cmos[kBootFlags] = 0x41;
  }

  void Load() { ASSERT_OK(TryLoad()); }
  Status TryLoad() {
    firmware.protocols.InstallMarker<VariableArchProtocol>();
    return firmware.Load<Swiftpath>();
  }
  void Trigger() { firmware.protocols.InstallMarker<BootOrderTriggerProtocol>(); }
  FastBootProtocol* Service() { return firmware.protocols.Find<FastBootProtocol>(); }
  Blob StatusForTheOs() { return firmware.variables.Data(kFastBootStatusVariable); }

  // Lists an option for a drive with a default boot file, and returns that file's path.
  Blob AddBootable(uint16_t number, Drive& drive, uint32_t flags = kFixed) {
    Partition& partition = drive.AddGptPartition(number);
    partition.volume.files[kDefaultBootFile] = PeImage();
    ListBootOption(number, AutoCreated(u"Drive", drive.path, flags));
    return Path(drive.path, partition.node, FilePath(kDefaultBootFile));
  }

  Devices devices;
};

TEST_F(SwiftpathTest, DecidesOnceVariablesCanBeReadAndTellsTheOsAtTheTrigger) {
  firmware.protocols.Remove<VariableArchProtocol>();
  ASSERT_OK(firmware.Load<Swiftpath>());
  EXPECT_EQ(Service(), nullptr);

  firmware.protocols.InstallMarker<VariableArchProtocol>();
  firmware.protocols.InstallMarker<VariableArchProtocol>();
  EXPECT_EQ(firmware.protocols.TimesInstalled(FastBootProtocol::kGuid), 1);
  EXPECT_TRUE(Service()->FastBootIsActive());
  EXPECT_TRUE(firmware.variables.writes.empty());

  Trigger();
  Trigger();
  EXPECT_THAT(firmware.variables.writes,
              ElementsAre(StoredVariable{u"FastBootStatus", kStatusVendor, 6, {1}}));
}

TEST_F(SwiftpathTest, EachConditionAloneForcesTheFullPathButLetsTheNextBootBeFast) {
  Variables& variables = firmware.variables;
  auto& cmos = firmware.hardware.cmos;
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"no settings", [&] { variables.Erase(kBootOptionsVariable); }},
      {"off", [&] { variables.SetData(kBootOptionsVariable, Hex("01 00 00 00 01 01")); }},
      {"not exactly on",
       [&] { variables.SetData(kBootOptionsVariable, Hex("01 00 02 00 01 01")); }},
      {"short settings", [&] { variables.SetData(kBootOptionsVariable, Hex("01 00")); }},
      {"delay", [&] { variables.SetData(kBootOptionsVariable, Hex("01 00 01 01 01 01")); }},
      {"first request", [&] { cmos[0xED] = 13; }},
      {"second request", [&] { cmos[0xEE] = 1; }},
      {"diagnostic byte", [&] { cmos[0x0E] = 0x02; }},
      {"setup asked for", [&] { variables.Set(kOsIndicationsVariable, 1); }},
      {"last boot failed", [&] { cmos[kBootFlags] = 0x40; }},
      {"MPM presence", [&] { variables.Set(kMpmResetPhysicalPresenceVariable, true); }},
      {"SMC presence", [&] { variables.SetData(kSmcPhysicalPresenceVariable, Hex("01 00")); }},
  };
  for (const auto& [name, arrange] : cases) {
    SCOPED_TRACE(name);
    firmware.ReplaceMachine();
    AllowFastBoot();
    arrange();
    Trigger();
    Load();
    EXPECT_TRUE(firmware.protocols.Has<FastBootInhibitProtocol>());
    EXPECT_EQ(Service(), nullptr);
    EXPECT_THAT(StatusForTheOs(), IsBytes("00"));
    EXPECT_EQ(cmos[kBootFlags], 0x41);
  }
}

TEST_F(SwiftpathTest, NeighbouringBitsDoNotMatter) {
  firmware.hardware.cmos[0x0E] = 0xFD;
  firmware.hardware.cmos[0xEC] = 1;
  firmware.variables.Set(kOsIndicationsVariable, ~uint64_t{1});
  firmware.variables.SetData(kSmcPhysicalPresenceVariable, Hex("00 01"));
  Load();
  EXPECT_NE(Service(), nullptr);
}

TEST_F(SwiftpathTest, APowerOnPasswordEndsTheFastPathWheneverItsStoreAppears) {
  OnePasswordStore store;
  store.Install(u"AdminPW");
  Load();
  EXPECT_TRUE(Service()->FastBootIsActive());

  firmware.PowerCycle();
  store.Install(u"PowerOnPW");
  Load();
  EXPECT_FALSE(Service()->FastBootIsActive());

  firmware.PowerCycle();
  Load();
  store.Install(u"PowerOnPW");
  Trigger();
  EXPECT_FALSE(Service()->FastBootIsActive());
  EXPECT_THAT(StatusForTheOs(), IsBytes("00"));
}

TEST_F(SwiftpathTest, AFullPathThatIsDueOutlivesAMarkerThatCannotBeInstalled) {
  OnePasswordStore store;
  const struct {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"setup asked for", [&] { firmware.variables.Set(kOsIndicationsVariable, 1); }},
      {"a power-on password", [&] { store.Install(u"PowerOnPW"); }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const size_t failures = firmware.FailEachAllocation({
        .arrange =
            [&] {
              AllowFastBoot();
              test.arrange();
            },
        .act =
            [&] {
              Ignore(TryLoad());
              Trigger();
            },
        .verify =
            [&] {
              EXPECT_FALSE(IsFastBootPath());
              EXPECT_TRUE(!Service() || !Service()->FastBootIsActive());
            },
    });
    EXPECT_GT(failures, 0);

    firmware.ReplaceMachine();
    AllowFastBoot();
    test.arrange();
    firmware.boot_services.InstallProtocolInterface = RefuseInhibitMarker;
    Load();
    Trigger();
    EXPECT_FALSE(IsFastBootPath());
    EXPECT_THAT(StatusForTheOs(), IsBytes("00"));
    EXPECT_EQ(firmware.hardware.cmos[kBootFlags], 0x40);
  }
}

TEST_F(SwiftpathTest, WithoutItsWaitForTheVariableServiceTheBootIsFull) {
  for (const bool marker_refused : {false, true}) {
    SCOPED_TRACE(marker_refused);
    firmware.ReplaceMachine();
    AllowFastBoot();
    firmware.boot_services.RegisterProtocolNotify = RefuseNotifications;
    if (marker_refused) firmware.boot_services.InstallProtocolInterface = RefuseInhibitMarker;
    EXPECT_EQ(TryLoad(), Status::kOutOfResources);
    Trigger();
    EXPECT_FALSE(IsFastBootPath());
    EXPECT_EQ(firmware.protocols.Has<FastBootInhibitProtocol>(), !marker_refused);
  }
}

TEST_F(SwiftpathTest, PublishesThePortOfTheFirstHardDrive) {
  AddBootable(1, devices.AddCdRom(1, "DVD"), kRemovable);
  AddBootable(2, devices.AddNvmeDisk("NVMe", "1"));
  AddBootable(3, devices.AddSataDisk(3, "Disk"));
  SetBootOption(4, {.description = u"OS", .path = Path(HardDriveNode{}, FilePath(u"\\os.efi"))});
  SetBootBackup(4, AutoCreated(u"Disk", devices.AddSataDisk(37, "Disk").path, kFixed));

  const auto masks_set = [&](const Numbers& order, size_t token, bool inhibit = false) {
    firmware.PowerCycle();
    firmware.variables.Set(kUefiBootOrderVariable, OrderOf(order));
    Load();
    if (inhibit) firmware.protocols.InstallMarker<FastBootInhibitProtocol>();
    firmware.protocols.InstallMarker<SetupReadyProtocol>();
    firmware.protocols.InstallMarker<SetupReadyProtocol>();
    return firmware.pcds.History(token);
  };
  EXPECT_THAT(masks_set({9, 1, 2, 3, 4}, 0x2E3), ElementsAre(0x08));
  EXPECT_THAT(masks_set({1, 2}, 0x2E3), ElementsAre());
  EXPECT_THAT(masks_set({3}, 0x2E3, /*inhibit=*/true), ElementsAre());
  firmware.platform = &kSecondPlatform;
  EXPECT_THAT(masks_set({4, 3}, 0x240), ElementsAre(0x20));
}

TEST_F(SwiftpathTest, BootsOnlyFixedDisksInStoredOrderAndThenGivesUpTheNextFastBoot) {
  Drive& usb_disk = devices.AddUsbStick(1, "Maker", "Fixed USB disk");
  usb_disk.removable = false;
  AddBootable(1, usb_disk);
  AddBootable(2, devices.AddCdRom(1, "DVD"), kRemovable);
  AddBootable(3, devices.AddSataDisk(2, "Disabled"));
  const Blob second = AddBootable(4, devices.AddSataDisk(3, "Second"));
  Drive& os_disk = devices.AddSataDisk(4, "First");
  const Blob first = AddBootable(5, os_disk);
  SetBootOption(
      5, {.description = u"OS", .path = os_disk.partitions.back().ShortPath(kDefaultBootFile)});
  NetworkCard& card = devices.AddNetworkCard(u"Card");
  card.boot_file = PeImage();
  ListBootOption(6, AutoCreated(u"Network", card.ipv4_path(), 0));
  devices.Install();
  Load();

  BootOrderRecord order = OrderOf({9, 6, 1, 2, 3, 5, 4});
  order.enabled[4] = false;
  firmware.variables.Set(kUefiBootOrderVariable, order);
  firmware.images.on_start = [&](const Image&) {
    EXPECT_EQ(firmware.hardware.cmos[kBootFlags], 0x41);
    EXPECT_EQ(firmware.events.TimesSignalled(kFastBootUefiPassEvent), 0);
    return Status::kLoadError;
  };
  Service()->FastBootBootNow();
  EXPECT_THAT(firmware.images.StartedPaths(), ElementsAre(first, second));
  EXPECT_EQ(firmware.events.TimesSignalled(kFastBootUefiPassEvent), 1);
  EXPECT_EQ(firmware.hardware.cmos[kBootFlags], 0x40);

  // A second call reads the order anew.
  order.list_enabled = false;
  firmware.variables.Set(kUefiBootOrderVariable, order);
  Service()->FastBootBootNow();
  EXPECT_EQ(firmware.images.loads.size(), 2);
  EXPECT_EQ(firmware.events.TimesSignalled(kFastBootUefiPassEvent), 1);
}

TEST_F(SwiftpathTest, TheLegacyPassTakesHardDisksAndStorageOptionRoms) {
  using enum BbsDeviceType;
  LegacyBios bios;
  const std::vector<std::pair<uint16_t, BbsDeviceType>> entries = {
      {22, kBootEntryVector}, {21, kEmbeddedNetwork}, {19, kHardDisk}, {9, kHardDisk},
      {8, kHardDisk},         {2, kFloppy},           {0, kHardDisk}};
  for (const auto& [index, type] : entries) {
    bios.SetEntry(index, type, kSataSlot);
    ListBootOption(index, {.description = u"Legacy",
                           .path = PathWithTail(BbsNode{.device_type = type}, {0}),
                           .optional_data = BlobOf(index)});
  }
  firmware.variables.Set(kLegacyBootOrderVariable, OrderOf(BootOrder()));
  bios.Install();
  Load();

  Service()->FastBootBootNow();
  ASSERT_EQ(bios.boots.size(), 2);
  EXPECT_THAT(bios.boots[0].load_options, IsBytes("16 00"));
  EXPECT_THAT(bios.boots[1].load_options, IsBytes("08 00"));
}

TEST_F(SwiftpathTest, SurvivesAnImpossibleCountAndAPlatformWithoutPcds) {
  const Blob loader = AddBootable(1, devices.AddSataDisk(0, "Disk"));
  BootOrderRecord order = OrderOf({1});
  order.count = 0xFFFF;
  firmware.variables.Set(kUefiBootOrderVariable, order);
  devices.Install();
  firmware.protocols.Remove<PcdProtocol>();
  firmware.protocols.Remove<EfiPcdProtocol>();
  Load();
  firmware.protocols.InstallMarker<SetupReadyProtocol>();
  Service()->FastBootBootNow();
  EXPECT_THAT(firmware.images.StartedPaths(), ElementsAre(loader));
}

TEST_F(SwiftpathTest, ALackOfMemoryCostsAtMostTheFastBoot) {
  Drive& disk = devices.AddSataDisk(0, "Disk");
  AddBootable(1, disk);
  const StoredOption option = *BootOption(1);
  const size_t failures = firmware.FailEachAllocation({
      .arrange =
          [&] {
            AllowFastBoot();
            firmware.variables.Set(kUefiBootOrderVariable, OrderOf({1}));
            ListBootOption(1, option);
            devices.Install();
          },
      .act =
          [&] {
            Ignore(TryLoad());
            Trigger();
            firmware.protocols.InstallMarker<SetupReadyProtocol>();
            if (Service()) Service()->FastBootBootNow();
          },
      .verify =
          [&] {
            EXPECT_TRUE(firmware.memory.allocation_failed() ||
                        firmware.images.StartedPaths().size() == 1);
            EXPECT_EQ(ListedBootOptions(), std::vector{option});
            EXPECT_EQ(OptionsIn(*firmware.variables.Value(kUefiBootOrderVariable)), Numbers{1});
          },
  });
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace qv::fake
