/* VEZARE MEM_: block allocation over the three platform allocators and the
 * heap usage report. */
#ifndef VEZARE_MEM_H
#define VEZARE_MEM_H
#include "base.h"

/* Allocator kinds: the first argument of MEM_MALLOC and MEM_MFREE. A block goes
 * back through MEM_MFREE with the kind it was allocated with. */
#define MEM_KIND_HEAP   0u  /* the process heap: HeapAlloc / HeapFree      */
#define MEM_KIND_GLOBAL 1u  /* GlobalAlloc / GlobalFree                    */
#define MEM_KIND_LOCAL  2u  /* any other value: LocalAlloc / LocalFree     */

/* Heap totals filled by MEM_PROCESS_MEMORY, in bytes. */
typedef struct MEM_TOTALS {
    uint32_t fixed;    /* fixed blocks                 */
    uint32_t other;    /* movable and other used blocks */
    uint32_t free;     /* free blocks                  */
} MEM_TOTALS;

/* ---- allocation ------------------------------------------------------- */
/* Allocates size bytes; flags go to the platform allocator unchanged (for the
 * process heap, 8 zeroes the block). Result: the block (for global and local
 * memory the platform's handle), 0 on failure. The caller frees it. */
VZ_EXPORT void*    VZ_CALL MEM_MALLOC(uint32_t kind, uint32_t flags, uint32_t size);
/* Releases a block; a block of 0 is ignored. Result: 0 or the Win32 error. */
VZ_EXPORT uint32_t VZ_CALL MEM_MFREE(uint32_t kind, void* block);

/* ---- heap report ------------------------------------------------------ */
/* Walks the process's default heap and adds up its blocks by kind. entry, when
 * not 0, receives the last 36-byte heap entry examined. Result: 0, the error of
 * the failing call, or -1 when no snapshot could be made. */
VZ_EXPORT uint32_t VZ_CALL MEM_PROCESS_MEMORY(MEM_TOTALS* totals, void* entry);

#endif
