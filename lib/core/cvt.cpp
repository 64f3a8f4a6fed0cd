// Number conversion exports: text parsing and writing. The digit work is in
// cvt_digits.cpp (reachable from other library code through cvt_int.h); the
// exports check addresses, enter the fault frame and call it.
#include <vezare/cvt.h>

#include "cvt_int.h"
#include "guard.h"

using vz::bad;
using vz::guarded;
using vz::guarded_ptr;

namespace {

template <class C> uint32_t parse_at(const C** pos, uint32_t* count, bool hex) {
    if (bad(pos) || bad(count)) return 0;
    return guarded([&] {
        if (bad(*pos)) return 0u;
        return hex ? vz::read_hex(*pos, *count) : vz::read_dec(*pos, *count);
    });
}

template <class C> uint32_t parse(const C* text, uint32_t count, bool hex) {
    if (vz::bad_block(text, count, sizeof(C))) return 0;
    return guarded([&] { return hex ? vz::read_hex(text, count) : vz::read_dec(text, count); });
}

// Runs a writer at *pos and advances the position.
template <class C, class W> C* write_at(C** pos, W writer) {
    if (bad(pos)) return nullptr;
    return guarded_ptr<C>([&]() -> C* {
        if (bad(*pos)) return nullptr;
        return *pos = writer(*pos);
    });
}

template <class C> uint32_t read_d64(const C* text, int64_t* result) {
    if (bad(text) || bad(result)) return VZ_E_PARAM;
    return guarded([&] {
        // The prefix counts characters; in 8-bit text it is one byte.
        using U = typename std::make_unsigned<C>::type;
        *result = vz::read_dec64(text + 1, U(text[0]));
        return 0u;
    });
}

template <class C> uint32_t read_flt(const C* text, double* result, uint32_t separator) {
    if (bad(text) || bad(result)) return VZ_E_PARAM;
    return guarded([&] {
        *result = vz::read_real(text, separator);
        return 0u;
    });
}

template <class C> uint32_t bytes_to_hex(const void* bytes, uint32_t count, C* out) {
    if (vz::bad_block(bytes, count) || vz::bad_block(out, uint64_t(count) * 2, sizeof(C))) return VZ_E_PARAM;
    return guarded([&] {
        const uint8_t* b = static_cast<const uint8_t*>(bytes);
        for (uint32_t i = 0; i < count; ++i) out = vz::put_hex(out, b[i], 2);
        return 0u;
    });
}

template <class C> uint32_t dec64_out(const int64_t* value, C* out) {
    if (bad(value) || bad(out)) return 0;
    return guarded([&] { return uint32_t(vz::put_dec64(out, *value) - out) * uint32_t(sizeof(C)); });
}

template <class C> uint32_t dec64_right(const int64_t* value, C* out, uint32_t width) {
    if (bad(value) || vz::bad_block(out, width, sizeof(C))) return VZ_E_PARAM;
    return guarded([&] {
        C text[vz::kDec64Max];
        uint32_t n = uint32_t(vz::put_dec64(text, *value) - text);
        uint32_t keep = n < width ? n : width;
        uint32_t pad = width - keep;
        for (uint32_t i = 0; i < pad; ++i) out[i] = C(' ');
        for (uint32_t i = 0; i < keep; ++i) out[pad + i] = text[i];
        return 0u;
    });
}

}  // namespace

/* ---- position helpers ------------------------------------------------------ */

/* CVT_ASCDEC / CVT_UNIDEC: reads an optionally negative decimal number.
 * Arguments: address of the text position, address of the remaining count;
 *   both end past what was read.
 * Result: the value modulo 2^32; 0 when nothing was read or an address is
 *   refused; the fault code after a fault. */
VZ_EXPORT uint32_t VZ_CALL CVT_ASCDEC(const char** pos, uint32_t* count) { return parse_at(pos, count, false); }
VZ_EXPORT uint32_t VZ_CALL CVT_UNIDEC(const wchar_t** pos, uint32_t* count) { return parse_at(pos, count, false); }

/* CVT_ASCHEX / CVT_UNIHEX: reads upper-case hexadecimal digits.
 * Arguments and result: as CVT_ASCDEC. */
