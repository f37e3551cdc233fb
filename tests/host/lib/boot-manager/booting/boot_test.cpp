/*
 * Boots single options on the fake machine and checks what remains: the status, the status codes,
 * the variables, the watchdog and the image as it was loaded. The fixture's devices are installed
 * in the constructor of BootTest, so a test that adds a device later has to power cycle and
 * install again. The hooks on_load and on_start run in the middle of a boot, where values that are
 * undone on return can still be seen. Status codes pile up from boot to boot, so tests that
 * compare them after several boots empty the list in between.
 */
#include "qv/boot_devices.h"
#include "tests/fake/dialogs.h"
#include "tests/fake/prompt_services.h"
#include "tests/host/lib/boot-manager/booting/fixture.h"
#include "uefi/graphics.h"

namespace qv::fake {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Type first, then value. The type is 1 for the three steps and ends in 2 for the three failures,
// so comparing whole pairs also catches a failure that is reported as mere progress.
constexpr std::pair<uint32_t, uint32_t> kReadyToBoot{1, 0x03051001};
constexpr std::pair<uint32_t, uint32_t> kLoading{1, 0x03058000};
constexpr std::pair<uint32_t, uint32_t> kStarting{1, 0x03058001};
constexpr std::pair<uint32_t, uint32_t> kLoadError{0x40000002, 0x03051002};
constexpr std::pair<uint32_t, uint32_t> kImageFailed{0x40000002, 0x03051003};
constexpr std::pair<uint32_t, uint32_t> kWriteFailed{2, 0x03058002};

class BootTest : public BootingTest {
 protected:
  BootTest() { devices.Install(); }

