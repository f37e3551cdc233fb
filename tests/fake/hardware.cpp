/*
 * Stands in for the hardware by defining the port, MSR, CPUID and memory functions on top of one
 * shared Hardware object. A CMOS access takes two steps: a write to an index port selects a byte,
 * then the data port reads or writes it. Reads of the standard bank pass through the clock and the
 * busy counter first. PowerOn drops everything but the CMOS and the selected indexes, while Unplug
 * blanks the CMOS as well.
 */
#include "tests/fake/hardware.h"

#include "tests/fake/clock.h"

namespace qv::fake {
namespace {

constexpr uint16_t kStandardIndexPort = 0x70, kStandardDataPort = 0x71;
constexpr uint16_t kExtendedIndexPort = 0x72, kExtendedDataPort = 0x73;
constexpr uint8_t kBankSize = 0x80;
constexpr uint8_t kStatusA = 0x0A, kUpdateInProgress = 0x80;
constexpr uint8_t kFloatingBus = 0xFF;
constexpr size_t kFirstMegabyte = 1 << 20;

constexpr uint32_t kHighestExtendedLeaf = 0x80000000, kAddressSizesLeaf = 0x80000008;
constexpr uint32_t kAddressBits = 48;  // Enough for every host pointer.

// Puts the tens in the high nibble, so 59 becomes 0x59. Holds for values up to 99.
uint8_t Bcd(unsigned value) { return value / 10 << 4 | value % 10; }

}  // namespace

MutableBytes Hardware::Map(PhysicalAddress address, size_t size) {
  // Mapping the same address again replaces the block, which ends the views handed out for it
  // before.
  return mapped_[address] = Blob(size);
}

MutableBytes Hardware::At(PhysicalAddress address, size_t size) {
  for (auto& [start, bytes] : mapped_) {
    // The subtraction is unsigned: an address below the start wraps to a huge offset and is
    // skipped as well.
    if (address - start >= bytes.size()) continue;
    if (size > bytes.size() - (address - start)) throw std::out_of_range("past mapped memory");
    return {&bytes[address - start], size};
  }
  // The first megabyte is created on first use. The check for a block at 0 keeps a smaller one
  // that the test mapped there, and stops the recursion.
  if (address < kFirstMegabyte && !mapped_.contains(0)) {
    Map(0, kFirstMegabyte);
    return At(address, size);
  }
  return {reinterpret_cast<uint8_t*>(address), size};
}

void Hardware::PowerOn() {
  rtc_busy_reads = 0;
  ports.clear();
  port_writes.clear();
  msrs.clear();
  cpuid = {{kHighestExtendedLeaf, {.eax = kAddressSizesLeaf}},
           {kAddressSizesLeaf, {.eax = kAddressBits}}};
  mapped_.clear();
}

void Hardware::Unplug() {
  cmos = {};
  PowerOn();
}

uint8_t Hardware::Read(uint16_t port) {
  if (port == kStandardDataPort) return ReadStandardBank();
  if (port == kExtendedDataPort) return cmos[extended_index_];
  return ports.contains(port) ? ports[port] : kFloatingBus;
}

void Hardware::Write(uint16_t port, uint8_t value) {
  port_writes.push_back({port, value});
  ports[port] = value;
  // The top bit is dropped, so 0x8A selects byte 0x0A.
  if (port == kStandardIndexPort) standard_index_ = value % kBankSize;
  // The extended bank is the upper half: index 0x05 selects byte 0x85.
  if (port == kExtendedIndexPort) extended_index_ = value % kBankSize + kBankSize;
  if (port == kStandardDataPort) cmos[standard_index_] = value;
  if (port == kExtendedDataPort) cmos[extended_index_] = value;
}

std::optional<uint8_t> Hardware::TimeRegister(uint8_t index) const {
  const Time now = Clock::Get().Now();
  // The year is split over two registers: 2024 reads as 0x24 at 0x09 and 0x20 at 0x32.
  const std::pair<uint8_t, unsigned> registers[] = {
      {0x00, now.second}, {0x02, now.minute},     {0x04, now.hour},      {0x07, now.day},
      {0x08, now.month},  {0x09, now.year % 100}, {0x32, now.year / 100}};
  for (const auto& [number, value] : registers) {
    if (number == index) return Bcd(value);
  }
  return std::nullopt;
}

uint8_t Hardware::ReadStandardBank() {
  // Only reads of status A count the update down. With rtc_busy_reads at 2, two polls show the
  // busy bit and the third does not; code that never polls keeps reading 0xFF.
  if (rtc_busy_reads != 0 && standard_index_ < kStatusA) return kFloatingBus;
  if (rtc_busy_reads != 0 && standard_index_ == kStatusA) {
    --rtc_busy_reads;
    return cmos[kStatusA] | kUpdateInProgress;
  }
  return TimeRegister(standard_index_).value_or(cmos[standard_index_]);
}

}  // namespace qv::fake

namespace qv {

uint8_t ReadPort8(uint16_t port) { return fake::Hardware::Get().Read(port); }
void WritePort8(uint16_t port, uint8_t value) { fake::Hardware::Get().Write(port, value); }

uint64_t ReadMsr(uint32_t index) { return fake::Hardware::Get().msrs[index]; }
void WriteMsr(uint32_t index, uint64_t value) { fake::Hardware::Get().msrs[index] = value; }

CpuidRegisters Cpuid(uint32_t leaf) { return fake::Hardware::Get().cpuid[leaf]; }

MutableBytes PhysicalMemory(PhysicalAddress address, size_t size) {
  return fake::Hardware::Get().At(address, size);
}

// Throwing hands control back to the test, where a real halt would hang it.
void HaltForever() { throw fake::Halted{}; }

}  // namespace qv
