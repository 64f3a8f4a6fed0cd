// Reading a control string of the formatter as the formatter does, for the
// targets that call it: which kind of value each argument slot must hold, and
// how long the text can grow.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace fz {

// What an argument slot holds: a number, or the address of a value of a kind.
enum Kind : uint8_t { kNumber, kDword, kQuad, kStr8, kCounted8, kDesc8, kStr16, kCounted16, kDesc16, kGuid,
                     kRecord, kDatePicture, kTimePicture, kUnset };

// A construct's text up to its "%" ("!" takes the next character as text):
// the position of the "%", or n.
inline size_t skip_text(const uint8_t* c, size_t n, size_t j) {
    while (j < n && c[j] != '%') j += c[j] == '!' ? 2 : 1;
    return j < n ? j : n;
}

inline bool hex_digit(uint8_t d) { return (d >= '0' && d <= '9') || (d >= 'A' && d <= 'F'); }

// The end of "!%C" cases and "!%M" clauses from just after their letters, read
// as the formatter reads them: the position of their last character.
inline size_t skip_choice(const uint8_t* c, size_t n, size_t j) {
    for (;;) {
        j = skip_text(c, n, j) + 1;  // past the "%"
        if (j >= n) return n;
        if (c[j] == 'F') return j;
        if (c[j] == 'E') {
            j = skip_text(c, n, j + 1) + 1;
            return j < n ? j : n;
        }
        if (c[j] == '-') ++j;
        while (j < n && c[j] >= '0' && c[j] <= '9') ++j;
        if (j >= n || c[j] != 'C') return j;
        ++j;
    }
}

inline size_t skip_mask(const uint8_t* c, size_t n, size_t j) {
    j = skip_text(c, n, j);
    for (;;) {
        ++j;  // past the "%"
        if (j >= n) return n;
        if (c[j] == 'F') return j;  // "%F" ends it before any mask digit
        while (j < n && hex_digit(c[j])) ++j;
        if (j < n && (c[j] == 'M' || c[j] == 'X' || c[j] == 'N')) {
            j = skip_text(c, n, j + 1);
            if (j >= n) return n;
            continue;
        }
        return j - 1;
    }
}

// The kind of each slot, by a reading of the directives: widths and
// precisions from "#" (or "#&"), then the letter and qualifier; "!<" steps
// back. A slot keeps the kind its first reader wants.
// False when two readers want different kinds of value in one slot (through
// "!<"): a number read as an address, or one kind of value read as another,
// is the caller's fault.
inline bool kinds_of(const uint8_t* c, size_t n, bool wide, Kind* kinds, uint32_t slots) {
    for (uint32_t i = 0; i < slots; ++i) kinds[i] = kUnset;
    uint32_t next = 0;
    bool agree = true;
    auto give = [&](Kind k) {
        if (next < slots) {
            if (kinds[next] == kUnset) kinds[next] = k;
            else if (kinds[next] != k) agree = false;
        }
        ++next;
    };
    auto at = [&](size_t j) { return j < n ? c[j] : 0; };
    auto digits = [&](size_t& j) {
        while (at(j) >= '0' && at(j) <= '9') ++j;
    };
    for (size_t i = 0; i < n; ++i) {
        if (c[i] != '!') continue;
        size_t j = i + 1;
        bool width = false;
        if (at(j) == '#') {
            ++j;
            give(at(j) == '&' ? (++j, kDword) : kNumber);
            width = true;
        } else {
            if (at(j) == '-') ++j;
            size_t from = j;
            digits(j);
            width = j > from;
        }
        // The 16-bit formatter reads a precision only after a width.
        if ((!wide || width) && at(j) == '.') {
            ++j;
            if (at(j) == '#') {
                ++j;
                give(at(j) == '&' ? (++j, kDword) : kNumber);
            } else {
                digits(j);
            }
        }
        bool indirect = at(j) == '@';
        if (indirect) ++j;
        uint8_t letter = at(j), q = at(j + 1);
        switch (letter) {
        case '<': next = next ? next - 1 : 0; break;
        case 'G': give(kGuid); break;
        case 'U': case 'S': case 'Z': case 'X': give(q == 'Q' ? kQuad : indirect ? kDword : kNumber); break;
        case 'A': give(q == 'C' ? kCounted8 : q == 'D' ? kDesc8 : kStr8); break;
        case 'W': give(q == 'C' ? kCounted16 : q == 'D' ? kDesc16 : kStr16); break;
        case 'R': give(kQuad); break;
        case 'L': give(kNumber); break;
        case '%':
            // A choice or mask takes one number; its texts are not directives.
            give(indirect ? kDword : kNumber);
            j = q == 'C' ? skip_choice(c, n, j + 2) : q == 'M' ? skip_mask(c, n, j + 2) : j;
            break;
        case 'D':
            give(indirect ? kRecord : kNumber);
            if (q == '5') give(kDatePicture);
            if (q == '6') give(kTimePicture);
            break;
        }
        i = j;
    }
    return agree;
}

// The bound of the output in characters for a control string.
inline size_t output_bound(const uint8_t* c, size_t n, size_t address_width) {
    size_t bangs = 0, hashes = 0, widest = 192, run = 0, value = 0;
    for (size_t i = 0; i < n; ++i) {
        if (c[i] == '!') ++bangs;
        if (c[i] == '#') ++hashes;
        if (c[i] >= '0' && c[i] <= '9') {
            if (++run > 4) return 0;  // widths up to 9999
            value = value * 10 + (c[i] - '0');
            if (value > widest) widest = value;
        } else {
            run = value = 0;
        }
    }
    // A slot the reading above got wrong may give an address as a width.
    if (hashes && widest < address_width) widest = address_width;
    size_t per = 2 * widest + 2 > 1600 ? 2 * widest + 2 : 1600;
    size_t bound = n + 1 + bangs * per;
    return bound > (8u << 20) ? 0 : bound;
}

}  // namespace fz
