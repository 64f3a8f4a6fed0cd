// Line classification. A line is sorted by its first characters once every
// space and tab is left out; there is no tokenising. CR, LF and the pair
// CR LF each end one line, so files saved on any system count alike. Any
// other byte, a zero byte included, is an ordinary character of its line.
//
// The text is only read, never edited: the classifiers look past spaces and
// tabs where they stand instead of removing them.
#include "classify.h"

#include <vezare/vezare.h>
#include <emmintrin.h>
#include <string.h>

uint32_t src_options = 0;
HANDLE src_output = nullptr;
HANDLE src_errors = nullptr;

namespace {

const char kComment[] = "COMMENT";  // opens an assembly comment block
const uint32_t kCommentLen = 7;

inline bool blank(char c) { return c == ' ' || c == '\t'; }

inline const char* skip_blanks(const char* p, const char* e) {
    while (p < e && blank(*p)) ++p;
    return p;
}

inline bool has_text(const char* p, const char* e) { return skip_blanks(p, e) < e; }

// ---- line ends --------------------------------------------------------------

const char* find_eol_plain(const char* p, const char* e) {
    while (p < e && *p != '\r' && *p != '\n') ++p;
    return p;
}

// Sixteen bytes a step. An aligned load never crosses a page, so reading the
// whole aligned block that holds the first or the last byte is safe; bytes
// outside [p, e) are masked off or ignored.
__attribute__((target("sse2"))) const char* find_eol_sse2(const char* s, const char* e) {
    if (s >= e) return e;
    const uintptr_t a = reinterpret_cast<uintptr_t>(s);
    const char* p = reinterpret_cast<const char*>(a & ~uintptr_t(15));
    const __m128i cr = _mm_set1_epi8(13), lf = _mm_set1_epi8(10);
    __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    unsigned m = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf)))) >> (a & 15);
    if (m) {
        const char* hit = s + __builtin_ctz(m);
        return hit < e ? hit : e;
    }
    for (p += 16; p < e; p += 16) {
        x = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
        m = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf))));
        if (m) {
            const char* hit = p + __builtin_ctz(m);
            return hit < e ? hit : e;
        }
    }
    return e;
}

bool have_sse2() {
    static volatile int known = 0;  // 1 no, 2 yes; constant-initialised
    int k = known;
    if (!k) known = k = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) ? 2 : 1;
    return k == 2;
}

// ---- classification ---------------------------------------------------------
//
// A line is classified as its bytes go by, without holding it: the state
// below is all a line's class needs (where its first non-blank characters
// were, whether a block closed on it, whether anything follows the close), so
// a line may be cut by a piece's end anywhere and may be of any length.

enum Phase : uint8_t {
    PH_START,    // nothing but blanks yet
    PH_ONE,      // one non-blank character (first) outside a block
    PH_WORD,     // assembly: "C" and more letters of "COMMENT" (matched of them)
    PH_DELIM,    // assembly: the block opened on this line; looking for delim again
    PH_SEARCH,   // C: in a block, looking for "*/" (star: the last non-blank was '*')
    PH_AFTER,    // C: the block closed on this line; anything non-blank makes it code
    PH_BLOCK,    // assembly: in a block, looking for its delimiter
    PH_CODE,     // decided: a code line
    PH_COMMENT,  // decided: a comment line
};

// The counts of one file, the state carried from line to line (the block:
// for C a flag, for assembly the delimiter of the open COMMENT block, 0 when
// none; a block opened by a zero byte cannot be told from none and stays
// closed) and the state of the line being read.
struct Lines {
    SrcLanguage language;
    uint32_t block;
    uint32_t lines, comments, code;
    uint8_t phase;
    uint8_t first;    // PH_ONE: the first non-blank character
    uint8_t matched;  // PH_WORD: letters of "COMMENT" matched so far
    uint8_t delim;    // PH_DELIM: the delimiter of the block opened on this line
    bool star;        // PH_SEARCH
    bool open;        // the line has at least one byte
    bool cr;          // the text so far ended in CR: an LF that follows is its pair
};

void lines_init(Lines& s, SrcLanguage language) {
    s = Lines{};
    s.language = language;
}

