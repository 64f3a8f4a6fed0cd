// The formatter's own number output: decimal and hexadecimal integers and
// decimal reals, as 8-bit characters that the 16-bit formatter widens.
#include <string.h>

#include "fao.h"

namespace vz {
namespace {

struct Pairs {
    char d[200];
};
constexpr Pairs make_pairs() {
    Pairs p{};
    for (int i = 0; i < 100; ++i) {
        p.d[2 * i] = char('0' + i / 10);
        p.d[2 * i + 1] = char('0' + i % 10);
    }
    return p;
}
constexpr Pairs kPairs = make_pairs();

uint32_t digits32(uint32_t v) {
    uint32_t n = 1;
    for (uint32_t limit = 10; n < 10 && v >= limit; limit *= 10) ++n;
    return n;
}

// Writes the n digits of v ending at out + n, two at a time from the back.
void fill_back32(char* out, uint32_t n, uint32_t v) {
    char* p = out + n;
    while (v >= 100) {
        uint32_t q = v / 100, r = v - q * 100;
        p -= 2;
        memcpy(p, kPairs.d + 2 * r, 2);
        v = q;
    }
    if (v >= 10) {
        p -= 2;
        memcpy(p, kPairs.d + 2 * v, 2);
    } else {
        *--p = char('0' + v);
    }
}

uint32_t dec64u(char* out, uint64_t v) {
    if (v >> 32 == 0) return fao_dec32(out, uint32_t(v));
    // Split into a high part and nine low digits, twice at most, so that the
    // divisions stay 32-bit after the first.
    const uint32_t e9 = 1000000000u;
    uint64_t hi = v / e9;
    uint32_t lo = uint32_t(v - hi * e9);
    uint32_t n = dec64u(out, hi);
    fill_back32(out + n, 9, lo);
    // fill_back32 stops at the value's own digits: pad the nine with zeros.
    uint32_t used = digits32(lo);
    memset(out + n, '0', 9 - used);
    return n + 9;
}

// Digits of an integer too large for 64 bits: m * 2^e, in base 10^9 limbs.
uint32_t dec_big(char* out, uint64_t m, int e) {
    uint32_t limb[40];  // 2^1024 has 309 digits: 35 limbs
    uint32_t count = 0;
    for (uint64_t x = m; x; x /= 1000000000u) limb[count++] = uint32_t(x % 1000000000u);
    while (e > 0) {
        int s = e < 29 ? e : 29;
        e -= s;
        uint64_t carry = 0;
        for (uint32_t i = 0; i < count; ++i) {
            uint64_t t = (uint64_t(limb[i]) << s) + carry;
            limb[i] = uint32_t(t % 1000000000u);
            carry = t / 1000000000u;
        }
        while (carry) {
            limb[count++] = uint32_t(carry % 1000000000u);
            carry /= 1000000000u;
        }
    }
    uint32_t n = fao_dec32(out, limb[count - 1]);
    for (uint32_t i = count - 1; i-- > 0;) {
        uint32_t used = digits32(limb[i]);
        memset(out + n, '0', 9 - used);
        fill_back32(out + n, 9, limb[i]);
        n += 9;
    }
    return n;
}

}  // namespace

uint32_t fao_dec32(char* out, uint32_t v) {
    uint32_t n = digits32(v);
    fill_back32(out, n, v);
    return n;
}

uint32_t fao_dec64s(char* out, int64_t v) {
    if (v < 0) {
        out[0] = '-';
        return 1 + dec64u(out + 1, 0 - uint64_t(v));
    }
    return dec64u(out, uint64_t(v));
}

uint32_t fao_hex(char* out, uint32_t v, uint32_t digits) {
    static const char hex[] = "0123456789ABCDEF";
    for (uint32_t i = digits; i-- > 0; v >>= 4) out[i] = hex[v & 15];
    return digits;
}

// A real as sign, integer digits and fraction digits. The rounding step is
// done in double arithmetic (stored through volatile so that it rounds the
// same on the x87 and on SSE); the digits then come exactly from the binary
// value: the fraction is a 64-bit numerator over 2^n, multiplied by ten one
// digit at a time.
uint32_t fao_real(char* out, double v, uint32_t significant, int32_t precision) {
    char* o = out;
    uint64_t bits;
    memcpy(&bits, &v, 8);
    uint32_t exp = uint32_t(bits >> 52) & 0x7FF;
    if (exp == 0x7FF) {
        if (bits & ((uint64_t(1) << 52) - 1)) {
            memcpy(o, "NAN", 3);
            return 3;
        }
        if (bits >> 63) *o++ = '-';
        memcpy(o, "INF", 3);
        return uint32_t(o + 3 - out);
    }
    if (v < 0) {
        *o++ = '-';
        v = -v;
    }
    if (precision > 0) {
        volatile double half = 0.5;
        for (int32_t i = 0; i < precision && half != 0; ++i) half = half / 10;
        volatile double rounded = v + half;
        v = rounded;
    }
    memcpy(&bits, &v, 8);
    exp = uint32_t(bits >> 52) & 0x7FF;
    uint64_t m = bits & ((uint64_t(1) << 52) - 1);
    int e = -1074;
    if (exp) {
        m |= uint64_t(1) << 52;
        e = int(exp) - 1075;
    }

    // Integer part: no digit for 0.
    uint64_t frac = 0;
    int n = 0;  // the fraction is frac / 2^n
    uint32_t int_digits = 0;
    if (e >= 0) {
        if (e <= 11)
            int_digits = dec64u(o, m << e);
        else
            int_digits = dec_big(o, m, e);
    } else {
        n = -e;
        uint64_t ip = n >= 64 ? 0 : m >> n;
        frac = n >= 64 ? m : m & ((uint64_t(1) << n) - 1);
        if (ip) int_digits = dec64u(o, ip);
    }
    o += int_digits;

    // Fraction digits: up to the precision, or with none given as many as the
    // significant digits left after the integer part.
    int32_t left = int32_t(significant) - int32_t(int_digits);
    uint32_t limit = precision > 0 ? uint32_t(precision) : left > 0 ? uint32_t(left) : 0;
    if (frac && limit) {
        char* dot = o;
        *o++ = '.';
        char* const stop = out + kFaoRealMax;
        while (frac && limit-- && o < stop) {
            while (frac >= (uint64_t(1) << 61)) {  // only for n > 61: drop a bit below the digits
                frac >>= 1;
                --n;
            }
            frac *= 5;
            --n;
            uint32_t d = 0;
            if (n < 64) {
                d = uint32_t(frac >> n);
                frac &= (uint64_t(1) << n) - 1;
            }
            *o++ = char('0' + d);
        }
        while (o[-1] == '0') --o;  // trailing zeros are never written
        if (o - 1 == dot) o = dot;
    }
    if (int_digits == 0 && (o == out || (o == out + 1 && out[0] == '-'))) {
        out[0] = '0';  // a value that rounds to nothing still prints a digit
        return 1;
    }
    return uint32_t(o - out);
}

}  // namespace vz
