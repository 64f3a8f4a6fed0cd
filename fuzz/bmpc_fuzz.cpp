// Compressed bitmaps: a header, then records decoded into exactly the pixels
// the first two bytes ask for. A stream that decodes is encoded again and
// must decode to the same pixels.
#include <stdlib.h>
#include <string.h>

#include <vezare/img.h>

#include "img/img_int.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t w, h;
    vz::img::bmpc_header(data, size, &w, &h);
    if (size < 2) return 0;
    uint32_t count = (uint32_t(data[0]) | uint32_t(data[1]) << 8) & 0x0FFF;
    data += 2;
    size -= 2;
    auto* pixels = static_cast<uint8_t*>(malloc(count ? count * 4 : 1));
    size_t used = 0;
    if (vz::img::bmpc_decode(data, size, count, pixels, &used) == 0) {
        if (used > size) abort();
        uint32_t bound = vz::img::bmpc_bound(count);
        auto* stream = static_cast<uint8_t*>(malloc(bound));
        uint32_t n = vz::img::bmpc_encode(pixels, count, 1, stream);
        if (n > bound) abort();
        auto* again = static_cast<uint8_t*>(malloc(count ? count * 4 : 1));
        size_t used2 = 0;
        if (vz::img::bmpc_decode(stream + IMG_BMPC_HEADER, n - IMG_BMPC_HEADER, count,
                                 again, &used2) != 0 ||
            used2 != n - IMG_BMPC_HEADER || memcmp(pixels, again, count * 4) != 0)
            abort();
        free(again);
        free(stream);
    }
    free(pixels);
    return 0;
}
