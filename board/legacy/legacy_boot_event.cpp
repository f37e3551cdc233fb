#include "board/legacy/legacy_boot_event.h"

#include "board/protocols.h"

namespace qv::board {
namespace {

constexpr Guid kPrivateGroup = "7F3A58D1-B04E-4C29-96A7-E1D85C2B4F60"_guid;

decltype(BootServicesTable::CreateEventEx) stock_create_event;

Status EFIAPI CreateEventEx(uint32_t type, Tpl tpl, EventNotify notify, void* context,
                            const Guid* group, EventHandle* event) {
  if (group && *group == kLegacyBootEventGroupGuid) group = &kPrivateGroup;
  return stock_create_event(type, tpl, notify, context, group, event);
}

}  // namespace

Status LegacyBootEvent::Start() {
  return board_ready_.WatchProtocol<BoardReadyProtocol>(Bind<&LegacyBootEvent::Divert>(this));
}

void LegacyBootEvent::Signal() { Ignore(SignalEventGroup(kPrivateGroup)); }

void LegacyBootEvent::Divert() {
  board_ready_.Close();
  BootServicesTable& services = BootServices();
  stock_create_event = std::exchange(services.CreateEventEx, CreateEventEx);
  services.header.crc32 = 0;
  Ignore(services.CalculateCrc32(&services, services.header.header_size, &services.header.crc32));
}

}  // namespace qv::board
