// What the platform's form browser offers a front end beyond the UEFI protocol.
#pragma once

#include "uefi/base.h"
#include "uefi/console.h"

namespace qv::board {

struct BrowserControlProtocol {
  static constexpr Guid kGuid = "A770C357-B693-4E6D-A6CF-D21C728E550B"_guid;

  // How long edits are kept unsaved, and how many of them a submit stores.
  enum class Scope : uint32_t { kForm, kFormSet, kAllFormSets };
  enum class Action : uint32_t { kNone = 0, kSubmit = 4 };

  uint32_t version;
  Status(EFIAPI* SetScope)(Scope scope);
  // Action::kNone frees the key.
  Status(EFIAPI* SetHotKey)(const InputKey* key, Action action, uint16_t default_store,
                            const char16_t* help);
  UnusedSlot unused;
  Boolean(EFIAPI* HasUnsavedEdits)();
  Status(EFIAPI* Execute)(Action action, uint16_t default_store);
};

}  // namespace qv::board
