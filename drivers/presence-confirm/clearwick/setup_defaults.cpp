#include "drivers/presence-confirm/clearwick/setup_defaults.h"

#include "lib/driver-support/smm_communication.h"
#include "lib/uefi/dxe/pcd.h"
#include "qv/token_spaces.h"

namespace qv::clearwick {
namespace {

// SMM cannot reach the caller's memory, so the entry and its data are both copied.
Result<PhysicalAddress> AttachEntry(SmmExchange& exchange, const SetupDefaultsEntry& entry) {
  const PhysicalAddress address = TRY(exchange.Attach(BytesOf(entry)));
  const auto size = GetPcd<uint32_t>(kSetupPcdTokenSpaceGuid, kDefaultsDataSizeToken);
  if (entry.data && size != 0) {
    auto& copy = *reinterpret_cast<SetupDefaultsEntry*>(address);
    copy.data =
        TRY(SmmCommunicateAllocateCopy({static_cast<const uint8_t*>(entry.data), size})).data();
    copy.size = size;
  }
  return address;
}

template <DefaultsKind kKind>
Status EFIAPI Forward(const SetupDefaultsRequest* request) {
  return request ? SendSetupDefaultsRequest(kKind, *request) : Status::kInvalidParameter;
}

}  // namespace

Status SendSetupDefaultsRequest(DefaultsKind kind, const SetupDefaultsRequest& request) {
  SmmExchange exchange;
  auto* message = TRY(exchange.NewMessage<SetupDefaultsSmmRequest>());
  message->count = request.count;
  message->kind = kind;
  if (request.entries) message->entry = TRY(AttachEntry(exchange, *request.entries));
  message->status = Status::kNotStarted;
  TRY(exchange.Send());
  return message->status;
}

constinit const SetupDefaultsProtocol kSetupDefaults{
    .ApplyFactoryDefaultsRequest = Forward<DefaultsKind::kApplyFactory>,
    .ApplyCustomDefaultsRequest = Forward<DefaultsKind::kApplyCustom>,
    .SaveCustomDefaultsRequest = Forward<DefaultsKind::kSaveCustom>,
    .RestoreSecurityDefaultsRequest = Forward<DefaultsKind::kRestoreSecurity>,
    .DefaultsRequestKind5 = Forward<DefaultsKind::kKind5>,
};

}  // namespace qv::clearwick
