// The compiled form packages, read the way a form browser reads them.
#include <map>
#include <set>
#include <sstream>

#include "drivers/setup-pages/strings.h"
#include "lib/ifr/opcodes.h"
#include "lib/ifr/varstores.h"
#include "lib/uefi/dxe/hii.h"
#include "qv/factory.h"
#include "qv/settings.h"
#include "qv/setup_form_packages.h"
#include "tests/fake/test.h"

namespace qv::setup_pages {
namespace {

using ifr::Op;
using ifr::Opcode;
using testing::UnorderedElementsAre;

constexpr const Platform* kPlatforms[] = {&kFirstPlatform, &kSecondPlatform, &kThirdPlatform};

ifr::Opcodes OpcodesOf(Bytes package) {
  return ifr::Opcodes(ifr::FindFormSet(ifr::Packages(package)));
}

std::vector<Bytes> AllPackages(const Platform& platform) {
  const SetupFormPackages& forms = SetupFormPackagesOf(platform);
  return {forms.main, forms.security, forms.advanced, forms.uefi_drivers};
}

ifr::VarstoreList VarstoresOf(const Platform& platform) {
  ifr::VarstoreList list;
  for (const Bytes package : AllPackages(platform)) {
    EXPECT_OK(ifr::MergeVarstores(ifr::FindFormSet(ifr::Packages(package)), list));
  }
  return list;
}

std::optional<ifr::Question> QuestionOf(const Op& op) {
  const std::set kQuestions = {Opcode::kOneOf, Opcode::kCheckBox, Opcode::kNumeric, Opcode::kAction,
                               Opcode::kRef};
  if (!kQuestions.contains(op.code())) return std::nullopt;
  return LoadWholeRecord<ifr::Question>(op.bytes(), sizeof(ifr::OpcodeHeader));
}

// Bytes by variable name and offset, as in {"PwDisplay[1]", 1}.
using Values = std::map<std::string, unsigned>;

enum class Look { kAbsent, kHidden, kGrey, kNormal };

// Evaluates the conditions of one form set. A byte that is not given reads as zero.
class Viewer {
 public:
  Viewer(Bytes package, Values values) : package_(package) {
    std::map<VarStoreId, std::string> names;
    for (const Op op : OpcodesOf(package)) {
      if (const auto varstore = op.As<ifr::VarstoreOp>()) {
        names[VarStoreId{varstore->id}] =
            reinterpret_cast<const char*>(op.After<ifr::VarstoreOp>().data());
      } else if (const auto question = QuestionOf(op)) {
        const std::string byte =
            names[VarStoreId{question->varstore}] + "[" + std::to_string(question->offset) + "]";
        answers_[QuestionId{question->id}] = values[byte];
      }
    }
  }

  // Of the best-off line whose prompt is one of `prompts`.
  Look LookOf(const std::set<StringId>& prompts) {
    Look best = Look::kAbsent;
    for (const Op op : OpcodesOf(package_)) {
      Evaluate(op);
      const bool is_line =
          QuestionOf(op) || op.code() == Opcode::kText || op.code() == Opcode::kSubtitle;
      if (is_line && prompts.contains(Operand(op, 0))) best = std::max(best, CurrentLook());
      if (op.bytes()[1] & static_cast<uint8_t>(ifr::Scope::kOpen)) scopes_.push_back(op.code());
    }
    return best;
  }

 private:
  static uint16_t Operand(const Op& op, size_t index) {
    return fake::RecordIn<uint16_t>(op.bytes(), sizeof(ifr::OpcodeHeader) + 2 * index);
  }
  static bool IsConditional(Opcode code) {
    return code == Opcode::kSuppressIf || code == Opcode::kGrayOutIf;
  }

  unsigned Pop() {
    const unsigned top = stack_.back();
    stack_.pop_back();
    return top;
  }

