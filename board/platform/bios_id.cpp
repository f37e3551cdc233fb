// The BIOS-ID block. The pre-memory phase is the stock firmware's and leaves none, so the HOB list
// is replaced by a copy that has one.
#include "board/platform/services.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/pool.h"
#include "qv/factory.h"
#include "uefi/hob.h"

namespace qv::board {
namespace {

struct ListTail {
  GuidHob header;
  BiosIdRecord bios_id;
  HobHeader end;
};

constexpr ListTail kTail{
    .header = {{HobType::kGuidExtension, offsetof(ListTail, end), 0}, kBiosIdHobGuid},
    .bios_id = {.reserved = {},
                .bios_name = "Q01",
                .release_year = 2024,
                .release_month = 7,
                .release_day = 4,
                .release_major = 2,
                .release_minor = 3,
                .build_number = 56,
                .version_major = 1},
    .end = {HobType::kEndOfList, sizeof(HobHeader), 0},
};

Bytes BlocksBeforeTheEnd(const uint8_t* list) {
  for (size_t size = 0;;) {
    const auto header = LoadRecord<HobHeader>({list + size, sizeof(HobHeader)});
    if (header.type == HobType::kEndOfList || header.length == 0) return {list, size};
    size += header.length;
  }
}

}  // namespace

Status PublishBiosId() {
  const auto* stock_list = static_cast<const uint8_t*>(FindConfigurationTable(kHobListGuid));
  if (!stock_list) return Status::kNotFound;
  PoolBytes list = TRY(PoolBytes::CopyOf(BlocksBeforeTheEnd(stock_list)));
  TRY(list.AppendAll(BytesOf(kTail)));
  reinterpret_cast<HandoffHob*>(list.data())->end_of_hob_list =
      reinterpret_cast<PhysicalAddress>(list.end() - sizeof(HobHeader));
  return BootServices().InstallConfigurationTable(&kHobListGuid, list.Release());
}

}  // namespace qv::board
