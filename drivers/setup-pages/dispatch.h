// Questions reach their handlers, this driver's and others', through the platform's registry.
#pragma once

#include "qv/setup_callbacks.h"

namespace qv::setup_pages {

void RegisterHandlers(const SetupCallbackRegistryProtocol& registry);

// Calls each handler of the question and returns the last one's status. Having none is a success.
Status DispatchQuestion(SetupCallbackArgs args);

}  // namespace qv::setup_pages
