#include "tests/host/drivers/setup-pages/fixture.h"

#include "lib/ifr/config_string.h"
#include "lib/uefi/format.h"
#include "qv/authentication.h"
#include "qv/smm_messages.h"
#include "qv/token_spaces.h"

namespace qv::setup_pages {

using namespace std::string_literals;

struct Surroundings::Members {
  static Status EFIAPI Register(uint64_t question, QuestionHandler handler) {
    Get().handlers.emplace(question, handler);
    return Status::kSuccess;
  }
  static Status EFIAPI GetHandler(uint64_t question, QuestionHandler* handler) {
    const size_t count = Get().handlers.count(question);
    if (count == 0) return Status::kNotFound;
    size_t& next = Get().next_handler_;
    *handler = std::next(Get().handlers.lower_bound(question), next)->second;
    next = (next + 1) % count;
    return next == 0 ? Status::kSuccess : Status::kVolumeFull;
  }
  static Boolean EFIAPI Submit() { return Get().restart; }
  static Status EFIAPI SetItem(SettingItem item, const char16_t* text) {
    Get().items[static_cast<uint32_t>(item)] = text;
    return Status::kSuccess;
  }

  static Status EFIAPI BlockToConfig(HiiConfigRoutingProtocol*, const char16_t*,
                                     const uint8_t* block, size_t size, char16_t** results,
                                     const char16_t**) {
    *results = TRY(ifr::BlockToElements({block, size})).Release();
    return Status::kSuccess;
  }
  // Like the real one, it answers with the index of the last byte that it changed.
  static Status EFIAPI ConfigToBlock(HiiConfigRoutingProtocol*, const char16_t* configuration,
                                     uint8_t* block, size_t* size, const char16_t**) {
    const Text text = configuration;
    return ifr::ElementsToBlock(text.substr(text.find(u"OFFSET")), {block, (*size)--});
  }

  template <char16_t kKind>
  static Status EFIAPI Defaults(const SetupDefaultsRequest* request) {
    EXPECT_EQ(request->count, 1);
    EXPECT_EQ(request->entries->item, 4U);
    std::u16string entry = u"defaults "s + kKind;
    if (const auto* data = static_cast<const char16_t*>(request->entries->data)) {
      entry += u' ' +
               std::u16string(data, Pcds::Get().Value<uint32_t>({kSetupPcdTokenSpaceGuid, 1}) / 2);
    }
    Get().log.push_back(entry);
    return Status::kSuccess;
  }

  // A record's handle is the first letter of its name.
  static const std::u16string& NameOf(UserHandle user) {
    return Get().passwords.lower_bound(std::u16string(1, user))->first;
  }
  static Status EFIAPI FindUsers(const char16_t* name, const char16_t*, size_t*, UserRecord* record,
                                 size_t* count) {
    *count = Get().passwords.count(name);
    record->handle = name[0];
    if (Get().key_search && Text(name) == u"VaveLocalUser1") return *Get().key_search;
    return *count != 0 ? Status::kSuccess : Status::kNotFound;
  }
  static Status EFIAPI Create(const char16_t* name, const char16_t* password, uint32_t*) {
    Get().log.push_back(u"create "s + name + u' ' + password);
    return Get().store_answer;
  }
  static Status EFIAPI Change(UserHandle user, CredentialKind, const char16_t* proof,
                              const char16_t* password) {
    Get().log.push_back(u"change " + NameOf(user) + u' ' + proof + u' ' + password);
    return Get().store_answer;
  }
  static Boolean EFIAPI Remove(UserHandle user) {
    Get().log.push_back(u"remove " + NameOf(user));
    return true;
  }
  static Boolean EFIAPI Verify(UserHandle user, CredentialKind, CredentialForm,
                               const void* password, size_t size) {
    return BlobAt(password, size) == Utf16(Get().passwords.at(NameOf(user)));
  }
  static Status EFIAPI BeginChange() { return Status::kAlreadyStarted; }
  static Status EFIAPI EndChange(Boolean keep) {
    Get().log.emplace_back(keep ? u"keep" : u"drop");
    return Status::kSuccess;
  }
  static Status EFIAPI OnChanged(const char16_t* name, Boolean is_set) {
    Get().log.push_back((is_set ? u"now set: "s : u"now unset: "s) + name);
    return Status::kSuccess;
  }
  static Status EFIAPI ProveByKey(Boolean) { return Get().key_proof; }

