#include "tests/fake/smm.h"

#include "tests/fake/memory.h"
#include "tests/fake/variables.h"

namespace qv::fake {
namespace {

constexpr size_t kSmramPages = 32;

}  // namespace

void Smm::SetRegister(size_t cpu, SaveStateRegister which, uint64_t value) {
  registers_[{cpu, which}] = value;
}

Status Smm::RaiseSmi(const Guid& type, std::span<uint8_t> body) {
  size_t size = body.size();
  return Dispatch(type, body.data(), &size);
}

Status Smm::RaiseSoftwareSmi(uint8_t command, size_t cpu) {
  SoftwareSmiDetails details{.cpu = cpu, .command = command};
  size_t size = sizeof(details);
  return Dispatch(Software{command}, &details, &size);
}

Status Smm::EnterSleep(SleepType type) { return Dispatch(type, nullptr, nullptr); }

Status Smm::PressPowerButton() { return Dispatch(DispatchPhase::kEntry, nullptr, nullptr); }

void Smm::Lock() {
  if (!Has<SmmEndOfDxeProtocol>()) InstallMarker<SmmEndOfDxeProtocol>();
  InstallMarker<SmmReadyToLockProtocol>();
}

std::optional<Blob> Smm::LockBox(const Guid& guid) const {
  for (const ListEntry* link = lock_boxes_.next; link != &lock_boxes_; link = link->next) {
    const auto* box = reinterpret_cast<const LockBoxRecord*>(reinterpret_cast<const char*>(link) -
                                                             offsetof(LockBoxRecord, link));
    if (box->guid == guid) return BlobAt(box->copy, box->size);
  }
  return std::nullopt;
}

void Smm::ReportLeftovers() const {
  HandleDatabase::ReportLeftovers();
  if (!handlers_.empty()) ReportViolation("an SMI handler was left registered");
  if (!watchers_.empty()) ReportViolation("an SMM protocol notification was left registered");
  if (lock_boxes_.next != &lock_boxes_) ReportViolation("a lock box was left in the list");
}

void Smm::PowerOn() {
  Clear();
  registers_.clear();
  handlers_.clear();
  watchers_.clear();
  smram_ = Memory::Get().AddPages(MemoryType::kReserved, kSmramPages);
  lock_boxes_ = {&lock_boxes_, &lock_boxes_};
  lock_box_table_ = {.boxes = &lock_boxes_};
  configuration_table_ = {LockBoxTable::kGuid, &lock_box_table_};
  table_ = {.AllocatePool = kService<&Memory::AllocateSmmPool>,
            .FreePool = kService<&Memory::FreeSmmPool>,
            .cpu_count = kCpuCount,
            .configuration_table_count = 1,
            .configuration_tables = &configuration_table_,
            .InstallProtocolInterface = kService<&Smm::InstallProtocolInterface>,
            .UninstallProtocolInterface = kService<&Smm::UninstallProtocolInterface>,
            .RegisterProtocolNotify = kService<&Smm::RegisterProtocolNotify>,
            .LocateProtocol = kService<&Smm::LocateProtocol>,
            .SmiManage = kService<&Smm::SmiManage>,
            .SmiHandlerRegister = kService<&Smm::SmiHandlerRegister>,
            .SmiHandlerUnregister = kService<&Smm::Unregister>};
  InstallServices();
}

void Smm::InstallServices() {
  base_ = {kMember<&Smm::InSmm>, kMember<&Smm::GetSmstLocation>};
  access_ = {.GetCapabilities = kMember<&Smm::GetCapabilities>};
  Protocols::Get().Install(&base_, Protocols::Get().Install(&access_));

  cpu_ = {.ReadSaveState = kMember<&Smm::ReadSaveState>};
  variable_ = {kService<&Variables::GetVariable>, kService<&Variables::GetNextVariableName>,
               kService<&Variables::SetVariable>};
  software_ = {kMember<&Smm::RegisterSoftware>, kMember<&Smm::Unregister>, UINT8_MAX};
  sleep_ = {kMember<&Smm::RegisterSleep>, kMember<&Smm::Unregister>};
  power_button_ = {kMember<&Smm::RegisterPowerButton>, kMember<&Smm::Unregister>};
  Install(&cpu_);
  Install(&variable_);
  Install(&software_);
  Install(&sleep_);
  Install(&power_button_);
}

// Like the real core, this does not survive a notification that withdraws itself.
void Smm::Notify(const Entry& entry) {
  for (const Watcher& watcher : watchers_) {
    if (watcher.protocol != entry.protocol) continue;
    (void)watcher.notify(&entry.protocol, entry.interface, entry.handle);
  }
}

Status Smm::Register(Handler handler, Handle* registration) {
  if (!handler.function || !registration) return Status::kInvalidParameter;
  if (!Memory::Get().MayAllocate()) return Status::kOutOfResources;
  *registration = reinterpret_cast<Handle>(&handlers_.emplace_back(std::move(handler)));
  return Status::kSuccess;
}

Status Smm::Dispatch(const Source& source, void* buffer, size_t* size) {
  Status status = Status::kNotFound;
  for (Handler& handler : handlers_) {
    if (handler.source != source) continue;
    const void* context = handler.context.empty() ? nullptr : handler.context.data();
    status = handler.function(reinterpret_cast<Handle>(&handler), context, buffer, size);
  }
  return status;
}

Status Smm::InSmm(Boolean* in_smram) {
  *in_smram = true;
  return Status::kSuccess;
}

Status Smm::GetSmstLocation(SmmSystemTable** table) {
  *table = &table_;
  return Status::kSuccess;
}

// In two pieces, as on real machines.
Status Smm::GetCapabilities(size_t* map_size, SmramDescriptor* map) {
  const auto start = reinterpret_cast<PhysicalAddress>(smram_.data());
  const SmramDescriptor ranges[] = {
      {start, start, kPageSize}, {start + kPageSize, start + kPageSize, smram_.size() - kPageSize}};
  return CopyOut(BlobOf(ranges), map_size, map);
}

Status Smm::ReadSaveState(size_t width, SaveStateRegister which, size_t cpu, void* value) {
  if (cpu >= kCpuCount || !value || width > sizeof(uint64_t)) return Status::kInvalidParameter;
  std::memcpy(value, &registers_[{cpu, which}], width);
  return Status::kSuccess;
}

Status Smm::InstallProtocolInterface(Handle* handle, const Guid* protocol, InterfaceType type,
                                     void* interface) {
  return HandleDatabase::InstallProtocolInterface(handle, protocol, type, interface);
}

Status Smm::UninstallProtocolInterface(Handle handle, const Guid* protocol, void* interface) {
  return HandleDatabase::UninstallProtocolInterface(handle, protocol, interface);
}

Status Smm::RegisterProtocolNotify(const Guid* protocol, SmmNotifyFunction notify,
                                   void** registration) {
  if (!protocol || !registration) return Status::kInvalidParameter;
  if (!notify) {
    const size_t removed =
        watchers_.remove_if([&](const Watcher& each) { return &each == *registration; });
    return removed != 0 ? Status::kSuccess : Status::kNotFound;
  }
  if (!Memory::Get().MayAllocate()) return Status::kOutOfResources;
  watchers_.push_back({*protocol, notify});
  *registration = &watchers_.back();
  return Status::kSuccess;
}

Status Smm::LocateProtocol(const Guid* protocol, void*, void** interface) {
  if (!protocol || !interface) return Status::kInvalidParameter;
  *interface = Find(*protocol);
  return Lookup(*protocol, nullptr) ? Status::kSuccess : Status::kNotFound;
}

Status Smm::SmiManage(const Guid* type, const void*, void* buffer, size_t* size) {
  return Dispatch(type ? Source(*type) : Root{}, buffer, size);
}

Status Smm::SmiHandlerRegister(SmiHandlerFunction function, const Guid* type,
                               Handle* registration) {
  return Register({type ? Source(*type) : Root{}, function}, registration);
}

Status Smm::RegisterSoftware(SmiHandlerFunction function, SmmSwDispatch2Protocol::Context* context,
                             Handle* registration) {
  return Register({Software{context->command}, function, BlobOf(*context)}, registration);
}

Status Smm::RegisterSleep(SmiHandlerFunction function, SmmSxDispatch2Protocol::Context* context,
                          Handle* registration) {
  if (context->phase != DispatchPhase::kEntry) return Status::kUnsupported;
  return Register({context->type, function, BlobOf(*context)}, registration);
}

Status Smm::RegisterPowerButton(SmiHandlerFunction function,
                                SmmPowerButtonDispatch2Protocol::Context* context,
                                Handle* registration) {
  return Register({context->phase, function, BlobOf(*context)}, registration);
}

Status Smm::Unregister(Handle registration) {
  const size_t removed = handlers_.remove_if(
      [&](const Handler& each) { return &each == reinterpret_cast<Handler*>(registration); });
  return removed != 0 ? Status::kSuccess : Status::kInvalidParameter;
}

}  // namespace qv::fake
