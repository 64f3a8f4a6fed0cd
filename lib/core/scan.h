// Internal: fast scans shared by the string, file and classification code.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace vz {

// Length of a zero-terminated byte string.
size_t scan_strlen(const char* s);
// Address of the first byte equal to b within n bytes, or nullptr.
const uint8_t* scan_byte(const void* p, size_t n, uint8_t b);

}  // namespace vz
