#pragma once

#include "drivers/os-recovery/revanta/revanta.h"
#include "qv/authentication.h"
#include "qv/boot_devices.h"
#include "qv/platform_services.h"
#include "qv/recovery_provisioning.h"
#include "qv/smm_messages.h"
#include "tests/fake/device_paths.h"
#include "tests/fake/dialogs.h"
#include "tests/fake/prompt_services.h"
#include "tests/fake/test.h"

namespace qv::revanta {

using namespace fake;
using testing::ElementsAre;
using testing::IsEmpty;

// The components around the driver. They write what is asked of them into one log.
class Neighbours : public Component<Neighbours> {
 public:
  static constexpr uint8_t kTokenByte = 0x5A;

  void Install(Firmware& firmware) {
    log.clear();
    firmware.protocols.Install(&local_);
    firmware.protocols.Install(&network_);
    firmware.protocols.Install(&provisioning_);
    firmware.protocols.Install(&launcher_);
    firmware.protocols.Install(&authentication_);
    firmware.communication.OnMessage(kOsRecoverySmmMessageGuid, [this](auto body) {
      Serve(*reinterpret_cast<SmmFunctionRequest*>(body.data()));
    });
  }

  // A message reads "function/token byte/type/network flag".
  std::vector<std::string> log;
  // What the step with that entry in the log answers, if not kSuccess.
  std::map<std::string, Status> answers;
  uint32_t token_answer_size = 34;
  std::vector<std::string> records;

 private:
  Status Step(const std::string& name) {
    log.push_back(name);
    return answers.contains(name) ? answers.at(name) : Status::kSuccess;
  }
  Status StepOfApplication(const std::string& name) {
    EXPECT_EQ(Events::Get().tpl(), Tpl::kApplication) << name;
    return Step(name);
  }

  void Serve(SmmFunctionRequest& request) {
    ASSERT_EQ(request.data_size, 34);
    const MutableBytes data(reinterpret_cast<uint8_t*>(request.data), 34);
    EXPECT_THAT(data.first(32), testing::Each(data[0]));
    if (request.function == 4) {
      std::ranges::fill(data, kTokenByte);
      request.data_size = token_answer_size;
      request.status = Status::kSuccess;
      return;
    }
    char text[16];
    snprintf(text, sizeof text, "%d/%02X/%d/%d", request.function, data[0], data[32], data[33]);
    request.status = Step(text);
  }

  static char16_t* InPool(std::u16string_view text) {
    return static_cast<char16_t*>(Memory::Get().PoolCopy(Utf16Z(text)));
  }
  Status GetAgent(ProvisioningData* data) {
    EXPECT_EQ(Memory::Get().TypeOf(data), MemoryType::kRuntimeServicesData);
    data->block.fill('A');
    data->url = InPool(u"http://agent/\u0141");
    return Step("agent data");
  }
  Status GetImage(ProvisioningData* data) {
    data->block.fill('I');
    data->user_name = InPool(u"alice");
    data->third_text = InPool(u"hunter2");
    data->url = InPool(u"http://image");
    return Step("image data");
  }
  Status Launch(const ProvisioningRecord* agent, const ProvisioningRecord* image,
                RecoveryAgentLaunchProtocol* self) {
    EXPECT_EQ(self, &launcher_);
    for (const ProvisioningRecord* record : {agent, image}) {
      records.push_back(std::string(1, static_cast<char>(record->block.back())) + "," +
                        record->user_name + "," + record->third_text + "," + record->url);
    }
    return StepOfApplication("launch");
  }
  Status BootLocalRecovery() { return StepOfApplication("local"); }
  Status Prepare() { return StepOfApplication("prepare"); }
  Status LogIn() { return Step("log in"); }

  LocalRecoveryProtocol local_{kService<&Neighbours::BootLocalRecovery>};
  NetworkBootPrepareProtocol network_{kService<&Neighbours::Prepare>};
  OsRecoveryProvisioningProtocol provisioning_{kService<&Neighbours::GetAgent>,
                                               kService<&Neighbours::GetImage>};
  RecoveryAgentLaunchProtocol launcher_{.Launch = kService<&Neighbours::Launch>};
  PasswordAuthBasicProtocol authentication_{.AuthPromptLockOnFailAlt =
                                                kService<&Neighbours::LogIn>};
};

class RevantaTest : public FirmwareTest {
 protected:
  RevantaTest() {
    firmware.AtEveryPowerOn([this] {
      dialogs.Install();
      popups.Install();
      services.Install();
      neighbours.Install(firmware);
    });
  }

  // `settings` are the four bytes of QvZor. The machine is past End-of-DXE afterwards.
  void Boot(std::string_view settings) {
    firmware.PowerCycle();
    firmware.variables.Set(u"QvZor", kSettingsVariableGuid, Hex(settings));
    ASSERT_OK(firmware.Load<Revanta>());
    firmware.events.SignalGroup(kEndOfDxeEventGroupGuid);
  }

  Status StartRecovery(uint32_t type, const RecoveryToken* token = nullptr) {
    return firmware.protocols.Find<OsRecoveryProtocol>(ImageHandle())
        ->StartRecovery(RecoveryType{type}, token);
  }

  Blob FlashFile(const Guid& file) {
    return Path(DevicePathBytes(
                    firmware.protocols.Find(DevicePathProtocol::kGuid, firmware.flash.handle())),
                FirmwareFileNode{.file = file});
  }

  MessageDialogs dialogs;
  PopupDialogs popups;
  PromptServices services;
  Neighbours neighbours;
  std::vector<std::string>& log = neighbours.log;
};

}  // namespace qv::revanta
