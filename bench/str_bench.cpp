// String primitives against the C runtime on small and large buffers.
#include <vezare/vezare.h>
#include <string.h>
#include <initializer_list>

#include "bench.h"

int main() {
    // The C runtime's functions are called through pointers so that the
    // compiler cannot replace them with inline code of its own.
    size_t (*volatile c_strlen)(const char*) = strlen;
    void* (*volatile c_memcpy)(void*, const void*, size_t) = memcpy;
    void* (*volatile c_memset)(void*, int, size_t) = memset;
    void* (*volatile c_memchr)(const void*, int, size_t) = memchr;

    bench::header("String primitives (ratio: library time / C runtime time)");
    // The sizes are 64 bytes, 4 KiB and 4 MiB (1 << 22 = 4194304). Only the last is above 100000,
    // so it takes 20 as its repetition count instead of 200000.
    for (uint32_t size : {64u, 4096u, 1u << 22}) {
        char* a = static_cast<char*>(VirtualAlloc(nullptr, size + 64, MEM_COMMIT, PAGE_READWRITE));
        char* b = static_cast<char*>(VirtualAlloc(nullptr, size + 64, MEM_COMMIT, PAGE_READWRITE));
        memset(a, 'a', size);
        // With the terminator at size - 1, both length functions count 63, 4095 or 4194303 bytes.
        // Nothing writes to a after this, so those lengths and the memchr scans are the same on
        // every repetition.
        a[size - 1] = 0;
        memset(b, 'b', size);
        int reps = size > 100000 ? 20 : 200000;
        char name[64];
        sprintf(name, "STR_STRLEN  vs strlen  %8u bytes", size);
        bench::compare(name, [&] { bench::keep(STR_STRLEN(a)); }, [&] { bench::keep(c_strlen(a)); }, reps);
        sprintf(name, "STR_MEMCOPY vs memcpy  %8u bytes", size);
        // STR_MEMCOPY takes the source first and memcpy takes the destination first, so both calls
        // copy a into b.
        bench::compare(name, [&] { bench::keep((uintptr_t)STR_MEMCOPY(a, b, size)); },
                       [&] { bench::keep((uintptr_t)c_memcpy(b, a, size)); }, reps);
        sprintf(name, "STR_FILL    vs memset  %8u bytes", size);
        bench::compare(name, [&] { bench::keep((uintptr_t)STR_FILL(b, 'x', size)); },
                       [&] { bench::keep((uintptr_t)c_memset(b, 'x', size)); }, reps);
        sprintf(name, "STR_BINSTR  vs memchr  %8u bytes", size);
        // No byte of a is 'z', so both searches read all size bytes without finding a match.
        bench::compare(name, [&] { bench::keep(STR_BINSTR(a, size, 'z')); },
                       [&] { bench::keep((uintptr_t)c_memchr(a, 'z', size)); }, reps);
        VirtualFree(a, 0, MEM_RELEASE);
        VirtualFree(b, 0, MEM_RELEASE);
    }
    return 0;
}
