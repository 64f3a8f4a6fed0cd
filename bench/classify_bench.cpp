// The line classifiers over a large C file and a large assembly file held in
// memory, against a plain memchr scan for line ends over the same bytes. Both
// sides start from a fresh copy of the bytes (classifying consumes them).
#include <vezare/vezare.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "bench.h"
#include "classify.h"
#include "lines.h"

namespace {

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

void run(const char* label, SrcLanguage language, size_t bytes) {
    std::string text = make_source(language, bytes);
    std::vector<char> copy(text.size() + 2);
    SRC_COUNTER r = {};
    uint32_t scanned = 0;
    bench::compare(
        label,
        [&] {
            memcpy(copy.data(), text.data(), text.size());
            copy[text.size()] = 0;
            r = SRC_COUNTER{};
            src_count_lines(language, copy.data(), uint32_t(text.size()), &r);
        },
        [&] {
            memcpy(copy.data(), text.data(), text.size());
            scanned = bench::memchr_lines(copy.data(), text.size());
        },
        1);
    printf("    %.1f MB, %u lines (%u comment, %u code)%s\n", double(text.size()) / 1048576.0, r.lines,
           r.comments, r.code, r.lines == scanned ? "" : "  LINE COUNTS DIFFER");
}

}  // namespace

int main(int argc, char** argv) {
    size_t mb = argc > 1 ? size_t(atoi(argv[1])) : 16;
    bench::header("Line classification against a memchr line scan");
    run("C classifier / memchr", SRC_C, mb << 20);
    run("assembly classifier / memchr", SRC_ASM, mb << 20);
    return 0;
}
