// A sweep over what an OS and a person do to the boot variables between full boots. After each boot
// the OS's entries must be as an OS may expect them. A run is seeded and repeats exactly: it prints
// its seed and what it did when it fails. QV_SWEEP_SEED gives another seed, QV_SWEEP_ROUNDS another
// length. The seeds that have found faults are swept again each time.
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>

#include "tests/host/drivers/boot-order/fixture.h"

namespace qv::boot_order {
namespace {

constexpr uint64_t kDefaultSeed = 0x5EED;
constexpr uint64_t kDefaultRounds = 60;
// Below the stored order's capacity, so that no entry is left out of it for want of room: such an
// entry goes behind the stored ones, as documented.
constexpr size_t kMostListed = 18;

const std::u16string kLabels[] = {u"one", u"two", u"three", u"Linux", u"debian"};

class Random {
 public:
  explicit Random(uint64_t seed) : engine_(seed) {}

  // Not the standard distributions: their results differ between standard libraries.
  size_t Below(size_t bound) { return engine_() % bound; }
  bool OneIn(size_t n) { return Below(n) == 0; }
  template <class Range>
  auto& Pick(Range& range) {
    return *std::next(std::begin(range), Below(std::size(range)));
  }
  Blob Bytes(size_t size) {
    Blob bytes(size);
    for (uint8_t& byte : bytes) byte = engine_();
    return bytes;
  }

 private:
  std::mt19937_64 engine_;
};

uint64_t FromEnvironment(const char* name, uint64_t otherwise) {
  const char* given = std::getenv(name);
  return given ? std::strtoull(given, nullptr, 0) : otherwise;
}

// What an entry needs to be there: a drive that is plugged in and, for a loader, its file.
struct Target {
  bool IsThere() const {
    if (!drive) return true;
    if (!drive->plugged_in) return false;
    return !partition || (partition->mounted && partition->volume.files.contains(file));
  }

  // Null for what cannot go, such as a controller or the network card.
  const Drive* drive = nullptr;
  Partition* partition = nullptr;
  std::u16string file;
};

// An entry as the OS wrote it. The trailer, if the firmware has added one, is none of its business.
struct OsEntry {
  uint16_t number;
  StoredOption option;
  Target target;
  // It was the firmware's until the OS rewrote it.
  bool was_firmwares = false;
};

bool IsActive(const StoredOption& option) { return option.attributes & 1; }

bool IsShortForm(const Blob& path) { return path.size() > 2 && path[0] == 4 && path[1] == 1; }

// Its last node is IPv4 or IPv6.
bool IsNetworkPath(const Blob& path) {
  size_t last = 0;
  for (size_t node = 0; node + 4 <= path.size() && path[node] != 0x7F;) {
    last = node;
    const uint16_t length = RecordIn<uint16_t>(path, node + 2);
    if (length < 4) break;
    node += length;
  }
  return path.size() > last + 1 && path[last] == 3 &&
         (path[last + 1] == 12 || path[last + 1] == 13);
}

// The OS sees the firmware's trailer as part of the optional data, but the firmware does not.
bool HasSameContent(const StoredOption& a, const StoredOption& b) {
  return a.description == b.description && a.path == b.path && a.optional_data == b.optional_data;
}

// Twins are merged into one, by design also where their optional data differ.
bool AreTwins(const StoredOption& a, const StoredOption& b) {
  return HasSameContent(a, b) || (IsShortForm(a.path) && a.description == b.description &&
                                  a.path == b.path && a.attributes == b.attributes);
}

std::string HexNumber(uint32_t number, int digits = 4) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, number);
  return text;
}

std::string HexOf(BlobView bytes) {
  std::string digits;
  for (const uint8_t byte : bytes) {
    digits += "0123456789ABCDEF"[byte >> 4];
    digits += "0123456789ABCDEF"[byte & 15];
  }
  return digits;
}

// Enough to tell entries apart: the attributes, whether the path is a short form, its last bytes,
// the optional data's size and first bytes, and the trailer's flags.
std::string Details(const StoredOption& option) {
  const BlobView path = option.path;
  const BlobView data = option.optional_data;
  std::string text = "attributes " + std::to_string(option.attributes) + " path " +
                     (IsShortForm(option.path) ? "HD(…)…" : "…") +
                     HexOf(path.last(std::min<size_t>(path.size(), 12))) + " data (" +
                     std::to_string(data.size()) + ") " +
                     HexOf(data.first(std::min<size_t>(data.size(), 8)));
  if (option.flags) text += " flags " + HexNumber(*option.flags, 1);
  return text;
}

