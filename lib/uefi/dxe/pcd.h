// Dynamic PCDs, by token number or by token space and token. The caller names the value's type,
// which is bool or an unsigned integer: `GetPcd<bool>(token)`. Without the protocol every value
// reads as zero and setting one is kNotFound.
#pragma once

#include <concepts>

#include "lib/uefi/bytes.h"
#include "lib/uefi/protocols.h"
#include "uefi/pcd.h"

namespace qv {
namespace detail {

template <std::unsigned_integral T, class Service, class... Key>
T GetPcd(Key... key) {
  const Service* service = Locate<Service>();
  if (!service) return T{};
  if constexpr (std::same_as<T, bool>) {
    return service->GetBool(key...);
  } else if constexpr (sizeof(T) == 1) {
    return service->Get8(key...);
  } else if constexpr (sizeof(T) == 2) {
    return service->Get16(key...);
  } else if constexpr (sizeof(T) == 4) {
    return service->Get32(key...);
  } else {
    return service->Get64(key...);
  }
}

template <std::unsigned_integral T, class Service, class... Key>
Status SetPcd(T value, Key... key) {
  const Service* service = TRY(Require<Service>());
  if constexpr (std::same_as<T, bool>) {
    return service->SetBool(key..., value);
  } else if constexpr (sizeof(T) == 1) {
    return service->Set8(key..., value);
  } else if constexpr (sizeof(T) == 2) {
    return service->Set16(key..., value);
  } else if constexpr (sizeof(T) == 4) {
    return service->Set32(key..., value);
  } else {
    return service->Set64(key..., value);
  }
}

}  // namespace detail

template <class T>
T GetPcd(size_t token) {
  return detail::GetPcd<T, PcdProtocol>(token);
}

template <class T>
T GetPcd(const Guid& space, size_t token) {
  return detail::GetPcd<T, EfiPcdProtocol>(&space, token);
}

template <class T>
Status SetPcd(size_t token, std::type_identity_t<T> value) {
  return detail::SetPcd<T, PcdProtocol>(value, token);
}

template <class T>
Status SetPcd(const Guid& space, size_t token, std::type_identity_t<T> value) {
  return detail::SetPcd<T, EfiPcdProtocol>(value, &space, token);
}

inline Status SetPcdBytes(size_t token, Bytes value) {
  size_t size = value.size();
  return TRY(Require<PcdProtocol>())->SetPtr(token, &size, value.data());
}

}  // namespace qv
