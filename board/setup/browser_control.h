// What the platform's form browser offers a front end beyond the UEFI protocol.
#pragma once

#include "uefi/base.h"
#include "uefi/console.h"

namespace qv::board {

struct BrowserControlProtocol {
  static constexpr Guid kGuid = "A770C357-B693-4E6D-A6CF-D21C728E550B"_guid;

  // On leaving what the browser asks about unsaved edits.
  enum class Scope : uint32_t { kForm, kFormSet, kAllFormSets };
  static constexpr uint32_t kNoAction = 0;

  uint32_t version;
  Status(EFIAPI* SetScope)(Scope scope);
  // kNoAction frees the key.
  Status(EFIAPI* SetHotKey)(const InputKey* key, uint32_t action, uint16_t default_store,
                            const char16_t* help);
};

}  // namespace qv::board
