// The handle database of boot services.
#pragma once

#include <list>
#include <vector>

#include "tests/fake/blob.h"
#include "tests/fake/component.h"

namespace qv::fake {

// Handles with their interfaces. Boot services and SMM have one each.
class HandleDatabase {
 public:
  virtual ~HandleDatabase() = default;

  // Installs an interface of the test's, on a new handle unless one is given, and notifies those
  // who wait for it.
  Handle Install(const Guid& protocol, void* interface, Handle handle = nullptr);
  template <class Protocol>
  Handle Install(Protocol* interface, Handle handle = nullptr) {
    return Install(Protocol::kGuid, const_cast<std::remove_const_t<Protocol>*>(interface), handle);
  }
  template <class Marker>
  Handle InstallMarker() {
    return Install(Marker::kGuid, nullptr);
  }

  // Takes every instance away, also one that the fake itself supplies.
  void Remove(const Guid& protocol);
  template <class Protocol>
  void Remove() {
    Remove(Protocol::kGuid);
  }
  void RemoveHandle(Handle handle);

  // The first instance, or the one on `handle`; null without one.
  void* Find(const Guid& protocol, Handle handle = nullptr) const;
  template <class Protocol>
  Protocol* Find(Handle handle = nullptr) const {
    return static_cast<Protocol*>(Find(Protocol::kGuid, handle));
  }
  std::vector<Handle> HandlesWith(const Guid& protocol) const;
  template <class Protocol>
  bool Has() const {
    return !HandlesWith(Protocol::kGuid).empty();
  }
  bool Exists(Handle handle) const;

  // Every installation since power-on, in order, including those of named events.
  const std::vector<Guid>& history() const { return history_; }
  size_t TimesInstalled(const Guid& protocol) const;

  // Interfaces of the code under test that are still installed. Markers point nowhere and may stay.
  void ReportLeftovers() const;

  Status InstallProtocolInterface(Handle* handle, const Guid* protocol, InterfaceType type,
                                  void* interface);
  Status UninstallProtocolInterface(Handle handle, const Guid* protocol, void* interface);

 protected:
  struct Entry {
    Handle handle;
    Guid protocol;
    void* interface;
    bool from_test;
    uintptr_t serial = 0;
  };

  virtual void Notify(const Entry& entry) = 0;
  Handle Add(Entry entry);
  const Entry* Lookup(const Guid& protocol, Handle handle) const;
  void Clear();

  std::list<Entry> entries_;

 private:
  std::vector<Guid> history_;
  uintptr_t last_serial_ = 0;
};

class Protocols : public HandleDatabase, public Component<Protocols> {
 public:
  struct Connection {
    Handle controller;
    Blob remaining_path;
    bool recursive;
  };

  // Installs a copy of a device path.
  Handle InstallDevicePath(BlobView path, Handle handle = nullptr);

  void PowerOn();

  Status InstallProtocolInterface(Handle* handle, const Guid* protocol, InterfaceType type,
                                  void* interface);
  Status UninstallProtocolInterface(Handle handle, const Guid* protocol, void* interface);
  Status ReinstallProtocolInterface(Handle handle, const Guid* protocol, void* old_interface,
                                    void* new_interface);
  Status HandleProtocol(Handle handle, const Guid* protocol, void** interface);
  Status RegisterProtocolNotify(const Guid* protocol, EventHandle event, void** registration);
  Status LocateDevicePath(const Guid* protocol, const DevicePathProtocol** path, Handle* device);
  Status LocateHandleBuffer(SearchType search, const Guid* protocol, void* key, size_t* count,
                            Handle** handles);
  Status LocateProtocol(const Guid* protocol, void* registration, void** interface);
  Status ConnectController(Handle controller, Handle* drivers,
                           const DevicePathProtocol* remaining_path, Boolean recursive);
  Status DisconnectController(Handle controller, Handle driver, Handle child);

  // Stands in for the bus drivers. Without it ConnectController finds no driver.
  std::function<Status(const Connection&)> on_connect;
  std::vector<Connection> connections;
  std::vector<Handle> disconnections;

 private:
  struct Registration {
    Guid protocol;
    EventHandle event;
    uintptr_t last_seen = 0;
  };

  void Notify(const Entry& entry) override;
  const Entry* NextFor(void* registration);
  std::vector<Handle> Search(SearchType search, const Guid* protocol, void* key);

  std::list<Registration> registrations_;
  std::list<Blob> device_paths_;
};

}  // namespace qv::fake
