/*
 * Keeps package lists in a map by handle and serves the HII database and string protocols from it.
 * Lists come in through Add from the test, or through NewPackageList, which parses the raw bytes
 * first. Strings then live in tables per language, and other packages stay as bytes that Export
 * joins again behind a fresh header. Functions that create or change content ask Memory for
 * permission before they touch the map, so a refused call leaves the database as it was.
 */
#include "tests/fake/hii.h"

#include "lib/uefi/bytes.h"
#include "tests/fake/memory.h"
#include "tests/fake/protocols.h"

namespace qv::fake {
namespace {

using Language = PackageList::Language;

HiiPackageType TypeOf(BlobView package) { return RecordIn<HiiPackageHeader>(package).type; }

template <class Character>
std::basic_string<Character> ReadTerminated(ByteReader& reader) {
  // Stops at the zero character, which is consumed but not kept. A text without one runs into the
  // end of the reader, and value() throws.
  std::basic_string<Character> text;
  while (const Character character = reader.Read<Character>().value()) text += character;
  return text;
}

// Throws bad_optional_access for a package that ends too soon.
Language ParseStrings(BlobView package) {
  ByteReader reader(package);
  const auto header = reader.Read<HiiStringPackageHeader>().value();
  // The language tag follows the fixed header directly, so it has to be read before the reader is
  // reset.
  Language language{.tag = ReadTerminated<char>(reader)};
  // string_info_offset counts from the start of the package, hence the fresh reader.
  reader = ByteReader(package);
  reader.Take(header.string_info_offset).value();
  // Blocks carry no ids; an id follows from the position. A text, a skip of 3 and another text
  // give the ids 1 and 5.
  for (StringId id = 1;;) {
    const HiiStringBlock block = reader.Read<HiiStringBlock>().value();
    if (block == HiiStringBlock::kEnd) return language;
    if (block == HiiStringBlock::kStringUcs2) {
      language.strings[id++] = ReadTerminated<char16_t>(reader);
    } else if (block == HiiStringBlock::kSkip1) {
      id += reader.Read<uint8_t>().value();
    } else if (block == HiiStringBlock::kSkip2) {
      id += reader.Read<uint16_t>().value();
    } else {
      throw std::invalid_argument("a string block of an unknown type");
    }
  }
}

PackageList ParseList(const HiiPackageListHeader& header) {
  // Marks the list as one that ReportLeftovers should complain about if it is never removed.
  PackageList list{.guid = header.guid, .from_test = false};
  // The length in the list's header bounds the reader and includes that header, which is stepped
  // over next.
  ByteReader reader({reinterpret_cast<const uint8_t*>(&header), header.length});
  reader.Take(sizeof(header)).value();
  for (;;) {
    const size_t length = RecordIn<HiiPackageHeader>(reader.rest()).length;
    // A length of zero would never advance the reader, and the loop would not end.
    if (length < sizeof(HiiPackageHeader)) throw std::invalid_argument("a package list has no end");
    const BlobView package = reader.Take(length).value();
    // The end package is what finishes a list; it is not stored, and Export writes a new one.
    if (TypeOf(package) == HiiPackageType::kEnd) return list;
    if (TypeOf(package) == HiiPackageType::kStrings) {
      list.languages.push_back(ParseStrings(package));
    } else {
      list.packages.emplace_back(package.begin(), package.end());
    }
  }
}

bool HasPackage(const PackageList& list, HiiPackageType type) {
  if (type == HiiPackageType::kAll) return true;
  // String packages are not among list.packages once parsed, so the languages answer for them.
  if (type == HiiPackageType::kStrings) return !list.languages.empty();
  return std::ranges::any_of(list.packages, [&](const Blob& each) { return TypeOf(each) == type; });
}

StringId HighestId(const PackageList& list) {
  StringId highest = 0;
  for (const Language& language : list.languages) {
    // The table is sorted by id, so its last key is the highest. An empty table has no last key
    // and is skipped.
    if (!language.strings.empty()) highest = std::max(highest, language.strings.rbegin()->first);
  }
  return highest;
}

// A template, so that a const list gives a pointer to a const table. The pointer does not survive
// adding a language to the list.
template <class List>
auto* StringsIn(List& list, std::string_view tag) {
  auto found = std::ranges::find(list.languages, tag, &Language::tag);
  return found == list.languages.end() ? nullptr : &found->strings;
}

}  // namespace

Blob Package(HiiPackageType type, BlobView body) {
  // The length covers the header too: a body of 6 bytes behind the 4-byte header gives 10.
  const auto length = static_cast<uint32_t>(sizeof(HiiPackageHeader) + body.size());
  return Join({BlobOf(HiiPackageHeader{length, type}), Blob(body.begin(), body.end())});
}

HiiHandle Hii::Add(PackageList list) {
  // Counting up first keeps null free for "no list". The counter is not reset by PowerOn, so a
  // handle from before a power cycle does not match a later list.
  const auto handle = reinterpret_cast<HiiHandle>(++last_handle_);
  lists_[handle] = std::move(list);
  return handle;
}

HiiHandle Hii::HandleOf(const Guid& guid) const {
  for (const auto& [handle, list] : lists_) {
    if (list.guid == guid) return handle;
  }
  return nullptr;
}

std::optional<std::u16string> Hii::String(HiiHandle handle, StringId id,
                                          std::string_view language) const {
  // An unknown handle throws here, unlike in the protocol functions, which look it up with Find
  // and return an error.
  const StringTable* strings = StringsIn(lists_.at(handle), language);
  return strings && strings->contains(id) ? std::optional(strings->at(id)) : std::nullopt;
}

Blob Hii::Forms(HiiHandle handle) const {
  Blob opcodes;
  for (const Blob& package : lists_.at(handle).packages) {
    if (TypeOf(package) != HiiPackageType::kForms) continue;
    // The package header is cut off, so that the opcodes of several form packages run on without a
    // gap.
    opcodes.insert(opcodes.end(), package.begin() + sizeof(HiiPackageHeader), package.end());
  }
  return opcodes;
}

void Hii::ReportLeftovers() const {
  for (const auto& [handle, list] : lists_) {
    if (!list.from_test) ReportViolation("package list " + ToString(list.guid) + " was left");
  }
}

void Hii::PowerOn() {
  lists_.clear();
  database_protocol_ = {.NewPackageList = kMember<&Hii::NewPackageList>,
                        .RemovePackageList = kMember<&Hii::RemovePackageList>,
                        .UpdatePackageList = kMember<&Hii::UpdatePackageList>,
                        .ListPackageLists = kMember<&Hii::ListPackageLists>,
                        .ExportPackageLists = kMember<&Hii::ExportPackageLists>,
                        .GetPackageListHandle = kMember<&Hii::GetPackageListHandle>};
  string_protocol_ = {.NewString = kMember<&Hii::NewString>,
                      .GetString = kMember<&Hii::GetString>,
                      .SetString = kMember<&Hii::SetString>,
                      .GetLanguages = kMember<&Hii::GetLanguages>};
  // The inner call installs the database protocol and returns its handle, and the outer call puts
  // the string protocol on that same handle.
  Protocols::Get().Install(&string_protocol_, Protocols::Get().Install(&database_protocol_));
}

PackageList* Hii::Find(HiiHandle handle) {
  return lists_.contains(handle) ? &lists_[handle] : nullptr;
}

Blob Hii::Export(HiiHandle handle) const {
  const PackageList& list = lists_.at(handle);
  Blob packages;
  for (const Blob& package : list.packages) packages = Join({packages, package});
  packages = Join({packages, Package(HiiPackageType::kEnd, {})});
  // Known only after the end package is added, as the length covers the list header, the packages
  // and the end package.
  const auto length = static_cast<uint32_t>(sizeof(HiiPackageListHeader) + packages.size());
  return Join({BlobOf(HiiPackageListHeader{list.guid, length}), packages});
}

Status Hii::NewPackageList(const HiiPackageListHeader* list, Handle driver, HiiHandle* handle) {
  if (!list || !handle) return Status::kInvalidParameter;
  for (const auto& [other_handle, other] : lists_) {
    // The same GUID may be there twice under different drivers, but not under the same one.
    if (other.guid == list->guid && other.driver == driver) return Status::kInvalidParameter;
  }
  if (!Memory::Get().MayAllocate()) return Status::kOutOfResources;
  *handle = Add(ParseList(*list));
  // Add stores the list with a null driver, so the owner is filled in afterwards.
  lists_[*handle].driver = driver;
  return Status::kSuccess;
}

Status Hii::RemovePackageList(HiiHandle handle) {
  return lists_.erase(handle) != 0 ? Status::kSuccess : Status::kNotFound;
}

Status Hii::UpdatePackageList(HiiHandle handle, const HiiPackageListHeader* list) {
  if (!list) return Status::kInvalidParameter;
  PackageList* stored = Find(handle);
  if (!stored) return Status::kNotFound;
  if (!Memory::Get().MayAllocate()) return Status::kOutOfResources;
  // Parsed before anything stored is changed, so a malformed list throws and leaves the old
  // content whole.
  const PackageList update = ParseList(*list);
  // The languages are replaced as a whole: a language that the update lacks is gone. An update
  // without strings keeps them all.
  if (!update.languages.empty()) stored->languages = update.languages;
  // Old packages go before the new ones are added, or the new ones would be erased too. A type
  // that the update lacks is kept.
  std::erase_if(stored->packages, [&](const Blob& old) { return HasPackage(update, TypeOf(old)); });
  stored->packages.insert(stored->packages.end(), update.packages.begin(), update.packages.end());
  return Status::kSuccess;
}

Status Hii::ListPackageLists(HiiPackageType type, const Guid*, size_t* size, HiiHandle* handles) {
  std::vector<HiiHandle> found;
  for (const auto& [handle, list] : lists_) {
    if (HasPackage(list, type)) found.push_back(handle);
  }
  // With no match the caller's size is left untouched.
  return found.empty() ? Status::kNotFound : CopyOut(ElementBytes(found), size, handles);
}

Status Hii::ExportPackageLists(HiiHandle handle, size_t* size, HiiPackageListHeader* buffer) {
  Blob exported;
  for (const auto& [each, list] : lists_) {
    // A null handle selects every list, and their exports follow one another in handle order.
    if (!handle || each == handle) exported = Join({exported, Export(each)});
  }
  // Even a list without packages exports its header and end package, so empty means that no list
  // matched.
  return exported.empty() ? Status::kNotFound : CopyOut(exported, size, buffer);
}

Status Hii::GetPackageListHandle(HiiHandle handle, Handle* driver) {
  if (!Find(handle) || !driver) return Status::kInvalidParameter;
  *driver = Find(handle)->driver;
  return Status::kSuccess;
}

// The new id exists in every language, as the empty text in the others.
Status Hii::NewString(HiiHandle handle, StringId* id, const char* language, const char16_t*,
                      const char16_t* text, const void*) {
  if (!id || !language || !text) return Status::kInvalidParameter;
  PackageList* list = Find(handle);
  if (!list) return Status::kNotFound;
  if (!Memory::Get().MayAllocate()) return Status::kOutOfResources;
  // A new language starts without the older ids; it gets just the new one below.
  if (!StringsIn(*list, language)) list->languages.push_back({language});
  *id = HighestId(*list) + 1;
  // The id is one above the highest in any language: with 7 in one and 4 in another, both get 8.
  for (Language& each : list->languages) each.strings[*id] = each.tag == language ? text : u"";
  return Status::kSuccess;
}

Status Hii::GetString(const char* language, HiiHandle handle, StringId id, char16_t* text,
                      size_t* size, void**) {
  if (!language || id == kNoString || !size) return Status::kInvalidParameter;
  const PackageList* list = Find(handle);
  if (!list) return Status::kNotFound;
  if (const auto found = String(handle, id, language)) return CopyOut(Utf16Z(*found), size, text);
  // Tells a missing translation from an id that exists nowhere, as the two have different errors.
  const bool in_another_language = std::ranges::any_of(
      list->languages, [&](const Language& each) { return each.strings.contains(id); });
  return in_another_language ? Status::kInvalidLanguage : Status::kNotFound;
}

Status Hii::SetString(HiiHandle handle, StringId id, const char* language, const char16_t* text,
                      const void*) {
  if (!language || id == kNoString || !text) return Status::kInvalidParameter;
  PackageList* list = Find(handle);
  StringTable* strings = list ? StringsIn(*list, language) : nullptr;
  // A null list also gives null strings, so *list is reached only for a real one. With 5 as the
  // highest id, 6 is refused: new ids come from NewString.
  if (!strings || id > HighestId(*list)) return Status::kNotFound;
  if (!Memory::Get().MayAllocate()) return Status::kOutOfResources;
  (*strings)[id] = text;
  return Status::kSuccess;
}

Status Hii::GetLanguages(HiiHandle handle, char* languages, size_t* size) {
  const PackageList* list = Find(handle);
  if (!list || list->languages.empty()) return Status::kNotFound;
  std::string tags;
  for (const Language& language : list->languages) tags += (tags.empty() ? "" : ";") + language.tag;
  // One more byte takes the terminator along: "en-US;fr-FR" is 11 characters and 12 bytes.
  return CopyOut(BlobAt(tags.c_str(), tags.size() + 1), size, languages);
}

}  // namespace qv::fake
