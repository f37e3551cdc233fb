// What is missing or malformed is mostly passed over, and often deleted. What could not be had for
// lack of memory must not be.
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

// Makes false of every error but kOutOfResources.
inline Result<bool> Succeeded(Status status) {
  if (status == Status::kOutOfResources) return status;
  return !status.IsError();
}

}  // namespace qv
