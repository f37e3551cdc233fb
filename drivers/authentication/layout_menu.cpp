#include "drivers/authentication/layout_menu.h"

#include "drivers/authentication/strings.h"
#include "lib/uefi/protocols.h"

namespace qv::authentication {
namespace {

Result<Guid> CurrentLayout() {
  Guid layout{};
  TRY(TRY(Require<KeyboardLayoutSwitchProtocol>())->GetCurrentLayout(&layout));
  return layout;
}

Status EFIAPI OnKeyboardLayoutPicked(const Guid* layout) {
  if (!layout) return Status::kInvalidParameter;
  return TRY(Require<KeyboardLayoutSwitchProtocol>())->SelectLayout(layout);
}

}  // namespace

Status LayoutMenu::BuildKeyboardLayoutMenu(const DriverStrings& texts, LayoutAudience audience) {
  const Result<Guid> current = CurrentLayout();
  TRY(FetchLayouts(audience));
  for (Layout& layout : layouts_) {
    if (current && layout.guid == *current) menu_.preselected = items_.size();
    layout.item = {layout.name.c_str(), &layout.guid};
    TRY(items_.Append(&layout.item));
  }
  title_ = texts.GetPackageString(strings::kKeyboardLayout).ValueOr({});
  menu_.title = title_.c_str();
  menu_.items = items_.list();
  menu_.OnPicked = OnKeyboardLayoutPicked;
  holder_.menus[0] = &menu_;
  return Status::kSuccess;
}

Status LayoutMenu::FetchLayouts(LayoutAudience audience) {
  const auto* list = TRY(Require<KeyboardLayoutListProtocol>());
  const auto get_layouts = audience == LayoutAudience::kDomainUsers ? list->GetDomainUserLayouts
                                                                    : list->GetBiosUserLayouts;
  size_t count = 0;
  const Status probe = get_layouts(nullptr, &count);
  if (probe != Status::kBufferTooSmall) return probe;

  // The names become ours, so the room to keep them is made first.
  TRY(layouts_.Reserve(count));
  auto entries = TRY(PoolVector<KeyboardLayoutEntry>::Allocate(count));
  TRY(get_layouts(entries.data(), &count));
  entries.Truncate(count);
  for (const KeyboardLayoutEntry& entry : entries) {
    TRY(layouts_.Append({.guid = entry.layout, .name = PoolText::Adopt(entry.name)}));
  }
  return Status::kSuccess;
}

}  // namespace qv::authentication
