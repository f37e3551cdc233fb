#include "drivers/os-recovery/revanta/provisioning.h"

#include "lib/driver-support/provisioning.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/protocols.h"

namespace qv::revanta {
namespace {

// The platform expects to fill a zeroed record in runtime memory.
Result<PoolPtr<ProvisioningData>> NewProvisioningData() {
  void* memory = nullptr;
  TRY(BootServices().AllocatePool(MemoryType::kRuntimeServicesData, sizeof(ProvisioningData),
                                  &memory));
  return PoolPtr<ProvisioningData>::Adopt(new (memory) ProvisioningData{});
}

}  // namespace

Result<AgentText> AgentText::From(Text text) {
  AgentText narrow;
  TRY(narrow.characters_.Resize(text.size() + 1));
  std::transform(text.begin(), text.end(), narrow.characters_.begin(),
                 [](char16_t character) { return static_cast<char>(character); });
  return narrow;
}

Result<Provisioning> GetProvisioningRecord(ProvisioningKind kind) {
  const auto* platform = TRY(Require<OsRecoveryProvisioningProtocol>());
  const PoolPtr<ProvisioningData> data = TRY(NewProvisioningData());
  const ProvisioningMember member = kind == ProvisioningKind::kAgent
                                        ? platform->GetAgentProvisioning
                                        : platform->GetImageProvisioning;
  const ProvisionedTexts wide = TRY(TakeProvisioning(member, *data));

  AgentText url = TRY(AgentText::From(wide.url.view()));
  AgentText user_name = TRY(AgentText::From(wide.user_name.view()));
  AgentText third_text = TRY(AgentText::From(wide.third_text.view()));
  return Provisioning{data->block, std::move(user_name), std::move(third_text), std::move(url)};
}

}  // namespace qv::revanta
