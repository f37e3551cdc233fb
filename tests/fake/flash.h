// One firmware volume. Its files outlive a power cycle.
#pragma once

#include <vector>

#include "tests/fake/blob.h"
#include "tests/fake/component.h"
#include "uefi/firmware_volume.h"

namespace qv::fake {

class Flash : public Component<Flash> {
 public:
  // Adds a section to a file, after those it has.
  void AddSection(const Guid& file, SectionType type, Blob data);
  // The volume's handle, which also has a device path and is the running image's device.
  Handle handle() const { return handle_; }

  void PowerOn();
  void EraseAll() { sections_.clear(); }

 private:
  struct Section {
    Guid file;
    SectionType type;
    Blob data;
  };

  Status ReadFile(const Guid* file, void** buffer, size_t* size, uint8_t* type,
                  uint32_t* attributes, uint32_t* authentication);
  Status ReadSection(const Guid* file, SectionType type, size_t instance, void** buffer,
                     size_t* size, uint32_t* authentication);

  FirmwareVolume2Protocol protocol_{};
  Handle handle_ = nullptr;
  std::vector<Section> sections_;
};

}  // namespace qv::fake
