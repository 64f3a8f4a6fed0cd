// Text and memory primitives. The work is in the templates of the anonymous
// namespace, one for both character widths; the exports check addresses, enter
// the fault frame and call them.
#include <vezare/str.h>
#include <string.h>

#include "guard.h"
#include "scan.h"
#include "str_int.h"

using vz::bad;
using vz::bad_block;
using vz::guarded;

namespace {

template <class C> size_t length(const C* s) {
    if constexpr (sizeof(C) == 1) {
        return vz::scan_strlen(s);
    } else {
        const C* p = s;
        while (*p) ++p;
        return size_t(p - s);
    }
}

// Copies through the terminator; with_zero decides whether the terminator is
// written. Both positions end after the source terminator / last write.
template <class C> uint32_t copy_z(const C** src, C** dst, bool with_zero) {
    if (bad(*src) || bad(*dst)) return VZ_E_PARAM;
    const C* s = *src;
    C* d = *dst;
    size_t n = length(s);
    memmove(d, s, (n + (with_zero ? 1 : 0)) * sizeof(C));
    *src = s + n + 1;
    *dst = d + n + (with_zero ? 1 : 0);
    return 0;
}

template <class C> uint32_t compare(const C** first, const C** second) {
    if (bad(*first) || bad(*second)) return 0;
    const C* a = *first;
    const C* b = *second;
    using U = typename std::make_unsigned<C>::type;
    for (;; ++a, ++b) {
        U x = U(*a), y = U(*b);
        if (x != y) {
            *first = a;
            *second = b;
            return uint32_t(x) | (uint32_t(y) << (8 * sizeof(C)));
        }
        if (!x) break;
    }
    *first = a + 1;
    *second = b + 1;
    return 0;
}

template <class C> uint32_t copy_limited(C* dst, const C* src, uintptr_t limit, C** end) {
    // A limit below 65536 is the value itself; above, the address of a value
    // that receives what is left of it.
    uint32_t* limit_at = limit >= VZ_MIN_ADDRESS ? reinterpret_cast<uint32_t*>(limit) : nullptr;
    uint32_t max = limit_at ? *limit_at : uint32_t(limit);
    if (max && bad_block(dst, max, sizeof(C))) return VZ_E_PARAM;
    uint32_t n = 0;
    C* last = dst;
    for (;;) {
        if (max && n == max) break;
        C c = src[n];
        last = dst + n;
        *last = c;
        ++n;
        if (!c) break;
    }
    if (limit_at && max) *limit_at = max - n;
    if (end) *end = last;
    return 0;
}

template <class C> C* append(C* dst, const C* src) {
    C* d = dst + length(dst);
    size_t n = length(src);
    memmove(d, src, (n + 1) * sizeof(C));
    return d + n;
}

template <class C> C* fill(C* dst, C value, uint32_t count) {
    if constexpr (sizeof(C) == 1) {
        memset(dst, value, count);
    } else {
        for (uint32_t i = 0; i < count; ++i) dst[i] = value;
    }
    return dst + count;
}

template <class C> uint32_t find_first(const C* buf, uint32_t count, C value) {
    if constexpr (sizeof(C) == 1) {
        const uint8_t* hit = vz::scan_byte(buf, count, uint8_t(value));
        return hit ? uint32_t(hit - reinterpret_cast<const uint8_t*>(buf)) + 1 : 0;
    } else {
        for (uint32_t i = 0; i < count; ++i)
            if (buf[i] == value) return i + 1;
        return 0;
    }
}

template <class C> uint32_t remove_char(const C* src, C* dst, C ch) {
    // The writer never passes the reader, so src and dst may be the same.
    C* d = dst;
    for (; *src; ++src)
        if (*src != ch) *d++ = *src;
    *d = 0;
    return uint32_t(d - dst);
}

template <class C> uint32_t right_set(const C* src, C* dst, uint32_t width) {
    size_t len = length(src);
    size_t keep = len < width ? len : width;
    size_t pad = width - keep;
    memmove(dst + pad, src, keep * sizeof(C));  // may overlap src: move first
    for (size_t i = 0; i < pad; ++i) dst[i] = C(' ');
    dst[width] = 0;
    return 0;
}

template <class C> uint32_t right_trim(const C* src, C* dst, uint32_t len) {
    while (len && src[len - 1] == C(' ')) --len;
    memmove(dst, src, len * sizeof(C));
    dst[len] = 0;
    return len;
}

// One pass over the string: each character is read, possibly dropped or
// changed, and the kept ones are written back from the start.
// EDIT_REMOVE_BLANKS alone, the line counter's case: every character is
// stored and the output only advances past kept ones, so there is no branch
// per character to mispredict.
template <class C> uint32_t remove_blanks(C* s) {
    if constexpr (sizeof(C) == 1) return vz::squeeze_blanks(s);
    C* out = s;
    for (const C* in = s;; ++in) {
        C c = *in;
        if (!c) break;
        *out = c;
        out += (c != C(' ')) & (c != C('\t'));
    }
    return uint32_t(out - s);
}

template <class C> uint32_t edit(C* s, uint32_t flags) {
    if (flags == EDIT_REMOVE_BLANKS) return remove_blanks(s);
    using U = typename std::make_unsigned<C>::type;
    const bool wide = sizeof(C) > 1;
    C* out = s;
    bool seen_text = false;  // for EDIT_LEADING_BLANKS
    bool in_run = false;     // for EDIT_COMPRESS_BLANKS
    for (const C* in = s; *in; ++in) {
        U c = U(*in);
        if (flags & EDIT_STRIP_BIT8) {
            if (wide) {
                if (c == 13 || c == 10) continue;
            } else {
                c &= 0x7F;
            }
        }
        if (flags & EDIT_REMOVE_BLANKS) {
            if (c == ' ' || c == '\t' || c == 0) continue;
        } else {
            if ((flags & EDIT_LEADING_BLANKS) && !seen_text) {
                if (c == ' ') continue;
                seen_text = true;
            }
            if (flags & EDIT_COMPRESS_BLANKS) {
                if (c == ' ' || c == 8) {
                    if (in_run) continue;
                    in_run = true;
                    c = ' ';
                } else {
                    in_run = false;
                }
            }
        }
        if (!wide && (flags & EDIT_UPPERCASE) && c >= 'a' && c <= 'z') c = U(c - 32);
        *out++ = C(c);
    }
    return uint32_t(out - s);
}

}  // namespace

