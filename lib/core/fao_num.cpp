// The formatter's real numbers in decimal, as 8-bit characters that the
// 16-bit formatter widens. Integers use the shared digit writers (cvt_int.h).
#include <string.h>

#include "cvt_int.h"
#include "fao.h"

namespace vz {
namespace {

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
    char* o = put_dec32(out, limb[count - 1]);
    for (uint32_t i = count - 1; i-- > 0;) o = put_dec_fixed(o, limb[i], 9);
    return uint32_t(o - out);
}

}  // namespace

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
            int_digits = uint32_t(put_dec64u(o, m << e) - o);
        else
            int_digits = dec_big(o, m, e);
    } else {
        n = -e;
        uint64_t ip = n >= 64 ? 0 : m >> n;
        frac = n >= 64 ? m : m & ((uint64_t(1) << n) - 1);
        if (ip) int_digits = uint32_t(put_dec64u(o, ip) - o);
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
