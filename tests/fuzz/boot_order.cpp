// Whole boots of Sequara over variables that anyone may have written. The first piece of the input
// is a Situation and any number of Edits; each further one is an index into VariableNames() and
// that variable's data.
#include <numeric>

#include "drivers/boot-order/sequara.h"
#include "qv/fast_boot.h"
#include "tests/fake/boot_list.h"
#include "tests/fake/boot_variables.h"
#include "tests/fake/legacy_bios.h"
#include "tests/fuzz/harness.h"

namespace qv::fuzz {
namespace {

constexpr char16_t kLoaderFile[] = u"\\EFI\\os\\loader.efi";
constexpr PhysicalAddress kBbsStrings = 0xE0000;
constexpr StringId kSlotText = 2;
// Beyond the 16 numbers that pieces and edits can name, so neither overwrites the loader at its
// first number.
constexpr uint16_t kLoaderNumber = 0x100;
constexpr uint16_t kFuzzedOptions = 16;
// Duplicates are merged one pair a boot.
constexpr int kMostBootsToSettle = kFuzzedOptions + 4;

struct Situation {
  uint8_t unplugged;     // Bit 0 is the second disk and bit 1 the stick.
  uint8_t loader_place;  // In BootOrder.
};

// An option that somebody writes after the first boot. Boots are slow, and changes to raw bytes
// seldom give an option that means something.
struct Edit {
  // Four bits reach exactly the kFuzzedOptions numbers, 0 to 15. The widths add up to 8, 8 and 6
  // bits, so an edit takes three bytes of the input.
  uint8_t number : 4;
  uint8_t path : 4;
  uint8_t inactive : 1;
  uint8_t auto_created : 1;
  uint8_t is_backup : 1;
  uint8_t is_listed : 1;
  uint8_t description : 2;
  uint8_t key : 2;
  uint8_t flags : 5;  // The three kinds of ownership, and the category.
  uint8_t disabled : 1;
};

struct VariableName {
  std::u16string name;
  Guid vendor;
};

// The order is part of the input format: a piece starts with an index into this list. It holds 3 +
// 6 + 2 * 16 = 41 names, so index 9 is the first boot option, 10 its backup, and 41 wraps around
// to BootOrder in Run.
const std::vector<VariableName>& VariableNames() {
  static const auto kNames = [] {
    std::vector<VariableName> names = {{u"BootOrder", kGlobalVariableGuid},
                                       {u"BootNext", kGlobalVariableGuid},
                                       {u"HDDP", kHddpVariableGuid}};
    for (const char16_t* name : {u"QV_UefiBootOrder", u"QV_LegacyBootOrder", u"QV_BootOptions",
                                 u"QV_SecurityOptions", kUefiMarshalName, kUefiDisk0MapName}) {
      names.push_back({name, kSettingsVariableGuid});
    }
    for (uint16_t number = 0; number < kFuzzedOptions; ++number) {
      names.push_back({BootName(number), kGlobalVariableGuid});
      names.push_back({BootBackupName(number), kSettingsVariableGuid});
    }
    return names;
  }();
  return kNames;
}

char16_t* EFIAPI PathToText(const DevicePathProtocol*, Boolean, Boolean) {
  // The caller frees the text it gets, so it is a fresh pool copy each time; its wording is the
  // same for any path.
  return static_cast<char16_t*>(Memory::Get().PoolCopy(Utf16Z(u"Path")));
}

// Two disks with a loader each, a USB stick and a network card; and an empty optical bay.
class Pc {
 public:
  Pc(Firmware& firmware, uint8_t unplugged) : firmware_(firmware) {
    os_disk_.AddGptPartition(1).volume.files[kLoaderFile] = {1};
    second_disk_.AddGptPartition(2).volume.files[kLoaderFile] = {1};
    Drive& stick = devices_.AddUsbStick(1, "ACME", "Stick");
    second_disk_.plugged_in = (unplugged & 1) == 0;
    stick.plugged_in = (unplugged & 2) == 0;
    bios_.SetDrive(1, os_disk_);
    if (second_disk_.plugged_in) bios_.SetDrive(3, second_disk_);

    // The keys 1 to 4 are the ones an Edit can name. Port 2 has no drive behind it, which makes
    // the third category the empty bay.
    uefi_categories_ = {Category(1, os_disk_.path, kFixedCategory, u"HDD:SATA"),
                        Category(2, second_disk_.path, kFixedCategory, u"HDD:SATA"),
                        Category(3, Path(kSataSlot.path(), SataNode{.hba_port = 2}),
                                 kRemovableCategory, u"CDROM:SATA"),
                        Category(4, devices_.AddNetworkCard(u"NIC").ipv4_path(), kRemovableCategory,
                                 u"NETWORK IPV4")};
    legacy_categories_ = {Category(2, second_disk_.path, kFixedCategory, u"HDD:SATA")};
  }

