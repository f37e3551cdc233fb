#include "drivers/boot-order/merge.h"

#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/short_form.h"

namespace qv::boot_order {
namespace {

// Both name the same file on a partition that is present. Their optional data may differ.
Result<bool> IsDuplicateUefiOption(const LoadOptionRecord& a, const LoadOptionRecord& b) {
  if (a.number == b.number || a.attributes != b.attributes || !IsSameDevice(a, b)) return false;
  return TRY(IfAvailable(ExpandHardDriveShortPath(a.file_path))).has_value();
}

// Moves `later` up in BootOrder, to just behind `earlier`.
Status MoveBehind(OptionNumber later, OptionNumber earlier) {
  OptionOrder order = TRY(ReadOrderVariable(OptionType::kBoot));
  OptionNumber* const anchor = std::ranges::find(order, earlier);
  OptionNumber* const moved = std::ranges::find(anchor, order.end(), later);
  if (moved == order.end()) return Status::kNotFound;
  std::rotate(anchor + 1, moved, moved + 1);
  return WriteOrderVariable(OptionType::kBoot, order);
}

// The number by which the firmware remembers something: a disk's option in the backup of a loader
// that took it over, or a category's place.
bool IsRemembered(const LoadOptionRecord& option) {
  return option.flags.device_taken_over || option.flags.platform_option;
}

// Where only the earlier number is remembered, it stays as it is, and the later one leaves.
Status KeepEarlier(const LoadOptionRecord& earlier, const LoadOptionRecord& later) {
  TRY(RedirectBootNext(*later.number, *earlier.number));
  TRY(DeleteFromOrderVariable(OptionType::kBoot, *later.number));
  Ignore(DeleteBootOptionBackup(*later.number));
  return Status::kSuccess;
}

// Until the earlier number leaves BootOrder the two are still duplicates, in the same order, so a
// merge that is cut short is done again at the next boot.
Status Merge(const LoadOptionRecord& earlier, const LoadOptionRecord& later) {
  LoadOptionRecord merged = TRY(ReadBootOptionByNumber(*earlier.number));
  merged.number = later.number;
  merged.flags = later.flags;
  TRY(WriteLoadOption(merged));
  TRY(MoveBehind(*later.number, *earlier.number));
  TRY(RedirectBootNext(*earlier.number, *later.number));
  TRY(DeleteFromOrderVariable(OptionType::kBoot, *earlier.number));
  // A number that took over its disk, or that stands for a category, keeps in its backup the
  // option that comes back when the loader goes.
  if (!IsRemembered(later)) Ignore(DeleteBootOptionBackup(*later.number));
  Ignore(DeleteBootOptionBackup(*earlier.number));
  return Status::kSuccess;
}

// Whether a pair was merged. Each merge takes a number out of BootOrder.
Result<bool> MergeOnePair() {
  const LoadOptions options = TRY(ReadAllLoadOptions());
  for (size_t i = 0; i < options.size(); ++i) {
    for (size_t j = i + 1; j < options.size(); ++j) {
      if (!TRY(IsDuplicateUefiOption(options[i], options[j]))) continue;
      const bool keep_earlier = IsRemembered(options[i]) && !IsRemembered(options[j]);
      const Status merged =
          keep_earlier ? KeepEarlier(options[i], options[j]) : Merge(options[i], options[j]);
      if (!merged.IsError()) return true;
    }
  }
  return false;
}

}  // namespace

// Three or more alike become one in the same boot: a pair at a time, each from BootOrder as the
// last merge has left it.
Status MergeDuplicateUefiOptions() {
  while (TRY(MergeOnePair())) {
  }
  return Status::kSuccess;
}

}  // namespace qv::boot_order
