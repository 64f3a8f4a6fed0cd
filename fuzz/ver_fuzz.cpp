// Version resources: the input is the resource, handed out in place as a
// loaded module's resource is. Everything the reader hands back is read to
// its end, so a pointer or a length that leads outside the resource is caught.
#include <vezare/lib.h>
#include <stdlib.h>
#include <string.h>

#include "platform.h"

namespace {

volatile uint32_t g_sink;

void read_text(const wchar_t* s) {
    if (!s) return;
    uint32_t sum = 0;
    while (*s) sum += uint16_t(*s++);
    g_sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFF + 16) return 0;
    // Resources start on a 4-byte boundary; the copy ends where the input does.
    auto* resource = static_cast<uint8_t*>(malloc(size ? size : 1));
    memcpy(resource, data, size);
    fz::set_resource(resource, uint32_t(size));
    const VS_FIXEDFILEINFO* fixed = nullptr;
    const wchar_t* texts[5] = {};
    uint32_t found = LIB_GETVERSION_INFO(nullptr, MAKEINTRESOURCEA(1), &fixed, &texts[0], &texts[1], &texts[2],
                                         &texts[3], &texts[4]);
    if (found > 1) abort();
    if (fixed) {
        VS_FIXEDFILEINFO copy;
        memcpy(&copy, fixed, sizeof copy);
        g_sink = copy.dwSignature;
    }
    for (const wchar_t* t : texts) read_text(t);
    const uint32_t* pairs = nullptr;
    uint32_t n = LIB_GETVERSION_LANG(nullptr, &pairs);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) sum += pairs[i];
    g_sink = sum;
    fz::set_resource(nullptr, 0);
    free(resource);
    return 0;
}
