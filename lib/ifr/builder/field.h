#pragma once

#include <bit>
#include <string>
#include <type_traits>

#include "uefi/variable.h"

namespace qv::ifr {

// The bytes of a variable that a question edits or a condition tests. A form set gets a varstore
// for each variable whose fields it uses.
class Field {
 public:
  struct Store {
    bool operator==(const Store&) const = default;

    std::u16string name;
    Guid vendor;
    size_t size;
  };

  // The whole variable.
  template <class Record>
  Field(const Variable<Record>& variable)
      : store_{variable.name, variable.vendor, sizeof(Record)}, width_(sizeof(Record)) {}

  // In the C++ ABI of x86-64, a pointer to a data member is the member's offset.
  template <class Record, class Member>
  Field(const Variable<Record>& variable, Member Record::*member)
      : store_{variable.name, variable.vendor, sizeof(Record)},
        offset_(std::bit_cast<size_t>(member)),
        width_(sizeof(Member)),
        element_width_(sizeof(std::remove_extent_t<Member>)) {}

  // An element of a field that is an array.
  Field operator[](size_t index) const { return Part(index * element_width_, element_width_); }
  size_t element_count() const { return width_ / element_width_; }

  Field Part(size_t offset, size_t width) const;
  Field LowByte() const { return Part(0, 1); }

  bool IsSameAs(const Field& other) const {
    return store_ == other.store_ && offset_ == other.offset_ && width_ == other.width_;
  }
  const Store& store() const { return store_; }
  size_t offset() const { return offset_; }
  size_t width() const { return width_; }

 private:
  Store store_;
  size_t offset_ = 0;
  size_t width_;
  size_t element_width_ = 1;
};

}  // namespace qv::ifr
