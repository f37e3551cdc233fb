// The variable store, as strict as a real one. Boot services and SMM share it.
#pragma once

#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/fake/blob.h"
#include "tests/fake/component.h"

namespace qv::fake {

struct StoredVariable {
  friend bool operator==(const StoredVariable&, const StoredVariable&) = default;

  std::u16string name;
  Guid vendor;
  VariableAttributes attributes;
  Blob data;  // In the write log, empty for a deletion.
};

class Variables : public Component<Variables> {
 public:
  static constexpr size_t kLargestVariable = 33 * 1024;
  using Name = std::u16string_view;

  // The test's own access: it is not logged and never fails.
  void Set(Name name, const Guid& vendor, Blob data, VariableAttributes attributes = kPersistent);
  void Erase(Name name, const Guid& vendor);
  const StoredVariable* Find(Name name, const Guid& vendor) const;
  bool Has(Name name, const Guid& vendor) const { return Find(name, vendor) != nullptr; }
  // Empty for a missing variable.
  Blob Data(Name name, const Guid& vendor) const;
  const std::list<StoredVariable>& all() const { return store_; }

  template <class Record>
  void Set(const Variable<Record>& variable, const std::type_identity_t<Record>& value) {
    Set(variable.name, variable.vendor, BlobOf(value), variable.attributes);
  }
  template <class Record>
  void SetData(const Variable<Record>& variable, Blob data) {
    Set(variable.name, variable.vendor, std::move(data), variable.attributes);
  }
  template <class Record>
  void Erase(const Variable<Record>& variable) {
    Erase(variable.name, variable.vendor);
  }
  template <class Record>
  bool Has(const Variable<Record>& variable) const {
    return Has(variable.name, variable.vendor);
  }
  template <class Record>
  Blob Data(const Variable<Record>& variable) const {
    return Data(variable.name, variable.vendor);
  }
  template <class Record>
  std::optional<Record> Value(const Variable<Record>& variable) const {
    return Has(variable) ? std::optional(RecordIn<Record>(Data(variable))) : std::nullopt;
  }

  // The n-th SetVariable call from now (1 is the next, 0 none) fails, or throws PowerCut, and
  // changes nothing.
  void FailWrite(size_t n, Status status = Status::kDeviceError);
  void CutPowerAtWrite(size_t n);
  bool write_failed() const { return write_failed_; }
  // Every write of a variable of that name fails, until it is called again with kSuccess.
  void FailWritesOf(Name name, Status status = Status::kWriteProtected);
  // Every read of a variable of that name that exists fails, as from a flash that cannot be read
  // just now, until it is called again with kSuccess.
  void FailReadsOf(Name name, Status status = Status::kDeviceError);

  std::vector<std::u16string> WrittenNames() const;
  // From now on only variables with runtime access can be seen or written.
  void EnterRuntime() { at_runtime_ = true; }

  void PowerOn();
  void EraseAll() { store_.clear(); }

  Status GetVariable(const char16_t* name, const Guid* vendor, VariableAttributes* attributes,
                     size_t* size, void* data);
  Status GetNextVariableName(size_t* name_size, char16_t* name, Guid* vendor);
  Status SetVariable(const char16_t* name, const Guid* vendor, VariableAttributes attributes,
                     size_t size, const void* data);

  // Every SetVariable call that succeeded since power-on, whether or not it changed anything.
  std::vector<StoredVariable> writes;

 private:
  bool IsVisible(const StoredVariable& variable) const;
  Status InjectedWriteFailure(Name name);
  Status CheckWrite(const StoredVariable& wanted) const;

  std::list<StoredVariable> store_;
  bool at_runtime_ = false;
  size_t writes_until_failure_ = 0;
  std::optional<Status> write_failure_;  // Without one, the power is cut.
  bool write_failed_ = false;
  std::map<std::u16string, Status> failing_writes_;
  std::map<std::u16string, Status> failing_reads_;
};

}  // namespace qv::fake
