#include "board/settings/defaults.h"

#include "board/settings/catalogue.h"
#include "qv/boot_order.h"
#include "qv/factory.h"
#include "qv/setup_display.h"
#include "qv/smm_messages.h"
#include "tests/fake/test.h"

namespace qv::board {
namespace {

using fake::Hex;
using fake::IsBytes;

class DefaultsTest : public fake::FirmwareTest {
 protected:
  DefaultsTest() { EXPECT_OK(firmware.Load<DefaultsHandler>()); }

  Status Request(DefaultsKind kind) {
    SetupDefaultsSmmRequest request{.count = 1, .kind = kind, .status = Status::kNotStarted};
    EXPECT_OK(firmware.smm.RaiseSmi(SetupDefaultsSmmRequest::kGuid, MutableBytesOf(request)));
    return request.status;
  }

  void ChangeOneOfEachKind() {
    variables.SetData(kBootOptionsVariable, Hex("00 00 01 02 00 00"));
    variables.Set(kSecurityOptionsVariable, {.minimum_password_length = 20});
    variables.Set(kTagsVariable, {u"MINE"});
    variables.SetData(kQvZorVariable, Hex("00 00 00 01"));
  }

  int MinimumLength() { return variables.Value(kSecurityOptionsVariable)->minimum_password_length; }

  fake::Variables& variables = firmware.variables;
};

TEST_F(DefaultsTest, AFirstStartCreatesWhatIsMissingAndALaterOneWritesNothing) {
  variables.SetData(kBootOptionsVariable, Hex("00 00 01"));

  ASSERT_OK(CreateSettingsOnFirstStart());

  EXPECT_THAT(variables.Data(kBootOptionsVariable), IsBytes("00 00 01"));
  EXPECT_THAT(variables.Data(kDeviceOptionsVariable), IsBytes("01 01 00 00 00"));
  EXPECT_TRUE(variables.Value(kUefiBootOrderVariable)->list_enabled);
  EXPECT_FALSE(variables.Has(kQvZorVariable));
  EXPECT_FALSE(variables.Has(kSetupMiscMemFlagsVariable));
  variables.Erase(kDeviceOptionsVariable);
  ASSERT_OK(CreateSettingsOnFirstStart());
  EXPECT_FALSE(variables.Has(kDeviceOptionsVariable));
}

TEST_F(DefaultsTest, ABootOrderComesBackOnlyWhenItsSwitchIsLost) {
  ASSERT_OK(CreateSettingsOnFirstStart());
  variables.SetData(kUefiBootOrderVariable, fake::Blob(104));
  ASSERT_OK(RestoreLostBootSettings());
  EXPECT_TRUE(variables.Value(kUefiBootOrderVariable)->list_enabled) << "nobody could switch it on";

  variables.Set(kSecurityOptionsVariable, {.legacy_boot_available = true});
  for (const size_t size : {77, 78, 105}) {
    variables.SetData(kUefiBootOrderVariable, fake::Blob(size));
    ASSERT_OK(RestoreLostBootSettings());
    EXPECT_EQ(variables.Data(kUefiBootOrderVariable).at(77), size == 77) << size;
  }
  variables.Erase(kLegacyBootOrderVariable);
  ASSERT_OK(RestoreLostBootSettings());
  EXPECT_TRUE(variables.Value(kLegacyBootOrderVariable).value().list_enabled);
}

TEST_F(DefaultsTest, WhatTheOsDeletedOrCutIsCompletedForSetup) {
  variables.Set(u"QV_BootOptions", kSettingsVariableGuid, Hex("00 00 01"), kPersistentPreBoot);
  variables.SetData(kAudioAlertVariable, Hex("01 01 01"));

  ASSERT_OK(CompleteSettings());

  EXPECT_THAT(variables.Data(kBootOptionsVariable), IsBytes("00 00 01 00 00 00"));
  EXPECT_THAT(variables.Data(kAudioAlertVariable), IsBytes("01 01 01"));
  EXPECT_THAT(variables.Data(kDeviceOptionsVariable), IsBytes("01 01 00 00 00"));
}

TEST_F(DefaultsTest, FactoryAndSecurityDefaultsEachTouchOnlyTheirOwn) {
  ChangeOneOfEachKind();
  ASSERT_OK(Request(DefaultsKind::kApplyFactory));
  EXPECT_THAT(variables.Data(kBootOptionsVariable), IsBytes("01 00 00 00 01 01"));
  EXPECT_THAT(variables.Data(kQvZorVariable), IsBytes("00 00 00 01"));  // Tidewake's to restore.
  EXPECT_EQ(MinimumLength(), 20);
  EXPECT_EQ(variables.Value(kTagsVariable)->asset_tracking_number[0], u'M');

  ChangeOneOfEachKind();
  ASSERT_OK(Request(DefaultsKind::kRestoreSecurity));
  EXPECT_EQ(MinimumLength(), 8);
  EXPECT_THAT(variables.Data(kBootOptionsVariable), IsBytes("00 00 01 02 00 00"));
}

TEST_F(DefaultsTest, CustomDefaultsPreferSetupsCopyAndLeaveTheIdentityAlone) {
  EXPECT_EQ(Request(DefaultsKind::kApplyCustom), Status::kNotFound);
  ChangeOneOfEachKind();
  variables.Set(u"QV_BootOptions_CUSTOM_BS", kSettingsVariableGuid, Hex("01 00 01 0C 00 01"),
                kBootServiceAccess);
  ASSERT_OK(Request(DefaultsKind::kSaveCustom));
  firmware.PowerCycle();
  ASSERT_OK(firmware.Load<DefaultsHandler>());
  variables.Set(kSecurityOptionsVariable, {});
  variables.Set(kTagsVariable, {u"NEW"});

  ASSERT_OK(Request(DefaultsKind::kApplyCustom));

  EXPECT_THAT(variables.Data(kBootOptionsVariable), IsBytes("01 00 01 0C 00 01"));
  EXPECT_EQ(MinimumLength(), 20);
  EXPECT_EQ(variables.Value(kTagsVariable)->asset_tracking_number[0], u'N');
}

}  // namespace
}  // namespace qv::board