  // A condition's result stays on the stack until its scope ends.
  void Evaluate(const Op& op) {
    switch (op.code()) {
      case Opcode::kTrue:
        return stack_.push_back(true);
      case Opcode::kUint16:
        return stack_.push_back(Operand(op, 0));
      case Opcode::kQuestionValue:
        return stack_.push_back(answers_.at(Operand(op, 0)));
      case Opcode::kQuestionEquals:
        return stack_.push_back(answers_.at(Operand(op, 0)) == Operand(op, 1));
      case Opcode::kNot:
        return stack_.push_back(!Pop());
      case Opcode::kAnd:
        return stack_.push_back(Pop() & Pop());
      case Opcode::kOr:
        return stack_.push_back(Pop() | Pop());
      case Opcode::kLessThan: {
        const unsigned right = Pop();
        return stack_.push_back(Pop() < right);
      }
      case Opcode::kEnd:
        if (IsConditional(scopes_.back())) Pop();
        return scopes_.pop_back();
      default:
        return;
    }
  }

  Look CurrentLook() const {
    Look look = Look::kNormal;
    size_t depth = 0;
    for (const Opcode scope : scopes_) {
      if (!IsConditional(scope) || !stack_.at(depth++)) continue;
      look = std::min(look, scope == Opcode::kSuppressIf ? Look::kHidden : Look::kGrey);
    }
    return look;
  }

