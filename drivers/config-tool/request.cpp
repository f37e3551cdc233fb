#include "drivers/config-tool/request.h"

#include "drivers/config-tool/channel.h"

namespace qv::config_tool {
namespace {

struct CallerMemory {
  // From an address inside the buffer, the rest of the buffer. From any other, all of
  // `size_elsewhere` bytes or nothing.
  std::optional<MutableBytes> From(PhysicalAddress address, size_t size_elsewhere) const {
    const uint64_t offset = address - AddressOf(buffer);  // Huge for an address below the buffer.
    if (offset < buffer.size()) return buffer.subspan(offset);
    return outside.Reach(address, size_elsewhere);
  }

  std::optional<MutableBytes> Password(PhysicalAddress address, size_t size) const {
    if (size > kMaxConfigPasswordSize) return std::nullopt;
    if (address == 0 && size == 0) return MutableBytes();
    const std::optional<MutableBytes> room = From(address, kMaxConfigPasswordSize);
    if (!room || size > room->size()) return std::nullopt;
    return room->first(size);
  }

  MutableBytes buffer;
  const OutsideMemory& outside;
};

}  // namespace

void Request::SetTextSize(size_t size) const {
  CopyMemBounded(text_size_field, BytesOf(static_cast<uint32_t>(size)));
}

std::optional<Request> ReadRequest(MutableBytes buffer, const OutsideMemory& outside_memory) {
  const auto header = LoadRecord<ConfigRequestHeader>(buffer);
  const size_t text_size = header.text_size;
  const CallerMemory memory{buffer, outside_memory};
  const auto region = memory.From(header.text_address, kMaxConfigTextSize);
  const auto current =
      memory.Password(header.current_password_address, header.current_password_size);
  const auto replacement = memory.Password(header.new_password_address, header.new_password_size);
  if (!region || !current || !replacement || text_size > kMaxConfigTextSize) return std::nullopt;

  return Request{
      .command = header.command,
      .region = *region,
      .text = region->first(std::min(text_size, region->size())),
      .current_password = {*current, header.current_password_encoded},
      .new_password = {*replacement, header.new_password_encoded},
      .text_size_field =
          buffer.subspan(offsetof(ConfigRequestHeader, text_size), sizeof header.text_size),
  };
}

}  // namespace qv::config_tool
