#include "drivers/os-recovery/tidewake/variable_defaults.h"

#include "drivers/os-recovery/tidewake/switches.h"
#include "lib/driver-support/factory_mode.h"
#include "qv/recovery.h"
#include "qv/variable_defaults.h"

namespace qv::tidewake {
namespace {

using Registry = VariableDefaultsRegistryProtocol;

QvZorRecord DefaultsFor(const FactoryConfigFlagsRecord& flags) {
  if (flags.factory_mode) return kReducedDefaults;
  const bool full = flags.recovery_profile == FactoryConfigFlagsRecord::kFullRecoveryProfile;
  return full ? kFullDefaults : kStandardDefaults;
}

Status EFIAPI GetRecoveryVariableDefault(void* context, void** data, size_t* size) {
  if (!context || !data || *data || !size) return Status::kInvalidParameter;
  *data = TRY(PoolPtr<QvZorRecord>::Make(DefaultsFor(ReadFactoryConfigFlags()))).Release();
  *size = sizeof(QvZorRecord);
  return Status::kSuccess;
}

template <class Record>
constexpr Record kZero{};

template <class Record>
constexpr VariableDefault ZeroDefault(const Variable<Record>& variable) {
  return {variable.name, &variable.vendor, &kZero<Record>, sizeof(Record)};
}

constexpr std::array kDefaults = {
    VariableDefault{.name = kQvZorVariable.name,
                    .vendor = &kQvZorVariable.vendor,
                    .function = GetRecoveryVariableDefault},
    ZeroDefault(kOsRecoveryNeededVariable),
    ZeroDefault(kOsRecoveryStatusVariable),
};

template <Registry::Operation Registry::*kOperation>
Status EFIAPI RecoveryDefaultsForward(void* context) {
  if (!context) return Status::kInvalidParameter;
  const Registry* registry = TRY(Require<Registry>());
  return (registry->*kOperation)(context, kDefaults.data(), kDefaults.size());
}

Status EFIAPI ReturnUnsupported(void*) { return Status::kUnsupported; }

constexpr OsRecoveryVariableDefaultsProtocol kForwarder{
    .Operation1 = RecoveryDefaultsForward<&Registry::Operation1>,
    .Operation3 = RecoveryDefaultsForward<&Registry::Operation3>,
    .Operation4 = RecoveryDefaultsForward<&Registry::Operation4>,
    .Unsupported = ReturnUnsupported,
    .Operation2 = RecoveryDefaultsForward<&Registry::Operation2>,
};

}  // namespace

Status VariableDefaults::Register() {
  const Registry* registry = TRY(Require<Registry>());
  TRY(registry->Register(kDefaults.data(), kDefaults.size()));
  return forwarder_.Install(&kForwarder);
}

}  // namespace qv::tidewake