  Bytes package_;
  std::map<QuestionId, unsigned> answers_;
  std::vector<unsigned> stack_;
  std::vector<Opcode> scopes_;
};

class FormsTest : public fake::FirmwareTest {
 protected:
  Look LookOf(std::u16string_view prompt, Values values,
              const Platform& platform = kSecondPlatform) {
    HiiPackageList texts;
    EXPECT_OK(texts.Add({}, {strings::kPackages}));
    std::set<StringId> ids;
    for (const auto& [id, text] : firmware.hii.lists().at(texts.handle()).languages[0].strings) {
      if (text == prompt) ids.insert(id);
    }
    values.insert({"SetupMiscMemFlags[0]", 1});
    Look best = Look::kAbsent;
    for (const Bytes package : AllPackages(platform)) {
      best = std::max(best, Viewer(package, values).LookOf(ids));
    }
    return best;
  }
};

constexpr char kVarstores[] =
    "A3521D6A:1 A8F1FED6:1 AdminAtPowerOnAuthPolicy:1 AfterPowerLoss:1 AmdSecurityPatch:8 "
    "ArdentineGbeConfig:1 B72460CE:1 B7286D6C:1 VaveConfiguration:2 BiosDataLock:1 "
    "BiosFeatureMajorMinorVersion:6 BiosPowerOn:11 BiosRollback:1 BlockSidAuthSetup:2 "
    "ConfigChangePrompt:14 CpuPwrMgmt:2 DashControl:1 DeviceGuardState:1 DustFilterSetup:2 "
    "EA43BE5C:2 ExpansionSlotConfig:7 ExpansionSlotInfo:14 ExtendedDHCPTimeout:1 "
    "ExUsbPortConfig:86 ExUsbPortImplementation:30 HddOptions:2 IgdPolicy2Setup:17 "
    "IncreaseIdleFanSpeed:2 InternalUSBImplement:1 InternalUSBPortConfig:1 "
    "IntrusionDetectionConfiguration:2 J63Configuration:1 KestraneDriverSetup:4 "
    "LegacyPortOptions:6 LidmoorInfo:4 LockLegacyResources:8 MediaCardReaderConfig:2 "
    "MediaCardReaderImplemented:1 MudAndSysIdsDisplay:2 PciePwrMgmt:1 PlatformPortOptions:1 "
    "PlatformSupport:39 PlatfromMiscBuiltInDeviceOptions:3 PlatfromMiscDeviceConfigurations:2 "
    "PowerButtonOverrideConfig:1 PwDisplay:2 PwrOnFromKBPort:1 QV_ArdentineSetup:6 "
    "QV_AudioAlert:2 QV_BootOptions:6 QV_DeviceOptions:5 QV_Diskward:12 QV_FwUpdate:1 "
    "QV_GptSaveRestore:2 QV_GraphicsConfiguration:2 QV_LegacyBootOrder:104 "
    "QV_MbrGptRecoveryPolicy:1 QV_MbrSaveRestore:2 QV_SecurityOptions:16 QV_SetupLanguage:2 "
    "QV_TAGS:324 QV_UefiBootOrder:104 QV_UsbTypeCController:2 QV_UsbTypeCCount:1 "
    "QvBiosAuditLogOptions:1 QvCpuFlags:6 QvNetBiosUpdateAutomaticSetting:1 "
    "QvNetBiosUpdateForceCheckOnNextReboot:1 QvNetBiosUpdateFrequencyType:1 "
    "QvNetBiosUpdateServerBaseSourceType:1 QvNetBiosUpdateServerBaseUserDefinedUrl:512 "
    "QvNetUpdateBiosViaNetwork:1 QvNetworkTransferOptDataTransferTimeout:2 "
    "QvNetworkTransferOptDnsOptions:1 QvNetworkTransferOptForceHttpNoCache:1 "
    "QvNetworkTransferOptIpConfigMethods:1 QvNetworkTransferOptProxyServer:512 "
    "QvNetworkTransferOptStaticGateway:512 QvNetworkTransferOptStaticIp:512 "
    "QvNetworkTransferOptStaticMask:512 QvNetworkTransferOptUseProxy:1 QvOsRecoveryOptionsName:1 "
    "QvRemoteDiagnosticsLastExecutionData:274 QvRemoteDiagnosticsSettings:2053 QvStorageEnable:6 "
    "QvZor:4 RestoreApplyDisplay:4 S5MaxPowerSavings:1 SataPowerManagement:1 "
    "SecurePlatformManagementDisplay:3 SecurityMemFlags:10 SerrDisableOptions:2 SetupMemFlags:5 "
    "SetupMiscMemFlags:6 SystemAudioDevice:4 SystemAudioInfo:4 TheftRecoveryState:1 "
    "TheftRecoveryUserDisable:2 TpmOptions:4 TpmPolicy:1 UCSIOption:2 UefiCaAllowDisable:1 "
    "UefiCAState:1 UmaVideoMemory:13 UniqueSleepStateBlinkRatesOptions:1 VeskConfiguration:1 "
    "VTx:2 WirelessDevs:32 BuildId:112 DashCtrlFbFactoryConfigFlags:1 E83D2AA9:16 "
    "FactoryConfig:500 FactoryConfigFlags:26 QV_MUD:390 QvNetworkTransferOptDns:512 ";

TEST_F(FormsTest, DeclareTheVarstoresOfTheirPlatform) {
  const std::set<std::string> lacking[] = {
      {"QvZor:4", "QvOsRecoveryOptionsName:1", "VeskConfiguration:1"},
      {"DashCtrlFbFactoryConfigFlags:1"},
      {}};
  for (const Platform* platform : kPlatforms) {
    std::set<std::string> expected;
    std::istringstream words(kVarstores);
    for (std::string word; words >> word;) {
      if (!lacking[platform->number - 1].contains(word)) expected.insert(word);
    }
    std::set<std::string> declared;
    std::map<std::string, size_t> in_namespace;
    for (const ifr::Varstore& varstore : VarstoresOf(*platform)) {
      declared.insert(fake::ToString(varstore.name) + ":" + std::to_string(varstore.size()));
      ++in_namespace[fake::ToString(varstore.vendor)];
    }
    EXPECT_THAT(declared, testing::ContainerEq(expected));
    EXPECT_EQ(in_namespace[fake::ToString(kFactoryVariableGuid)], platform->number == 2 ? 5 : 6);
    EXPECT_EQ(in_namespace["6718CECF-D788-11E3-A200-78E7D1AF36D1"], 1);
  }
}

TEST_F(FormsTest, DeclareTheDefaultsThatOtherDriversRelyOn) {
  ifr::VarstoreList varstores = VarstoresOf(kSecondPlatform);
  const std::pair<Text, const char*> cases[] = {
      {u"QV_BootOptions", "01 00 00 00 01 01"},
      {u"QV_SecurityOptions", "0800 0000000000000000000000000000"},
      {u"QV_DeviceOptions", "01 01 00 00 00"},
      {u"LegacyPortOptions", "01 01 01 01 01 01"},
      {u"TpmOptions", "01 00 00 00"},
      {u"QvZor", "01 01 01 01"},
      {u"EA43BE5C", "00 00"},
      {u"PwrOnFromKBPort", "00"},
  };
  for (const auto& [name, defaults] : cases) {
    EXPECT_THAT(ifr::FindVarstore(varstores, name, kSettingsVariableGuid)->defaults,
                fake::IsBytes(defaults))
        << fake::ToString(name);
  }
}

TEST_F(FormsTest, EveryFormIsThereAndIsLinkedTo) {
  const std::set<FormId> expected[] = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0x8011, 0x8013},
      {1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0x9420},
      {1, 2, 5, 6, 7, 8, 9, 11, 12, 13, 15, 18, 0x8004, 0x8014},
      {1},
  };
  for (const Platform* platform : kPlatforms) {
    const std::vector<Bytes> packages = AllPackages(*platform);
    for (size_t i = 0; i < packages.size(); ++i) {
      std::set<FormId> forms;
      std::set<FormId> linked = {1};
      for (const Op op : OpcodesOf(packages[i])) {
        if (const auto form = op.As<ifr::FormOp>()) forms.insert(FormId{form->id});
        if (const auto link = op.As<ifr::RefOp>()) linked.insert(FormId{link->form});
      }
      EXPECT_EQ(linked, forms);
      const bool lacks_oriskel = platform->number == 1 && i == 2;
      if (lacks_oriskel) EXPECT_TRUE(forms.insert(15).second);
      EXPECT_EQ(forms, expected[i]);
    }
  }
}

