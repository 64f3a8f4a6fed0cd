// Resource layouts: the input as a string block, a message table, a dialog
// template and an icon image, each in a block of exactly its length. What the
// readers hand back is read to its end, so a count or an offset that leads
// outside the resource is caught.
#include <stdlib.h>
#include <string.h>

#include "sys/rsc_int.h"

namespace {

volatile uint32_t g_sink;

void read_bytes(const uint8_t* p, size_t n) {
    uint32_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum += p[i];
    g_sink = sum;
}

uint32_t u32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 18) return 0;
    auto* res = static_cast<uint8_t*>(malloc(size ? size : 1));
    memcpy(res, data, size);

    // String block: sixteen counted strings.
    for (uint32_t i = 0; i < 16; ++i) {
        const uint16_t* s = vz::rsc::string_in_block(res, size, i);
        if (s) read_bytes(reinterpret_cast<const uint8_t*>(s), 2 * (size_t(*s) + 1));
    }

    // Message table: ids at and around the ranges it claims, and a few more.
    uint32_t ids[32] = {0, 1, 0xFFFFFFFFu, 0x80000000u};
    uint32_t n = 4;
    for (size_t b = 0; size >= 4 && b < 7 && 4 + 12 * b + 8 <= size; ++b) {
        uint32_t low = u32(res + 4 + 12 * b), high = u32(res + 4 + 12 * b + 4);
        ids[n++] = low;
        ids[n++] = high;
        ids[n++] = low + (high - low) / 2;
        ids[n++] = high + 1;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* text;
        uint32_t bytes, flags;
        if (vz::rsc::find_message(res, size, ids[i], &text, &bytes, &flags)) read_bytes(text, bytes);
    }

    vz::rsc::dialog_fits(res, size);
    vz::rsc::icon_image_fits(res, size);
    free(res);
    return 0;
}
