// The two lists in the "Boot Options" form, and their question handlers.
#include "qv/setup_forms.h"
#include "qv/setup_front_end.h"
#include "tests/fake/form_browser.h"
#include "tests/host/drivers/boot-order/fixture.h"

namespace qv::boot_order {
namespace {

// In the expected opcode bytes the ids stand low byte first, so kUefi shows up there as 07 31 and
// kLegacy as 06 31.
constexpr QuestionId kLegacy = 0x3106;
constexpr QuestionId kUefi = 0x3107;
constexpr char16_t kRule[] = u"         ---------------------------";
constexpr char16_t kLegacyHint[] =
    u"         Enable legacy boot, save settings & exit, then return to setup.";

// The length 0x15 counts 2 bytes of header, 16 of GUID, the 00 and the 2 of the number. The number
// is written in byte order, so "0400" is label 4.
Blob Label(std::string_view number) {
  return Join({Hex("5F 15  35170B0F A087 9341 B266 538C38AF48CE  00"), Hex(number)});
}

// Kept outside the fixture because the callback in kFormSets becomes a plain function pointer and
// so can't capture. PrepareSetup sets it anew each time.
HiiHandle advanced;

// The numbers must agree with the form that PrepareSetup builds and with the expected opcodes:
// form 2, label 3 with varstore 8 for the legacy list, label 4 with varstore 9 for the UEFI one,
// and 0xFFFF as the closing label.
constexpr SetupFormSetHandleProtocol kFormSets{
    [](const Guid* guid) EFIAPI { return *guid == kAdvancedFormSetGuid ? advanced : nullptr; },
    0xFFFF,
    2,
    3,
    8,
    4,
    9};

class SetupListTest : public SequaraTest {
 protected:
  // What stands between a list's label and the label that closes it.
  struct Place {
    // The opcodes, with each string id made 0.
    Blob opcodes;
    // The strings in the order in which the opcodes refer to them: prompt and help of a list, then
    // one for each item.
    std::vector<std::u16string> texts;
  };

  // Goes as far as a form with two empty places, without starting the build, so that a test can
  // still arm an allocation failure before it installs the marker.
  void PrepareSetup() {
    Boot();
    advanced = firmware.hii.Add({
        .guid = kAdvancedFormSetGuid,
        .languages = {{"en-US", {{1, u"English"}}}},
        .packages = {Package(HiiPackageType::kForms,
                             Join({Hex("01 86 0200 0000"), Label("0400"), Label("FFFF"),
                                   Label("0300"), Label("FFFF"), Hex("29 02")}))},
    });
    firmware.protocols.Install(&kFormSets);
    browser.Install();
    // The browser starts from the saved settings. The handlers edit these copies, and the stored
    // variables serve as the comparison.
    for (const char16_t* name : {u"QV_UefiBootOrder", u"QV_LegacyBootOrder", u"QV_BootOptions"}) {
      browser.copies[name] = Setting(name);
    }
  }
  void OpenSetup() {
    PrepareSetup();
    firmware.protocols.InstallMarker<SetupFormBuildProtocol>();
  }

  // Walks opcode by opcode from behind the label to the next 0x5F, which is the closing label. The
  // low 7 bits of the second byte are an opcode's length and the top bit opens a scope, so 8F is
  // 15 bytes long. The label must be in the form, and an opcode missing from string_counts makes
  // at() throw.
  Place PlaceAt(std::string_view label) {
    const Blob form = firmware.hii.Forms(advanced);
    const std::map<uint8_t, int> string_counts{{0x23, 2}, {0x09, 1}, {0x03, 3}, {0x29, 0}};
    Place place;
    const Blob start = Label(label);
    auto op = std::search(form.begin(), form.end(), start.begin(), start.end()) + start.size();
    for (; *op != 0x5F; op += op[1] & 0x7F) {
      Blob bytes(op, op + (op[1] & 0x7F));
      for (int i = 1; i <= string_counts.at(*op); ++i) {
        place.texts.push_back(
            firmware.hii.String(advanced, RecordIn<StringId>(bytes, 2 * i)).value());
        // String ids may differ from one build to the next, so they are cleared once their text
        // has been read. Otherwise equal lists could compare as different.
        bytes[2 * i] = bytes[2 * i + 1] = 0;
      }
      place.opcodes = Join({place.opcodes, bytes});
    }
    return place;
  }
  Place UefiPlace() { return PlaceAt("0400"); }
  Place LegacyPlace() { return PlaceAt("0300"); }

  // The item is the value of an option in the list, a position counted from 1 and not a boot
  // option's number.
  Status Toggle(QuestionId question, uint16_t item) {
    IfrTypeValue value{.u16 = item};
    SetupCallbackArgs args{.question_id = question, .value = &value};
    return listeners.registry.handlers.at(question)(&args);
  }
  Blob EnabledInBrowser(const char16_t* name) {
    return EnabledIn(RecordIn<BootOrderRecord>(browser.copies.at(name)));
  }

