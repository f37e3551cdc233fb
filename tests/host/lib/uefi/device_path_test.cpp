#include "lib/uefi/dxe/device_path.h"

#include "tests/fake/test.h"
#include "uefi/disk.h"

namespace qv {
namespace {

using namespace fake;

const Blob kRoot = Hex("02 01 0C00 D041030A 00000000");
const Blob kPci = Hex("01 01 0600 02 1F");
const Blob kSata = Hex("03 12 0A00 0300 FFFF 0000");
const Blob kEndInstance = Hex("7F 01 0400");
const Blob kEnd = Hex("7F FF 0400");

const Blob kController = Join({kRoot, kPci, kEnd});
const Blob kDisk = Join({kRoot, kPci, kSata, kEnd});

DevicePath View(const Blob& bytes) { return DevicePath::Parse(bytes).value(); }
Blob Stored(DevicePath path) { return BlobAt(path.get(), path.bytes().size()); }

using DevicePathTest = FirmwareTest;

TEST_F(DevicePathTest, RefusesMalformedBytes) {
  for (const char* digits : {
           "01 01 0000 7F FF 0400",       // A node of no length.
           "01 01 0300 7F FF 0400",       // One shorter than its header.
           "01 01 FFFF 0000 7F FF 0400",  // One longer than the bytes.
           "01 01 0A00 0000 7F FF 0400",  // One that swallows the end node.
           "01 01 0600 0000 7F 01 0400",  // Only an instance ends.
           "7F FF 0800 00000000",         // An end node with data.
           "7F 02 0400 7F FF 0400",       // An end node of no known kind.
       }) {
    EXPECT_FALSE(DevicePath::Parse(Hex(digits))) << digits;
  }
  for (size_t size = 0; size < kDisk.size(); ++size) {
    EXPECT_FALSE(DevicePath::Parse(BlobAt(kDisk.data(), size))) << size;
  }

  const Blob endless = Hex("01 01 0000");
  const auto* header = reinterpret_cast<const DevicePathProtocol*>(endless.data());
  EXPECT_EQ(Stored(DevicePath::FromFirmware(header)), kEnd);
  EXPECT_EQ(Stored(DevicePath::FromFirmware(nullptr)), kEnd);
}

TEST_F(DevicePathTest, WalksTheNodesOfTheFirstInstance) {
  const Blob instances = Join({kRoot, kPci, kEndInstance, kSata, kEnd});
  const Blob followed = Join({instances, Hex("AA BB")});
  const DevicePath path = View(followed);
  EXPECT_EQ(Stored(path), instances);

  std::vector<Blob> nodes;
  for (const DeviceNode node : path) nodes.emplace_back(node.bytes().begin(), node.bytes().end());
  EXPECT_THAT(nodes, testing::ElementsAre(kRoot, kPci));
  EXPECT_EQ(path.Find<PciNode>()->device, 0x1F);
  EXPECT_TRUE(path.last().Is<PciNode>());
  EXPECT_FALSE(path.Has<SataNode>());
  EXPECT_TRUE(path.Rest().Rest().Rest().empty());
}

TEST_F(DevicePathTest, ANodeTooShortForItsRecordHasOnlyItsKind) {
  const Blob bytes = Join({Hex("03 12 0600 0300"), kEnd});
  EXPECT_TRUE(View(bytes).Has<SataNode>());
  EXPECT_FALSE(View(bytes).Find<SataNode>());
  EXPECT_TRUE(View(bytes).first().Tail<SataNode>().empty());
}

TEST_F(DevicePathTest, ComparesPrefixes) {
  EXPECT_TRUE(View(kDisk).StartsWith(View(kController)));
  EXPECT_TRUE(View(kDisk).StartsWith(View(kDisk)));
  EXPECT_TRUE(View(kDisk).StartsWith(DevicePath()));
  EXPECT_FALSE(View(kController).StartsWith(View(kDisk)));
  EXPECT_FALSE(View(kDisk).StartsWith(View(kDisk).Rest()));
}

TEST_F(DevicePathTest, BuildsAndCutsPaths) {
  OwnedDevicePath path = *OwnedDevicePath::Join(View(kController), SataNode{.hba_port = 3});
  ASSERT_OK(path.AppendFile(u"\\A"));
  const Blob expected = Join({kRoot, kPci, kSata, Hex("04 04 0A00 5C00 4100 0000"), kEnd});
  EXPECT_EQ(Stored(path), expected);
  EXPECT_EQ(Stored(*OwnedDevicePath::CopyUpTo(path, SataNode::kKind)), kController);
  EXPECT_EQ(Stored(*OwnedDevicePath::CopyUpTo(path, UsbNode::kKind)), expected);

  EXPECT_THAT(path.Append(UriNode{}, Blob(0xFFFC)), FailsWith(Status::kInvalidParameter));
  firmware.memory.FailAllocation(1);
  EXPECT_THAT(path.Append(UriNode{}, Blob(1000)), FailsWith(Status::kOutOfResources));
  EXPECT_EQ(Stored(path), expected);
}

TEST_F(DevicePathTest, JoinsAndSplitsInstances) {
  OwnedDevicePath list;
  ASSERT_OK(list.AppendInstance(View(kDisk)));
  ASSERT_OK(list.AppendInstance(View(kController)));
  EXPECT_EQ(Stored(list), Join({kRoot, kPci, kSata, kEndInstance, kController}));

  const PoolVector<OwnedDevicePath> instances = *OwnedDevicePath::SplitInstances(list);
  ASSERT_EQ(instances.size(), 2);
  EXPECT_EQ(Stored(instances[0]), kDisk);
  EXPECT_EQ(Stored(instances[1]), kController);
}

TEST_F(DevicePathTest, LocatesADeviceAlongAPath) {
  BlockIoProtocol block_io{};
  const Handle handle = firmware.protocols.InstallDevicePath(kController);
  firmware.protocols.Install(&block_io, handle);

  const Result<LocatedDevice> device = LocateDevicePath<BlockIoProtocol>(View(kDisk));
  ASSERT_OK(device);
  EXPECT_EQ(device->handle, handle);
  EXPECT_EQ(Stored(device->remaining), Join({kSata, kEnd}));
  EXPECT_EQ(ProtocolAlong<DiskInfoProtocol>(View(kDisk)), nullptr);
}

}  // namespace
}  // namespace qv
