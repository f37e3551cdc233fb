#include "lib/ifr/browser_data.h"

#include "lib/ifr/config_string.h"
#include "lib/uefi/protocols.h"

namespace qv::ifr {

Result<PoolText> GetBrowserElements(FormBrowser2Protocol& browser,
                                    decltype(FormBrowser2Protocol::BrowserCallback) ask, CText name,
                                    const Guid& vendor) {
  size_t size = 0;
  char16_t no_room = 0;
  if (ask(&browser, &size, &no_room, true, &vendor, name.c_str()) != Status::kBufferTooSmall) {
    return Status::kNotFound;
  }
  auto text = TRY(PoolVector<char16_t>::Allocate(size / sizeof(char16_t) + 1));
  if (ask(&browser, &size, text.data(), true, &vendor, name.c_str()).IsError()) {
    return Status::kNotFound;
  }
  return PoolText::Adopt(text.Release());
}

Status GetBrowserData(CText name, const Guid& vendor, MutableBytes data) {
  auto& browser = *TRY(Require<FormBrowser2Protocol>());
  const PoolText elements = TRY(GetBrowserElements(browser, browser.BrowserCallback, name, vendor));
  return ElementsToBlock(elements, data).IsError() ? Status::kNotFound : Status::kSuccess;
}

Status SetBrowserData(CText name, const Guid& vendor, Bytes data) {
  auto* browser = TRY(Require<FormBrowser2Protocol>());
  const PoolText elements = TRY(BlockToElements(data));
  size_t size = BytesWithTerminator(elements).size();
  // The parameter is writable only for the sake of retrieving.
  auto* text = const_cast<char16_t*>(elements.c_str());
  const Status status =
      browser->BrowserCallback(browser, &size, text, false, &vendor, name.c_str());
  return status.IsError() ? Status::kNotFound : status;
}

}  // namespace qv::ifr
