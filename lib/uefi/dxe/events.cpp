#include "lib/uefi/dxe/events.h"

namespace qv {
namespace {

// The services only raise or only restore; by way of the top, any level can be reached.
Tpl ExchangeTpl(Tpl tpl) {
  const Tpl previous = BootServices().RaiseTpl(Tpl::kHighLevel);
  BootServices().RestoreTpl(tpl);
  return previous;
}

void EFIAPI DoNothing(EventHandle, void*) {}

}  // namespace

// A notification may close its event, or make it anew, so it is called with a copy.
void Event::Notify(EventHandle, void* context) {
  const Notification notification = static_cast<Event*>(context)->notification_;
  notification.function(notification.context);
}

Status Event::WatchProtocol(const Guid& protocol, Notification notification, Tpl tpl) {
  Close();
  notification_ = notification;
  TRY(BootServices().CreateEvent(kEventNotifySignal, tpl, Notify, this, &event_));
  void* registration = nullptr;
  const Status status = BootServices().RegisterProtocolNotify(&protocol, event_, &registration);
  if (status.IsError()) Close();
  return status;
}

Status Event::JoinGroup(const Guid& group, Notification notification, Tpl tpl) {
  Close();
  notification_ = notification;
  return BootServices().CreateEventEx(kEventNotifySignal, tpl, Notify, this, &group, &event_);
}

void Event::Signal() {
  if (event_) Ignore(BootServices().SignalEvent(event_));
}

void Event::Close() {
  if (event_) Ignore(BootServices().CloseEvent(std::exchange(event_, nullptr)));
}

// The member that signals the group has nothing to be told. It is made by hand, so that an image
// that only signals groups does not link Notify.
Status SignalEventGroup(const Guid& group) {
  EventHandle member = nullptr;
  TRY(BootServices().CreateEventEx(kEventNotifySignal, Tpl::kCallback, DoNothing, nullptr, &group,
                                   &member));
  Ignore(BootServices().SignalEvent(member));
  Ignore(BootServices().CloseEvent(member));
  return Status::kSuccess;
}

Tpl CurrentTpl() {
  const Tpl current = BootServices().RaiseTpl(Tpl::kHighLevel);
  BootServices().RestoreTpl(current);
  return current;
}

TplScope::TplScope(Tpl tpl) : previous_(ExchangeTpl(tpl)) {}

TplScope::~TplScope() { ExchangeTpl(previous_); }

}  // namespace qv
