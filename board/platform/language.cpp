#include "board/languages.h"
#include "board/platform/services.h"
#include "lib/uefi/variables.h"
#include "qv/platform_services.h"

namespace qv::board {
namespace {

Status EFIAPI GetLanguageIndex(uint8_t* index) {
  const LanguageTag current = TRY(ReadVariable(kLanguageVariable));
  const auto* found = std::find(kLanguageTags.begin(), kLanguageTags.end(), SlotText(current));
  if (found == kLanguageTags.end()) return Status::kNotFound;
  *index = static_cast<uint8_t>(found - kLanguageTags.begin());
  return Status::kSuccess;
}

constexpr LanguageIndexProtocol kLanguageIndex{GetLanguageIndex};

// UEFI lists the tags in one text, separated by semicolons.
Status PublishLanguageCodes() {
  PoolVector<char> codes;
  for (const AsciiText tag : kLanguageTags) {
    TRY(codes.AppendAll(tag));
    TRY(codes.Append(';'));
  }
  codes.back() = '\0';
  return WriteVariable(u"PlatformLangCodes", kGlobalVariableGuid, kThisBootOnly,
                       ElementBytes(codes));
}

}  // namespace

Status StartLanguageService() {
  Ignore(PublishLanguageCodes());
  return InstallService(kLanguageIndex);
}

}  // namespace qv::board
