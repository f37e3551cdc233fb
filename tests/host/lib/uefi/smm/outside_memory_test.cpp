#include "lib/uefi/smm/outside_memory.h"

#include "tests/fake/test.h"

namespace qv {
namespace {

class OutsideMemoryTest : public fake::FirmwareTest {
 protected:
  // Has the platform report this memory map, whose addresses nothing touches.
  void SetMap(std::vector<MemoryDescriptor> entries) {
    map = std::move(entries);
    firmware.boot_services.GetMemoryMap = GetMemoryMap;
  }
  static MemoryDescriptor Ram(MemoryType type, PhysicalAddress start, uint64_t pages = 1) {
    return {.type = type, .physical_start = start, .page_count = pages, .attribute = 0xF};
  }
  static Status EFIAPI GetMemoryMap(size_t* size, MemoryDescriptor* entries, size_t*,
                                    size_t* stride, uint32_t*) {
    *stride = sizeof(MemoryDescriptor);
    return fake::CopyOut(ElementBytes(map), size, entries);
  }
  bool Reaches(PhysicalAddress address, uint64_t size) {
    return outside.Reach(address, size).has_value();
  }

  static inline std::vector<MemoryDescriptor> map;
  OutsideMemory outside;
};

TEST_F(OutsideMemoryTest, ReachesOnlyFirmwareRamToTheByte) {
  SetMap({Ram(MemoryType::kAcpiNvs, 0x202000),
          Ram(MemoryType::kReserved, 0x200000),
          Ram(MemoryType::kRuntimeServicesData, 0x201000),
          Ram(MemoryType::kRuntimeServicesCode, 0x203000),
          Ram(MemoryType::kAcpiReclaim, 0x204000),
          Ram(MemoryType::kBootServicesData, 0x205000),
          Ram(MemoryType::kConventional, 0x206000),
          {.type = MemoryType::kReserved,
           .physical_start = 0x207000,
           .page_count = 1,
           .attribute = 1}});
  ASSERT_OK(outside.Start(firmware.system));

  EXPECT_TRUE(Reaches(0x200000, 0x3000));
  EXPECT_FALSE(Reaches(0x200000, 0x3001));
  EXPECT_FALSE(Reaches(0x1FFFFF, 2));
  for (PhysicalAddress page = 0x203000; page <= 0x208000; page += 0x1000)
    EXPECT_FALSE(Reaches(page, 1));
  EXPECT_FALSE(Reaches(0x201000, UINT64_MAX - 0xFFF));  // Its end wraps round to 0x200000.
}

TEST_F(OutsideMemoryTest, SmramIsOutOfReachThoughTheMapCallsItReserved) {
  const auto start = reinterpret_cast<PhysicalAddress>(firmware.smm.smram().data());
  const PhysicalAddress end = start + firmware.smm.smram().size();
  SetMap({Ram(MemoryType::kReserved, start - kPageSize, (end - start) / kPageSize + 2)});
  ASSERT_OK(outside.Start(firmware.system));

  EXPECT_TRUE(Reaches(start - 8, 8));
  EXPECT_FALSE(Reaches(start - 8, 9));
  EXPECT_FALSE(Reaches(end - 1, 1));
  EXPECT_TRUE(Reaches(end, 8));
  EXPECT_FALSE(Reaches(start - 8, end - start + 16));
}

TEST_F(OutsideMemoryTest, TheDefaultSmbaseIsOutOfReachThoughNobodyCallsItSmram) {
  SetMap({Ram(MemoryType::kReserved, 0x20000, 0x40)});
  ASSERT_OK(outside.Start(firmware.system));

  EXPECT_TRUE(Reaches(0x2FFF8, 8));
  EXPECT_FALSE(Reaches(0x2FFF8, 9));
  EXPECT_FALSE(Reaches(0x4FFFF, 1));
  EXPECT_TRUE(Reaches(0x50000, 8));
}

TEST_F(OutsideMemoryTest, TheMapAtTheLockCountsForGood) {
  SetMap({Ram(MemoryType::kReserved, 0x200000)});
  ASSERT_OK(outside.Start(firmware.system));
  SetMap({Ram(MemoryType::kReserved, 0x300000)});
  firmware.smm.Lock();
  SetMap({Ram(MemoryType::kReserved, 0x400000)});
  firmware.smm.Lock();

  EXPECT_FALSE(Reaches(0x200000, 1));
  EXPECT_TRUE(Reaches(0x300000, 1));
  EXPECT_FALSE(Reaches(0x400000, 1));
}

}  // namespace
}  // namespace qv