VZ_EXPORT uint32_t VZ_CALL CVT_ASCHEX(const char** pos, uint32_t* count) { return parse_at(pos, count, true); }
VZ_EXPORT uint32_t VZ_CALL CVT_UNIHEX(const wchar_t** pos, uint32_t* count) { return parse_at(pos, count, true); }

/* CVT_HEXA8 .. CVT_HEXA64, CVT_HEXU8 .. CVT_HEXU64: fixed-width upper-case
 * hexadecimal of an 8, 16, 32 or 64-bit value.
 * Arguments: value, address of the output position (advanced past the text).
 * Result: the new position; 0 for a refused address. Nothing is terminated. */
VZ_EXPORT char* VZ_CALL CVT_HEXA8(uint32_t v, char** pos) {
    return write_at(pos, [&](char* o) { return vz::put_hex(o, v, 2); });
}
VZ_EXPORT char* VZ_CALL CVT_HEXA16(uint32_t v, char** pos) {
    return write_at(pos, [&](char* o) { return vz::put_hex(o, v, 4); });
}
VZ_EXPORT char* VZ_CALL CVT_HEXA32(uint32_t v, char** pos) {
    return write_at(pos, [&](char* o) { return vz::put_hex(o, v, 8); });
}
VZ_EXPORT char* VZ_CALL CVT_HEXA64(uint64_t v, char** pos) {
    return write_at(pos, [&](char* o) { return vz::put_hex(o, v, 16); });
}
VZ_EXPORT wchar_t* VZ_CALL CVT_HEXU8(uint32_t v, wchar_t** pos) {
    return write_at(pos, [&](wchar_t* o) { return vz::put_hex(o, v, 2); });
}
VZ_EXPORT wchar_t* VZ_CALL CVT_HEXU16(uint32_t v, wchar_t** pos) {
    return write_at(pos, [&](wchar_t* o) { return vz::put_hex(o, v, 4); });
}
VZ_EXPORT wchar_t* VZ_CALL CVT_HEXU32(uint32_t v, wchar_t** pos) {
    return write_at(pos, [&](wchar_t* o) { return vz::put_hex(o, v, 8); });
}
VZ_EXPORT wchar_t* VZ_CALL CVT_HEXU64(uint64_t v, wchar_t** pos) {
    return write_at(pos, [&](wchar_t* o) { return vz::put_hex(o, v, 16); });
}

/* CVT_DECA32 / CVT_DECU32: unsigned decimal, no leading zeros.
 * CVT_DECA32S / CVT_DECU32S: signed decimal.
 * Arguments: value, address of the output position (advanced past the text).
 * Result: the new position; 0 for a refused address. Nothing is terminated. */
VZ_EXPORT char* VZ_CALL CVT_DECA32(uint32_t v, char** pos) {
    return write_at(pos, [&](char* o) { return vz::put_dec32(o, v); });
}
VZ_EXPORT wchar_t* VZ_CALL CVT_DECU32(uint32_t v, wchar_t** pos) {
    return write_at(pos, [&](wchar_t* o) { return vz::put_dec32(o, v); });
}
VZ_EXPORT char* VZ_CALL CVT_DECA32S(int32_t v, char** pos) {
    return write_at(pos, [&](char* o) { return vz::put_dec32s(o, v); });
}
VZ_EXPORT wchar_t* VZ_CALL CVT_DECU32S(int32_t v, wchar_t** pos) {
    return write_at(pos, [&](wchar_t* o) { return vz::put_dec32s(o, v); });
}

/* ---- parsing ------------------------------------------------------------------ */

/* CVT_ASCD32 / CVT_UNID32, CVT_ASCH32 / CVT_UNIH32: CVT_ASCDEC and CVT_ASCHEX
 * over a text and a maximum count.
 * Result: the value; 0 for a refused address; the fault code after a fault. */
VZ_EXPORT uint32_t VZ_CALL CVT_ASCD32(const char* text, uint32_t count) { return parse(text, count, false); }
VZ_EXPORT uint32_t VZ_CALL CVT_UNID32(const wchar_t* text, uint32_t count) { return parse(text, count, false); }
VZ_EXPORT uint32_t VZ_CALL CVT_ASCH32(const char* text, uint32_t count) { return parse(text, count, true); }
VZ_EXPORT uint32_t VZ_CALL CVT_UNIH32(const wchar_t* text, uint32_t count) { return parse(text, count, true); }

