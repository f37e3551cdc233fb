// The flags by which the forms hide and grey out their questions.
#pragma once

#include "lib/uefi/variables.h"
#include "qv/setup_display.h"

namespace qv::setup_pages {

// Gives each record the value that it has at every start.
void CreateDisplayFlags();

// Calls `change` with SetupMemFlags and stores the result, unless they cannot be read.
template <class Change>
void UpdateSetupMemFlags(Change change) {
  Variable variable = kSetupMemFlagsVariable;  // It keeps the attributes that it has.
  SetupMemFlagsRecord flags{};
  if (ReadVariable(variable.name, variable.vendor, MutableBytesOf(flags), &variable.attributes)
          .IsError())
    return;
  change(flags);
  Ignore(WriteVariable(variable, flags));
}

}  // namespace qv::setup_pages
