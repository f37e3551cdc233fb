// Form sets declared in C++ and turned into form packages when the firmware is built.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lib/ifr/builder/items.h"

namespace qv::ifr {

struct Form {
  FormId id;
  StringId title;
  Items items;
};

struct FormSet {
  Guid guid;
  Caption caption;
  uint16_t setup_class;
  std::vector<Form> forms;
  // Varstores whose ids other drivers rely on.
  std::vector<std::pair<VarStoreId, Field>> numbered_varstores;
  // Variables that belong to the form set although none of its items uses them.
  std::vector<Field> other_varstores;
};

// The HII form package, its header included.
ByteVector BuildFormPackage(const FormSet& form_set);

// `bytes` as the braced initialiser of a C++ array.
std::string ArrayInitialiser(Bytes bytes);

}  // namespace qv::ifr
