// The answer to an apply or a password change.
#pragma once

#include "drivers/config-tool/region_writer.h"
#include "drivers/config-tool/request.h"

namespace qv::config_tool {

// Goes straight into the request's region, over the caller's text, so it needs no pool.
class ResultText {
 public:
  explicit ResultText(const Request& request);

  void Append(Text text) { writer_.Append(text); }
  // "(Access Denied)" and the like, and the end of the line.
  void AppendStatus(Status status);
  // One line of the list of errors, and before the first its heading. An error of the whole apply
  // has no name.
  void AppendSettingError(Status status, std::optional<Text> name = std::nullopt);
  bool has_errors() const { return has_errors_; }

  // Ends the text with a NUL, also where it was cut, and tells the caller its size.
  void WriteResultText();

 private:
  const Request& request_;
  RegionWriter writer_;
  bool has_errors_ = false;
};

}  // namespace qv::config_tool