std::optional<size_t> PlaceIn(const Numbers& order, uint16_t number) {
  const auto found = std::ranges::find(order, number);
  if (found == order.end()) return std::nullopt;
  return found - order.begin();
}

// Backups are named "Boot" and eight hexadecimal digits.
std::optional<uint16_t> BackupNumber(const StoredVariable& variable) {
  if (variable.vendor != kSettingsVariableGuid || variable.name.size() != 12 ||
      !variable.name.starts_with(u"Boot")) {
    return std::nullopt;
  }
  const std::string digits = ToString(variable.name.substr(4));
  if (digits.find_first_not_of("0123456789ABCDEF") != std::string::npos) return std::nullopt;
  return static_cast<uint16_t>(std::stoul(digits, nullptr, 16));
}

// The OS's entries that count as one: identical ones and twins, transitively.
std::vector<std::vector<size_t>> GroupTwins(const std::vector<OsEntry>& entries) {
  std::vector<size_t> group(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    group[i] = i;
    for (size_t j = 0; j < i; ++j) {
      if (!AreTwins(entries[i].option, entries[j].option)) continue;
      const size_t joined = group[j];
      for (size_t& g : group) {
        if (g == group[i]) g = joined;
      }
    }
  }
  std::vector<std::vector<size_t>> groups(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) groups[group[i]].push_back(i);
  std::erase_if(groups, [](const auto& members) { return members.empty(); });
  return groups;
}

// What the OS knew and wrote just before a full boot.
struct Before {
  Numbers order;
  std::vector<OsEntry> os_entries;
  std::set<uint16_t> switched_on;
  std::optional<uint16_t> boot_next;
  // Those whose trailer marks a take-over.
  std::set<uint16_t> taken_over;
  std::string described;
};

// One group of the OS's entries as the boot has left it.
struct Outcome {
  std::vector<size_t> members;
  // The numbers in BootOrder that hold a member's content, in BootOrder's order.
  Numbers holders;
  // Where it stood as the OS wrote BootOrder, with the exceptions applied, and where it stands.
  size_t was = 0;
  size_t is = 0;
  bool ordered = false;
};

class SweepTest : public SequaraTest {
 protected:
  void SetUpMachine();
  // Each returns false when it finds nothing to act on.
  bool MakeEntry();
  // Under the lowest number that no variable has.
  void List(OsEntry made, size_t place, const std::string& kind);
  bool RewriteOptionalData();
  bool DeleteEntry();
  bool ReorderBootOrder();
  bool SwitchEntry();
  bool SetBootNext();
  bool PlugOrUnplug();
  bool RemoveFile();
  void Act();

  // Sweeps with the seed, and returns what it found: nothing when the invariants hold.
  std::string Sweep(uint64_t seed);
  // Returns the invariants that the boot breaks.
  std::vector<std::string> BootAndCheck(bool quiet);
  std::vector<std::string> Check(const Before& before, std::vector<Outcome>& outcomes);
  void FollowEntries(const Before& before, const std::vector<Outcome>& outcomes);

  Numbers ListedNumbers() const;
  OsEntry* FindOsEntry(uint16_t number);
  Blob RandomOptionalData();
  Target TargetOf(const Blob& path) const;
  std::string Describe(uint16_t number) const;
  std::string DescribeOrder(const Numbers& order, const std::vector<OsEntry>& entries) const;
  void Log(const std::string& line) {
    log.push_back("round " + std::to_string(round) + ": " + line);
  }

  Random random{0};
  uint64_t round = 0;
  std::vector<std::string> log;
  std::vector<OsEntry> os_entries;
  std::set<uint16_t> switched_on;
  std::vector<Drive*> pluggable;
  int files_made = 0;
};

