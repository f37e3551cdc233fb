// Package lists and their strings. Whatever is absent, be it a protocol, a list, a language or a
// string, is kNotFound; a lack of memory is kOutOfResources.
#pragma once

#include <initializer_list>

#include "lib/uefi/text.h"
#include "uefi/hii.h"

namespace qv {

inline constexpr char kEnglish[] = "en-US";

// The list that holds `packages`, each of which is one or more whole packages.
Result<PoolBytes> BuildPackageList(const Guid& guid, std::initializer_list<Bytes> packages);

// Owns one package list in the HII database, and removes it at the end of its life.
class HiiPackageList {
 public:
  HiiPackageList() = default;
  HiiPackageList(const HiiPackageList&) = delete;
  HiiPackageList& operator=(const HiiPackageList&) = delete;
  ~HiiPackageList() { Remove(); }

  // A list with forms needs `driver`, the handle that carries their configuration access.
  Status Add(const Guid& guid, std::initializer_list<Bytes> packages, Handle driver = nullptr);
  void Remove();

  // Null while nothing is added.
  HiiHandle handle() const { return handle_; }

 private:
  HiiHandle handle_ = nullptr;
};

using HiiHandleList = PoolVector<HiiHandle>;

// The lists that hold a package of the type. No such list is an empty result, not an error.
Result<HiiHandleList> HiiHandles(HiiPackageType type = HiiPackageType::kAll);

// A copy of the list as it is now, starting with its HiiPackageListHeader.
Result<PoolBytes> ExportPackageList(HiiHandle handle);

// Replaces the list's packages of each type that occurs in `packages`.
Status UpdatePackageList(HiiHandle handle, const Guid& guid, std::initializer_list<Bytes> packages);

// Of `supported`, whose tags are separated by semicolons: `wanted` itself, else the first tag of
// the same language in any region, else the first tag.
AsciiText BestLanguage(AsciiText supported, AsciiText wanted);

// In the list's best language for PlatformLang.
Result<PoolText> GetHiiString(HiiHandle handle, StringId id);
Result<PoolText> GetHiiString(HiiHandle handle, StringId id, const char* language);

// Both store the text in every language of the list.
Status SetHiiString(HiiHandle handle, StringId id, CText text);
Result<StringId> NewHiiString(HiiHandle handle, CText text);

}  // namespace qv
