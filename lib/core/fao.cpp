// The formatter: copies a control string to the output and replaces each
// directive ("!" and what follows) with a formatted argument. One engine for
// both widths: CVT_FAO reads an 8-bit control string that ends at its zero
// byte and writes 8-bit text; CVT_FUO reads a 16-bit counted control string
// and writes 16-bit text.
//
// The state of a call (positions, argument cursor, width, flags, precision,
// locale word) lives in that call's own frame, so a directive may call the
// formatter again on the same thread (the date directives do) and find its
// own state as it left it when the inner call returns, by a fault or not.
#include <vezare/cvt.h>
#include <stdarg.h>
#include <string.h>

#include <type_traits>

#include "cvt_int.h"
#include "fao.h"
#include "guard.h"
#include "strcvt.h"
#include "sys/ver_int.h"

namespace vz {
FaoDateWriter fao_date_writer = dtr::fao_date_text;
}  // namespace vz

namespace {

using vz::bad;

enum : uint32_t { kRight = 1, kIndirect = 2 };

template <class C> struct Fao {
    const C* p;          // control string position
    const C* end;        // 16-bit: end of the counted text (8-bit text ends at its zero)
    C* out;              // output position
    const uint32_t* args;
    uint32_t next;       // index of the next argument slot
    uint32_t count;      // argument slots in all
    uint32_t width;      // 0: none
    uint32_t flags;      // kRight, kIndirect
    int32_t precision;
    uint32_t locale;     // locale word, taken when a directive first needs it
};

// The current control character, or -1 at the end of the control string.
template <class C> inline int cur(const Fao<C>& f) {
    if constexpr (sizeof(C) == 1) {
        uint8_t c = uint8_t(*f.p);
        return c ? int(c) : -1;
    } else {
        return f.p < f.end ? int(uint16_t(*f.p)) : -1;
    }
}

inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

template <class C> uint32_t read_decimal(Fao<C>& f, bool& any) {
    uint32_t v = 0;
    for (int c; is_digit(c = cur(f)); ++f.p) {
        v = v * 10 + uint32_t(c - '0');
        any = true;
    }
    return v;
}

template <class C> inline bool take(Fao<C>& f, uint32_t& v) {
    if (f.next >= f.count) return false;
    v = f.args[f.next++];
    return true;
}

// After "#": the next argument, or after "#&" the 32-bit value it points at.
template <class C> bool arg_number(Fao<C>& f, uint32_t& v) {
    bool by_address = cur(f) == '&';
    if (by_address) ++f.p;
    if (!take(f, v)) return false;
    if (by_address) {
        if (bad(reinterpret_cast<const void*>(v))) return false;
        v = *reinterpret_cast<const uint32_t*>(v);
    }
    return true;
}

// The argument of a B, W or L directive: the slot itself, or with "@" the
// value of that size at the address it holds.
template <class C> bool int_arg(Fao<C>& f, uint32_t bytes, uint32_t& v) {
    if (!take(f, v)) return false;
    if (f.flags & kIndirect) {
        const void* at = reinterpret_cast<const void*>(v);
        if (bad(at)) return false;
        v = bytes == 1 ? *static_cast<const uint8_t*>(at)
          : bytes == 2 ? *static_cast<const uint16_t*>(at)
                       : *static_cast<const uint32_t*>(at);
    }
    return true;
}

// The argument of a directive that always takes an address.
template <class C, class T> bool addr_arg(Fao<C>& f, const T*& at) {
    uint32_t v;
    if (!take(f, v) || bad(reinterpret_cast<const void*>(v))) return false;
    at = reinterpret_cast<const T*>(v);
    return true;
}

// The user's locale word, asked for once per call.
template <class C> uint32_t locale_word(Fao<C>& f) {
    if (!f.locale) f.locale = vz::locale_word_of(0);
    return f.locale;
}

// ---- output ----------------------------------------------------------------

// Copies n characters; 8-bit sources widen byte by byte, without a code page.
// Fields are short: plain loops beat a call to the runtime's block copy.
template <class C, class S> inline void put(Fao<C>& f, const S* s, uint32_t n) {
    C* o = f.out;
    if (sizeof(C) == sizeof(S) && n > 32) {
        memcpy(o, s, n * sizeof(C));
    } else {
        for (uint32_t i = 0; i < n; ++i) o[i] = C(std::make_unsigned_t<S>(s[i]));
    }
    f.out = o + n;
}

template <class C> inline void repeat(Fao<C>& f, C c, uint32_t n) {
    C* o = f.out;
    if (sizeof(C) == 1 && n > 32) {
        memset(o, c, n);
    } else {
        for (uint32_t i = 0; i < n; ++i) o[i] = c;
    }
    f.out = o + n;
}

// Field alignment: no width keeps the text; a shorter text is padded after
// it (before it when right-aligned); a longer one keeps its first width
// characters.
template <class C, class S> void aligned(Fao<C>& f, const S* s, uint32_t n) {
    const uint32_t w = f.width;
    if (!w) return put(f, s, n);
    if (n >= w) return put(f, s, w);
    if (f.flags & kRight) {
        repeat(f, C(' '), w - n);
        put(f, s, n);
    } else {
        put(f, s, n);
        repeat(f, C(' '), w - n);
    }
}

// Z: always right-aligned with zeros; a sign stays in front of them.
template <class C> void zero_filled(Fao<C>& f, const char* s, uint32_t n) {
    uint32_t w = f.width;
    if (!w) return put(f, s, n);
    if (n >= w) return put(f, s, w);
    if (*s == '-') {
        put(f, s, 1);
        ++s;
        --n;
        --w;
    }
    repeat(f, C('0'), w - n);
    put(f, s, n);
}

// Length of a zero-terminated string, not looking further than limit.
template <class S> uint32_t bounded_length(const S* s, uint32_t limit) {
    uint32_t n = 0;
    while (n < limit && s[n]) ++n;
    return n;
}

// ---- directives --------------------------------------------------------------

// "!U", "!S", "!Z", "!X" with their size letter.
template <class C> uint32_t number(Fao<C>& f, int letter, int size) {
    char buf[48];  // 20 at most; room keeps the block copy path clear of the bounds check
    char* end;
    if (size == 'Q') {
        const uint8_t* at;
        if (!addr_arg(f, at)) return VZ_E_PARAM;
        int64_t q;
        memcpy(&q, at, 8);
        end = letter == 'X' ? vz::put_hex(buf, uint64_t(q), 16) : vz::put_dec64(buf, q);
    } else {
        const uint32_t bytes = size == 'B' ? 1 : size == 'W' ? 2 : 4;
        uint32_t v;
        if (!int_arg(f, bytes, v)) return VZ_E_PARAM;
        if (bytes < 4) v &= (1u << (8 * bytes)) - 1;
        if (letter == 'X') {
            end = vz::put_hex(buf, v, bytes * 2);
        } else if (letter == 'S') {
            const uint32_t sign = 1u << (8 * bytes - 1);
            end = vz::put_dec32s(buf, int32_t((v ^ sign) - sign));  // sign-extend the low bytes
        } else {
            end = vz::put_dec32(buf, v);
        }
    }
    const uint32_t n = uint32_t(end - buf);
    if (letter == 'Z')
        zero_filled(f, buf, n);
    else
        aligned(f, buf, n);
    return 0;
}

// "!AZ", "!AC", "!AD" (8-bit text) and "!WZ", "!WC", "!WD" (16-bit text).
template <class C, class S> uint32_t text(Fao<C>& f, int form) {
    const S* s;
    uint32_t n;
    if (form == 'D') {
        const uint32_t* desc;
        if (!addr_arg(f, desc)) return VZ_E_PARAM;
        n = desc[0];
        s = reinterpret_cast<const S*>(desc[1]);
        if (n && bad(s)) return VZ_E_PARAM;
    } else {
        if (!addr_arg(f, s)) return VZ_E_PARAM;
        if (form == 'C') {
            uint32_t first = std::make_unsigned_t<S>(*s);
            if (!first) return VZ_E_PARAM;  // a counted string counts at least 1
            n = first - 1;
            ++s;
        } else if (sizeof(C) < sizeof(S)) {
            n = bounded_length(s, 2 * 260 + 2);  // no more can convert into 260 bytes
        } else if (!f.width) {
            // The common case: copy up to the terminator in one pass.
            C* o = f.out;
            for (S c; (c = *s) != 0; ++s) *o++ = C(std::make_unsigned_t<S>(c));
            f.out = o;
            return 0;
        } else {
            n = bounded_length(s, f.width);
        }
    }
    if constexpr (sizeof(C) < sizeof(S)) {
        // 16-bit text into 8-bit output: the code page of the locale word.
        char narrow[260];
        n = vz::narrow_bounded(locale_word(f) >> 16, 0, s, n, narrow, sizeof(narrow));
        aligned(f, narrow, n);
    } else {
        aligned(f, s, n);
    }
    return 0;
}

template <class C> uint32_t real(Fao<C>& f, int size) {
    const uint8_t* at;
    if (!addr_arg(f, at)) return VZ_E_PARAM;
    double v;
    if (size == 'S') {
        float s;
        memcpy(&s, at, 4);
        v = s;
    } else {
        memcpy(&v, at, 8);
    }
    char buf[vz::kFaoRealMax];
    uint32_t n = vz::fao_real(buf, v, size == 'S' ? 7 : 16, f.precision);
    aligned(f, buf, n);
    return 0;
}

template <class C> uint32_t guid(Fao<C>& f) {
    const uint8_t* g;
    if (!addr_arg(f, g)) return VZ_E_PARAM;
    C* o = f.out;
    f.out = vz::guid_text(o, g, true, false);
    return 0;
}

// "!D1" to "!D6": the arguments are taken here, the text comes from the
// date writer. The 16-bit formatter lets it write into a 144-byte work buffer
// and widens the text.
template <class C> uint32_t date(Fao<C>& f, uint32_t which) {
    vz::FaoDate d{which, 0, (f.flags & kIndirect) != 0, 0, 0};
    if (!take(f, d.argument)) return VZ_E_PARAM;
    if (which >= 5 && !take(f, d.picture)) return VZ_E_PARAM;
    vz::FaoDateWriter writer = vz::fao_date_writer;
    if (!writer) return VZ_E_PARAM;
    d.locale_word = locale_word(f);
    if constexpr (sizeof(C) == 1) {
        uint32_t n = writer(d, f.out, 0);
        if (n) f.out += n - 1;  // the next character overwrites the terminator
    } else {
        char work[144];
        uint32_t n = writer(d, work, sizeof(work));
        if (n > sizeof(work)) n = sizeof(work);
        if (n) put(f, work, n - 1);
    }
    return 0;
}

// A text of a choice or mask construct, up to the next "%" (left current);
// "!" and any character writes that character. False: the control string
// ended first.
template <class C> bool construct_text(Fao<C>& f, bool write) {
    C* o = f.out;
    for (int c; (c = cur(f)) != '%'; ++f.p) {
        if (c < 0) return false;
        if (c == '!') {
            ++f.p;
            if ((c = cur(f)) < 0) return false;
        }
        if (write) *o++ = C(c);
    }
    f.out = o;
    return true;
}

// "!n%C text %m C text ... %E text %F": the first case whose number equals
// the argument has its text written; otherwise the else text, if any.
template <class C> uint32_t choice(Fao<C>& f) {
    int32_t want = (f.flags & kRight) ? -int32_t(f.width) : int32_t(f.width);
    uint32_t v;
    if (!int_arg(f, 4, v)) return VZ_E_PARAM;
    bool done = false;
    for (;;) {
        bool hit = !done && int32_t(v) == want;
        if (!construct_text(f, hit)) return VZ_E_PARAM;
        done = done || hit;
        ++f.p;  // the "%"
        int c = cur(f);
        if (c == 'F') {
            ++f.p;
            return 0;
        }
        if (c == 'E') {
            ++f.p;
            if (!construct_text(f, !done)) return VZ_E_PARAM;
            ++f.p;
            if (cur(f) != 'F') return VZ_E_PARAM;
            ++f.p;
            return 0;
        }
        bool neg = c == '-';
        if (neg) ++f.p;
        bool any = false;
        uint32_t n = read_decimal(f, any);
        if (!any || cur(f) != 'C') return VZ_E_PARAM;
        ++f.p;
        want = neg ? -int32_t(n) : int32_t(n);
    }
}

inline int hex_value(int c) { return is_digit(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1; }

// "!%M ignored %mask letter text ... %F": every clause whose condition holds
// is written: M all bits of the mask set, X any, N none. "%F" ends the
// construct before any mask is read, so the text after it is ordinary text
// whatever it starts with (a mask whose first digit is F is written with a
// leading 0). A clause with another letter ends the construct too.
template <class C> uint32_t mask(Fao<C>& f) {
    uint32_t v;
    if (!int_arg(f, 4, v)) return VZ_E_PARAM;
    if (!construct_text(f, false)) return VZ_E_PARAM;
    for (;;) {
        ++f.p;  // the "%"
        if (cur(f) == 'F') {
            ++f.p;
            return 0;
        }
        uint32_t m = 0;
        for (int d; (d = hex_value(cur(f))) >= 0; ++f.p) m = (m << 4) | uint32_t(d);
        int c = cur(f);
        if (c == 'M' || c == 'X' || c == 'N') {
            ++f.p;
            bool holds = c == 'M' ? (v & m) == m : c == 'X' ? (v & m) != 0 : (v & m) == 0;
            if (!construct_text(f, holds)) return VZ_E_PARAM;
            continue;
        }
        return c < 0 ? VZ_E_PARAM : 0;
    }
}

// One directive, from just after its "!".
template <class C> uint32_t directive(Fao<C>& f) {
    f.width = 0;
    f.flags = 0;
    f.precision = 0;

    // Width: "#" / "#&" from the arguments, or an optional "-" and digits.
    bool had_width = false;
    if (cur(f) == '#') {
        ++f.p;
        uint32_t v;
        if (!arg_number(f, v)) return VZ_E_PARAM;
        if (int32_t(v) < 0) {
            f.flags |= kRight;
            v = 0 - v;
        }
        f.width = v;
        had_width = true;
    } else {
        bool neg = cur(f) == '-';
        if (neg) ++f.p;
        f.width = read_decimal(f, had_width);
        if (neg && f.width) f.flags |= kRight;
    }
    // Precision; the 16-bit formatter looks for it only after a width.
    if ((sizeof(C) == 1 || had_width) && cur(f) == '.') {
        ++f.p;
        uint32_t v = 0;
        if (cur(f) == '#') {
            ++f.p;
            if (!arg_number(f, v)) return VZ_E_PARAM;
        } else {
            bool any = false;
            v = read_decimal(f, any);
        }
        f.precision = int32_t(v);
    }
    if (cur(f) == '@') {
        ++f.p;
        f.flags |= kIndirect;
    }

    const int letter = cur(f);
    if (letter < ' ' || letter > 255) return VZ_E_PARAM;  // the end of the text included
    ++f.p;
    switch (letter) {
    case '\\': {
        uint32_t n = f.width ? f.width : 1;
        C* o = f.out;
        for (uint32_t i = 0; i < n; ++i) {
            o[0] = C('\r');
            o[1] = C('\n');
            o += 2;
        }
        f.out = o;
        return 0;
    }
    case 'T':
        repeat(f, C('\t'), f.width ? f.width : 1);
        return 0;
    case 'F':
        repeat(f, C(f.precision), f.width);
        return 0;
    case '<':
        if (!f.next) return VZ_E_PARAM;  // nothing to step back to
        --f.next;
        return 0;
    case 'G':
        return guid(f);
    default:
        break;
    }

    // Directives with a qualifier.
    const int q = cur(f);
    if (q < 0) return VZ_E_PARAM;
    ++f.p;
    switch (letter) {
    case 'U':
    case 'S':
    case 'Z':
    case 'X':
        if (q != 'B' && q != 'W' && q != 'L' && q != 'Q') return VZ_E_PARAM;
        return number(f, letter, q);
    case 'A':
    case 'W':
        if (q != 'Z' && q != 'C' && q != 'D') return VZ_E_PARAM;
        return letter == 'A' ? text<C, char>(f, q) : text<C, wchar_t>(f, q);
    case 'R':
        if (q != 'S' && q != 'D') return VZ_E_PARAM;
        return real(f, q);
    case 'L': {
        uint32_t ignored;
        return q == 'D' && take(f, ignored) ? 0 : VZ_E_PARAM;
    }
    case 'D':
        if (q < '1' || q > '6') return VZ_E_PARAM;
        return date(f, uint32_t(q - '0'));
    case '%':
        return q == 'C' ? choice(f) : q == 'M' ? mask(f) : VZ_E_PARAM;
    default:
        return VZ_E_PARAM;
    }
}

// The main loop: literal text is copied until a "!" or the end.
template <class C> uint32_t run(Fao<C>& f) {
    for (;;) {
        const C* p = f.p;
        C* o = f.out;
        if constexpr (sizeof(C) == 1) {
            char c;
            while ((c = *p) != '!' && c) {
                *o++ = c;
                ++p;
            }
            f.p = p;
            f.out = o;
            if (!c) return 0;
        } else {
            const C* end = f.end;
            while (p < end && *p != L'!') *o++ = *p++;
            f.p = p;
            f.out = o;
            if (p == end) return 0;
        }
        ++f.p;
        if (uint32_t r = directive(f)) return r;
    }
}

uint32_t format8(char* out, uint32_t* length, const char* control, const uint32_t* args, uint32_t count) {
    if (bad(control)) return VZ_E_PARAM;
    Fao<char> f{control, nullptr, out, args, 0, count, 0, 0, 0, 0};
    if (uint32_t r = run(f)) return r;
    *f.out++ = 0;
    *length = uint32_t(f.out - out);
    return 0;
}

uint32_t format16(wchar_t* out, uint32_t* length, const wchar_t* control, const uint32_t* args, uint32_t count) {
    if (bad(control)) return VZ_E_PARAM;
    uint32_t first = uint16_t(control[0]);
    if (!first) return VZ_E_PARAM;  // not a counted string
    Fao<wchar_t> f{control + 1, control + first, out, args, 0, count, 0, 0, 0, 0};
    if (uint32_t r = run(f)) return r;
    *length = uint32_t(f.out - out) * 2;
    return 0;
}

// The variadic entry points hand on their own argument list as the slots:
// every argument is one 32-bit slot on the stack.
static_assert(std::is_pointer<va_list>::value && sizeof(void*) == 4, "arguments are 32-bit stack slots");
inline const uint32_t* slots(va_list ap) { return reinterpret_cast<const uint32_t*>(ap); }

}  // namespace

/* ---- formatted output --------------------------------------------------------- */

/* CVT_FAO: formats an 8-bit control string into 8-bit text and terminates it.
 * Arguments: output buffer (sized by the caller for the longest text), address
 *   that receives the length (text and terminator), argument block: 32-bit
 *   slots holding the argument count, the control string, then the arguments.
 * Result: 0; 87 for a refused address, a malformed directive or construct, a
 *   missing argument or a refused argument address, with the output holding
 *   what was written so far, unterminated, and the length not stored; or the
 *   fault code of an unreadable argument or control string. */
VZ_EXPORT uint32_t VZ_CALL CVT_FAO(char* out, uint32_t* length, const uint32_t* block) {
    if (bad(out) || bad(length) || bad(block)) return VZ_E_PARAM;
    return vz::guarded([&] {
        return format8(out, length, reinterpret_cast<const char*>(block[1]), block + 2, block[0]);
    });
}

/* CVT_FAOV: CVT_FAO with the argument count, control string and arguments as
 * its own arguments (one 32-bit slot each). Results as CVT_FAO. */
VZ_EXPORT uint32_t VZ_CDECL CVT_FAOV(char* out, uint32_t* length, uint32_t count, const char* control, ...) {
    if (bad(out) || bad(length) || bad(control)) return VZ_E_PARAM;
    va_list ap;
    va_start(ap, control);
    uint32_t r = vz::guarded([&] { return format8(out, length, control, slots(ap), count); });
    va_end(ap);
    return r;
}

/* CVT_FUO: formats a 16-bit counted control string into 16-bit text, without
 * a terminator. Arguments: output buffer, address that receives the length in
 *   bytes, argument block whose control string is a counted string.
 * Result: as CVT_FAO (a control string whose first unit is 0 is refused). */
VZ_EXPORT uint32_t VZ_CALL CVT_FUO(wchar_t* out, uint32_t* length, const uint32_t* block) {
    if (bad(out) || bad(length) || bad(block)) return VZ_E_PARAM;
    return vz::guarded([&] {
        return format16(out, length, reinterpret_cast<const wchar_t*>(block[1]), block + 2, block[0]);
    });
}

/* CVT_FUOV: CVT_FUO with the argument count, counted control string and
 * arguments as its own arguments. Results as CVT_FUO. */
VZ_EXPORT uint32_t VZ_CDECL CVT_FUOV(wchar_t* out, uint32_t* length, uint32_t count, const wchar_t* control, ...) {
    if (bad(out) || bad(length) || bad(control)) return VZ_E_PARAM;
    va_list ap;
    va_start(ap, control);
    uint32_t r = vz::guarded([&] { return format16(out, length, control, slots(ap), count); });
    va_end(ap);
    return r;
}

/* CVT_FUOVC: formats like CVT_FUOV into the buffer after its first unit and
 * makes the buffer a counted string (first unit: units plus one; a zero unit
 * after the text). Arguments: output buffer, argument count, counted control
 *   string, arguments. Result: 0, or as CVT_FUO; 87 also for a text longer than
 *   65534 units. */
VZ_EXPORT uint32_t VZ_CDECL CVT_FUOVC(wchar_t* out, uint32_t count, const wchar_t* control, ...) {
    if (bad(out) || bad(control)) return VZ_E_PARAM;
    va_list ap;
    va_start(ap, control);
    uint32_t r = vz::guarded([&] {
        uint32_t bytes = 0;
        uint32_t e = format16(out + 1, &bytes, control, slots(ap), count);
        return e ? e : vz::make_counted(out, bytes);
    });
    va_end(ap);
    return r;
}
