// Which form string shows which setting item.
#pragma once

#include "drivers/setup-pages/form_sets.h"
#include "qv/setting_strings.h"

namespace qv::setup_pages {

struct FormString {
  HiiHandle handle;
  StringId id;
};

// kNotFound for an item that no form shows.
Result<FormString> FindFormString(const FormSets& form_sets, SettingItem item);

}  // namespace qv::setup_pages