TEST_F(FormsTest, EachFormHasItsTitle) {
  using Titles = std::map<FormId, std::u16string>;
  HiiPackageList texts;
  ASSERT_OK(texts.Add({}, {strings::kPackages}));
  const auto titles = [&](Bytes package) {
    Titles by_form;
    for (const Op op : OpcodesOf(package)) {
      if (const auto form = op.As<ifr::FormOp>())
        by_form[FormId{form->id}] = firmware.hii.String(texts.handle(), form->title).value();
    }
    return by_form;
  };
  const SetupFormPackages& forms = SetupFormPackagesOf(kSecondPlatform);
  EXPECT_EQ(titles(forms.main), (Titles{{1, u"Main"},
                                        {2, u"System Information"},
                                        {3, u"ADVANCED SYSTEM INFORMATION"},
                                        {4, u"Ignore Changes and Exit"},
                                        {5, u"Apply Factory Defaults and Exit"},
                                        {6, u"Apply Custom Defaults and Exit"},
                                        {7, u"Set Machine Unique Data"},
                                        {8, u"System IDs"},
                                        {9, u"Replicated Setup"},
                                        {10, u"Update System BIOS"},
                                        {11, u"Save Custom Defaults"},
                                        {12, u"Change Date And Time"},
                                        {13, u"BIOS Event Log"},
                                        {14, u"View BIOS Event Log"},
                                        {0x8011, u"BIOS Update Preferences"},
                                        {0x8013, u"Network Configuration Settings"}}));
  EXPECT_EQ(titles(forms.security), (Titles{{1, u"Password Settings"},
                                            {2, u"Password Policies"},
                                            {3, u"TPM Embedded Security"},
                                            {7, u"Restore Security Settings to Factory Defaults"},
                                            {8, u"Select a Drive"},
                                            {9, u"Diskward Security Options"},
                                            {10, u"Select a Drive"},
                                            {11, u"BIOS Ardentine"},
                                            {12, u"Hard Drive Utilities"},
                                            {13, u"Secure Platform Management (SPM)"},
                                            {14, u"Diskward Security Options"},
                                            {15, u"Administrator Authentication Policies"},
                                            {0x9420, u"Lidmoor"}}));
  EXPECT_EQ(titles(forms.advanced), (Titles{{1, u"Advanced"},
                                            {2, u"Boot Options"},
                                            {5, u"System Options"},
                                            {6, u"Built-In Device Options"},
                                            {7, u"Port Options"},
                                            {8, u"Option ROM Launch Policy"},
                                            {9, u"Graphics Configuration"},
                                            {11, u"Secure Boot Configuration"},
                                            {12, u"Scheduled Power-On"},
                                            {13, u"Display Language"},
                                            {15, u"QV Oriskel"},
                                            {18, u"Update Network Settings"},
                                            {0x8004, u"Power Management Options"},
                                            {0x8014, u"Remote QV Trelvane"}}));
}

