#include "drivers/config-tool/quillgate.h"

#include "drivers/config-tool/admin_password.h"
#include "drivers/config-tool/apply.h"
#include "drivers/config-tool/channel.h"
#include "drivers/config-tool/dump.h"
#include "drivers/config-tool/request.h"
#include "lib/uefi/driver.h"

namespace qv::config_tool {
namespace {

Result<uint64_t> CallersRdi(size_t cpu) {
  const SmmCpuProtocol* cpus = TRY(Require<SmmCpuProtocol>());
  uint64_t rdi = 0;
  TRY(cpus->ReadSaveState(cpus, sizeof rdi, SaveStateRegister::kRdi, cpu, &rdi));
  return rdi;
}

}  // namespace

Status Quillgate::Start(SystemTable& system_table) {
  TRY(handler_.Register({kConfigSoftwareSmi}, ConfigSmiHandler));
  TRY(outside_memory_.Start(system_table));
  buffer_ = TRY(PublishConfigBuffer(system_table));
  return Status::kSuccess;
}

Status EFIAPI Quillgate::ConfigSmiHandler(Handle, const void*, void* details, size_t*) {
  if (!details) return Status::kSuccess;
  const Result<uint64_t> rdi = CallersRdi(static_cast<const SoftwareSmiDetails*>(details)->cpu);
  if (rdi) Instance<Quillgate>().Serve(*rdi);
  return Status::kSuccess;
}

void Quillgate::Serve(PhysicalAddress header_address) const {
  if (header_address != AddressOf(buffer_)) return;
  const std::optional<Request> request = ReadRequest(buffer_, outside_memory_);
  if (!request) return;

  if (!request->new_password.field.empty()) return SetAdminPassword(*request);
  if (request->command == ConfigCommand::kDump) return DumpAllSettings(*request);
  if (request->command == ConfigCommand::kApply) return ApplySettingsText(*request);
}

}  // namespace qv::config_tool