uint32_t vz::edit_text(char* s, uint32_t flags) { return edit(s, flags); }

/* ---- position helpers ---------------------------------------------------- */

/* STR_COPYZ / STR_COPYZW: copies a string with its terminator.
 * Arguments: address of the source position, address of the destination
 *   position; both end after the terminators.
 * Result: 0, 87 for a refused address, or the fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_COPYZ(const char** src, char** dst) {
    if (bad(src) || bad(dst)) return VZ_E_PARAM;
    return guarded([&] { return copy_z(src, dst, true); });
}
VZ_EXPORT uint32_t VZ_CALL STR_COPYZW(const wchar_t** src, wchar_t** dst) {
    if (bad(src) || bad(dst)) return VZ_E_PARAM;
    return guarded([&] { return copy_z(src, dst, true); });
}

/* STR_COPYNZ / STR_COPYNZW: copies a string without its terminator.
 * Arguments: as STR_COPYZ; the destination ends after the last character
 *   copied, the source after its terminator.
 * Result: 0, 87 or the fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_COPYNZ(const char** src, char** dst) {
    if (bad(src) || bad(dst)) return VZ_E_PARAM;
    return guarded([&] { return copy_z(src, dst, false); });
}
VZ_EXPORT uint32_t VZ_CALL STR_COPYNZW(const wchar_t** src, wchar_t** dst) {
    if (bad(src) || bad(dst)) return VZ_E_PARAM;
    return guarded([&] { return copy_z(src, dst, false); });
}

/* STR_STRCMP / STR_STRCMPW: case-sensitive comparison.
 * Arguments: addresses of the two string positions; they end at the first
 *   difference, or after the terminators when the strings are equal.
 * Result: 0 when equal or refused; else the first string's differing
 *   character in the low half and the second's in the next. */
