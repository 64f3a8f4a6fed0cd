// String conversions between 8-bit text and the three 16-bit forms
// (zero-terminated, counted, BSTR layout), locale comparison, joining counted
// strings and the text form of a GUID. CRC-16 is in strcvt_crc.cpp.
//
// Counted strings follow one rule throughout: the first unit holds the number
// of text units plus one, and every producer here writes a zero unit after
// the text. Readers take the text length from the first unit and never rely
// on the zero being there.
#include <vezare/mem.h>
#include <vezare/str.h>
#include <string.h>

#include "cvt_int.h"
#include "guard.h"
#include "scan.h"
#include "strcvt.h"

using vz::bad;
using vz::guarded;

namespace vz {

void* heap_block(uint32_t bytes) { return MEM_MALLOC(MEM_KIND_HEAP, 0, bytes); }
void heap_release(void* block) { MEM_MFREE(MEM_KIND_HEAP, block); }

// Some code pages (UTF-8, UTF-7, GB 18030, a few ISO-2022 ones) refuse every
// flag; the conversions then run without them rather than failing.
int to_wide(uint32_t cp, uint32_t flags, const char* src, int n, wchar_t* dst, int cap) {
    int r = MultiByteToWideChar(cp, flags, src, n, dst, cap);
    if (r == 0 && flags && GetLastError() == ERROR_INVALID_FLAGS)
        r = MultiByteToWideChar(cp, 0, src, n, dst, cap);
    return r;
}

namespace {

int to_narrow(uint32_t cp, uint32_t flags, const wchar_t* src, int n, char* dst, int cap) {
    int r = WideCharToMultiByte(cp, flags, src, n, dst, cap, nullptr, nullptr);
    if (r == 0 && flags && GetLastError() == ERROR_INVALID_FLAGS)
        r = WideCharToMultiByte(cp, 0, src, n, dst, cap, nullptr, nullptr);
    return r;
}

bool high_surrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

size_t wide_length(const wchar_t* s) {
    const wchar_t* p = s;
    while (*p) ++p;
    return size_t(p - s);
}

// Text length of a counted string, or -1 when its first unit is 0 (no
// counted string has that: even an empty one counts 1).
int32_t counted_length(const wchar_t* s) { return int32_t(uint16_t(s[0])) - 1; }

// Byte length of a BSTR: the 32-bit prefix before its first unit.
uint32_t bstr_bytes(const wchar_t* bstr) {
    uint32_t bytes;
    memcpy(&bytes, reinterpret_cast<const uint8_t*>(bstr) - 4, 4);
    return bytes;
}

template <class C>
C* guid_text_t(C* out, const uint8_t* g, bool braces, bool tail_dash) {
    uint32_t d1 = uint32_t(g[0]) | uint32_t(g[1]) << 8 | uint32_t(g[2]) << 16 | uint32_t(g[3]) << 24;
    if (braces) *out++ = C('{');
    out = put_hex(out, d1, 8);
    *out++ = C('-');
    out = put_hex(out, uint32_t(g[4] | g[5] << 8), 4);
    *out++ = C('-');
    out = put_hex(out, uint32_t(g[6] | g[7] << 8), 4);
    *out++ = C('-');
    for (int i = 8; i < 16; ++i) {
        if (i == 10 && tail_dash) *out++ = C('-');
        out = put_hex(out, g[i], 2);
    }
    if (braces) *out++ = C('}');
    return out;
}

// The largest prefix of a byte string that converts into at most cap units,
// converted. Whole characters only: the string is converted in full into a
// scratch block and cut there, never inside a surrogate pair.
uint32_t widen_bounded(uint32_t cp, uint32_t flags, const char* src, uint32_t n, wchar_t* dst, uint32_t cap) {
    if (n == 0 || cap == 0) return 0;
    int need = to_wide(cp, flags, src, int(n), nullptr, 0);
    if (need <= 0) return 0;
    if (uint32_t(need) <= cap) return uint32_t(to_wide(cp, flags, src, int(n), dst, need));
    uint32_t kept = 0;
    vz::with_block(uint32_t(need) * 2, [&](void* block) {
        wchar_t* all = static_cast<wchar_t*>(block);
        to_wide(cp, flags, src, int(n), all, need);
        kept = cap;
        if (high_surrogate(all[kept - 1])) --kept;
        memcpy(dst, all, kept * 2);
        return 0u;
    });
    return kept;
}

// The platform's comparison result as -1, 0 or 1 (0 also for a failure).
uint32_t compare_result(int r) { return r == CSTR_LESS_THAN ? 0xFFFFFFFFu : r == CSTR_GREATER_THAN ? 1u : 0u; }

uint32_t compare_narrowed(const wchar_t* a, const wchar_t* b, int32_t la, int32_t lb, uint32_t word) {
    const uint32_t cp = word >> 16;
    const LCID lcid = word & 0xFFFF;
    uint32_t na = la < 0 ? uint32_t(wide_length(a)) : uint32_t(la);
    uint32_t nb = lb < 0 ? uint32_t(wide_length(b)) : uint32_t(lb);
    // Sized by what the code page needs (UTF-8 takes three bytes for a unit).
    int size_a = na ? to_narrow(cp, 0, a, int(na), nullptr, 0) : 0;
    int size_b = nb ? to_narrow(cp, 0, b, int(nb), nullptr, 0) : 0;
    if (size_a < 0 || size_b < 0) return 0;
    return vz::with_block(uint32_t(size_a + size_b), [&](void* block) {
        char* ta = static_cast<char*>(block);
        char* tb = ta + size_a;
        int ka = size_a ? to_narrow(cp, 0, a, int(na), ta, size_a) : 0;
        int kb = size_b ? to_narrow(cp, 0, b, int(nb), tb, size_b) : 0;
        return compare_result(CompareStringA(lcid, NORM_IGNORECASE, ta, ka, tb, kb));
    });
}

// Joins counted strings into the destination. Sources are moved last to first:
// each lands at or after where it was read from the destination's own text,
// so the destination may also appear among the sources.
uint32_t concat_counted(const uint32_t* block) {
    wchar_t* dst = reinterpret_cast<wchar_t*>(block[0]);
    const uint32_t n = block[1];
    const uint32_t* list = block + 2;
    if (bad(dst)) return VZ_E_PARAM;
    uint32_t total = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const wchar_t* s = reinterpret_cast<const wchar_t*>(list[i]);
        if (bad(s) || counted_length(s) < 0) return VZ_E_PARAM;
        total += uint32_t(counted_length(s));
        if (total > 0xFFFE) return VZ_E_PARAM;
    }
    uint32_t at = total;
    for (uint32_t i = n; i-- > 0;) {
        const wchar_t* s = reinterpret_cast<const wchar_t*>(list[i]);
        uint32_t len = uint32_t(counted_length(s));
        at -= len;
        memmove(dst + 1 + at, s + 1, len * 2);
    }
    dst[1 + total] = 0;
    dst[0] = wchar_t(total + 1);
    return 0;
}

}  // namespace

