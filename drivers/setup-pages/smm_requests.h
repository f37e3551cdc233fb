// What the setup pages ask of SMM directly.
#pragma once

#include "lib/uefi/text.h"
#include "qv/smm_messages.h"

namespace qv::setup_pages {

// 0, which means no, also when the question cannot be sent.
uint8_t SmmPlatformQuery(PlatformQuery query);

// Returns the handler's verdict, and kInvalidParameter when no handler answers.
Status SmmSendFactoryWrite(FactoryWriteKind kind, CText text);

}  // namespace qv::setup_pages
