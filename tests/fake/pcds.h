// The dynamic PCDs behind both protocols. One that was never set reads as zero; using one at
// another width than it was set with is a violation.
#pragma once

#include <map>
#include <vector>

#include "tests/fake/blob.h"
#include "tests/fake/component.h"
#include "uefi/pcd.h"

namespace qv::fake {

class Pcds : public Component<Pcds> {
 public:
  struct Key {
    Key(size_t number) : token(number) {}
    Key(const Guid& token_space, size_t number) : space(token_space.bytes), token(number) {}
    friend auto operator<=>(const Key&, const Key&) = default;

    std::array<uint8_t, sizeof(Guid)> space{};
    size_t token;
  };
  struct Write {
    Key key;
    Blob value;
  };

  // Set<uint16_t>(token, 5), Set<bool>({space, token}, true), SetData(token, Utf16Z(u"text")).
  template <class T>
  void Set(const Key& key, std::type_identity_t<T> value) {
    SetData(key, BlobOf(value));
  }
  void SetData(const Key& key, Blob value) { values_[key] = std::move(value); }
  template <class T>
  T Value(const Key& key) const {
    return RecordIn<T>(Data(key));
  }
  Blob Data(const Key& key) const { return Has(key) ? values_.at(key) : Blob(); }
  bool Has(const Key& key) const { return values_.contains(key); }
  // The values that the code gave one PCD, in order.
  std::vector<uint64_t> History(const Key& key) const;

  void PowerOn();

  std::vector<Write> writes;
  Status set_status = Status::kSuccess;

 private:
  template <class... Space>
  struct Members;

  void CheckWidth(const Key& key, size_t width) const;
  Status Store(const Key& key, Blob value);

  std::map<Key, Blob> values_;
  PcdProtocol by_token_{};
  EfiPcdProtocol by_space_{};
};

}  // namespace qv::fake