TEST_F(FormsTest, LabelsStandWhereOtherDriversLookForThem) {
  const auto labels = [](Bytes package) {
    std::map<FormId, std::vector<int>> by_form;
    FormId current = 0;
    for (const Op op : OpcodesOf(package)) {
      if (const auto form = op.As<ifr::FormOp>()) current = form->id;
      const auto label = op.As<ifr::ExtensionOp>();
      if (label && label->kind == ifr::ExtensionOp::Kind::kLabel)
        by_form[current].push_back(+label->number);
    }
    return by_form;
  };
  using Labels = std::map<FormId, std::vector<int>>;
  const SetupFormPackages& forms = SetupFormPackagesOf(kFirstPlatform);
  EXPECT_EQ(labels(forms.main), (Labels{{3, {0x0F, 0xFFFF}}, {14, {0x0E, 0xFFFF}}}));
  EXPECT_EQ(labels(forms.security), (Labels{{8, {0x0A, 0xFFFF}}, {10, {1, 2}}}));
  EXPECT_EQ(labels(forms.advanced), (Labels{{1, {1, 0xFFFF}},
                                            {2, {4, 0xFFFF, 3, 0xFFFF}},
                                            {6, {0x3F, 0xFFFF}},
                                            {7, {0x86F0, 0xFFFF}},
                                            {9, {0x0A, 0xFFFF}}}));
}

TEST_F(FormsTest, ExactlyTheQuestionsWithHandlersAreInteractive) {
  const std::pair<int, int> ranges[] = {
      {0x000F, 0x000F}, {0x0013, 0x0018}, {0x0022, 0x0022}, {0x007A, 0x007A}, {0x1001, 0x1010},
      {0x2000, 0x2000}, {0x2005, 0x2005}, {0x2014, 0x2018}, {0x201A, 0x202A}, {0x2030, 0x2030},
      {0x3002, 0x3005}, {0x3010, 0x3010}, {0x3017, 0x3017}, {0x3019, 0x3019}, {0x301B, 0x301B},
      {0x3028, 0x302D}, {0x3108, 0x3108}, {0x310A, 0x310B}, {0x7002, 0x7003}, {0x7005, 0x700B},
      {0x700E, 0x700E}, {0x7100, 0x7101}, {0x7103, 0x7106}, {0x9400, 0x9407}, {0x940A, 0x940B},
      {0x9518, 0x9518}, {0xF001, 0xF001}};
  for (const Platform* platform : kPlatforms) {
    std::set<int> expected;
    for (const auto& [first, last] : ranges) {
      for (int id = first; id <= last; ++id) expected.insert(id);
    }
    if (platform->number == 1) expected.erase(0x2029);
    std::set<int> interactive;
    std::set<int> plain_with_fixed_id;
    for (const Bytes package : AllPackages(*platform)) {
      for (const Op op : OpcodesOf(package)) {
        const std::optional<ifr::Question> question = QuestionOf(op);
        if (!question || (question->id & 0xF000) == 0x4000) continue;
        (question->flags & ifr::Question::kCallback ? interactive : plain_with_fixed_id)
            .insert(+question->id);
      }
    }
    EXPECT_THAT(interactive, testing::ContainerEq(expected));
    EXPECT_THAT(plain_with_fixed_id,
                UnorderedElementsAre(0x3001, platform->number == 3 ? 127 : 0x8001));
  }
}

