// What a disk or a disc says about itself. The first piece of the input is the default boot file,
// and also the answer to both security commands; each further one is a block number and that block.
#include "drivers/os-recovery/keelmend/search.h"
#include "drivers/os-recovery/keelmend/tcg_discovery.h"
#include "lib/boot-manager/default_boot_file.h"
#include "lib/boot-manager/el_torito.h"
#include "lib/boot-manager/encrypted_disk.h"
#include "tests/fake/legacy_bios.h"
#include "tests/fuzz/harness.h"
#include "uefi/pe.h"

namespace qv::fuzz {
namespace {

const Blob kRecoveryLabel = Utf16Z(u"QV_RECOVERY");

// Zeros, but for these fields at these offsets.
Blob Sparse(const std::map<size_t, Blob>& fields) {
  Blob bytes;
  for (const auto& [offset, field] : fields) {
    bytes.resize(offset);
    bytes = Join({bytes, field});
  }
  return bytes;
}

Blob Block(uint8_t number, const std::map<size_t, Blob>& fields) {
  return Join({{number}, Sparse(fields)});
}

// With one NTFS partition, at block 8.
Blob Mbr() { return Block(0, {{450, {0x07}}, {454, {8}}, {510, Hex("55 AA")}}); }

bool Holds(const Drive& drive, const Blob& bytes) {
  Blob all;
  for (auto [number, block] : drive.blocks) {
    block.resize(drive.block_size);
    all.insert(all.end(), block.begin(), block.end());
  }
  all.resize(all.size() + drive.block_size);
  return std::search(all.begin(), all.end(), bytes.begin(), bytes.end()) != all.end();
}

bool IsApplication(const Blob& file) {
  const size_t pe = RecordIn<DosHeader>(file).pe_offset;
  return pe + sizeof(PeHeaders) <= file.size() &&
         RecordIn<PeHeaders>(file, pe).subsystem == PeSubsystem::kEfiApplication;
}

void ReadSecurityAnswers(const Blob& answer) {
  Check(!keelmend::ListsTcgProtocol(answer) || Contains(After(answer, 8), Blob{1}),
        "a listed protocol is in the list");
  const keelmend::DiscoveredFeatures features = keelmend::ParseLevel0Discovery(answer);
  Check(!features.locking_enabled || Contains(After(answer, 48), Hex("0002")),
        "only a locking feature locks a disk");
}

}  // namespace

Corpus Seeds() {
  const PeHeaders pe{.signature = PeHeaders::kSignature,
                     .machine = PeMachine::kX64,
                     .format = PeFormat::kPe32Plus,
                     .subsystem = PeSubsystem::kEfiApplication};
  const auto ntfs = [](uint8_t clusters_per_record) {
    return Block(
        8, {{3, Ascii("NTFS")}, {11, Hex("0002 02")}, {48, {4}}, {64, {clusters_per_record}}});
  };
  const Blob volume_record = Block(22, {{0, Ascii("FILE")}, {24, kRecoveryLabel}});
  return {
      {"pe", Join({BlobOf(DosHeader{.magic = DosHeader::kMagic, .pe_offset = 64}), BlobOf(pe)})},
      {"tcg-protocols", Hex("000000000000 0003  00 01 02")},
      {"tcg-discovery", Sparse({{3, {60}}, {48, Hex("0002 10 04 03000000  0203 10 04 00000000")}})},
      {"ntfs-record-size-as-power", Pieces({{}, Mbr(), ntfs(-10), volume_record})},
      {"ntfs-record-size-in-clusters", Pieces({{}, Mbr(), ntfs(1), volume_record})},
      {"encrypted", Pieces({{}, Mbr(), Block(8, {{3, Ascii("-FVE-FS-")}})})},
      {"el-torito",
       Pieces({{},
               Block(17, {{1, Ascii("CD001")}, {7, Ascii("EL TORITO SPECIFICATION")}, {71, {19}}}),
               Block(19, {{0, {1}}, {30, Hex("55 AA 88")}})})},
  };
}

void Run(Firmware&, const Blob& input) {
  const std::vector<Blob> pieces = Split(input);
  ReadSecurityAnswers(pieces[0]);

  Devices devices;
  Drive& disk = devices.AddSataDisk(0, "Disk");
  Drive& disc = devices.AddCdRom(1, "DVD");
  disk.volume = Volume{.files = {{u"\\EFI\\BOOT\\BOOTX64.EFI", pieces[0]}}};
  for (const Blob& piece : std::span(pieces).subspan(1)) {
    if (piece.empty()) continue;
    for (Drive* drive : {&disk, &disc}) {
      (drive->blocks[piece[0]] = After(piece, 1)).resize(drive->block_size);
    }
  }
  devices.Install();

  Check(!FindDefaultBootHandle(View(disk.path)) || IsApplication(pieces[0]),
        "a default boot file is an application");
  Check(!keelmend::FindMbrRecoveryDisk() || Holds(disk, kRecoveryLabel) ||
            Holds(disc, kRecoveryLabel),
        "a recovery partition has its label");
  Check(
      !IsFveBootOption(*InitLoadOption(0, u"", View(disk.path))) || Holds(disk, Ascii("-FVE-FS-")),
      "an encrypted volume has its name");
  LegacyBios bios;
  Check(
      !IsElToritoBootable(bios.SetDrive(1, disc), DriveBus::kSata) || Holds(disc, Hex("55 AA 88")),
      "a bootable disc has a catalog");
}

}  // namespace qv::fuzz
