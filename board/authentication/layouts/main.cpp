// Three keyboard layouts. The PS/2 driver knows only the US one, so the others exchange letters on
// their way out of the console.
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/protocols.h"
#include "lib/uefi/text.h"
#include "qv/keyboard_layout.h"

namespace qv::board {
namespace {

struct Layout {
  Guid guid;
  Text name;
  // Pairs of characters whose keys have changed places.
  Text exchanged;
};

constexpr Layout kLayouts[] = {
    {"0C5A7E31-B648-4F92-8D03-E17F29B4A650"_guid, u"English (US)", u""},
    {"0C5A7E31-B648-4F92-8D03-E17F29B4A651"_guid, u"German", u"yzYZ"},
    {"0C5A7E31-B648-4F92-8D03-E17F29B4A652"_guid, u"French", u"aqAQwzWZ"},
};
constexpr uint32_t kDefaultIndex = 0;

class KeyboardLayouts {
 public:
  Status Start() {
    TRY(list_.Install(&kList));
    return switch_.Install(&kSwitch);
  }

 private:
  static KeyboardLayouts& Self() { return Instance<KeyboardLayouts>(); }

  static Status EFIAPI GetLayouts(KeyboardLayoutEntry* entries, size_t* count) {
    constexpr size_t kCount = std::size(kLayouts);
    if (!count) return Status::kInvalidParameter;
    if (std::exchange(*count, kCount) < kCount || !entries) return Status::kBufferTooSmall;
    PoolText names[kCount];
    for (size_t i = 0; i < kCount; ++i) names[i] = TRY(PoolText::CopyOf(kLayouts[i].name));
    for (size_t i = 0; i < kCount; ++i) entries[i] = {kLayouts[i].guid, names[i].Release()};
    return Status::kSuccess;
  }

  static Status EFIAPI GetCurrentLayout(Guid* layout) {
    if (!layout) return Status::kInvalidParameter;
    *layout = Self().current_->guid;
    return Status::kSuccess;
  }

  static Status EFIAPI SelectLayout(const Guid* guid) {
    for (const Layout& layout : kLayouts) {
      if (guid && layout.guid == *guid) return Self().Select(layout);
    }
    return Status::kNotFound;
  }

  // A failure here would lock the user out, so an unknown index is the default.
  static Status EFIAPI SelectLayoutByIndex(uint32_t index) {
    return Self().Select(kLayouts[index < std::size(kLayouts) ? index : kDefaultIndex]);
  }

  static Status EFIAPI RestoreDefaultLayout() { return SelectLayoutByIndex(kDefaultIndex); }

  static Status EFIAPI ReadKeyStroke(SimpleTextInputProtocol* input, InputKey* key) {
    TRY(Self().read_us_key_(input, key));
    const Text pairs = Self().current_->exchanged;
    if (const size_t at = pairs.find(key->character); at != Text::npos) {
      key->character = pairs[at ^ 1];
    }
    return Status::kSuccess;
  }

  Status Select(const Layout& layout) {
    current_ = &layout;
    if (!read_us_key_ && !layout.exchanged.empty()) {
      read_us_key_ = std::exchange(System().console_in->ReadKeyStroke, ReadKeyStroke);
    }
    return Status::kSuccess;
  }

  static constexpr KeyboardLayoutListProtocol kList{.GetDomainUserLayouts = GetLayouts,
                                                    .GetBiosUserLayouts = GetLayouts};
  static constexpr KeyboardLayoutSwitchProtocol kSwitch{GetCurrentLayout, SelectLayout,
                                                        SelectLayoutByIndex, RestoreDefaultLayout};

  const Layout* current_ = &kLayouts[kDefaultIndex];
  decltype(SimpleTextInputProtocol::ReadKeyStroke) read_us_key_ = nullptr;
  Installation list_;
  Installation switch_;
};

}  // namespace
}  // namespace qv::board

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<board::KeyboardLayouts>(); }
