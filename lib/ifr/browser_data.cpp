#include "lib/ifr/browser_data.h"

#include "lib/ifr/config_string.h"
#include "lib/uefi/protocols.h"

namespace qv::ifr {

Status GetBrowserData(CText name, const Guid& vendor, MutableBytes data) {
  return GetBrowserData(*TRY(Require<FormBrowser2Protocol>()), name, vendor, data);
}

Status SetBrowserData(CText name, const Guid& vendor, Bytes data) {
  return SetBrowserData(*TRY(Require<FormBrowser2Protocol>()), name, vendor, data);
}

Status GetBrowserData(FormBrowser2Protocol& browser, CText name, const Guid& vendor,
                      MutableBytes data) {
  size_t size = 0;
  const auto retrieve = [&](char16_t* text) {
    return browser.BrowserCallback(&browser, &size, text, true, &vendor, name.c_str());
  };
  char16_t no_room = 0;
  if (retrieve(&no_room) != Status::kBufferTooSmall) return Status::kNotFound;
  auto elements = TRY(PoolVector<char16_t>::Allocate(size / sizeof(char16_t) + 1));
  if (retrieve(elements.data()).IsError() || ElementsToBlock(SlotText(elements), data).IsError()) {
    return Status::kNotFound;
  }
  return Status::kSuccess;
}

Status SetBrowserData(FormBrowser2Protocol& browser, CText name, const Guid& vendor, Bytes data) {
  const PoolText elements = TRY(BlockToElements(data));
  size_t size = BytesWithTerminator(elements).size();
  // The parameter is writable only for the sake of retrieving.
  auto* text = const_cast<char16_t*>(elements.c_str());
  const Status status =
      browser.BrowserCallback(&browser, &size, text, false, &vendor, name.c_str());
  return status.IsError() ? Status::kNotFound : status;
}

}  // namespace qv::ifr
