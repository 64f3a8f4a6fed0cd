// Internal: entry points of modules loaded on demand.
#pragma once
#include <windows.h>

namespace vz {

// The named entry point of a module as a typed function pointer, or nullptr
// (also for a null module).
template <class Fn> inline Fn proc_as(HMODULE module, const char* name) {
    if (!module) return nullptr;
    FARPROC p = GetProcAddress(module, name);
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(p));
}

}  // namespace vz