// Takes the bytes [p, e) of the current line (no line end among them).
void take(Lines& s, const char* p, const char* e) {
    if (p < e) s.open = true;
    while (p < e) {
        switch (s.phase) {
        case PH_CODE:
        case PH_COMMENT:
            return;
        case PH_START:
            p = skip_blanks(p, e);
            if (p == e) return;
            if (!s.block) {
                s.phase = PH_ONE;
                s.first = uint8_t(*p++);
            } else if (s.language == SRC_C) {
                s.phase = PH_SEARCH;
                s.star = false;
            } else {
                s.phase = PH_BLOCK;
            }
            break;
        case PH_ONE: {
            p = skip_blanks(p, e);
            if (p == e) return;
            const char c = *p++;
            if (s.language == SRC_C) {
                if (s.first == '/' && c == '/') {
                    s.phase = PH_COMMENT;
                } else if (s.first == '/' && c == '*') {
                    s.block = 1;  // the rest of the line may close it again
                    s.phase = PH_SEARCH;
                    s.star = false;
                } else {
                    s.phase = PH_CODE;
                }
            } else if (s.first == ';') {
                s.phase = PH_COMMENT;
            } else if (s.first == kComment[0] && c == kComment[1]) {
                s.phase = PH_WORD;
                s.matched = 2;
            } else {
                s.phase = PH_CODE;
            }
            break;
        }
        case PH_WORD: {
            // The word may be written with blanks inside it; they do not count.
            p = skip_blanks(p, e);
            if (p == e) return;
            const char c = *p++;
            if (s.matched < kCommentLen) {
                if (c == kComment[s.matched]) ++s.matched;
                else s.phase = PH_CODE;
            } else {
                // The delimiter is the first character after the word; it may
                // stand again later on the same line, which then closes the block.
                s.phase = PH_DELIM;
                s.delim = uint8_t(c);
            }
            break;
        }
        case PH_DELIM:
            if (memchr(p, s.delim, size_t(e - p))) s.phase = PH_COMMENT;
            return;
        case PH_BLOCK:
            if (memchr(p, int(s.block), size_t(e - p))) {
                s.block = 0;
                s.phase = PH_COMMENT;
            }
            return;
        case PH_SEARCH:
            // "*/" closes, spaces and tabs between the two not counting; the
            // '*' may stand in an earlier piece of the line.
            for (;;) {
                const char* q = static_cast<const char*>(memchr(p, '/', size_t(e - p)));
                const char* r = q ? q : e;
                const char* b = r;
                while (b > p && blank(b[-1])) --b;
                const bool star = b > p ? b[-1] == '*' : s.star;
                if (!q) {
                    s.star = star;
                    return;
                }
                p = q + 1;
                if (star) {
                    s.block = 0;
                    s.phase = PH_AFTER;
                    break;
                }
                s.star = false;
            }
            break;
        case PH_AFTER:
            if (has_text(p, e)) s.phase = PH_CODE;
            return;
        }
    }
}

// Ends the current line: counts it by its class and starts the next.
inline void end_line(Lines& s) {
    ++s.lines;
    switch (s.phase) {
    case PH_START:
        break;  // blank
    case PH_ONE:
        // One character: code in C; in assembly a line only.
        if (s.language == SRC_C) ++s.code;
        break;
    case PH_WORD:
    case PH_CODE:
        ++s.code;  // also a line that is only "COMMENT"
        break;
    case PH_DELIM:
        s.block = s.delim;  // not closed on its own line
        ++s.comments;
        break;
    default:
        ++s.comments;
        break;
    }
    s.phase = PH_START;
    s.open = false;
}

// Most lines are whole in one piece, outside any block, and decided by their
// first two characters: those are counted here at once. False (nothing
// counted) for the rest, which go through take.
inline bool quick_line(Lines& s, const char* p, const char* e) {
    const char* a = skip_blanks(p, e);
    if (a == e) {
        ++s.lines;  // blank
        return true;
    }
    const char* b = skip_blanks(a + 1, e);
    if (s.language == SRC_C) {
        if (b != e && *a == '/' && *b == '*') return false;
        ++s.lines;
        if (b != e && *a == '/' && *b == '/') ++s.comments;
        else ++s.code;
        return true;
    }
    if (b != e && *a == kComment[0]) return false;
    ++s.lines;
    if (b == e) return true;  // one character: a line only
    if (*a == ';') ++s.comments;
    else ++s.code;
    return true;
}

