// The legacy-boot event group, for the product's ears only.
//
// The stock drivers take the real group for the end of boot services and stop serving variables,
// which a legacy BIOS that always returns cannot afford. So whoever joins the group after the
// board has started joins a private one in its place.
#pragma once

#include "lib/uefi/dxe/events.h"

namespace qv::board {

class LegacyBootEvent {
 public:
  Status Start();
  static void Signal();

 private:
  void Divert();

  Event board_ready_;
};

}  // namespace qv::board
