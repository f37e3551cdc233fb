// The buffer varstores that forms declare, with the default values of their questions.
#pragma once

#include "lib/uefi/text.h"
#include "uefi/base.h"

namespace qv::ifr {

struct Varstore {
  size_t size() const { return defaults.size(); }

  Guid vendor;
  PoolText name;
  PoolBytes defaults;  // Zero where no question declares a default.
};

// The varstore's variable, cut or padded with zeros to the varstore's size. The defaults stand in
// only for one that does not exist: any other failure to read it is the caller's.
Result<PoolBytes> StoredValueOf(const Varstore& varstore);

using VarstoreList = PoolVector<Varstore>;

// Null when the list has no such varstore.
Varstore* FindVarstore(VarstoreList& list, Text name, const Guid& vendor);

// Appends the varstores of a form set, given as FindFormSet returns it. One that is listed already
// keeps its place and its size, and takes over the non-zero default bytes. A faulty opcode ends the
// walk with kInvalidParameter; what was found before it is merged all the same.
Status MergeVarstores(Bytes form_set, VarstoreList& list);

}  // namespace qv::ifr
