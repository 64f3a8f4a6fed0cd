// Internal: fast scans shared by the string, file and classification code.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace vz {

// Length of a zero-terminated byte string.
size_t scan_strlen(const char* s);
// Address of the first byte equal to b within n bytes, or nullptr.
const uint8_t* scan_byte(const void* p, size_t n, uint8_t b);

// Removes every space and tab from the zero-terminated string s in place and
// returns the new length. Nothing at or after the terminator is written, no
// zero byte is written before it, and the string is not terminated again.
uint32_t squeeze_blanks(char* s);

// Whether the processor has MMX and SSE2 (asked of it once).
bool cpu_mmx();
bool cpu_sse2();

}  // namespace vz
