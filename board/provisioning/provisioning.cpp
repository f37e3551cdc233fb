#include "board/provisioning/provisioning.h"

#include "lib/uefi/variables.h"

namespace qv::board {
namespace {

constexpr RecoverySource kSampleAgent{
    .version = 1, .user_name = u"agent-user", .url = u"http://recovery.example.com/agent"};
constexpr RecoverySource kSampleImage{
    .version = 12, .user_name = u"image-user", .url = u"http://recovery.example.com/image"};

template <class Record>
Status ReadOr(const Variable<Record>& variable, const Record& fallback, Record& record) {
  record = {};
  const Status status =
      ReadVariable(variable.name, variable.vendor, MutableBytesOf(record)).status();
  if (status != Status::kNotFound) return status;
  record = fallback;
  return Status::kSuccess;
}

Result<PoolText> CopySlot(std::span<const char16_t> slot) {
  return SlotText(slot).empty() ? PoolText() : PoolText::CopyOf(SlotText(slot));
}

Status GetSource(const Variable<RecoverySource>& variable, const RecoverySource& sample,
                 ProvisioningData* data) {
  if (!data) return Status::kInvalidParameter;
  RecoverySource source;
  TRY(ReadOr(variable, sample, source));
  PoolText user_name = TRY(CopySlot(source.user_name));
  PoolText third_text = TRY(CopySlot(source.third_text));
  PoolText url = TRY(CopySlot(source.url));
  data->version = source.version;
  data->block = source.block;
  data->user_name = user_name.Release();
  data->third_text = third_text.Release();
  data->url = url.Release();
  return Status::kSuccess;
}

Status EFIAPI GetAgentProvisioning(ProvisioningData* data) {
  return GetSource(kAgentSourceVariable, kSampleAgent, data);
}

Status EFIAPI GetImageProvisioning(ProvisioningData* data) {
  return GetSource(kImageSourceVariable, kSampleImage, data);
}

Status EFIAPI GetPolicy(ProvisioningPolicy* policy) {
  return policy ? ReadOr(kRecoveryPolicyVariable, {}, *policy) : Status::kInvalidParameter;
}

Status EFIAPI GetSchedule(RecoverySchedule* schedule, size_t size) {
  if (!schedule || size != sizeof *schedule) return Status::kInvalidParameter;
  return ReadOr(kRecoveryScheduleVariable, {}, *schedule);
}

}  // namespace

constexpr OsRecoveryProvisioningProtocol kProvisioning{.GetAgentProvisioning = GetAgentProvisioning,
                                                       .GetImageProvisioning = GetImageProvisioning,
                                                       .GetPolicy = GetPolicy,
                                                       .GetSchedule = GetSchedule};

}  // namespace qv::board
