#include "lib/ifr/form_sets.h"

#include "lib/ifr/opcodes.h"
#include "lib/uefi/dxe/hii.h"

namespace qv::ifr {

Result<PoolBytes> ExportFormSetIfr(HiiHandle handle) {
  const PoolBytes list = TRY(ExportPackageList(handle));
  const Bytes form_set = FindFormSet(PackagesOfList(list));
  if (form_set.empty()) return Status::kNotFound;
  return PoolBytes::CopyOf(form_set);
}

Result<VarstoreList> CollectFormSets() {
  VarstoreList varstores;
  for (const HiiHandle handle : TRY(HiiHandles(HiiPackageType::kForms))) {
    const Result<PoolBytes> form_set = ExportFormSetIfr(handle);
    const Status status = form_set ? MergeVarstores(*form_set, varstores) : form_set.status();
    if (status == Status::kOutOfResources) return status;
  }
  return varstores;
}

}  // namespace qv::ifr
