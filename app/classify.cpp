// Line classification. A line is sorted by its first characters after every
// space and tab is removed; there is no tokenising. Lines end at CR (the file
// walker's lines) and at LF within them, so CR LF, LF and mixed files count
// alike.
#include "classify.h"

#include <vezare/vezare.h>
#include <string.h>

#include "core/fio_int.h"
#include "core/scan.h"
#include "core/str_int.h"

uint32_t src_options = 0;
HANDLE src_output = nullptr;

namespace {

const char kComment[] = "COMMENT";  // opens an assembly comment block
const uint32_t kCommentLen = 7;

// The block-comment state of one file: for C a flag, for assembly the
// delimiter of the open COMMENT block (0 when none).
struct FileState {
    SrcLanguage language;
    uint32_t block;
    SRC_COUNTER* counter;
};

// Index of the first "*/" at or after from, or -1.
int32_t find_close(const char* s, uint32_t n, uint32_t from) {
    for (uint32_t i = from; i + 1 < n; ++i)
        if (s[i] == '*' && s[i + 1] == '/') return int32_t(i);
    return -1;
}

// Inside a C block, or on a line that opened one: the first "*/" at or after
// from closes the block; text after it makes the line code.
void close_c_block(FileState& st, const char* s, uint32_t n, uint32_t from) {
    int32_t at = find_close(s, n, from);
    if (at < 0) {
        ++st.counter->comments;
        return;
    }
    st.block = 0;
    if (uint32_t(at) + 2 < n) ++st.counter->code;
    else ++st.counter->comments;
}

void classify_c(FileState& st, const char* s, uint32_t n) {
    if (st.block) {
        close_c_block(st, s, n, 0);
    } else if (n == 1) {
        ++st.counter->code;
    } else if (s[0] == '/' && s[1] == '/') {
        ++st.counter->comments;
    } else if (s[0] == '/' && s[1] == '*') {
        st.block = 1;
        close_c_block(st, s, n, 2);  // a block may close on the line that opens it
    } else {
        ++st.counter->code;
    }
}

bool holds(const char* s, uint32_t n, uint32_t from, char c) {
    for (uint32_t i = from; i < n; ++i)
        if (s[i] == c) return true;
    return false;
}

void classify_asm(FileState& st, const char* s, uint32_t n) {
    if (st.block) {
        if (holds(s, n, 0, char(st.block))) st.block = 0;
        ++st.counter->comments;
    } else if (n == 1) {
        // A single character outside a block counts as a line only.
    } else if (s[0] == ';') {
        ++st.counter->comments;
    } else if (n > kCommentLen && memcmp(s, kComment, kCommentLen) == 0) {
        // The delimiter is the first character after the word; it may stand
        // again later on the same line, which then closes the block.
        uint8_t d = uint8_t(s[kCommentLen]);
        if (!holds(s, n, kCommentLen + 1, char(d))) st.block = d;
        ++st.counter->comments;
    } else {
        ++st.counter->code;  // also a line that is only "COMMENT"
    }
}

// One line from p to end (not included); end is an LF or the zero after the
// walker's line.
void count_line(FileState& st, char* p, char* end) {
    ++st.counter->lines;
    if (p == end) return;  // blank
    char saved = *end;
    *end = 0;
    uint32_t n = vz::edit_text(p, EDIT_REMOVE_BLANKS);  // STR_EDIT's work, inline with the walk
    // The walker finds its way to the next line by the first zero byte, so
    // the LF goes back in.
    *end = saved;
    if (n == 0) return;  // only spaces and tabs
    if (st.language == SRC_C) classify_c(st, p, n);
    else classify_asm(st, p, n);
}

}  // namespace

void src_count_file(SrcLanguage language, const char* path, const char* shown, SRC_COUNTER* counter) {
    if (src_options & SRC_DEBUG) CON_PRINTZ(src_output, shown, 1);
    void* buffer = nullptr;
    uint32_t size = 0;
    if (FIO_FILELOAD(path, &buffer, &size) == 0) src_count_lines(language, static_cast<char*>(buffer), size, counter);
    ++counter->files;
    MEM_MFREE(MEM_KIND_HEAP, buffer);
}

void src_count_lines(SrcLanguage language, char* data, uint32_t size, SRC_COUNTER* counter) {
    FileState st{language, 0, counter};
    char* cursor = data;
    uint32_t remaining = size;
    for (uint32_t calls = 0;; ++calls) {
        uint32_t len = vz::next_line(&cursor, &remaining, calls);  // FIO_FILEREAD's work
        if (remaining == 0) break;
        // Split the walker's line at every LF. After the last LF of the file
        // no further line starts; an empty walker's line is one blank line.
        const bool last = len == remaining;  // no CR after it
        char* p = cursor;
        char* end = cursor + len;
        for (;;) {
            char* lf = reinterpret_cast<char*>(const_cast<uint8_t*>(vz::scan_byte(p, size_t(end - p), '\n')));
            if (!lf) {
                if (p < end || p == cursor || !last) count_line(st, p, end);
                break;
            }
            count_line(st, p, lf);
            p = lf + 1;
        }
    }
}

void SRC_COUNT_C(const char* path, SRC_COUNTER* counter) { src_count_file(SRC_C, path, path, counter); }
void SRC_COUNT_ASM(const char* path, SRC_COUNTER* counter) { src_count_file(SRC_ASM, path, path, counter); }