// The reference board's categories on its second platform: the SATA disk's port, the optical
// drive's port and the USB controller each with an option of its own, and the network card's IPv4
// and IPv6 without. Which disk stands where differs from that board only in the fake's slots.
void SweepTest::SetUpMachine() {
  AddCategory(1, SataPath(0), kFixedCategory);
  AddCategory(2, SataPath(2), kRemovableCategory);
  AddCategory(3, kUsbSlot.path(), kRemovableCategory);
  AddCategory(4, Path(kNetworkSlot.path(), Ipv4Node{}), kAnyCategory).own_option = false;
  AddCategory(5, Path(kNetworkSlot.path(), Ipv6Node{}), kAnyCategory).own_option = false;

  AddOsDisk(0);
  pluggable.push_back(&AddOsDisk(1));
  pluggable.push_back(&devices.AddCdRom(2, "DVD"));
  Drive& nvme = devices.AddNvmeDisk("NVMe", "1");
  nvme.AddGptPartition(3).volume.files[kLoaderFile] = {1};
  pluggable.push_back(&nvme);
  Drive& stick = devices.AddUsbStick(1, "ACME", "Stick", "1");
  stick.AddGptPartition(4).volume.files[kLoaderFile] = {1};
  pluggable.push_back(&stick);
  pluggable.push_back(&devices.AddUsbStick(2, "ACME", "Stick", "2"));
  pluggable.back()->plugged_in = false;
  NetworkCard& card = devices.AddNetworkCard(u"NIC");
  card.boot_paths.push_back(Path(card.mac_path(), Ipv6Node{}));
}

Numbers SweepTest::ListedNumbers() const {
  Numbers listed;
  for (const uint16_t number : BootOrder()) {
    if (BootOption(number) && !PlaceIn(listed, number)) listed.push_back(number);
  }
  return listed;
}

OsEntry* SweepTest::FindOsEntry(uint16_t number) {
  const auto found = std::ranges::find(os_entries, number, &OsEntry::number);
  return found == os_entries.end() ? nullptr : &*found;
}

// Never one that ends in what looks like the firmware's trailer.
Blob SweepTest::RandomOptionalData() {
  if (random.OneIn(3)) return {};
  Blob data = random.Bytes(1 + random.Below(24));
  data.back() = 0;
  return data;
}

Target SweepTest::TargetOf(const Blob& path) const {
  for (const Drive& drive : devices.drives) {
    if (drive.path == path) return {.drive = &drive};
  }
  return {};
}

std::string SweepTest::Describe(uint16_t number) const {
  const std::optional<StoredOption> option = BootOption(number);
  return HexNumber(number) +
         (option ? " \"" + ToString(option->description) + '"' : " (no variable)");
}

std::string SweepTest::DescribeOrder(const Numbers& order,
                                     const std::vector<OsEntry>& entries) const {
  std::string text;
  for (const uint16_t number : order) {
    const bool is_os = std::ranges::find(entries, number, &OsEntry::number) != entries.end();
    text += "\n    " + Describe(number) + (is_os ? " OS" : "");
    if (const std::optional<StoredOption> option = BootOption(number))
      text += " " + Details(*option);
  }
  return text;
}

// As efibootmgr makes one: first in BootOrder, unless told otherwise.
bool SweepTest::MakeEntry() {
  if (BootOrder().size() >= kMostListed) return false;
  std::vector<const OsEntry*> templates;
  for (const OsEntry& entry : os_entries) {
    if (entry.target.partition && entry.target.IsThere()) templates.push_back(&entry);
  }
  OsEntry made{};
  std::string kind;
  if (templates.empty() || random.OneIn(3)) {
    std::vector<std::pair<const Drive*, Partition*>> partitions;
    for (Drive& drive : devices.drives) {
      for (Partition& partition : drive.partitions) {
        if (drive.plugged_in) partitions.emplace_back(&drive, &partition);
      }
    }
    const auto [drive, partition] = random.Pick(partitions);
    const std::string name = "\\EFI\\os" + std::to_string(++files_made) + "\\boot.efi";
    const std::u16string file(name.begin(), name.end());
    partition->volume.files[file] = {1};
    const Blob path = random.OneIn(8) ? Path(drive->path, partition->ShortPath(file))
                                      : partition->ShortPath(file);
    made = {0, {random.Pick(kLabels), path, RandomOptionalData()}, {drive, partition, file}};
    kind = "a new file " + ToString(file) + " on " + drive->model;
  } else {
    made = *random.Pick(templates);
    made.option.attributes = 1;
    const std::u16string label = made.option.description;
    switch (random.Below(3)) {
      case 0:
        while (made.option.description == label) {
          made.option.description = random.Pick(kLabels);
        }
        kind = "the file of " + HexNumber(made.number) + " under another label";
        break;
      case 1:
        made.option.optional_data = Join({made.option.optional_data, random.Bytes(2), {0}});
        kind = "the file and label of " + HexNumber(made.number) + " with other optional data";
        break;
      default:
        kind = "a copy of " + HexNumber(made.number);
    }
  }
  List(std::move(made), random.OneIn(5) ? random.Below(BootOrder().size() + 1) : 0, kind);
  return true;
}

