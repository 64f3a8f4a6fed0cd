// The formatter: an 8-bit or a 16-bit control string over an argument list.
// The caller passes arguments of the kinds the directives name; the target
// reads the directives the way the formatter does to give each slot a value
// of its kind (a number the input picks, or the address of a fixed value:
// texts of both widths, counted strings, descriptors, a real, a GUID, a date
// record, a date picture). Each fixed value ends against an inaccessible
// page, so a read past it faults at once.
//
// The caller also sizes the output for the longest text; the target sizes it
// from the control string: every directive writes at most twice its width or
// a real's 1500 characters, and widths taken from the arguments are small.
#include <vezare/cvt.h>
#include <stdlib.h>
#include <string.h>

#include "locale_texts.h"

namespace {

constexpr uint32_t kPage = 4096;
constexpr uintptr_t kRegion = 0x10000;  // the lowest address the library accepts
constexpr uint32_t kValues = 13;
constexpr uint32_t kRegionEnd = kRegion + 2 * kPage * kValues;

uint8_t* g_value[kValues];

// The output: the text ends against an inaccessible page.
constexpr size_t kOutBytes = 16u << 20;
uint8_t* g_out;

// The page of value i; the value is put at its end with put().
uint8_t* page(uint32_t i) { return reinterpret_cast<uint8_t*>(kRegion + 2 * kPage * i); }

template <class T> uint8_t* put(uint32_t i, const T* data, size_t bytes) {
    uint8_t* at = page(i) + kPage - bytes;
    memcpy(at, data, bytes);
    return g_value[i] = at;
}

void set_up() {
    fz::map_guarded(kRegion, kValues, kPage);
    g_out = fz::map_tail(kOutBytes, kPage);
    static const char text8[] = "Text of eight bits";
    put(0, text8, sizeof text8);
    static const char counted8[] = "\005count";
    put(1, counted8, 6);
    static const wchar_t text16[] = L"Wide \x00E9t\x00E9 \x65E5\x672C";
    put(3, text16, sizeof text16);
    static const wchar_t counted16[] = L"\x0006" L"counts";
    put(4, counted16, 12);
    uint32_t desc8[2] = {4, uint32_t(uintptr_t(g_value[0]))};
    put(2, desc8, 8);
    uint32_t desc16[2] = {7, uint32_t(uintptr_t(g_value[3]))};
    put(5, desc16, 8);
    static const uint8_t guid[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE,
                                     0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    put(7, guid, 16);
    static const SYSTEMTIME st = {2024, 2, 4, 29, 23, 59, 58, 999};
    put(8, &st, sizeof st);
    static const char picture[] = "dddd d MMM yy, dd.MM.yyyy";
    put(9, picture, sizeof picture);
    static const uint32_t small = 7;
    put(10, &small, 4);
    static const char empty = 0;
    put(11, &empty, 1);
    static const char time_picture[] = "hh:mm:ss tt H";
    put(12, time_picture, sizeof time_picture);
}

// The real and quad value: 8 bytes of the input.
void set_real(const uint8_t* bytes) { put(6, bytes, 8); }

enum Kind : uint8_t { kNumber, kDword, kQuad, kStr8, kCounted8, kDesc8, kStr16, kCounted16, kDesc16, kGuid,
                     kRecord, kDatePicture, kTimePicture, kUnset };

// The value of a slot of a kind; s (from the input) picks the number.
uint32_t argument(Kind kind, uint8_t s) {
    static const uint32_t kValueOf[kUnset] = {0, 10, 6, 0, 1, 2, 3, 4, 5, 7, 8, 9, 12};
    if (kind == kNumber || kind == kUnset) {
        if (s < 0x80) return s;                             // 0 to 127
        if (s < 0xB0) return uint32_t(-int32_t(s - 0x7F));  // -1 to -48
        static const uint32_t kSpecial[] = {0xFFFF, 0xFF, 0x8000, 0x7FFF, 0x10000};
        if (s < 0xB0 + sizeof kSpecial / 4 && kind == kUnset) return kSpecial[s - 0xB0];
        return s & 0x3F;
    }
    return uint32_t(uintptr_t(g_value[kValueOf[kind]]));
}

// A construct's text up to its "%" ("!" takes the next character as text):
// the position of the "%", or n.
size_t skip_text(const uint8_t* c, size_t n, size_t j) {
    while (j < n && c[j] != '%') j += c[j] == '!' ? 2 : 1;
    return j < n ? j : n;
}

bool hex_digit(uint8_t d) { return (d >= '0' && d <= '9') || (d >= 'A' && d <= 'F'); }

// The end of "!%C" cases and "!%M" clauses from just after their letters, read
// as the formatter reads them: the position of their last character.
size_t skip_choice(const uint8_t* c, size_t n, size_t j) {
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

size_t skip_mask(const uint8_t* c, size_t n, size_t j) {
    j = skip_text(c, n, j);
    for (;;) {
        size_t start = ++j;  // past the "%"
        while (j < n && hex_digit(c[j])) ++j;
        if (j < n && (c[j] == 'M' || c[j] == 'X' || c[j] == 'N')) {
            j = skip_text(c, n, j + 1);
            if (j >= n) return n;
            continue;
        }
        if (j > start && c[start] == 'F') return start;
        return j - 1;
    }
}

// The kind of each slot, by a reading of the directives: widths and
// precisions from "#" (or "#&"), then the letter and qualifier; "!<" steps
// back. A slot keeps the kind its first reader wants.
// False when two readers want different values of one slot (through "!<"):
// an address of one kind read as another is the caller's fault.
bool kinds_of(const uint8_t* c, size_t n, bool wide, Kind* kinds, uint32_t slots) {
    for (uint32_t i = 0; i < slots; ++i) kinds[i] = kUnset;
    uint32_t next = 0;
    bool agree = true;
    auto give = [&](Kind k) {
        if (next < slots) {
            if (kinds[next] == kUnset) kinds[next] = k;
            else if (kinds[next] != k && kinds[next] != kNumber && k != kNumber) agree = false;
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
size_t output_bound(const uint8_t* c, size_t n) {
    size_t bangs = 0, hashes = 0, widest = 127, run = 0, value = 0;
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
    if (hashes && widest < kRegionEnd) widest = kRegionEnd;
    size_t per = 2 * widest + 2 > 1600 ? 2 * widest + 2 : 1600;
    size_t bound = n + 1 + bangs * per;
    return bound > (8u << 20) ? 0 : bound;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (set_up(), true);
    (void)ready;
    constexpr size_t kHead = 1 + 16 + 1 + 8;
    if (size < kHead || size > 4096 + kHead) return 0;
    const bool wide = data[0] & 1;
    fz::choose_locale(data[0] >> 1);
    uint32_t count = data[17] % 17;
    set_real(data + 18);
    const uint8_t* control = data + kHead;
    size_t n = size - kHead;
    size_t bound = output_bound(control, n);
    if (!bound) return 0;

    // The argument block: count, control string, exactly count slots.
    auto* block = static_cast<uint32_t*>(malloc(4 * (2 + count)));
    block[0] = count;
    Kind kinds[16];
    if (!kinds_of(control, n, wide, kinds, count)) return free(block), 0;
    for (uint32_t i = 0; i < count; ++i) block[2 + i] = argument(kinds[i], data[1 + i]);
    uint32_t length = 0;
    if (!wide) {
        auto* text = static_cast<char*>(malloc(n + 1));
        memcpy(text, control, n);
        text[n] = 0;
        block[1] = uint32_t(uintptr_t(text));
        auto* out = reinterpret_cast<char*>(g_out + kOutBytes - bound);
        if (CVT_FAO(out, &length, block) == 0 && (length == 0 || length > bound || out[length - 1] != 0)) abort();
        free(text);
    } else {
        if (n > 0xFFFE) return free(block), 0;
        auto* text = static_cast<wchar_t*>(malloc(2 * (n + 1)));
        text[0] = wchar_t(n + 1);
        for (size_t i = 0; i < n; ++i) text[1 + i] = wchar_t(control[i] < 0xF0 ? control[i] : 0x3000 + control[i]);
        block[1] = uint32_t(uintptr_t(text));
        auto* out = reinterpret_cast<wchar_t*>(g_out + kOutBytes - 2 * bound);
        if (CVT_FUO(out, &length, block) == 0 && (length & 1 || length / 2 > bound)) abort();
        free(text);
    }
    free(block);
    return 0;
}
