// Attestry has a person at the keyboard confirm a request to disable physical-presence prompts.
#pragma once

#include "lib/driver-support/driver_strings.h"
#include "lib/uefi/dxe/events.h"
#include "qv/physical_presence.h"

namespace qv::attestry {

class Attestry {
 public:
  Attestry();

  // Fails when the platform has no physical-presence state, or cannot read it.
  Status Start();

 private:
  void PpiRequestNotify();
  bool ShowPpiDisablePrompt();

  const PpiStateProtocol* ppi_ = nullptr;
  DriverStrings texts_;
  Event trigger_;
};

}  // namespace qv::attestry
