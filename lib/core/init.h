// Internal: library start-up state for the other families.
#pragma once
#include <windows.h>
#include <stdint.h>

namespace vz {

// Computes the component flags (LIB_COMPONENT_ bits) afresh.
uint32_t probe_components();
// Initialisations not yet matched by an uninitialisation.
uint32_t init_count();
// Counts an initialisation. The first one records the resource module and
// probes the component flags, and answers true: the families start then.
bool count_init(HMODULE module);
// Counts an uninitialisation (an unmatched one does nothing). True for the
// last one: the families stop then.
bool count_uninit();

}  // namespace vz
