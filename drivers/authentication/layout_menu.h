// The keyboard-layout menu that a prompt offers beside its entry field.
#pragma once

#include "lib/driver-support/dialog_lists.h"
#include "lib/driver-support/driver_strings.h"
#include "qv/keyboard_layout.h"

namespace qv::authentication {

enum class LayoutAudience { kBiosUsers, kDomainUsers };

class LayoutMenu {
 public:
  LayoutMenu() = default;
  LayoutMenu(const LayoutMenu&) = delete;
  LayoutMenu& operator=(const LayoutMenu&) = delete;

  // Called at most once. After a failure there is no menu.
  Status BuildKeyboardLayoutMenu(const DriverStrings& texts, LayoutAudience audience);

  const KeyboardLayoutMenuHolder& holder() const { return holder_; }

 private:
  struct Layout {
    Guid guid;
    PoolText name;
    KeyboardLayoutItem item;
  };

  Status FetchLayouts(LayoutAudience audience);

  PoolVector<Layout> layouts_;
  PointerList<KeyboardLayoutItem> items_;
  PoolText title_;
  KeyboardLayoutMenu menu_{};
  KeyboardLayoutMenuHolder holder_{};
};

}  // namespace qv::authentication
