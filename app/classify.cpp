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

// The counts of one file and its block-comment state: for C a flag, for
// assembly the delimiter of the open COMMENT block (0 when none; a block
// opened by a zero byte cannot be told from none and stays closed).
struct Lines {
    SrcLanguage language;
    uint32_t block;
    uint32_t lines, comments, code;
};

// The first "*/" of the line from from on, spaces and tabs between the two
// characters not counting: the address of its "/", or nullptr.
const char* find_close(const char* from, const char* e) {
    for (const char* q = from; q < e; ++q) {
        q = static_cast<const char*>(memchr(q, '/', size_t(e - q)));
        if (!q) return nullptr;
        const char* r = q;
        while (r > from && blank(r[-1])) --r;
        if (r > from && r[-1] == '*') return q;
    }
    return nullptr;
}

// Inside a C block, or on a line that opened one: the first "*/" from from
// on closes the block; text after it makes the line code.
inline void close_c_block(Lines& st, const char* from, const char* e) {
    const char* at = find_close(from, e);
    if (!at) {
        ++st.comments;
        return;
    }
    st.block = 0;
    if (has_text(at + 1, e)) ++st.code;
    else ++st.comments;
}

// a: the line's first character that is not a space or tab.
inline void classify_c(Lines& st, const char* a, const char* e) {
    if (st.block) {
        close_c_block(st, a, e);
        return;
    }
    const char* b = skip_blanks(a + 1, e);
    if (b == e) {
        ++st.code;  // one character
    } else if (*a == '/' && *b == '/') {
        ++st.comments;
    } else if (*a == '/' && *b == '*') {
        st.block = 1;
        close_c_block(st, b + 1, e);  // a block may close on the line that opens it
    } else {
        ++st.code;
    }
}

inline void classify_asm(Lines& st, const char* a, const char* e) {
    if (st.block) {
        if (memchr(a, int(st.block), size_t(e - a))) st.block = 0;
        ++st.comments;
        return;
    }
    const char* b = skip_blanks(a + 1, e);
    if (b == e) return;  // a single character outside a block counts as a line only
    if (*a == ';') {
        ++st.comments;
        return;
    }
    if (*a == 'C') {
        // The word may be written with blanks inside it; they do not count.
        uint32_t k = 1;
        const char* q = b;
        while (q < e && k < kCommentLen && *q == kComment[k]) {
            ++k;
            q = skip_blanks(q + 1, e);
        }
        if (k == kCommentLen && q < e) {
            // The delimiter is the first character after the word; it may
            // stand again later on the same line, which then closes the block.
            uint8_t d = uint8_t(*q);
            if (!memchr(q + 1, d, size_t(e - q - 1))) st.block = d;
            ++st.comments;
            return;
        }
    }
    ++st.code;  // also a line that is only "COMMENT"
}

// Counts the lines of text[0, n). Without final, a line not yet ended (and a
// CR that ends the text, whose LF may follow) is left for the next piece.
// Result: the bytes used.
template <bool kSse2>
uint32_t feed(Lines& st, const char* text, uint32_t n, bool final) {
    const char* p = text;
    const char* end = text + n;
    Lines s = st;  // counted in locals, not through the caller's record
    while (p < end) {
        const char* e = kSse2 ? find_eol_sse2(p, end) : find_eol_plain(p, end);
        const char* next;
        if (e == end) {
            if (!final) break;
            next = end;
        } else if (*e == '\r') {
            if (e + 1 == end && !final) break;
            next = e + 1 + (e + 1 < end && e[1] == '\n');
        } else {
            next = e + 1;
        }
        ++s.lines;
        const char* a = skip_blanks(p, e);
        if (a < e) {
            if (s.language == SRC_C) classify_c(s, a, e);
            else classify_asm(s, a, e);
        }
        p = next;
    }
    st = s;
    return uint32_t(p - text);
}

uint32_t feed_lines(Lines& st, const char* text, uint32_t n, bool final) {
    return have_sse2() ? feed<true>(st, text, n, final) : feed<false>(st, text, n, final);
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

// Makes the block at least need bytes (plus room for a vector load), keeping
// its first keep bytes. False when memory runs out.
bool reserve(char** block, uint32_t* size, uint32_t need, uint32_t keep) {
    if (need <= *size) return true;
    if (need > 0x7FFFFFF0u - 64) return false;
    uint32_t n = need + 64;
    if (*size && n < *size + *size / 2 && *size < 0x40000000u) n = *size + *size / 2;
    char* p = static_cast<char*>(MEM_MALLOC(MEM_KIND_HEAP, 0, n));
    if (!p) return false;
    if (keep) memcpy(p, *block, keep);
    MEM_MFREE(MEM_KIND_HEAP, *block);
    *block = p;
    *size = n - 16;
    return true;
}

enum Encoding { ENC_UNKNOWN, ENC_BYTES, ENC_UTF16 };

bool read_file(void* context, void* buffer, uint32_t want, uint32_t* got) {
    DWORD n = 0;
    if (!ReadFile(static_cast<HANDLE>(context), buffer, want, &n, nullptr)) return false;
    *got = n;
    return true;
}

}  // namespace

