#include "board/setup/unsaved_values.h"

#include "lib/ifr/browser_data.h"
#include "lib/ifr/config_string.h"
#include "lib/uefi/variables.h"

namespace qv::board {

Status UnsavedValues::Start(FormBrowser2Protocol& browser) {
  settings_ = TRY(ListSettings());
  started_ = this;
  browser_ = &browser;
  original_ = browser;
  browser.BrowserCallback = BrowserCallback;
  return Status::kSuccess;
}

UnsavedValues::~UnsavedValues() {
  if (browser_) *browser_ = original_;
}

Status UnsavedValues::Remember(const HiiConfigAccessProtocol* form_set) {
  for (size_t i = notes_.size(); i > 0; --i) {
    if (notes_[i - 1].form_set == form_set) notes_.Erase(i - 1);
  }
  for (const Setting& setting : settings_) {
    if (Result<PoolText> elements = AskBrowser(setting)) {
      TRY(notes_.Append({form_set, &setting, *std::move(elements)}));
    }
  }
  return Status::kSuccess;
}

Status UnsavedValues::BrowserCallback(FormBrowser2Protocol* self, size_t* size, char16_t* data,
                                      Boolean retrieve, const Guid* vendor, const char16_t* name) {
  const Setting* setting = retrieve && size && vendor ? started_->Find(name, *vendor) : nullptr;
  if (!setting)
    return started_->original_.BrowserCallback(self, size, data, retrieve, vendor, name);

  const PoolText elements = TRY(started_->WholeValue(*setting));
  const Bytes answer = BytesWithTerminator(elements);
  if (std::exchange(*size, answer.size()) < answer.size()) return Status::kBufferTooSmall;
  CopyMemBounded({reinterpret_cast<uint8_t*>(data), answer.size()}, answer);
  return Status::kSuccess;
}

const Setting* UnsavedValues::Find(CText name, const Guid& vendor) const {
  const Setting* found = std::ranges::find_if(settings_, [&](const Setting& setting) {
    return setting.name.view() == name && setting.vendor == vendor;
  });
  return found == settings_.end() ? nullptr : found;
}

Result<PoolText> UnsavedValues::AskBrowser(const Setting& setting) const {
  return ifr::GetBrowserElements(*browser_, original_.BrowserCallback, setting.name,
                                 setting.vendor);
}

// The stored value, under the edits of the form sets that were left, under those on the screen.
Result<PoolText> UnsavedValues::WholeValue(const Setting& setting) const {
  PoolBytes value = TRY(PoolBytes::Allocate(setting.size()));
  CopyMemBounded(value, TRY(GetVariableSized(setting.name, setting.vendor)));
  for (const Note& note : notes_) {
    if (note.setting == &setting) Ignore(ifr::ElementsToBlock(note.elements, value));
  }
  if (const Result<PoolText> shown = AskBrowser(setting))
    Ignore(ifr::ElementsToBlock(*shown, value));
  return ifr::BlockToElements(value);
}

}  // namespace qv::board