// Counts the lines of text[0, n), which continues the text fed before. CR,
// LF and CR LF each end a line; the pair may be cut between two pieces. With
// final, a line not ended by the end of the text counts.
template <bool kSse2>
void feed(Lines& st, const char* text, uint32_t n, bool final) {
    const char* p = text;
    const char* end = text + n;
    Lines s = st;  // counted in locals, not through the caller's record
    if (s.cr && p < end) {
        s.cr = false;
        if (*p == '\n') ++p;
    }
    while (p < end) {
        const char* e = kSse2 ? find_eol_sse2(p, end) : find_eol_plain(p, end);
        if (e == end) {
            take(s, p, e);
            break;
        }
        if (s.open || s.block || !quick_line(s, p, e)) {
            take(s, p, e);
            end_line(s);
        }
        if (*e == '\r') {
            if (e + 1 == end) {
                s.cr = true;
                break;
            }
            p = e + 1 + (e[1] == '\n');
        } else {
            p = e + 1;
        }
    }
    if (final) {
        if (s.open) end_line(s);
        s.cr = false;
    }
    st = s;
}

void feed_lines(Lines& st, const char* text, uint32_t n, bool final) {
    if (have_sse2()) feed<true>(st, text, n, final);
    else feed<false>(st, text, n, final);
}

// ---- UTF-16 -----------------------------------------------------------------

// Turns UTF-16 bytes into UTF-8, across pieces: an odd byte or a high
// surrogate at the end of a piece waits for the next. An unpaired surrogate,
// and an odd byte at the end of the file, become U+FFFD.
struct Utf16 {
    bool big_endian;
    int odd;  // the first byte of a unit cut by a piece's end, or -1
    uint32_t high;  // a high surrogate waiting for its pair, or 0
};

inline char* put_utf8(char* o, uint32_t c) {
    if (c < 0x80) {
        *o++ = char(c);
    } else if (c < 0x800) {
        *o++ = char(0xC0 | c >> 6);
        *o++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *o++ = char(0xE0 | c >> 12);
        *o++ = char(0x80 | (c >> 6 & 0x3F));
        *o++ = char(0x80 | (c & 0x3F));
    } else {
        *o++ = char(0xF0 | c >> 18);
        *o++ = char(0x80 | (c >> 12 & 0x3F));
        *o++ = char(0x80 | (c >> 6 & 0x3F));
        *o++ = char(0x80 | (c & 0x3F));
    }
    return o;
}

inline char* put_unit(Utf16& d, char* o, uint32_t u) {
    if (d.high) {
        if (u >= 0xDC00 && u < 0xE000) {
            o = put_utf8(o, 0x10000 + ((d.high - 0xD800) << 10) + (u - 0xDC00));
            d.high = 0;
            return o;
        }
        o = put_utf8(o, 0xFFFD);
        d.high = 0;
    }
    if (u >= 0xD800 && u < 0xDC00) {
        d.high = u;
        return o;
    }
    return put_utf8(o, u >= 0xDC00 && u < 0xE000 ? 0xFFFD : u);
}

// At most 3 bytes of output per 2 bytes of input, plus 6 at the end.
uint32_t utf16_to_utf8(Utf16& d, const uint8_t* p, uint32_t n, char* out, bool end) {
    char* o = out;
    uint32_t i = 0;
    auto unit = [&](uint8_t b0, uint8_t b1) { return d.big_endian ? uint32_t(b0) << 8 | b1 : uint32_t(b1) << 8 | b0; };
    if (d.odd >= 0 && n) {
        o = put_unit(d, o, unit(uint8_t(d.odd), p[0]));
        d.odd = -1;
        i = 1;
    }
    for (; i + 1 < n; i += 2) o = put_unit(d, o, unit(p[i], p[i + 1]));
    if (i < n) d.odd = p[i];
    if (end) {
        if (d.high) o = put_utf8(o, 0xFFFD);
        if (d.odd >= 0) o = put_utf8(o, 0xFFFD);
        d.high = 0;
        d.odd = -1;
    }
    return uint32_t(o - out);
}

// ---- buffers ----------------------------------------------------------------

