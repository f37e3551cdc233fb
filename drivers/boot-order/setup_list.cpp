#include "drivers/boot-order/setup_list.h"

#include "drivers/boot-order/list_entry.h"
#include "drivers/boot-order/list_questions.h"
#include "drivers/boot-order/strings.h"
#include "lib/boot-manager/bbs.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/stored_order.h"
#include "lib/ifr/browser_data.h"
#include "lib/uefi/variables.h"
#include "qv/setup_front_end.h"

namespace qv::boot_order {
namespace {

// What the front end makes of it is its own matter.
constexpr uint8_t kItemFlags = 0x04;

// Where a list goes in the Advanced form set.
struct ListPlace {
  HiiHandle form_set;
  ifr::FormPlace place;
  uint16_t varstore;
};

Result<ListPlace> FindListPlace(OptionKind kind) {
  const auto* forms = TRY(Require<SetupFormSetHandleProtocol>());
  const HiiHandle form_set = forms->GetFormSetHiiHandle(&kAdvancedFormSetGuid);
  if (!form_set) return Status::kNotFound;
  const bool uefi = kind == OptionKind::kUefi;
  return ListPlace{
      .form_set = form_set,
      .place = {.form = forms->boot_options_form,
                .start_label = uefi ? forms->uefi_list_label : forms->legacy_list_label,
                .end_label = forms->end_label},
      .varstore = uefi ? forms->uefi_order_varstore : forms->legacy_order_varstore};
}

Status AddOrderedList(ifr::FormLines& lines, const ifr::Question& question,
                      const BootOrderRecord& record, std::span<const StringId> items) {
  TRY(lines.BeginOrderedList(question, BootOrderRecord::kCapacity));
  for (size_t slot = 0; slot < items.size(); ++slot) {
    if (items[slot]) TRY(lines.AddOption(items[slot], kItemFlags, record.position[slot]));
  }
  return lines.EndScope();
}

}  // namespace

Status SetupList::WatchFrontEnd() {
  shown_.reset();
  TRY(on_build_.WatchProtocol<SetupFormBuildProtocol>(Bind<&SetupList::OnFormBuild>(this)));
  return on_refresh_.WatchProtocol<SetupFormRefreshProtocol>(Bind<&SetupList::OnFormRefresh>(this));
}

// A list that is in the form stays: after a save the positions no longer number the slots, so
// items made from them would be mixed up.
void SetupList::OnFormBuild() {
  if (!shown_) Ignore(BuildBootSourceForm());
}

void SetupList::OnFormRefresh() {
  if (shown_) Ignore(RefreshBootSourceStrings());
}

Status SetupList::BuildBootSourceForm() {
  const OptionKind kind = order_.kind();
  const auto [form_set, place, varstore] = TRY(FindListPlace(kind));
  const StringId rule = TRY(CopyString(form_set, strings::kRule));
  const StringId empty = TRY(CopyString(form_set, strings::kEmpty));
  const BootOrderRecord record =
      IsAvailable() ? ReadVariable(StoredOrderVariable(kind)).ValueOr({}) : BootOrderRecord{};
  Shown shown = TRY(AddItemStrings(form_set, record));

  ifr::FormLines lines;
  if (shown.items != Shown().items) {
    const ifr::Question question{.prompt = rule,
                                 .help = empty,
                                 .id = QuestionOf(kind),
                                 .varstore = varstore,
                                 .offset = offsetof(BootOrderRecord, position)};
    TRY(AddOrderedList(lines, question, record, shown.items));
  } else if (kind == OptionKind::kUefi) {
    TRY(lines.AddText(rule, empty, TRY(CopyString(form_set, strings::kNoUefiEntries))));
  } else {
    shown.legacy_hint = TRY(CopyString(form_set, strings::kEnableLegacyBoot));
    TRY(lines.AddText(shown.legacy_hint, empty, empty));
  }
  TRY(ifr::UpdateForm(form_set, place, lines));
  shown_ = shown;
  return Status::kSuccess;
}

// Shows the browser's copy of the order, in the language of the moment, without a new form.
Status SetupList::RefreshBootSourceStrings() {
  const HiiHandle form_set = TRY(FindListPlace(order_.kind())).form_set;
  if (shown_->legacy_hint) {
    const PoolText hint = TRY(strings_.GetDriverString(strings::kEnableLegacyBoot));
    return SetHiiString(form_set, shown_->legacy_hint, hint);
  }
  if (!IsAvailable()) return Status::kNotFound;
  const BootOrderRecord record = TRY(ifr::GetBrowserData(StoredOrderVariable(order_.kind())));
  if (record.count != shown_->count) return Status::kInvalidParameter;
  for (size_t slot = 0; slot < shown_->count; ++slot) {
    const Result<PoolText> text = ItemText(record, slot);
    if (text && shown_->items[slot]) TRY(SetHiiString(form_set, shown_->items[slot], *text));
  }
  return Status::kSuccess;
}

bool SetupList::IsAvailable() const {
  return order_.kind() == OptionKind::kUefi || (order_.was_built() && GetBbsTable());
}

Result<SetupList::Shown> SetupList::AddItemStrings(HiiHandle form_set,
                                                   const BootOrderRecord& record) {
  Shown shown{.count = EntryCount(record)};
  for (size_t slot = 0; slot < shown.count; ++slot) {
    if (const std::optional<PoolText> text = TRY(IfAvailable(ItemText(record, slot)))) {
      shown.items[slot] = TRY(NewHiiString(form_set, *text));
    }
  }
  return shown;
}

Result<PoolText> SetupList::ItemText(const BootOrderRecord& record, size_t slot) {
  const EntryCaption caption = TRY(CaptionOf(order_.kind(), record.option[slot],
                                             order_.candidates(), settings_.LoadOrderRecords()));
  if (record.enabled[slot] && caption.permitted) return BuildEntryText(caption.text, {});
  return BuildEntryText(caption.text, TRY(strings_.GetDriverString(strings::kDisabledSuffix)));
}

// A form can only name strings of its own package list.
Result<StringId> SetupList::CopyString(HiiHandle form_set, StringId own_id) const {
  const PoolText text = TRY(strings_.GetDriverString(own_id));
  return NewHiiString(form_set, text);
}

}  // namespace qv::boot_order
