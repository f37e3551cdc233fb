#include "tools/settings-client/channel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <system_error>

#include "tools/settings-client/software_smi.h"

namespace qv::settings_client {
namespace {

constexpr const char* kTablePath = "/sys/firmware/acpi/tables/OEML";
constexpr const char* kMemoryPath = "/dev/mem";

// How this client divides the buffer.
struct Layout {
  static constexpr size_t kTextOffset = 240;

  ConfigRequestHeader header;
  alignas(16) char16_t current_password[kMaxConfigPasswordSize / sizeof(char16_t)];
  char16_t new_password[kMaxConfigPasswordSize / sizeof(char16_t)];
  char16_t text[(kConfigBufferSize - kTextOffset) / sizeof(char16_t)];
};
static_assert(sizeof(Layout) == kConfigBufferSize);

void Check(bool succeeded, const char* what) {
  if (!succeeded) throw std::system_error(errno, std::generic_category(), what);
}

PhysicalAddress BufferAddress() {
  OemlTable table{};
  const int file = open(kTablePath, O_RDONLY);
  Check(file >= 0 && read(file, &table, sizeof table) == sizeof table, kTablePath);
  close(file);
  return table.buffer_address;
}

// The mapping, and the lock that keeps other clients out, last until the program ends.
Layout& MapBuffer(PhysicalAddress address) {
  const int memory = open(kMemoryPath, O_RDWR);
  Check(memory >= 0 && flock(memory, LOCK_EX) == 0, kMemoryPath);
  void* mapping = mmap(nullptr, sizeof(Layout), PROT_READ | PROT_WRITE, MAP_SHARED, memory,
                       static_cast<off_t>(address));
  Check(mapping != MAP_FAILED, kMemoryPath);
  return *static_cast<Layout*>(mapping);
}

uint32_t SizeIn(std::span<char16_t> field, std::u16string_view text, const char* what) {
  if (text.size() > field.size()) throw std::runtime_error(std::string(what) + " is too long");
  return text.size() * sizeof(char16_t);
}

void Fill(Layout& buffer, PhysicalAddress address, const Request& request) {
  const bool is_apply = request.command == ConfigCommand::kApply;
  const std::u16string text = is_apply ? kByteOrderMark + request.text : u"";
  const ConfigRequestHeader header{
      .command = request.command,
      .text_size = is_apply ? SizeIn(buffer.text, text, "the text") : uint32_t{sizeof buffer.text},
      .text_address = address + offsetof(Layout, text),
      .current_password_size =
          SizeIn(buffer.current_password, request.current_password, "a password"),
      .current_password_address = address + offsetof(Layout, current_password),
      .new_password_size = SizeIn(buffer.new_password, request.new_password, "a password"),
      .new_password_address = address + offsetof(Layout, new_password),
  };
  buffer = {header};
  text.copy(buffer.text, text.size());
  request.current_password.copy(buffer.current_password, request.current_password.size());
  request.new_password.copy(buffer.new_password, request.new_password.size());
}

}  // namespace

std::u16string Send(const Request& request) {
  const PhysicalAddress address = BufferAddress();
  Layout& buffer = MapBuffer(address);
  Fill(buffer, address, request);
  const bool raised = RaiseSoftwareSmi(kConfigSoftwareSmi, address);
  const size_t length = buffer.header.text_size / sizeof(char16_t);
  std::u16string answer(buffer.text, std::min(length, std::size(buffer.text)));
  buffer = {};  // A request that was ignored still holds its passwords.

  Check(raised, "the SMI port");
  if (length > answer.size()) throw std::runtime_error("the answer does not fit into the buffer");
  if (!answer.starts_with(kByteOrderMark) || answer.substr(1) == request.text) {
    throw std::runtime_error("the firmware did not answer");
  }
  return answer.substr(1, answer.find(u'\0') - 1);
}

}  // namespace qv::settings_client