VZ_EXPORT uint32_t VZ_CALL STR_STRCMP(const char** first, const char** second) {
    if (bad(first) || bad(second)) return 0;
    return guarded([&] { return compare(first, second); });
}
VZ_EXPORT uint32_t VZ_CALL STR_STRCMPW(const wchar_t** first, const wchar_t** second) {
    if (bad(first) || bad(second)) return 0;
    return guarded([&] { return compare(first, second); });
}

/* STR_FASTCOPY: copies a byte count; both positions end after it.
 * Result: 0, 87 or the fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_FASTCOPY(const void** src, void** dst, uint32_t count) {
    if (bad(src) || bad(dst)) return VZ_E_PARAM;
    return guarded([&] {
        if (bad_block(*src, count) || bad_block(*dst, count)) return VZ_E_PARAM;
        memcpy(*dst, *src, count);
        *src = static_cast<const uint8_t*>(*src) + count;
        *dst = static_cast<uint8_t*>(*dst) + count;
        return 0u;
    });
}

/* ---- lengths, copies, appends ------------------------------------------- */

/* STR_STRLEN / STR_STRLENW: characters before the terminator.
 * Result: the length; 0 for a refused address. */
VZ_EXPORT uint32_t VZ_CALL STR_STRLEN(const char* s) {
    if (bad(s)) return 0;
    return guarded([&] { return uint32_t(length(s)); });
}
VZ_EXPORT uint32_t VZ_CALL STR_STRLENW(const wchar_t* s) {
    if (bad(s)) return 0;
    return guarded([&] { return uint32_t(length(s)); });
}

/* STR_STRCPY / STR_STRCPYW: bounded copy through the terminator.
 * Arguments: destination, source, limit (a count below 65536, else the address
 *   of a count that receives what is left; 0 means none), address that
 *   receives the last character written, or 0.
 * Result: 0, 87 or the fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_STRCPY(char* dst, const char* src, uintptr_t limit, char** end) {
    if (bad(dst) || bad(src) || (end && bad(end))) return VZ_E_PARAM;
    return guarded([&] { return copy_limited(dst, src, limit, end); });
}
VZ_EXPORT uint32_t VZ_CALL STR_STRCPYW(wchar_t* dst, const wchar_t* src, uintptr_t limit, wchar_t** end) {
    if (bad(dst) || bad(src) || (end && bad(end))) return VZ_E_PARAM;
    return guarded([&] { return copy_limited(dst, src, limit, end); });
}

/* STR_STRCAT / STR_STRCATW: appends the source to the destination string.
 * Result: address of the new terminator; 0 for a refused address. */
VZ_EXPORT char* VZ_CALL STR_STRCAT(char* dst, const char* src) {
    if (bad(dst) || bad(src)) return nullptr;
    return vz::guarded_ptr<char>([&] { return append(dst, src); });
}
VZ_EXPORT wchar_t* VZ_CALL STR_STRCATW(wchar_t* dst, const wchar_t* src) {
    if (bad(dst) || bad(src)) return nullptr;
    return vz::guarded_ptr<wchar_t>([&] { return append(dst, src); });
}

/* ---- memory blocks --------------------------------------------------------- */

/* STR_MEMCOPY: copies a byte count.
 * Result: the address after the last byte written; 0 for a refused address. */
VZ_EXPORT void* VZ_CALL STR_MEMCOPY(const void* src, void* dst, uint32_t count) {
    if (bad_block(src, count) || bad_block(dst, count)) return nullptr;
    return vz::guarded_ptr<void>([&] { return static_cast<uint8_t*>(memcpy(dst, src, count)) + count; });
}

/* STR_MOVEDATA: copies min(source length, destination length) bytes and fills
 * the rest of the destination with the fill byte. Result: 0, 87 or the fault
 * code. */
