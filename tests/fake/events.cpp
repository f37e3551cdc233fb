#include "tests/fake/events.h"

#include <algorithm>
#include <utility>

#include "tests/fake/memory.h"

namespace qv::fake {
namespace {

constexpr Duration kTimerTick = std::chrono::milliseconds(10);

}  // namespace

void Events::SignalGroup(const Guid& group) {
  signalled_groups_.push_back(group);
  // UEFI leaves the order open; the core that we run on notifies the newest member first.
  for (auto member = events_.rbegin(); member != events_.rend(); ++member) {
    if (member->second.group == group) Mark(member->first);
  }
  RunPending();
}

size_t Events::TimesSignalled(const Guid& group) const {
  return std::ranges::count(signalled_groups_, group);
}

std::vector<Tpl> Events::MembersOf(const Guid& group) const {
  std::vector<Tpl> levels;
  for (const auto& [handle, record] : events_) {
    if (record.group == group) levels.push_back(record.tpl);
  }
  return levels;
}

size_t Events::open_count() const {
  return std::ranges::count_if(events_, [](const auto& entry) { return !entry.second.ready; });
}

EventHandle Events::AddWaitEvent(std::function<bool()> ready) {
  return Add({.ready = std::move(ready)});
}

std::optional<Duration> Events::NextTimer() const {
  std::optional<Duration> next;
  for (const auto& [handle, record] : events_) {
    if (record.due && (!next || record.due < next)) next = record.due;
  }
  return next;
}

void Events::FireTimers() {
  const Duration now = Clock::Get().elapsed();
  for (auto& [handle, record] : events_) {
    if (!record.due || record.due > now) continue;
    record.due = record.period == Duration() ? std::nullopt : std::optional(now + record.period);
    Mark(handle);
  }
  RunPending();
}

void Events::ReportLeftovers() const {
  if (const size_t count = open_count()) {
    ReportViolation(std::to_string(count) + " event(s) were left open");
  }
  if (tpl_ != Tpl::kApplication) ReportViolation("the task priority level was left raised");
}

void Events::PowerOn() {
  tpl_ = Tpl::kApplication;
  events_.clear();
  pending_.clear();
  signalled_groups_.clear();
}

Tpl Events::RaiseTpl(Tpl tpl) {
  if (tpl < tpl_) ReportViolation("RaiseTpl to a lower level");
  return std::exchange(tpl_, tpl);
}

void Events::RestoreTpl(Tpl tpl) {
  if (tpl > tpl_) ReportViolation("RestoreTpl to a higher level");
  tpl_ = tpl;
  RunPending();
}

Status Events::CreateEvent(uint32_t type, Tpl tpl, EventNotify notify, void* context,
                           EventHandle* event) {
  return CreateEventEx(type, tpl, notify, context, nullptr, event);
}

Status Events::CreateEventEx(uint32_t type, Tpl tpl, EventNotify notify, void* context,
                             const Guid* group, EventHandle* event) {
  constexpr uint32_t kNotifyKinds = kEventNotifyWait | kEventNotifySignal;
  if (!event || (type & kNotifyKinds) == kNotifyKinds) return Status::kInvalidParameter;
  if ((type & kNotifyKinds) && (!notify || (tpl != Tpl::kCallback && tpl != Tpl::kNotify))) {
    return Status::kInvalidParameter;
  }
  if (!Memory::Get().MayAllocate()) return Status::kOutOfResources;
  *event = Add({type, tpl, notify, context, group ? std::optional(*group) : std::nullopt});
  return Status::kSuccess;
}

Status Events::SetTimer(EventHandle event, TimerDelay delay, uint64_t time_in_100ns) {
  if (!Exists(event) || !(events_[event].type & kEventTimer)) return Status::kInvalidParameter;
  Record& record = events_[event];
  const Duration time = time_in_100ns < 10 ? kTimerTick : Duration(time_in_100ns / 10);
  record.period = delay == TimerDelay::kPeriodic ? time : Duration();
  record.due = Clock::Get().elapsed() + time;
  if (delay == TimerDelay::kCancel) record.due.reset();
  return Status::kSuccess;
}

Status Events::WaitForEvent(size_t count, EventHandle* events, size_t* index) {
  if (count == 0 || !events || !index) return Status::kInvalidParameter;
  if (tpl_ != Tpl::kApplication) return Status::kUnsupported;
  for (;;) {
    for (size_t i = 0; i < count; ++i) {
      const Status status = CheckEvent(events[i]);
      if (status == Status::kNotReady) continue;
      *index = i;
      return status;
    }
    (void)Clock::Get().Stall(kTimerTick.count());
  }
}

Status Events::SignalEvent(EventHandle event) {
  if (!Exists(event)) {
    ReportViolation("SignalEvent of an event that is not open");
    return Status::kInvalidParameter;
  }
  if (const std::optional<Guid> group = events_[event].group) {
    SignalGroup(*group);
  } else {
    Mark(event);
    RunPending();
  }
  return Status::kSuccess;
}

Status Events::CloseEvent(EventHandle event) {
  if (events_.erase(event) == 0) {
    ReportViolation("CloseEvent of an event that is not open");
    return Status::kInvalidParameter;
  }
  pending_.remove(event);
  return Status::kSuccess;
}

Status Events::CheckEvent(EventHandle event) {
  if (!Exists(event) || (events_[event].type & kEventNotifySignal)) {
    return Status::kInvalidParameter;
  }
  Record& record = events_[event];
  if (record.ready) return record.ready() ? Status::kSuccess : Status::kNotReady;
  if (!record.signalled && (record.type & kEventNotifyWait)) {
    Queue(event);
    RunPending();
  }
  return std::exchange(record.signalled, false) ? Status::kSuccess : Status::kNotReady;
}

EventHandle Events::Add(Record record) {
  const auto handle = reinterpret_cast<EventHandle>(++last_handle_);
  events_[handle] = std::move(record);
  return handle;
}

void Events::Mark(EventHandle event) {
  Record& record = events_[event];
  if (record.type & kEventNotifySignal) return Queue(event);
  record.signalled = true;
}

void Events::Queue(EventHandle event) {
  if (std::ranges::find(pending_, event) == pending_.end()) pending_.push_back(event);
}

void Events::RunPending() {
  struct LevelRestorer {  // Also when the notification resets the machine.
    ~LevelRestorer() { current = saved; }
    Tpl& current;
    Tpl saved = current;
  };
  while (!pending_.empty()) {
    const auto next =
        std::ranges::max_element(pending_, {}, [&](EventHandle each) { return events_[each].tpl; });
    const EventHandle event = *next;
    const Record record = events_[event];
    if (record.tpl <= tpl_) return;
    pending_.erase(next);
    const LevelRestorer restorer{tpl_};
    tpl_ = record.tpl;
    record.notify(event, record.context);
    if (tpl_ != record.tpl) ReportViolation("a notification returned at another level");
  }
}

}  // namespace qv::fake
