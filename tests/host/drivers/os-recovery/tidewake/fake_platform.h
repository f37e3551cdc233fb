// The platform's SMM services around Tidewake. They note each call as a line of text.
#pragma once

#include "drivers/os-recovery/tidewake/tidewake.h"
#include "qv/scheduled_wake.h"
#include "qv/settings.h"
#include "tests/fake/test.h"

namespace qv::tidewake {

class FakePlatform : public fake::Component<FakePlatform> {
 public:
  void Install(fake::Smm& smm) {
    calls.clear();
    defaults = {};
    rows.clear();
    smm.Install(&defaults_registry_);
    smm.Install(&setting_registry_);
    smm.Install(&field_access_);
    smm.Install(&writer_);
    smm.Install(&gate_);
    smm.Install(&provisioning_);
    smm.Install(&hook_);
    smm.Install(&action_);
    smm.Install(&enable_);
  }

  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

  std::vector<std::string> calls;
  std::span<const VariableDefault> defaults;
  std::vector<SettingRow> rows;

  Status status = Status::kSuccess;  // Of every call that has one.
  bool allows_hook = true;
  bool keeps_earlier_alarm = true;
  uint8_t locks = 0;
  RecoverySchedule schedule{};

 private:
  Status Note(std::string call) {
    calls.push_back(std::move(call));
    return status;
  }

  Status RegisterDefaults(const VariableDefault* table, size_t count) {
    defaults = {table, count};
    return status;
  }
  template <int kNumber>
  Status Operation(void* context, const VariableDefault* table, size_t count) {
    EXPECT_TRUE(context == this && table == defaults.data() && count == defaults.size());
    return Note("operation " + std::to_string(kNumber));
  }
  template <bool kTexts>
  Status RegisterRows(const SettingRow* table, size_t count) {
    rows.insert(rows.end(), table, table + count);
    return Note((kTexts ? "texts " : "enumerations ") + std::to_string(count));
  }
  template <bool kWrite>
  Status AccessField(ValueStream*, const char16_t* name, const Guid* vendor, uint64_t offset,
                     FieldKind kind, uint64_t size, void* context) {
    EXPECT_TRUE(*vendor == kSettingsVariableGuid && kind == FieldKind{2} && size == 1 &&
                context == this);
    return Note((kWrite ? "write " : "read ") + fake::ToString(name) + " " +
                std::to_string(offset));
  }
  Status WriteVariable(void* context, const char16_t* name, const Guid* vendor,
                       VariableAttributes attributes, size_t size, const void* data) {
    EXPECT_EQ(context, this);
    return fake::Variables::Get().SetVariable(name, vendor, attributes, size, data);
  }
  Boolean AllowsHook() { return allows_hook; }

  static char16_t* Give(Text text) { return PoolText::CopyOf(text).ValueOr({}).Release(); }
  Status GetAgent(ProvisioningData* data) {
    *data = {
        .version = 12, .user_name = Give(u"al"), .third_text = Give(u"secret"), .url = Give(u"a:")};
    return Status::kSuccess;
  }
  // Its user name is left null. It hands out its texts even when it fails.
  Status GetImage(ProvisioningData* data) {
    *data = {.version = 65535, .third_text = Give(u"secret"), .url = Give(u"i:")};
    return status;
  }
  Status GetPolicy(ProvisioningPolicy* policy) {
    policy->locks = locks;
    return status;
  }
  Status GetSchedule(RecoverySchedule* result, size_t size) {
    EXPECT_EQ(size, 4);
    *result = schedule;
    return status;
  }

  Boolean KeepsEarlierAlarm() { return keeps_earlier_alarm; }
  void AlarmProgrammed() { calls.emplace_back("programmed"); }
  void Prepare() { calls.emplace_back("prepare"); }
  Status Request(size_t action, size_t argument) {
    return Note("request " + std::to_string(action) + " " + std::to_string(argument));
  }
  void Enable(size_t value) { calls.push_back("enable " + std::to_string(value)); }

  template <auto kMethod>
  static constexpr auto kCall = fake::kService<kMethod>;
  using Self = FakePlatform;

  VariableDefaultsRegistryProtocol defaults_registry_{
      kCall<&Self::RegisterDefaults>, kCall<&Self::Operation<1>>, kCall<&Self::Operation<2>>,
      kCall<&Self::Operation<3>>, kCall<&Self::Operation<4>>};
  SettingRegistryProtocol setting_registry_{kCall<&Self::RegisterRows<false>>, nullptr,
                                            kCall<&Self::RegisterRows<true>>};
  VariableFieldAccessProtocol field_access_{kCall<&Self::AccessField<false>>,
                                            kCall<&Self::AccessField<true>>};
  SmmVariableWriterProtocol writer_{nullptr, kCall<&Self::WriteVariable>};
  OsRecoveryDefaultsGateProtocol gate_{kCall<&Self::AllowsHook>};
  OsRecoveryProvisioningProtocol provisioning_{kCall<&Self::GetAgent>,
                                               kCall<&Self::GetImage>,
                                               kCall<&Self::GetPolicy>,
                                               {},
                                               kCall<&Self::GetSchedule>};
  RtcWakeHookProtocol hook_{kCall<&Self::KeepsEarlierAlarm>, kCall<&Self::AlarmProgrammed>};
  ScheduledWakeActionProtocol action_{nullptr, kCall<&Self::Request>, kCall<&Self::Prepare>};
  ScheduledWakeEnableProtocol enable_{kCall<&Self::Enable>};
};

class TidewakeTest : public fake::FirmwareTest {
 protected:
  TidewakeTest() {
    firmware.AtEveryPowerOn([this] { platform.Install(firmware.smm); });
  }

  void Boot() {
    ASSERT_EQ(firmware.Load<Tidewake>(), Status::kSuccess);
    firmware.smm.Lock();
    platform.calls.clear();
  }

  FakePlatform platform;
};

}  // namespace qv::tidewake
