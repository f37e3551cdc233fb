#include "lib/ifr/builder/field.h"

#include <stdexcept>

namespace qv::ifr {

Field Field::Part(size_t offset, size_t width) const {
  if (offset + width > width_) throw std::out_of_range("a part reaches past the end of its field");
  Field part = *this;
  part.offset_ += offset;
  part.width_ = width;
  return part;
}

}  // namespace qv::ifr
