// The screen and the serial console, showing the same box.
#pragma once

#include "board/dialogs/screen.h"
#include "board/dialogs/terminal.h"

namespace qv::board {

class Display {
 public:
  // Succeeds when the box can be seen somewhere.
  Status Show(const Box& box);
  void Remove();
  // Takes away the box and whatever lay behind it.
  void Clear();

 private:
  Screen screen_;
  Terminal terminal_;
};

}  // namespace qv::board