VZ_EXPORT uint32_t VZ_CALL STR_MOVEDATA(const void* src, uint32_t src_len, void* dst, uint32_t dst_len,
                                        uint32_t fill_byte) {
    if (bad_block(src, src_len) || bad_block(dst, dst_len)) return VZ_E_PARAM;
    return guarded([&] {
        uint32_t n = src_len < dst_len ? src_len : dst_len;
        memmove(dst, src, n);
        memset(static_cast<uint8_t*>(dst) + n, int(fill_byte & 0xFF), dst_len - n);
        return 0u;
    });
}

/* STR_SWAP: exchanges the contents of two blocks. Result: 0, 87 or the fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_SWAP(void* first, void* second, uint32_t count) {
    if (bad_block(first, count) || bad_block(second, count)) return VZ_E_PARAM;
    return guarded([&] {
        uint8_t* a = static_cast<uint8_t*>(first);
        uint8_t* b = static_cast<uint8_t*>(second);
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t t = a[i];
            a[i] = b[i];
            b[i] = t;
        }
        return 0u;
    });
}

/* STR_ADDBUFFER: copies bytes to a cursor and advances it.
 * Arguments: address of the destination cursor, source, byte count.
 * Result: 0, 87 for a refused address (the cursor's value included), or the
 *   fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_ADDBUFFER(void** cursor, const void* src, uint32_t count) {
    if (bad(cursor) || bad_block(src, count)) return VZ_E_PARAM;
    return guarded([&] {
        uint8_t* d = static_cast<uint8_t*>(*cursor);
        if (bad_block(d, count)) return VZ_E_PARAM;
        memcpy(d, src, count);
        *cursor = d + count;
        return 0u;
    });
}

/* STR_FILL / STR_FILLW: writes count copies of a byte (unit).
 * Result: the address after the last one written; 0 for a refused address. */
VZ_EXPORT void* VZ_CALL STR_FILL(void* dst, uint32_t byte, uint32_t count) {
    if (bad_block(dst, count)) return nullptr;
    return vz::guarded_ptr<void>([&] { return fill(static_cast<char*>(dst), char(byte), count); });
}
VZ_EXPORT wchar_t* VZ_CALL STR_FILLW(wchar_t* dst, uint32_t unit, uint32_t count) {
    if (bad_block(dst, count, 2)) return nullptr;
    return vz::guarded_ptr<wchar_t>([&] { return fill(dst, wchar_t(unit), count); });
}

/* STR_CMPMEM: compares two blocks. Result: 0 when equal, non-zero otherwise
 * (87 for a refused address, or the fault code). */
VZ_EXPORT uint32_t VZ_CALL STR_CMPMEM(const void* first, const void* second, uint32_t count) {
    if (bad_block(first, count) || bad_block(second, count)) return VZ_E_PARAM;
    return guarded([&] { return memcmp(first, second, count) ? 1u : 0u; });
}

/* ---- searching --------------------------------------------------------------- */

/* STR_BINSTR / STR_BINSTRW: first occurrence within count characters.
 * Result: its position counted from 1; 0 when absent or refused. */
VZ_EXPORT uint32_t VZ_CALL STR_BINSTR(const void* buffer, uint32_t count, uint32_t byte) {
    if (bad_block(buffer, count)) return 0;
    return guarded([&] { return find_first(static_cast<const char*>(buffer), count, char(byte)); });
}
VZ_EXPORT uint32_t VZ_CALL STR_BINSTRW(const wchar_t* buffer, uint32_t count, uint32_t unit) {
    if (bad_block(buffer, count, 2)) return 0;
    return guarded([&] { return find_first(buffer, count, wchar_t(unit)); });
}

/* STR_OUTSTR / STR_OUTSTRW: first occurrence at or after a start index.
 * Arguments: start index, buffer, character, buffer length.
 * Result: its index counted from 0; -1 when absent, when the start is not
 *   below the length, or for a refused address. */
