// Block allocation over the platform heaps, and the heap usage report.
#include <vezare/mem.h>
#include <tlhelp32.h>

#include "guard.h"

/* MEM_MALLOC: allocates a block from the allocator of the given kind.
 * Arguments: kind (0 process heap, 1 global, other local), the allocator's
 *   flags unchanged, the size in bytes.
 * Result: the block (for global and local memory the platform's handle), 0 on
 *   failure. The caller releases it with MEM_MFREE and the same kind. */
VZ_EXPORT void* VZ_CALL MEM_MALLOC(uint32_t kind, uint32_t flags, uint32_t size) {
    switch (kind) {
    case MEM_KIND_HEAP:   return HeapAlloc(GetProcessHeap(), flags, size);
    case MEM_KIND_GLOBAL: return GlobalAlloc(flags, size);
    default:              return LocalAlloc(flags, size);
    }
}

/* MEM_MFREE: releases a block made by MEM_MALLOC with the same kind.
 * Result: 0, or the platform's error code when the allocator rejects the
 *   block. A block of 0 is ignored. */
VZ_EXPORT uint32_t VZ_CALL MEM_MFREE(uint32_t kind, void* block) {
    if (!block) return 0;
    bool ok;
    switch (kind) {
    case MEM_KIND_HEAP:   ok = HeapFree(GetProcessHeap(), 0, block) != FALSE; break;
    case MEM_KIND_GLOBAL: ok = GlobalFree(block) == nullptr; break;
    default:              ok = LocalFree(block) == nullptr; break;
    }
    if (ok) return 0;
    uint32_t e = GetLastError();
    return e ? e : ERROR_INVALID_HANDLE;
}

namespace {

// Adds up the blocks of the process's default heap. The snapshot is closed on
// every path, so the walk runs outside the fault frame's reach of it: only the
// caller's records are touched under the frame.
uint32_t walk_default_heap(MEM_TOTALS* totals, HEAPENTRY32* last) {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, GetCurrentProcessId());
    if (snap == INVALID_HANDLE_VALUE) return 0xFFFFFFFFu;
    uint32_t result = 0;
    HEAPLIST32 list = {};
    list.dwSize = sizeof list;
    BOOL more = Heap32ListFirst(snap, &list);
    for (; more; more = Heap32ListNext(snap, &list)) {
        if (!(list.dwFlags & HF32_DEFAULT)) continue;
        HEAPENTRY32 e = {};
        e.dwSize = sizeof e;
        BOOL entry = Heap32First(&e, list.th32ProcessID, list.th32HeapID);
        for (; entry; entry = Heap32Next(&e)) {
            *last = e;
            if (e.dwFlags & LF32_FIXED)      totals->fixed += e.dwBlockSize;
            else if (e.dwFlags & LF32_FREE)  totals->free += e.dwBlockSize;
            else                             totals->other += e.dwBlockSize;
        }
        uint32_t err = GetLastError();
        if (err != ERROR_NO_MORE_FILES) { result = err; break; }
    }
    if (result == 0) {
        uint32_t err = GetLastError();
        if (err != ERROR_NO_MORE_FILES) result = err;
    }
    CloseHandle(snap);
    return result;
}

}  // namespace

/* MEM_PROCESS_MEMORY: reports the process's default heap by block kind.
 * Arguments: the totals record (fixed, movable and other, free), a buffer for
 *   one 36-byte heap entry or 0.
 * Result: 0 when the walk ended normally; otherwise the error code of the
 *   failing call, -1 when no snapshot could be made. The entry buffer receives
 *   the last heap entry examined. */
VZ_EXPORT uint32_t VZ_CALL MEM_PROCESS_MEMORY(MEM_TOTALS* totals, void* entry) {
    static_assert(sizeof(MEM_TOTALS) == 12, "heap totals layout");
    static_assert(sizeof(HEAPENTRY32) == 36, "heap entry layout");
    if (vz::bad(totals) || (entry && vz::bad(entry))) return ERROR_INVALID_PARAMETER;
    MEM_TOTALS sum = {};
    HEAPENTRY32 last = {};
    last.dwSize = sizeof last;
    uint32_t result = walk_default_heap(&sum, &last);
    uint32_t stored = vz::guarded([&] {
        *totals = sum;
        if (entry) *static_cast<HEAPENTRY32*>(entry) = last;
        return 0u;
    });
    return stored ? stored : result;
}
