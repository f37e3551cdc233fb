// Keyhold among scripted dialogs, a password store, keyboard layouts and a fingerprint reader.
#pragma once

#include "drivers/authentication/keyhold.h"
#include "qv/keyboard_layout.h"
#include "qv/settings.h"
#include "tests/fake/dialogs.h"
#include "tests/fake/graphics.h"
#include "tests/fake/password_store.h"
#include "tests/fake/prompt_services.h"
#include "tests/fake/test.h"

namespace qv::authentication {

using namespace fake;
using namespace testing;
using Member = ShownBox::Member;

inline const StoredUser kAdmin{u"AdminPW", u"admin-secret"};
inline const StoredUser kPowerOn{u"PowerOnPW", u"power-secret"};
inline const StoredUser kKey{u"VaveLocalUser1", u"31415926"};
inline const StoredUser kAnn{u"ann", u"secret-of-ann", u"works", 2, Blob(128, 0xA1)};
inline const StoredUser kBob{u"bob", u"secret-of-bob", u"works", 1, Blob(128, 0xB0)};
inline const DialogAnswer kWrong = Typed(u"wrong-guess");

inline DialogAnswer PasswordOf(const StoredUser& user) { return Typed(user.password); }

// Layout n has a GUID that starts with the byte n. The third one is current.
class Keyboard : public Component<Keyboard> {
 public:
  void Install() {
    static constexpr KeyboardLayoutListProtocol kList{
        .GetDomainUserLayouts = kService<&Keyboard::List<2>>,
        .GetBiosUserLayouts = kService<&Keyboard::List<3>>};
    static constexpr KeyboardLayoutSwitchProtocol kSwitch{
        kService<&Keyboard::Current>, kService<&Keyboard::Select>,
        kService<&Keyboard::SelectByIndex>, kService<&Keyboard::Restore>};
    calls.clear();
    Protocols::Get().Install(&kList);
    Protocols::Get().Install(&kSwitch);
  }

  std::vector<std::string> calls;
  Status switch_status = Status::kSuccess;

 private:
  static Guid GuidOf(uint8_t layout) { return RecordIn<Guid>(Blob{layout}); }

  template <size_t kCount>
  Status List(KeyboardLayoutEntry* entries, size_t* count) {
    if (std::exchange(*count, kCount) < kCount) return Status::kBufferTooSmall;
    const char16_t* names[] = {u"English", u"German", u"French"};
    for (uint8_t i = 0; i < kCount; ++i) {
      entries[i] = {GuidOf(i), static_cast<char16_t*>(Memory::Get().PoolCopy(Utf16Z(names[i])))};
    }
    return Status::kSuccess;
  }
  Status Current(Guid* layout) {
    *layout = GuidOf(2);
    return Status::kSuccess;
  }
  Status Select(const Guid* layout) { return Log("pick " + std::to_string(BlobOf(*layout)[0])); }
  Status SelectByIndex(uint32_t index) { return Log("index " + std::to_string(index)); }
  Status Restore() { return Log("default"); }
  Status Log(std::string call) {
    calls.push_back(std::move(call));
    return switch_status;
  }
};

// One call of the reader.
struct Capture {
  Blob finger;
  // Reported one after the other. The screen gives `answer` to the first.
  std::vector<uint8_t> progress{0};
  Status answer = Status::kNotReady;
  uint64_t selected = 0;
  Blob picture;
  // In place of what follows from the fields above.
  std::optional<uint16_t> result;
  Status status = Status::kSuccess;
};
inline Capture Picking(uint64_t item) { return {.answer = Status::kSuccess, .selected = item}; }

class Reader : public Component<Reader> {
 public:
  void Install() {
    static constexpr FingerprintSensorProtocol kSensor{kService<&Reader::Read>};
    static constexpr FingerprintScreenProtocol kScreen{kService<&Reader::Show>};
    screens.clear();
    Protocols::Get().Install(&kSensor);
    Protocols::Get().Install(&kScreen);
  }

  std::deque<Capture> script;
  std::vector<ShownBox> screens;

 private:
  static uint8_t* PoolCopy(const Blob& bytes) {
    return bytes.empty() ? nullptr : static_cast<uint8_t*>(Memory::Get().PoolCopy(bytes));
  }

