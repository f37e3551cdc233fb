#include "drivers/presence-confirm/attestry/attestry.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<attestry::Attestry>(); }
