#include "tests/host/drivers/platform-tables/tabrivet/fixture.h"
#include "uefi/ifr.h"

namespace qv::tabrivet {
namespace {

constexpr Guid kVendor = "11111111-2222-3333-4444-555555555555"_guid;
constexpr uint32_t kSignatureOfAThenBc = 0x8B02ACC2;

Blob Facs(uint32_t hardware_signature) {
  return Join({Ascii("FACS"), Hex("40000000"), BlobOf(hardware_signature), Blob(52, 0x5A)});
}

template <class Operands>
Blob Op(const Operands& operands, const Blob& tail = {}, ifr::Scope scope = ifr::Scope::kNone) {
  const auto header =
      ifr::OpcodeHeader::Make(Operands::kOpcode, sizeof operands + tail.size(), scope);
  return Join({BlobOf(header), BlobOf(operands), tail});
}

class HardwareSignatureTest : public TabrivetTest {
 protected:
  // Each varstore has a name of one letter and a size of two bytes.
  void AddFormSet(std::string_view varstores) {
    Blob opcodes = Op(ifr::FormSetOp{}, {}, ifr::Scope::kOpen);
    for (const uint8_t name : varstores) {
      opcodes = Join({opcodes, Op(ifr::VarstoreOp{kVendor, name, 2}, {name, 0})});
    }
    const Blob forms = Package(HiiPackageType::kForms, Join({opcodes, Hex("29 02")}));
    firmware.hii.Add({.packages = {forms}});
  }

  void AddSettings() {
    firmware.variables.Set(u"A", kVendor, Ascii("a"));
    firmware.variables.Set(u"B", kVendor, Ascii("bc"));
    firmware.variables.Set(u"L", kVendor, Ascii("too long"));
    AddFormSet("ALM");
    AddFormSet("BA");
  }

  void AddBiosRelease(uint8_t major, uint8_t minor) {
    SmbiosBiosInformation bios{};
    bios.major_release = major;
    bios.minor_release = minor;
    firmware.smbios.Add(bios);
  }

  void Start() {
    firmware.acpi.Add(Table("APIC"));
    firmware.acpi.Add(Facs(0));
    ASSERT_OK(firmware.Load<Tabrivet>());
  }

  Blob FacsAfterEndOfDxe() {
    firmware.events.SignalGroup(kEndOfDxeEventGroupGuid);
    return firmware.acpi.Find(kFacsSignature);
  }
};

TEST_F(HardwareSignatureTest, ChainsEachReadableVarstoreOnceInTheOrderOfTheForms) {
  AddSettings();
  Start();
  EXPECT_EQ(FacsAfterEndOfDxe(), Facs(kSignatureOfAThenBc));

  firmware.variables.Set(u"A", kVendor, Ascii("z"));
  EXPECT_EQ(FacsAfterEndOfDxe(), Facs(kSignatureOfAThenBc)) << "It is written only once a boot";
}

TEST_F(HardwareSignatureTest, EndsWithTheReleaseOfTheFirstBiosRecord) {
  AddSettings();
  AddBiosRelease(2, 17);
  AddBiosRelease(9, 9);
  Start();
  EXPECT_EQ(FacsAfterEndOfDxe(), Facs(0xAC287CF0));
}

TEST_F(HardwareSignatureTest, NeedsNeitherFormsNorSmbios) {
  firmware.protocols.Remove<HiiDatabaseProtocol>();
  firmware.protocols.Remove<HiiStringProtocol>();
  firmware.protocols.Remove<SmbiosProtocol>();
  Start();
  EXPECT_EQ(FacsAfterEndOfDxe(), Facs(0xFFFFFFFF));
}

TEST_F(HardwareSignatureTest, LeavesAMachineWithoutAWholeFacsAlone) {
  const Blob stub = Hex("46414353 0A000000 0000");
  for (const Blob& table : {Table("APIC"), stub}) {
    firmware.PowerCycle();
    firmware.acpi.Add(table);
    ASSERT_OK(firmware.Load<Tabrivet>());
    firmware.events.SignalGroup(kEndOfDxeEventGroupGuid);
    EXPECT_THAT(firmware.acpi.tables(), testing::ElementsAre(table));
  }
}

TEST_F(HardwareSignatureTest, TheFacsGetsASignatureWhicheverAllocationFails) {
  size_t runs_without_signature = 0;
  firmware.FailEachAllocation({
      .arrange =
          [&] {
            AddSettings();
            Start();
          },
      .act = [&] { runs_without_signature += RecordIn<uint32_t>(FacsAfterEndOfDxe(), 8) == 0; },
  });
  // Also the run in which the publisher cannot take the new copy: the signed table goes back.
  EXPECT_EQ(runs_without_signature, 0);
}

}  // namespace
}  // namespace qv::tabrivet
