// A whole fake machine. While one exists, lib/uefi and the drivers run against it.
//
//   fake::Firmware firmware;
//   firmware.variables.Set(kBootNextVariable, 3);
//   firmware.Load<boot_order::Sequara>();
//   firmware.protocols.InstallMarker<BootOrderTriggerProtocol>();
//   firmware.PowerCycle();
//
// GoogleTest programs get one from the fixture in tests/fake/test.h.
#pragma once

#include "lib/uefi/driver.h"
#include "qv/platform.h"
#include "tests/fake/acpi.h"
#include "tests/fake/clock.h"
#include "tests/fake/communication.h"
#include "tests/fake/console.h"
#include "tests/fake/events.h"
#include "tests/fake/flash.h"
#include "tests/fake/hardware.h"
#include "tests/fake/hii.h"
#include "tests/fake/images.h"
#include "tests/fake/memory.h"
#include "tests/fake/pcds.h"
#include "tests/fake/protocols.h"
#include "tests/fake/smbios.h"
#include "tests/fake/smm.h"
#include "tests/fake/tables.h"
#include "tests/fake/variables.h"

namespace qv::fake {

// A piece of a test that is run again and again, each time on a new machine and with another
// failure. Only `act` meets the failure. `arrange` and `verify` may be left out.
struct Scenario {
  std::function<void()> arrange;
  std::function<void()> act;
  std::function<void()> verify;
};

class Firmware : public Component<Firmware> {
 public:
  Firmware();
  ~Firmware();

  // Runs the entry of a DXE or SMM driver. If it succeeds the driver stays until the next power
  // cycle; Instance<Driver>() is its object.
  template <class Driver>
  Status Load() {
    ExpectNotLoaded(StopDriver<Driver>);
    drivers_.push_back(StopDriver<Driver>);  // An entry that resets the machine is stopped too.
    const Status status = [&] {
      if constexpr (requires(Driver driver) { driver.Start(system); }) {
        return StartDriver<Driver>(system);
      } else {
        return StartDriver<Driver>();
      }
    }();
    if (status.IsError()) std::erase(drivers_, &StopDriver<Driver>);
    return status;
  }
  void StopDrivers();

  // Stops the drivers, reports the pool, protocols, events, packages and handlers that they leave
  // behind, and starts afresh. Non-volatile variables, the CMOS, the flash and the calendar stay;
  // all that the test installed or scripted is gone.
  void PowerCycle();
  // A power cycle that keeps nothing.
  void ReplaceMachine();
  // Runs `hook` now and after every power cycle: the place to install a fixture's own protocols.
  void AtEveryPowerOn(std::function<void()> hook);

  // Each runs the scenario with the first, the second, ... failure, until a run meets none; during
  // `verify`, memory.allocation_failed() or variables.write_failed() tells which kind of run it
  // was. They return the number of runs that met a failure.
  size_t FailEachAllocation(const Scenario& scenario);
  size_t FailEachWrite(const Scenario& scenario);
  // The machine is power-cycled between `act` and `verify`.
  size_t CutPowerAtEachWrite(const Scenario& scenario);

  // What ThisPlatform() answers.
  const Platform* platform = &kFirstPlatform;

  Memory memory;
  Clock clock;
  Events events;
  Protocols protocols;
  Variables variables;
  Console console;
  Hardware hardware;
  Tables tables;
  Pcds pcds;
  Smbios smbios;
  Acpi acpi;
  Hii hii;
  Flash flash;
  Images images;
  Communication communication;
  Smm smm;

  // A test may replace single members, until the next power cycle.
  BootServicesTable boot_services{};
  RuntimeServicesTable runtime_services{};
  SystemTable system{};

 private:
  using Stop = void (*)();

  void ExpectNotLoaded(Stop driver) const;
  void PowerOff();
  void PowerOn();
  size_t Repeat(const Scenario& scenario, const std::function<bool(size_t n)>& act_and_fail);

  std::vector<Stop> drivers_;
  std::vector<std::function<void()>> power_on_hooks_;
};

}  // namespace qv::fake
