// Internal: the pure parts of the version and language services.
#pragma once
#include <stdint.h>

namespace vz {

// The operating-system code (LIB_OS_ in vezare/lib.h) of a platform id
// (dwPlatformId) and version; 0 for an unknown platform.
uint32_t os_code(uint32_t platform, uint32_t major, uint32_t minor);

}  // namespace vz