  // In both orders: an empty SATA slot, a USB stick in its category, a DVD drive and a disk.
  void AddEverySortOfEntry() {
    has_legacy_bios = true;
    for (const OptionKind kind : {OptionKind::kUefi, OptionKind::kLegacy}) {
      AddCategory(1, SataPath(5), kRemovableCategory, kind);
      AddCategory(2, kUsbSlot.path(),
                  kind == OptionKind::kUefi ? kRemovableCategory : kFixedCategory, kind);
    }
    bios.SetDrive(19, devices.AddUsbStick(1, "ACME", "Stick", "1"));
    bios.SetDrive(1, devices.AddCdRom(0, "DVD"));
    bios.SetDrive(2, devices.AddSataDisk(1, "SSD"));
  }

  FormBrowser browser;
};

TEST_F(SetupListTest, WithoutEntriesEachPlaceHoldsALineOfText) {
  OpenSetup();
  EXPECT_THAT(UefiPlace().opcodes, IsBytes("03 08 0000 0000 0000"));
  EXPECT_THAT(UefiPlace().texts, ElementsAre(kRule, u"", u"Uefi - QVTODO to select proper string"));
  EXPECT_THAT(LegacyPlace().texts, ElementsAre(kLegacyHint, u"", u""));
}

TEST_F(SetupListTest, TheListsEditThePositionsAndALegacyOneNeedsALegacyBios) {
  has_legacy_bios = true;
  bios.SetDrive(1, devices.AddSataDisk(0, "SSD"));
  ListBootOption(9, Plain(9));
  OpenSetup();
  // A list of at most 0x19 = 25 items, stored at offset 2 of varstore 9. Its two options have the
  // values 1 and 2, although the first stands for boot option 9. 29 closes the scope that 8F
  // opened.
  EXPECT_THAT(UefiPlace().opcodes, IsBytes("23 8F 0000 0000 0731 0900 0200 00 19 00"
                                           "09 07 0000 04 00 01  09 07 0000 04 00 02  29 02"));
  EXPECT_THAT(UefiPlace().texts, ElementsAre(kRule, u"", u"Plain", u"SSD "));
  EXPECT_THAT(LegacyPlace().opcodes,
              IsBytes("23 8F 0000 0000 0631 0800 0200 00 19 00  09 07 0000 04 00 01  29 02"));

  // Setup is entered again after a save.
  const Place before = UefiPlace();
  // The saved positions are swapped, yet the options are again listed as 1 and 2. The second build
  // also has to replace the first one's opcodes, as appending would double them.
  SetUefiOrder(Edited({9, 0}, {2, 1}, {1, 1}));
  firmware.protocols.InstallMarker<SetupFormBuildProtocol>();
  EXPECT_EQ(UefiPlace().opcodes, before.opcodes);

  has_legacy_bios = false;
  OpenSetup();
  EXPECT_THAT(LegacyPlace().texts, ElementsAre(kLegacyHint, u"", u""));
}

TEST_F(SetupListTest, AnItemNamesItsCategoryAndDeviceAndShowsWhatTheSettingsForbid) {
  AddEverySortOfEntry();
  firmware.variables.Set(kBootOptionsVariable, {.cd_rom_boot = false, .usb_storage_boot = true});
  OpenSetup();
  // With cd_rom_boot off, the empty removable SATA slot is marked as well as the DVD drive.
  EXPECT_THAT(UefiPlace().texts, ElementsAre(kRule, u"", u"Slot:    (Disabled)",
                                             u"Slot:  ACME Stick 1", u"DVD   (Disabled)", u"SSD "));
  EXPECT_THAT(LegacyPlace().texts, ElementsAre(kRule, u"", u"Slot:    (Disabled)", u"Slot:  Stick",
                                               u"CDROM:  DVD  (Disabled)", u"HDD:  SSD"));
}

TEST_F(SetupListTest, AToggleChangesOnlyTheBrowsersCopyAndARefreshShowsIt) {
  ListBootOption(1, Plain(1));
  ListBootOption(2, {std::u16string(100, u'x'), Plain(2).path});
  OpenSetup();
  EXPECT_EQ(UefiPlace().texts.back(), std::u16string(75, u'x') + u"...");

  EXPECT_OK(Toggle(kUefi, 2));
  firmware.protocols.InstallMarker<SetupFormRefreshProtocol>();
  EXPECT_THAT(EnabledInBrowser(u"QV_UefiBootOrder"), ElementsAre(1, 0));
  EXPECT_THAT(EnabledIn(UefiOrder()), ElementsAre(1, 1));
  // The suffix takes its 12 characters from the label: 63 + 3 + 12 gives the same 78 as 75 + 3
  // before.
  EXPECT_THAT(UefiPlace().texts,
              ElementsAre(kRule, u"", u"Plain", std::u16string(63, u'x') + u"...  (Disabled)"));

  EXPECT_OK(Toggle(kUefi, 2));
  EXPECT_EQ(browser.copies[u"QV_UefiBootOrder"], Setting(u"QV_UefiBootOrder"));
}

TEST_F(SetupListTest, TheUnsavedSettingsLimitWhichEntriesCanBeToggled) {
  constexpr BootOptionsRecord kNoUsb{.cd_rom_boot = true};
  constexpr BootOptionsRecord kNoCdRom{.usb_storage_boot = true};
  // All entries start enabled and each is toggled once, so a 1 left in enabled_afterwards also
  // marks an item whose toggle is refused. In {1, 0, 1, 0} these are items 1 and 3, the SATA slot
  // and the DVD drive.
  const struct {
    QuestionId question;
    const char16_t* varstore;
    BootOptionsRecord settings;
    Blob enabled_afterwards;
  } kCases[] = {
      {kUefi, u"QV_UefiBootOrder", kNoUsb, {0, 1, 0, 0}},
      {kUefi, u"QV_UefiBootOrder", kNoCdRom, {1, 0, 1, 0}},
      {kLegacy, u"QV_LegacyBootOrder", kNoUsb, {0, 1, 0, 0}},
      // The DVD drive is no category's, and such a legacy entry is never limited.
      {kLegacy, u"QV_LegacyBootOrder", kNoCdRom, {1, 0, 0, 0}},
  };
  AddEverySortOfEntry();
  for (const auto& [question, varstore, settings, enabled] : kCases) {
    OpenSetup();
    // Only the browser's copy changes, so the handler has to read the limits from there. OpenSetup
    // has just reset the copies, which keeps one case from affecting the next.
    browser.copies[u"QV_BootOptions"] = BlobOf(settings);
    for (uint16_t item = 1; item <= enabled.size(); ++item) {
      EXPECT_EQ(Toggle(question, item),
                enabled[item - 1] ? Status::kUnsupported : Status::kSuccess);
    }
    EXPECT_EQ(EnabledInBrowser(varstore), enabled);
  }
}

TEST_F(SetupListTest, AHandlerRefusesWhatNamesNoEntryOfItsList) {
  ListBootOption(1, Plain(1));
  OpenSetup();
  IfrTypeValue value{.u16 = 1};
  SetupCallbackArgs other_question{.question_id = kLegacy, .value = &value};
  EXPECT_EQ(listeners.registry.handlers[kUefi](&other_question), Status::kInvalidParameter);
  EXPECT_EQ(listeners.registry.handlers[kUefi](nullptr), Status::kInvalidParameter);
  // The list has one entry, so 0 and 2 lie just outside it. 0x101 would pass for item 1 if only
  // its low byte were looked at.
  for (const uint16_t item : {0, 2, 0x101})
    EXPECT_EQ(Toggle(kUefi, item), Status::kInvalidParameter);
  EXPECT_EQ(browser.copies[u"QV_UefiBootOrder"], Setting(u"QV_UefiBootOrder"));

  browser.copies.clear();
  EXPECT_EQ(Toggle(kUefi, 1), Status::kNotFound);
}

TEST_F(SetupListTest, ALackOfMemoryShowsAWholeListOrNoneAndChangesNothingStored) {
  AddEverySortOfEntry();
  // Lets the boot code write what it has to first, so that the boots in the loop leave the
  // variables as they are in stored.
  Settle();
  OpenSetup();
  const Blob whole = UefiPlace().opcodes;
  const auto stored = AllVariables();

  // Fails the first allocation, then the second and so on, until a round passes without reaching
  // the failing one. Setup is prepared before the failure is armed, so it can only hit the build,
  // the toggle or the refresh.
  for (size_t n = 1; n == 1 || firmware.memory.allocation_failed(); ++n) {
    PrepareSetup();
    firmware.memory.FailAllocation(n);
    firmware.protocols.InstallMarker<SetupFormBuildProtocol>();
    const Status toggled = Toggle(kUefi, 4);
    firmware.protocols.InstallMarker<SetupFormRefreshProtocol>();
    firmware.memory.FailAllocation(0);

    EXPECT_THAT(UefiPlace().opcodes, testing::AnyOf(whole, IsEmpty())) << n;
    // Item 4 is switched off only if its toggle succeeded. After an error it must still be 1.
    EXPECT_THAT(EnabledInBrowser(u"QV_UefiBootOrder"), ElementsAre(1, 1, 1, toggled.IsError()));
    EXPECT_EQ(AllVariables(), stored) << n;
  }
}

}  // namespace
}  // namespace qv::boot_order
