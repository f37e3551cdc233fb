// The entry, the defaults and the ten settings.
#include "qv/factory.h"
#include "qv/recovery.h"
#include "tests/host/drivers/os-recovery/tidewake/fake_platform.h"

namespace qv::tidewake {
namespace {

using fake::Blob;
using fake::BlobAt;
using fake::IsBytes;
using fake::IsText;
using testing::ElementsAre;
using testing::IsEmpty;

// What the entry has put in place, in the order of its steps.
std::string Installed(const fake::Smm& smm) {
  std::string found;
  if (smm.Has<OsRecoveryVariableDefaultsProtocol>()) found += "defaults ";
  if (smm.Has<OsRecoveryDefaultsHookProtocol>()) found += "hook ";
  if (smm.Has<OsRecoverySettingProviderProtocol>()) found += "provider ";
  return found + std::to_string(smm.handler_count());
}

TEST_F(TidewakeTest, TheEntryGoesAsFarAsThePlatformLetsIt) {
  fake::Smm& smm = firmware.smm;
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[] {}, "defaults hook provider 5"},
      {[&] { smm.InstallMarker<SmmEndOfDxeProtocol>(); }, "defaults hook provider 5"},
      {[&] { smm.Remove<VariableDefaultsRegistryProtocol>(); }, "0"},
      {[&] { platform.status = Status::kDeviceError; }, "0"},
      {[&] { smm.Remove<OsRecoveryDefaultsGateProtocol>(); }, "defaults provider 5"},
      {[&] { platform.allows_hook = false; }, "defaults provider 5"},
      {[&] { firmware.variables.Set(kFactoryConfigFlagsVariable, {.factory_mode = true}); },
       "defaults hook 0"},
      {[&] { smm.Remove<SettingRegistryProtocol>(); }, "defaults hook 5"},
      {[&] { smm.Remove<SmmSxDispatch2Protocol>(); }, "defaults hook provider 0"},
      {[&] { smm.Remove<ScheduledWakeEnableProtocol>(); }, "defaults hook provider 2"},
      {[&] { smm.Remove<SmmPowerButtonDispatch2Protocol>(); }, "defaults hook provider 4"},
  };
  for (const auto& [arrange, installed] : cases) {
    firmware.ReplaceMachine();
    platform.status = Status::kSuccess;
    platform.allows_hook = true;
    arrange();
    Boot();
    EXPECT_EQ(Installed(smm), installed);
  }
  firmware.FailEachAllocation(
      {.act = [&] { EXPECT_EQ(firmware.Load<Tidewake>(), Status::kSuccess); },
       .verify =
           [&] {
             smm.Lock();
             EXPECT_EQ(Installed(smm) != cases[0].second, firmware.memory.allocation_failed());
           }});
}

TEST_F(TidewakeTest, TheDefaultOfTheSwitchesFollowsTheFactoryFlags) {
  Boot();
  const VariableDefault& row = platform.defaults[0];
  EXPECT_THAT(row.name, IsText(u"QvZor"));
  const std::pair<Blob, const char*> cases[] = {
      {{}, "01 00 00 01"},
      {fake::BlobOf(FactoryConfigFlagsRecord{.recovery_profile = 4}), "01 00 00 01"},
      {fake::Join({Blob(18), {5}}), "01 01 01 01"},
      {fake::Join({Blob(18), {5}, Blob(5), {2}, Blob(600)}), "01 00 00 00"},
  };
  for (const auto& [flags, expected] : cases) {
    firmware.variables.SetData(kFactoryConfigFlagsVariable, flags);
    void* data = nullptr;
    size_t size = 0;
    ASSERT_OK(row.function(&platform, &data, &size));
    EXPECT_THAT(BlobAt(data, size), IsBytes(expected));
    EXPECT_EQ(row.function(&platform, &data, &size), Status::kInvalidParameter);
    phase::FreePool(data);
  }
  void* data = nullptr;
  size_t size = 0;
  EXPECT_EQ(row.function(nullptr, &data, &size), Status::kInvalidParameter);
  firmware.memory.FailAllocationsFrom(1);
  EXPECT_EQ(row.function(&platform, &data, &size), Status::kOutOfResources);
}