/* CVT_ASCD64 / CVT_UNID64: reads a signed 64-bit decimal from length-prefixed
 * text.
 * Arguments: text whose first byte (unit) is its number of characters,
 *   address of the signed 64-bit result.
 * Result: 0, 87 for a refused address, or the fault code. */
VZ_EXPORT uint32_t VZ_CALL CVT_ASCD64(const char* text, int64_t* result) { return read_d64(text, result); }
VZ_EXPORT uint32_t VZ_CALL CVT_UNID64(const wchar_t* text, int64_t* result) { return read_d64(text, result); }

/* CVT_ASCFLT / CVT_UNIFLT: reads a real in plain decimal notation.
 * Arguments: zero-terminated text, address of the 64-bit real result, the
 *   decimal separator character.
 * Result: 0, 87 for a refused address, or the fault code. */
VZ_EXPORT uint32_t VZ_CALL CVT_ASCFLT(const char* text, double* result, uint32_t separator) {
    return read_flt(text, result, separator & 0xFF);
}
VZ_EXPORT uint32_t VZ_CALL CVT_UNIFLT(const wchar_t* text, double* result, uint32_t separator) {
    return read_flt(text, result, separator & 0xFFFF);
}

/* ---- writing ------------------------------------------------------------------ */

/* CVT_CNVHEX / CVT_CNVHEXW: bytes as pairs of upper-case hexadecimal digits.
 * Arguments: bytes, byte count, output (room for twice the count characters).
 * Result: 0, 87 for a refused address, or the fault code. No terminator. */
VZ_EXPORT uint32_t VZ_CALL CVT_CNVHEX(const void* bytes, uint32_t count, char* out) {
    return bytes_to_hex(bytes, count, out);
}
VZ_EXPORT uint32_t VZ_CALL CVT_CNVHEXW(const void* bytes, uint32_t count, wchar_t* out) {
    return bytes_to_hex(bytes, count, out);
}

/* CVT_DECA64 / CVT_DECU64: signed decimal of a 64-bit value.
 * Arguments: address of the value, output (room for 20 characters).
 * Result: bytes written; 0 for a refused address; the fault code after a
 *   fault. No terminator. */
VZ_EXPORT uint32_t VZ_CALL CVT_DECA64(const int64_t* value, char* out) { return dec64_out(value, out); }
VZ_EXPORT uint32_t VZ_CALL CVT_DECU64(const int64_t* value, wchar_t* out) { return dec64_out(value, out); }

/* CVT_DECA64R / CVT_DECU64R: signed decimal right-aligned in a field.
 * Arguments: address of the value, output, field width (characters for the
 *   8-bit form, bytes for the 16-bit form; an odd byte is not written).
 * Result: 0, 87 for a refused address, or the fault code. No terminator. */
VZ_EXPORT uint32_t VZ_CALL CVT_DECA64R(const int64_t* value, char* out, uint32_t width) {
    return dec64_right(value, out, width);
}
VZ_EXPORT uint32_t VZ_CALL CVT_DECU64R(const int64_t* value, wchar_t* out, uint32_t width) {
    return dec64_right(value, out, width / 2);
}

/* CVT_LTOA: unsigned decimal and a terminator.
 * Arguments: value, output (room for 11 bytes).
 * Result: 0, 87 for a refused address, or the fault code. */
VZ_EXPORT uint32_t VZ_CALL CVT_LTOA(uint32_t value, char* out) {
    if (bad(out)) return VZ_E_PARAM;
    return guarded([&] {
        *vz::put_dec32(out, value) = 0;
        return 0u;
    });
}

/* CVT_LTOW: unsigned decimal and a terminator, 16-bit text.
 * Arguments: value, output (room for 11 units).
 * Result: the address of the terminator; 0 for a refused address. */
VZ_EXPORT wchar_t* VZ_CALL CVT_LTOW(uint32_t value, wchar_t* out) {
    if (bad(out)) return nullptr;
    return guarded_ptr<wchar_t>([&] {
        wchar_t* end = vz::put_dec32(out, value);
        *end = 0;
        return end;
    });
}
