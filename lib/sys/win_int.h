// Internal: the pure parts of the window utilities, for the tests.
#pragma once
#include <stdint.h>

namespace vz {

// The form factor (350, 525, 800) of a drive-geometry media type, or 0.
uint32_t floppy_form_of_media(uint32_t media);
// The form factor of the device type of a block device's parameters, or 0.
uint32_t floppy_form_of_device(uint32_t device_type);
// One step of the generator: the new state.
inline uint32_t random_step(uint32_t s) { return s * 1664525u + 1013904223u; }
// A state scaled to 0 ... range - 1.
inline uint32_t random_scale(uint32_t s, uint32_t range) { return uint32_t((uint64_t(s) * range) >> 32); }

}  // namespace vz
