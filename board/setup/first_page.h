#pragma once

#include "lib/uefi/dxe/hii.h"

namespace qv::board {

// The page on which setup opens: a link to each of the four form sets.
class FirstPage {
 public:
  Status Publish();
  // The links show the form sets' own titles, which must be fetched again in a new language.
  Status CopyTitles() const;

  HiiHandle handle() const { return list_.handle(); }

 private:
  HiiPackageList list_;
};

}  // namespace qv::board
