// The dispatchers that tell the sources of an SMI apart. A handler gets the context that it was
// registered with.
#pragma once

#include "uefi/smm.h"

namespace qv {

// The buffer of a software SMI's handler.
struct SoftwareSmiDetails {
  size_t cpu;  // The processor that raised the SMI.
  uint8_t command;
  uint8_t data;
};

struct SmmSwDispatch2Protocol {
  static constexpr Guid kGuid = "18A3C6DC-5EEA-48C8-A1C1-B53389F98999"_guid;
  struct Context {
    size_t command;
  };

  Status(EFIAPI* Register)(const SmmSwDispatch2Protocol* self, SmiHandlerFunction handler,
                           Context* context, Handle* registration);
  Status(EFIAPI* Unregister)(const SmmSwDispatch2Protocol* self, Handle registration);
  size_t maximum_command;
};

enum class SleepType : uint32_t { kS0, kS1, kS2, kS3, kS4, kS5 };
enum class DispatchPhase : uint32_t { kEntry, kExit };

struct SmmSxDispatch2Protocol {
  static constexpr Guid kGuid = "456D2859-A84B-4E47-A2EE-3276D886997D"_guid;
  struct Context {
    SleepType type;
    DispatchPhase phase;
  };

  Status(EFIAPI* Register)(const SmmSxDispatch2Protocol* self, SmiHandlerFunction handler,
                           Context* context, Handle* registration);
  Status(EFIAPI* Unregister)(const SmmSxDispatch2Protocol* self, Handle registration);
};

struct SmmPowerButtonDispatch2Protocol {
  static constexpr Guid kGuid = "1B1183FA-1823-46A7-8872-9C578755409D"_guid;
  struct Context {
    DispatchPhase phase;
  };

  Status(EFIAPI* Register)(const SmmPowerButtonDispatch2Protocol* self, SmiHandlerFunction handler,
                           Context* context, Handle* registration);
  Status(EFIAPI* Unregister)(const SmmPowerButtonDispatch2Protocol* self, Handle registration);
};

}  // namespace qv
