#pragma once

#include "board/setup/strings.h"
#include "board/setup/visit.h"
#include "lib/uefi/protocols.h"

namespace qv::board {

// The setup front end: it shows the forms in the platform's browser, and offers the services that
// the drivers behind them expect of a platform.
class FrontEnd {
 public:
  Status Start();

 private:
  static constexpr Guid kTextsGuid = "C91F46D2-7E3B-4058-8A64-B5D20F7E13C9"_guid;

  static Status EFIAPI Run();
  static Status EFIAPI Register(uint64_t question, QuestionHandler handler);
  static Status EFIAPI GetHandler(uint64_t question, QuestionHandler* handler);
  static Status EFIAPI Forward(SetupCallbackArgs* args);
  static Status EFIAPI OnFirstPageEvent(const HiiConfigAccessProtocol* access, BrowserAction action,
                                        QuestionId question, IfrType type, IfrTypeValue* value,
                                        BrowserActionRequest* request);
  static Boolean EFIAPI SaveChangesAndExit();
  static Boolean EFIAPI LeaveForOptionRomManagement();
  static Status EFIAPI UpdateFromLocalMedia();
  static Status EFIAPI OnPasswordChanged(const char16_t* record_name, Boolean is_set);

  void BuildFormLines();

  HandlerRegistry handlers_;
  DriverStrings texts_{kTextsGuid, strings::kPackages};
  Visit* visit_ = nullptr;
  bool form_lines_built_ = false;
  Installation registry_, submit_, update_, password_changed_, setup_;
};

}  // namespace qv::board
