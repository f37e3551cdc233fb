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

Status Event::WatchProtocol(const Guid& protocol, Notification notification, Tpl tpl) {
  Close();
  TRY(BootServices().CreateEvent(kEventNotifySignal, tpl, notification.function,
                                 notification.context, &event_));
  void* registration = nullptr;
  const Status status = BootServices().RegisterProtocolNotify(&protocol, event_, &registration);
  if (status.IsError()) Close();
  return status;
}

Status Event::JoinGroup(const Guid& group, Notification notification, Tpl tpl) {
  Close();
  return BootServices().CreateEventEx(kEventNotifySignal, tpl, notification.function,
                                      notification.context, &group, &event_);
}

void Event::Signal() {
  if (event_) Ignore(BootServices().SignalEvent(event_));
}

void Event::Close() {
  if (event_) Ignore(BootServices().CloseEvent(std::exchange(event_, nullptr)));
}

Status SignalEventGroup(const Guid& group) {
  Event member;
  TRY(member.JoinGroup(group, {DoNothing, nullptr}));
  member.Signal();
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
