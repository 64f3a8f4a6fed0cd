// Vector scans. An aligned 16-byte load never crosses a page, so reading the
// whole aligned block that holds the first or last byte of a buffer is safe;
// the bytes outside the buffer are masked off.
#include "scan.h"

#include <emmintrin.h>
#include <tmmintrin.h>
#include <cpuid.h>
#include <string.h>

namespace vz {
namespace {

// The vector extensions the scans use, asked of the processor once.
enum : int { CPU_SSE2 = 1, CPU_SSSE3 = 2, CPU_MMX = 4, CPU_KNOWN = 0x100 };
int cpu_features() {
    static volatile int known = 0;  // constant-initialised: no start-up code
    int k = known;
    if (!k) {
        unsigned a, b, c, d;
        k = CPU_KNOWN;
        if (__get_cpuid(1, &a, &b, &c, &d)) {
            if (d & bit_SSE2) k |= CPU_SSE2;
            if (d & bit_MMX) k |= CPU_MMX;
            if (c & bit_SSSE3) k |= CPU_SSSE3;
        }
        known = k;
    }
    return k;
}
bool have_sse2() { return cpu_features() & CPU_SSE2; }
bool have_ssse3() { return cpu_features() & CPU_SSSE3; }

__attribute__((target("sse2"))) size_t strlen_sse2(const char* s) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(s);
    const char* p = reinterpret_cast<const char*>(a & ~uintptr_t(15));
    const __m128i z = _mm_setzero_si128();
    unsigned m = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128((const __m128i*)p), z))) >> (a & 15);
    if (m) return __builtin_ctz(m);
    p += 16;
    // One more block to reach a 32-byte line: the two loads of a round must lie
    // in the same line, so that neither crosses into a page past the string.
    if (reinterpret_cast<uintptr_t>(p) & 16) {
        m = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128((const __m128i*)p), z)));
        if (m) return size_t(p - s) + __builtin_ctz(m);
        p += 16;
    }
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

// Shuffle controls that pack the bytes of an 8-byte half whose bits are set
// in the index to the front, and the number of such bytes.
struct PackTable {
    uint64_t shuffle[256];
    uint8_t count[256];
};
constexpr PackTable make_pack_table() {
    PackTable t{};
    for (unsigned m = 0; m < 256; ++m) {
        uint64_t s = 0;
        unsigned n = 0;
        for (unsigned i = 0; i < 8; ++i)
            if (m & (1u << i)) s |= uint64_t(i) << (8 * n++);
        // The rest repeat a byte of the block, never a zero: the text between
        // the new length and the terminator must hold no zero, since the line
        // walker finds its way on by the first zero byte.
        for (unsigned j = n; j < 8; ++j) s |= uint64_t(7) << (8 * j);
        t.shuffle[m] = s;
        t.count[m] = uint8_t(n);
    }
    return t;
}
constexpr PackTable kPack = make_pack_table();

uint32_t squeeze_plain(char* s) {
    char* out = s;
    for (const char* in = s;; ++in) {
        char c = *in;
        if (!c) break;
        *out = c;
        out += (c != ' ') & (c != '\t');
    }
    return uint32_t(out - s);
}

// Sixteen bytes a step: the kept bytes of each half are packed to the front
// with one shuffle and stored at the output, which never runs ahead of the
// input. A load never crosses into the next page (the rare block that would
// is taken a byte at a time), so reading past the terminator is harmless.
// The block that holds the terminator is packed in a register and only its
// kept bytes are stored: nothing at or after the terminator is written.
__attribute__((target("ssse3"))) uint32_t squeeze_ssse3(char* s) {
    char* out = s;
    const char* in = s;
    const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), zero = _mm_setzero_si128();
    const __m128i high = _mm_set_epi64x(0x0808080808080808LL, 0);
    for (;;) {
        if ((reinterpret_cast<uintptr_t>(in) & 4095) > 4096 - 16) {
            char c = *in++;
            if (!c) break;
            *out = c;
            out += (c != ' ') & (c != '\t');
            continue;
        }
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        unsigned end = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, zero)));
        unsigned drop = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, space), _mm_cmpeq_epi8(x, tab))));
        if (!drop && !end) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), x);
            out += 16;
            in += 16;
            continue;
        }
        unsigned keep = ~drop & 0xFFFFu;
        if (end) keep &= (end & (0u - end)) - 1;  // only the bytes before the terminator
        unsigned lo = keep & 0xFF, hi = keep >> 8;
        __m128i control = _mm_add_epi8(_mm_set_epi64x(int64_t(kPack.shuffle[hi]), int64_t(kPack.shuffle[lo])), high);
        __m128i packed = _mm_shuffle_epi8(x, control);
        if (!end) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
            out += kPack.count[lo];
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_srli_si128(packed, 8));
            out += kPack.count[hi];
            in += 16;
            continue;
        }
        alignas(16) char tmp[24];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(tmp), packed);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(tmp + kPack.count[lo]), _mm_srli_si128(packed, 8));
        unsigned k = kPack.count[lo] + kPack.count[hi];
        // k bytes with two overlapping moves at most, all inside [out, out + k).
        if (k >= 8) {
            uint64_t a, b;
            memcpy(&a, tmp, 8);
            memcpy(&b, tmp + k - 8, 8);
            memcpy(out, &a, 8);
            memcpy(out + k - 8, &b, 8);
        } else if (k >= 4) {
            uint32_t a, b;
            memcpy(&a, tmp, 4);
            memcpy(&b, tmp + k - 4, 4);
            memcpy(out, &a, 4);
            memcpy(out + k - 4, &b, 4);
        } else {
            for (unsigned i = 0; i < k; ++i) out[i] = tmp[i];
        }
        out += k;
        break;
    }
    return uint32_t(out - s);
}

}  // namespace

uint32_t squeeze_blanks(char* s) {
    if (have_ssse3()) return squeeze_ssse3(s);
    return squeeze_plain(s);
}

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

bool cpu_mmx() { return cpu_features() & CPU_MMX; }
bool cpu_sse2() { return have_sse2(); }

}  // namespace vz
