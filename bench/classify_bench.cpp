// The line classifiers over a large C file and a large assembly file held in
// memory, against a plain memchr scan for line ends over the same bytes.
#include <vezare/vezare.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "classify.h"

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

// Lines drawn from a small repertoire of each language, CR LF ended.
std::string make_source(SrcLanguage language, size_t bytes) {
    static const char* const c_lines[] = {
        "#include <stdio.h>", "", "/* block comment opening", " * inside the block", " */",
        "static int table[16] = {0, 1, 2, 3};", "    for (int i = 0; i < n; ++i) {",
        "        total += values[i] * weight; // accumulate", "    }", "\t\treturn total;", "// a line comment",
        "int compute(const char* text, size_t length) {", "}",
    };
    static const char* const asm_lines[] = {
        "        mov     eax, [esp+4]", "        ; load the argument", "", "COMMENT ^", "  text of the block",
        "  end of it ^", "loop1:  dec     ecx", "        jnz     loop1", "        ret     4",
        "proc_a  PROC NEAR", "        push    ebx         ; save", "        pop     ebx",
    };
    const char* const* lines = language == SRC_C ? c_lines : asm_lines;
    size_t count = language == SRC_C ? std::size(c_lines) : std::size(asm_lines);
    std::string s;
    s.reserve(bytes + 128);
    for (size_t i = 0; s.size() < bytes; ++i) {
        s += lines[i % count];
        s += "\r\n";
    }
    return s;
}

uint32_t memchr_lines(const std::string& text) {
    const char* p = text.data();
    const char* end = p + text.size();
    uint32_t n = 0;
    while (p < end) {
        const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        ++n;
        if (!nl) break;
        p = nl + 1;
    }
    return n;
}

void run(const char* label, SrcLanguage language, size_t bytes) {
    std::string text = make_source(language, bytes);
    char* buffer = static_cast<char*>(malloc(text.size() + 2));
    double tc = 1e9, tm = 1e9;
    SRC_COUNTER r = {};
    uint32_t scanned = 0;
    for (int round = 0; round < 7; ++round) {
        memcpy(buffer, text.data(), text.size());  // classifying consumes the buffer
        buffer[text.size()] = 0;
        r = SRC_COUNTER{};
        double t = now();
        src_count_lines(language, buffer, uint32_t(text.size()), &r);
        t = now() - t;
        if (t < tc) tc = t;
        t = now();
        scanned = memchr_lines(text);
        t = now() - t;
        if (t < tm) tm = t;
    }
    free(buffer);
    double mb = double(text.size()) / 1048576.0;
    printf("%s: %.1f MB, %u lines (%u comment, %u code)%s\n", label, mb, r.lines, r.comments, r.code,
           r.lines == scanned ? "" : "  LINE COUNTS DIFFER");
    printf("  classifier         %8.2f ms  %7.0f MB/s\n", tc * 1e3, mb / tc);
    printf("  memchr line scan   %8.2f ms  %7.0f MB/s\n", tm * 1e3, mb / tm);
    printf("  ratio classifier / memchr (time)  %.2f\n", tc / tm);
}

}  // namespace

int main(int argc, char** argv) {
    size_t mb = argc > 1 ? size_t(atoi(argv[1])) : 16;
    run("C", SRC_C, mb << 20);
    run("ASM", SRC_ASM, mb << 20);
    return 0;
}
