#include "board/boot-manager/boot_options.h"

#include "lib/boot-manager/boot.h"
#include "lib/boot-manager/default_boot_file.h"
#include "lib/boot-manager/legacy_boot.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/uefi/dxe/events.h"
#include "lib/uefi/dxe/images.h"
#include "lib/uefi/variables.h"

namespace qv::board {
namespace {

constexpr Guid kModuleGuid = "9A52E7C4-61B8-4F03-A7D9-2C84B15E06F7"_guid;

// BootNext counts once, whether or not its option can boot.
void BootNextOption(OptionBooter& booter) {
  const Result<OptionNumber> number = ReadVariable(kBootNextVariable);
  if (number.status() == Status::kNotFound) return;
  Ignore(DeleteVariable(kBootNextVariable));
  if (!number) return;
  if (Result<LoadOptionRecord> option = ReadBootOptionByNumber(*number)) {
    booter.BootOptionWithHooks(*option);
  }
}

void BootInOrder(OptionBooter& booter, std::span<const OptionNumber> order) {
  for (const OptionNumber number : order) {
    Result<LoadOptionRecord> option = ReadBootOptionByNumber(number);
    if (option && option->IsActive() && (option->attributes & kLoadOptionCategoryMask) == 0) {
      booter.BootOptionWithHooks(*option);
    }
  }
}

// For a flash image without the boot-order engine, where nothing makes options.
Status BootFirstDefaultFile() {
  const OwnedDevicePath path = TRY(DefaultBootFilePath(TRY(FindDefaultBootHandle(DevicePath()))));
  Ignore(SignalEventGroup(kReadyToBootEventGroupGuid));
  const Handle image = TRY(LoadImage(/*boot_policy=*/true, path));
  return BootServices().StartImage(image, nullptr, nullptr);
}

}  // namespace

void BootFromOptions() {
  OptionBooter booter(kModuleGuid, LegacyBootHook);
  BootNextOption(booter);
  BootInOrder(booter, ReadOrderVariable(OptionType::kBoot).ValueOr({}));
  if (!IsInstalled<BootNameListProtocol>()) Ignore(BootFirstDefaultFile());
}

}  // namespace qv::board
