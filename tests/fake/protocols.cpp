/*
 * Keeps installed protocols as one list of entries, each a handle, a protocol and an interface,
 * and builds the boot services for handles and protocols on it. Installing, by the test or by the
 * code under test, ends in Add, which numbers the entry, appends it and calls Notify so that
 * registered events are signalled. Those serial numbers also let a registration walk through the
 * entries it has not seen. Entries remember whether the test made them, so that only the others
 * are reported as leftovers.
 */
#include "tests/fake/protocols.h"

#include <set>

#include "tests/fake/events.h"
#include "tests/fake/memory.h"
#include "uefi/device_path.h"

namespace qv::fake {

Handle HandleDatabase::Install(const Guid& protocol, void* interface, Handle handle) {
  // Marks the entry as the test's own. Unlike the boot service, this neither refuses duplicates
  // nor counts as an allocation.
  return Add({handle, protocol, interface, true});
}

void HandleDatabase::Remove(const Guid& protocol) {
  entries_.remove_if([&](const Entry& entry) { return entry.protocol == protocol; });
}

void HandleDatabase::RemoveHandle(Handle handle) {
  entries_.remove_if([&](const Entry& entry) { return entry.handle == handle; });
}

void* HandleDatabase::Find(const Guid& protocol, Handle handle) const {
  const Entry* entry = Lookup(protocol, handle);
  // Null can mean a missing protocol or one installed with a null interface. Callers that must
  // tell them apart use Lookup.
  return entry ? entry->interface : nullptr;
}

std::vector<Handle> HandleDatabase::HandlesWith(const Guid& protocol) const {
  std::vector<Handle> handles;
  for (const Entry& entry : entries_) {
    if (entry.protocol == protocol) handles.push_back(entry.handle);
  }
  return handles;
}

bool HandleDatabase::Exists(Handle handle) const {
  // A handle has no record of its own: it exists as long as some entry carries it, and goes with
  // its last protocol.
  return std::ranges::find(entries_, handle, &Entry::handle) != entries_.end();
}

size_t HandleDatabase::TimesInstalled(const Guid& protocol) const {
  // Counts installations that were removed since, too.
  return std::ranges::count(history_, protocol);
}

void HandleDatabase::ReportLeftovers() const {
  for (const Entry& entry : entries_) {
    if (entry.from_test || !entry.interface) continue;
    ReportViolation("protocol " + ToString(entry.protocol) + " was left installed");
  }
}

Status HandleDatabase::InstallProtocolInterface(Handle* handle, const Guid* protocol, InterfaceType,
                                                void* interface) {
  if (!handle || !protocol) return Status::kInvalidParameter;
  // A null handle asks for a new one. Any other must exist and must not carry this protocol yet.
  if (*handle && (!Exists(*handle) || Lookup(*protocol, *handle))) return Status::kInvalidParameter;
  // Comes after the argument checks, so that an invalid call does not use up a count.
  if (!Memory::Get().MayAllocate()) return Status::kOutOfResources;
  *handle = Add({*handle, *protocol, interface, false});
  return Status::kSuccess;
}

Status HandleDatabase::UninstallProtocolInterface(Handle handle, const Guid* protocol,
                                                  void* interface) {
  if (!protocol || !Exists(handle)) return Status::kInvalidParameter;
  const Entry* found = Lookup(*protocol, handle);
  if (!found || found->interface != interface) return Status::kNotFound;
  // Compares addresses, so just the entry that was found goes. The pointer is dead afterwards.
  entries_.remove_if([&](const Entry& entry) { return &entry == found; });
  return Status::kSuccess;
}

// Handles are serial numbers, so a stale one is never mistaken for a new one.
Handle HandleDatabase::Add(Entry entry) {
  // Serials start above zero, so no handle is null. If the first install makes handle 1 and a
  // second protocol joins it as serial 2, the next new handle is 3.
  entry.serial = ++last_serial_;
  if (!entry.handle) entry.handle = reinterpret_cast<Handle>(entry.serial);
  entries_.push_back(entry);
  history_.push_back(entry.protocol);
  // The entry is already in the list, so a callback can locate it. It is passed from the local
  // copy, which stays valid even if the callback uninstalls the protocol.
  Notify(entry);
  return entry.handle;
}

const HandleDatabase::Entry* HandleDatabase::Lookup(const Guid& protocol, Handle handle) const {
  for (const Entry& entry : entries_) {
    // A null handle matches any, which gives the oldest entry for the protocol.
    if (entry.protocol == protocol && (!handle || entry.handle == handle)) return &entry;
  }
  return nullptr;
}

void HandleDatabase::Clear() {
  // The serial counter is not reset, so handles from before a power cycle do not come back as new
  // ones.
  entries_.clear();
  history_.clear();
}

Handle Protocols::InstallDevicePath(BlobView path, Handle handle) {
  // The interface points into this copy, so the caller's bytes may go away; the copy lasts until
  // PowerOn.
  Blob& copy = device_paths_.emplace_back(path.begin(), path.end());
  return Install(DevicePathProtocol::kGuid, copy.data(), handle);
}

void Protocols::PowerOn() {
  Clear();
  registrations_.clear();
  device_paths_.clear();
  on_connect = nullptr;
  connections.clear();
  disconnections.clear();
}

Status Protocols::InstallProtocolInterface(Handle* handle, const Guid* protocol, InterfaceType type,
                                           void* interface) {
  return HandleDatabase::InstallProtocolInterface(handle, protocol, type, interface);
}

Status Protocols::UninstallProtocolInterface(Handle handle, const Guid* protocol, void* interface) {
  return HandleDatabase::UninstallProtocolInterface(handle, protocol, interface);
}

Status Protocols::ReinstallProtocolInterface(Handle handle, const Guid* protocol,
                                             void* old_interface, void* new_interface) {
  const Entry* old = protocol ? Lookup(*protocol, handle) : nullptr;
  // Has to be read before the uninstall, which destroys the entry that old points to.
  const bool from_test = old && old->from_test;
  const Status status = UninstallProtocolInterface(handle, protocol, old_interface);
  // A new entry gets a new serial, so registrations see the protocol again. If it was the only one
  // on the handle, the handle disappears for a moment and returns with the same value.
  if (!status.IsError()) Add({handle, *protocol, new_interface, from_test});
  return status;
}

Status Protocols::HandleProtocol(Handle handle, const Guid* protocol, void** interface) {
  if (!protocol || !interface || !Exists(handle)) return Status::kInvalidParameter;
  *interface = Find(*protocol, handle);
  // Asks Lookup and not the interface, since a protocol with a null interface is still supported.
  return Lookup(*protocol, handle) ? Status::kSuccess : Status::kUnsupported;
}

Status Protocols::RegisterProtocolNotify(const Guid* protocol, EventHandle event,
                                         void** registration) {
  if (!protocol || !registration || !Events::Get().Exists(event)) return Status::kInvalidParameter;
  if (!Memory::Get().MayAllocate()) return Status::kOutOfResources;
  // The address of the stored element is the key handed to the caller, so registrations_ must not
  // move its elements when it grows.
  registrations_.push_back({*protocol, event});
  *registration = &registrations_.back();
  return Status::kSuccess;
}

Status Protocols::LocateDevicePath(const Guid* protocol, const DevicePathProtocol** path,
                                   Handle* device) {
  if (!protocol || !path || !*path || !device) return Status::kInvalidParameter;
  const Blob wanted = DevicePathBytes(*path);
  Handle best = nullptr;
  size_t best_size = 0;
  for (Handle handle : HandlesWith(*protocol)) {
    const Blob own = DevicePathBytes(Find(DevicePathProtocol::kGuid, handle));
    if (own.empty() || own.size() > wanted.size()) continue;
    // The end node is left out, so that a parent's path matches the start of a longer one. With a
    // 4-byte end node, a 20-byte path is compared over 16 bytes, and the caller's path then moves
    // on by 16.
    const size_t size = own.size() - sizeof(EndNode);
    // The longest match wins, and the first of equals. Without the test of best, a path that is
    // only an end node, with size 0, could never match.
    if ((best && size <= best_size) || std::memcmp(own.data(), wanted.data(), size) != 0) continue;
    best = handle;
    best_size = size;
  }
  if (!best) return Status::kNotFound;
  *device = best;
  *path = reinterpret_cast<const DevicePathProtocol*>(reinterpret_cast<const uint8_t*>(*path) +
                                                      best_size);
  return Status::kSuccess;
}

Status Protocols::LocateHandleBuffer(SearchType search, const Guid* protocol, void* key,
                                     size_t* count, Handle** handles) {
  if (!count || !handles || (search == SearchType::kByProtocol && !protocol)) {
    return Status::kInvalidParameter;
  }
  *count = 0;
  *handles = nullptr;
  const std::vector<Handle> found = Search(search, protocol, key);
  if (found.empty()) return Status::kNotFound;
  *handles = static_cast<Handle*>(
      Memory::Get().PoolCopy(BlobAt(found.data(), found.size() * sizeof(Handle))));
  // The count is still zero here. On success the array is boot-services pool that the caller must
  // free, or it is reported as a leak.
  if (!*handles) return Status::kOutOfResources;
  *count = found.size();
  return Status::kSuccess;
}

Status Protocols::LocateProtocol(const Guid* protocol, void* registration, void** interface) {
  if (!protocol || !interface) return Status::kInvalidParameter;
  // With a registration the search follows the protocol it was made for, and each call moves it
  // on. The protocol argument must still not be null.
  const Entry* entry = registration ? NextFor(registration) : Lookup(*protocol, nullptr);
  *interface = entry ? entry->interface : nullptr;
  return entry ? Status::kSuccess : Status::kNotFound;
}

Status Protocols::ConnectController(Handle controller, Handle*,
                                    const DevicePathProtocol* remaining_path, Boolean recursive) {
  if (!Exists(controller)) return Status::kInvalidParameter;
  const Connection connection{controller, DevicePathBytes(remaining_path), recursive};
  // Recorded before the hook runs, so attempts that fail are listed too.
  connections.push_back(connection);
  return on_connect ? on_connect(connection) : Status::kNotFound;
}

Status Protocols::DisconnectController(Handle controller, Handle, Handle) {
  if (!Exists(controller)) return Status::kInvalidParameter;
  disconnections.push_back(controller);
  return Status::kSuccess;
}

void Protocols::Notify(const Entry& entry) {
  Events& events = Events::Get();
  // By UEFI's rules, notifications at this level or below wait until the level is restored, so
  // their callbacks do not run in the middle of the loop.
  const Tpl tpl = events.RaiseTpl(Tpl::kNotify);
  for (const Registration& registration : registrations_) {
    // A registration outlives its event, so events that were closed are passed over.
    if (registration.protocol != entry.protocol || !events.Exists(registration.event)) continue;
    (void)events.SignalEvent(registration.event);
  }
  events.RestoreTpl(tpl);
}

const Protocols::Entry* Protocols::NextFor(void* key) {
  auto& registration = *static_cast<Registration*>(key);
  for (const Entry& entry : entries_) {
    // Entries lie in the order of their serials. With matches 4 and 7 and last_seen below 4, three
    // calls give 4, then 7, then null.
    if (entry.protocol != registration.protocol || entry.serial <= registration.last_seen) continue;
    registration.last_seen = entry.serial;
    return &entry;
  }
  return nullptr;
}

std::vector<Handle> Protocols::Search(SearchType search, const Guid* protocol, void* key) {
  if (search == SearchType::kByProtocol) return HandlesWith(*protocol);
  if (search == SearchType::kByRegisterNotify) {
    // Gives one handle per call, so the caller repeats the call until nothing is found.
    const Entry* next = NextFor(key);
    return next ? std::vector{next->handle} : std::vector<Handle>();
  }
  // The set lists a handle once, however many protocols it carries.
  std::set<Handle> all;
  for (const Entry& entry : entries_) all.insert(entry.handle);
  return {all.begin(), all.end()};
}

}  // namespace qv::fake
