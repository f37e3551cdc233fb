// The form browser's unsaved copies of varstores. It shows no form.
#pragma once

#include <map>

#include "tests/fake/blob.h"
#include "tests/fake/component.h"
#include "uefi/hii.h"

namespace qv::fake {

class FormBrowser : public Component<FormBrowser> {
 public:
  // Needed again after a power cycle. It forgets every copy.
  void Install();

  // By the varstore's name.
  std::map<std::u16string, Blob> copies;

 private:
  Status BrowserCallback(size_t* size, char16_t* data, Boolean retrieve, const Guid* vendor,
                         const char16_t* name);

  FormBrowser2Protocol protocol_{};
};

}  // namespace qv::fake
