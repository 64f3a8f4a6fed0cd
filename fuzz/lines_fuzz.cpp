// The line walkers: the input as a loaded file (its bytes and two zero bytes
// in a block of exactly that size), walked line by line in 8-bit and 16-bit
// units; every line must lie within the data.
#include <vezare/fio.h>
#include <stdlib.h>
#include <string.h>

#include "core/fio_int.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    auto* block = static_cast<char*>(malloc(size + 2));
    memcpy(block, data, size);
    block[size] = block[size + 1] = 0;

    char* cursor = block;
    uint32_t remaining = uint32_t(size);
    for (uint32_t line = 0; line <= size + 1; ++line) {
        uint32_t len = vz::next_line(&cursor, &remaining, line);
        if (remaining == 0) break;
        if (cursor < block || cursor + remaining != block + size || len > remaining) abort();
    }
    if (remaining != 0) abort();  // every call moves on

    memcpy(block, data, size);
    void* start = block;
    uint32_t bytes = uint32_t(size);
    if (FIO_FILEUNICODE(&start, &bytes) == 0) {
        auto* cursor_w = static_cast<wchar_t*>(start);
        uint32_t left = bytes;
        for (uint32_t line = 0; line <= left + 1; ++line) {
            uint32_t len = vz::next_line_w(&cursor_w, &left, line);
            if (left == 0) break;
            if (len > left || reinterpret_cast<char*>(cursor_w + left) > block + size + 2) abort();
        }
    }
    free(block);
    return 0;
}
