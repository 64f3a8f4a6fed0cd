// The counter's classifier: the input as a loaded C file and as an assembly
// file (its bytes and two zero bytes, consumed in place). Comment and code
// lines are lines too.
#include <stdlib.h>
#include <string.h>

#include "classify.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    auto* block = static_cast<char*>(malloc(size + 2));
    static const SrcLanguage kLanguages[] = {SRC_C, SRC_ASM};
    for (SrcLanguage language : kLanguages) {
        memcpy(block, data, size);
        block[size] = block[size + 1] = 0;
        SRC_COUNTER counter = {};
        src_count_lines(language, block, uint32_t(size), &counter);
        if (counter.comments + counter.code > counter.lines || counter.lines > size + 1) abort();
    }
    free(block);
    return 0;
}
