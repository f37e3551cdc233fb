#include "board/hardware/records.h"
#include "board/memory_size.h"

namespace qv::board {
namespace {

constexpr uint8_t kOnSystemBoard = 3;
constexpr uint8_t kSystemMemory = 3;
constexpr uint8_t kNoErrorCorrection = 3;
constexpr SmbiosHandle kNoErrorInformation = 0xFFFE;
constexpr uint8_t kDimm = 9;
constexpr uint8_t kRam = 7;

}  // namespace

// All of the memory as one module.
Status AddMemoryRecords() {
  const uint32_t megabytes = MemoryInMb();
  const uint32_t kilobytes = megabytes * 1024;
  const SmbiosHandle array =
      TRY(AddRecord(SmbiosMemoryArray{.location = kOnSystemBoard,
                                      .use = kSystemMemory,
                                      .error_correction = kNoErrorCorrection,
                                      .maximum_capacity = kilobytes,
                                      .error_information_handle = kNoErrorInformation,
                                      .device_count = 1}));
  SmbiosStrings strings;
  const SmbiosMemoryDevice module{.array_handle = array,
                                  .error_information_handle = kNoErrorInformation,
                                  .size = SmbiosMemoryDevice::kSizeIsExtended,
                                  .form_factor = kDimm,
                                  .device_locator = strings.Add(u"DIMM 0"),
                                  .memory_type = kRam,
                                  .extended_size = megabytes};
  TRY(AddRecord(module, strings));
  return AddRecord(SmbiosMemoryArrayMappedAddress{.ending_address = kilobytes - 1,
                                                  .array_handle = array,
                                                  .partition_width = 1})
      .status();
}

}  // namespace qv::board
