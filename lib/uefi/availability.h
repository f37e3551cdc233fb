// What is missing or malformed is mostly passed over, and often deleted. What could not be had for
// lack of memory must not be, nor what could not be read just now where it is stored data that is
// at stake.
#pragma once

#include "lib/uefi/result.h"

namespace qv {

// Makes "nothing" of every error but kOutOfResources:
// `if (auto backup = TRY(IfAvailable(ReadBootOptionBackup(number)))) ...`.
template <class T>
Result<std::optional<T>> IfAvailable(Result<T> result) {
  if (result.status() == Status::kOutOfResources) return result.status();
  return result ? std::optional<T>(*std::move(result)) : std::optional<T>();
}

// Makes "nothing" of kNotFound alone, for what a caller would delete, reset or overwrite when it
// is not there: any other error, such as a store that cannot be read just now, does not prove it
// absent, and is passed on. `const auto cache = TRY(IfPresent(GetVariableSized(...)));`.
template <class T>
Result<std::optional<T>> IfPresent(Result<T> result) {
  if (result) return std::optional<T>(*std::move(result));
  if (result.status() == Status::kNotFound) return std::optional<T>();
  return result.status();
}

// Makes false of every error but kOutOfResources.
inline Result<bool> Succeeded(Status status) {
  if (status == Status::kOutOfResources) return status;
  return !status.IsError();
}

}  // namespace qv