  // Says whether the boot changed a variable.
  bool Boot() {
    firmware_.PowerCycle();
    // Copied after the power cycle, so that whatever the cycle drops does not count as a change
    // made by the boot.
    const std::list<StoredVariable> before = firmware_.variables.all();
    devices_.Install();
    firmware_.hardware.Map(kBbsStrings,
                           kPageSize);  // The whole megabyte would double a boot's time.
    bios_.Install();
    InstallCategories();
    firmware_.protocols.Install(&to_text_);
    firmware_.protocols.InstallMarker<FastBootInhibitProtocol>();
    Check(!firmware_.Load<boot_order::Sequara>().IsError(), "Sequara loads");
    firmware_.protocols.InstallMarker<BootOrderTriggerProtocol>();
    firmware_.StopDrivers();
    // Compares contents without regard to order, so a variable that is deleted and written back
    // the same, and thereby moves to the end of the list, counts as unchanged.
    return !std::ranges::is_permutation(before, firmware_.variables.all());
  }

  StoredOption loader() const {
    return {u"OS", os_disk_.partitions.front().ShortPath(kLoaderFile)};
  }
  StoredOption second_loader() const {
    return {u"Other OS", second_disk_.partitions.front().ShortPath(kLoaderFile)};
  }
  // Five paths for each disk and one for each of the four categories, 14 in all; an Edit's path of
  // 14 or 15 wraps around to 0 or 1. Seeds relies on the disks' ten coming first.
  std::vector<Blob> MeaningfulPaths() const {
    std::vector<Blob> paths;
    for (const Drive* disk : {&os_disk_, &second_disk_}) {
      const Partition& partition = disk->partitions.front();
      paths.insert(
          paths.end(),
          {disk->path, partition.ShortPath(kLoaderFile), partition.ShortPath(u"\\gone.efi"),
           Path(disk->path, partition.ShortPath(kLoaderFile)),
           Path(BbsNode{.device_type = BbsDeviceType::kHardDisk}, disk->path)});
    }
    for (const BootList::Category& category : uefi_categories_) paths.push_back(category.path);
    return paths;
  }

 private:
  static BootList::Category Category(uint64_t key, Blob path, uint8_t mask, const char16_t* name) {
    BootList::Category category = BootList::MakeCategory(key, std::move(path), mask);
    category.node.description_id = kSlotText;
    category.node.marshal_name = name;
    category.node.marshal_index = key;
    return category;
  }

  // Fresh copies, since the driver writes to the nodes.
  void InstallCategories() {
    const HiiHandle texts = firmware_.hii.Add({.languages = {{"en-US", {{kSlotText, u"Slot"}}}}});
    list_.uefi = uefi_categories_;
    list_.legacy = legacy_categories_;
    for (auto* categories : {&list_.uefi, &list_.legacy}) {
      for (auto& [node, path] : *categories) node.description_handle = texts;
    }
    list_.Install();
  }

