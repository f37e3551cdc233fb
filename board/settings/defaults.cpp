#include "board/settings/defaults.h"

#include "board/os_started.h"
#include "board/settings/catalogue.h"
#include "board/variables.h"
#include "lib/uefi/format.h"
#include "lib/uefi/variables.h"
#include "qv/setup_defaults.h"
#include "qv/smm_messages.h"
#include "qv/variable_defaults.h"

namespace qv::board {
namespace {

using Kind = Setting::Kind;

// The values of all settings but the machine's identity, back to back in the catalogue's order.
constexpr CText kCustomDefaultsName = u"CustomDefaults";

// Setup's copy has the unsaved edits too. A setting without one counts as it is stored.
Result<PoolBytes> ValueToSave(const Setting& setting) {
  PoolBytes value = TRY(ifr::StoredValueOf(setting));
  const PoolText copy_name = TRY(FormatPool(u"%s%s", setting.name, kCustomDefaultsSuffix));
  Ignore(ReadVariable(copy_name, setting.vendor, value));
  return value;
}

Status SaveCustom(std::span<const Setting> settings) {
  PoolBytes values;
  for (const Setting& setting : settings) {
    if (setting.kind != Kind::kIdentity) TRY(values.AppendAll(TRY(ValueToSave(setting))));
  }
  return WriteVariable(kCustomDefaultsName, kBoardVariableGuid, kPersistentPreBoot, values);
}

Status ApplyCustom(std::span<const Setting> settings) {
  const PoolBytes saved = TRY(GetVariableSized(kCustomDefaultsName, kBoardVariableGuid));
  size_t expected_size = 0;
  for (const Setting& setting : settings) {
    if (setting.kind != Kind::kIdentity) expected_size += setting.size();
  }
  if (saved.size() != expected_size) return Status::kBadBufferSize;  // Saved by another firmware.

  ByteReader values(saved);
  for (const Setting& setting : settings) {
    if (setting.kind != Kind::kIdentity) TRY(StoreSetting(setting, *values.Take(setting.size())));
  }
  return Status::kSuccess;
}

Status ApplyFactoryValues(std::span<const Setting> settings, Kind kind) {
  for (const Setting& setting : settings) {
    if (setting.kind == kind) TRY(StoreSetting(setting, setting.defaults));
  }
  return Status::kSuccess;
}

// On this board the registry's first operation restores the defaults, and needs no context.
Status RestoreRecoveryDefaults() {
  const auto* recovery = Locate<OsRecoveryVariableDefaultsProtocol>();
  uint8_t context = 0;
  return recovery ? recovery->Operation1(&context) : Status::kSuccess;
}

Status ApplyFactory(std::span<const Setting> settings) {
  TRY(ApplyFactoryValues(settings, Kind::kGeneral));
  return RestoreRecoveryDefaults();
}

Status CarryOut(DefaultsKind request) {
  if (HasOsStarted()) return Status::kAccessDenied;
  const PoolVector<Setting> settings = TRY(ListSettings());
  switch (request) {
    case DefaultsKind::kSaveCustom:
      return SaveCustom(settings);
    case DefaultsKind::kApplyCustom:
      return ApplyCustom(settings);
    case DefaultsKind::kApplyFactory:
      return ApplyFactory(settings);
    case DefaultsKind::kRestoreSecurity:
      return ApplyFactoryValues(settings, Kind::kSecurity);
    default:
      return Status::kUnsupported;
  }
}

Status EFIAPI OnMessage(Handle, const void*, void* message, size_t* size) {
  if (!message || !size || *size < sizeof(SetupDefaultsSmmRequest)) return Status::kSuccess;
  const MutableBytes body(static_cast<uint8_t*>(message), sizeof(SetupDefaultsSmmRequest));
  auto request = LoadRecord<SetupDefaultsSmmRequest>(body);
  request.status = CarryOut(request.kind);
  CopyMemBounded(body, BytesOf(request));
  return Status::kSuccess;
}

}  // namespace

Status DefaultsHandler::Start() {
  return handler_.Register(SetupDefaultsSmmRequest::kGuid, OnMessage);
}

}  // namespace qv::board
