#include "tests/fake/flash.h"

#include "tests/fake/memory.h"
#include "tests/fake/protocols.h"

namespace qv::fake {
namespace {

constexpr uint8_t kFreeFormFile = 0x02;
constexpr std::string_view kVolumePath = "04 07 1400 00112233445566778899AABBCCDDEEFF  7F FF 0400";

struct SectionHeader {
  uint32_t size : 24;
  SectionType type;
};

Status HandOut(BlobView data, void** buffer, size_t* size) {
  if (*buffer) return CopyOut(data, size, *buffer);
  *buffer = Memory::Get().PoolCopy(data);
  *size = data.size();
  return *buffer ? Status::kSuccess : Status::kOutOfResources;
}

}  // namespace

void Flash::AddSection(const Guid& file, SectionType type, Blob data) {
  sections_.push_back({file, type, std::move(data)});
}

void Flash::PowerOn() {
  protocol_ = {.ReadFile = kMember<&Flash::ReadFile>, .ReadSection = kMember<&Flash::ReadSection>};
  handle_ = Protocols::Get().Install(&protocol_);
  Protocols::Get().InstallDevicePath(Hex(kVolumePath), handle_);
}

Status Flash::ReadFile(const Guid* file, void** buffer, size_t* size, uint8_t* type,
                       uint32_t* attributes, uint32_t* authentication) {
  constexpr size_t kAlignment = 4;
  Blob contents;
  for (const Section& section : sections_) {
    if (section.file != *file) continue;
    contents.resize((contents.size() + kAlignment - 1) / kAlignment * kAlignment);
    const auto length = static_cast<uint32_t>(sizeof(SectionHeader) + section.data.size());
    contents = Join({contents, BlobOf(SectionHeader{length, section.type}), section.data});
  }
  if (contents.empty()) return Status::kNotFound;
  *type = kFreeFormFile;
  *attributes = *authentication = 0;
  if (buffer) return HandOut(contents, buffer, size);
  *size = contents.size();
  return Status::kSuccess;
}

Status Flash::ReadSection(const Guid* file, SectionType type, size_t instance, void** buffer,
                          size_t* size, uint32_t* authentication) {
  for (const Section& section : sections_) {
    if (section.file != *file || section.type != type || instance-- != 0) continue;
    *authentication = 0;
    return HandOut(section.data, buffer, size);
  }
  return Status::kNotFound;
}

}  // namespace qv::fake
