// The system's console. Before there is one, nothing is drawn and no key is waiting.
#pragma once

#include <optional>

#include "lib/uefi/dxe/services.h"

namespace qv {

inline void ClearScreen() {
  if (auto* console = System().console_out) Ignore(console->ClearScreen(console));
}

// Also undoes the colours that the last text left behind.
inline void BlankScreen() {
  if (auto* console = System().console_out) {
    Ignore(console->SetAttribute(console, TextAttribute(TextColor::kLightGray, TextColor::kBlack)));
  }
  ClearScreen();
}

// The next key that is waiting. It does not wait for one.
inline std::optional<InputKey> ReadKey() {
  SimpleTextInputProtocol* console = System().console_in;
  InputKey key{};
  if (!console || console->ReadKeyStroke(console, &key).IsError()) return std::nullopt;
  return key;
}

inline void DiscardWaitingKeys() {
  while (ReadKey()) {
  }
}

}  // namespace qv