void SweepTest::List(OsEntry made, size_t place, const std::string& kind) {
  made.number = 0;
  while (BootOption(made.number)) ++made.number;
  SetBootOption(made.number, made.option);
  Numbers order = BootOrder();
  order.insert(order.begin() + place, made.number);
  SetBootOrder(order);
  Log("the OS makes " + HexNumber(made.number) + " \"" + ToString(made.option.description) +
      "\" for " + kind + ", at place " + std::to_string(place));
  os_entries.push_back(std::move(made));
}

// As an OS tool does: either new optional data, or more bytes after the whole body.
bool SweepTest::RewriteOptionalData() {
  const Numbers listed = ListedNumbers();
  if (listed.empty()) return false;
  const uint16_t number = random.Pick(listed);
  Blob body = firmware.variables.Data(BootName(number), kGlobalVariableGuid);
  std::string how;
  if (random.OneIn(2)) {
    Blob tail = random.Bytes(random.OneIn(8) ? 4096 : 1 + random.Below(40));
    tail.back() = 0;
    body = Join({body, tail});
    how = std::to_string(tail.size()) + " bytes after its body";
  } else {
    StoredOption option = StoredOption::From(body);
    option.flags.reset();
    option.optional_data = RandomOptionalData();
    body = option.Body();
    how = "optional data of " + std::to_string(option.optional_data.size()) + " bytes";
  }
  firmware.variables.Set(BootName(number), kGlobalVariableGuid, body);
  StoredOption written = StoredOption::From(body);
  written.flags.reset();
  if (OsEntry* entry = FindOsEntry(number)) {
    entry->option = written;
  } else {
    // The OS has written the whole body, so the entry is the OS's now.
    os_entries.push_back({number, written, TargetOf(written.path), true});
  }
  Log("the OS rewrites " + Describe(number) + " with " + how);
  return true;
}

bool SweepTest::DeleteEntry() {
  Numbers order = BootOrder();
  if (order.empty()) return false;
  const uint16_t number = random.Pick(order);
  Log("the OS deletes " + Describe(number));
  firmware.variables.Erase(BootName(number), kGlobalVariableGuid);
  std::erase(order, number);
  SetBootOrder(order);
  std::erase_if(os_entries, [&](const OsEntry& entry) { return entry.number == number; });
  return true;
}

bool SweepTest::ReorderBootOrder() {
  Numbers order = BootOrder();
  if (order.size() < 2) return false;
  if (random.OneIn(2)) {
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random.Below(i)]);
  } else {
    const uint16_t moved = random.Pick(order);
    std::erase(order, moved);
    order.insert(order.begin() + random.Below(order.size() + 1), moved);
  }
  SetBootOrder(order);
  std::string text;
  for (const uint16_t number : order) text += ' ' + HexNumber(number);
  Log("the OS writes BootOrder" + text);
  return true;
}

// As efibootmgr -a and -A do: the attributes alone change.
bool SweepTest::SwitchEntry() {
  const Numbers listed = ListedNumbers();
  if (listed.empty()) return false;
  const uint16_t number = random.Pick(listed);
  Blob body = firmware.variables.Data(BootName(number), kGlobalVariableGuid);
  body[0] ^= 1;
  firmware.variables.Set(BootName(number), kGlobalVariableGuid, body);
  const bool on = body[0] & 1;
  if (on) switched_on.insert(number);
  if (OsEntry* entry = FindOsEntry(number)) entry->option.attributes ^= 1;
  Log("the OS switches " + Describe(number) + (on ? " on" : " off"));
  return true;
}

bool SweepTest::SetBootNext() {
  const Numbers listed = ListedNumbers();
  if (listed.empty()) return false;
  const uint16_t number = random.Pick(listed);
  firmware.variables.Set(kBootNextVariable, number);
  Log("the OS sets BootNext to " + Describe(number));
  return true;
}

bool SweepTest::PlugOrUnplug() {
  Drive& drive = *random.Pick(pluggable);
  drive.plugged_in = !drive.plugged_in;
  Log((drive.plugged_in ? "a person plugs in " : "a person unplugs ") + drive.model + " " +
      drive.serial);
  return true;
}