uint32_t narrow_bounded(uint32_t cp, uint32_t flags, const wchar_t* src, uint32_t n, char* dst, uint32_t cap) {
    if (n == 0 || cap == 0) return 0;
    // Every unit gives at least one byte, bar the pairs and composed
    // sequences, which give at least one per two: more than 2 * cap + 2 units
    // cannot fit.
    if (n > 2 * cap + 2) n = 2 * cap + 2;
    int r = to_narrow(cp, flags, src, int(n), dst, int(cap));
    if (r > 0) return uint32_t(r);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return 0;
    // Too long: find the longest prefix that fits, by its size alone.
    uint32_t lo = 0, hi = n;  // lo fits, hi does not
    while (hi - lo > 1) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (high_surrogate(src[mid - 1])) --mid;
        if (mid <= lo) mid = lo + 1;
        int need = to_narrow(cp, flags, src, int(mid), nullptr, 0);
        if (need > 0 && uint32_t(need) <= cap)
            lo = mid;
        else
            hi = mid;
    }
    if (lo && high_surrogate(src[lo - 1])) --lo;
    return lo ? uint32_t(to_narrow(cp, flags, src, int(lo), dst, int(cap))) : 0;
}

char* guid_text(char* out, const uint8_t* guid, bool braces, bool tail_dash) {
    return guid_text_t(out, guid, braces, tail_dash);
}
wchar_t* guid_text(wchar_t* out, const uint8_t* guid, bool braces, bool tail_dash) {
    return guid_text_t(out, guid, braces, tail_dash);
}

