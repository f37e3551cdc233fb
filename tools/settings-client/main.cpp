// qv-settings: reads and changes the firmware's settings from Linux.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "tools/settings-client/channel.h"
#include "tools/settings-client/utf8.h"

namespace qv::settings_client {
namespace {

constexpr const char* kUsage = R"(usage:
  qv-settings dump             print every setting
  qv-settings apply [-p] FILE  set those in FILE, written like the dump;
                               -p asks for the administrator password
  qv-settings set-password     set, change or remove the administrator password
Passwords are read from standard input, one a line.
)";
constexpr int kExitUsage = 2;

// Up to `end`, which is dropped, as are the carriage returns that the firmware would refuse.
std::u16string ReadText(FILE* file, int end) {
  std::u8string text;
  for (int byte = std::fgetc(file); byte != end && byte != EOF; byte = std::fgetc(file)) {
    if (byte != '\r') text += static_cast<char8_t>(byte);
  }
  if (std::ferror(file)) throw std::runtime_error("the input cannot be read");
  return FromUtf8(text);
}

std::u16string ReadFile(const char* path) {
  FILE* file = std::fopen(path, "r");
  if (!file) throw std::runtime_error(std::string("cannot open ") + path);
  std::u16string text = ReadText(file, EOF);
  std::fclose(file);
  return text;
}

std::u16string AskPassword(const char* prompt) {
  termios original{};
  if (tcgetattr(STDIN_FILENO, &original) != 0) return ReadText(stdin, '\n');
  termios silent = original;
  silent.c_lflag = (silent.c_lflag & ~ECHO) | ECHONL;
  tcsetattr(STDIN_FILENO, TCSANOW, &silent);
  std::fputs(prompt, stderr);
  std::u16string password = ReadText(stdin, '\n');
  tcsetattr(STDIN_FILENO, TCSANOW, &original);
  return password;
}

int Print(std::u16string_view answer, std::u16string_view start_of_success = u"") {
  for (const char8_t byte : ToUtf8(answer)) {
    if (byte != '\r') std::putchar(byte);
  }
  return answer.starts_with(start_of_success) ? EXIT_SUCCESS : EXIT_FAILURE;
}

int Apply(const char* path, bool with_password) {
  Request request{.command = ConfigCommand::kApply, .text = ReadFile(path)};
  if (with_password) request.current_password = AskPassword("Administrator password: ");
  return Print(Send(request), u"All BIOS options programmed successfully");
}

int SetPassword() {
  Request request;
  request.current_password = AskPassword("Current password (empty if there is none): ");
  request.new_password = AskPassword("New password (empty to remove it): ");
  // It was typed blind, and a slip would lock the administrator out.
  if (isatty(STDIN_FILENO) && AskPassword("New password again: ") != request.new_password) {
    throw std::runtime_error("the two new passwords differ");
  }
  // A size of 0 would not ask for a change, so the empty password travels as its NUL.
  if (request.new_password.empty()) request.new_password += u'\0';
  return Print(Send(request), u"Admin password updated");
}

int Run(const std::vector<std::string>& words) {
  if (words.size() == 1 && words[0] == "dump") return Print(Send({}));
  if (words.size() == 1 && words[0] == "set-password") return SetPassword();
  const bool with_password = words.size() == 3 && words[1] == "-p";
  if ((words.size() == 2 || with_password) && words[0] == "apply") {
    return Apply(words.back().c_str(), with_password);
  }
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

}  // namespace
}  // namespace qv::settings_client

int main(int argc, char** argv) {
  try {
    return qv::settings_client::Run({argv + 1, argv + argc});
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "qv-settings: %s\n", error.what());
    return EXIT_FAILURE;
  }
}
