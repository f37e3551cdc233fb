/*
 * Keeps variables in a list and answers the firmware's variable calls from it. SetVariable passes
 * a request through argument checks, an injected failure and then CheckWrite, and only afterwards
 * stores it with Set and appends it to the write log, so a refused or interrupted call changes
 * neither. The test's accessors go straight to the list and skip those steps. Whether a variable
 * shows at runtime is decided in IsVisible, which reading, enumeration and writing share.
 */
#include "tests/fake/variables.h"

namespace qv::fake {
namespace {

auto Named(Variables::Name name, const Guid& vendor) {
  return [=](const StoredVariable& each) { return each.name == name && each.vendor == vendor; };
}

}  // namespace

void Variables::Set(Name name, const Guid& vendor, Blob data, VariableAttributes attributes) {
  if (data.empty()) return Erase(name, vendor);
  StoredVariable variable{std::u16string(name), vendor, attributes, std::move(data)};
  auto place = std::ranges::find_if(store_, Named(name, vendor));
  // A variable that exists is replaced where it stands, so an enumeration under way keeps its
  // place.
  if (place == store_.end()) return store_.push_back(std::move(variable));
  *place = std::move(variable);
}

void Variables::Erase(Name name, const Guid& vendor) { store_.remove_if(Named(name, vendor)); }

const StoredVariable* Variables::Find(Name name, const Guid& vendor) const {
  auto found = std::ranges::find_if(store_, Named(name, vendor));
  return found == store_.end() ? nullptr : &*found;
}

Blob Variables::Data(Name name, const Guid& vendor) const {
  const StoredVariable* variable = Find(name, vendor);
  return variable ? variable->data : Blob();
}

void Variables::FailWrite(size_t n, Status status) {
  // This comes first because it resets write_failure_; the status set afterwards turns the power
  // cut into an error.
  CutPowerAtWrite(n);
  write_failure_ = status;
}

void Variables::CutPowerAtWrite(size_t n) {
  writes_until_failure_ = n;
  write_failure_.reset();
  // Disarming with 0 keeps the flag, so a test can still ask whether the failure struck.
  if (n != 0) write_failed_ = false;
}

void Variables::FailWritesOf(Name name, Status status) {
  failing_writes_.insert_or_assign(std::u16string(name), status);
}

void Variables::FailReadsOf(Name name, Status status) {
  failing_reads_.insert_or_assign(std::u16string(name), status);
}

std::vector<std::u16string> Variables::WrittenNames() const {
  std::vector<std::u16string> names;
  for (const StoredVariable& write : writes) names.push_back(write.name);
  return names;
}

void Variables::PowerOn() {
  store_.remove_if([](const StoredVariable& each) { return !(each.attributes & kNonVolatile); });
  at_runtime_ = false;
  writes_until_failure_ = 0;
  failing_writes_.clear();
  failing_reads_.clear();
  writes.clear();
}

Status Variables::GetVariable(const char16_t* name, const Guid* vendor,
                              VariableAttributes* attributes, size_t* size, void* data) {
  if (!name || !vendor || !size) return Status::kInvalidParameter;
  const StoredVariable* variable = Find(name, *vendor);
  if (!variable || !IsVisible(*variable)) return Status::kNotFound;
  // Looked up only after the variable is found, so a missing one answers kNotFound even when reads
  // of its name are set to fail.
  if (const auto failing = failing_reads_.find(name); failing != failing_reads_.end()) {
    if (failing->second.IsError()) return failing->second;
  }
  if (attributes) *attributes = variable->attributes;
  return CopyOut(variable->data, size, data);
}

Status Variables::GetNextVariableName(size_t* name_size, char16_t* name, Guid* vendor) {
  if (!name_size || !name || !vendor) return Status::kInvalidParameter;
  auto next = store_.begin();
  if (name[0] != 0) {
    next = std::ranges::find_if(store_, Named(name, *vendor));
    if (next == store_.end()) return Status::kInvalidParameter;
    ++next;
  }
  while (next != store_.end() && !IsVisible(*next)) ++next;
  if (next == store_.end()) return Status::kNotFound;
  const Status status = CopyOut(Utf16Z(next->name), name_size, name);
  // On an error the caller's vendor stays as it was, which a repeated call needs to find the
  // variable it continues from.
  if (!status.IsError()) *vendor = next->vendor;
  return status;
}

Status Variables::SetVariable(const char16_t* name, const Guid* vendor,
                              VariableAttributes attributes, size_t size, const void* data) {
  if (!name || name[0] == 0 || !vendor || (size != 0 && !data)) return Status::kInvalidParameter;
  if (size > kLargestVariable) return Status::kInvalidParameter;
  // Comes before CheckWrite, so a write that would be refused still uses up the countdown, while
  // one with bad arguments above does not.
  if (Status failure = InjectedWriteFailure(name); failure.IsError()) return failure;
  // Attributes of 0 ask for a deletion, whatever the size; the empty data then makes Set erase.
  const StoredVariable wanted{name, *vendor, attributes, BlobAt(data, attributes ? size : 0)};
  if (Status refusal = CheckWrite(wanted); refusal.IsError()) return refusal;
  Set(wanted.name, wanted.vendor, wanted.data, attributes);
  writes.push_back(wanted);
  return Status::kSuccess;
}

bool Variables::IsVisible(const StoredVariable& variable) const {
  return !at_runtime_ || (variable.attributes & kRuntimeAccess);
}

Status Variables::InjectedWriteFailure(Name name) {
  // With n = 2 the first call counts down to 1 and goes on to the per-name failures; the second
  // reaches 0 and fails. Testing for 0 first keeps an idle counter from wrapping around.
  if (writes_until_failure_ == 0 || --writes_until_failure_ != 0) {
    const auto failing = failing_writes_.find(std::u16string(name));
    return failing == failing_writes_.end() ? Status::kSuccess : failing->second;
  }
  write_failed_ = true;
  if (!write_failure_) throw PowerCut{};
  return *write_failure_;
}

Status Variables::CheckWrite(const StoredVariable& wanted) const {
  const StoredVariable* existing = Find(wanted.name, wanted.vendor);
  if (existing && !IsVisible(*existing)) return Status::kWriteProtected;
  if (wanted.attributes != 0) {
    if (!(wanted.attributes & kBootServiceAccess)) return Status::kInvalidParameter;
    if (existing && existing->attributes != wanted.attributes) return Status::kInvalidParameter;
    if (at_runtime_ && wanted.attributes != kPersistent) return Status::kInvalidParameter;
  }
  // Empty data deletes, which needs something to delete.
  return existing || !wanted.data.empty() ? Status::kSuccess : Status::kNotFound;
}

}  // namespace qv::fake
