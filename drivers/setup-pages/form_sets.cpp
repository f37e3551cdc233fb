#include "drivers/setup-pages/form_sets.h"

#include "drivers/setup-pages/strings.h"
#include "qv/setup_form_packages.h"
#include "qv/setup_forms.h"

namespace qv::setup_pages {

Status SetupInstance::Install(const Guid& form_set, Bytes forms,
                              const HiiConfigAccessProtocol& config_access) {
  guid_ = form_set;
  config_access_ = config_access;
  path_ = TRY(OwnedDevicePath::Join(HardwareVendorNode{.vendor = form_set}));
  TRY(path_installation_.Install(path_.get()));
  const Handle driver = path_installation_.handle();
  TRY(access_installation_.Install(&config_access_, driver));
  return packages_.Add(form_set, {strings::kPackages, forms}, driver);
}

Status FormSets::Install(const HiiConfigAccessProtocol& config_access) {
  const SetupFormPackages& forms = SetupFormPackagesOf(ThisPlatform());
  auto& [uefi_drivers, advanced, security, main] = instances_;
  TRY(uefi_drivers.Install(kUefiDriversFormSetGuid, forms.uefi_drivers, config_access));
  TRY(advanced.Install(kAdvancedFormSetGuid, forms.advanced, config_access));
  TRY(security.Install(kSecurityFormSetGuid, forms.security, config_access));
  return main.Install(kMainFormSetGuid, forms.main, config_access);
}

HiiHandle FormSets::HandleOf(const Guid& form_set) const {
  for (const SetupInstance& instance : instances_) {
    if (instance.guid() == form_set) return instance.handle();
  }
  return nullptr;
}

}  // namespace qv::setup_pages
