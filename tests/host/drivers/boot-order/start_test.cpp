// What the driver does as it loads.
#include "qv/platform_services.h"
#include "qv/setup_front_end.h"
#include "tests/host/drivers/boot-order/fixture.h"
#include "uefi/smm.h"

namespace qv::boot_order {
namespace {

using StartTest = SequaraTest;

// Each row starts from a settled machine: the UEFI order holds 1 and 2, the legacy order 3 and 4,
// and BootOrder lists all four. The row's change is made before the driver loads, and the inhibit
// protocol then shows whether the fast path was closed. Loading may only judge: no row may lead to
// a variable write, not even one that inhibits.
TEST_F(StartTest, OnlyASettledConfigurationLeavesTheFastPathOpen) {
  Variables& variables = firmware.variables;
  const auto set_legacy = [&](const BootOrderRecord& record) {
    variables.Set(kLegacyBootOrderVariable, record);
  };
  // BootOrder has to lose 3 and 4 too. Left there, they would be in neither order, which inhibits
  // by itself, as the last row shows.
  const auto without_legacy_entries = [&] {
    set_legacy(OrderOf({}));
    SetBootOrder({1, 2});
  };
  const struct {
    const char* what;
    std::function<void()> change;
    bool inhibits;
  } kCases[] = {
      {"nothing changed", [] {}, false},
      {"BootOrder permuted",
       [] {
         // Besides the new sequence, option 3 is absent: a stored option that BootOrder lacks does
         // not inhibit either.
         SetBootOrder({4, 2, 1});
       },
       false},
      {"an entry disabled",
       [&] {
         SetUefiOrder(Edited({1, 2}, {1, 2}, {0, 1}));
       },
       false},
      {"no legacy entries, and no legacy boot", without_legacy_entries, false},
      {"no UEFI entries in a list that is off",
       [&] {
         // A single zero byte, not a whole record. With the same BootOrder, the empty record of
         // the "no UEFI entries" row does inhibit.
         variables.SetData(kUefiBootOrderVariable, {0});
         SetBootOrder({3});
       },
       false},
      {"no UEFI order", [&] { variables.Erase(kUefiBootOrderVariable); }, true},
      {"no legacy order", [&] { variables.Erase(kLegacyBootOrderVariable); }, true},
      {"no BootOrder", [&] { variables.Erase(u"BootOrder", kGlobalVariableGuid); }, true},
      {"BootNext", [&] { variables.Set(kBootNextVariable, 1); }, true},
      {"no legacy entries, but legacy boot",
       [&] {
         without_legacy_entries();
         variables.Set(kSecurityOptionsVariable, {.legacy_boot_available = true});
       },
       true},
      {"no legacy entries, and no security options",
       [&] {
         without_legacy_entries();
         // Without the variable the outcome is that of legacy boot being available, so its absence
         // does not count as a no.
         variables.Erase(kSecurityOptionsVariable);
       },
       true},
      {"no UEFI entries",
       [&] {
         SetUefiOrder(OrderOf({}));
         SetBootOrder({3});
       },
       true},
      {"UEFI entries moved",
       [&] {
         // The positions are swapped while BootOrder stays 1, 2, 3, 4. A move in the stored order
         // counts, whereas a permuted BootOrder does not.
         SetUefiOrder(Edited({1, 2}, {2, 1}, {1, 1}));
       },
       true},
      {"legacy entries moved",
       [&] {
         set_legacy(Edited({3, 4}, {2, 1}, {1, 1}));
       },
       true},
      {"a position out of range",
       [&] {
         SetUefiOrder(Edited({1, 2}, {1, 200}, {1, 1}));
       },
       true},
      {"an option in neither order",
       [] {
         SetBootOrder({1, 2, 3, 4, 0});
       },
       true},
  };
  for (const auto& [what, change, inhibits] : kCases) {
    // Without a new machine, an inhibit protocol or an erased variable from one row would decide
    // the next.
    NewMachine();
    SetUefiOrder(OrderOf({1, 2}));
    set_legacy(OrderOf({3, 4}));
    SetBootOrder({1, 2, 3, 4});
    change();
    ASSERT_OK(firmware.Load<Sequara>());
    EXPECT_EQ(firmware.protocols.Has<FastBootInhibitProtocol>(), inhibits) << what;
    EXPECT_THAT(variables.writes, IsEmpty()) << what;
  }
}

TEST_F(StartTest, BuildsTheOrderWithNoneOfThePlatformsServicesAndATriggerThatCameFirst) {
  firmware.variables.EraseAll();
  firmware.protocols.Remove<SmmCommunicationProtocol>();
  firmware.protocols.Remove<HiiDatabaseProtocol>();
  devices.AddSataDisk(0, "SSD");
  devices.Install();
  // The trigger fires before the driver is loaded, so the driver must cope with one that is
  // already past.
  Trigger();

  EXPECT_EQ(firmware.Load<Sequara>(), Status::kSuccess);
  firmware.protocols.InstallMarker<SetupFormBuildProtocol>();
  firmware.protocols.InstallMarker<SetupFormRefreshProtocol>();

  // All variables were erased, so the only disk gets the lowest number, 0.
  EXPECT_THAT(OptionsIn(UefiOrder()), ElementsAre(0));
  EXPECT_FALSE(UefiOrder().list_enabled);
  EXPECT_FALSE(firmware.variables.Has(kLegacyBootOrderVariable));
  // The legacy event is expected although no legacy order was stored.
  EXPECT_THAT(firmware.protocols.history(), testing::IsSupersetOf({UefiBootOrderReadyEvent::kGuid,
                                                                   LegacyBootOrderReadyEvent::kGuid,
                                                                   BootNameListProtocol::kGuid}));
}

TEST_F(StartTest, ThePlatformHearsOfTheHandlersOnlyWhenTheyAreRegistered) {
  Boot();
  EXPECT_THAT(listeners.registry.handlers, ElementsAre(testing::Key(0x3106), testing::Key(0x3107)));
  EXPECT_TRUE(boot_list.told_of_list_handlers);

  PowerOn();
  // The registry has to go between power-on and the full path, hence the two separate steps in
  // place of Boot().
  firmware.protocols.Remove<SetupCallbackRegistryProtocol>();
  RunFullPath();
  EXPECT_FALSE(boot_list.told_of_list_handlers);
}

TEST_F(StartTest, TheOrdersAreProtectedOnlyOnRequestAndBeforeSmmIsLocked) {
  // Says yes only to feature 2 with both other arguments zero. A driver that asked in any other
  // way would publish no list and fail the last part below.
  static constexpr FeatureQueryProtocol kYes{
      [](size_t feature, size_t a, size_t b) EFIAPI { return Boolean(feature == 2 && !a && !b); }};
  static constexpr FeatureQueryProtocol kNo{[](size_t, size_t, size_t)
                                                EFIAPI { return Boolean(false); }};
  const auto published = [&](const FeatureQueryProtocol& features, bool locked) {
    PowerOn();
    firmware.protocols.Install(&features);
    // The lock is in place before the driver loads, and it must win over a feature that says yes.
    if (locked) firmware.protocols.InstallMarker<DxeSmmReadyToLockProtocol>();
    EXPECT_OK(firmware.Load<Sequara>());
    return firmware.protocols.Find<ProtectedVariableListProtocol>();
  };
  EXPECT_FALSE(published(kNo, false));
  EXPECT_FALSE(published(kYes, true));

  const ProtectedVariableListProtocol* list = published(kYes, false);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->count, 2);
  EXPECT_THAT(list->entries[0].name, IsText(u"QV_UefiBootOrder"));
  EXPECT_THAT(list->entries[1].name, IsText(u"QV_LegacyBootOrder"));
  EXPECT_EQ(*list->entries[1].vendor, kSettingsVariableGuid);
}

TEST_F(StartTest, TheNameListKeepsExactCopiesOfTheNamesThatFit) {
  Boot();
  const auto& names = *firmware.protocols.Find<BootNameListProtocol>();
  EXPECT_EQ(names.BootNameListAdd(nullptr, 4), Status::kInvalidParameter);
  EXPECT_EQ(names.BootNameListAdd(u"Tools", 0), Status::kInvalidParameter);
  // The length counts the terminator: eight letters and one make 9. The temporary string is gone
  // after this statement, so the lookup below relies on the list having its own copy.
  EXPECT_OK(names.BootNameListAdd(std::u16string(u"Recovery").c_str(), 9));
  EXPECT_TRUE(names.BootNameListContains(u"Recovery"));
  // Another case, a mere prefix, the empty name and null must all miss.
  for (const char16_t* other :
       {u"RECOVERY", u"Recover", u"", static_cast<const char16_t*>(nullptr)}) {
    EXPECT_FALSE(names.BootNameListContains(other));
  }

  const char16_t unterminated[] = {u'A', u'B'};
  // A name with no terminator within its length is accepted but kept as an empty one: "AB" is not
  // found, while the empty name, which missed above, now is.
  EXPECT_OK(names.BootNameListAdd(unterminated, 2));
  EXPECT_FALSE(names.BootNameListContains(u"AB"));
  EXPECT_TRUE(names.BootNameListContains(u""));
}

}  // namespace
}  // namespace qv::boot_order
