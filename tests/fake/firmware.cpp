#include "tests/fake/firmware.h"

#include "lib/uefi/dxe/services.h"
#include "lib/uefi/smm/services.h"
#include "tests/fake/service_tables.h"

namespace qv {

// A program links one phase of lib/uefi, so at most one of these exists.
// NOLINTBEGIN(readability-redundant-declaration)
[[gnu::weak]] void AttachSystemTable(Handle image, SystemTable& system_table);
[[gnu::weak]] Status AttachSmm(SystemTable& system_table);
// NOLINTEND(readability-redundant-declaration)

const Platform& ThisPlatform() { return *fake::Firmware::Get().platform; }

}  // namespace qv

namespace qv::fake {

Firmware::Firmware() { PowerOn(); }

Firmware::~Firmware() { PowerOff(); }

void Firmware::StopDrivers() {
  memory.FailAllocation(0);
  while (!drivers_.empty()) {
    const Stop stop = drivers_.back();
    drivers_.pop_back();
    stop();
  }
}

void Firmware::PowerCycle() {
  PowerOff();
  PowerOn();
}

void Firmware::ReplaceMachine() {
  PowerOff();
  variables.EraseAll();
  flash.EraseAll();
  hardware.Unplug();
  PowerOn();
}

void Firmware::AtEveryPowerOn(std::function<void()> hook) {
  power_on_hooks_.emplace_back(std::move(hook))();
}

size_t Firmware::FailEachAllocation(const Scenario& scenario) {
  return Repeat(scenario, [&](size_t n) {
    memory.FailAllocation(n);
    scenario.act();
    memory.FailAllocation(0);
    return memory.allocation_failed();
  });
}

size_t Firmware::FailEachWrite(const Scenario& scenario) {
  return Repeat(scenario, [&](size_t n) {
    variables.FailWrite(n);
    scenario.act();
    variables.FailWrite(0);
    return variables.write_failed();
  });
}

size_t Firmware::CutPowerAtEachWrite(const Scenario& scenario) {
  return Repeat(scenario, [&](size_t n) {
    variables.CutPowerAtWrite(n);
    bool cut = false;
    try {
      scenario.act();
    } catch (const PowerCut&) {
      cut = true;
    }
    PowerCycle();
    return cut;
  });
}

void Firmware::ExpectNotLoaded(Stop driver) const {
  if (std::ranges::count(drivers_, driver) != 0) throw std::logic_error("the driver is loaded");
}

void Firmware::PowerOff() {
  StopDrivers();
  memory.ReportLeaks();
  events.ReportLeftovers();
  protocols.ReportLeftovers();
  hii.ReportLeftovers();
  smm.ReportLeftovers();
}

void Firmware::PowerOn() {
  boot_services = MakeBootServices();
  runtime_services = MakeRuntimeServices();
  system = {.header = {.revision = kUefiRevision2 | 70},
            .firmware_vendor = u"Fake",
            .runtime_services = &runtime_services,
            .boot_services = &boot_services};
  memory.PowerOn();
  clock.PowerOn();
  events.PowerOn();
  protocols.PowerOn();
  variables.PowerOn();
  protocols.InstallMarker<VariableArchProtocol>();
  protocols.InstallMarker<VariableWriteArchProtocol>();
  console.PowerOn(system);
  hardware.PowerOn();
  tables.PowerOn(system);
  pcds.PowerOn();
  smbios.PowerOn();
  acpi.PowerOn();
  hii.PowerOn();
  flash.PowerOn();
  images.PowerOn(system, flash.handle());
  communication.PowerOn();
  smm.PowerOn();

  if (&AttachSystemTable) AttachSystemTable(images.own_handle(), system);
  if (&AttachSmm && AttachSmm(system).IsError()) ReportViolation("SMM could not be attached");
  for (const auto& hook : power_on_hooks_) hook();
}

size_t Firmware::Repeat(const Scenario& scenario, const std::function<bool(size_t)>& act_and_fail) {
  for (size_t n = 1;; ++n) {
    ReplaceMachine();
    if (scenario.arrange) scenario.arrange();
    const bool failed = act_and_fail(n);
    if (scenario.verify) scenario.verify();
    if (!failed) return n - 1;
  }
}

}  // namespace qv::fake
