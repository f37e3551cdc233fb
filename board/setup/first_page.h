#pragma once

#include "lib/uefi/dxe/hii.h"
#include "lib/uefi/protocols.h"

namespace qv::board {

// The page on which setup opens: a link to each of the four form sets.
class FirstPage {
 public:
  // `access` hears of it when the page is opened or closed.
  Status Publish(const HiiConfigAccessProtocol& access);
  // The links show the form sets' own titles, which must be fetched again in a new language.
  Status CopyTitles() const;

  HiiHandle handle() const { return list_.handle(); }

 private:
  Installation access_;
  HiiPackageList list_;
};

}  // namespace qv::board
