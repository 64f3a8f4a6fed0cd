// Shared by the file and classifier benchmarks: the baseline line scan.
#pragma once
#include <stdint.h>
#include <string.h>

namespace bench {

// Lines of a text by the C runtime's memchr for each LF; a last line without
// one counts too.
inline uint32_t memchr_lines(const char* p, size_t n) {
    const char* end = p + n;
    uint32_t lines = 0;
    while (p < end) {
        const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        ++lines;
        if (!nl) break;
        p = nl + 1;
    }
    return lines;
}

}  // namespace bench