bool SweepTest::RemoveFile() {
  std::vector<const Target*> files;
  for (const OsEntry& entry : os_entries) {
    if (entry.target.partition && entry.target.IsThere()) files.push_back(&entry.target);
  }
  if (files.empty()) return false;
  const Target& target = *random.Pick(files);
  Log("the OS removes " + ToString(target.file) + " from " + target.drive->model);
  target.partition->volume.files.erase(target.file);
  return true;
}

void SweepTest::Act() {
  using Action = bool (SweepTest::*)();
  static constexpr Action kWeighted[] = {
      &SweepTest::MakeEntry,           &SweepTest::MakeEntry,           &SweepTest::MakeEntry,
      &SweepTest::RewriteOptionalData, &SweepTest::RewriteOptionalData, &SweepTest::DeleteEntry,
      &SweepTest::ReorderBootOrder,    &SweepTest::ReorderBootOrder,    &SweepTest::SwitchEntry,
      &SweepTest::SwitchEntry,         &SweepTest::SetBootNext,         &SweepTest::PlugOrUnplug,
      &SweepTest::PlugOrUnplug,        &SweepTest::RemoveFile};
  while (!(this->*random.Pick(kWeighted))()) {
  }
}

// The model of what an OS may expect of a full boot. "As the OS wrote" means BootOrder and the
// variables just before the boot. An entry's content is its description, path and optional data,
// the firmware's trailer aside. The OS's entries are those that it has written, whole or with new
// optional data; switching one on or off changes nothing else. One that was the firmware's is the
// OS's until the firmware gives it back to a category. Every other number in BootOrder is the
// firmware's.
//   a. A group of the OS's entries whose disk and file are there stays listed: BootOrder has a
//      number that holds a member's content. That number is a member's own or the disk's, which is
//      one of the firmware's as the OS wrote, or that of a loader whose file has gone: its number
//      goes back to the disk that it had taken over. A group is what counts as one: identical
//      entries, and twins alike in description, path and attributes, which the firmware merges by
//      design even where their optional data differ. BootNext that named a member names a holder.
//   b. Two groups of a keep the order in which the OS wrote them. One that moves into the disk's
//      number stands where that number stood, and twins where the first of them stood. Exempt are
//      a group with a member that is switched off (it goes to the end), that was switched on since
//      the last boot (it rejoins the stored order at its end), or that boots from the network (such
//      entries go last), and twins that take over a disk or a category's place at the same boot
//      (either may win).
//   c. No entry of the firmware's moves ahead of a group of b that stood ahead of it. One that is
//      new at this boot stood behind all: a new device joins at the end.
//   d. A boot with nothing done since the last one writes no variable.
//   e. No backup remains whose number BootOrder does not list with its Boot####. A number that has
//      left BootOrder holds no option that the firmware looks at, and a backup kept for it may be
//      restored into whatever that number holds next.
std::vector<std::string> SweepTest::Check(const Before& before, std::vector<Outcome>& outcomes) {
  std::vector<std::string> broken;
  const Numbers written = before.order;
  const Numbers listed = ListedNumbers();
  // A number that the disk may hold: one of the firmware's, or that of a loader that has gone,
  // whose number goes back to the disk that it had taken over.
  const auto is_disks_number = [&](uint16_t number) {
    return PlaceIn(written, number) &&
           std::ranges::none_of(before.os_entries, [&](const OsEntry& entry) {
             return entry.number == number && entry.target.IsThere();
           });
  };
  const auto name_all = [&](const std::vector<size_t>& members) {
    std::string names;
    for (const size_t i : members) {
      const OsEntry& entry = before.os_entries[i];
      names += (names.empty() ? "" : ", ") + HexNumber(entry.number) + " \"" +
               ToString(entry.option.description) + '"';
    }
    return names;
  };

  for (std::vector<size_t>& members : GroupTwins(before.os_entries)) {
    Outcome outcome{.members = members};
    bool is_there = false;
    bool exempt = false;
    for (const size_t i : members) {
      const OsEntry& entry = before.os_entries[i];
      is_there |= entry.target.IsThere();
      exempt |= !IsActive(entry.option) || before.switched_on.contains(entry.number) ||
                IsNetworkPath(entry.option.path);
    }
    for (const uint16_t number : listed) {
      const StoredOption option = BootOption(number).value();
      for (const size_t i : members) {
        if (HasSameContent(option, before.os_entries[i].option)) {
          outcome.holders.push_back(number);
          break;
        }
      }
    }
    if (outcome.holders.empty()) {
      if (is_there) broken.push_back("a: lost " + name_all(members));
      outcomes.push_back(outcome);
      continue;
    }
    const uint16_t holder = outcome.holders.front();
    const bool is_own = std::ranges::any_of(
        members, [&](size_t i) { return before.os_entries[i].number == holder; });
    const bool took_over = !is_own && is_disks_number(holder);
    // One of the group takes over a disk at this boot, or, as a loader by its full path does, a
    // category's number, and the others stay where they were.
    const bool takes_over_now =
        ((BootOption(holder).value().flags.value_or(0) & kDeviceTakenOver) &&
         std::ranges::none_of(
             members,
             [&](size_t i) { return before.taken_over.contains(before.os_entries[i].number); })) ||
        std::ranges::any_of(outcome.holders, [&](uint16_t number) {
          return is_disks_number(number) && std::ranges::none_of(members, [&](size_t i) {
                   return before.os_entries[i].number == number;
                 });
        });
    if (is_there && !is_own && !took_over) {
      broken.push_back("a: " + name_all(members) + " now under " + HexNumber(holder) +
                       ", neither its own number nor a disk's");
    }
    if (is_there && before.boot_next && std::ranges::any_of(members, [&](size_t i) {
          return before.os_entries[i].number == *before.boot_next;
        })) {
      const std::optional<uint16_t> next = firmware.variables.Value(kBootNextVariable);
      if (!next || !PlaceIn(outcome.holders, *next)) {
        broken.push_back("a: BootNext named " + HexNumber(*before.boot_next) + ", now " +
                         (next ? HexNumber(*next) : "nothing"));
      }
    }
    outcome.ordered = is_there && (is_own || took_over) && !exempt &&
                      !((took_over || takes_over_now) && members.size() > 1);
    if (took_over) {
      outcome.was = *PlaceIn(written, holder);
    } else {
      outcome.was = SIZE_MAX;
      for (const size_t i : members) {
        outcome.was =
            std::min(outcome.was, PlaceIn(written, before.os_entries[i].number).value_or(SIZE_MAX));
      }
    }
    outcome.is = *PlaceIn(listed, holder);
    outcomes.push_back(outcome);
  }

  for (const Outcome& first : outcomes) {
    for (const Outcome& second : outcomes) {
      if (first.ordered && second.ordered && first.was < second.was && first.is > second.is) {
        broken.push_back("b: " + name_all(first.members) + " stood ahead of " +
                         name_all(second.members) + " and now stands behind it");
      }
    }
  }

  for (const uint16_t number : listed) {
    const bool holds_os_content = std::ranges::any_of(outcomes, [&](const Outcome& outcome) {
      return PlaceIn(outcome.holders, number).has_value();
    });
    if (holds_os_content) continue;
    const size_t was = PlaceIn(written, number).value_or(SIZE_MAX);
    const size_t is = *PlaceIn(listed, number);
    for (const Outcome& outcome : outcomes) {
      if (outcome.ordered && outcome.was < was && outcome.is > is) {
        broken.push_back("c: the firmware's " + Describe(number) + " has moved ahead of " +
                         name_all(outcome.members));
      }
    }
  }

  for (const StoredVariable& variable : firmware.variables.all()) {
    const std::optional<uint16_t> number = BackupNumber(variable);
    if (number && !PlaceIn(listed, *number)) {
      broken.push_back("e: backup " + ToString(variable.name) + " remains, and " +
                       HexNumber(*number) +
                       (BootOption(*number) ? " is not in BootOrder" : " has no Boot####"));
    }
  }
  return broken;
}

