#include "tests/host/drivers/setup-pages/fixture.h"

namespace qv::setup_pages {
namespace {

class ActionsTest : public PanelryTest {
 protected:
  bool Restarts(QuestionId question) {
    return ResetBy([&] { return Act(question); }) == ResetType::kCold;
  }

  // Saves the custom defaults while the browser has the first three bytes of QV_BootOptions, and
  // gives the writes.
  std::vector<StoredVariable> SaveCustomDefaults() {
    browser.copies = {{u"QV_BootOptions", Hex("00 00 01")}};
    firmware.variables.writes.clear();
    EXPECT_OK(Act(0x1003));
    return firmware.variables.writes;
  }
  // Those bytes over the forms' defaults, or over what is stored beside them.
  const StoredVariable kBootOptionsCopy{u"QV_BootOptions_CUSTOM_BS", kSettingsVariableGuid, 2,
                                        Hex("00 00 01 00 01 01")};
};

Status EFIAPI OutOfMemory(FormBrowser2Protocol*, size_t*, char16_t*, Boolean, const Guid*,
                          const char16_t*) {
  return Status::kOutOfResources;
}

TEST_F(ActionsTest, RegistersOnceAndCallsEveryHandlerOfAQuestion) {
  Start();
  static int calls;
  calls = 0;
  for (int i = 0; i < 3; ++i) {
    around.handlers.emplace(0x7777,
                            [](SetupCallbackArgs*) EFIAPI { return Status::Error(++calls); });
  }
  EXPECT_EQ(Act(0x7777), Status::Error(3));
  EXPECT_OK(Act(0x7778));
  EXPECT_EQ(around.handlers.size(), 3U + 27U);

  SetupCallbackArgs foreign{.question_id = 0x3002};
  EXPECT_EQ(around.handlers.find(0x1006)->second(&foreign), Status::kInvalidParameter);
  firmware.variables.Set(kIsTextModeUefiDriverVariable, true);
  EXPECT_EQ(Act(0x7777), Status::kUnsupported);
  EXPECT_EQ(calls, 3);
}

TEST_F(ActionsTest, SwitchingWakeOnLanOffSavesPowerExceptOnTheThirdPlatform) {
  for (const Platform* platform : {&kSecondPlatform, &kThirdPlatform}) {
    firmware.ReplaceMachine();
    firmware.platform = platform;
    Start();
    browser.copies = {
        {u"QV_DeviceOptions", Blob(5)}, {u"S5MaxPowerSavings", {0}}, {u"PwrOnFromKBPort", {1}}};
    EXPECT_OK(Act(0x8001));
    EXPECT_EQ(Join({browser.copies[u"S5MaxPowerSavings"], browser.copies[u"PwrOnFromKBPort"]}),
              Hex(platform->number == 2 ? "01 00" : "00 01"));
  }
}

TEST_F(ActionsTest, RequestsForTheNextStartGoToCmos) {
  Start();
  auto& cmos = firmware.hardware.cmos;
  cmos[0xEB] = 0x80;
  cmos[0xEC] = cmos[0xEE] = 7;
  EXPECT_EQ(Act(0x3002), Status::kNotFound);
  browser.copies[u"QV_BootOptions"] = Hex("00 00 01 00 00 00");
  EXPECT_OK(Act(0x3002));
  EXPECT_EQ(cmos[0xEB], 0x81);
  EXPECT_OK(Act(0x3001));

  around.restart = false;
  EXPECT_FALSE(Restarts(0xF001));
  EXPECT_FALSE(Restarts(0x1007));
  EXPECT_THAT(std::span(&cmos[0xEB], 4), IsBytes("80 07 00 07"));
  around.restart = true;
  EXPECT_TRUE(Restarts(0xF001));
  EXPECT_THAT(std::span(&cmos[0xEB], 4), IsBytes("80 00 0D 00"));
}

TEST_F(ActionsTest, LeavingSetupSendsItsRequestAndRestarts) {
  Start();
  for (const QuestionId question : {0x1004, 0x1005, 0x1006, 0x1007})
    EXPECT_TRUE(Restarts(question));
  EXPECT_THAT(around.log, ElementsAre(u"defaults 1", u"defaults 0", u"drop"));
}

TEST_F(ActionsTest, CustomDefaultsAreWhatTheUserSeesOverWhatIsStored) {
  Start();
  firmware.variables.SetData(kBootOptionsVariable, Hex("01 00 00 00 01 01 FF"));  // One too many.
  EXPECT_THAT(SaveCustomDefaults(), ElementsAre(kBootOptionsCopy));
  EXPECT_THAT(around.log, ElementsAre(u"defaults 2"));

  around.log.clear();
  firmware.protocols.Find<FormBrowser2Protocol>()->BrowserCallback = OutOfMemory;
  EXPECT_OK(Act(0x1003));
  EXPECT_THAT(around.log, IsEmpty());
}

TEST_F(ActionsTest, AnotherDriversFormsAddOnlyTheDefaultsOfTheirValues) {
  Start();
  // Its own page for the start-up delay, without a default, and then a text with one.
  firmware.hii.Add({.packages = {Package(
                        HiiPackageType::kForms,
                        Join({Hex("0E97"), Blob(21), Hex("2425"), BlobOf(kSettingsVariableGuid),
                              Hex("0100 0600"), Ascii({"QV_BootOptions", 15}),
                              Hex("070E 0000 0000 0100 0100 0300 00 00  1C10 0000 0000 0200 0100"
                                  "0000 00 00 10 00  5B07 0000 07 0500")}))}});
  firmware.variables.Erase(kBootOptionsVariable);
  EXPECT_THAT(SaveCustomDefaults(), ElementsAre(kBootOptionsCopy));
}

TEST_F(ActionsTest, ASettingThatCannotBeReadGetsNoCopyMadeOfDefaults) {
  Start();
  firmware.runtime_services.GetVariable = [](const char16_t* name, const Guid* vendor,
                                             VariableAttributes* attributes, size_t* size,
                                             void* data) EFIAPI {
    if (Text(name) == kBootOptionsVariable.name) return Status::kDeviceError;
    return Variables::Get().GetVariable(name, vendor, attributes, size, data);
  };
  EXPECT_THAT(SaveCustomDefaults(), IsEmpty());
}

TEST_F(ActionsTest, CustomDefaultsAreNotSavedWhenACopyWasLost) {
  Start();
  browser.copies = {{u"QV_BootOptions", Hex("00 00 01")}};
  for (size_t n = 1; n == 1 || firmware.memory.allocation_failed(); ++n) {
    firmware.variables.Erase(u"QV_BootOptions_CUSTOM_BS", kSettingsVariableGuid);
    around.log.clear();
    firmware.memory.FailAllocation(n);
    EXPECT_OK(Act(0x1003));
    EXPECT_TRUE(around.log.empty() ||
                firmware.variables.Has(u"QV_BootOptions_CUSTOM_BS", kSettingsVariableGuid));
  }
}

TEST_F(ActionsTest, SecurityDefaultsNeedTheAdministrator) {
  Start();
  around.passwords[u"AdminPW"] = u"secret";
  EXPECT_FALSE(Restarts(0x201D));
  EXPECT_THAT(dialogs.boxes, IsEmpty());

  around.typed = {u"wrong", u"secret"};
  dialogs.script = {kConfirmed};
  EXPECT_FALSE(Restarts(0x201D));
  EXPECT_THAT(dialogs.boxes.at(0).lines, ElementsAre(u"Invalid Credentials"));
  EXPECT_TRUE(Restarts(0x201C));
  EXPECT_THAT(prompt_services.beeps, ElementsAre("failure", "success"));
  EXPECT_FALSE(firmware.memory.HoldsOrHeld(Utf16(u"secret")));

  firmware.variables.Set(kSmcInProgressVariable, true);
  EXPECT_TRUE(Restarts(0x201D));
  EXPECT_THAT(around.log, ElementsAre(u"drop", u"defaults 3 secret", u"drop", u"defaults 3"));
}

}  // namespace
}  // namespace qv::setup_pages
