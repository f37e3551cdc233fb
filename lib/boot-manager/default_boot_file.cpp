#include "lib/boot-manager/default_boot_file.h"

#include "lib/boot-manager/connect.h"
#include "lib/boot-manager/path_match.h"
#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/dxe/disk.h"
#include "lib/uefi/dxe/file.h"
#include "qv/boot_devices.h"
#include "qv/boot_order.h"
#include "uefi/pe.h"

namespace qv {
namespace {

constexpr CText kDefaultBootFile = u"\\EFI\\BOOT\\BOOTX64.EFI";

void ConnectVolumesBelow(DevicePath path) {
  if (const Result<LocatedDevice> disk = LocateDevicePath<BlockIoProtocol>(path)) {
    Ignore(ConnectRecursively(disk->handle));
    // A drive notices that its medium was changed only when it is read.
    if (auto* blocks = ProtocolOn<BlockIoProtocol>(disk->handle)) Ignore(ReadBlock(*blocks, 0));
  } else if (!LocateDevicePath<SimpleFileSystemProtocol>(path)) {
    const Result<LocatedDevice> device = LocateDevicePath<DevicePathProtocol>(path);
    if (device) Ignore(ConnectRecursively(device->handle));
  }
}

// A label that the volume cannot give is in no list.
Result<bool> HasListedLabel(const File& root) {
  const auto* names = Locate<BootNameListProtocol>();
  if (!names) return false;
  const Result<PoolBytes> label = root.GetInfo(kVolumeLabelInfoGuid);
  if (label.status() == Status::kOutOfResources) return label.status();
  return label && names->BootNameListContains(TRY(PoolText::FromBytes(*label)).c_str());
}

template <PlainRecord Header>
Result<Header> ReadHeader(const File& file) {
  Header header{};
  size_t size = sizeof header;
  TRY(file->Read(file.get(), &size, &header));
  if (size != sizeof header) return Status::kLoadError;
  return header;
}

// kLoadError when the file is no PE image.
Result<PeHeaders> ReadDefaultBootFileHeader(const File& root) {
  const File file = TRY(root.Open(kDefaultBootFile));
  const uint64_t file_size = LoadRecord<FileInfo>(TRY(file.GetInfo(FileInfo::kGuid))).file_size;

  const auto dos = TRY(ReadHeader<DosHeader>(file));
  if (dos.magic != DosHeader::kMagic || dos.pe_offset >= file_size) return Status::kLoadError;
  TRY(file->SetPosition(file.get(), dos.pe_offset));

  const auto pe = TRY(ReadHeader<PeHeaders>(file));
  const bool known_format = pe.format == PeFormat::kPe32 || pe.format == PeFormat::kPe32Plus;
  if (pe.signature != PeHeaders::kSignature || !known_format) return Status::kLoadError;
  return pe;
}

Result<bool> OffersDefaultBootFile(Handle volume) {
  const File root = TRY(File::OpenFileSystemRoot(volume));
  if (TRY(HasListedLabel(root))) return false;
  const PeHeaders pe = TRY(ReadDefaultBootFileHeader(root));
  return (pe.machine == PeMachine::kX64 || pe.machine == PeMachine::kEfiByteCode) &&
         pe.subsystem == PeSubsystem::kEfiApplication;
}

}  // namespace

Result<Handle> FindDefaultBootHandle(DevicePath path) {
  ConnectVolumesBelow(path);
  for (const Handle volume : TRY(HandlesWith<SimpleFileSystemProtocol>())) {
    const std::optional<DevicePath> volume_path = DevicePathOf(volume);
    if (!volume_path || !volume_path->StartsWith(path)) continue;
    if (!HasUsbNode(*volume_path) && HasProtocol<BootScanExcludeProtocol>(volume)) continue;
    if (OffersDefaultBootFile(volume).ValueOr(false)) return volume;
  }
  return Status::kNotFound;
}

Result<OwnedDevicePath> DefaultBootFilePath(Handle volume) {
  return FileDevicePath(volume, kDefaultBootFile);
}

}  // namespace qv
