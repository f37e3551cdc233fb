// A load option's device path: taken apart, compared, and followed to the image that it means. The
// pieces of the input are the path and the cache of hard-drive paths.
#include "lib/boot-manager/devices.h"
#include "lib/boot-manager/option_image.h"
#include "lib/boot-manager/path_match.h"
#include "qv/boot_order.h"
#include "tests/fake/devices.h"
#include "tests/fuzz/harness.h"

namespace qv::fuzz {
namespace {

constexpr char16_t kLoaderFile[] = u"\\EFI\\os\\loader.efi";
constexpr Guid kFlashFile = "11111111-2222-3333-4444-555555555555"_guid;
const Blob kImage = Ascii("the image");

// Every device offers the same image.
struct Pc {
  Pc() {
    for (Partition* partition : {&gpt, &mbr, &usb}) partition->volume.files[kLoaderFile] = kImage;
    card.boot_file = kImage;
  }

  Devices devices;
  Drive& disk = devices.AddSataDisk(0, "SSD");
  Partition& gpt = disk.AddGptPartition(1);
  Partition& mbr = devices.AddNvmeDisk("NVMe", "1").AddMbrPartition(2);
  Partition& usb = devices.AddUsbStick(1, "ACME", "Stick", "S123").AddMbrPartition(3);
  NetworkCard& card = devices.AddNetworkCard(u"NIC");
};

void TakeApart(DevicePath path) {
  OwnedDevicePath rebuilt;
  for (const DeviceNode node : path) Check(!rebuilt.Append(node).IsError(), "a node is copied");
  Check(IsBufferEqual(rebuilt.view().node_bytes(), path.node_bytes()), "a path is its nodes");
  Check(path.StartsWith(rebuilt), "a path starts with its first instance");

  for (const OwnedDevicePath& instance : OwnedDevicePath::SplitInstances(path).ValueOr({})) {
    Check(DevicePath::Parse(instance.bytes()) == instance.view(), "an instance is well formed");
  }
}

void Compare(DevicePath path, DevicePath other) {
  for (const MatchNetwork network : {MatchNetwork::kNo, MatchNetwork::kYes}) {
    for (const auto& [a, b] : {std::pair(path, other), std::pair(other, path)}) {
      Check(!DevicePathMatchesByPci(a, b, network) || DevicePathMatches(a, b, network),
            "a match by PCI is a match");
    }
  }
}

void Store(DevicePath path) {
  const Result<LoadOptionRecord> option = InitLoadOption(kLoadOptionActive, u"OS", path);
  const Result<LoadOptionRecord> read = ParseLoadOption(*SerializeLoadOption(*option));
  Check(read && IsSameOption(*read, *option), "an option reads back as it was stored");
}

}  // namespace

Corpus Seeds() {
  const Pc pc;
  const Blob file = FilePath(kLoaderFile);
  const Blob cache = Path(PciPath(9), pc.gpt.node, EndInstanceNode{}, pc.disk.path, pc.gpt.node);
  const UsbWwidNode wwid{.vendor_id = kUsbVendorId, .product_id = kUsbProductId};
  return {
      {"full", Path(pc.disk.path, pc.gpt.node, FilePath(u"\\EFI"), FilePath(u"os\\loader.efi"))},
      {"whole-disk", pc.disk.path},
      {"gpt-short-cached", Pieces({Path(pc.gpt.node, file), cache})},
      {"mbr-short-not-cached", Pieces({Path(pc.mbr.node, file), cache})},
      {"usb-class", Path(UsbClassNode{.device_class = 8}, pc.usb.node, file)},
      {"usb-wwid", Path(kUsbSlot.path(), PathWithTail(wwid, Utf16(u"S123")), pc.usb.node, file)},
      {"network", pc.card.ipv4_path()},
      {"flash", Path(MemoryMappedNode{}, FirmwareFileNode{.file = kFlashFile})},
      {"two-instances", cache},
  };
}

void Run(Firmware& firmware, const Blob& input) {
  const std::vector<Blob> pieces = Split(input, 2);
  const std::optional<DevicePath> path = DevicePath::Parse(pieces[0]);
  if (!path) return;
  Pc pc;
  TakeApart(*path);
  Compare(*path, View(pc.disk.path));
  Compare(*path, View(pc.card.ipv4_path()));
  Store(*path);

  if (!pieces[1].empty()) firmware.variables.Set(u"HDDP", kHddpVariableGuid, pieces[1]);
  firmware.flash.AddSection(kFlashFile, SectionType::kPe32, kImage);
  pc.devices.InstallUnconnected();
  if (const Result<OptionImage> image = GetLoadOptionBuffer(*path)) {
    Check(IsBufferEqual(image->bytes, kImage), "only a file is ever taken for an image");
  }
  Check(!CheckOptionDevicePresent(*path).IsError(), "a bad path is not a lack of memory");

  const Blob cache = firmware.variables.Data(u"HDDP", kHddpVariableGuid);
  Check(cache == pieces[1] || cache.empty() || DevicePath::Parse(cache),
        "a cache that was rewritten is well formed");
  Check(!GetLoadOptionBuffer(View(pc.gpt.ShortPath(kLoaderFile))).IsError(),
        "no cache hides a loader that is there");
}

}  // namespace qv::fuzz
