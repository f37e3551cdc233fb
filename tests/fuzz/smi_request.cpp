// A request of the OS to Quillgate. The pieces of the input are the header, the text and the two
// passwords. So that a seed need not know where the machine's memory lies, an address in the header
// is written as At(area, offset).
#include "drivers/config-tool/quillgate.h"
#include "lib/uefi/text.h"
#include "qv/config_channel.h"
#include "tests/fuzz/harness.h"
#include "tests/host/drivers/config-tool/fake_database.h"

namespace qv::fuzz {
namespace {

enum Area : uint8_t { kNoArea, kBuffer, kReserved, kOsMemory, kSmram, kAreaCount };
constexpr int kAreaShift = 56;
constexpr size_t kAreaPages = 17;

constexpr PhysicalAddress At(Area area, uint32_t offset) {
  return uint64_t{area} << kAreaShift | offset;
}

// The memory that a request can name, and what it held when the SMI was raised.
class Areas {
 public:
  explicit Areas(Firmware& firmware) {
    const auto buffer = firmware.variables.Value(kLinuxBufferAddressVariable).value();
    areas_[kBuffer] = PhysicalMemory(buffer, kConfigBufferSize);
    areas_[kReserved] = firmware.memory.AddPages(MemoryType::kAcpiNvs, kAreaPages);
    areas_[kOsMemory] = firmware.memory.AddPages(MemoryType::kBootServicesData, kAreaPages);
    areas_[kSmram] = firmware.smm.smram();
  }

  // Puts as much of `bytes` there as fits, and returns the real address.
  PhysicalAddress Put(PhysicalAddress at, const Blob& bytes) {
    const size_t area = at >> kAreaShift;
    if (area == kNoArea || area >= kAreaCount) return at;
    const auto offset = static_cast<int32_t>(at);
    CopyMemBounded(From(areas_[area], offset), bytes);
    return Start(area) + offset;
  }

  void Remember() {
    for (size_t area = 0; area < kAreaCount; ++area) before_[area] = Copy(areas_[area]);
  }

  // Only the buffer and reserved memory can be offered to SMM.
  void Allow(PhysicalAddress address, size_t size) {
    for (const Area area : {kBuffer, kReserved}) {
      const size_t offset = address - Start(area);
      const Bytes now = From(areas_[area], offset);
      CopyMemBounded(From(before_[area], offset), now.first(std::min(size, now.size())));
    }
  }

  bool OnlyAllowedBytesChanged() const {
    for (size_t area = kBuffer; area < kAreaCount; ++area) {
      if (std::memcmp(areas_[area].data(), before_[area].data(), before_[area].size()))
        return false;
    }
    return true;
  }

 private:
  static MutableBytes From(MutableBytes bytes, size_t offset) {
    return bytes.subspan(std::min(offset, bytes.size()));
  }
  PhysicalAddress Start(size_t area) const {
    return reinterpret_cast<PhysicalAddress>(areas_[area].data());
  }

  std::array<MutableBytes, kAreaCount> areas_;
  std::array<Blob, kAreaCount> before_;
};

Blob Request(ConfigCommand command, PhysicalAddress text_address, Text text = {},
             Text password = {}, Text new_password = {}) {
  const auto size = [](Text each) { return static_cast<uint32_t>(ElementBytes(each).size()); };
  const ConfigRequestHeader header{.command = command,
                                   .text_size = size(text),
                                   .text_address = text_address,
                                   .current_password_size = size(password),
                                   .current_password_address = At(kBuffer, 0x41),
                                   .new_password_size = size(new_password),
                                   .new_password_address = At(kReserved, 1)};
  return Pieces({BlobOf(header), Utf16(text), Utf16(password), Utf16(new_password)});
}

}  // namespace

Corpus Seeds() {
  using enum ConfigCommand;
  const Text good = u"\uFEFFList\n\tNet\n\tDisk\nChoice\n\t*Off\n\tOn\nNumber\n\t7\nTag\n\ta\n b\n";
  const Text bad = u"\uFEFFNumber\n\tx\nNothing\n\t1\n\nChoice\n\t*On\n\t*Off\nLocked\n\t1\nTag";
  return {{"dump", Request(kDump, At(kBuffer, 0x121))},
          {"dump-into-little-room", Request(kDump, At(kBuffer, kConfigBufferSize - 101))},
          {"dump-into-smram", Request(kDump, At(kSmram, 0))},
          {"dump-into-os-memory", Request(kDump, At(kOsMemory, 0))},
          {"apply", Request(kApply, At(kReserved, 0x1000), good, u"secret")},
          {"apply-with-errors", Request(kApply, At(kBuffer, kConfigBufferSize - 200), bad)},
          {"new-password", Request(kDump, At(kBuffer, 0x121), u"", u"secret", u"better")}};
}

void Run(Firmware& firmware, const Blob& input) {
  using enum SettingType;
  config_tool::FakeDatabase database;
  database.settings = {{kOrderedList, u"List", u"Disk, Net"},
                       {kEnumeration, u"Choice", u"Off,*On"},
                       {kInteger, u"Number", u"42"},
                       {kString, u"Tag", u"a, b"},
                       {kString, u"Locked", u"", Status::kAccessDenied},
                       {kPassword, u"Setup Password", u"hidden"}};
  database.Install();
  Check(!firmware.Load<config_tool::Quillgate>().IsError(), "Quillgate loads");
  Areas areas(firmware);
  firmware.smm.Lock();
  firmware.boot_services = {};

  const std::vector<Blob> pieces = Split(input, 4);
  auto header = RecordIn<ConfigRequestHeader>(pieces[0]);
  header.text_address = areas.Put(header.text_address, pieces[1]);
  header.current_password_address = areas.Put(header.current_password_address, pieces[2]);
  header.new_password_address = areas.Put(header.new_password_address, pieces[3]);
  const PhysicalAddress buffer = areas.Put(At(kBuffer, 0), BlobOf(header));
  areas.Remember();

  firmware.smm.SetRegister(0, SaveStateRegister::kRdi, buffer);
  Check(!firmware.smm.RaiseSoftwareSmi(kConfigSoftwareSmi).IsError(), "the SMI is handled");

  areas.Allow(buffer + offsetof(ConfigRequestHeader, text_size), sizeof header.text_size);
  areas.Allow(header.text_address, kMaxConfigTextSize);
  areas.Allow(header.current_password_address, header.current_password_size);
  areas.Allow(header.new_password_address, header.new_password_size);
  Check(areas.OnlyAllowedBytesChanged(), "the SMI writes only where the request may and does ask");
}

}  // namespace qv::fuzz
