#include "drivers/config-tool/result_text.h"

namespace qv::config_tool {
namespace {

Text StatusText(Status status) {
  if (status == Status::kInvalidParameter) return u"(Invalid Parameter)";
  if (status == Status::kUnsupported) return u"(Unsupported)";
  if (status == Status::kNotReady) return u"(Dependency Failed)";
  if (status == Status::kNotFound) return u"(Not Found)";
  if (status == Status::kAccessDenied) return u"(Access Denied)";
  if (status == Status::kSecurityViolation) return u"(Security Violation)";
  return u"(Unknown Error)";
}

}  // namespace

ResultText::ResultText(const Request& request) : request_(request), writer_(request.region) {
  writer_.Append(kByteOrderMark);
}

void ResultText::AppendStatus(Status status) {
  writer_.Append(StatusText(status));
  writer_.Append(u'\n');
}

void ResultText::AppendSettingError(Status status, std::optional<Text> name) {
  if (!std::exchange(has_errors_, true)) {
    writer_.Append(u"Errors were encountered when programming the following settings: \n");
  }
  if (name) {
    writer_.Append(u'\t');
    writer_.Append(*name);
  }
  AppendStatus(status);
}

void ResultText::WriteResultText() {
  writer_.Append(u'\0');
  const MutableBytes stored = request_.region.first(writer_.stored_size());
  if (!stored.empty()) SecureZero(stored.last(sizeof(char16_t)));
  request_.SetTextSize(stored.size());
}

}  // namespace qv::config_tool
