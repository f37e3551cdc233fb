/*
 * Records each image load in a deque and lets the test's hooks decide how loading and starting
 * end. LoadImage stores a copy of the path and source, and publishes the record's own
 * LoadedImageProtocol under a new handle. StartImage and UnloadImage find the record by that
 * handle and remove the handle, while the record stays for the test to inspect.
 */
#include "tests/fake/images.h"

#include "tests/fake/events.h"
#include "tests/fake/memory.h"
#include "tests/fake/protocols.h"

namespace qv::fake {

std::vector<Blob> Images::StartedPaths() const {
  std::vector<Blob> paths;
  for (const Image& image : loads) {
    // The paths come in the order of loading, even if the images were started in another.
    if (image.started) paths.push_back(image.path);
  }
  return paths;
}

void Images::PowerOn(SystemTable& system, Handle device) {
  on_load = on_start = nullptr;
  loads.clear();
  untrusted_.clear();
  own_ = {.system_table = &system,
          .device_handle = device,
          .image_code_type = MemoryType::kBootServicesCode,
          .image_data_type = MemoryType::kBootServicesData};
  own_handle_ = Protocols::Get().Install(&own_);
}

Status Images::LoadImage(Boolean boot_policy, Handle parent, const DevicePathProtocol* path,
                         const void* source, size_t source_size, Handle* image) {
  // The parent has to be a loaded image itself; own_handle_ is one after PowerOn.
  if (!image || !Protocols::Get().Find<LoadedImageProtocol>(parent) || !parent) {
    return Status::kInvalidParameter;
  }
  if (!path && !source) return Status::kNotFound;
  if (!Memory::Get().MayAllocate()) return Status::kOutOfResources;
  // Recorded before the hook runs, so a failed load stays in the list too. A deque keeps earlier
  // records in place as it grows, which the protocol pointers into them rely on.
  loads.push_back({DevicePathBytes(path), BlobAt(source, source ? source_size : 0), boot_policy});
  Image& load = loads.back();
  const Status status = on_load ? on_load(load) : Status::kSuccess;
  // A security violation goes on: the image still gets a handle, but StartImage will refuse it.
  if (status.IsError() && status != Status::kSecurityViolation) return status;
  load.loaded = {.parent_handle = parent,
                 .system_table = own_.system_table,
                 .image_code_type = MemoryType::kLoaderCode,
                 .image_data_type = MemoryType::kLoaderData};
  *image = load.handle = Protocols::Get().Install(&load.loaded);
  if (status.IsError()) untrusted_.push_back(load.handle);
  return status;
}

Status Images::StartImage(Handle image, size_t* exit_data_size, char16_t** exit_data) {
  Image* load = Find(image);
  if (!load || load->started) return Status::kInvalidParameter;
  if (std::ranges::count(untrusted_, image) != 0) return Status::kSecurityViolation;
  // Set before the hook runs, so an image cannot be started again from within its own start.
  load->started = true;
  // Copied now, because the caller may free or change the options once the image returns.
  load->load_options = BlobAt(load->loaded.load_options, load->loaded.load_options_size);
  load->start_tpl = Events::Get().tpl();
  if (exit_data_size) *exit_data_size = 0;
  if (exit_data) *exit_data = nullptr;
  const Status status = on_start ? on_start(*load) : Status::kSuccess;
  Protocols::Get().RemoveHandle(image);  // An application is gone once it has returned.
  return status;
}

Status Images::UnloadImage(Handle image) {
  Image* load = Find(image);
  if (!load) return Status::kInvalidParameter;
  load->unloaded = true;
  Protocols::Get().RemoveHandle(image);
  return Status::kSuccess;
}

Image* Images::Find(Handle handle) {
  auto found = std::ranges::find(loads, handle, &Image::handle);
  // Records outlive their handles, so the second check turns away an image that has returned or
  // was unloaded.
  return found != loads.end() && Protocols::Get().Exists(handle) ? &*found : nullptr;
}

}  // namespace qv::fake
