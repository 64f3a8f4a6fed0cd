// The counter's classifier: the input as a C file and as an assembly file,
// read in pieces of a size the first byte picks, so that lines are cut by a
// piece's end anywhere; and once more as text in memory. Both ways
// must count alike (bar UTF-16 text, which only files convert), and comment and code lines are lines too.
#include <stdlib.h>
#include <string.h>

#include "classify.h"

namespace {

struct Feed {
    const uint8_t* data;
    size_t size, at;
};

uint32_t read_piece(void* context, void* buffer, uint32_t want, uint32_t* got) {
    Feed& f = *static_cast<Feed*>(context);
    size_t n = f.size - f.at < want ? f.size - f.at : want;
    memcpy(buffer, f.data + f.at, n);
    f.at += n;
    *got = uint32_t(n);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20) return 0;
    uint32_t piece = 4 + data[0] % 61;
    ++data;
    --size;
    static const SrcLanguage kLanguages[] = {SRC_C, SRC_ASM};
    for (SrcLanguage language : kLanguages) {
        Feed feed{data, size, 0};
        SrcBuffers buffers = {};
        SRC_COUNTER pieces = {};
        if (src_count_source(language, SrcSource{read_piece, &feed}, size, piece, &buffers, &pieces) != 0) abort();
        src_buffers_free(&buffers);
        if (pieces.comments + pieces.code > pieces.lines || pieces.lines > size + 1) abort();

        // In memory: a copy of exactly the input's size. Only files are turned
        // from UTF-16 into UTF-8 as they are read.
        bool utf16 = size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
        if (utf16) continue;
        auto* text = static_cast<char*>(malloc(size ? size : 1));
        memcpy(text, data, size);
        SRC_COUNTER whole = {};
        src_count_lines(language, text, uint32_t(size), &whole);
        free(text);
        if (memcmp(&whole, &pieces, sizeof whole) != 0) abort();
    }
    return 0;
}