  static Status EFIAPI AskPassword(const char16_t*, uint8_t, const char16_t* const* lines, size_t,
                                   uint16_t, uint16_t* length, char16_t** password) {
    Get().prompts.emplace_back(lines[0]);
    if (Get().typed.empty()) return Status::kAborted;
    const std::u16string text = Get().typed.front();
    Get().typed.pop_front();
    *length = text.size();
    // Without a NUL, which nothing promises.
    *password =
        text.empty() ? nullptr : static_cast<char16_t*>(Memory::Get().PoolCopy(Utf16(text)));
    return text.empty() || *password ? Status::kSuccess : Status::kOutOfResources;
  }
  static Status EFIAPI ShowMessage(const char16_t*, uint8_t count, const char16_t* const* lines,
                                   uint8_t, const char16_t* const*, size_t, size_t) {
    Get().policy_lines.assign(lines, lines + count);
    return Status::kSuccess;
  }
};

void Surroundings::Install(Firmware& firmware) {
  using M = Members;
  static const SetupCallbackRegistryProtocol kRegistry{M::Register, {}, M::GetHandler};
  static const SetupSubmitProtocol kSubmit{M::Submit, M::Submit};
  static const SettingStringProtocol kItems{M::SetItem};
  static const HiiConfigRoutingProtocol kRouting{.BlockToConfig = M::BlockToConfig,
                                                 .ConfigToBlock = M::ConfigToBlock};
  static const SetupDefaultsProtocol kDefaults{M::Defaults<u'0'>, M::Defaults<u'1'>,
                                               M::Defaults<u'2'>, M::Defaults<u'3'>};
  static const PasswordStoreProtocol kStore{.CreatePassword = M::Create,
                                            .ChangePassword = M::Change,
                                            .RemoveUser = M::Remove,
                                            .VerifyCredential = M::Verify,
                                            .FindUsers = M::FindUsers,
                                            .BeginChange = M::BeginChange,
                                            .EndChange = M::EndChange};
  static const PasswordChangedProtocol kChanged{{}, M::OnChanged};
  static const PasswordAuthProtocol kAuthentication{{}, nullptr, M::ProveByKey};
  static const PasswordPromptProtocol kPrompt{M::AskPassword, M::ShowMessage};
  [&](const auto&... services) { (firmware.protocols.Install(&services), ...); }(
      kRegistry, kSubmit, kItems, kRouting, kDefaults, kStore, kChanged, kAuthentication, kPrompt);

  firmware.communication.OnMessage(PlatformQuerySmmMessage::kGuid,
                                   [this](std::span<uint8_t> body) { body[1] = jumper_answer; });
  firmware.communication.OnMessage(FactoryWriteRequest::kGuid, [this](std::span<uint8_t> body) {
    log.push_back(u"factory "s + char16_t(u'0' + body[0]) + u' ' +
                  RecordIn<const char16_t*>(body, 8));
    CopyMemBounded(body.subspan(16), BytesOf(factory_answer));
  });

  handlers.clear();
  items.clear();
  passwords.clear();
  key_search.reset();
  typed.clear();
  prompts = policy_lines = log = {};
  store_answer = key_proof = factory_answer = Status::kSuccess;
}

void PanelryTest::Equip() {
  around.Install(firmware);
  dialogs.Install();
  browser.Install();
  prompt_services.Install();
  browser.copies[u"QV_SecurityOptions"] = Blob(16);
}

Status PanelryTest::Act(QuestionId question) {
  IfrTypeValue value{};
  BrowserActionRequest request{};
  return Access().Callback(&Access(), BrowserAction::kChanged, question, IfrType::kAction, &value,
                           &request);
}

Status PanelryTest::Save(Text name, const Guid& vendor, const Blob& value) {
  std::u16string configuration = ConfigHeader(name, vendor);
  for (size_t i = 0; i < value.size(); ++i)
    configuration += Format<40>(u"&OFFSET=%04x&WIDTH=0001&VALUE=%02x", i, value[i]).view();
  const char16_t* progress = nullptr;
  return Access().RouteConfig(&Access(), configuration.c_str(), &progress);
}

std::u16string ConfigHeader(Text name, const Guid& vendor) {
  std::u16string header = u"GUID=";
  for (const uint8_t byte : vendor.bytes) header += Format<2>(u"%02x", byte).view();
  header += u"&NAME=";
  for (const char16_t character : name) header += Format<4>(u"%04x", character).view();
  return header + u"&PATH=00";
}

}  // namespace qv::setup_pages