// Makes the block at least need bytes (plus room for a vector load); its
// contents are not kept. False when memory runs out.
bool reserve(char** block, uint32_t* size, uint32_t need) {
    if (need <= *size) return true;
    if (need > 0x7FFFFFF0u - 64) return false;
    char* p = static_cast<char*>(MEM_MALLOC(MEM_KIND_HEAP, 0, need + 64));
    if (!p) return false;
    MEM_MFREE(MEM_KIND_HEAP, *block);
    *block = p;
    *size = need + 48;
    return true;
}

enum Encoding { ENC_UNKNOWN, ENC_BYTES, ENC_UTF16 };

uint32_t read_file(void* context, void* buffer, uint32_t want, uint32_t* got) {
    DWORD n = 0;
    if (!ReadFile(static_cast<HANDLE>(context), buffer, want, &n, nullptr)) {
        const DWORD e = GetLastError();
        return e ? e : ERROR_READ_FAULT;
    }
    *got = n;
    return 0;
}

}  // namespace

void src_buffers_free(SrcBuffers* b) {
    MEM_MFREE(MEM_KIND_HEAP, b->text);
    MEM_MFREE(MEM_KIND_HEAP, b->raw);
    *b = SrcBuffers{};
}

uint32_t src_count_source(SrcLanguage language, const SrcSource& source, uint64_t size, uint32_t piece,
                          SrcBuffers* b, SRC_COUNTER* counts) {
    if (piece < 4) piece = 4;
    Lines st;
    lines_init(st, language);
    Encoding enc = ENC_UNKNOWN;
    Utf16 dec{false, -1, 0};
    uint64_t total = 0;  // bytes read
    uint32_t error = 0;
    for (;;) {
        // Up to the expected end and one byte beyond it; past that (the file
        // grew) in moderate steps.
        uint64_t left = total <= size ? size - total + 1 : 65536;
        uint32_t want = left < piece ? uint32_t(left) : piece;
        if (want < 4) want = 4;  // the first request must hold a byte-order mark
        char** dst = enc == ENC_UTF16 ? &b->raw : &b->text;
        if (!reserve(dst, enc == ENC_UTF16 ? &b->raw_size : &b->text_size, want)) {
            error = ERROR_NOT_ENOUGH_MEMORY;
            break;
        }
        uint32_t got = 0;
        error = source.read(source.context, *dst, want, &got);
        if (error) break;
        const bool end = got < want;
        const uint8_t* u = reinterpret_cast<const uint8_t*>(*dst);
        uint32_t skip = 0;  // a byte-order mark at the start of the text
        if (enc == ENC_UNKNOWN) {
            if (got >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) {
                // The bytes just read become the raw input of the conversion.
                enc = ENC_UTF16;
                dec.big_endian = u[0] == 0xFE;
                char* t = b->text;
                uint32_t ts = b->text_size;
                b->text = b->raw;
                b->text_size = b->raw_size;
                b->raw = t;
                b->raw_size = ts;
                skip = 2;
            } else {
                enc = ENC_BYTES;
                if (got >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) skip = 3;
            }
        }
        total += got;
        if (enc == ENC_UTF16) {
            if (!reserve(&b->text, &b->text_size, (got - skip) / 2 * 3 + 12)) {
                error = ERROR_NOT_ENOUGH_MEMORY;
                break;
            }
            const uint32_t n = utf16_to_utf8(dec, u + skip, got - skip, b->text, end);
            feed_lines(st, b->text, n, end);
        } else {
            feed_lines(st, b->text + skip, got - skip, end);
        }
        if (end) break;
    }
    counts->lines += st.lines;
    counts->comments += st.comments;
    counts->code += st.code;
    return error;
}

uint32_t src_count_handle(SrcLanguage language, HANDLE file, uint64_t size, SrcBuffers* buffers,
                          SRC_COUNTER* counter) {
    SRC_COUNTER c = {};
    const uint32_t error = src_count_source(language, SrcSource{read_file, file}, size, SRC_PIECE, buffers, &c);
    if (error) return error;
    counter->lines += c.lines;
    counter->comments += c.comments;
    counter->code += c.code;
    return 0;
}

