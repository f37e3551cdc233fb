#include "board/setup/boot_entry_switch.h"

#include "board/setup/strings.h"
#include "lib/driver-support/message_box.h"
#include "lib/ifr/form_sets.h"
#include "lib/ifr/form_update.h"
#include "lib/ifr/opcodes.h"
#include "lib/uefi/protocols.h"
#include "qv/setup_forms.h"
#include "qv/setup_front_end.h"

namespace qv::board {
namespace {

// A boot list as it stands in its form.
struct BootList {
  HiiHandle handle;
  ifr::FormPlace place;
  PoolBytes opcodes;
};

Result<BootList> ReadList(QuestionId switch_question) {
  const auto& forms = *TRY(Require<SetupFormSetHandleProtocol>());
  const bool is_uefi = switch_question == kSwitchUefiEntryQuestion;
  const HiiHandle handle = forms.GetFormSetHiiHandle(&kAdvancedFormSetGuid);
  const ifr::FormPlace place{forms.boot_options_form,
                             is_uefi ? forms.uefi_list_label : forms.legacy_list_label,
                             forms.end_label};
  const PoolBytes form_set = TRY(ifr::ExportFormSetIfr(handle));
  const Bytes opcodes = ifr::FindPlace(form_set, place).value_or(Bytes());
  return BootList{handle, place, TRY(PoolBytes::CopyOf(opcodes))};
}

Result<DialogItems> EntriesOf(const BootList& list) {
  DialogItems entries;
  for (const ifr::Op op : ifr::Opcodes(list.opcodes)) {
    const std::optional<ifr::OneOfOptionOp> option = op.As<ifr::OneOfOptionOp>();
    if (!option) continue;
    const auto value = LoadRecord<uint8_t>(op.After<ifr::OneOfOptionOp>());
    TRY(entries.Add(TRY(GetDriverStringOrEnglish(list.handle, option->text)), {.value = value}));
  }
  return entries;
}

Status AddSwitch(QuestionId question, const DriverStrings& texts) {
  const BootList list = TRY(ReadList(question));
  if (TRY(EntriesOf(list)).size() == 0) return Status::kSuccess;
  const auto copy = [&](StringId id) -> Result<StringId> {
    return NewHiiString(list.handle, TRY(texts.GetDriverString(id)));
  };
  ifr::FormLines lines;
  TRY(lines.AddOpcodes(list.opcodes));
  TRY(lines.Add(ifr::ActionOp{{.prompt = TRY(copy(strings::kSwitchEntry)),
                               .help = TRY(copy(strings::kSwitchEntryHelp)),
                               .id = question,
                               .flags = ifr::Question::kCallback}}));
  return ifr::UpdateForm(list.handle, list.place, lines);
}

Status RenameSwitch(QuestionId question, const DriverStrings& texts) {
  const BootList list = TRY(ReadList(question));
  for (const ifr::Op op : ifr::Opcodes(list.opcodes)) {
    const auto action = op.As<ifr::ActionOp>();
    if (!action || action->question.id != question) continue;
    const PoolText prompt = TRY(texts.GetDriverString(strings::kSwitchEntry));
    const PoolText help = TRY(texts.GetDriverString(strings::kSwitchEntryHelp));
    TRY(SetHiiString(list.handle, action->question.prompt, prompt));
    TRY(SetHiiString(list.handle, action->question.help, help));
  }
  return Status::kSuccess;
}

Result<uint64_t> PickEntry(const DialogItems& entries, const DriverStrings& texts) {
  const PoolText title = TRY(texts.GetDriverString(strings::kSwitchEntry));
  DialogLines lines;
  TRY(AddDialogLineRecord(lines, texts, strings::kPickEntry));
  uint64_t value = 0;
  TRY(TRY(Require<MessageDialogProtocol>())
          ->Choose(title.c_str(), nullptr, lines.list(), entries.list(), 0, true, false,
                   /*default_item=*/0, &value, /*has_timeout=*/false, 0, /*as_buttons=*/false));
  return value;
}

}  // namespace

Status AddBootEntrySwitches(const DriverStrings& texts) {
  TRY(AddSwitch(kSwitchUefiEntryQuestion, texts));
  return AddSwitch(kSwitchLegacyEntryQuestion, texts);
}

Status RenameBootEntrySwitches(const DriverStrings& texts) {
  TRY(RenameSwitch(kSwitchUefiEntryQuestion, texts));
  return RenameSwitch(kSwitchLegacyEntryQuestion, texts);
}

Status SwitchBootEntry(QuestionId question, const HandlerRegistry& handlers,
                       const DriverStrings& texts) {
  const DialogItems entries = TRY(EntriesOf(TRY(ReadList(question))));
  const uint64_t entry = TRY(PickEntry(entries, texts));
  const Status status = handlers.Call(
      question == kSwitchUefiEntryQuestion ? kUefiOrderQuestion : kLegacyOrderQuestion, entry);
  if (status == Status::kUnsupported) {
    return ShowMessageDialog(texts, strings::kSwitchEntry, {strings::kDeviceKindIsOff},
                             strings::kOk);
  }
  TRY(status);
  return SignalNamedEvent<SetupFormRefreshProtocol>();
}

}  // namespace qv::board