// The OS finds its entries where the boot has left them. Twins that were merged are one now, and
// what is lost is forgotten.
void SweepTest::FollowEntries(const Before& before, const std::vector<Outcome>& outcomes) {
  os_entries.clear();
  for (const Outcome& outcome : outcomes) {
    Numbers taken;
    for (const size_t i : outcome.members) {
      OsEntry entry = before.os_entries[i];
      Numbers candidates = outcome.holders;
      std::stable_partition(candidates.begin(), candidates.end(),
                            [&](uint16_t n) { return n == entry.number; });
      for (const uint16_t number : candidates) {
        const StoredOption option = BootOption(number).value();
        if (PlaceIn(taken, number) || !HasSameContent(option, entry.option)) continue;
        taken.push_back(number);
        // The firmware has given it back to a category.
        if (entry.was_firmwares && option.flags.value_or(0) & kPlatformOption) break;
        entry.number = number;
        entry.option.attributes = option.attributes;
        os_entries.push_back(entry);
        break;
      }
    }
  }
}

std::vector<std::string> SweepTest::BootAndCheck(bool quiet) {
  Before before{BootOrder(), os_entries, switched_on, firmware.variables.Value(kBootNextVariable)};
  for (const uint16_t number : ListedNumbers()) {
    if (BootOption(number).value().flags.value_or(0) & kDeviceTakenOver) {
      before.taken_over.insert(number);
    }
  }
  before.described = DescribeOrder(before.order, os_entries);
  const auto variables = AllVariables();
  Boot();
  std::vector<Outcome> outcomes;
  std::vector<std::string> broken = Check(before, outcomes);
  if (quiet && AllVariables() != variables) {
    std::string changed;
    const auto after = AllVariables();
    for (const auto& [name, data] : after) {
      if (!variables.contains(name) || variables.at(name) != data) changed += ' ' + ToString(name);
    }
    for (const auto& [name, data] : variables) {
      if (!after.contains(name)) changed += " -" + ToString(name);
    }
    broken.push_back("d: a boot with nothing done before it changed" + changed);
  }
  if (!broken.empty()) {
    broken.push_back("BootOrder as the OS wrote it:" + before.described +
                     "\n  and after the boot:" + DescribeOrder(BootOrder(), before.os_entries));
  }
  FollowEntries(before, outcomes);
  std::string booted;
  for (const uint16_t number : BootOrder()) booted += ' ' + Describe(number);
  Log("boots, and BootOrder is" + booted);
  switched_on.clear();
  // The platform's boot manager takes BootNext when it boots.
  firmware.variables.Erase(kBootNextVariable);
  return broken;
}

