// The four form sets in the HII database.
#pragma once

#include "lib/uefi/device_path.h"
#include "lib/uefi/dxe/hii.h"
#include "lib/uefi/protocols.h"

namespace qv::setup_pages {

// One form set, on a handle of its own. The browser routes a form set's settings by that handle's
// device path.
class SetupInstance {
 public:
  Status Install(const Guid& form_set, Bytes forms, const HiiConfigAccessProtocol& config_access);

  const Guid& guid() const { return guid_; }
  HiiHandle handle() const { return packages_.handle(); }

 private:
  Guid guid_{};
  OwnedDevicePath path_;
  HiiConfigAccessProtocol config_access_{};
  Installation path_installation_;
  Installation access_installation_;
  HiiPackageList packages_;
};

class FormSets {
 public:
  // Publishes this platform's forms.
  Status Install(const HiiConfigAccessProtocol& config_access);

  // Null for a GUID that is none of the four.
  HiiHandle HandleOf(const Guid& form_set) const;

 private:
  std::array<SetupInstance, 4> instances_;
};

}  // namespace qv::setup_pages
