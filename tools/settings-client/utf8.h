// Between the firmware's UTF-16 and the terminal's UTF-8.
#pragma once

#include <locale>
#include <stdexcept>
#include <string>

namespace qv::settings_client {

inline const auto& Converter() {
  return std::use_facet<std::codecvt<char16_t, char8_t, std::mbstate_t>>(std::locale::classic());
}

inline std::u16string FromUtf8(std::u8string_view input) {
  std::u16string output(input.size(), 0);
  std::mbstate_t state{};
  const char8_t* read = nullptr;
  char16_t* written = nullptr;
  Converter().in(state, input.begin(), input.end(), read, output.data(),
                 output.data() + output.size(), written);
  if (read != input.end()) throw std::runtime_error("the input is not UTF-8");
  return {output.data(), written};
}

inline std::u8string ToUtf8(std::u16string_view input) {
  constexpr size_t kMostBytesPerUnit = 3;
  std::u8string output(input.size() * kMostBytesPerUnit, 0);
  std::mbstate_t state{};
  const char16_t* read = nullptr;
  char8_t* written = nullptr;
  Converter().out(state, input.begin(), input.end(), read, output.data(),
                  output.data() + output.size(), written);
  if (read != input.end()) throw std::runtime_error("the answer is not UTF-16");
  return {output.data(), written};
}

}  // namespace qv::settings_client