TEST_F(FormsTest, FlagsHideAndGreyTheirLines) {
  using enum Look;
  // How a line looks while a byte is 0, and while it is 1.
  const struct {
    Text prompt;
    const char* byte;
    Look when_zero, when_one;
    Values others;
  } cases[] = {
      {u"CD-ROM Boot", "SetupMiscMemFlags[0]", kGrey, kNormal},
      {u"Create BIOS Administrator Password", "SetupMiscMemFlags[1]", kNormal, kHidden},
      {u"Change POST Power-On Password", "SetupMiscMemFlags[2]", kHidden, kNormal},
      {u"Fast Boot", "SetupMiscMemFlags[2]", kNormal, kGrey},
      {u"Fast Boot", "SetupMiscMemFlags[4]", kNormal, kGrey},
      {u"Unprovision SPM", "SetupMiscMemFlags[5]", kNormal, kGrey},
      {u"System Board ID", "SetupMemFlags[2]", kHidden, kNormal},
      {u"Clear TPM", "SecurityMemFlags[0]", kGrey, kNormal},
      {u"Set Machine Unique Data", "SecurityMemFlags[7]", kHidden, kNormal},
      {u"Network Controller Configuration Restore", "SecurityMemFlags[7]", kNormal, kHidden},
      {u"Ready BIOS for Device Guard Use", "SecurityMemFlags[7]", kGrey, kNormal},
      {u"Clear Secure Boot keys", "SecurityMemFlags[9]", kGrey, kNormal},
      {u"Enable MS UEFI CA key",
       "QV_SecurityOptions[9]",
       kNormal,
       kGrey,
       {{"SecurityMemFlags[9]", 1}}},
      {u"Legacy Boot Order", "QV_SecurityOptions[7]", kGrey, kNormal},
      {u"System IDs", "MudAndSysIdsDisplay[1]", kNormal, kGrey},
      {u"Apply Custom Defaults and Exit", "RestoreApplyDisplay[2]", kNormal, kGrey},
      {u"Create POST Power-On Password", "PwDisplay[1]", kNormal, kGrey},
      {u"Processor 2", "QvCpuFlags[1]", kHidden, kNormal},
      {u"Super I/O Firmware Version", "PlatformSupport[16]", kNormal, kHidden},
      {u"Parallel Port B", "PlatformSupport[23]", kHidden, kNormal},
      {u"TPM Embedded Security", "PlatformSupport[24]", kHidden, kNormal},
      {u"TPM Embedded Security",
       "FactoryConfigFlags[4]",
       kNormal,
       kHidden,
       {{"PlatformSupport[24]", 1}}},
      {u"Clear Password Jumper", "PlatformSupport[27]", kHidden, kNormal},
      {u"BIOS Update Preferences", "FactoryConfigFlags[14]", kNormal, kHidden},
      {u"Audio Alerts During Boot", "QV_AudioAlert[1]", kHidden, kNormal},
      {u"Deactivate QV Velmora", "VeskConfiguration[0]", kGrey, kNormal},
  };
  for (auto test : cases) {
    SCOPED_TRACE(fake::ToString(test.prompt) + " by " + test.byte);
    test.others[test.byte] = 0;
    EXPECT_EQ(LookOf(test.prompt, test.others), test.when_zero);
    test.others[test.byte] = 1;
    EXPECT_EQ(LookOf(test.prompt, test.others), test.when_one);
  }

  const Values dash_hidden = {{"DashCtrlFbFactoryConfigFlags[0]", 1}};
  EXPECT_EQ(LookOf(u"AMD DASH", dash_hidden, kSecondPlatform), kNormal);
  EXPECT_EQ(LookOf(u"AMD DASH", dash_hidden, kThirdPlatform), kHidden);
  EXPECT_EQ(LookOf(u"Hardware enabled Spectre Variant 2 Mitigation", {}, kFirstPlatform), kAbsent);
  EXPECT_EQ(LookOf(u"Deactivate QV Velmora", {{"VeskConfiguration[0]", 2}}), kHidden);

  // The third memory line of the second array.
  const Bytes main = SetupFormPackagesOf(kFirstPlatform).main;
  EXPECT_EQ(Viewer(main, {{"QvCpuFlags[4]", 2}}).LookOf({534}), kHidden);
  EXPECT_EQ(Viewer(main, {{"QvCpuFlags[4]", 3}}).LookOf({534}), kNormal);
}

}  // namespace
}  // namespace qv::setup_pages
