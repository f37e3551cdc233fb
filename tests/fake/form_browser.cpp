#include "tests/fake/form_browser.h"

#include <cstdio>

#include "tests/fake/protocols.h"

namespace qv::fake {
namespace {

// An element for each byte.
std::u16string ElementsOf(const Blob& copy) {
  std::u16string elements;
  for (size_t offset = 0; offset < copy.size(); ++offset) {
    char element[sizeof "&OFFSET=0000&WIDTH=0001&VALUE=00"];
    const int length = std::snprintf(element, sizeof element, "&OFFSET=%04zx&WIDTH=0001&VALUE=%02x",
                                     offset, copy[offset]);
    elements.append(element + (offset == 0 ? 1 : 0), element + length);
  }
  return elements;
}

// A value is one number, so its last byte comes first.
Status ApplyElements(const std::string& elements, Blob& copy) {
  for (size_t at = 0; (at = elements.find("OFFSET=", at)) != std::string::npos;) {
    size_t offset = 0;
    size_t width = 0;
    int length = 0;
    if (std::sscanf(&elements[at], "OFFSET=%zx&WIDTH=%zx&VALUE=%n", &offset, &width, &length) !=
            2 ||
        length == 0 || offset + width > copy.size()) {
      return Status::kInvalidParameter;
    }
    at += length;
    const Blob value = Hex(elements.substr(at, elements.find('&', at) - at));
    if (value.size() != width) return Status::kInvalidParameter;
    std::ranges::reverse_copy(value, &copy[offset]);
  }
  return Status::kSuccess;
}

}  // namespace

void FormBrowser::Install() {
  copies.clear();
  protocol_.BrowserCallback = kMember<&FormBrowser::BrowserCallback>;
  Protocols::Get().Install(&protocol_);
}

Status FormBrowser::BrowserCallback(size_t* size, char16_t* data, Boolean retrieve, const Guid*,
                                    const char16_t* name) {
  const auto copy = copies.find(name);
  if (copy == copies.end()) return Status::kNotFound;
  if (retrieve) return CopyOut(Utf16Z(ElementsOf(copy->second)), size, data);
  return ApplyElements(ToString(data), copy->second);
}

}  // namespace qv::fake
