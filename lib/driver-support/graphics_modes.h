// Switching the console's screen around a started application. Without a screen nothing happens.
#pragma once

namespace qv {

// The widest mode, and among those the tallest.
void SetGraphicsModeLargest();
// Nothing changes when there is no such mode.
void SetGraphicsMode1024x768();

}  // namespace qv
