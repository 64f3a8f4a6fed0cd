// Digit writers and number readers, one template for both character widths.
// Decimal output writes two digits per division from a pair table; 64-bit
// values are cut into 8-digit chunks so that only the chunking needs the slow
// 64-bit division of a 32-bit processor.
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "cvt_int.h"

namespace {

struct DigitPairs {
    char d[200];
    constexpr DigitPairs() : d() {
        for (int i = 0; i < 100; ++i) {
            d[2 * i] = char('0' + i / 10);
            d[2 * i + 1] = char('0' + i % 10);
        }
    }
};
constexpr DigitPairs kPairs;
constexpr char kHex[] = "0123456789ABCDEF";

// The two hexadecimal digits of every byte.
struct HexPairs {
    char d[512];
    constexpr HexPairs() : d() {
        for (int i = 0; i < 256; ++i) {
            d[2 * i] = kHex[i >> 4];
            d[2 * i + 1] = kHex[i & 15];
        }
    }
};
constexpr HexPairs kHexPairs;

// Powers of ten that decide the length of a 32-bit decimal.
constexpr uint32_t kPow10[] = {10u, 100u, 1000u, 10000u, 100000u, 1000000u,
                               10000000u, 100000000u, 1000000000u};

inline unsigned dec_length(uint32_t v) {
    unsigned n = 1;
    while (n < 10 && v >= kPow10[n - 1]) ++n;
    return n;
}

// Two digits from the pair table; 8-bit output takes them in one store.
template <class C> inline void put_pair(C* p, unsigned v) {
    if constexpr (sizeof(C) == 1) {
        memcpy(p, kPairs.d + 2 * v, 2);
    } else {
        p[0] = C(kPairs.d[2 * v]);
        p[1] = C(kPairs.d[2 * v + 1]);
    }
}

// Writes the digits of v ending at end; returns where they start.
template <class C> inline C* put_digits_back(C* end, uint32_t v) {
    C* p = end;
    while (v >= 100) {
        unsigned q = v / 100;
        p -= 2;
        put_pair(p, v - q * 100);
        v = q;
    }
    if (v >= 10) {
        p -= 2;
        put_pair(p, v);
    } else {
        *--p = C('0' + v);
    }
    return p;
}

template <class C> C* dec32(C* out, uint32_t v) {
    unsigned n = dec_length(v);
    put_digits_back(out + n, v);
    return out + n;
}

// Exactly n digits (n is at least the value's length): zeros in front.
template <class C> C* dec_fixed(C* out, uint32_t v, unsigned n) {
    C* p = put_digits_back(out + n, v);
    while (p > out) *--p = C('0');
    return out + n;
}

template <class C> C* dec64u(C* out, uint64_t v) {
    if (v <= 0xFFFFFFFFu) return dec32(out, uint32_t(v));
    // At most 20 digits: a head of up to 4 and two 8-digit chunks, or a head
    // of up to 8 and one chunk.
    uint32_t chunks[2];
    unsigned k = 0;
    while (v > 0xFFFFFFFFu) {
        chunks[k++] = uint32_t(v % 100000000u);
        v /= 100000000u;
    }
    out = dec32(out, uint32_t(v));
    while (k) {
        out = dec_fixed(out, chunks[--k], 8);
    }
    return out;
}

// "-" for a negative value, then the magnitude (exact for the most negative).
template <class C, class S> C* dec_signed(C* out, S v) {
    using U = std::make_unsigned_t<S>;
    U mag = U(v);
    if (v < 0) {
        *out++ = C('-');
        mag = U(0) - mag;
    }
    if constexpr (sizeof(S) == 8)
        return dec64u(out, mag);
    else
        return dec32(out, mag);
}

// Writes the low digits hexadecimal digits of v (at most 8) ending at end,
// a byte at a time.
template <class C> inline void hex_back(C* end, uint32_t v, unsigned digits) {
    C* p = end;
    for (unsigned k = digits / 2; k; --k, v >>= 8) {
        p -= 2;
        if constexpr (sizeof(C) == 1) {
            memcpy(p, kHexPairs.d + 2 * (v & 255), 2);
        } else {
            p[0] = C(kHexPairs.d[2 * (v & 255)]);
            p[1] = C(kHexPairs.d[2 * (v & 255) + 1]);
        }
    }
    if (digits & 1) p[-1] = C(kHex[v & 15]);
}

template <class C> C* hex(C* out, uint64_t v, unsigned digits) {
    if (digits > 8) {
        hex_back(out + (digits - 8), uint32_t(v >> 32), digits - 8);
        out += digits - 8;
        digits = 8;
    }
    hex_back(out + digits, uint32_t(v), digits);
    return out + digits;
}

template <class C> inline unsigned unit(C c) {
    using U = typename std::make_unsigned<C>::type;
    return unsigned(U(c));
}

template <class C> uint32_t dec_read(const C*& pos, uint32_t& count) {
    const C* p = pos;
    uint32_t left = count;
    bool negative = false;
    if (left && unit(*p) == '-') {
        negative = true;
        ++p;
        --left;
    }
    if (!left || unit(*p) - '0' > 9u) return 0;  // no digit: nothing consumed
    uint32_t v = 0;
    for (unsigned d; left && (d = unit(*p) - '0') <= 9u; ++p, --left) v = v * 10 + d;
    pos = p;
    count = left;
    return negative ? 0 - v : v;
}

inline unsigned hex_value(unsigned c) {
    if (c - '0' <= 9u) return c - '0';
    if (c - 'A' <= 5u) return c - 'A' + 10;
    return 16;
}

template <class C> uint32_t hex_read(const C*& pos, uint32_t& count) {
    const C* p = pos;
    uint32_t left = count;
    uint32_t v = 0;
    for (unsigned d; left && (d = hex_value(unit(*p))) < 16; ++p, --left) v = v << 4 | d;
    pos = p;
    count = left;
    return v;
}

template <class C> int64_t dec64_read(const C* p, uint32_t count) {
    constexpr uint64_t kIndefinite = 0x8000000000000000u;
    bool negative = false;
    if (count && unit(*p) == '-') {
        negative = true;
        ++p;
        --count;
    }
    uint64_t v = 0;
    bool overflow = false;
    for (unsigned d; count && (d = unit(*p) - '0') <= 9u; ++p, --count) {
        if (v > (kIndefinite - d) / 10) overflow = true;  // past 2^63
        else v = v * 10 + d;
    }
    // 2^63 itself is only in range as a negative value, where it is the same
    // bit pattern as the out-of-range answer.
    if (overflow || (v == kIndefinite && !negative)) return int64_t(kIndefinite);
    return negative ? int64_t(0 - v) : int64_t(v);
}

// Digits are gathered exactly while they fit a 64-bit integer (19 of them);
// further integer digits only raise the scale, further decimals are below
// the precision of the result and are passed over.
template <class C> double real_read(const C* p, uint32_t separator) {
    bool negative = false;
    if (unit(*p) == '-') {
        negative = true;
        ++p;
    }
    uint64_t mantissa = 0;
    int64_t scale = 0;  // power of ten to apply to the mantissa
    bool in_fraction = false;
    for (;; ++p) {
        unsigned c = unit(*p);
        if (c == 0) break;
        if (c == separator) {
            if (in_fraction) break;  // a second separator ends the number
            in_fraction = true;
            continue;
        }
        unsigned d = c - '0';
        if (d > 9) break;
        if (mantissa < 1000000000000000000u) {
            mantissa = mantissa * 10 + d;
            if (in_fraction) --scale;
        } else if (!in_fraction) {
            ++scale;
        }
    }
    long double v = (long double)mantissa;
    if (mantissa && scale) {
        long double power = 1;
        long double base = 10;
        for (uint64_t e = uint64_t(scale < 0 ? -scale : scale); e; e >>= 1, base *= base)
            if (e & 1) power *= base;
        v = scale < 0 ? v / power : v * power;
    }
    double r = double(v);
    return negative ? -r : r;
}

}  // namespace

