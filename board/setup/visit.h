#pragma once

#include "board/languages.h"
#include "board/setup/first_page.h"
#include "board/setup/handler_registry.h"
#include "board/setup/unsaved_values.h"
#include "lib/driver-support/driver_strings.h"

namespace qv::board {

// One visit to setup.
class Visit {
 public:
  Visit(const HandlerRegistry& handlers, const DriverStrings& texts)
      : handlers_(handlers), texts_(texts) {}

  // Returns when the user leaves without having changed anything; otherwise the machine restarts.
  // `first_page_access` must pass its callbacks on to OnBrowserEvent.
  Status Run(const HiiConfigAccessProtocol& first_page_access);

  // Stores the edits of all form sets, and tells the user if that fails.
  Status Save();

  // The browser reports every interactive question whenever its page is opened, read, saved or
  // closed, and handlers do not look at the reason. This lets one call through for each thing that
  // the user does.
  Status OnBrowserEvent(const SetupCallbackArgs& args);

 private:
  void OnPageOpened(const HiiConfigAccessProtocol* form_set);
  Status OnUserAction(const SetupCallbackArgs& args);
  void CallHandlersOfPlainQuestions();
  Status RouteEdits();
  void OfferToSaveEdits();
  void UndoLanguageChange() const;

  const HandlerRegistry& handlers_;
  const DriverStrings& texts_;
  FirstPage first_page_;
  UnsavedValues unsaved_values_;
  const HiiConfigAccessProtocol* shown_form_set_ = nullptr;
  BrowserAction previous_action_ = BrowserAction::kChanged;
  DeviceOptionsRecord seen_device_options_{};
  std::optional<LanguageTag> language_at_start_;
};

void SayThatBoardLacksIt(const DriverStrings& texts);

}  // namespace qv::board