TEST_F(TidewakeTest, TheRequestVariablesDefaultToZeroAndTheTableIsForwarded) {
  Boot();
  std::vector<fake::StoredVariable> zeros;
  for (const VariableDefault& row : platform.defaults.subspan(1)) {
    zeros.push_back({row.name, *row.vendor, 0, BlobAt(row.data, row.size)});
  }
  EXPECT_THAT(
      zeros,
      ElementsAre(fake::StoredVariable{u"OsRecoveryNeeded", kOsRecoveryRequestGuid, 0, {0}},
                  fake::StoredVariable{u"OsRecoveryStatus", kOsRecoveryRequestGuid, 0, Blob(4)}));

  using Members = std::array<OsRecoveryVariableDefaultsProtocol::Member, 5>;
  const auto members =
      std::bit_cast<Members>(*firmware.smm.Find<OsRecoveryVariableDefaultsProtocol>());
  for (const auto member : members) {
    const bool unsupported = member == members[3];
    EXPECT_EQ(member(&platform), unsupported ? Status::kUnsupported : Status::kSuccess);
    EXPECT_EQ(member(nullptr), unsupported ? Status::kUnsupported : Status::kInvalidParameter);
  }
  EXPECT_THAT(platform.calls,
              ElementsAre("operation 1", "operation 3", "operation 4", "operation 2"));
}

TEST_F(TidewakeTest, TheHookWritesTheDefaultsThatTheKeysChoose) {
  Boot();
  const auto* hook = firmware.smm.Find<OsRecoveryDefaultsHookProtocol>();
  const std::pair<std::vector<OptionKeys>, const char*> cases[] = {
      {{{0x64, 0x71}}, "01 01 01 01"},
      {{{0x67, 0x61}, {0x64, 0x71}}, "01 00 00 00"},
      {{{0x67, 0x71}}, "01 00 00 01"},
  };
  for (const auto& [pairs, expected] : cases) {
    ASSERT_OK(hook->ResetRecoveryHookFlags());
    ASSERT_OK(hook->MatchRecoveryIdPair(nullptr));
    for (const OptionKeys& keys : pairs) ASSERT_OK(hook->MatchRecoveryIdPair(&keys));
    ASSERT_OK(hook->WriteRecoveryDefaults(&platform));
    EXPECT_EQ(firmware.variables.writes.back(),
              (fake::StoredVariable{u"QvZor", kSettingsVariableGuid, 7, fake::Hex(expected)}));
  }
  firmware.smm.Remove<SmmVariableWriterProtocol>();
  EXPECT_EQ(hook->WriteRecoveryDefaults(&platform), Status::kNotFound);
}

TEST_F(TidewakeTest, RegistersTenRowsAtEndOfDxe) {
  ASSERT_OK(firmware.Load<Tidewake>());
  EXPECT_THAT(platform.calls, IsEmpty());
  firmware.smm.InstallMarker<SmmEndOfDxeProtocol>();
  EXPECT_THAT(platform.calls, ElementsAre("texts 6", "enumerations 4"));

  std::vector<std::tuple<uint32_t, uint64_t, std::string>> rows;
  for (const SettingRow& row : platform.rows) {
    rows.emplace_back(row.id, row.provider_index, fake::ToString(row.name));
    EXPECT_THAT(row.path, IsText(u"\\Advanced\\OS Recovery"));
    EXPECT_EQ(*row.provider, OsRecoverySettingProviderProtocol::kGuid);
    const bool is_switch = row.provider_index < 4;
    EXPECT_THAT(row.flags, IsBytes(is_switch ? "0100000000000000" : "0100010000000000"));
    const auto* type = static_cast<const uint8_t*>(row.type);
    EXPECT_THAT(
        is_switch ? BlobAt(type + 8, 32) : BlobAt(type, 8),
        IsBytes(is_switch
                    ? "0200000000000000 00000000 6700 6100 00000000 01000000 6400 7100 00000000"
                    : "00000000 00010000"));
  }
  const decltype(rows) expected = {{0x6D79, 5, "OS Recovery Agent URL"},
                                   {0x6D7E, 6, "OS Recovery Agent Username"},
                                   {0x6D83, 7, "OS Recovery Agent Provisioning Version"},
                                   {0x6D88, 4, "OS Recovery Image URL"},
                                   {0x6D8D, 8, "OS Recovery Image Username"},
                                   {0x6D92, 9, "OS Recovery Image Provisioning Version"},
                                   {0x6D60, 0, "OS Recovery"},
                                   {0x6D65, 1, "Recover OS from Network"},
                                   {0x6D6A, 2, "Recover OS after Boot Failure"},
                                   {0x6D6F, 3, "Prompt before Boot Failure Recovery"}};
  EXPECT_EQ(rows, expected);
}

