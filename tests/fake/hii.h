// The HII database and its strings. String packages are taken apart when they are added; packages
// of every other type are kept as bytes, and only those are exported.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/fake/blob.h"
#include "tests/fake/component.h"
#include "uefi/hii.h"

namespace qv::fake {

using StringTable = std::map<StringId, std::u16string>;

struct PackageList {
  struct Language {
    std::string tag;
    StringTable strings;
  };

  Guid guid{};
  Handle driver = nullptr;
  std::vector<Language> languages;
  std::vector<Blob> packages;  // Each with its header.
  bool from_test = true;
};

// A package of the given type around `body`.
Blob Package(HiiPackageType type, BlobView body);

class Hii : public Component<Hii> {
 public:
  // Adds a package list of the test's.
  HiiHandle Add(PackageList list);
  // Null without such a list.
  HiiHandle HandleOf(const Guid& guid) const;
  const std::map<HiiHandle, PackageList>& lists() const { return lists_; }

  std::optional<std::u16string> String(HiiHandle handle, StringId id,
                                       std::string_view language = "en-US") const;
  // The opcodes of all the list's form packages.
  Blob Forms(HiiHandle handle) const;

  void ReportLeftovers() const;
  void PowerOn();

 private:
  PackageList* Find(HiiHandle handle);
  Blob Export(HiiHandle handle) const;

  Status NewPackageList(const HiiPackageListHeader* list, Handle driver, HiiHandle* handle);
  Status RemovePackageList(HiiHandle handle);
  Status UpdatePackageList(HiiHandle handle, const HiiPackageListHeader* list);
  Status ListPackageLists(HiiPackageType type, const Guid* package_guid, size_t* size,
                          HiiHandle* handles);
  Status ExportPackageLists(HiiHandle handle, size_t* size, HiiPackageListHeader* buffer);
  Status GetPackageListHandle(HiiHandle handle, Handle* driver);

  Status NewString(HiiHandle handle, StringId* id, const char* language,
                   const char16_t* language_name, const char16_t* text, const void* font);
  Status GetString(const char* language, HiiHandle handle, StringId id, char16_t* text,
                   size_t* size, void** font);
  Status SetString(HiiHandle handle, StringId id, const char* language, const char16_t* text,
                   const void* font);
  Status GetLanguages(HiiHandle handle, char* languages, size_t* size);

  HiiDatabaseProtocol database_protocol_{};
  HiiStringProtocol string_protocol_{};
  std::map<HiiHandle, PackageList> lists_;
  uintptr_t last_handle_ = 0;
};

}  // namespace qv::fake