namespace vz {

char* put_dec32(char* out, uint32_t value) { return dec32(out, value); }
wchar_t* put_dec32(wchar_t* out, uint32_t value) { return dec32(out, value); }
char* put_dec32s(char* out, int32_t value) { return dec_signed(out, value); }
wchar_t* put_dec32s(wchar_t* out, int32_t value) { return dec_signed(out, value); }
char* put_dec64u(char* out, uint64_t value) { return dec64u(out, value); }
wchar_t* put_dec64u(wchar_t* out, uint64_t value) { return dec64u(out, value); }
char* put_dec64(char* out, int64_t value) { return dec_signed(out, value); }
wchar_t* put_dec64(wchar_t* out, int64_t value) { return dec_signed(out, value); }
char* put_dec_fixed(char* out, uint32_t value, unsigned digits) { return dec_fixed(out, value, digits); }
wchar_t* put_dec_fixed(wchar_t* out, uint32_t value, unsigned digits) { return dec_fixed(out, value, digits); }
char* put_hex(char* out, uint64_t value, unsigned digits) { return hex(out, value, digits); }
wchar_t* put_hex(wchar_t* out, uint64_t value, unsigned digits) { return hex(out, value, digits); }

uint32_t read_dec(const char*& pos, uint32_t& count) { return dec_read(pos, count); }
uint32_t read_dec(const wchar_t*& pos, uint32_t& count) { return dec_read(pos, count); }
uint32_t read_hex(const char*& pos, uint32_t& count) { return hex_read(pos, count); }
uint32_t read_hex(const wchar_t*& pos, uint32_t& count) { return hex_read(pos, count); }
int64_t read_dec64(const char* text, uint32_t count) { return dec64_read(text, count); }
int64_t read_dec64(const wchar_t* text, uint32_t count) { return dec64_read(text, count); }
double read_real(const char* text, uint32_t separator) { return real_read(text, separator); }
double read_real(const wchar_t* text, uint32_t separator) { return real_read(text, separator); }

// Rounds half to even without depending on the processor's rounding mode.
// x - floor(x) is exact for every double, so the tie test is exact too.
static double round_even(double x) {
    double f = floor(x);
    double frac = x - f;
    if (frac > 0.5 || (frac == 0.5 && fmod(f, 2.0) != 0)) f += 1;
    return f;
}

int32_t round_i32(double value) {
    double r = round_even(value);
    if (!(r >= -2147483648.0 && r < 2147483648.0)) return INT32_MIN;  // NaN too
    return int32_t(r);
}

int64_t round_i64(double value) {
    double r = round_even(value);
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return INT64_MIN;
    return int64_t(r);
}

}  // namespace vz
