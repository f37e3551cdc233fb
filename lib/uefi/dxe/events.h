// Events and task priority.
#pragma once

#include "lib/uefi/dxe/services.h"
#include "lib/uefi/protocols.h"

namespace qv {

struct Notification {
  void (*function)(void* context);
  void* context;
};

// The notification that calls `(object->*kMethod)()`.
template <auto kMethod, class T>
Notification Bind(T* object) {
  struct Thunk {
    static void Notify(void* context) { (static_cast<T*>(context)->*kMethod)(); }
  };
  return {Thunk::Notify, object};
}

// Owns one event. A notification may close its own event, and then runs only once.
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { Close(); }

  // Notifies at every later installation of the protocol. A caller that also cares about an
  // earlier one follows this with Signal(), and looks the protocol up in the notification.
  template <Protocol P>
  Status WatchProtocol(Notification notification, Tpl tpl = Tpl::kCallback) {
    return WatchProtocol(P::kGuid, notification, tpl);
  }
  Status WatchProtocol(const Guid& protocol, Notification notification, Tpl tpl = Tpl::kCallback);

  // Notifies whenever the event group is signalled.
  Status JoinGroup(const Guid& group, Notification notification, Tpl tpl = Tpl::kCallback);

  void Signal();
  void Close();

 private:
  // What the firmware calls for every event, with the event's owner as context. One such function
  // saves the registers that the firmware's convention keeps and ours does not, where one in each
  // notification would save them again and again.
  static void EFIAPI Notify(EventHandle event, void* context);

  EventHandle event_ = nullptr;
  Notification notification_{};
};

Status SignalEventGroup(const Guid& group);

Tpl CurrentTpl();

// Runs its scope at the given priority, whether that is above or below the caller's. Lowering is
// for code that waits for keys or starts an image from within a notification.
class TplScope {
 public:
  explicit TplScope(Tpl tpl);
  TplScope(const TplScope&) = delete;
  TplScope& operator=(const TplScope&) = delete;
  ~TplScope();

 private:
  Tpl previous_;
};

}  // namespace qv
