// Vector scans. An aligned 16-byte load never crosses a page, so reading the
// whole aligned block that holds the first or last byte of a buffer is safe;
// the bytes outside the buffer are masked off.
#include "scan.h"

#include <emmintrin.h>
#include <string.h>
#include <windows.h>

namespace vz {
namespace {

bool have_sse2() {
    static volatile int known = -1;  // constant-initialised: no start-up code
    int k = known;
    if (k < 0) known = k = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) ? 1 : 0;
    return k != 0;
}

__attribute__((target("sse2"))) size_t strlen_sse2(const char* s) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(s);
    const char* p = reinterpret_cast<const char*>(a & ~uintptr_t(15));
    const __m128i z = _mm_setzero_si128();
    unsigned m = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128((const __m128i*)p), z))) >> (a & 15);
    if (m) return __builtin_ctz(m);
    p += 16;
    // Two blocks a round until both are in the same 32-byte line.
    for (;;) {
        __m128i x = _mm_load_si128((const __m128i*)p);
        __m128i y = _mm_load_si128((const __m128i*)(p + 16));
        __m128i e = _mm_min_epu8(x, y);  // a zero in either block gives a zero here
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(e, z))) {
            m = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, z)));
            if (m) return size_t(p - s) + __builtin_ctz(m);
            m = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(y, z)));
            return size_t(p - s) + 16 + __builtin_ctz(m);
        }
        p += 32;
    }
}

__attribute__((target("sse2"))) const uint8_t* memchr_sse2(const uint8_t* s, size_t n, uint8_t b) {
    if (n == 0) return nullptr;
    const uintptr_t a = reinterpret_cast<uintptr_t>(s);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(a & ~uintptr_t(15));
    const uint8_t* end = s + n;
    const __m128i v = _mm_set1_epi8(char(b));
    unsigned m = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128((const __m128i*)p), v))) >> (a & 15);
    if (m) {
        const uint8_t* hit = s + __builtin_ctz(m);
        return hit < end ? hit : nullptr;
    }
    p += 16;
    while (p + 64 <= end) {
        __m128i x0 = _mm_cmpeq_epi8(_mm_load_si128((const __m128i*)p), v);
        __m128i x1 = _mm_cmpeq_epi8(_mm_load_si128((const __m128i*)(p + 16)), v);
        __m128i x2 = _mm_cmpeq_epi8(_mm_load_si128((const __m128i*)(p + 32)), v);
        __m128i x3 = _mm_cmpeq_epi8(_mm_load_si128((const __m128i*)(p + 48)), v);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(x0, x1), _mm_or_si128(x2, x3)))) break;
        p += 64;
    }
    for (; p < end; p += 16) {
        m = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128((const __m128i*)p), v)));
        if (m) {
            const uint8_t* hit = p + __builtin_ctz(m);
            return hit < end ? hit : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

size_t scan_strlen(const char* s) {
    if (have_sse2()) return strlen_sse2(s);
    const char* p = s;
    while (*p) ++p;
    return size_t(p - s);
}

const uint8_t* scan_byte(const void* p, size_t n, uint8_t b) {
    const uint8_t* s = static_cast<const uint8_t*>(p);
    if (have_sse2()) return memchr_sse2(s, n, b);
    for (size_t i = 0; i < n; ++i)
        if (s[i] == b) return s + i;
    return nullptr;
}

}  // namespace vz
