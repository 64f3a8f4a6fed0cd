// The library's start-up state: the initialisation count, the resource module
// and the component probe. Starting and stopping the families is above the
// core, in start/start.cpp.
#include <vezare/lib.h>
#include <cpuid.h>
#include <shlwapi.h>

#include "dynload.h"
#include "init.h"

namespace {

// Process-wide state, written by the first initialisation and the last
// uninitialisation from the program's main thread; read afterwards.
struct LibraryState {
    uint32_t count;        // initialisations not yet matched
    HMODULE  resources;    // the module that carries the library's resources
    uint32_t components;   // LIB_COMPONENT_ flags
};
LibraryState g_state;  // zero-initialised: no start-up code

// Major and minor version from a module's DllGetVersion, or false.
bool dll_version(HMODULE m, DWORD* major, DWORD* minor) {
    auto get = vz::proc_as<HRESULT(WINAPI*)(DLLVERSIONINFO*)>(m, "DllGetVersion");
    if (!get) return false;
    DLLVERSIONINFO v = {};
    v.cbSize = sizeof v;  // the 20-byte record
    if (FAILED(get(&v))) return false;
    *major = v.dwMajorVersion;
    *minor = v.dwMinorVersion;
    return true;
}

// Whether a module can be loaded; it is released again at once.
bool loadable(const char* name) {
    HMODULE m = LoadLibraryA(name);
    if (!m) return false;
    FreeLibrary(m);
    return true;
}

uint32_t winsock_flag() {
    HMODULE ws = LoadLibraryA("WS2_32.DLL");
    if (!ws) return 0;
    uint32_t flag = 0;
    auto startup = vz::proc_as<int(WINAPI*)(WORD, void*)>(ws, "WSAStartup");
    auto cleanup = vz::proc_as<int(WINAPI*)()>(ws, "WSACleanup");
    if (startup && cleanup) {
        // WSADATA is 400 bytes on 32-bit; only its first word (the version) is read.
        alignas(4) unsigned char data[400] = {};
        int r = startup(2, data);
        if (r != 10092 && (data[0] & 0xFF) >= 2) flag = LIB_COMPONENT_WINSOCK2;
        if (r == 0) cleanup();
    }
    FreeLibrary(ws);
    return flag;
}

}  // namespace

namespace vz {

// The probe, in its fixed order; a probe that fails leaves its bits clear.
uint32_t probe_components() {
    uint32_t f = 0;
    unsigned a, b, c, d;
    if (__get_cpuid(1, &a, &b, &c, &d) && (d & (1u << 23))) f |= LIB_COMPONENT_MMX;
    f |= LIB_GETOSVERSION();
    f |= winsock_flag();
    if (loadable("GDIPLUS.DLL")) f |= LIB_COMPONENT_GDIPLUS;
    if (GetModuleHandleA("RICHED20.DLL")) f |= LIB_COMPONENT_RICHEDIT;
    if (loadable("MAPI32.DLL")) f |= LIB_COMPONENT_MAPI;
    if (loadable("MSIMG32.DLL")) f |= LIB_COMPONENT_MSIMG32;
    if (loadable("USP10.DLL")) f |= LIB_COMPONENT_USP10;
    DWORD major, minor;
    if (dll_version(GetModuleHandleA("SHELL32.DLL"), &major, &minor)) {
        if (major >= 5) f |= LIB_COMPONENT_SHELL | LIB_COMPONENT_SHELL5;
        else if (minor == 72) f |= LIB_COMPONENT_SHELL;
    }
    if (dll_version(GetModuleHandleA("COMCTL32.DLL"), &major, &minor))
        f |= minor <= 81 ? LIB_COMPONENT_COMCTL : LIB_COMPONENT_COMCTL582;
    if (GetModuleHandleA("SHLWAPI.DLL")) f |= LIB_COMPONENT_SHLWAPI;
    if (HDC screen = GetDC(nullptr)) {
        if (GetDeviceCaps(screen, SHADEBLENDCAPS) & (SB_CONST_ALPHA | SB_PREMULT_ALPHA))
            f |= LIB_COMPONENT_SCREEN_ALPHA;
        ReleaseDC(nullptr, screen);
    }
    return f;
}

uint32_t init_count() { return g_state.count; }

bool count_init(HMODULE module) {
    if (g_state.count++ != 0) return false;
    g_state.resources = module;
    g_state.components = probe_components();
    return true;
}

bool count_uninit() { return g_state.count != 0 && --g_state.count == 0; }

}  // namespace vz

/* LIB_GETHQEVRES: the resource module recorded by the first initialisation
 * (0 before it). */
VZ_EXPORT HMODULE VZ_CALL LIB_GETHQEVRES() { return g_state.resources; }

/* LIB_GETCOMPONENTS: the component flags (LIB_COMPONENT_) computed by the
 * first initialisation (0 before it). */
VZ_EXPORT uint32_t VZ_CALL LIB_GETCOMPONENTS() { return g_state.components; }