VZ_EXPORT int32_t VZ_CALL STR_OUTSTR(uint32_t start, const void* buffer, uint32_t byte, uint32_t len) {
    if (bad_block(buffer, len) || start >= len) return -1;
    return int32_t(guarded([&] {
        uint32_t at = find_first(static_cast<const char*>(buffer) + start, len - start, char(byte));
        return at ? start + at - 1 : 0xFFFFFFFFu;
    }));
}
VZ_EXPORT int32_t VZ_CALL STR_OUTSTRW(uint32_t start, const wchar_t* buffer, uint32_t unit, uint32_t len) {
    if (bad_block(buffer, len, 2) || start >= len) return -1;
    return int32_t(guarded([&] {
        uint32_t at = find_first(buffer + start, len - start, wchar_t(unit));
        return at ? start + at - 1 : 0xFFFFFFFFu;
    }));
}

/* ---- editing --------------------------------------------------------------------- */

/* STR_REMOVE_CHAR / STR_REMOVE_CHARW: copies without every occurrence of a
 * character and terminates; source and destination may be the same.
 * Result: the new length; 0 for a refused address or a character of 0. */
VZ_EXPORT uint32_t VZ_CALL STR_REMOVE_CHAR(const char* src, char* dst, uint32_t ch) {
    if (bad(src) || bad(dst) || char(ch) == 0) return 0;
    return guarded([&] { return remove_char(src, dst, char(ch)); });
}
VZ_EXPORT uint32_t VZ_CALL STR_REMOVE_CHARW(const wchar_t* src, wchar_t* dst, uint32_t ch) {
    if (bad(src) || bad(dst) || wchar_t(ch) == 0) return 0;
    return guarded([&] { return remove_char(src, dst, wchar_t(ch)); });
}

/* STR_RSET / STR_RSETW: right-justifies into a field of width characters:
 * width minus the kept length spaces, the first min(length, width) characters,
 * a terminator. Result: 0; 87 for a refused address or width 0. */
VZ_EXPORT uint32_t VZ_CALL STR_RSET(const char* src, char* dst, uint32_t width) {
    if (bad(src) || bad_block(dst, uint64_t(width) + 1) || width == 0) return VZ_E_PARAM;
    return guarded([&] { return right_set(src, dst, width); });
}
VZ_EXPORT uint32_t VZ_CALL STR_RSETW(const wchar_t* src, wchar_t* dst, uint32_t width) {
    if (bad(src) || bad_block(dst, uint64_t(width) + 1, 2) || width == 0) return VZ_E_PARAM;
    return guarded([&] { return right_set(src, dst, width); });
}

/* STR_RTRIM / STR_RTRIMW: copies the first length characters without trailing
 * spaces (tabs stay) and terminates. Result: the trimmed length; 0 if refused. */
VZ_EXPORT uint32_t VZ_CALL STR_RTRIM(const char* src, char* dst, uint32_t len) {
    if (bad_block(src, len) || bad_block(dst, uint64_t(len) + 1)) return 0;
    return guarded([&] { return right_trim(src, dst, len); });
}
VZ_EXPORT uint32_t VZ_CALL STR_RTRIMW(const wchar_t* src, wchar_t* dst, uint32_t len) {
    if (bad_block(src, len, 2) || bad_block(dst, uint64_t(len) + 1, 2)) return 0;
    return guarded([&] { return right_trim(src, dst, len); });
}

/* STR_EDIT / STR_EDITW: edits a string in place in one pass (EDIT_ flags).
 * The string is not terminated again; callers use the length.
 * Result: the new length; 0 for flags 0 or a refused address. */
VZ_EXPORT uint32_t VZ_CALL STR_EDIT(char* s, uint32_t flags) {
    if (bad(s) || flags == 0) return 0;
    return guarded([&] { return edit(s, flags); });
}
VZ_EXPORT uint32_t VZ_CALL STR_EDITW(wchar_t* s, uint32_t flags) {
    if (bad(s) || flags == 0) return 0;
    return guarded([&] { return edit(s, flags); });
}
