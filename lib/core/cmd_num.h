// Internal: the decimal and hexadecimal readers that the console and command
// line code share. Both read from p and stop at end or at the first character
// that is not a digit, which they leave unread; the value wraps modulo 2^32.
#pragma once
#include <stdint.h>

namespace vz {

// Optional "-", then decimal digits; the "-" negates.
template <class C> const C* read_decimal(const C* p, const C* end, uint32_t* value) {
    bool negative = p < end && *p == C('-');
    if (negative) ++p;
    uint32_t v = 0;
    for (; p < end && *p >= C('0') && *p <= C('9'); ++p) v = v * 10 + uint32_t(*p - C('0'));
    *value = negative ? 0u - v : v;
    return p;
}

// Hexadecimal digits 0 to 9 and upper-case A to F.
template <class C> const C* read_hex(const C* p, const C* end, uint32_t* value) {
    uint32_t v = 0;
    for (; p < end; ++p) {
        C c = *p;
        if (c >= C('0') && c <= C('9')) v = v << 4 | uint32_t(c - C('0'));
        else if (c >= C('A') && c <= C('F')) v = v << 4 | uint32_t(c - C('A') + 10);
        else break;
    }
    *value = v;
    return p;
}

}  // namespace vz
