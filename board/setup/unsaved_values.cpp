#include "board/setup/unsaved_values.h"

#include "lib/ifr/browser_data.h"
#include "lib/ifr/config_string.h"

namespace qv::board {

Status UnsavedValues::Start(FormBrowser2Protocol& browser) {
  for (Setting& setting : TRY(ListSettings())) {
    Result<PoolBytes> read = ifr::StoredValueOf(setting);
    // A setting that cannot be read just now is left to the browser, which never saves it over
    // bytes that no question shows. The rest of setup still opens.
    if (read.status() != Status::kOutOfResources && !read) continue;
    PoolBytes stored = TRY(std::move(read));
    PoolBytes current = TRY(PoolBytes::CopyOf(stored));
    TRY(values_.Append({std::move(setting), std::move(stored), std::move(current)}));
  }
  started_ = this;
  browser_ = &browser;
  original_ = browser;
  browser.BrowserCallback = BrowserCallback;
  return Status::kSuccess;
}

UnsavedValues::~UnsavedValues() {
  if (browser_) *browser_ = original_;
}

void UnsavedValues::TakeFromBrowser() {
  for (Value& value : values_) Ignore(Take(value));
}

void UnsavedValues::GiveToBrowser() {
  for (const Value& value : values_) Ignore(Give(value));
}

bool UnsavedValues::HasEdits() const { return std::ranges::any_of(values_, &Value::IsEdited); }

Status UnsavedValues::Save(const HiiConfigAccessProtocol& access) {
  Status outcome = Status::kSuccess;
  // The identity goes last, because a new feature byte has other values reloaded from the store.
  for (const bool identity : {false, true}) {
    for (Value& value : values_) {
      const Setting& setting = value.setting;
      if (!value.IsEdited() || identity != (setting.kind == Setting::Kind::kIdentity)) continue;
      const Status status = ifr::RouteBlock(access, setting.name, setting.vendor, value.current);
      if (status.IsError()) {
        outcome = status;
      } else {
        CopyMemBounded(value.stored, value.current);
      }
    }
  }
  return outcome;
}

Status UnsavedValues::BrowserCallback(FormBrowser2Protocol* self, size_t* size, char16_t* data,
                                      Boolean retrieve, const Guid* vendor, const char16_t* name) {
  Value* value = size && vendor ? started_->Find(name, *vendor) : nullptr;
  if (!value) return started_->original_.BrowserCallback(self, size, data, retrieve, vendor, name);

  Ignore(started_->Take(*value));
  if (!retrieve) {
    TRY(ifr::ElementsToBlock(CText(data), value->current));
    Ignore(started_->Give(*value));
    return Status::kSuccess;
  }
  const PoolText elements = TRY(ifr::BlockToElements(value->current));
  const Bytes answer = BytesWithTerminator(elements);
  if (std::exchange(*size, answer.size()) < answer.size()) return Status::kBufferTooSmall;
  CopyMemBounded({reinterpret_cast<uint8_t*>(data), answer.size()}, answer);
  return Status::kSuccess;
}

UnsavedValues::Value* UnsavedValues::Find(CText name, const Guid& vendor) {
  for (Value& value : values_) {
    if (value.setting.name.view() == name && value.setting.vendor == vendor) return &value;
  }
  return nullptr;
}

Status UnsavedValues::Take(Value& value) {
  return ifr::GetBrowserData(original_, value.setting.name, value.setting.vendor, value.current);
}

Status UnsavedValues::Give(const Value& value) {
  return ifr::SetBrowserData(original_, value.setting.name, value.setting.vendor, value.current);
}

}  // namespace qv::board