HANDLE src_open(const wchar_t* path) {
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

namespace {

SRWLOCK report_lock = SRWLOCK_INIT;  // one report line at a time

char* append(char* o, const char* end, const char* text) {
    while (*text && o < end) *o++ = *text++;
    return o;
}

}  // namespace

void src_report_failure(const char* path, const char* what, uint32_t error) {
    if (!src_errors || src_errors == INVALID_HANDLE_VALUE) return;
    // "REDURU: cannot open <path>: <the system's text for the error>"
    char line[1024 + 2 * SRC_LITERAL_PATH];
    char* const end = line + sizeof line - 2;
    char* o = append(line, end, "REDURU: cannot ");
    o = append(o, end, what);
    o = append(o, end, " ");
    o = append(o, end, path);
    o = append(o, end, ": ");
    uint16_t message[264];
    const uint32_t n = LIB_GETERRMSGW(nullptr, message, error, 0);
    uint32_t units = n > 1 ? n - 1 : 0;
    const wchar_t* text = reinterpret_cast<const wchar_t*>(message + 1);
    while (units && (text[units - 1] == '\r' || text[units - 1] == '\n' || text[units - 1] == ' ')) --units;
    int a = units ? WideCharToMultiByte(CP_ACP, 0, text, int(units), o, int(end - o), nullptr, nullptr) : 0;
    if (a > 0) {
        o += a;
    } else {
        char number[16];
        uint32_t len = 0;
        CVT_FAOV(number, &len, 1, "!UL", error);
        number[len] = 0;
        o = append(o, end, "error ");
        o = append(o, end, number);
    }
    *o++ = '\r';
    *o++ = '\n';
    AcquireSRWLockExclusive(&report_lock);
    CON_PRINT(src_errors, line, uint32_t(o - line), 0);
    ReleaseSRWLockExclusive(&report_lock);
}

void src_report_failure_w(const wchar_t* path, const char* what, uint32_t error) {
    if (!src_errors || src_errors == INVALID_HANDLE_VALUE) return;
    char shown[4 * SRC_LITERAL_PATH];
    // A character the code page cannot hold is shown as "?".
    if (WideCharToMultiByte(CP_ACP, 0, path, -1, shown, int(sizeof shown), nullptr, nullptr) <= 0) shown[0] = 0;
    src_report_failure(shown, what, error);
}

uint32_t src_open_error() {
    const DWORD e = GetLastError();
    return e ? e : ERROR_OPEN_FAILED;
}

void src_count_wide(SrcLanguage language, const wchar_t* path, uint64_t size, SrcBuffers* buffers,
                    SRC_COUNTER* counter) {
    ++counter->files;
    HANDLE h = src_open(path);
    if (h == INVALID_HANDLE_VALUE) {
        src_report_failure_w(path, "open", src_open_error());
        return;
    }
    // A file that cannot be read whole counts with no lines.
    const uint32_t error = src_count_handle(language, h, size, buffers, counter);
    CloseHandle(h);
    if (error) src_report_failure_w(path, "read", error);
}

void src_count_file(SrcLanguage language, const char* path, const char* shown, SRC_COUNTER* counter) {
    if (src_options & SRC_DEBUG) CON_PRINTZ(src_output, shown, 1);
    wchar_t wide[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH)) {
        ++counter->files;
        const DWORD e = GetLastError();
        src_report_failure(path, "open", e == ERROR_INSUFFICIENT_BUFFER ? ERROR_FILENAME_EXCED_RANGE : src_open_error());
        return;
    }
    uint64_t size = 0;
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (GetFileAttributesExW(wide, GetFileExInfoStandard, &info))
        size = uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    SrcBuffers buffers = {};
    src_count_wide(language, wide, size, &buffers, counter);
    src_buffers_free(&buffers);
}

void src_count_lines(SrcLanguage language, const char* data, uint32_t size, SRC_COUNTER* counter) {
    Lines st;
    lines_init(st, language);
    uint32_t skip = size >= 3 && memcmp(data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    feed_lines(st, data + skip, size - skip, true);
    counter->lines += st.lines;
    counter->comments += st.comments;
    counter->code += st.code;
}

void SRC_COUNT_C(const char* path, SRC_COUNTER* counter) { src_count_file(SRC_C, path, path, counter); }
void SRC_COUNT_ASM(const char* path, SRC_COUNTER* counter) { src_count_file(SRC_ASM, path, path, counter); }
