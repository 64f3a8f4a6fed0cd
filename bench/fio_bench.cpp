// Whole-file loading and the line walk against the C runtime: FIO_FILELOAD
// plus a full FIO_FILEREAD walk, and fopen/fread plus a memchr scan for line
// ends, over the same file while it sits in the page cache.
#include <vezare/vezare.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

double now() {
    static LARGE_INTEGER f = [] {
        LARGE_INTEGER x;
        QueryPerformanceFrequency(&x);
        return x;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(f.QuadPart);
}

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

uint32_t library(const char* path) {
    void* buffer;
    uint32_t size;
    if (FIO_FILELOAD(path, &buffer, &size)) abort();
    char* cursor = static_cast<char*>(buffer);
    uint32_t lines = 0, bytes = 0;
    for (uint32_t i = 0;; ++i) {
        uint32_t len = FIO_FILEREAD(&cursor, &size, i);
        if (size == 0) break;
        ++lines;
        bytes += len;
    }
    MEM_MFREE(MEM_KIND_HEAP, buffer);
    return lines + (bytes & 0);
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
    uint32_t lines = 0;
    const char* p = buffer;
    const char* end = buffer + size;
    while (p < end) {
        const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        ++lines;
        if (!nl) break;
        p = nl + 1;
    }
    free(buffer);
    return lines;
}

// The walk alone, over a fresh copy of the bytes each round.
double walk_only(const std::string& text, uint32_t* lines, int rounds) {
    char* buffer = static_cast<char*>(malloc(text.size() + 2));
    double b = 1e9;
    for (int r = 0; r < rounds; ++r) {
        memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = 0;
        double t = now();
        char* cursor = buffer;
        uint32_t size = uint32_t(text.size()), n = 0;
        for (uint32_t i = 0;; ++i) {
            FIO_FILEREAD(&cursor, &size, i);
            if (size == 0) break;
            ++n;
        }
        t = now() - t;
        *lines = n;
        if (t < b) b = t;
    }
    free(buffer);
    return b;
}

double memchr_only(const std::string& text, uint32_t* lines, int rounds) {
    double b = 1e9;
    for (int r = 0; r < rounds; ++r) {
        double t = now();
        const char* p = text.data();
        const char* end = p + text.size();
        uint32_t n = 0;
        while (p < end) {
            const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
            ++n;
            if (!nl) break;
            p = nl + 1;
        }
        t = now() - t;
        *lines = n;
        if (t < b) b = t;
    }
    return b;
}

template <class F> double best(F f, const char* path, uint32_t* lines, int rounds) {
    double b = 1e9;
    for (int i = 0; i < rounds; ++i) {
        double t = now();
        *lines = f(path);
        t = now() - t;
        if (t < b) b = t;
    }
    return b;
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

    uint32_t a = 0, b = 0;
    library(path);  // bring the file into the page cache
    crt(path);
    double tl = best(library, path, &a, 7);
    double tc = best(crt, path, &b, 7);
    DeleteFileA(path);
    uint32_t c = 0, d = 0;
    double tw = walk_only(text, &c, 7);
    double tm = memchr_only(text, &d, 7);
    if (a != b || c != a || d != a) {
        printf("line counts differ: %u and %u\n", a, b);
        return 1;
    }
    double mbs = double(text.size()) / 1048576.0;
    printf("file: %.1f MB, %u lines\n", mbs, a);
    printf("FIO_FILELOAD + FIO_FILEREAD walk   %8.2f ms  %7.0f MB/s\n", tl * 1e3, mbs / tl);
    printf("fopen/fread + memchr scan (CRT)    %8.2f ms  %7.0f MB/s\n", tc * 1e3, mbs / tc);
    printf("ratio library / CRT (time)         %8.2f\n", tl / tc);
    printf("FIO_FILEREAD walk in memory        %8.2f ms  %7.0f MB/s\n", tw * 1e3, mbs / tw);
    printf("memchr scan in memory (CRT)        %8.2f ms  %7.0f MB/s\n", tm * 1e3, mbs / tm);
    printf("ratio walk / memchr (time)         %8.2f\n", tw / tm);
    return 0;
}
