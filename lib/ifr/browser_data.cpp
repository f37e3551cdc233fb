#include "lib/ifr/browser_data.h"

#include "lib/ifr/config_string.h"
#include "lib/uefi/protocols.h"

namespace qv::ifr {
namespace {

// A browser that is out of memory may well have the copy.
Status RefusalOf(Status answer) {
  return answer == Status::kOutOfResources ? answer : Status::kNotFound;
}

}  // namespace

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
  const Status sized = retrieve(&no_room);
  if (sized != Status::kBufferTooSmall) return RefusalOf(sized);
  auto elements = TRY(PoolVector<char16_t>::Allocate(size / sizeof(char16_t) + 1));
  Status status = retrieve(elements.data());
  if (!status.IsError()) status = ElementsToBlock(SlotText(elements), data);
  return status.IsError() ? RefusalOf(status) : Status::kSuccess;
}

Status SetBrowserData(FormBrowser2Protocol& browser, CText name, const Guid& vendor, Bytes data) {
  const PoolText elements = TRY(BlockToElements(data));
  size_t size = BytesWithTerminator(elements).size();
  // The parameter is writable only for the sake of retrieving.
  auto* text = const_cast<char16_t*>(elements.c_str());
  const Status status =
      browser.BrowserCallback(&browser, &size, text, false, &vendor, name.c_str());
  return status.IsError() ? RefusalOf(status) : status;
}

}  // namespace qv::ifr