class ProviderTest : public TidewakeTest {
 protected:
  ProviderTest() {
    Boot();
    provider = firmware.smm.Find<OsRecoverySettingProviderProtocol>();
  }

  Status Call(SettingProvider::Member member, uint32_t index, size_t room = 32) {
    value.assign(room, 0xEE);
    stream = {.buffer = value.data(), .capacity = room};
    return member(index, &stream, &platform);
  }

  const SettingProvider* provider;
  Blob value;
  ValueStream stream{};
};

TEST_F(ProviderTest, SwitchesAreBytesOfTheVariableOrOfItsCopy) {
  EXPECT_OK(Call(provider->GetLive, 0));
  EXPECT_OK(Call(provider->SetLive, 1));
  EXPECT_OK(Call(provider->GetCopy, 2));
  EXPECT_OK(Call(provider->SetCopy, 3));
  EXPECT_THAT(platform.calls, ElementsAre("read QvZor 0", "write QvZor 1", "read QvZorF10Repset 2",
                                          "write QvZorF10Repset 3"));
  EXPECT_EQ(Call(provider->Unsupported, 0), Status::kUnsupported);
  EXPECT_EQ(Call(provider->SetLive, 5), Status::kNotFound);
  for (const auto member : {provider->GetLive, provider->SetLive}) {
    EXPECT_EQ(Call(member, 10), Status::kNotFound);
    EXPECT_EQ(member(0, nullptr, &platform), Status::kInvalidParameter);
    EXPECT_EQ(member(0, &stream, nullptr), Status::kInvalidParameter);
  }
  firmware.smm.Remove<VariableFieldAccessProtocol>();
  EXPECT_EQ(Call(provider->GetLive, 0), Status::kNotFound);
  EXPECT_EQ(Call(provider->SetLive, 3), Status::kNotFound);
}

TEST_F(ProviderTest, ThePolicyLocksTheFirstTwoSwitches) {
  for (const uint8_t locks : {0x01, 0x10, 0xE0}) {
    platform.locks = locks;
    for (uint32_t index = 0; index < 4; ++index) {
      const bool locked = index < 2 && locks != 0xE0;
      EXPECT_EQ(Call(provider->SetLive, index),
                locked ? Status::kWriteProtected : Status::kSuccess);
      EXPECT_EQ(platform.TakeCalls().empty(), locked);
    }
  }
  firmware.smm.Remove<OsRecoveryProvisioningProtocol>();
  EXPECT_EQ(Call(provider->SetLive, 0), Status::kNotFound);
  EXPECT_OK(Call(provider->SetLive, 2));
}

TEST_F(ProviderTest, TextsComeFromTheProvisioning) {
  const std::pair<uint32_t, const char*> cases[] = {
      {4, "1E82 0600 6900 3A00 0000"}, {5, "1E82 0600 6100 3A00 0000"},
      {6, "1E82 0600 6100 6C00 0000"}, {7, "1E82 0C00 3100 3200 0000 0000 0000 0000"},
      {8, "1E82 0200 0000"},           {9, "1E82 0C00 3600 3500 3500 3300 3500 0000"},
  };
  for (const auto& [index, expected] : cases) {
    ASSERT_OK(Call(provider->GetLive, index));
    EXPECT_THAT(BlobAt(value.data(), stream.position), IsBytes(expected));
  }

  EXPECT_EQ(Call(provider->GetLive, 7, 3), Status::kBufferTooSmall);
  EXPECT_EQ(std::tuple(stream.position, stream.overflow, value), std::tuple(4, 1, Blob(3, 0xEE)));
  EXPECT_EQ(Call(provider->GetLive, 7, 15), Status::kBufferTooSmall);
  EXPECT_EQ(stream.position, 16);
  EXPECT_OK(Call(provider->GetLive, 7, 16));

  platform.status = Status::kDeviceError;
  EXPECT_EQ(Call(provider->GetLive, 4), Status::kDeviceError);
  EXPECT_FALSE(firmware.memory.HoldsOrHeld(fake::Utf16(u"secret")));
  firmware.smm.Remove<OsRecoveryProvisioningProtocol>();
  EXPECT_EQ(Call(provider->GetLive, 5), Status::kNotFound);
}

}  // namespace
}  // namespace qv::tidewake
