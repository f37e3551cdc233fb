#include "drivers/authentication/user_list.h"

#include "drivers/authentication/pictures.h"
#include "drivers/authentication/strings.h"
#include "lib/uefi/format.h"

namespace qv::authentication {
namespace {

Result<PoolText> DisplayName(const SelectScreenStrings& screen, const UserRecord& user) {
  if (IsAdministratorRecord(user)) return PoolText::CopyOf(screen.administrator_name);
  if (IsUserRecordNamed(user, kPowerOnPasswordName)) return PoolText::CopyOf(screen.power_on_name);
  if (SlotText(user.domain).empty()) return PoolText::CopyOf(SlotText(user.name));
  return FormatPool(u"%s\\%s", SlotText(user.domain), SlotText(user.name));
}

}  // namespace

Result<SelectScreenStrings> GetSelectScreenStrings(const DriverStrings& texts) {
  Result<PoolText> title = texts.GetPackageString(strings::kPowerOnAuthentication);
  Result<PoolText> administrator = texts.GetPackageString(strings::kAdministrator);
  Result<PoolText> power_on = texts.GetPackageString(strings::kPowerOnPassword);
  if (!title || !administrator || !power_on) return Status::kOutOfResources;
  return SelectScreenStrings{*std::move(title), *std::move(administrator), *std::move(power_on)};
}

Result<DialogItems> BuildUserDisplayNames(const SelectScreenStrings& screen,
                                          std::span<const UserRecord> users) {
  DialogItems names;
  for (const UserRecord& user : users) {
    TRY(names.Add(TRY(DisplayName(screen, user)), {.value = names.size()}));
  }
  return names;
}

Result<size_t> ShowUserList(const MessageDialogProtocol& dialog, const SelectScreenStrings& screen,
                            const DialogLines& lines, const DialogItems& names) {
  uint64_t index = 0;
  const Status status = dialog.Choose(screen.title.c_str(), &kSelectUserPicture, lines.list(),
                                      names.list(), 0, true, false,
                                      /*default_item=*/0, &index, /*has_timeout=*/false,
                                      /*timeout_seconds=*/0, /*as_buttons=*/false);
  if (status != Status::kSuccess) return status;
  if (index >= names.size()) return Status::kNotFound;
  return index;
}

}  // namespace qv::authentication
