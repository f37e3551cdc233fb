#include "drivers/popup-dialog/parleywell.h"
#include "lib/uefi/driver.h"

extern "C" qv::Status PopupDialogEntry(qv::SystemTable&) {
  return qv::StartDriver<qv::popup_dialog::Parleywell>();
}
