#include "lib/uefi/dxe/hii.h"

#include "lib/uefi/protocols.h"
#include "lib/uefi/variables.h"

namespace qv {
namespace {

constexpr HiiPackageHeader kEndPackage{sizeof(HiiPackageHeader), HiiPackageType::kEnd};
constexpr char kTagSeparator = ';';

// For a buffer that is about to be filled: a package list runs to hundreds of kilobytes.
template <class T>
Result<PoolVector<T>> AllocateUnset(size_t count) {
  PoolVector<T> room;
  TRY(room.Reserve(count));
  return PoolVector<T>::Adopt(room.Release(), count);
}

// Runs `call(buffer, &size_in_bytes)` twice: to learn the size, then to fill a buffer of it.
template <class T, class Call>
Result<PoolVector<T>> FetchSized(Call call) {
  // Some services refuse a null buffer even when they are only asked for the size.
  T placeholder{};
  size_t size = 0;
  const Status probe = call(&placeholder, &size);
  if (probe != Status::kBufferTooSmall) TRY(probe);
  auto buffer = TRY(AllocateUnset<T>(size / sizeof placeholder));
  if (!buffer.empty()) TRY(call(buffer.data(), &size));
  return buffer;
}

const HiiPackageListHeader* AsPackageList(const PoolBytes& list) {
  return reinterpret_cast<const HiiPackageListHeader*>(list.data());
}

AsciiText WithoutRegion(AsciiText tag) { return TakeUpTo(tag, '-'); }

// A language tag with its terminator.
class LanguageTag {
 public:
  explicit LanguageTag(AsciiText tag) {
    CopyMemBounded(MutableBytesOf(characters_).first(kMaxLength), ElementBytes(tag));
  }
  const char* c_str() const { return characters_.data(); }

 private:
  static constexpr size_t kMaxLength = 63;
  std::array<char, kMaxLength + 1> characters_{};
};

Result<PoolVector<char>> LanguagesOf(HiiStringProtocol& strings, HiiHandle handle) {
  return FetchSized<char>([&](char* languages, size_t* size) {
    return strings.GetLanguages(&strings, handle, languages, size);
  });
}

// Stores the text under `id`, or under a new id when that is kNoString.
Result<StringId> StoreInEveryLanguage(HiiHandle handle, StringId id, CText text) {
  auto* strings = TRY(Require<HiiStringProtocol>());
  const PoolVector<char> languages = TRY(LanguagesOf(*strings, handle));
  AsciiText rest = SlotText(languages);
  if (rest.empty()) return Status::kNotFound;
  while (!rest.empty()) {
    const LanguageTag tag(TakeUpTo(rest, kTagSeparator));
    if (id == kNoString) {
      TRY(strings->NewString(strings, handle, &id, tag.c_str(), nullptr, text.c_str(), nullptr));
    } else {
      TRY(strings->SetString(strings, handle, id, tag.c_str(), text.c_str(), nullptr));
    }
  }
  return id;
}

}  // namespace

Result<PoolBytes> BuildPackageList(const Guid& guid, std::initializer_list<Bytes> packages) {
  HiiPackageListHeader header{guid, sizeof header + sizeof kEndPackage};
  for (const Bytes package : packages) header.length += package.size();
  PoolBytes list = TRY(AllocateUnset<uint8_t>(header.length));
  MutableBytes rest = list;
  const auto append = [&rest](Bytes part) {
    CopyMemBounded(rest, part);
    rest = rest.subspan(part.size());
  };
  append(BytesOf(header));
  for (const Bytes package : packages) append(package);
  append(BytesOf(kEndPackage));
  return list;
}

Status HiiPackageList::Add(const Guid& guid, std::initializer_list<Bytes> packages, Handle driver) {
  Remove();
  auto* database = TRY(Require<HiiDatabaseProtocol>());
  const PoolBytes list = TRY(BuildPackageList(guid, packages));
  HiiHandle handle = nullptr;
  TRY(database->NewPackageList(database, AsPackageList(list), driver, &handle));
  handle_ = handle;
  return Status::kSuccess;
}

void HiiPackageList::Remove() {
  if (!handle_) return;
  if (auto* database = Locate<HiiDatabaseProtocol>()) {
    Ignore(database->RemovePackageList(database, handle_));
  }
  handle_ = nullptr;
}

Result<HiiHandleList> HiiHandles(HiiPackageType type) {
  auto* database = TRY(Require<HiiDatabaseProtocol>());
  Result<HiiHandleList> list = FetchSized<HiiHandle>([&](HiiHandle* handles, size_t* size) {
    return database->ListPackageLists(database, type, nullptr, size, handles);
  });
  if (list.status() == Status::kNotFound) return HiiHandleList();
  return list;
}

Result<PoolBytes> ExportPackageList(HiiHandle handle) {
  // To the database a null handle means every list.
  if (!handle) return Status::kNotFound;
  auto* database = TRY(Require<HiiDatabaseProtocol>());
  return FetchSized<uint8_t>([&](uint8_t* list, size_t* size) {
    return database->ExportPackageLists(database, handle, size,
                                        reinterpret_cast<HiiPackageListHeader*>(list));
  });
}

Status UpdatePackageList(HiiHandle handle, const Guid& guid,
                         std::initializer_list<Bytes> packages) {
  auto* database = TRY(Require<HiiDatabaseProtocol>());
  const PoolBytes list = TRY(BuildPackageList(guid, packages));
  return database->UpdatePackageList(database, handle, AsPackageList(list));
}

AsciiText BestLanguage(AsciiText supported, AsciiText wanted) {
  std::optional<AsciiText> same_language;
  for (AsciiText rest = supported; !rest.empty();) {
    const AsciiText tag = TakeUpTo(rest, kTagSeparator);
    if (tag == wanted) return tag;
    if (!same_language && WithoutRegion(tag) == WithoutRegion(wanted)) same_language = tag;
  }
  return same_language.value_or(TakeUpTo(supported, kTagSeparator));
}

Result<PoolText> GetHiiString(HiiHandle handle, StringId id) {
  if (!handle) return Status::kNotFound;
  auto* strings = TRY(Require<HiiStringProtocol>());
  const PoolVector<char> languages = TRY(LanguagesOf(*strings, handle));
  const auto platform_language = ReadVariable(kPlatformLangVariable).ValueOr({});
  const LanguageTag best(BestLanguage(SlotText(languages), SlotText(platform_language)));
  return GetHiiString(handle, id, best.c_str());
}

Result<PoolText> GetHiiString(HiiHandle handle, StringId id, const char* language) {
  if (!handle || id == kNoString) return Status::kNotFound;
  auto* strings = TRY(Require<HiiStringProtocol>());
  auto text = FetchSized<char16_t>([&](char16_t* buffer, size_t* size) {
    return strings->GetString(strings, language, handle, id, buffer, size, nullptr);
  });
  if (text.status() == Status::kInvalidLanguage) return Status::kNotFound;
  return PoolText::Adopt(TRY(std::move(text)).Release());
}

Status SetHiiString(HiiHandle handle, StringId id, CText text) {
  if (id == kNoString) return Status::kInvalidParameter;
  return StoreInEveryLanguage(handle, id, text).status();
}

Result<StringId> NewHiiString(HiiHandle handle, CText text) {
  return StoreInEveryLanguage(handle, kNoString, text);
}

}  // namespace qv
