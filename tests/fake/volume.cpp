/*
 * Answers file protocol calls from a Volume's map of names to contents. OpenRoot and Open both end
 * in OpenByName, which finds the name and builds an OpenFile in pool memory; Close destroys and
 * frees it. An open file holds pointers to the volume and to the contents in its map, so both must
 * stay in place until it is closed. Names are compared in the form Normalized gives them, in which
 * the root is the empty string.
 */
#include "tests/fake/volume.h"

#include "lib/uefi/text.h"
#include "tests/fake/memory.h"

namespace qv::fake {
namespace {

struct OpenFile : FileProtocol {
  const Volume* volume;
  std::u16string name;
  const Blob* contents;  // Null for a directory.
  uint64_t position;
};

OpenFile& Self(FileProtocol* file) { return *static_cast<OpenFile*>(file); }

// Upper case, with one backslash before each component and none at the end.
std::u16string Normalized(std::u16string_view name) {
  std::u16string normal = u"\\";
  for (const char16_t character : name) {
    if (character != u'\\' || normal.back() != u'\\') normal += ToUpper(character);
  }
  if (normal.back() == u'\\') normal.pop_back();
  return normal;
}

Status OpenByName(const Volume& volume, const std::u16string& name, FileProtocol** file);

Status EFIAPI Open(FileProtocol* self, FileProtocol** file, const char16_t* name, uint64_t mode,
                   uint64_t) {
  if (mode != kFileModeRead) return Status::kWriteProtected;
  const std::u16string base = name[0] == u'\\' ? u"" : Self(self).name;
  return OpenByName(*Self(self).volume, base + Normalized(name), file);
}

Status EFIAPI Close(FileProtocol* self) {
  // The object was made by placement new, so its destructor has to run by hand to release the name
  // before the pool goes.
  Self(self).~OpenFile();
  return Memory::Get().FreePool(self);
}

Status EFIAPI Read(FileProtocol* self, size_t* size, void* buffer) {
  OpenFile& file = Self(self);
  if (!file.contents) return Status::kUnsupported;
  // A position equal to the size passes and reads 0 bytes, the end of the file; beyond it, subspan
  // would be out of range.
  if (file.position > file.contents->size()) return Status::kDeviceError;
  *size = CopyMemBounded({static_cast<uint8_t*>(buffer), *size},
                         BlobView(*file.contents).subspan(file.position));
  file.position += *size;
  return Status::kSuccess;
}

Status EFIAPI SetPosition(FileProtocol* self, uint64_t position) {
  Self(self).position = position;
  return Status::kSuccess;
}

Status EFIAPI GetInfo(FileProtocol* self, const Guid* type, size_t* size, void* buffer) {
  const OpenFile& file = Self(self);
  if (*type == kVolumeLabelInfoGuid) return CopyOut(Utf16Z(file.volume->label), size, buffer);
  if (*type != FileInfo::kGuid) return Status::kUnsupported;
  // For the root rfind gives npos, and npos + 1 wraps to 0, so the name is empty.
  const Blob name = Utf16Z(file.name.substr(file.name.rfind(u'\\') + 1));
  const FileInfo info{.size = sizeof(FileInfo) + name.size(),
                      .file_size = file.contents ? file.contents->size() : 0,
                      .attribute = file.contents ? 0 : kFileAttributeDirectory};
  return CopyOut(Join({BlobOf(info), name}), size, buffer);
}

Status OpenByName(const Volume& volume, const std::u16string& name, FileProtocol** file) {
  const Blob* contents = nullptr;
  // The root is a directory even in a volume without files.
  bool is_directory = name.empty();
  for (const auto& [stored_name, data] : volume.files) {
    if (Normalized(stored_name) == name) contents = &data;
    // The added backslash keeps \EFI from matching \EFIX\A.
    if (Normalized(stored_name).starts_with(name + u'\\')) is_directory = true;
  }
  if (!contents && !is_directory) return Status::kNotFound;

  void* memory = Memory::Get().PoolCopy(Blob(sizeof(OpenFile)));
  if (!memory) return Status::kOutOfResources;
  const FileProtocol members{
      .Open = Open, .Close = Close, .Read = Read, .SetPosition = SetPosition, .GetInfo = GetInfo};
  *file = new (memory) OpenFile{members, &volume, name, contents, 0};
  return Status::kSuccess;
}

Status EFIAPI OpenRoot(SimpleFileSystemProtocol* self, FileProtocol** root) {
  const Volume& volume = *static_cast<FileSystem*>(self)->volume;
  if (volume.failure.IsError()) return volume.failure;
  return OpenByName(volume, u"", root);
}

}  // namespace

FileSystem::FileSystem(const Volume& served)
    : SimpleFileSystemProtocol{.OpenVolume = OpenRoot}, volume(&served) {}

}  // namespace qv::fake
