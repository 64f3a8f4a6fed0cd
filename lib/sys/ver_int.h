// Internal: the parts of the version and language services that other
// library code and the tests call directly.
#pragma once
#include <stdint.h>

namespace vz {

// The operating-system code (LIB_OS_ in vezare/lib.h) of a platform id
// (dwPlatformId) and version; 0 for an unknown platform.
uint32_t os_code(uint32_t platform, uint32_t major, uint32_t minor);

// The locale word of a locale, as LIB_GET_LNGID returns it: (ANSI code page
// << 16) | locale; 0 or a locale that is not installed means the user's
// default.
uint32_t locale_word_of(uint32_t locale);

}  // namespace vz
