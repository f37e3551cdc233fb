// The life of a driver. All its state is one object, made by its entry and kept until the reset.
#pragma once

#include <new>
#include <utility>

#include "uefi/system_table.h"

namespace qv {

// Each image defines this in its main.cpp, or names another function of this type as its ENTRY in
// CMake. It runs once the services of its phase are attached.
extern "C" Status ImageMain(SystemTable& system_table);

namespace detail {

template <class Driver>
struct DriverStorage {
  alignas(Driver) static inline std::byte bytes[sizeof(Driver)];
};

}  // namespace detail

// How protocol members without a `self` argument reach their driver.
template <class Driver>
Driver& Instance() {
  return *std::launder(reinterpret_cast<Driver*>(detail::DriverStorage<Driver>::bytes));
}

template <class Driver>
void StopDriver() {
  Instance<Driver>().~Driver();
}

// An image whose entry fails is unloaded, so the driver is then destroyed: its members withdraw
// every protocol, event, package and handler that points into the image.
template <class Driver, class... Args>
Status StartDriver(Args&&... args) {
  auto* driver = new (detail::DriverStorage<Driver>::bytes) Driver();
  const Status status = driver->Start(std::forward<Args>(args)...);
  if (status.IsError()) StopDriver<Driver>();
  return status;
}

}  // namespace qv
