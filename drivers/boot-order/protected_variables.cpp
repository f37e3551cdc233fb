#include "drivers/boot-order/protected_variables.h"

#include "qv/platform_services.h"
#include "uefi/smm.h"

namespace qv::boot_order {

Status ProtectedVariables::PublishProtectedVariables() {
  const auto* features = Locate<FeatureQueryProtocol>();
  if (!features || !features->IsSupported(FeatureQueryProtocol::kVariableProtection, 0, 0)) {
    return Status::kSuccess;
  }
  if (IsInstalled<DxeSmmReadyToLockProtocol>()) return Status::kAccessDenied;

  TRY(AddEntry(kUefiBootOrderVariable));
  TRY(AddEntry(kLegacyBootOrderVariable));
  list_ = TRY(PoolPtr<ProtectedVariableListProtocol>::Make(entries_.size(), entries_.data()));
  return installation_.Install(list_.get());
}

Status ProtectedVariables::AddEntry(const Variable<BootOrderRecord>& variable) {
  PoolPtr<Guid> vendor = TRY(PoolPtr<Guid>::Make(variable.vendor));
  PoolText name = TRY(PoolText::CopyOf(variable.name));
  TRY(copies_.Append({std::move(vendor), std::move(name)}));
  return entries_.Append({copies_.back().vendor.get(), copies_.back().name.c_str()});
}

}  // namespace qv::boot_order