  Firmware& firmware_;
  Devices devices_;
  Drive& os_disk_ = devices_.AddSataDisk(0, "SSD");
  Drive& second_disk_ = devices_.AddSataDisk(1, "HDD");
  LegacyBios bios_;
  std::list<BootList::Category> uefi_categories_;
  std::list<BootList::Category> legacy_categories_;
  BootList list_;
  DevicePathToTextProtocol to_text_{.ConvertDevicePathToText = PathToText};
};

// As an OS installer does it.
void RegisterLoader(const StoredOption& loader, size_t place) {
  SetBootOption(kLoaderNumber, loader);
  Numbers order = BootOrder();
  // A place beyond the end means last: with three entries, 200 inserts at 3.
  order.insert(order.begin() + std::min(place, order.size()), kLoaderNumber);
  SetBootOrder(order);
}

// The loader may have got another number, and the flags of its disk's option.
bool HoldsLoader(uint16_t number, const StoredOption& loader) {
  // Only the leading bytes are compared, so data that follows the body may differ. A missing
  // variable reads as empty and fails the size test, which also keeps std::equal from reading past
  // a short option.
  const Blob body = loader.Body();
  const Blob stored = Variables::Get().Data(BootName(number), kGlobalVariableGuid);
  return stored.size() >= body.size() && std::equal(body.begin(), body.end(), stored.begin());
}

void Apply(Edit edit, const Pc& pc) {
  // The first boot may have given the loader one of these 16 numbers. Overwriting it would make
  // the check that it stays in BootOrder fail through the test's own doing.
  if (HoldsLoader(edit.number, pc.loader())) return;
  const std::vector<Blob> paths = pc.MeaningfulPaths();
  // The first two descriptions are those of the two loaders, so together with their paths an edit
  // can come close to a duplicate of either. Key 0 to 3 becomes platform key 1 to 4, matching the
  // categories.
  StoredOption option =
      AutoCreated(std::array{u"OS", u"Other OS", u"SSD ", u"HDD "}[edit.description],
                  paths[edit.path % paths.size()],
                  edit.flags | PlatformKey(edit.key + 1) | (edit.disabled ? kDisabledByUser : 0));
  option.attributes = !edit.inactive;
  if (!edit.auto_created) option.optional_data.clear();
  // Flags of 0 leave the option with no flags at all, so key and disabled then have no effect.
  if (edit.flags == 0) option.flags.reset();
  (edit.is_backup   ? SetBootBackup
   : edit.is_listed ? ListBootOption
                    : SetBootOption)(edit.number, option);
}

bool IsValid(const Blob& stored_order) {
  const auto record = RecordIn<BootOrderRecord>(stored_order);
  if (stored_order.size() > sizeof record || record.count > record.kCapacity) return false;
  // The first count positions must be 1 to count, once each: with a count of 3, 2 3 1 passes and 1
  // 1 3 does not. The capacity test comes first, since count decides how far position is read.
  Blob positions(record.count);
  std::iota(positions.begin(), positions.end(), 1);
  return std::is_permutation(positions.begin(), positions.end(), record.position);
}

void CheckVariables(const Variables& variables, const StoredOption& loader) {
  Check(std::ranges::any_of(BootOrder(), [&](uint16_t each) { return HoldsLoader(each, loader); }),
        "the OS's loader stays in BootOrder");
  Check(IsValid(variables.Data(kUefiBootOrderVariable)), "the UEFI order is valid");
  Check(IsValid(variables.Data(kLegacyBootOrderVariable)), "the legacy order is valid");
}

// The inverse of the parsing in Run: the situation and edits first, then a piece for each listed
// variable that exists, headed by its index.
Blob InputFor(const Variables& variables, Situation situation = {},
              const std::vector<Edit>& edits = {}) {
  std::vector<Blob> pieces = {Join({BlobOf(situation), Copy(ElementBytes(edits))})};
  for (uint8_t index = 0; const auto& [name, vendor] : VariableNames()) {
    if (variables.Has(name, vendor))
      pieces.push_back(Join({{index}, variables.Data(name, vendor)}));
    ++index;
  }
  return Pieces(pieces);
}

}  // namespace

// Snapshots from the life of one machine.
Corpus Seeds() {
  // One store lives through the whole function, and each InputFor takes it as it stands, so a seed
  // depends on the steps before it.
  Firmware firmware;
  Variables& variables = firmware.variables;
  Pc pc(firmware, 0);
  Corpus seeds;

  variables.Set(kUefiBootOrderVariable, OrderOf({}));
  variables.Set(kLegacyBootOrderVariable, OrderOf({}));
  variables.Set(kBootOptionsVariable, {.network_boot = 1, .usb_storage_boot = true});
  seeds["first-start"] = InputFor(variables);
  std::vector<Edit> edits;
  for (uint8_t path = 0; path < 10; ++path) {
    // The numbers run from 6 to 15, the most that four bits hold; an eleventh option would wrap
    // around to 0.
    edits.push_back({.number = static_cast<uint8_t>(6 + path), .path = path, .is_listed = true});
  }
  seeds["many-options-added"] = InputFor(variables, {}, edits);

  pc.Boot();
  seeds["settled"] = InputFor(variables, {.loader_place = 2});
  seeds["drives-unplugged"] = InputFor(variables, {.unplugged = 3});

  BootOrderRecord order = *variables.Value(kUefiBootOrderVariable);
  std::swap(order.position[0], order.position[2]);
  order.enabled[1] = false;
  variables.Set(kUefiBootOrderVariable, order);
  seeds["reordered-in-setup"] = InputFor(variables);

  ListBootOption(12, pc.second_loader());
  variables.Set(kBootNextVariable, 12);
  seeds["second-os-installed"] = InputFor(variables);

  pc.Boot();
  seeds["second-os-unplugged"] = InputFor(variables, {.unplugged = 1});

  // The same loader as option 12 was given, under another number, so that a boot meets a
  // duplicate.
  ListBootOption(13, pc.second_loader());
  seeds["second-os-registered-again"] = InputFor(variables);
  return seeds;
}

void Run(Firmware& firmware, const Blob& input) {
  const std::vector<Blob> pieces = Split(input);
  for (const Blob& piece : std::span(pieces).subspan(1)) {
    if (piece.size() < 2) continue;
    const auto& [name, vendor] = VariableNames()[piece[0] % VariableNames().size()];
    firmware.variables.Set(name, vendor, After(piece, 1));
  }
  const auto situation = RecordIn<Situation>(pieces[0]);
  Pc pc(firmware, situation.unplugged);
  // Registered after the pieces are stored, since a fuzzed BootOrder would otherwise replace the
  // one that lists the loader.
  RegisterLoader(pc.loader(), situation.loader_place);

  pc.Boot();
  CheckVariables(firmware.variables, pc.loader());

  // With a two-byte Situation, the edits start at 2, 5, 8 and so on; a remainder shorter than an
  // edit still makes one.
  for (size_t at = sizeof situation; at < pieces[0].size(); at += sizeof(Edit)) {
    Apply(RecordIn<Edit>(pieces[0], at), pc);
  }
  // Ends at the first boot that changes nothing. Up to 19 changing boots pass; the 20th fails.
  for (int boots = 1; pc.Boot(); ++boots) {
    CheckVariables(firmware.variables, pc.loader());
    Check(boots < kMostBootsToSettle, "boots stop writing to the flash");
  }
}

}  // namespace qv::fuzz
