#include "drivers/os-recovery/tidewake/defaults_hook.h"

#include "drivers/os-recovery/tidewake/switches.h"
#include "drivers/os-recovery/tidewake/tidewake.h"
#include "lib/uefi/driver.h"

namespace qv::tidewake {
namespace {

DefaultsHook& Self() { return Instance<Tidewake>().defaults_hook; }

const QvZorRecord& ChooseDefaults(bool wants_reduced, bool wants_full) {
  if (wants_reduced) return kReducedDefaults;
  return wants_full ? kFullDefaults : kStandardDefaults;
}

}  // namespace

Status DefaultsHook::InstallDefaultsHook() {
  const auto* gate = Locate<OsRecoveryDefaultsGateProtocol>();
  if (!gate || !gate->AllowsHook()) return Status::kSuccess;
  return installation_.Install(&kHook);
}

Status EFIAPI DefaultsHook::ResetRecoveryHookFlags() {
  Self().wants_reduced_ = false;
  Self().wants_full_ = false;
  return Status::kSuccess;
}

Status EFIAPI DefaultsHook::MatchRecoveryIdPair(const OptionKeys* keys) {
  if (keys && *keys == kDisable.keys) Self().wants_reduced_ = true;
  if (keys && *keys == kEnable.keys) Self().wants_full_ = true;
  return Status::kSuccess;
}

Status EFIAPI DefaultsHook::WriteRecoveryDefaults(void* context) {
  const auto* writer = TRY(Require<SmmVariableWriterProtocol>());
  const QvZorRecord& defaults = ChooseDefaults(Self().wants_reduced_, Self().wants_full_);
  return writer->Write(context, kQvZorVariable.name, &kQvZorVariable.vendor,
                       kQvZorVariable.attributes, sizeof defaults, &defaults);
}

}  // namespace qv::tidewake
