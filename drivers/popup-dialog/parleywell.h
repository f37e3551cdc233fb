// Parleywell shows pop-up dialogs for other drivers. The platform's renderer draws them.
#pragma once

#include "lib/driver-support/driver_strings.h"
#include "lib/uefi/protocols.h"

namespace qv::popup_dialog {

class Parleywell {
 public:
  Parleywell();

  // Installs the three versions of the interface on one handle.
  Status Start();

  DriverStrings& hints() { return hints_; }

 private:
  DriverStrings hints_;
  Installation version_1_;
  Installation version_2_;
  Installation current_version_;
};

}  // namespace qv::popup_dialog