uint32_t make_counted(wchar_t* buffer, uint32_t text_bytes) {
    uint32_t units = text_bytes / 2;
    if (units > 0xFFFE) return VZ_E_PARAM;
    buffer[0] = wchar_t(units + 1);
    buffer[1 + units] = 0;
    return 0;
}

}  // namespace vz

/* ---- widening and narrowing without a code page ---------------------------- */

/* STR_A2U: widens count bytes, each to one 16-bit unit; nothing is terminated.
 * Arguments: 8-bit source, 16-bit destination, byte count.
 * Result: 0, 87 for a refused address, or the fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_A2U(const char* src, wchar_t* dst, uint32_t count) {
    if (vz::bad_block(src, count) || vz::bad_block(dst, count, 2)) return VZ_E_PARAM;
    return guarded([&] {
        for (uint32_t i = 0; i < count; ++i) dst[i] = wchar_t(uint8_t(src[i]));
        return 0u;
    });
}

/* STR_AZ2UZ: widens a zero-terminated 8-bit string byte by byte, terminator
 * included. Arguments: 8-bit string, 16-bit destination.
 * Result: 0, 87 or the fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_AZ2UZ(const char* src, wchar_t* dst) {
    if (bad(src) || bad(dst)) return VZ_E_PARAM;
    return guarded([&] {
        size_t i = 0;
        do dst[i] = wchar_t(uint8_t(src[i]));
        while (src[i++]);
        return 0u;
    });
}

/* STR_UZ2AZ: keeps the low byte of each unit of a zero-terminated 16-bit
 * string, terminator included. Arguments: 16-bit string, 8-bit destination.
 * Result: 0, 87 or the fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_UZ2AZ(const wchar_t* src, char* dst) {
    if (bad(src) || bad(dst)) return VZ_E_PARAM;
    return guarded([&] {
        size_t i = 0;
        do dst[i] = char(src[i] & 0xFF);
        while (src[i++]);
        return 0u;
    });
}

/* ---- 8-bit text with a code page -------------------------------------------- */

/* STR_ASCZ2UNIC: converts a zero-terminated 8-bit string with a code page
 * (precomposed) into a counted string: the text and a zero unit after the
 * first unit, which receives the units written, terminator included.
 * Arguments: 8-bit string, destination counted string (room for the string's
 *   length plus two units), code page (0: the ANSI code page).
 * Result: 0; 87 for a refused address or a text of more than 65534 units; the
 *   platform's error when the code page cannot convert (the destination is
 *   then an empty counted string); or the fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_ASCZ2UNIC(const char* src, wchar_t* dst, uint32_t code_page) {
    if (bad(src) || bad(dst)) return VZ_E_PARAM;
    return guarded([&] {
        int n = int(vz::scan_strlen(src)) + 1;
        int units = vz::to_wide(code_page, MB_PRECOMPOSED, src, n, dst + 1, n);
        if (units <= 0 || units > 0xFFFF) {
            uint32_t e = units <= 0 ? GetLastError() : VZ_E_PARAM;
            dst[0] = 1;
            dst[1] = 0;
            return e ? e : VZ_E_PARAM;
        }
        dst[0] = wchar_t(units);
        return 0u;
    });
}

/* STR_ASCBSTR: converts a zero-terminated 8-bit string with a code page into
 * the BSTR layout at the start of a buffer: the 32-bit byte length, the units,
 * a zero unit. A text that does not fit keeps its first whole characters.
 * Arguments: 8-bit string, destination buffer, its size in bytes (at least 6;
 *   at most size - 6 bytes of units are written), code page.
 * Result: 0, 87 for a refused address or a size below 6, or the fault code.
 * The string to hand on is the buffer plus 4. */
VZ_EXPORT uint32_t VZ_CALL STR_ASCBSTR(const char* src, void* buffer, uint32_t size, uint32_t code_page) {
    if (bad(src) || vz::bad_block(buffer, size) || size < 6) return VZ_E_PARAM;
    return guarded([&] {
        uint8_t* b = static_cast<uint8_t*>(buffer);
        wchar_t* text = reinterpret_cast<wchar_t*>(b + 4);
        uint32_t units = vz::widen_bounded(code_page, 0, src, uint32_t(vz::scan_strlen(src)), text, (size - 6) / 2);
        uint32_t bytes = units * 2;
        memcpy(b, &bytes, 4);
        text[units] = 0;
        return 0u;
    });
}

