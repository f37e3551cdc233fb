// The keeper of the event log, the describer of its records, and the writer of files to a USB key.
#include "board/event-log/events.h"
#include "board/event-log/log_keeper.h"
#include "board/event-log/usb_file_writer.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/events.h"

namespace qv::board {
namespace {

class EventLog {
 public:
  Status Start() {
    TRY(describer_.Install(&kEventDescriber));
    TRY(file_writer_.Install(&kUsbFileWriter));
    // By then the SMBIOS records are complete, and setup has not been opened.
    return end_of_dxe_.JoinGroup(kEndOfDxeEventGroupGuid, Bind<&EventLog::OnEndOfDxe>(this));
  }

 private:
  void OnEndOfDxe() {
    end_of_dxe_.Close();
    Ignore(ClearLogOnRequest());
    Ignore(LogMachineChanges());
  }

  Installation describer_;
  Installation file_writer_;
  Event end_of_dxe_;
};

}  // namespace
}  // namespace qv::board

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<board::EventLog>(); }
