// Events, event groups, timers and task priority levels, by the rules of UEFI: a notification runs
// as soon as the current level is below its own, and not before.
#pragma once

#include <list>
#include <map>
#include <optional>
#include <vector>

#include "tests/fake/clock.h"
#include "tests/fake/component.h"

namespace qv::fake {

class Events : public Component<Events> {
 public:
  Tpl tpl() const { return tpl_; }
  void SignalGroup(const Guid& group);
  size_t TimesSignalled(const Guid& group) const;
  // The levels of the group's members, in the order in which they joined.
  std::vector<Tpl> MembersOf(const Guid& group) const;
  size_t open_count() const;

  // An event of the fake's own that is signalled whenever it is checked while `ready` holds.
  EventHandle AddWaitEvent(std::function<bool()> ready);
  bool Exists(EventHandle event) const { return events_.contains(event); }
  std::optional<Duration> NextTimer() const;
  void FireTimers();

  void ReportLeftovers() const;
  void PowerOn();

  Tpl RaiseTpl(Tpl tpl);
  void RestoreTpl(Tpl tpl);
  Status CreateEvent(uint32_t type, Tpl tpl, EventNotify notify, void* context, EventHandle* event);
  Status CreateEventEx(uint32_t type, Tpl tpl, EventNotify notify, void* context, const Guid* group,
                       EventHandle* event);
  Status SetTimer(EventHandle event, TimerDelay delay, uint64_t time_in_100ns);
  Status WaitForEvent(size_t count, EventHandle* events, size_t* index);
  Status SignalEvent(EventHandle event);
  Status CloseEvent(EventHandle event);
  Status CheckEvent(EventHandle event);

 private:
  struct Record {
    uint32_t type = 0;
    Tpl tpl = Tpl::kApplication;
    EventNotify notify = nullptr;
    void* context = nullptr;
    std::optional<Guid> group;
    std::function<bool()> ready;
    bool signalled = false;
    std::optional<Duration> due;
    Duration period{};
  };

  EventHandle Add(Record record);
  void Mark(EventHandle event);
  void Queue(EventHandle event);
  void RunPending();

  Tpl tpl_ = Tpl::kApplication;
  // Handles are serial numbers, so a stale one is never mistaken for a new event.
  std::map<EventHandle, Record> events_;
  uintptr_t last_handle_ = 0;
  std::list<EventHandle> pending_;
  std::vector<Guid> signalled_groups_;
};

}  // namespace qv::fake
