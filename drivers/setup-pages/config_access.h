// How the browser reads and saves a varstore. Each is the whole variable of the same name.
#pragma once

#include "drivers/setup-pages/session.h"
#include "lib/ifr/browser_data.h"
#include "lib/uefi/variables.h"

namespace qv::setup_pages {

// `progress` and `results` are those of the UEFI configuration-access protocol.
Status ExtractVarstore(CText request, const char16_t*& progress, char16_t*& results);

// Never creates a variable, and writes one only when its value changes.
Status SaveVarstore(Session& session, CText configuration, const char16_t*& progress);

// Replaces the browser's copy of a varstore with the stored variable.
template <class Record>
void ReloadInBrowser(const Variable<Record>& variable) {
  if (const Result<Record> stored = GetVariableAlloc(variable))
    Ignore(ifr::SetBrowserData(variable, *stored));
}

}  // namespace qv::setup_pages
