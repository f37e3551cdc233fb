#include "lib/boot-manager/load_option.h"

#include "lib/boot-manager/path_match.h"
#include "qv/boot_order.h"

namespace qv {
namespace {

// Followed by the description, the path list and the optional data.
struct [[gnu::packed]] LoadOptionHeader {
  uint32_t attributes;
  uint16_t file_path_list_length;
};

// QVSI, with the Q in the most significant byte.
constexpr uint32_t kTrailerTag = Signature("ISVQ");

struct LoadOptionTrailer {
  OptionFlags flags;
  uint32_t tag = kTrailerTag;
};
static_assert(sizeof(LoadOptionTrailer) == 8);

// The bytes of a text and its NUL. Nothing when there is no NUL.
std::optional<Bytes> TakeTerminatedText(ByteReader& reader) {
  const Bytes start = reader.rest();
  while (const std::optional<char16_t> character = reader.Read<char16_t>()) {
    if (*character == 0) return start.first(start.size() - reader.rest().size());
  }
  return std::nullopt;
}

// Takes the trailer, if there is one, off the end of what follows the path list.
OptionFlags TakeTrailer(Bytes& rest) {
  if (rest.size() < sizeof(LoadOptionTrailer)) return {};
  const auto trailer = LoadRecord<LoadOptionTrailer>(rest.last(sizeof(LoadOptionTrailer)));
  if (trailer.tag != kTrailerTag) return {};
  rest = rest.first(rest.size() - sizeof trailer);
  return trailer.flags;
}

}  // namespace

Result<LoadOptionRecord> InitLoadOption(uint32_t attributes, Text description, DevicePath file_path,
                                        Bytes optional_data, OptionFlags flags) {
  LoadOptionRecord option;
  option.attributes = attributes;
  option.description = TRY(PoolText::CopyOf(description));
  option.file_path = TRY(OwnedDevicePath::CopyOf(file_path));
  option.optional_data = TRY(PoolBytes::CopyOf(optional_data));
  option.flags = flags;
  return option;
}

Result<LoadOptionRecord> ParseLoadOption(Bytes body) {
  ByteReader reader(body);
  const std::optional<LoadOptionHeader> header = reader.Read<LoadOptionHeader>();
  if (!header) return Status::kInvalidParameter;
  const std::optional<Bytes> description = TakeTerminatedText(reader);
  if (!description) return Status::kInvalidParameter;
  const Bytes path_list = reader.Take(header->file_path_list_length).value_or(Bytes());
  const std::optional<DevicePath> path = DevicePath::Parse(path_list);
  if (!path) return Status::kInvalidParameter;

  Bytes optional_data = reader.rest();
  const OptionFlags flags = TakeTrailer(optional_data);
  const PoolText text = TRY(PoolText::FromBytes(*description));
  LoadOptionRecord option =
      TRY(InitLoadOption(header->attributes, text, *path, optional_data, flags));
  option.further_paths = TRY(PoolBytes::CopyOf(path_list.subspan(path->bytes().size())));
  return option;
}

Result<PoolBytes> SerializeLoadOption(const LoadOptionRecord& option) {
  const Bytes path = option.file_path.bytes();
  const size_t path_list_size = path.size() + option.further_paths.size();
  if (path_list_size > UINT16_MAX) return Status::kInvalidParameter;
  const LoadOptionHeader header{option.attributes, static_cast<uint16_t>(path_list_size)};
  const LoadOptionTrailer trailer{option.flags};
  PoolBytes body;
  for (const Bytes piece :
       {BytesOf(header), BytesWithTerminator(option.description), path, Bytes(option.further_paths),
        Bytes(option.optional_data), BytesOf(trailer)}) {
    TRY(body.AppendAll(piece));
  }
  return body;
}

bool IsSameDevice(const LoadOptionRecord& a, const LoadOptionRecord& b) {
  return a.type == b.type && a.description.view() == b.description.view() &&
         a.file_path.view() == b.file_path.view();
}

bool IsSameOption(const LoadOptionRecord& a, const LoadOptionRecord& b) {
  return IsSameDevice(a, b) && IsBufferEqual(a.optional_data, b.optional_data);
}

std::optional<size_t> FindLoadOption(const LoadOptionRecord& wanted,
                                     std::span<const LoadOptionRecord> options) {
  for (size_t i = 0; i < options.size(); ++i) {
    if (IsSameOption(wanted, options[i])) return i;
  }
  return std::nullopt;
}

std::optional<uint16_t> BbsIndexOf(const LoadOptionRecord& option) {
  if (!option.IsLegacy()) return std::nullopt;
  return LoadWholeRecord<uint16_t>(option.optional_data);
}

std::optional<BbsDeviceType> BbsDeviceTypeOf(const LoadOptionRecord& option) {
  const std::optional<BbsNode> node = option.file_path.view().first().As<BbsNode>();
  if (!node) return std::nullopt;
  return BbsDeviceType{node->device_type};
}

bool IsAutoCreated(const LoadOptionRecord& option) {
  return IsBufferEqual(option.optional_data, kAutoCreatedOptionGuid.bytes);
}

bool IsNetworkBootOption(const LoadOptionRecord& option) {
  return IsIpv4DevicePath(option.file_path) || IsIpv6DevicePath(option.file_path);
}

bool IsLegacyNetworkOption(const LoadOptionRecord& option) {
  return BbsDeviceTypeOf(option) == BbsDeviceType::kEmbeddedNetwork;
}

bool IsAnyNetworkOption(const LoadOptionRecord& option) {
  return IsNetworkBootOption(option) || IsLegacyNetworkOption(option);
}

}  // namespace qv
