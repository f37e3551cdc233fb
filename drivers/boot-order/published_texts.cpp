#include "drivers/boot-order/published_texts.h"

#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/short_form.h"
#include "lib/driver-support/smm_communication.h"
#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/variables.h"
#include "qv/boot_order.h"
#include "qv/setting_strings.h"
#include "qv/smm_messages.h"

namespace qv::boot_order {
namespace {

constexpr Text kDisk0MapSeparator = u"\r\n\t";

CText MarshalVariableName(OptionKind kind) {
  return kind == OptionKind::kUefi ? kUefiMarshalName : kLegacyMarshalName;
}

CText Disk0MapVariableName(OptionKind kind) {
  return kind == OptionKind::kUefi ? kUefiDisk0MapName : kLegacyDisk0MapName;
}

Status StoreText(CText name, CText text) {
  return WriteVariable(name, kSettingsVariableGuid, kPersistent, BytesWithTerminator(text));
}

Status SetSettingString(OptionKind kind, CText text) {
  const SettingItem item =
      kind == OptionKind::kUefi ? SettingItem::kUefiBootOrder : SettingItem::kLegacyBootOrder;
  return TRY(Require<SettingStringProtocol>())->Set(item, text.c_str());
}

Status SendDisk0MapToSmm(OptionKind kind, CText text) {
  const Bytes bytes = BytesWithTerminator(text);
  SmmExchange exchange;
  const PhysicalAddress copy = TRY(exchange.Attach(bytes));
  auto* request = TRY(exchange.NewMessage<Disk0MapSmmRequest>());
  *request = {.kind = kind == OptionKind::kUefi ? Disk0MapKind::kUefi : Disk0MapKind::kLegacy,
              .status = Status::kAccessDenied,
              .text_size = bytes.size(),
              .text = copy};
  TRY(exchange.Send());
  return request->status;
}

Result<PoolText> FullPathText(const LoadOptionRecord& option) {
  const std::optional<OwnedDevicePath> expanded =
      TRY(IfAvailable(ExpandHardDriveShortPath(option.file_path)));
  return DevicePathToText(expanded ? *expanded : option.file_path, /*display_only=*/false,
                          /*allow_shortcuts=*/false);
}

}  // namespace

Status SaveMarshalString(OptionKind kind, CText text) {
  if (text.empty()) return Status::kSuccess;
  Ignore(SetSettingString(kind, text));
  return StoreText(MarshalVariableName(kind), text);
}

Status ReplayMarshalString(OptionKind kind) {
  const PoolText text = TRY(ReadTextVariable(MarshalVariableName(kind), kSettingsVariableGuid));
  return SetSettingString(kind, text);
}

Status SaveDisk0Map(OptionKind kind, std::span<const LoadOptionRecord> entries) {
  PoolText text;
  for (const LoadOptionRecord& option : entries) {
    if (!text.empty()) TRY(text.Append(kDisk0MapSeparator));
    TRY(text.Append(TRY(FullPathText(option))));
  }
  if (text.empty()) return Status::kSuccess;
  Ignore(StoreText(Disk0MapVariableName(kind), text));
  return SendDisk0MapToSmm(kind, text);
}

Status ReplayDisk0Map(OptionKind kind) {
  const PoolText text = TRY(ReadTextVariable(Disk0MapVariableName(kind), kSettingsVariableGuid));
  return SendDisk0MapToSmm(kind, text);
}

}  // namespace qv::boot_order
