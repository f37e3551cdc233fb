/*
 * Keeps PCD values as byte blobs in one map and serves them through two protocol tables, both
 * generated from the Members template. Calls through either table build a Key and end in the same
 * map, so the width check and the forced write status hold for both. Writes through the tables are
 * logged in writes; values that a test sets directly are not.
 */
#include "tests/fake/pcds.h"

#include "tests/fake/protocols.h"

namespace qv::fake {

// The two protocols differ only in the token space before the token.
template <class... Space>
struct Pcds::Members {
  template <class T>
  static T EFIAPI Read(Space... space, size_t token) {
    // Without a space this is Key(token), whose token space is all zeroes; with one it is
    // Key(*space, token).
    const Key key(*space..., token);
    Get().CheckWidth(key, sizeof(T));
    return Get().Value<T>(key);
  }
  static void* EFIAPI ReadPointer(Space... space, size_t token) {
    const Key key(*space..., token);
    // Points into the stored value, so it holds only until the PCD is set again or cleared.
    return Get().Has(key) ? Get().values_[key].data() : nullptr;
  }
  static size_t EFIAPI ReadSize(Space... space, size_t token) {
    return Get().Data(Key(*space..., token)).size();
  }
  template <class T>
  static Status EFIAPI Write(Space... space, size_t token, T value) {
    const Key key(*space..., token);
    Get().CheckWidth(key, sizeof(T));
    return Get().Store(key, BlobOf(value));
  }
  static Status EFIAPI WritePointer(Space... space, size_t token, size_t* size, const void* value) {
    return Get().Store(Key(*space..., token), BlobAt(value, *size));
  }

  template <class Protocol>
  static void Install(Protocol& table) {
    // The table must be a member of Pcds and not a local, since the protocol database keeps its
    // address.
    table = {.Get8 = Read<uint8_t>,
             .Get16 = Read<uint16_t>,
             .Get32 = Read<uint32_t>,
             .Get64 = Read<uint64_t>,
             .GetPtr = ReadPointer,
             .GetBool = Read<Boolean>,
             .GetSize = ReadSize,
             .Set8 = Write<uint8_t>,
             .Set16 = Write<uint16_t>,
             .Set32 = Write<uint32_t>,
             .Set64 = Write<uint64_t>,
             .SetPtr = WritePointer,
             .SetBool = Write<Boolean>};
    Protocols::Get().Install(&table);
  }
};

std::vector<uint64_t> Pcds::History(const Key& key) const {
  std::vector<uint64_t> values;
  for (const Write& write : writes) {
    if (write.key == key) values.push_back(RecordIn<uint64_t>(write.value));
  }
  return values;
}

void Pcds::PowerOn() {
  values_.clear();
  writes.clear();
  set_status = Status::kSuccess;
  // Protocols has to be powered on earlier, because its own PowerOn drops what is installed.
  Members<>::Install(by_token_);
  Members<const Guid*>::Install(by_space_);
}

void Pcds::CheckWidth(const Key& key, size_t width) const {
  // An unset PCD takes any width. One set as uint16_t and read as uint32_t compares 2 with 4 and
  // is reported.
  if (!Has(key) || Data(key).size() == width) return;
  ReportViolation("PCD " + std::to_string(key.token) + " was used at another width");
}

Status Pcds::Store(const Key& key, Blob value) {
  if (set_status.IsError()) return set_status;
  // The log takes its copy before the value is moved away.
  writes.push_back({key, value});
  SetData(key, std::move(value));
  return Status::kSuccess;
}

}  // namespace qv::fake
