#include "drivers/os-recovery/keelmend/tcg_discovery.h"

#include <array>

namespace qv::keelmend {
namespace {

template <size_t kSize>
struct BigEndian {
  size_t value() const {
    size_t number = 0;
    for (const uint8_t byte : bytes) number = number << 8 | byte;
    return number;
  }

  std::array<uint8_t, kSize> bytes;
};

struct ProtocolListHeader {
  uint8_t reserved[6];
  BigEndian<2> count;
};
static_assert(sizeof(ProtocolListHeader) == 8);

struct DiscoveryHeader {
  BigEndian<4> length;  // Of all that follows this field.
  uint8_t revision_and_vendor_data[44];
};
static_assert(sizeof(DiscoveryHeader) == 48);

struct FeatureHeader {
  BigEndian<2> code;
  uint8_t version;
  uint8_t length;  // Of what follows the header.
};
static_assert(sizeof(FeatureHeader) == 4);

enum class FeatureCode : uint16_t {
  kLocking = 0x0002,
  kOpal1 = 0x0200,
  kOpal2 = 0x0203,
  kOpalite = 0x0301,
  kPyrite1 = 0x0302,
  kPyrite2 = 0x0303,
};

// In the first byte of the locking feature.
constexpr uint8_t kLockingSupported = 0x01;
constexpr uint8_t kLockingEnabled = 0x02;

Bytes AtMost(Bytes bytes, size_t size) { return bytes.first(std::min(size, bytes.size())); }

void NoteFeature(DiscoveredFeatures& features, FeatureCode code, Bytes data) {
  switch (code) {
    case FeatureCode::kLocking:
      features.locking_supported = (LoadRecord<uint8_t>(data) & kLockingSupported) != 0;
      features.locking_enabled = (LoadRecord<uint8_t>(data) & kLockingEnabled) != 0;
      break;
    case FeatureCode::kOpal1:
    case FeatureCode::kOpal2:
    case FeatureCode::kOpalite:
    case FeatureCode::kPyrite1:
    case FeatureCode::kPyrite2:
      features.opal_family = true;
      break;
  }
}

}  // namespace

bool ListsTcgProtocol(Bytes protocol_list) {
  ByteReader reader(protocol_list);
  const std::optional<ProtocolListHeader> header = reader.Read<ProtocolListHeader>();
  if (!header) return false;
  const Bytes protocols = AtMost(reader.rest(), header->count.value());
  return std::find(protocols.begin(), protocols.end(),
                   static_cast<uint8_t>(SecurityProtocol::kTcg)) != protocols.end();
}

DiscoveredFeatures ParseLevel0Discovery(Bytes discovery) {
  const auto header = LoadRecord<DiscoveryHeader>(discovery);
  ByteReader reader(AtMost(discovery, sizeof header.length + header.length.value()));
  DiscoveredFeatures features;
  if (!reader.Take(sizeof header)) return features;

  while (const std::optional<FeatureHeader> feature = reader.Read<FeatureHeader>()) {
    const std::optional<Bytes> data = reader.Take(feature->length);
    if (!data) break;
    NoteFeature(features, static_cast<FeatureCode>(feature->code.value()), *data);
  }
  return features;
}

}  // namespace qv::keelmend