/* STR_BSTRASC: converts a BSTR (its length from the 32-bit prefix) to 8-bit
 * text with a code page and terminates it. At most 255 bytes of text are
 * written, whole characters only, so the text and its terminator fit in 256.
 * Arguments: BSTR (address of its first unit), 8-bit destination, code page.
 * Result: the bytes of text written (terminator not counted); 0 for a refused
 *   address; the fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_BSTRASC(const wchar_t* bstr, char* dst, uint32_t code_page) {
    if (bad(bstr) || bad(dst)) return 0;
    return guarded([&] {
        uint32_t bytes = vz::bstr_bytes(bstr);
        uint32_t n = vz::narrow_bounded(code_page, 0, bstr, bytes / 2, dst, 255);
        dst[n] = 0;
        return n;
    });
}

/* STR_BSTROLE: copies the units of a BSTR (length from its prefix) and a
 * terminator. Arguments: BSTR, 16-bit destination.
 * Result: 0, 87 or the fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_BSTROLE(const wchar_t* bstr, wchar_t* dst) {
    if (bad(bstr) || bad(dst)) return VZ_E_PARAM;
    return guarded([&] {
        uint32_t bytes = vz::bstr_bytes(bstr);
        memmove(dst, bstr, bytes & ~1u);
        dst[bytes / 2] = 0;
        return 0u;
    });
}

/* STR_UNIC2ASCZ: converts a counted string to zero-terminated 8-bit text with
 * a code page (with composite check where the code page allows flags).
 * Arguments: counted string, 8-bit destination (room for twice the first
 *   unit's value in bytes), code page.
 * Result: 0; 87 for a refused address or a first unit of 0; the platform's
 *   error when the code page cannot convert (the destination is then an
 *   empty string); or the fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_UNIC2ASCZ(const wchar_t* src, char* dst, uint32_t code_page) {
    if (bad(src) || bad(dst)) return VZ_E_PARAM;
    return guarded([&] {
        int32_t len = vz::counted_length(src);
        if (len < 0) return VZ_E_PARAM;
        int n = 0;
        if (len > 0) {
            n = vz::to_narrow(code_page, WC_COMPOSITECHECK, src + 1, len, dst, 2 * (len + 1) - 1);
            if (n <= 0) {
                uint32_t e = GetLastError();
                dst[0] = 0;
                return e ? e : VZ_E_PARAM;
            }
        }
        dst[n] = 0;
        return 0u;
    });
}

/* ---- the 16-bit forms ------------------------------------------------------- */

/* STR_UNIC2Z: copies the text of a counted string and a zero unit.
 * Arguments: counted string, 16-bit destination.
 * Result: the address after the zero unit; 0 for a refused address or a first
 *   unit of 0. */
VZ_EXPORT wchar_t* VZ_CALL STR_UNIC2Z(const wchar_t* src, wchar_t* dst) {
    if (bad(src) || bad(dst)) return nullptr;
    return vz::guarded_ptr<wchar_t>([&]() -> wchar_t* {
        int32_t len = vz::counted_length(src);
        if (len < 0) return nullptr;
        memmove(dst, src + 1, size_t(len) * 2);
        dst[len] = 0;
        return dst + len + 1;
    });
}

/* STR_UNIZ2C: makes a counted string of a zero-terminated one: the text and
 * its terminator after the first unit, which receives the length plus one.
 * Arguments: 16-bit string, destination counted string.
 * Result: the address after the zero unit; 0 for a refused address or a text
 *   longer than 65534 units (nothing written). */
VZ_EXPORT wchar_t* VZ_CALL STR_UNIZ2C(const wchar_t* src, wchar_t* dst) {
    if (bad(src) || bad(dst)) return nullptr;
    return vz::guarded_ptr<wchar_t>([&]() -> wchar_t* {
        size_t len = vz::wide_length(src);
        if (len > 0xFFFE) return nullptr;
        memmove(dst + 1, src, (len + 1) * 2);
        dst[0] = wchar_t(len + 1);
        return dst + len + 2;
    });
}

/* STR_UNI2C: makes a new counted string from 16-bit text of a byte length:
 * first unit byte length / 2 + 1, the text, a zero unit.
 * Arguments: 16-bit text, its length in bytes (at most 131068).
 * Result: the new block of byte length + 4 bytes, which the caller releases
 *   with MEM_MFREE kind 0; 0 for a refused address, a text too long to count,
 *   an allocation failure or an unreadable text. */