std::string SweepTest::Sweep(uint64_t seed) {
  random = Random{seed};
  SetUpMachine();
  Settle();
  const std::vector<std::string> settled{"the machine settles:" + DescribeOrder(BootOrder(), {})};
  log = settled;
  const Drive& disk = devices.drives.front();
  Partition& partition = devices.drives.front().partitions.front();
  List({0, {u"os", partition.ShortPath(kLoaderFile)}, {&disk, &partition, kLoaderFile}}, 0,
       "its loader on " + disk.model);
  std::vector<std::string> broken;
  const uint64_t rounds = FromEnvironment("QV_SWEEP_ROUNDS", kDefaultRounds);
  for (round = 1; round <= rounds && broken.empty(); ++round) {
    // Every boot with actions is followed by one without.
    const bool quiet = round % 2 == 0;
    for (size_t actions = quiet ? 0 : 1 + random.Below(3); actions > 0; --actions) Act();
    broken = BootAndCheck(quiet);
  }
  if (broken.empty()) return "";
  std::ostringstream report;
  for (const std::string& line : broken) report << line << '\n';
  report << "Seed " << seed << " (QV_SWEEP_SEED); the actions:\n";
  for (const std::string& line : log) report << "  " << line << '\n';
  return report.str();
}

TEST_F(SweepTest, TheOssEntriesOutliveWhatAnOsAndAPersonDo) {
  EXPECT_EQ(Sweep(FromEnvironment("QV_SWEEP_SEED", kDefaultSeed)), "");
}

// Seeds that have found faults, which must stay mended.
class SweepSeedTest : public SweepTest, public testing::WithParamInterface<uint64_t> {};

TEST_P(SweepSeedTest, FindsNoFaultAgain) { EXPECT_EQ(Sweep(GetParam()), ""); }

INSTANTIATE_TEST_SUITE_P(FoundFaults, SweepSeedTest,
                         testing::Values(2, 8, 22, 26, 31, 33, 42, 48, 49, 50, 54, 57, 58, 59, 68,
                                         72, 74, 75, 76, 77, 83, 91, 92, 121, 126, 127, 200, 228,
                                         247, 262, 269, 326, 484, 553, 577, 696, 877, 922, 1709,
                                         1760, 1821, 1918, 2293, 2733, 3305, 5330, 6670, 8027, 8988,
                                         13358, 17671));

}  // namespace
}  // namespace qv::boot_order
