// Chronwell among stand-ins for the setup pages, two describers and the USB file writer.
#pragma once

#include "drivers/event-log/chronwell.h"
#include "qv/setup_forms.h"
#include "qv/setup_front_end.h"
#include "tests/fake/callback_registry.h"
#include "tests/fake/dialogs.h"
#include "tests/fake/test.h"

namespace qv::event_log {

using namespace fake;

inline constexpr uint8_t kCleared = 0;
inline constexpr uint8_t kSmcCommand = 5;

// Of 4 July 2024 at 09:05.
inline Blob Record(uint8_t type) {
  Blob record = Join({{type}, Hex("E807 07 04 09 05")});
  record.resize(48);
  return record;
}

inline std::u16string Line(const std::u16string& description) {
  return u"07/04/2024  09:05      " + description;
}

class Surroundings : public Component<Surroundings> {
 public:
  // What a describer answers for a type of record; kUnsupported for a type that is not listed.
  struct Description {
    std::u16string text;
    Status status = Status::kSuccess;
  };
  struct Describer {
    std::map<uint8_t, Description> descriptions;
    size_t calls = 0;
  };

  void Install(Firmware& firmware) {
    static SetupFormSetHandleProtocol form_sets{.GetFormSetHiiHandle =
                                                    kService<&Surroundings::FormSetHandle>};
    static EventLogDescriberProtocol first{kService<&Surroundings::Describe<0>>};
    static EventLogDescriberProtocol second{kService<&Surroundings::Describe<1>>};
    static UsbFileWriterProtocol writer{{}, kService<&Surroundings::WriteFile>};
    registry.Install();
    firmware.protocols.Install(&form_sets);
    firmware.protocols.Install(&first);
    firmware.protocols.Install(&second);
    firmware.protocols.Install(&writer);
    main_form_set = firmware.hii.Add({
        .guid = kMainFormSetGuid,
        .languages = {{"en-US", {{1, u"English"}, {2, u"old line"}}}, {"de-DE", {{1, u"Deutsch"}}}},
        .packages = {Package(HiiPackageType::kForms,
                             Join({kFormStart, Hex("02 07 0200 0000 00"), kFormEnd}))},
    });
    files.clear();
  }

  // Form 14 up to its label 0x0E, and from its label 0xFFFF on.
  const Blob kLabel = Hex("5F 15  35170B0F A087 9341 B266 538C38AF48CE  00");
  const Blob kFormStart = Join({Hex("01 86 0E00 0000"), kLabel, Hex("0E00")});
  const Blob kFormEnd = Join({kLabel, Hex("FFFF 29 02")});

  HiiHandle main_form_set = nullptr;
  CallbackRegistry registry;
  std::array<Describer, 2> describers;
  std::map<std::u16string, Blob> files;
  Status write_status = Status::kSuccess;

 private:
  HiiHandle FormSetHandle(const Guid* guid) {
    return *guid == kMainFormSetGuid ? main_form_set : nullptr;
  }

  template <size_t kIndex>
  Status Describe(const AuditLogRecord* record, size_t, char16_t** text) {
    Describer& describer = describers[kIndex];
    ++describer.calls;
    const auto found = describer.descriptions.find(static_cast<uint8_t>(record->type));
    if (found == describer.descriptions.end()) return Status::kUnsupported;
    TRY(found->second.status);
    *text = TRY(PoolText::CopyOf(found->second.text)).Release();
    return Status::kSuccess;
  }

  Status WriteFile(size_t, size_t, size_t, const char16_t* name, const void* data, uint32_t size) {
    files[name] = BlobAt(data, size);
    return write_status;
  }
};

class ChronwellTest : public FirmwareTest {
 protected:
  ChronwellTest() {
    firmware.AtEveryPowerOn([this] {
      around.Install(firmware);
      dialogs.Install();
    });
  }

  void SetLogBytes(const Blob& bytes) {
    firmware.variables.Set(u"QvBiosAuditLog", kSettingsVariableGuid, bytes);
  }
  void SetLog(std::initializer_list<Blob> records) {
    SetLogBytes(Join({{0, static_cast<uint8_t>(records.size()), 0xEE}, Join(records)}));
  }

  void BuildForm() { firmware.protocols.InstallMarker<SetupFormBuildProtocol>(); }
  void RefreshForm() { firmware.protocols.InstallMarker<SetupFormRefreshProtocol>(); }
  void OpenSetup() {
    ASSERT_OK(firmware.Load<Chronwell>());
    BuildForm();
  }

  // The texts of the subtitles between the form's two labels.
  Texts FormLines(std::string_view language = "en-US") {
    const Blob form = firmware.hii.Forms(around.main_form_set);
    Blob expected = around.kFormStart;
    Texts lines;
    while (expected.size() + around.kFormEnd.size() < form.size()) {
      const auto id = RecordIn<StringId>(form, expected.size() + 2);
      expected = Join({expected, Hex("02 07"), BlobOf(id), Hex("0000 00")});
      lines.push_back(firmware.hii.String(around.main_form_set, id, language).value_or(u"?"));
    }
    EXPECT_EQ(form, Join({expected, around.kFormEnd}));
    return lines;
  }

  Status Export() {
    dialogs.script = {kConfirmed};
    return around.registry.handlers.at(0x3108)(nullptr);
  }

  Surroundings around;
  MessageDialogs dialogs;
};

}  // namespace qv::event_log