VZ_EXPORT wchar_t* VZ_CALL STR_UNI2C(const wchar_t* text, uint32_t bytes) {
    if (vz::bad_block(text, bytes) || bytes / 2 > 0xFFFE) return nullptr;
    wchar_t* block = static_cast<wchar_t*>(MEM_MALLOC(MEM_KIND_HEAP, 0, bytes + 4));
    if (!block) return nullptr;
    uint32_t r = guarded([&] {
        memcpy(block + 1, text, bytes & ~1u);
        return vz::make_counted(block, bytes);
    });
    if (r) {
        MEM_MFREE(MEM_KIND_HEAP, block);
        return nullptr;
    }
    return block;
}

/* STR_MAKEUNIC: turns a buffer whose text starts at its second unit into a
 * counted string: first unit byte length / 2 + 1, a zero unit after the text.
 * Arguments: buffer, byte length of the text.
 * Result: 0; 87 for a refused address or a text longer than 65534 units; the
 *   fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_MAKEUNIC(wchar_t* buffer, uint32_t bytes) {
    // The counted string: the count unit, the text, the zero unit.
    if (vz::bad_block(buffer, uint64_t(bytes / 2) + 2, 2)) return VZ_E_PARAM;
    return guarded([&] { return vz::make_counted(buffer, bytes); });
}

/* STR_CONCATUNIC: joins counted strings into a destination counted string.
 * Arguments: address of a block of 32-bit slots: the destination, the number
 *   n of sources, then the n source addresses. The destination may itself be
 *   one of the sources (to append to it).
 * Result: 0; 87 for a refused address, a source whose first unit is 0, or a
 *   joined text longer than 65534 units (then nothing is written); the fault
 *   code. */
VZ_EXPORT uint32_t VZ_CALL STR_CONCATUNIC(const uint32_t* block) {
    if (bad(block)) return VZ_E_PARAM;
    return guarded([&] { return vz::concat_counted(block); });
}

/* ---- comparison ------------------------------------------------------------- */

/* STR_CMPUNICODE: case-insensitive comparison of two 16-bit strings by a
 * locale. Mode non-zero compares the 16-bit texts (CompareStringW); mode 0
 * converts both to 8-bit text with the code page first (scratch blocks of the
 * process heap, released before returning) and compares those
 * (CompareStringA).
 * Arguments: first string, second string, first length, second length (in
 *   units; -1: zero-terminated), locale word (locale id in the low 16 bits,
 *   code page in the high 16 bits), mode.
 * Result: -1, 0 or 1 for less, equal, greater; 0 also for a refused address
 *   or when the platform comparison fails; the fault code. */
VZ_EXPORT int32_t VZ_CALL STR_CMPUNICODE(const wchar_t* first, const wchar_t* second, int32_t first_len,
                                         int32_t second_len, uint32_t locale_word, uint32_t mode) {
    if (first_len < 0) first_len = -1;
    if (second_len < 0) second_len = -1;
    if (vz::bad_block(first, first_len < 0 ? 0 : uint32_t(first_len), 2) ||
        vz::bad_block(second, second_len < 0 ? 0 : uint32_t(second_len), 2))
        return 0;
    return int32_t(guarded([&] {
        if (mode)
            return vz::compare_result(CompareStringW(locale_word & 0xFFFF, NORM_IGNORECASE, first, first_len,
                                                     second, second_len));
        return vz::compare_narrowed(first, second, first_len, second_len, locale_word);
    }));
}

/* ---- GUID text ---------------------------------------------------------------- */

/* STR_GUID: writes the text of a GUID: 8-4-4-4-12 upper-case hexadecimal
 * digits (36 characters), inside braces (38) when the flag is non-zero, then
 * two zero bytes. Arguments: address of a 16-byte GUID, 8-bit destination,
 * braces flag. Result: 0, 87 or the fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_GUID(const GUID* guid, char* dst, uint32_t braces) {
    if (bad(guid) || bad(dst)) return VZ_E_PARAM;
    return guarded([&] {
        char* end = vz::guid_text(dst, reinterpret_cast<const uint8_t*>(guid), braces != 0, true);
        end[0] = 0;
        end[1] = 0;
        return 0u;
    });
}
