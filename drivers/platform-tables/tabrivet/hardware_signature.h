// The FACS hardware signature, by which an operating system that resumes from hibernation learns
// whether the machine changed in the meantime.
#pragma once

#include <cstdint>

namespace qv::tabrivet {

// Covers every variable behind a setup form, and the firmware's release. What cannot be read counts
// for nothing.
uint32_t ComputeHardwareSignature();

}  // namespace qv::tabrivet
