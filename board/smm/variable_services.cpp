// What SMM drivers need to keep settings in variables: the registry of defaults, field access, the
// writer, and the gate of the recovery defaults hook.
#include "board/smm/services.h"
#include "board/smm/variable_field.h"
#include "lib/driver-support/setting_buffers.h"
#include "lib/uefi/variables.h"
#include "qv/variable_defaults.h"

namespace qv::board {
namespace {

Status WriteDefault(const VariableDefault& row, void* context) {
  Bytes value(static_cast<const uint8_t*>(row.data), row.size);
  PoolBytes made;
  if (row.function) {
    void* data = nullptr;
    size_t size = 0;
    TRY(row.function(context, &data, &size));
    made = PoolBytes::Adopt(static_cast<uint8_t*>(data), size);
    value = made;
  }
  return WriteVariable(row.name, *row.vendor, kPersistent, value);
}

// Registering creates the variables that are missing.
Status EFIAPI RegisterDefaults(const VariableDefault* rows, size_t count) {
  uint8_t context = 0;
  for (const VariableDefault& row : std::span(rows, count)) {
    if (ReadVariable(row.name, *row.vendor, {}).status() != Status::kNotFound) continue;
    TRY(WriteDefault(row, &context));
  }
  return Status::kSuccess;
}

Status EFIAPI RestoreDefaults(void* context, const VariableDefault* rows, size_t count) {
  for (const VariableDefault& row : std::span(rows, count)) TRY(WriteDefault(row, context));
  return Status::kSuccess;
}

Status EFIAPI Unsupported(void*, const VariableDefault*, size_t) { return Status::kUnsupported; }

// On this board a stream holds just the field's bytes.
Status EFIAPI ReadField(ValueStream* value, const char16_t* name, const Guid* vendor,
                        uint64_t offset, FieldKind, uint64_t size, void*) {
  PoolBytes field = TRY(PoolBytes::Allocate(size));
  TRY(VariableField{name, *vendor, offset}.Read(field));
  return StreamAppend(*value, field);
}

Status EFIAPI WriteField(ValueStream* value, const char16_t* name, const Guid* vendor,
                         uint64_t offset, FieldKind, uint64_t size, void*) {
  if (value->position < size) return Status::kInvalidParameter;
  return VariableField{name, *vendor, offset}.Write({value->buffer, size});
}

Status EFIAPI WriteWhole(void*, const char16_t* name, const Guid* vendor,
                         VariableAttributes attributes, size_t size, const void* data) {
  return WriteVariable(name, *vendor, attributes, {static_cast<const uint8_t*>(data), size});
}

Boolean EFIAPI AllowsHook() { return true; }

constexpr VariableDefaultsRegistryProtocol kRegistry{RegisterDefaults, RestoreDefaults, Unsupported,
                                                     Unsupported, Unsupported};
constexpr VariableFieldAccessProtocol kFieldAccess{ReadField, WriteField};
constexpr SmmVariableWriterProtocol kWriter{.Write = WriteWhole};
constexpr OsRecoveryDefaultsGateProtocol kGate{AllowsHook};

}  // namespace

Status StartVariableServices() {
  TRY(InstallService(kRegistry));
  TRY(InstallService(kFieldAccess));
  TRY(InstallService(kWriter));
  return InstallService(kGate);
}

}  // namespace qv::board
