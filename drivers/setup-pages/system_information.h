#pragma once

#include "drivers/setup-pages/form_sets.h"

namespace qv::setup_pages {

// Fills the System Information pages from SMBIOS and the factory data, and tells the forms how many
// of their lines to show.
void ShowSystemInformation(const FormSets& form_sets);

}  // namespace qv::setup_pages
