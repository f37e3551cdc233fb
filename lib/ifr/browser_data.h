// The form browser's copy of a varstore: what the user sees, and what a save will store. The
// browser has one only while it shows a form set that declares the varstore, and it carries only
// the bytes that questions are bound to. kNotFound means that there is no copy.
#pragma once

#include "lib/uefi/text.h"
#include "uefi/hii.h"
#include "uefi/variable.h"

namespace qv::ifr {

// Bytes that the browser does not carry stay as they are.
Status GetBrowserData(CText name, const Guid& vendor, MutableBytes data);
Status SetBrowserData(CText name, const Guid& vendor, Bytes data);

// The same, of a given browser.
Status GetBrowserData(FormBrowser2Protocol& browser, CText name, const Guid& vendor,
                      MutableBytes data);
Status SetBrowserData(FormBrowser2Protocol& browser, CText name, const Guid& vendor, Bytes data);

template <class Record>
Result<Record> GetBrowserData(const Variable<Record>& variable) {
  Record record{};
  TRY(GetBrowserData(variable.name, variable.vendor, MutableBytesOf(record)));
  return record;
}

template <class Record>
Status SetBrowserData(const Variable<Record>& variable,
                      const std::type_identity_t<Record>& record) {
  return SetBrowserData(variable.name, variable.vendor, BytesOf(record));
}

}  // namespace qv::ifr
