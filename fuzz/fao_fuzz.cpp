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

#include "fao_kinds.h"
#include "locale_texts.h"

using namespace fz;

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

// The value of a slot of a kind; s (from the input) picks the number.
uint32_t argument(Kind kind, uint8_t s) {
    static const uint32_t kValueOf[kUnset] = {0, 10, 6, 0, 1, 2, 3, 4, 5, 7, 8, 9, 12};
    if (kind == kNumber || kind == kUnset) {
        if (s < 0x80) return s;                             // 0 to 127
        // -4 to -192: as an address (a slot misread), aligned and faulting.
        if (s < 0xB0) return uint32_t(-4 * int32_t(s - 0x7F));
        static const uint32_t kSpecial[] = {0xFFFF, 0xFF, 0x8000, 0x7FFF, 0x10000};
        if (s < 0xB0 + sizeof kSpecial / 4 && kind == kUnset) return kSpecial[s - 0xB0];
        return s & 0x3F;
    }
    return uint32_t(uintptr_t(g_value[kValueOf[kind]]));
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
    size_t bound = output_bound(control, n, kRegionEnd);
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
