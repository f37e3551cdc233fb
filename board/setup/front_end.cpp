#include "board/setup/front_end.h"

#include "board/protocols.h"
#include "board/setup/boot_entry_switch.h"
#include "board/setup/display_flags.h"
#include "lib/uefi/driver.h"
#include "qv/setup_front_end.h"

namespace qv::board {
namespace {

FrontEnd& Self() { return Instance<FrontEnd>(); }

Status EFIAPI NothingToExtract(const HiiConfigAccessProtocol*, const char16_t* request,
                               const char16_t** progress, char16_t**) {
  *progress = request;
  return Status::kNotFound;
}

Status EFIAPI NothingToRoute(const HiiConfigAccessProtocol*, const char16_t* configuration,
                             const char16_t** progress) {
  *progress = configuration;
  return Status::kNotFound;
}

}  // namespace

Status FrontEnd::Start() {
  static constexpr SetupCallbackRegistryProtocol kRegistry{.Register = Register,
                                                           .GetHandler = GetHandler};
  static constexpr SetupSubmitProtocol kSubmit{SaveChangesAndExit, LeaveForOptionRomManagement};
  static constexpr FirmwareUpdateLocalProtocol kUpdate{UpdateFromLocalMedia};
  static constexpr PasswordChangedProtocol kPasswordChanged{.OnPasswordChanged = OnPasswordChanged};
  static constexpr BoardSetupProtocol kSetup{Run};
  TRY(registry_.Install(&kRegistry));
  TRY(submit_.Install(&kSubmit));
  TRY(update_.Install(&kUpdate));
  TRY(password_changed_.Install(&kPasswordChanged));
  return setup_.Install(&kSetup);
}

Status FrontEnd::Run() {
  FrontEnd& self = Self();
  TRY(self.texts_.Add());
  Ignore(CompleteSettings());
  self.BuildFormLines();

  static constexpr HiiConfigAccessProtocol kFirstPageAccess{.ExtractConfig = NothingToExtract,
                                                            .RouteConfig = NothingToRoute,
                                                            .Callback = OnFirstPageEvent};
  Visit visit(self.handlers_, self.texts_);
  self.visit_ = &visit;
  const Status status = visit.Run(kFirstPageAccess);
  self.visit_ = nullptr;
  return status;
}

// Drivers build their lines only once in a boot.
void FrontEnd::BuildFormLines() {
  if (std::exchange(form_lines_built_, true)) return;
  Ignore(InstallMarker<SetupFormBuildProtocol>());
  Ignore(AddBootEntrySwitches(texts_));
}

Status FrontEnd::Register(uint64_t question, QuestionHandler handler) {
  return Self().handlers_.Add(question, handler);
}

// Only a handler learns why the browser calls, so every question gets the one that sorts this out.
Status FrontEnd::GetHandler(uint64_t, QuestionHandler* handler) {
  if (!handler) return Status::kInvalidParameter;
  *handler = Forward;
  return Status::kSuccess;
}

Status FrontEnd::Forward(SetupCallbackArgs* args) {
  if (!args) return Status::kInvalidParameter;
  return Self().visit_ ? Self().visit_->OnBrowserEvent(*args) : Status::kUnsupported;
}

Status FrontEnd::OnFirstPageEvent(const HiiConfigAccessProtocol* access, BrowserAction action,
                                  QuestionId question, IfrType type, IfrTypeValue* value,
                                  BrowserActionRequest* request) {
  SetupCallbackArgs args{access, action, question, type, value, request};
  return Forward(&args);
}

Boolean FrontEnd::SaveChangesAndExit() { return Self().visit_ && !Self().visit_->Save().IsError(); }

Boolean FrontEnd::LeaveForOptionRomManagement() {
  SayThatBoardLacksIt(Self().texts_);
  return false;
}

Status FrontEnd::UpdateFromLocalMedia() {
  SayThatBoardLacksIt(Self().texts_);
  return Status::kUnsupported;
}

Status FrontEnd::OnPasswordChanged(const char16_t* record_name, Boolean is_set) {
  return NotePasswordChange(record_name, is_set);
}

}  // namespace qv::board
