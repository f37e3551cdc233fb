// The board's boot manager: the order of events from the last driver to the loader.
#pragma once

#include "board/boot-manager/start_screen.h"
#include "lib/uefi/protocols.h"
#include "qv/recovery.h"
#include "uefi/dxe_services.h"

namespace qv::board {

class BootManager {
 public:
  Status Start();

 private:
  static void EFIAPI Entry(BdsArchProtocol* self);

  [[noreturn]] void Run();
  // Returns when nothing booted, or with the request of a key that came first.
  StartRequest TryFastPath();
  [[noreturn]] void TakeFullPath(StartRequest request);
  void MeetTheUser();

  BdsArchProtocol table_{Entry};
  Installation installation_;
  RecoveryToken recovery_token_{};
  bool user_met_ = false;
};

}  // namespace qv::board