void src_buffers_free(SrcBuffers* b) {
    MEM_MFREE(MEM_KIND_HEAP, b->text);
    MEM_MFREE(MEM_KIND_HEAP, b->raw);
    *b = SrcBuffers{};
}

bool src_count_source(SrcLanguage language, const SrcSource& source, uint64_t size, uint32_t piece,
                      SrcBuffers* b, SRC_COUNTER* counts) {
    if (piece < 4) piece = 4;
    Lines st{language, 0, 0, 0, 0};
    Encoding enc = ENC_UNKNOWN;
    Utf16 dec{false, -1, 0};
    uint32_t carry = 0;  // bytes of a line not yet ended, at the start of the text
    uint64_t total = 0;  // bytes read
    bool ok = true;
    for (;;) {
        // Up to the expected end and one byte beyond it; past that (the file
        // grew) in moderate steps.
        uint64_t left = total <= size ? size - total + 1 : 65536;
        uint32_t want = left < piece ? uint32_t(left) : piece;
        if (want < 4) want = 4;  // the first request must hold a byte-order mark
        char* dst;
        if (enc == ENC_UTF16) {
            if (!reserve(&b->raw, &b->raw_size, want, 0)) return false;
            dst = b->raw;
        } else {
            if (!reserve(&b->text, &b->text_size, carry + want, carry)) return false;
            dst = b->text + carry;
        }
        uint32_t got = 0;
        if (!source.read(source.context, dst, want, &got)) {
            ok = false;
            break;
        }
        const bool end = got < want;
        uint32_t skip = 0;  // a byte-order mark at the start of the text
        if (enc == ENC_UNKNOWN) {
            const uint8_t* u = reinterpret_cast<const uint8_t*>(dst);
            if (got >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) {
                enc = ENC_UTF16;
                dec.big_endian = u[0] == 0xFE;
                // The bytes just read become the raw input of the conversion.
                char* t = b->text;
                uint32_t ts = b->text_size;
                b->text = b->raw;
                b->text_size = b->raw_size;
                b->raw = t;
                b->raw_size = ts;
                dst = b->raw;
                skip = 2;
            } else {
                enc = ENC_BYTES;
                if (got >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) skip = 3;
            }
        }
        total += got;
        uint32_t n;
        if (enc == ENC_UTF16) {
            uint32_t room = (got - skip) / 2 * 3 + 12;
            if (!reserve(&b->text, &b->text_size, carry + room, carry)) return false;
            n = carry + utf16_to_utf8(dec, reinterpret_cast<const uint8_t*>(dst) + skip, got - skip,
                                      b->text + carry, end);
            skip = 0;
        } else {
            n = carry + got;
        }
        uint32_t used = feed_lines(st, b->text + skip, n - skip, end);
        carry = n - skip - used;
        if (carry) memmove(b->text, b->text + skip + used, carry);
        if (end) break;
    }
    counts->lines += st.lines;
    counts->comments += st.comments;
    counts->code += st.code;
    return ok;
}

void src_count_handle(SrcLanguage language, HANDLE file, uint64_t size, SrcBuffers* buffers, SRC_COUNTER* counter) {
    SRC_COUNTER c = {};
    if (!src_count_source(language, SrcSource{read_file, file}, size, SRC_PIECE, buffers, &c)) return;
    counter->lines += c.lines;
    counter->comments += c.comments;
    counter->code += c.code;
}

HANDLE src_open(const wchar_t* path) {
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

void src_count_wide(SrcLanguage language, const wchar_t* path, uint64_t size, SrcBuffers* buffers,
                    SRC_COUNTER* counter) {
    ++counter->files;
    HANDLE h = src_open(path);
    if (h == INVALID_HANDLE_VALUE) return;
    // A file that cannot be read whole counts with no lines.
    src_count_handle(language, h, size, buffers, counter);
    CloseHandle(h);
}

void src_count_file(SrcLanguage language, const char* path, const char* shown, SRC_COUNTER* counter) {
    if (src_options & SRC_DEBUG) CON_PRINTZ(src_output, shown, 1);
    wchar_t wide[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH)) {
        ++counter->files;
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
    Lines st{language, 0, 0, 0, 0};
    uint32_t skip = size >= 3 && memcmp(data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    feed_lines(st, data + skip, size - skip, true);
    counter->lines += st.lines;
    counter->comments += st.comments;
    counter->code += st.code;
}

void SRC_COUNT_C(const char* path, SRC_COUNTER* counter) { src_count_file(SRC_C, path, path, counter); }
void SRC_COUNT_ASM(const char* path, SRC_COUNTER* counter) { src_count_file(SRC_ASM, path, path, counter); }
