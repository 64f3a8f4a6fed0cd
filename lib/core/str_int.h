// Internal: the string primitives' work, without address checks or fault frame.
#pragma once
#include <stdint.h>

namespace vz {

// STR_EDIT's work: edits s in place with EDIT_ flags; the new length.
uint32_t edit_text(char* s, uint32_t flags);

}  // namespace vz
