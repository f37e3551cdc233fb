#include "board/setup/visit.h"

#include "board/setup/boot_entry_switch.h"
#include "board/setup/browser_control.h"
#include "board/setup/display_flags.h"
#include "board/setup/language.h"
#include "board/setup/strings.h"
#include "lib/driver-support/message_box.h"
#include "lib/ifr/browser_data.h"
#include "lib/ifr/config_string.h"
#include "lib/uefi/dxe/handles.h"
#include "lib/uefi/protocols.h"
#include "lib/uefi/variables.h"
#include "qv/setup_display.h"
#include "qv/setup_forms.h"
#include "qv/setup_front_end.h"

namespace qv::board {
namespace {

// The user moves freely between form sets. The browser's own keys for defaults and for saving would
// go around the Main page's actions.
Status PrepareBrowser() {
  const auto& control = *TRY(Require<BrowserControlProtocol>());
  TRY(control.SetScope(BrowserControlProtocol::Scope::kAllFormSets));
  for (const InputKey key : {InputKey{ScanCode::kF9}, InputKey{ScanCode::kF10}}) {
    Ignore(control.SetHotKey(&key, BrowserControlProtocol::kNoAction, 0, nullptr));
  }
  return Status::kSuccess;
}

// Handlers of settings read the browser's copy, which has the new value only after the change. For
// a link, the browser reports nothing after it.
BrowserAction MomentOfUserAction(IfrType type) {
  return type == IfrType::kRef ? BrowserAction::kChanging : BrowserAction::kChanged;
}

// That of any of the four form sets stores any setting.
Result<HiiConfigAccessProtocol*> SetupConfigAccess() {
  const HiiHandle main =
      TRY(Require<SetupFormSetHandleProtocol>())->GetFormSetHiiHandle(&kMainFormSetGuid);
  auto* database = TRY(Require<HiiDatabaseProtocol>());
  Handle driver = nullptr;
  TRY(database->GetPackageListHandle(database, main, &driver));
  auto* access = ProtocolOn<HiiConfigAccessProtocol>(driver);
  if (!access) return Status::kNotFound;
  return access;
}

}  // namespace

Status Visit::Run(const HiiConfigAccessProtocol& first_page_access) {
  auto& browser = *TRY(Require<FormBrowser2Protocol>());
  TRY(PrepareBrowser());
  TRY(first_page_.Publish(first_page_access));
  Ignore(SetDisplayFlags());
  Ignore(ShowCurrentLanguage());
  if (const Result<LanguageTag> tag = ReadVariable(kLanguageVariable)) language_at_start_ = *tag;
  TRY(unsaved_values_.Start(browser));
  seen_device_options_ = ReadVariable(kDeviceOptionsVariable).ValueOr({});

  for (const HiiHandle first_page = first_page_.handle();;) {
    TRY(browser.SendForm(&browser, &first_page, 1, nullptr, 0, nullptr, nullptr));
    if (!unsaved_values_.HasEdits() && !IsPasswordChangePending()) return Status::kSuccess;
    OfferToSaveEdits();
  }
}

Status Visit::OnBrowserEvent(const SetupCallbackArgs& args) {
  const BrowserAction action = args.action;
  const bool is_first_of_page = std::exchange(previous_action_, action) != action;
  if (action == MomentOfUserAction(args.type)) return OnUserAction(args);
  if (action == BrowserAction::kFormOpen && is_first_of_page) OnPageOpened(args.config_access);
  if (action == BrowserAction::kFormClose && is_first_of_page) unsaved_values_.TakeFromBrowser();
  return Status::kUnsupported;
}

// Only pages with an interactive question are reported. The top page of each form set has one, and
// the way into the form set and out of it leads through that page.
void Visit::OnPageOpened(const HiiConfigAccessProtocol* form_set) {
  if (std::exchange(shown_form_set_, form_set) != form_set) {
    unsaved_values_.GiveToBrowser();
    Ignore(ShowPasswordFlags());
  }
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
      Ignore(RenameBootEntrySwitches(texts_));
      return SignalNamedEvent<SetupFormRefreshProtocol>();
    case kIgnoreChangesQuestion:
      UndoLanguageChange();
      return handlers_.Call(args);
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

Status Visit::Save() {
  const Status status = RouteEdits();
  if (status.IsError()) {
    Ignore(ShowMessageDialog(texts_, strings::kTitle, {strings::kNotAllSaved}, strings::kOk));
  }
  return status;
}

Status Visit::RouteEdits() {
  const HiiConfigAccessProtocol& access = *TRY(SetupConfigAccess());
  unsaved_values_.TakeFromBrowser();
  TRY(unsaved_values_.Save(access));
  // A password change is committed by the next save, so there must be one even without an edit.
  const auto& flags = kSetupMiscMemFlagsVariable;
  return ifr::RouteBlock(access, flags.name, flags.vendor, BytesOf(TRY(ReadVariable(flags))));
}

// Returns only when the user stays in setup.
void Visit::OfferToSaveEdits() {
  enum : uint64_t { kStay, kSave, kDiscard };
  uint64_t choice = kStay;
  Ignore(ShowMessageDialogEx(
      texts_,
      {.title = strings::kTitle,
       .lines = {strings::kUnsavedChanges},
       .items = {strings::kStayInSetup, strings::kSaveAndRestart, strings::kDiscardAndRestart}},
      choice));
  if (choice == kDiscard) UndoLanguageChange();
  if (choice == kDiscard || (choice == kSave && !Save().IsError())) {
    ResetSystem(ResetType::kCold);
  }
}

// The language is the one setting that is in force before it is saved.
void Visit::UndoLanguageChange() const {
  if (language_at_start_) Ignore(WriteVariable(kLanguageVariable, *language_at_start_));
}

void SayThatBoardLacksIt(const DriverStrings& texts) {
  Ignore(ShowMessageDialog(texts, strings::kTitle, {strings::kNotOnThisBoard}, strings::kOk));
}

}  // namespace qv::board
