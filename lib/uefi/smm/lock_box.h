// A copy of a value in the platform's list of lock boxes.
#pragma once

#include "lib/uefi/bytes.h"
#include "uefi/smm_lock_box.h"

namespace qv {

// Owns a record's place in the list. On a platform without lock boxes it stays unlisted.
class LockBoxLink {
 public:
  LockBoxLink() = default;
  LockBoxLink(const LockBoxLink&) = delete;
  LockBoxLink& operator=(const LockBoxLink&) = delete;
  ~LockBoxLink();

  void Join(const Guid& guid, const void* original, MutableBytes copy);

 private:
  LockBoxRecord record_{};
};

template <PlainRecord T>
class LockBox {
 public:
  // Once. The platform restores the copy to where `original` is.
  void Save(const Guid& guid, const T& original) {
    Update(original);
    link_.Join(guid, &original, MutableBytesOf(copy_));
  }
  void Update(const T& value) { copy_ = value; }

 private:
  T copy_{};
  LockBoxLink link_;
};

}  // namespace qv
