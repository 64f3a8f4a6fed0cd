// Whole-file loading and the line walk against the C runtime: FIO_FILELOAD
// plus a full FIO_FILEREAD walk, and fopen/fread plus a memchr scan for line
// ends, over the same file while it sits in the page cache. A second row
// times the walk alone against the scan alone over a fresh copy of the bytes
// in memory (the copy is in both: walking consumes the buffer).
#include <vezare/vezare.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "bench.h"
#include "lines.h"

namespace {

// Source-like text: lines of 0 to 90 characters, CR LF ended.
std::string make_text(size_t bytes) {
    std::string s;
    s.reserve(bytes + 128);
    uint32_t seed = 12345;
    while (s.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        size_t len = (seed >> 16) % 91;
        for (size_t i = 0; i < len; ++i) s += char('a' + (i * 7 + seed) % 26);
        s += "\r\n";
    }
    return s;
}

uint32_t walk(char* data, uint32_t size) {
    char* cursor = data;
    uint32_t lines = 0;
    for (uint32_t i = 0;; ++i) {
        FIO_FILEREAD(&cursor, &size, i);
        if (size == 0) break;
        ++lines;
    }
    return lines;
}

uint32_t library(const char* path) {
    void* buffer;
    uint32_t size;
    if (FIO_FILELOAD(path, &buffer, &size)) abort();
    uint32_t lines = walk(static_cast<char*>(buffer), size);
    MEM_MFREE(MEM_KIND_HEAP, buffer);
    return lines;
}

uint32_t crt(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) abort();
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* buffer = static_cast<char*>(malloc(size_t(size) + 1));
    if (fread(buffer, 1, size_t(size), f) != size_t(size)) abort();
    fclose(f);
    uint32_t lines = bench::memchr_lines(buffer, size_t(size));
    free(buffer);
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    size_t mb = argc > 1 ? size_t(atoi(argv[1])) : 32;
    char dir[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    GetTempFileNameA(dir, "vzb", 0, path);
    std::string text = make_text(mb << 20);
    FILE* f = fopen(path, "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);

    uint32_t a = library(path), b = crt(path);  // also brings the file into the page cache
    std::vector<char> copy(text.size() + 2);
    uint32_t c = 0, d = 0;
    printf("file: %.1f MB, %u lines\n", double(text.size()) / 1048576.0, a);
    bench::header("FIO_FILELOAD and FIO_FILEREAD against fread and memchr");
    bench::compare("load + walk / fopen, fread + memchr", [&] { bench::keep(library(path)); },
                   [&] { bench::keep(crt(path)); }, 1);
    bench::compare(
        "walk in memory / memchr in memory",
        [&] {
            memcpy(copy.data(), text.data(), text.size());
            copy[text.size()] = 0;
            c = walk(copy.data(), uint32_t(text.size()));
        },
        [&] {
            memcpy(copy.data(), text.data(), text.size());
            d = bench::memchr_lines(copy.data(), text.size());
        },
        1);
    DeleteFileA(path);
    if (a != b || c != a || d != a) {
        printf("line counts differ: %u %u %u %u\n", a, b, c, d);
        return 1;
    }
    return 0;
}
