// "Select Language" is a view of PlatformLang, which every driver's texts follow.
#pragma once

#include "uefi/base.h"

namespace qv::board {

// Before the browser starts: the OS may have changed PlatformLang.
Status ShowCurrentLanguage();

// Takes effect at once, so that the user can read on.
Status SelectLanguage(uint8_t index);

}  // namespace qv::board