  Status Read(size_t, size_t, CaptureResult* result, uint8_t** sample, uint32_t* sample_size,
              uint16_t* template_count, uint8_t** templates, uint8_t** details,
              CaptureCallback callback, size_t, size_t) {
    if (script.empty()) throw WaitsForever("nobody comes to the reader");
    now_ = script.front();
    script.pop_front();
    *result = CaptureResult{now_.result.value_or(now_.finger.empty() ? 6 : 0)};
    for (const uint8_t code : now_.progress) {
      if (callback(CaptureProgress{code}, PoolCopy(now_.picture)) != Status::kAborted) continue;
      *result = CaptureResult::kStopped;
      return Status::kSuccess;
    }
    if (now_.finger.empty()) return now_.status;
    *sample = PoolCopy(now_.finger);
    *sample_size = *sample ? now_.finger.size() : 0;
    *templates = PoolCopy(now_.finger);
    *details = PoolCopy({1});
    *template_count = 1;
    return now_.status;
  }

  Status Show(const char16_t* title, const DialogPictureRecord* picture, size_t,
              const FingerprintItemRecord* const* items, DialogLineList lines, uint16_t*,
              uint64_t* selected, Boolean show_items) {
    ShownBox& screen = screens.emplace_back();
    screen.title = title;
    screen.picture = BlobAt(picture->bmp, picture->size);
    for (; *lines; ++lines) screen.lines.push_back(std::u16string((*lines)->text));
    for (; show_items && *items; ++items) screen.items.emplace_back(CText((*items)->text));
    *selected = now_.selected;
    return std::exchange(now_.answer, Status::kNotReady);
  }

  Capture now_;
};

class KeyholdTest : public FirmwareTest {
 protected:
  KeyholdTest() { PowerOn(); }

  // Every test also shows that no secret stays behind, and no session stays open.
  void TearDown() override {
    ExpectNoSecretInPool();
    EXPECT_THAT(services.open_sessions, IsEmpty());
    EXPECT_THAT(dialogs.script, IsEmpty());
    EXPECT_THAT(reader.script, IsEmpty());
    FirmwareTest::TearDown();
  }

  void PowerOn() {
    store.Install();
    dialogs.Install();
    popups.Install();
    services.Install();
    keyboard.Install();
    ASSERT_OK(firmware.Load<Keyhold>());
  }

  void Restart() {
    ExpectNoSecretInPool();
    firmware.ReplaceMachine();
    PowerOn();
  }

  void ExpectNoSecretInPool() {
    for (const StoredUser& user : {kAdmin, kPowerOn, kKey, kAnn, kBob}) {
      EXPECT_FALSE(firmware.memory.HoldsOrHeld(Utf16(user.password))) << ToString(user.name);
      EXPECT_FALSE(!user.finger.empty() && firmware.memory.HoldsOrHeld(user.finger));
    }
    EXPECT_FALSE(firmware.memory.HoldsOrHeld(Utf16(kWrong.text)));
    EXPECT_FALSE(firmware.memory.HoldsOrHeld(Utf16(u"new-secret")));
  }

  void TurnDomainModeOn() {
    static constexpr AuthUserPolicyProtocol kPolicy{[](AuthUserPolicy* policy) EFIAPI {
      policy->domain_mode = true;
      return Status::kSuccess;
    }};
    firmware.protocols.Install(&kPolicy);
  }

  void SetPowerOnOptions(std::string_view bytes) {
    firmware.variables.SetData(kPowerOnPasswordOptionsVariable, Hex(bytes));
  }

  PasswordAuthProtocol& auth() { return *firmware.protocols.Find<PasswordAuthProtocol>(); }
  const ShownBox& box(size_t index) const { return dialogs.boxes.at(index); }

  // The first line of every box so far.
  Texts FirstLines() const {
    Texts lines;
    for (const ShownBox& shown : dialogs.boxes) lines.push_back(shown.lines.at(0));
    return lines;
  }

  PasswordStore store;
  MessageDialogs dialogs;
  PopupDialogs popups;
  PromptServices services;
  Keyboard keyboard;
  Reader reader;
  Graphics graphics;
};

}  // namespace qv::authentication
