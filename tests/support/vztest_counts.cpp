// Counting the process's GDI objects and handles for leak tests.
#include <winternl.h>

#include <algorithm>
#include <vector>

#include "vztest.h"

namespace vztest {

namespace {

// An entry of the GDI handle table that Wine publishes through the process
// environment block; a live object has a non-zero type.
struct GdiEntry {
    uint64_t object;
    uint32_t owner;
    uint16_t unique;
    uint8_t type, flags;
    uint64_t user;
};
static_assert(sizeof(GdiEntry) == 24, "Wine's GDI handle entry");
constexpr size_t kPebGdiTable = 0x94;  // GdiSharedHandleTable in the 32-bit PEB
constexpr uint32_t kGdiEntries = 0x10000;

// One row of the system handle list (SystemHandleInformation).
struct HandleEntry {
    ULONG process;
    UCHAR type, flags;
    USHORT handle;
    void* object;
    ACCESS_MASK access;
};
static_assert(sizeof(HandleEntry) == 16, "a row of the system handle list");

}  // namespace

uint32_t gdi_object_count() {
    DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (n || !under_wine()) return n;
    auto* peb = reinterpret_cast<const uint8_t*>(NtCurrentTeb()->ProcessEnvironmentBlock);
    const GdiEntry* table;
    memcpy(&table, peb + kPebGdiTable, sizeof table);
    if (!table) return 0;
    for (uint32_t i = 0; i < kGdiEntries; ++i)
        if (table[i].type) ++n;
    return n;
}

uint32_t handle_count() {
    DWORD n = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &n) && n) return n;
    using Query = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
    auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return 0;
    std::vector<uint8_t> buf(1 << 18);
    for (;;) {
        ULONG got = 0;
        LONG s = query(16, buf.data(), ULONG(buf.size()), &got);
        if (s == LONG(0xC0000004)) {  // the list grew: a larger buffer
            buf.resize(buf.size() * 2);
            continue;
        }
        if (s) return 0;
        break;
    }
    ULONG rows;
    memcpy(&rows, buf.data(), 4);
    auto* e = reinterpret_cast<const HandleEntry*>(buf.data() + 4);
    rows = std::min<ULONG>(rows, ULONG((buf.size() - 4) / sizeof *e));  // never past what was written
    DWORD me = GetCurrentProcessId();
    for (ULONG i = 0; i < rows; ++i)
        if (e[i].process == me) ++n;
    return n;
}

}  // namespace vztest
