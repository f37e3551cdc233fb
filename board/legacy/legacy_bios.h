// A stand-in for the legacy BIOS. It lists the real devices, but there is no real-mode code here:
// a legacy boot only shows which device it would have started.
#pragma once

#include "board/legacy/bbs_table.h"
#include "board/legacy/legacy_boot_event.h"
#include "lib/uefi/protocols.h"

namespace qv::board {

class LegacyBios {
 public:
  // kUnsupported unless the security options say that legacy boot is available.
  Status Start();

 private:
  static Status EFIAPI GetBbsInfo(LegacyBiosProtocol* self, uint16_t* hdd_count, HddInfo** hdd_info,
                                  uint16_t* bbs_count, BbsEntry** bbs_table);
  static Status EFIAPI LegacyBoot(LegacyBiosProtocol* self, const DevicePathProtocol* bbs_path,
                                  uint32_t load_options_size, const void* load_options);

  BbsTable devices_;
  LegacyBootEvent boot_event_;
  LegacyBiosProtocol table_{};
  Installation installation_;
};

}  // namespace qv::board
