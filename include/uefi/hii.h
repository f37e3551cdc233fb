// The Human Interface Infrastructure: its packages and the protocols that store and show them.
#pragma once

#include "uefi/base.h"

namespace qv {

using HiiHandle = struct OpaqueHiiHandle*;
using StringId = uint16_t;
using QuestionId = uint16_t;
using FormId = uint16_t;
using VarStoreId = uint16_t;

inline constexpr StringId kNoString = 0;

// Followed by packages, of which the last is of type kEnd.
struct [[gnu::packed]] HiiPackageListHeader {
  Guid guid;
  uint32_t length;  // Of the whole list, this header included.
};
static_assert(sizeof(HiiPackageListHeader) == 20);

enum class HiiPackageType : uint8_t {
  kAll = 0x00,
  kForms = 0x02,
  kStrings = 0x04,
  kSimpleFonts = 0x07,
  kDevicePath = 0x08,
  kEnd = 0xDF,
};

struct [[gnu::packed]] HiiPackageHeader {
  uint32_t length : 24;  // Of the whole package, this header included.
  HiiPackageType type;
};
static_assert(sizeof(HiiPackageHeader) == 4);

// Followed by the language tag in ASCII with its terminator, then by the string blocks.
struct [[gnu::packed]] HiiStringPackageHeader {
  HiiPackageHeader header;
  uint32_t header_size;
  uint32_t string_info_offset;
  char16_t language_window[16];
  StringId language_name;
};
static_assert(sizeof(HiiStringPackageHeader) == 46);

enum class HiiStringBlock : uint8_t {
  kEnd = 0x00,
  kStringUcs2 = 0x14,
  kSkip2 = 0x21,
  kSkip1 = 0x22,
};

struct HiiDatabaseProtocol {
  static constexpr Guid kGuid = "EF9FC172-A1B2-4693-B327-6D32FC416042"_guid;
  Status(EFIAPI* NewPackageList)(HiiDatabaseProtocol* self, const HiiPackageListHeader* list,
                                 Handle driver, HiiHandle* handle);
  Status(EFIAPI* RemovePackageList)(HiiDatabaseProtocol* self, HiiHandle handle);
  // Replaces the packages of each type that `list` holds and keeps those of the other types.
  Status(EFIAPI* UpdatePackageList)(HiiDatabaseProtocol* self, HiiHandle handle,
                                    const HiiPackageListHeader* list);
  Status(EFIAPI* ListPackageLists)(HiiDatabaseProtocol* self, HiiPackageType type,
                                   const Guid* package_guid, size_t* size, HiiHandle* handles);
  Status(EFIAPI* ExportPackageLists)(HiiDatabaseProtocol* self, HiiHandle handle, size_t* size,
                                     HiiPackageListHeader* buffer);
  UnusedSlot register_package_notify;
  UnusedSlot unregister_package_notify;
  UnusedSlot find_keyboard_layouts;
  UnusedSlot get_keyboard_layout;
  UnusedSlot set_keyboard_layout;
  Status(EFIAPI* GetPackageListHandle)(HiiDatabaseProtocol* self, HiiHandle handle, Handle* driver);
};
static_assert(offsetof(HiiDatabaseProtocol, GetPackageListHandle) == 80);

struct HiiStringProtocol {
  static constexpr Guid kGuid = "0FD96974-23AA-4CDC-B9CB-98D17750322A"_guid;
  Status(EFIAPI* NewString)(HiiStringProtocol* self, HiiHandle handle, StringId* id,
                            const char* language, const char16_t* language_name,
                            const char16_t* text, const void* font);
  Status(EFIAPI* GetString)(HiiStringProtocol* self, const char* language, HiiHandle handle,
                            StringId id, char16_t* text, size_t* size, void** font);
  Status(EFIAPI* SetString)(HiiStringProtocol* self, HiiHandle handle, StringId id,
                            const char* language, const char16_t* text, const void* font);
  // The language tags, separated by semicolons.
  Status(EFIAPI* GetLanguages)(HiiStringProtocol* self, HiiHandle handle, char* languages,
                               size_t* size);
  UnusedSlot get_secondary_languages;
};

struct HiiConfigRoutingProtocol {
  static constexpr Guid kGuid = "587E72D7-CC50-4F79-8209-CA291FC1A10F"_guid;
  Status(EFIAPI* ExtractConfig)(HiiConfigRoutingProtocol* self, const char16_t* request,
                                const char16_t** progress, char16_t** results);
  UnusedSlot export_config;
  Status(EFIAPI* RouteConfig)(HiiConfigRoutingProtocol* self, const char16_t* configuration,
                              const char16_t** progress);
  Status(EFIAPI* BlockToConfig)(HiiConfigRoutingProtocol* self, const char16_t* request,
                                const uint8_t* block, size_t block_size, char16_t** configuration,
                                const char16_t** progress);
  Status(EFIAPI* ConfigToBlock)(HiiConfigRoutingProtocol* self, const char16_t* configuration,
                                uint8_t* block, size_t* block_size, const char16_t** progress);
  UnusedSlot get_alt_config;
};

enum class BrowserAction : size_t {
  kChanging,
  kChanged,
  kRetrieve,
  kFormOpen,
  kFormClose,
  kSubmitted,
  kDefaultStandard = 0x1000,
  kDefaultManufacturing,
};

enum class BrowserActionRequest : size_t {
  kNone,
  kReset,
  kSubmit,
  kExit,
  kFormSubmitExit,
  kFormDiscardExit,
  kFormApply,
  kFormDiscard,
};

enum class IfrType : uint8_t {
  kUint8,
  kUint16,
  kUint32,
  kUint64,
  kBoolean,
  kTime,
  kDate,
  kString,
  kOther,
  kUndefined,
  kAction,
  kBuffer,
  kRef,
};

// A question's value; its IfrType says which member holds it.
union [[gnu::packed]] IfrTypeValue {
  std::array<uint8_t, 22> bytes;
  uint8_t u8;
  uint16_t u16;
  uint32_t u32;
  uint64_t u64;
  uint8_t boolean;
  StringId string;
};
static_assert(sizeof(IfrTypeValue) == 22);

struct HiiConfigAccessProtocol {
  static constexpr Guid kGuid = "330D4706-F2A0-4E4F-A369-B66FA8D54385"_guid;
  Status(EFIAPI* ExtractConfig)(const HiiConfigAccessProtocol* self, const char16_t* request,
                                const char16_t** progress, char16_t** results);
  Status(EFIAPI* RouteConfig)(const HiiConfigAccessProtocol* self, const char16_t* configuration,
                              const char16_t** progress);
  Status(EFIAPI* Callback)(const HiiConfigAccessProtocol* self, BrowserAction action,
                           QuestionId question, IfrType type, IfrTypeValue* value,
                           BrowserActionRequest* request);
};

struct FormBrowser2Protocol {
  static constexpr Guid kGuid = "B9D4C360-BCFB-4F9B-9298-53C136982258"_guid;
  Status(EFIAPI* SendForm)(FormBrowser2Protocol* self, const HiiHandle* handles, size_t count,
                           const Guid* form_set, FormId form, const void* screen_dimensions,
                           BrowserActionRequest* request);
  // Reads (`retrieve`) or changes the browser's unsaved copy of a varstore, as configuration text.
  Status(EFIAPI* BrowserCallback)(FormBrowser2Protocol* self, size_t* size, char16_t* data,
                                  Boolean retrieve, const Guid* varstore_guid,
                                  const char16_t* varstore_name);
};

}  // namespace qv
