#include "qv/platform_support.h"
#include "tests/host/drivers/setup-pages/fixture.h"

namespace qv::setup_pages {
namespace {

using StartTest = PanelryTest;

TEST_F(StartTest, PublishesTheFormSetsEvenOnABareMachine) {
  ASSERT_OK(firmware.Load<Panelry>());
  firmware.protocols.InstallMarker<SetupReadyProtocol>();

  const auto& handles = *firmware.protocols.Find<SetupFormSetHandleProtocol>();
  EXPECT_THAT(BytesOf(handles).subspan(8, 12), IsBytes("FFFF 0200 0300 0800 0400 0900"));
  for (const Guid& guid :
       {kMainFormSetGuid, kSecurityFormSetGuid, kAdvancedFormSetGuid, kUefiDriversFormSetGuid}) {
    const HiiHandle handle = handles.GetFormSetHiiHandle(&guid);
    ASSERT_EQ(handle, firmware.hii.HandleOf(guid));
    const void* path =
        firmware.protocols.Find<DevicePathProtocol>(firmware.hii.lists().at(handle).driver);
    EXPECT_EQ(DevicePathBytes(path), Join({Hex("01 04 1400"), BlobOf(guid), Hex("7F FF 0400")}));
  }
  constexpr Guid kMessages = "A0A3FEC9-FE9D-4CE7-8DB4-9C54F3F19E5A"_guid;
  EXPECT_EQ(handles.GetFormSetHiiHandle(&kMessages), nullptr);
  EXPECT_EQ(firmware.hii.String(firmware.hii.HandleOf(kMessages), 429), u"OK");
  EXPECT_EQ(firmware.variables.Data(kPlatformSupportVariable), Blob(39));
  EXPECT_THAT(firmware.communication.messages, IsEmpty());
  EXPECT_EQ(Act(0x1007), Status::kNotFound);
}

TEST_F(StartTest, ItemsLeadToTheirFormStrings) {
  Start();
  const auto find = [&](uint32_t item) -> Result<std::pair<HiiHandle, StringId>> {
    std::pair<HiiHandle, StringId> found;
    TRY(firmware.protocols.Find<SetupStringReferenceProtocol>()->GetStringReference(
        SettingItem{item}, &found.first, &found.second));
    return found;
  };
  const auto at = [&](const Guid& form_set, StringId id) {
    return Holds(std::pair(firmware.hii.HandleOf(form_set), id));
  };
  EXPECT_THAT(find(0), at(kSecurityFormSetGuid, 773));
  EXPECT_THAT(find(23), at(kUefiDriversFormSetGuid, 170));
  EXPECT_THAT(find(68), at(kMainFormSetGuid, 544));
  EXPECT_THAT(find(120), at(kAdvancedFormSetGuid, 305));
  for (uint32_t item = 0; item <= 121; ++item) EXPECT_OK(find(item)) << item;
  EXPECT_THAT(find(128), FailsWith(Status::kNotFound));
  EXPECT_THAT(find(129), FailsWith(Status::kInvalidParameter));
}

TEST_F(StartTest, BuildsTheFlagsThatSteerTheForms) {
  static uint8_t first_byte;
  static const PlatformInfoProtocol kInfo{[](PlatformInfoBlock* block) EFIAPI {
    uint8_t next = first_byte;
    for (uint8_t& byte : MutableBytesOf(*block)) byte = next++;
    return Status::kSuccess;
  }};
  first_byte = 0x40;
  Equip();
  firmware.protocols.Install(&kInfo);
  firmware.variables.SetData(kHddOptionsVariable, Hex("0200"));
  around.jumper_answer = 0xAA;
  prompt_services.bypassed = true;
  ASSERT_OK(firmware.Load<Panelry>());

  EXPECT_EQ(firmware.variables.Data(kSetupMemFlagsVariable), Hex("0000000100"));
  EXPECT_EQ(firmware.variables.Data(kSecurityMemFlagsVariable), Hex("00000000000000 01 00 01"));
  const Blob unchanging =
      Hex("4647 0000000000 48 4041 00 4243 00 4445 494A4B4C4D4E4F50515253 AA 54555657");
  EXPECT_EQ(firmware.variables.Data(kPlatformSupportVariable),
            Join({unchanging, Hex("00 595A5B 5D5E5F")}));
  first_byte = 0x80;
  ASSERT_OK(SignalEventGroup(kEndOfDxeEventGroupGuid));
  EXPECT_EQ(firmware.variables.Data(kPlatformSupportVariable),
            Join({unchanging, Hex("98 595A5B 5D9E5F")}));
}

TEST_F(StartTest, AFailedStartLeavesNothingBehind) {
  Status status = Status::kSuccess;
  size_t failed_starts = 0;
  firmware.FailEachAllocation({
      .act = [&] { status = firmware.Load<Panelry>(); },
      .verify =
          [&] {
            failed_starts += status.IsError();
            EXPECT_EQ(firmware.hii.lists().empty(), status.IsError());
            EXPECT_EQ(firmware.protocols.Has<HiiConfigAccessProtocol>(), !status.IsError());
          },
  });
  EXPECT_GT(failed_starts, 0U);
}

}  // namespace
}  // namespace qv::setup_pages
