// LoadImage and StartImage, played by the test.
#pragma once

#include <deque>

#include "tests/fake/blob.h"
#include "tests/fake/component.h"
#include "uefi/loaded_image.h"

namespace qv::fake {

// One call of LoadImage, and what became of the image.
struct Image {
  Blob path;
  Blob source;
  bool boot_policy = false;
  Handle handle = nullptr;  // Null when the load failed.
  LoadedImageProtocol loaded{};
  bool started = false;
  bool unloaded = false;  // By UnloadImage.
  // As they were at the start.
  Blob load_options;
  Tpl start_tpl{};
};

class Images : public Component<Images> {
 public:
  // The image handle of the code under test.
  Handle own_handle() const { return own_handle_; }
  std::vector<Blob> StartedPaths() const;

  void PowerOn(SystemTable& system, Handle device);

  Status LoadImage(Boolean boot_policy, Handle parent, const DevicePathProtocol* path,
                   const void* source, size_t source_size, Handle* image);
  Status StartImage(Handle image, size_t* exit_data_size, char16_t** exit_data);
  Status UnloadImage(Handle image);

  // Without `on_load` every image loads; with kSecurityViolation it is loaded but cannot start.
  // Without `on_start` it returns kSuccess at once. Throw Halted from there for an OS that never
  // returns.
  std::function<Status(const Image&)> on_load;
  std::function<Status(const Image&)> on_start;
  std::deque<Image> loads;

 private:
  Image* Find(Handle handle);

  LoadedImageProtocol own_{};
  Handle own_handle_ = nullptr;
  std::vector<Handle> untrusted_;
};

}  // namespace qv::fake