  size_t ReadyToBootSignals() { return firmware.events.TimesSignalled(kReadyToBootEventGroupGuid); }
};

TEST_F(BootTest, StartsTheImageUnderAWatchdogAndTidiesUpWhenItReturns) {
  // The protocol member is a plain function pointer, so its lambda cannot capture and has to write
  // to a static. The static outlives the test, hence the reset before use.
  static bool logo_forgotten;
  logo_forgotten = false;
  BootLogoProtocol logo{
      [](BootLogoProtocol*, const BltPixel* picture, size_t, size_t, size_t, size_t) EFIAPI {
        logo_forgotten = picture == nullptr;
        return Status::kSuccess;
      }};
  firmware.protocols.Install(&logo);
  // A BootNext that names another option must survive, because option 7 is booted without
  // boot_next_mark.
  firmware.variables.Set(kBootNextVariable, 9);
  firmware.images.on_start = [&](const Image& image) {
    // Attributes 6 are boot service (2) plus runtime (4) access without non-volatile (1). The data
    // is the number 7 in little-endian order, which is the number the fixture stores options
    // under.
    EXPECT_EQ(*firmware.variables.Find(u"BootCurrent", kGlobalVariableGuid),
              (StoredVariable{u"BootCurrent", kGlobalVariableGuid, 6, Hex("07 00")}));
    EXPECT_EQ(ReadyToBootSignals(), 1);
    EXPECT_THAT(firmware.clock.watchdog_settings, ElementsAre(300));
    EXPECT_EQ(image.loaded.parent_handle, nullptr);
    return Status::kSuccess;
  };

  EXPECT_OK(Boot({.description = u"OS", .path = LoaderPath(), .optional_data = Hex("01 02 03")}));

  const Image& image = firmware.images.loads.at(0);
  EXPECT_TRUE(image.started && image.boot_policy);
  EXPECT_THAT(image.source, IsBytes("C0DE"));
  EXPECT_THAT(image.load_options, IsBytes("01 02 03"));
  EXPECT_THAT(status_codes.codes, ElementsAre(kReadyToBoot, kLoading, kStarting));
  // The 300 seconds were set before the image started; the 0 that switches the watchdog off was
  // added after it returned.
  EXPECT_THAT(firmware.clock.watchdog_settings, ElementsAre(300, 0));
  EXPECT_FALSE(firmware.variables.Has(kBootCurrentVariable));
  EXPECT_TRUE(firmware.variables.Has(kBootNextVariable));
  EXPECT_TRUE(logo_forgotten);
  EXPECT_EQ(firmware.console.times_cleared, 1);
}

TEST_F(BootTest, EachFailureHasItsStatusAndItsCodes) {
  // The missing file is noticed before any load is attempted, so kLoading is absent.
  EXPECT_EQ(BootPath(Path(disk.path, partition.node, FilePath(u"\\gone.efi"))), Status::kNotFound);
  EXPECT_THAT(std::exchange(status_codes.codes, {}), ElementsAre(kReadyToBoot, kLoadError));
  // After an image that never loaded BootCurrent stays, whereas the test above finds it deleted
  // once the image has returned.
  EXPECT_TRUE(firmware.variables.Has(kBootCurrentVariable));

  // The image's own status becomes the status of the boot, and kImageFailed follows kStarting.
  firmware.images.on_start = [](const Image&) { return Status::kAborted; };
  EXPECT_EQ(BootPath(LoaderPath()), Status::kAborted);
  EXPECT_THAT(std::exchange(status_codes.codes, {}),
              ElementsAre(kReadyToBoot, kLoading, kStarting, kImageFailed));

  // Here the file is found but the load fails, so kLoading is reported and kStarting is not. The
  // on_start hook from the previous case is still set but is not reached.
  firmware.images.on_load = [](const Image&) { return Status::kLoadError; };
  EXPECT_EQ(BootPath(LoaderPath()), Status::kLoadError);
  EXPECT_THAT(status_codes.codes, ElementsAre(kReadyToBoot, kLoading, kLoadError));
}

TEST_F(BootTest, AFailedWriteOfBootCurrentIsReportedInFullAndStopsNothing) {
  constexpr Guid kDataType = "F6EE6DBB-D67F-4EA0-8B96-6A71B19D84AD"_guid;
  firmware.variables.FailWritesOf(u"BootCurrent", Status::kWriteProtected);
  EXPECT_OK(BootPath(LoaderPath()));
  // kWriteFailed comes first because BootCurrent is written before ready-to-boot is reported.
  EXPECT_THAT(status_codes.codes, ElementsAre(kWriteFailed, kReadyToBoot, kLoading, kStarting));
  // The header is 0x14 = 20 bytes: two sizes of 2 and a GUID of 16. The data is 0x4A = 74: a GUID
  // of 16, three 8-byte fields, 4 bytes of attributes and 4 zero bytes make 48, then the name
  // takes 24 and the value 2. The 8-byte fields are the name size (12 characters with the
  // terminator, 0x18 bytes), the data size 2, and kWriteProtected, which is 8 with the top bit
  // set.
  EXPECT_EQ(status_codes.last_data,
            Join({Hex("1400 4A00"), BlobOf(kDataType), BlobOf(kGlobalVariableGuid),
                  Hex("1800000000000000 0200000000000000 0800000000000080 06000000 00000000"),
                  Utf16Z(u"BootCurrent"), Hex("07 00")}));
}

TEST_F(BootTest, AnOptionThatIsRefusedTouchesNothing) {
  // An lvalue record picks the overload that boots it as it is, so a record with no path reaches
  // the booter without being stored first.
  LoadOptionRecord without_path;
  EXPECT_EQ(Boot(without_path), Status::kInvalidParameter);
  EXPECT_EQ(Boot({.description = u"OS", .path = LoaderPath(), .flags = kDisabledByUser}),
            Status::kUnsupported);
  // The second call stored Boot0007 through the fixture, yet the list is empty: writes holds what
  // the code under test wrote, not what a test set up.
  EXPECT_THAT(firmware.variables.writes, IsEmpty());
  EXPECT_THAT(status_codes.codes, IsEmpty());
}

TEST_F(BootTest, AnOptionWithoutANumberIsStoredUnderAFreeOneButNotListed) {
  ListBootOption(0, {.description = u"Other", .path = disk.path});
  // BootNext reserves number 1 although no Boot0001 exists. With 0 taken by the listed option, the
  // first free number is therefore 2.
  firmware.variables.Set(kBootNextVariable, 1);
  LoadOptionRecord option = *InitLoadOption(kLoadOptionActive, u"New", View(LoaderPath()));
  option.boot_next_mark = true;

  // Storing the option comes before everything else that writes. If it fails, the boot ends with
  // that error and BootNext is untouched, so 1 is still taken on the second attempt.
  firmware.variables.FailWritesOf(u"Boot0002", Status::kVolumeFull);
  EXPECT_EQ(Boot(option), Status::kVolumeFull);
  EXPECT_THAT(firmware.variables.writes, IsEmpty());

  // Setting the failure to kSuccess lifts it.
  firmware.variables.FailWritesOf(u"Boot0002", Status::kSuccess);
  firmware.images.on_start = [&](const Image&) {
    EXPECT_EQ(firmware.variables.Value(kBootCurrentVariable), 2);
    return Status::kSuccess;
  };
  EXPECT_OK(Boot(option));
  EXPECT_EQ(BootOption(2).value().description, u"New");
  EXPECT_EQ(BootOrder(), Numbers{0});
  // The number 2 is used for the boot alone; the caller's record comes back without one.
  EXPECT_EQ(option.number, std::nullopt);
  // boot_next_mark makes the boot consume BootNext, even though BootNext names 1 and the option
  // ran as 2.
  EXPECT_FALSE(firmware.variables.Has(kBootNextVariable));
}

TEST_F(BootTest, ReadyToBootIsNotSignalledForAFlashFileNorOnFirmwareOlderThanUefi2) {
  constexpr Guid kFile = "AAAAAAAA-2222-3333-4444-555555555555"_guid;
  firmware.flash.AddSection(kFile, SectionType::kPe32, Hex("F1A5"));
  const Blob volume =
      DevicePathBytes(firmware.protocols.Find<DevicePathProtocol>(firmware.flash.handle()));
  EXPECT_OK(BootPath(Path(volume, FirmwareFileNode{.file = kFile})));
  // A file on a flash volume that is found where the path says gets no ready-to-boot code.
  EXPECT_THAT(std::exchange(status_codes.codes, {}), ElementsAre(kLoading, kStarting));

  // This time the volume is named by an address at which it no longer lies.
  firmware.system.header.revision = 0x0001000A;
  // Revision 0x0001000A is 1.10, below 2.0 (0x00020000), so the code is reported but the event
  // group is not signalled. The stale address does not lead to a volume, so the file is found by
  // its GUID, and the option is treated as an ordinary one when ready-to-boot is decided.
  EXPECT_OK(BootPath(Path(MemoryMappedNode{.start = 0x1234}, FirmwareFileNode{.file = kFile})));
  EXPECT_THAT(firmware.images.loads.at(1).source, IsBytes("F1A5"));
  EXPECT_THAT(status_codes.codes, ElementsAre(kReadyToBoot, kLoading, kStarting));
  // Zero covers both boots: the first skipped the signal because of the flash file, the second
  // because of the revision.
  EXPECT_EQ(ReadyToBootSignals(), 0);
}

TEST_F(BootTest, OnlyARecoveryCodeIsGivenAToken) {
  // A code is recognised by exactly two bytes in this order and is passed on with 32 more, 34 in
  // all. The swapped pair and the three-byte value show that near matches go through unchanged.
  const Blob no_token(32);
  for (const auto& [stored, passed] :
       std::vector<std::pair<Blob, Blob>>{{Hex("11 0F"), Join({Hex("11 0F"), no_token})},
                                          {Hex("F0 00"), Join({Hex("F0 00"), no_token})},
                                          {Hex("0F 11"), Hex("0F 11")},
                                          {Hex("11 0F 00"), Hex("11 0F 00")}}) {
    EXPECT_OK(Boot({.description = u"OS", .path = LoaderPath(), .optional_data = stored}));
    EXPECT_EQ(firmware.images.loads.back().load_options, passed);
  }
}

// A loader would take the tag for arguments, as a kernel for a command line in place of its own.
TEST_F(BootTest, AnOptionThatTheFirmwareMadeStartsItsImageWithoutLoadOptions) {
  firmware.images.on_start = [](const Image& image) {
    EXPECT_EQ(image.loaded.load_options, nullptr);
    EXPECT_EQ(image.loaded.load_options_size, 0);
    return Status::kSuccess;
  };
  EXPECT_OK(Boot(AutoCreated(u"Disk", LoaderPath(), kFixed)));
  EXPECT_OK(BootPath(LoaderPath()));
  // The hook expects no load options and would fail for the images below, which do get some.
  firmware.images.on_start = nullptr;

  const Blob tag = Hex("4EAC0881 119F 594D 850E E21A522C59B2");
  // Only the exact 16 bytes are dropped. One byte more, one byte less, a different last byte and
  // plain text all count as the owner's data and have to reach the image unchanged.
  for (const Blob& passed : {Join({tag, Hex("00")}), Blob(tag.begin(), tag.end() - 1),
                             Hex("4EAC0881 119F 594D 850E E21A522C59B3"), Utf16Z(u"quiet")}) {
    EXPECT_OK(Boot({.description = u"OS", .path = LoaderPath(), .optional_data = passed}));
    EXPECT_EQ(firmware.images.loads.back().load_options, passed);
  }
}

TEST_F(BootTest, TheNetworkIsPreparedForANetworkOptionAlone) {
  static int preparations;
  preparations = 0;
  NetworkBootPrepareProtocol network{[]() EFIAPI {
    ++preparations;
    // A failed preparation does not stop the boot: the network option below still returns success.
    return Status::kNotReady;
  }};
  NetworkCard& card = devices.AddNetworkCard(u"Card");
  card.boot_file = Hex("BEEF");
  // The card was added after the constructor had installed the devices, so it takes a new power-on
  // to appear. The protocol is installed after that, since a power cycle starts without it.
  firmware.PowerCycle();
  devices.Install();
  firmware.protocols.Install(&network);

  EXPECT_OK(BootPath(LoaderPath()));
  EXPECT_EQ(preparations, 0);
  EXPECT_OK(BootPath(card.ipv4_path()));
  EXPECT_EQ(preparations, 1);
  EXPECT_THAT(firmware.images.loads.back().source, IsBytes("BEEF"));
}

TEST_F(BootTest, AnImageThatSecureBootRefusesIsUnloadedAndExplained) {
  PopupDialogs popups;
  PromptServices prompts;
  popups.Install();
  prompts.Install();
  // The hook captures this by reference, so later cases change the verdict without a new hook.
  Status verdict = Status::kSecurityViolation;
  firmware.images.on_load = [&](const Image&) { return verdict; };

  firmware.variables.Set(kSecureBootVariable, 1);
  popups.script = {kConfirmed};
  EXPECT_EQ(BootPath(LoaderPath()), Status::kSecurityViolation);
  // With kSecurityViolation LoadImage still hands back an image handle, so the image has to be
  // unloaded even though it was not started.
  EXPECT_TRUE(firmware.images.loads.at(0).unloaded);
  const ShownPopup notice = popups.popups.at(0);
  EXPECT_EQ(notice.title, u"Secure Boot");
  EXPECT_EQ(notice.lines, (Texts{u"Selected boot image did not authenticate.",
                                 u"Please press enter to attempt boot to next device."}));
  EXPECT_EQ(notice.keys, std::vector{kEnterKey});
  EXPECT_TRUE(notice.skip && !notice.show_countdown && notice.timeout_seconds == 0);
  EXPECT_THAT(prompts.sessions, ElementsAre(kModule));

  // Three cases in which the refusal is returned but not explained: the prompts are bypassed, the
  // verdict is kAccessDenied, or Secure Boot is off. The popup count stays at 1 throughout.
  prompts.bypassed = true;
  EXPECT_EQ(BootPath(LoaderPath()), Status::kSecurityViolation);
  prompts.bypassed = false;
  verdict = Status::kAccessDenied;
  EXPECT_EQ(BootPath(LoaderPath()), Status::kAccessDenied);
  verdict = Status::kSecurityViolation;
  firmware.variables.Set(kSecureBootVariable, 0);
  EXPECT_EQ(BootPath(LoaderPath()), Status::kSecurityViolation);
  EXPECT_EQ(popups.popups.size(), 1);
}

TEST_F(BootTest, BootsWithEveryOptionalProtocolAbsent) {
  firmware.protocols.Remove<StatusCodeProtocol>();
  firmware.protocols.Remove<PcdProtocol>();
  firmware.protocols.Remove<EfiPcdProtocol>();
  // The failed write leads into the reporting path, which now has no status code protocol to call.
  firmware.variables.FailWritesOf(u"BootCurrent");
  EXPECT_OK(BootPath(LoaderPath()));

  // Neither popups nor prompts are installed here, so the explanation cannot be shown and the
  // status must come back all the same.
  firmware.variables.Set(kSecureBootVariable, 1);
  firmware.images.on_load = [](const Image&) { return Status::kSecurityViolation; };
  EXPECT_EQ(BootPath(LoaderPath()), Status::kSecurityViolation);
}

}  // namespace
}  // namespace qv::fake
