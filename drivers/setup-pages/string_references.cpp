#include "drivers/setup-pages/string_references.h"

#include "drivers/setup-pages/strings.h"
#include "qv/setup_forms.h"

namespace qv::setup_pages {
namespace {

using namespace strings;

struct Reference {
  uint16_t item;
  StringId string;
};

// Platform components rely on these numbers.
constexpr Reference kMainReferences[] = {
    {1, kSystemBiosValue},
    {2, kLastUpdateCheckValue},
    {3, kProductNameValue},
    {4, kSerialNumberValue},
    {5, kOtherDevice1},
    {6, kSkuNumberValue},
    {7, kOtherDeviceValue1},
    {8, kSystemUuidValue},
    {9, kBoardSerialNumberValue},
    {10, kChassisAssetTagValue1},
    {11, kChassisAssetTagValue2},
    {12, kAssetTrackingNumberValue1},
    {13, kAssetTrackingNumberValue2},
    {14, kMemorySizeValue},
    {15, kFeatureByteValue1},
    {16, kFeatureByteValue2},
    {17, kFeatureByteValue3},
    {18, kFeatureByteValue4},
    {19, kFeatureByteValue5},
    {20, kBuildIdValue},
    {21, kProductFamilyValue},
    {22, kBoardIdValue},
    {24, kEmbeddedControllerVersionValue},
    {25, kSuperIoVersionValue},
    {26, kVideoVersionValue},
    {27, kAudioControllerValue},
    {28, kPrimaryBatteryValue},
    {29, kSecondaryBatteryValue},
    {30, kPanelTypeValue},
    {31, kPanelSerialNumberValue},
    {32, kOtherDevice2},
    {33, kOtherDeviceValue2},
    {34, kMacAddressValue1},
    {35, kMacAddressValue2},
    {36, kMeVersionValue},
    {37, kMeModeValue},
    {38, kBornOnDateValue},
    {39, kBiosInstallDateValue},
    {40, kBiosVersionValue},
    {41, kBiosReleaseDateValue},
    {42, kCacheSizeValue1},
    {43, kCacheSizeValue2},
    {44, kProcessorTypeValue1},
    {45, kProcessorTypeValue2},
    {46, kProcessorSpeedValue1},
    {47, kProcessorSpeedValue2},
    {48, kProcessorSteppingValue1},
    {49, kProcessorSteppingValue2},
    {50, kMicrocodeRevisionValue1},
    {51, kMicrocodeRevisionValue2},
    {52, kMemorySpeedValue},
    {53, kMemoryLocatorValue1},
    {54, kMemoryLocatorValue2},
    {55, kMemoryLocatorValue3},
    {56, kMemoryLocatorValue4},
    {57, kMemoryLocatorValue5},
    {58, kMemoryLocatorValue6},
    {59, kMemoryLocatorValue7},
    {60, kMemoryLocatorValue8},
    {61, kMemoryLocatorValue9},
    {62, kMemoryLocatorValue10},
    {63, kMemoryLocatorValue11},
    {64, kMemoryLocatorValue12},
    {65, kMemoryLocatorValue13},
    {66, kMemoryLocatorValue14},
    {67, kMemoryLocatorValue15},
    {68, kMemoryLocatorValue16},
    {69, kMemoryDeviceValue1},
    {70, kMemoryDeviceValue2},
    {71, kMemoryDeviceValue3},
    {72, kMemoryDeviceValue4},
    {73, kMemoryDeviceValue5},
    {74, kMemoryDeviceValue6},
    {75, kMemoryDeviceValue7},
    {76, kMemoryDeviceValue8},
    {77, kMemoryDeviceValue9},
    {78, kMemoryDeviceValue10},
    {79, kMemoryDeviceValue11},
    {80, kMemoryDeviceValue12},
    {81, kMemoryDeviceValue13},
    {82, kMemoryDeviceValue14},
    {83, kMemoryDeviceValue15},
    {84, kMemoryDeviceValue16},
    {100, kTypeCVersionValue1},
    {101, kTypeCVersionValue2},
    {102, kTypeCVersionValue3},
    {103, kTypeCVersionValue4},
    {104, kTypeCVersionValue5},
    {105, kTypeCVersionValue6},
    {107, kMainNoticeValue},
    {108, kOtherDeviceValue4},
    {109, kOtherDeviceValue3},
    {110, kOtherDevice3},
    {117, kProcessorCoresValue1},
    {118, kProcessorCoresValue2},
    {119, kOtherDevice4},
    {121, kSmbiosUuidValue},
};

constexpr Reference kSecurityReferences[] = {
    {0, kSpmStateValue},
    {106, kTpmVersionValue},
};

constexpr Reference kAdvancedReferences[] = {
    {85, kSelectLanguage},
    {86, kEnglish},
    {87, kDanish},
    {88, kGerman},
    {89, kSpanish},
    {90, kFinnish},
    {91, kFrench},
    {92, kItalian},
    {93, kJapanese},
    {94, kDutch},
    {95, kNorwegian},
    {96, kPortuguese},
    {97, kSwedish},
    {98, kSimplifiedChinese},
    {99, kTraditionalChinese},
    {111, kSata0},
    {112, kSata1},
    {113, kSata2},
    {114, kSata3},
    {115, kSata4},
    {116, kSata5},
    {120, kRussian},
};

// Belongs to no form set: it is the empty text of whichever package list comes first.
constexpr SettingItem kUnboundItem{23};

struct FormSetReferences {
  Guid form_set;
  std::span<const Reference> references;
};

constexpr FormSetReferences kSetupStringReference[] = {
    {kMainFormSetGuid, kMainReferences},
    {kSecurityFormSetGuid, kSecurityReferences},
    {kAdvancedFormSetGuid, kAdvancedReferences},
};

}  // namespace

Result<FormString> FindFormString(const FormSets& form_sets, SettingItem item) {
  if (item == kUnboundItem) {
    const HiiHandleList handles = TRY(HiiHandles());
    if (handles.empty()) return Status::kNotFound;
    return FormString{handles[0], kEmpty};
  }
  for (const auto& [form_set, references] : kSetupStringReference) {
    for (const Reference& reference : references) {
      if (SettingItem{reference.item} == item)
        return FormString{form_sets.HandleOf(form_set), reference.string};
    }
  }
  return Status::kNotFound;
}

}  // namespace qv::setup_pages
