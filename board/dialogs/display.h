// The screen and the serial console, showing the same box.
#pragma once

#include "board/dialogs/screen.h"
#include "board/dialogs/terminal.h"
#include "lib/driver-support/driver_strings.h"

namespace qv::board {

class Display {
 public:
  Display();

  // One of the renderer's own texts. Empty if it cannot be had: the box matters more.
  PoolText SmallPrint(StringId id);

  // Succeeds when the box can be seen somewhere.
  Status Show(Box box);
  void Remove();
  // Takes away the box and whatever lay behind it.
  void Clear();

 private:
  DriverStrings texts_;
  Screen screen_;
  Terminal terminal_;
};

}  // namespace qv::board
