#include "tests/fake/device_protocols.h"

#include "tests/fake/memory.h"

namespace qv::fake {
namespace {

Status EFIAPI ReadPciConfig(PciIoProtocol* self, PciWidth width, uint32_t offset, size_t count,
                            void* buffer) {
  const size_t size = count << static_cast<uint32_t>(width);
  const std::optional<Bytes> bytes =
      Slice(BytesOf(static_cast<PciIo*>(self)->config), offset, size);
  if (!bytes) return Status::kUnsupported;
  std::memcpy(buffer, bytes->data(), size);
  return Status::kSuccess;
}

Status EFIAPI GetPciLocation(PciIoProtocol* self, size_t* segment, size_t* bus, size_t* device,
                             size_t* function) {
  const PciSlot slot = static_cast<PciIo*>(self)->slot;
  *segment = *bus = 0;
  *device = slot.device;
  *function = slot.function;
  return Status::kSuccess;
}

Status EFIAPI ReadDriveBlocks(BlockIoProtocol* self, uint32_t media_id, Lba first, size_t size,
                              void* buffer) {
  const auto& io = *static_cast<BlockIo*>(self);
  const BlockIoMedia& media = *io.media;
  if (media_id != media.media_id) return Status::kMediaChanged;
  if (media.block_size == 0 || size % media.block_size != 0) return Status::kBadBufferSize;
  const size_t count = size / media.block_size;
  if (first > media.last_block || count > media.last_block - first + 1) {
    return Status::kInvalidParameter;
  }
  const MutableBytes out(static_cast<uint8_t*>(buffer), size);
  std::ranges::fill(out, 0);
  for (size_t i = 0; i < count; ++i) {
    const auto block = io.drive->blocks.find(io.first_block + first + i);
    if (block == io.drive->blocks.end()) continue;
    CopyMemBounded(out.subspan(i * media.block_size, media.block_size), block->second);
  }
  return Status::kSuccess;
}

Status Answer(BlobView answer, void* data, uint32_t* size) {
  size_t room = *size;
  const Status status = CopyOut(answer, &room, data);
  *size = room;
  return status;
}

Status EFIAPI InquireDrive(DiskInfoProtocol* self, void* data, uint32_t* size) {
  const Drive& drive = *static_cast<DiskInfo*>(self)->drive;
  ScsiInquiryData inquiry{.peripheral_type = drive.peripheral_type};
  std::ranges::copy(Padded(drive.vendor, inquiry.vendor.size()), inquiry.vendor.begin());
  std::ranges::copy(Padded(drive.model, inquiry.product.size()), inquiry.product.begin());
  return Answer(BlobOf(inquiry), data, size);
}

Status EFIAPI IdentifyDrive(DiskInfoProtocol* self, void* data, uint32_t* size) {
  AtaIdentifyData identify{};
  const std::string model =
      Padded(static_cast<DiskInfo*>(self)->drive->model, identify.model.size());
  for (size_t i = 0; i < model.size(); ++i) identify.model[i ^ 1] = model[i];
  return Answer(BlobOf(identify), data, size);
}

enum UsbString : uint8_t { kVendorString = 1, kModelString, kSerialString };

Status EFIAPI GetUsbDevice(UsbIoProtocol*, UsbDeviceDescriptor* descriptor) {
  *descriptor = {.vendor_id = kUsbVendorId,
                 .product_id = kUsbProductId,
                 .manufacturer_string = kVendorString,
                 .product_string = kModelString,
                 .serial_number_string = kSerialString};
  return Status::kSuccess;
}

Status EFIAPI GetUsbInterface(UsbIoProtocol*, UsbInterfaceDescriptor* descriptor) {
  *descriptor = {.interface_class = 8, .interface_subclass = 6, .interface_protocol = 0x50};
  return Status::kSuccess;
}

Status EFIAPI GetUsbString(UsbIoProtocol* self, uint16_t language, uint8_t index, char16_t** text) {
  const Drive& drive = *static_cast<UsbIo*>(self)->drive;
  std::map<uint8_t, std::string> strings{
      {kVendorString, drive.vendor}, {kModelString, drive.model}, {kSerialString, drive.serial}};
  const std::u16string wide(strings[index].begin(), strings[index].end());
  if (language != kUsbLanguageEnglish || wide.empty()) return Status::kNotFound;
  *text = static_cast<char16_t*>(Memory::Get().PoolCopy(Utf16Z(wide)));
  return *text ? Status::kSuccess : Status::kOutOfResources;
}

Status EFIAPI GetUsbLanguages(UsbIoProtocol*, const uint16_t** languages, uint16_t* size) {
  *languages = &kUsbLanguageEnglish;
  *size = sizeof kUsbLanguageEnglish;
  return Status::kSuccess;
}

Status EFIAPI LoadFromNetwork(LoadFileProtocol* self, const DevicePathProtocol*,
                              Boolean boot_policy, size_t* size, void* buffer) {
  const Blob& file = static_cast<NetworkLoader*>(self)->card->boot_file;
  if (!boot_policy) return Status::kUnsupported;
  return file.empty() ? Status::kNoResponse : CopyOut(file, size, buffer);
}

}  // namespace

PciIo::PciIo(PciSlot at, uint8_t base_class, uint8_t subclass)
    : PciIoProtocol{.ReadConfig = ReadPciConfig, .GetLocation = GetPciLocation},
      slot(at),
      config{.subclass = subclass, .base_class = base_class} {}

BlockIo::BlockIo(const Drive& of, const Partition* partition)
    : BlockIoProtocol{.ReadBlocks = ReadDriveBlocks},
      drive(&of),
      first_block(partition ? partition->node.partition_start : 0),
      owned_media(new BlockIoMedia{
          .media_id = 1,
          .removable_media = of.removable,
          .media_present = true,
          .logical_partition = partition != nullptr,
          .block_size = of.block_size,
          .last_block = partition ? partition->node.partition_size - 1 : of.last_block}) {
  media = owned_media.get();
}

DiskInfo::DiskInfo(const Drive& of)
    : DiskInfoProtocol{.interface = of.interface,
                       .Inquiry = InquireDrive,
                       .Identify = IdentifyDrive},
      drive(&of) {}

UsbIo::UsbIo(const Drive& of)
    : UsbIoProtocol{.GetDeviceDescriptor = GetUsbDevice,
                    .GetInterfaceDescriptor = GetUsbInterface,
                    .GetStringDescriptor = GetUsbString,
                    .GetSupportedLanguages = GetUsbLanguages},
      drive(&of) {}

NetworkLoader::NetworkLoader(const NetworkCard& of)
    : LoadFileProtocol{.LoadFile = LoadFromNetwork}, card(&of) {}

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace qv::fake
