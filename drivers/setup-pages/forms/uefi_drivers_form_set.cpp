#include "drivers/setup-pages/forms/forms.h"

namespace qv::setup_pages {

FormSet UefiDriversFormSet() {
  constexpr uint16_t kUefiDriversClass = 0x00C9;
  return {
    .guid = kUefiDriversFormSetGuid,
    .caption = {kUefiDrivers, kUefiDriversHelp},
    .setup_class = kUefiDriversClass,
    .forms = {{kRootForm, kUefiDrivers, {
      Link({kOptionRomManagement, kOptionRomManagementHelp}, kRootForm)
          .Interactive(kOptionRomManagementQuestion),
    }}},
  };
}

}  // namespace qv::setup_pages
