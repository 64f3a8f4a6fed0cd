// Code points of UTF-16 text: the decoder, the block lookup, the conversions
// between UTF-16 and UTF-32 and the per-block count of a text.
#include <string.h>

#include "core/guard.h"
#include "uni/uni_int.h"

namespace vz::uni {

namespace {

inline bool is_high(uint32_t u) { return u - 0xD800u < 0x400u; }
inline bool is_low(uint32_t u) { return u - 0xDC00u < 0x400u; }

}  // namespace

uint32_t take_code_point(const wchar_t** text, uint32_t* left) {
    const wchar_t* p = *text;
    uint32_t n = *left;
    uint32_t cp = kEnd;
    while (n) {
        uint32_t u = uint16_t(*p++);
        --n;
        if (is_low(u)) continue;  // no high surrogate before it
        if (!is_high(u)) {
            cp = u;
            break;
        }
        if (!n) break;  // high surrogate as the last unit
        uint32_t next = uint16_t(*p);
        if (!is_low(next)) continue;  // unpaired: the next unit starts afresh
        ++p;
        --n;
        cp = 0x10000u + ((u - 0xD800u) << 10) + (next - 0xDC00u);
        break;
    }
    *text = p;
    *left = n;
    return cp;
}

int32_t block_row(uint32_t cp) {
    int32_t low = 0, high = int32_t(kBlockRows) - 1;
    while (low <= high) {
        int32_t mid = (low + high) / 2;
        if (cp < kBlocks[mid].first) high = mid - 1;
        else if (cp > kBlocks[mid].last) low = mid + 1;
        else return mid;
    }
    return -1;
}

namespace {

uint32_t utf16_to_utf32(const wchar_t* src, uint32_t* dst, uint32_t units) {
    uint32_t written = 0;
    for (uint32_t cp; (cp = take_code_point(&src, &units)) != kEnd;) dst[written++] = cp;
    return written;
}

uint32_t utf32_to_utf16(const uint32_t* src, wchar_t* dst, uint32_t count) {
    wchar_t* d = dst;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t v = src[i];
        if (v <= 0xFFFFu) {
            *d++ = wchar_t(v);  // surrogate values too: the caller may want them kept
        } else if (v <= 0x10FFFFu) {
            *d++ = wchar_t(0xD800u + ((v - 0x10000u) >> 10));
            *d++ = wchar_t(0xDC00u + (v & 0x3FFu));
        } else {
            *d++ = wchar_t(0xFFFD);  // not a code point
        }
    }
    return uint32_t(d - dst);
}

uint32_t count_text(const wchar_t* text, uint32_t units, uint32_t* counters) {
    bool any = false;
    for (uint32_t cp; (cp = take_code_point(&text, &units)) != kEnd;) {
        if (!any) {
            memset(counters, 0, UNI_COUNTERS * sizeof *counters);
            any = true;
        }
        ++counters[counter_slot(cp)];
    }
    return any ? 0 : ERROR_INVALID_DATA;
}

}  // namespace
}  // namespace vz::uni

using namespace vz::uni;

/* UNI_TEXTCPCOUNT: counts the code points of a UTF-16 text per Unicode block.
 * Arguments: the text, its length in units, the caller's vector of
 *   UNI_COUNTERS 32-bit slots.
 * Result: 0 with the vector cleared and counted (slot UNI_NO_BLOCK_SLOT for
 *   code points in no block); 87 for a refused address or length 0; 13 when
 *   the text holds no code point, the vector then untouched. Unpaired
 *   surrogates are skipped. Nothing is allocated. */
VZ_EXPORT uint32_t VZ_CALL UNI_TEXTCPCOUNT(const wchar_t* text, uint32_t units, uint32_t* counters) {
    if (vz::bad_block(text, units, 2) || vz::bad(counters) || !units) return VZ_E_PARAM;
    return vz::guarded([&] { return count_text(text, units, counters); });
}

/* UNI_UTF16TOUTF32: converts UTF-16 units to UTF-32 values.
 * Arguments: the source, the destination (room for units values), the
 *   number of source units.
 * Result: the values written; 0 for a refused address. A surrogate pair
 *   becomes one value; unpaired surrogates are dropped and the unit after an
 *   unpaired high surrogate is converted on its own. U+0000 is converted. */
VZ_EXPORT uint32_t VZ_CALL UNI_UTF16TOUTF32(const wchar_t* src, uint32_t* dst, uint32_t units) {
    if (vz::bad_block(src, units, 2) || vz::bad_block(dst, units, 4)) return 0;
    return vz::guarded([&] { return utf16_to_utf32(src, dst, units); });
}

/* UNI_UTF32TOUTF16: converts UTF-32 values to UTF-16 units.
 * Arguments: the source, the destination (room for 2 x count units), the
 *   number of source values.
 * Result: the units written; 0 for a refused address. Values up to 0xFFFF
 *   (surrogate values included) give one unit, values up to 0x10FFFF a
 *   surrogate pair, larger values U+FFFD. */
VZ_EXPORT uint32_t VZ_CALL UNI_UTF32TOUTF16(const uint32_t* src, wchar_t* dst, uint32_t count) {
    if (vz::bad_block(src, count, 4) || vz::bad_block(dst, uint64_t(count) * 2, 2)) return 0;
    return vz::guarded([&] { return utf32_to_utf16(src, dst, count); });
}
