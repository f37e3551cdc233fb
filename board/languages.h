// The languages that the board offers.
#pragma once

#include "lib/uefi/text.h"
#include "uefi/variable.h"

namespace qv::board {

// The tags of the drivers' string packages, in the order of SMBIOS type 13.
inline constexpr std::array<AsciiText, 15> kLanguageTags = {
    "en-US", "de-DE", "es-ES", "it-IT", "fr-FR", "ja-JA", "pt-PT", "da-DA",
    "sv-SV", "nl-BE", "no-NO", "fi-FI", "zh-CN", "zh-TW", "ru-RU"};

// One of the tags with its terminator.
using LanguageTag = std::array<char, 6>;
inline constexpr Variable<LanguageTag> kLanguageVariable{u"PlatformLang", kGlobalVariableGuid};

}  // namespace qv::board
