// Internal: library start-up state for the other families.
#pragma once
#include <stdint.h>

namespace vz {

// Computes the component flags (LIB_COMPONENT_ bits) afresh.
uint32_t probe_components();
// Initialisations not yet matched by an uninitialisation.
uint32_t init_count();

}  // namespace vz
