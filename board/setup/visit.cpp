#include "board/setup/visit.h"

#include "board/setup/boot_entry_switch.h"
#include "board/setup/display_flags.h"
#include "board/setup/language.h"
#include "board/setup/strings.h"
#include "lib/driver-support/message_box.h"
#include "lib/ifr/browser_data.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/protocols.h"
#include "lib/uefi/variables.h"
#include "qv/setup_forms.h"
#include "qv/setup_front_end.h"

namespace qv::board {
namespace {

// Edits are to last while the user moves between form sets. The browser's own keys for defaults and
// for saving would go around the Main page's actions.
Status PrepareBrowser(const BrowserControlProtocol& control) {
  TRY(control.SetScope(BrowserControlProtocol::Scope::kAllFormSets));
  for (const InputKey key : {InputKey{ScanCode::kF9}, InputKey{ScanCode::kF10}}) {
    Ignore(control.SetHotKey(&key, BrowserControlProtocol::Action::kNone, 0, nullptr));
  }
  return Status::kSuccess;
}

}  // namespace

Status Visit::Run() {
  auto& browser = *TRY(Require<FormBrowser2Protocol>());
  const auto& control = *TRY(Require<BrowserControlProtocol>());
  TRY(PrepareBrowser(control));
  TRY(first_page_.Publish());
  TRY(unsaved_values_.Start(browser));
  Ignore(SetDisplayFlags());
  Ignore(ShowCurrentLanguage());
  seen_device_options_ = ReadVariable(kDeviceOptionsVariable).ValueOr({});

  for (const HiiHandle first_page = first_page_.handle();;) {
    TRY(browser.SendForm(&browser, &first_page, 1, nullptr, 0, nullptr, nullptr));
    if (!control.HasUnsavedEdits()) return Status::kSuccess;
    OfferToSaveEdits();
  }
}

Status Visit::OnBrowserEvent(const SetupCallbackArgs& args) {
  const BrowserAction action = args.action;
  const bool is_first_of_page = std::exchange(previous_action_, action) != action;
  if (action == BrowserAction::kChanged) return OnUserAction(args);
  if (action == BrowserAction::kFormOpen && is_first_of_page) OnPageOpened();
  if (action == BrowserAction::kFormClose && is_first_of_page) {
    Ignore(unsaved_values_.Remember(args.config_access));
  }
  return Status::kUnsupported;
}

void Visit::OnPageOpened() {
  Ignore(ShowPasswordFlags());
  CallHandlersOfPlainQuestions();
}

Status Visit::OnUserAction(const SetupCallbackArgs& args) {
  switch (args.question_id) {
    case kSwitchUefiEntryQuestion:
    case kSwitchLegacyEntryQuestion:
      return SwitchBootEntry(args.question_id, handlers_, texts_);
    case kSelectLanguageQuestion:
      TRY(SelectLanguage(args.value->u8));
      TRY(first_page_.CopyTitles());
      return SignalNamedEvent<SetupFormRefreshProtocol>();
    default:
      // A setting needs no handler to be stored, but an action without one would do nothing.
      if (args.type == IfrType::kAction && !handlers_.Serves(args.question_id)) {
        SayThatBoardLacksIt(texts_);
      }
      return handlers_.Call(args);
  }
}

// The browser does not report these two, so a change is noticed when the user leaves their page.
void Visit::CallHandlersOfPlainQuestions() {
  const Result<DeviceOptionsRecord> now = ifr::GetBrowserData(kDeviceOptionsVariable);
  if (!now) return;
  const DeviceOptionsRecord before = std::exchange(seen_device_options_, *now);
  if (now->wake_on_lan != before.wake_on_lan) Ignore(handlers_.Call(kWakeOnLanQuestion));
  if (now->option_rom_launch_policy != before.option_rom_launch_policy) {
    Ignore(handlers_.Call(kOptionRomPolicyQuestion));
  }
}

// Returns only when the user stays in setup.
void Visit::OfferToSaveEdits() const {
  enum : uint64_t { kStay, kSave, kDiscard };
  uint64_t choice = kStay;
  Ignore(ShowMessageDialogEx(
      texts_,
      {.title = strings::kTitle,
       .lines = {strings::kUnsavedChanges},
       .items = {strings::kStayInSetup, strings::kSaveAndRestart, strings::kDiscardAndRestart}},
      choice));
  if (choice == kDiscard || (choice == kSave && !SaveEdits().IsError())) {
    ResetSystem(ResetType::kCold);
  }
}

Status SaveEdits() {
  return TRY(Require<BrowserControlProtocol>())
      ->Execute(BrowserControlProtocol::Action::kSubmit, 0);
}

void SayThatBoardLacksIt(const DriverStrings& texts) {
  Ignore(ShowMessageDialog(texts, strings::kTitle, {strings::kNotOnThisBoard}, strings::kOk));
}

}  // namespace qv::board
