// In-place fuzzing under the platform itself: the exported operations called
// with mutated inputs for a fixed time, each input and each output placed so
// that its last byte is followed by a no-access page. A read or write past
// an input's end or an output's capacity faults at once; a vectored handler
// sees the fault before the library's own fault frame turns it into a
// result, so an overrun counts as a finding even when the operation returns.
//
// What runs here is what the native targets cannot reach: the real locale
// words and code pages (date pictures under double-byte locales, the
// formatter's texts in the code page of the locale), the vector scans of the
// line walker and the counter, which read whole aligned blocks, and the
// platform's resource lookup over a module image with a hostile version
// resource, string block or message table, and the text analysis and output
// with the platform's script engine, over fonts whose family names are blank
// or empty.
//
// Usage: inplace_fuzz.exe SECONDS CORPUS-FOLDER [FINDINGS-FOLDER [FAMILY,...]]
//   The corpus folder holds one folder of seeds per operation family (fao,
//   dtr, cmd, lines, classify, ver, rsc, uni), in the native targets' layouts
//   (uni's, and the fonts in uni-fonts, as fuzz/make_seeds.py writes them);
//   the families named last run alone (default: all, taking turns). Prints the
//   calls and findings per family; exit status 1 after a finding.
#include <windows.h>
#include <vezare/vezare.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "../fao_kinds.h"
#include "classify.h"

namespace {

// ---- guarded places ---------------------------------------------------------

constexpr uint32_t kPage = 4096;

struct Place {
    uint8_t* base;
    uint32_t size;  // bytes before the guard page
};

uintptr_t g_guard_from[64], g_guard_to[64];
int g_guards = 0;

Place reserve(uint32_t size, void* at = nullptr) {
    size = (size + kPage - 1) / kPage * kPage;
    auto* p = static_cast<uint8_t*>(VirtualAlloc(at, size + kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!p) return {nullptr, 0};
    DWORD old;
    VirtualProtect(p + size, kPage, PAGE_NOACCESS, &old);
    g_guard_from[g_guards] = uintptr_t(p + size);
    g_guard_to[g_guards++] = uintptr_t(p + size + kPage);
    return {p, size};
}

// The address at which n bytes end right before the guard page (n is
// rounded up to an even count so 16-bit units stay aligned).
uint8_t* tail(const Place& p, uint32_t n) { return p.base + p.size - ((n + 1) & ~1u); }

template <class T = uint8_t> T* put(const Place& p, const void* data, uint32_t n) {
    uint8_t* at = p.base + p.size - n;
    memcpy(at, data, n);
    return reinterpret_cast<T*>(at);
}

// ---- findings ---------------------------------------------------------------

volatile LONG g_guard_hit = 0;
volatile uintptr_t g_hit_address = 0;
const char* g_family = "";
uint32_t g_produced = 0;  // calls that succeeded (text made, stream parsed)
const uint8_t* g_input = nullptr;
uint32_t g_input_size = 0;
char g_findings[MAX_PATH] = ".";

LONG CALLBACK on_exception(EXCEPTION_POINTERS* e) {
    const EXCEPTION_RECORD* r = e->ExceptionRecord;
    if (r->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && r->NumberParameters >= 2) {
        uintptr_t at = r->ExceptionInformation[1];
        for (int i = 0; i < g_guards; ++i)
            if (at >= g_guard_from[i] && at < g_guard_to[i]) {
                g_hit_address = at;
                g_guard_hit = 1;
            }
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

void save(const char* why) {
    static int n = 0;
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%s-%d.bin", g_findings, g_family, n++);
    FILE* f = fopen(path, "wb");
    if (f) {
        fwrite(g_input, 1, g_input_size, f);
        fclose(f);
    }
    printf("FINDING %s (%s): %s, %u bytes:", g_family, why, path, g_input_size);
    for (uint32_t i = 0; i < g_input_size && i < 96; ++i) printf(" %02X", g_input[i]);
    printf("\n");
    fflush(stdout);
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* e) {
    char why[64];
    snprintf(why, sizeof why, "unhandled exception %08lX", e->ExceptionRecord->ExceptionCode);
    save(why);
    ExitProcess(3);
}

// ---- inputs -----------------------------------------------------------------

struct Input {
    uint8_t* data;
    uint32_t size;
};

struct Seeds {
    Input items[512];
    int count = 0;
};

void load_seeds(const char* folder, Seeds* seeds) {
    char pattern[MAX_PATH];
    snprintf(pattern, sizeof pattern, "%s\\*", folder);
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(pattern, &found);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY || seeds->count == 512) continue;
        char path[MAX_PATH];
        snprintf(path, sizeof path, "%s\\%s", folder, found.cFileName);
        FILE* f = fopen(path, "rb");
        if (!f) continue;
        auto* data = static_cast<uint8_t*>(malloc(65536));
        uint32_t n = uint32_t(fread(data, 1, 65536, f));
        fclose(f);
        seeds->items[seeds->count++] = {data, n};
    } while (FindNextFileA(h, &found));
    FindClose(h);
}

uint32_t g_rng = 2463534242u;
uint32_t rnd() {
    g_rng ^= g_rng << 13;
    g_rng ^= g_rng >> 17;
    g_rng ^= g_rng << 5;
    return g_rng;
}

const char* const kTokens[] = {"!", "!UL", "!SW", "!ZB", "!XQ", "!AZ", "!AC", "!AD", "!WZ", "!WC", "!WD", "!RD",
                               "!G", "!T", "!F", "!<", "!\\", "!D1", "!D5", "!@D2", "!%C", "!%M", "%C", "%E", "%F",
                               "%1X", "#", "#&", "@", ".", "-", "dddd", "MMMM", "yyyy", "yy", "HH", "hh", "mm", "ss",
                               "tt", "'", "\x81", "\x94N", "\x93\xfa", "\x8c\x8e", "\r\n", "\r", "\n", "/*", "*/",
                               "//", ";", "COMMENT", "\t", "$", "*", "%", "=", "\"", " -", " /"};

// A mutated copy of a seed: a few byte flips, sets, insertions, deletions,
// tokens and pieces of other seeds.
uint32_t mutate(const Seeds& seeds, uint8_t* out, uint32_t cap) {
    const Input& s = seeds.items[rnd() % seeds.count];
    uint32_t n = s.size < cap ? s.size : cap;
    memcpy(out, s.data, n);
    for (uint32_t k = 1 + rnd() % 6; k; --k) {
        uint32_t at = n ? rnd() % (n + 1) : 0;
        switch (rnd() % 7) {
        case 0:
            if (at < n) out[at] ^= uint8_t(1u << (rnd() % 8));
            break;
        case 1:
            if (at < n) out[at] = uint8_t(rnd());
            break;
        case 2: {
            static const uint8_t kEdge[] = {0, 1, 0x7F, 0x80, 0xFF, '!', '%', 0x81, 0xE0, '0', '9'};
            if (at < n) out[at] = kEdge[rnd() % sizeof kEdge];
            break;
        }
        case 3:
            if (n < cap) {
                memmove(out + at + 1, out + at, n - at);
                out[at] = uint8_t(rnd());
                ++n;
            }
            break;
        case 4:
            if (at < n) {
                uint32_t len = 1 + rnd() % 8;
                if (len > n - at) len = n - at;
                memmove(out + at, out + at + len, n - at - len);
                n -= len;
            }
            break;
        case 5: {
            const char* t = kTokens[rnd() % (sizeof kTokens / sizeof *kTokens)];
            uint32_t len = uint32_t(strlen(t));
            if (n + len <= cap) {
                memmove(out + at + len, out + at, n - at);
                memcpy(out + at, t, len);
                n += len;
            }
            break;
        }
        case 6: {
            const Input& o = seeds.items[rnd() % seeds.count];
            if (!o.size) break;
            uint32_t from = rnd() % o.size, len = 1 + rnd() % 32;
            if (len > o.size - from) len = o.size - from;
            if (n + len <= cap) {
                memmove(out + at + len, out + at, n - at);
                memcpy(out + at + len - len, o.data + from, len);
                n += len;
            }
            break;
        }
        }
    }
    return n;
}

// ---- the families -----------------------------------------------------------

// Date pictures: kind, locale, capacity, record, then the picture (the
// native target's layout; the locale's own texts come from the platform).
Place g_picture, g_record, g_text, g_wide;

uint32_t run_dtr(const uint8_t* d, uint32_t n) {
    if (n < 3 + sizeof(SYSTEMTIME)) return 0;
    static const uint32_t kLocale[] = {0x0411, 0x0804, 0x0412, 0x0404, 0x0409, 0x0407, 0x0411, 0};
    uint32_t kind = d[0] % 6, word = LIB_GET_LNGID(kLocale[d[1] & 7]);
    const uint8_t* pic = d + 3 + sizeof(SYSTEMTIME);
    uint32_t len = 0;
    while (3 + sizeof(SYSTEMTIME) + len < n && pic[len]) ++len;
    char* picture = put<char>(g_picture, pic, len + 1);
    picture[len] = 0;
    auto* st = put<SYSTEMTIME>(g_record, d + 3, sizeof(SYSTEMTIME));
    auto* text = reinterpret_cast<char*>(tail(g_text, DTR_TEXT_MAX));
    uint32_t r = DTR_FMT_SYSTEMTIMEEX(kind, st, text, picture, word);
    if (r > DTR_TEXT_MAX || (r && text[r - 1] != 0)) save("date text longer than its buffer or unterminated");
    g_produced += r != 0;
    auto* wide = reinterpret_cast<wchar_t*>(tail(g_wide, 2 * 64));
    r = DTR_FMT_SYSTEMTIMEEXW(kind, st, wide, picture, word);
    if (r > 64) save("UTF-16 date text longer than its buffer");
    g_produced += r != 0;
    return 2;
}

// The formatter: flags, 16 argument selectors, count, 8 real bytes, control.
constexpr uint32_t kValues = 13;
Place g_value[kValues], g_control, g_block, g_out;
uintptr_t g_value_end = 0;
uint8_t* g_value_at[kValues];

void set_up_values() {
    // Low addresses keep a width that a misread slot takes from an address
    // small enough to bound the output.
    for (uintptr_t at = 0x10000; at < 0x01000000 && !g_value[0].base; at += 0x10000) {
        auto* p = static_cast<uint8_t*>(VirtualAlloc(reinterpret_cast<void*>(at), 2 * kPage * kValues,
                                                     MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (!p) continue;
        for (uint32_t i = 0; i < kValues; ++i) {
            DWORD old;
            VirtualProtect(p + (2 * i + 1) * kPage, kPage, PAGE_NOACCESS, &old);
            g_value[i] = {p + 2 * i * kPage, kPage};
            g_guard_from[g_guards] = uintptr_t(p + (2 * i + 1) * kPage);
            g_guard_to[g_guards++] = uintptr_t(p + (2 * i + 2) * kPage);
        }
        g_value_end = uintptr_t(p) + 2 * kPage * kValues;
    }
    if (!g_value[0].base) {
        printf("no low pages for the formatter's values\n");
        ExitProcess(2);
    }
    static const char text8[] = "Text of eight bits \xe9\x81";
    g_value_at[0] = put(g_value[0], text8, sizeof text8);
    g_value_at[1] = put(g_value[1], "\005count", 6);
    static const wchar_t text16[] = L"Wide \x00E9t\x00E9 \x65E5\x672C \xD83D\xDE00";
    g_value_at[3] = put(g_value[3], text16, sizeof text16);
    static const wchar_t counted16[] = L"\x0006" L"counts";
    g_value_at[4] = put(g_value[4], counted16, 12);
    uint32_t desc8[2] = {4, uint32_t(uintptr_t(g_value_at[0]))};
    g_value_at[2] = put(g_value[2], desc8, 8);
    uint32_t desc16[2] = {7, uint32_t(uintptr_t(g_value_at[3]))};
    g_value_at[5] = put(g_value[5], desc16, 8);
    static const uint8_t guid[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE,
                                     0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    g_value_at[7] = put(g_value[7], guid, 16);
    static const SYSTEMTIME st = {2024, 2, 4, 29, 23, 59, 58, 999};
    g_value_at[8] = put(g_value[8], &st, sizeof st);
    static const char picture[] = "dddd d MMM yy, dd.MM.yyyy";
    g_value_at[9] = put(g_value[9], picture, sizeof picture);
    static const uint32_t small = 7;
    g_value_at[10] = put(g_value[10], &small, 4);
    g_value_at[11] = put(g_value[11], "", 1);
    static const char time_picture[] = "hh:mm:ss tt H";
    g_value_at[12] = put(g_value[12], time_picture, sizeof time_picture);
}

uint32_t argument(fz::Kind kind, uint8_t s) {
    static const uint32_t kValueOf[fz::kUnset] = {0, 10, 6, 0, 1, 2, 3, 4, 5, 7, 8, 9, 12};
    if (kind == fz::kNumber || kind == fz::kUnset) {
        if (s < 0x80) return s;
        // -4 to -192: as an address (a slot misread), aligned and faulting.
        if (s < 0xB0) return uint32_t(-4 * int32_t(s - 0x7F));
        return s & 0x3F;
    }
    return uint32_t(uintptr_t(g_value_at[kValueOf[kind]]));
}

uint32_t run_fao(const uint8_t* d, uint32_t n) {
    constexpr uint32_t kHead = 1 + 16 + 1 + 8;
    if (n < kHead) return 0;
    const bool wide = d[0] & 1;
    uint32_t count = d[17] % 17;
    g_value_at[6] = put(g_value[6], d + 18, 8);
    const uint8_t* control = d + kHead;
    uint32_t len = n - kHead;
    size_t bound = fz::output_bound(control, len, g_value_end);
    if (!bound || (wide ? 2 : 1) * bound > g_out.size) return 0;
    fz::Kind kinds[16];
    if (!fz::kinds_of(control, len, wide, kinds, count)) return 0;
    auto* block = reinterpret_cast<uint32_t*>(tail(g_block, 4 * (2 + count)));
    block[0] = count;
    for (uint32_t i = 0; i < count; ++i) block[2 + i] = argument(kinds[i], d[1 + i]);
    uint32_t length = 0, r;
    if (!wide) {
        auto* text = reinterpret_cast<char*>(g_control.base + g_control.size - (len + 1));
        memcpy(text, control, len);
        text[len] = 0;
        block[1] = uint32_t(uintptr_t(text));
        auto* out = reinterpret_cast<char*>(g_out.base + g_out.size - bound);
        r = CVT_FAO(out, &length, block);
        if (r == 0 && (length == 0 || length > bound || out[length - 1] != 0)) save("text longer than its bound");
    } else {
        auto* text = reinterpret_cast<wchar_t*>(g_control.base + g_control.size - 2 * (len + 1));
        text[0] = wchar_t(len + 1);
        for (uint32_t i = 0; i < len; ++i) text[1 + i] = wchar_t(control[i] < 0xF0 ? control[i] : 0x3000 + control[i]);
        block[1] = uint32_t(uintptr_t(text));
        auto* out = reinterpret_cast<wchar_t*>(g_out.base + g_out.size - 2 * bound);
        r = CVT_FUO(out, &length, block);
        if (r == 0 && (length & 1 || length / 2 > bound)) save("text longer than its bound");
    }
    g_produced += r == 0;
    return 1;
}

// Command lines and tokens: a zero-terminated line (the rest of the input
// is ignored).
Place g_line, g_records, g_words, g_numbers, g_strings;

uint32_t run_cmd(const uint8_t* d, uint32_t n) {
    uint32_t len = 0;
    while (len < n && d[len]) ++len;
    if (len + 1 > g_line.size || 4 * len + 4 > g_records.size) return 0;
    char* line = put<char>(g_line, d, len + 1);
    line[len] = 0;
    auto* records = tail(g_records, 4 * len + 4);
    g_produced += LIB_PARSECMDSW(line, records) == 0;
    uint32_t capacity = n ? d[n - 1] % 64 : 0, count = capacity;
    auto** args = reinterpret_cast<char**>(tail(g_words, 4 * (capacity ? capacity : 1)));
    LIB_PARSECMDSTR(line, &count, args);
    if (count > capacity) save("more words than the capacity");
    line = put<char>(g_line, d, len + 1);
    line[len] = 0;
    uint32_t percents = 0, dollars = 0;
    for (uint32_t i = 0; i < len; ++i) {
        percents += line[i] == '%';
        dollars += line[i] == '$';
    }
    if (dollars > 8 || (len + 2) * 8 > g_strings.size) return 2;
    auto* numbers = reinterpret_cast<int32_t*>(tail(g_numbers, 4 * (percents ? percents : 1)));
    // One buffer per "$" field, each room for the whole line; the last ends
    // at the guard page.
    auto** slots = reinterpret_cast<char**>(tail(g_words, 4 * (dollars ? dollars : 1)));
    for (uint32_t i = 0; i < dollars; ++i)
        slots[i] = reinterpret_cast<char*>(g_strings.base + g_strings.size - (dollars - i) * (len + 2));
    LIB_PARSE_TOKEN(line, numbers, slots);
    return 3;
}

// The line walker and the counter's classifier over a buffer whose data and
// extra byte end at the guard page.
Place g_file;

uint32_t run_lines(const uint8_t* d, uint32_t n) {
    if (n + 2 > g_file.size) return 0;
    auto* data = reinterpret_cast<char*>(g_file.base + g_file.size - (n + 1));
    memcpy(data, d, n);
    data[n] = 0;
    char* cursor = data;
    uint32_t remaining = n;
    uint32_t calls = 0;
    for (uint32_t line = 0; line <= n + 1; ++line) {
        uint32_t len = FIO_FILEREAD(&cursor, &remaining, line);
        ++calls;
        if (remaining == 0) break;
        if (len > remaining) save("a line longer than the data");
        g_produced += len != 0;
    }
    return calls;
}

uint32_t run_classify(const uint8_t* d, uint32_t n) {
    if (n < 1 || n > g_file.size) return 0;
    ++d;
    --n;
    char* data = put<char>(g_file, d, n);
    SRC_COUNTER c = {};
    src_count_lines((d - 1)[0] & 1 ? SRC_ASM : SRC_C, data, n, &c);
    if (c.comments + c.code > c.lines) save("more comment and code lines than lines");
    g_produced += c.lines != 0;
    return 1;
}

// Version resources: a module image made in memory whose one resource (type
// 16, id 1, neutral language) is the input, placed to end at the guard page.
// Everything the reader hands back is read to its end here.
Place g_image;
constexpr uint32_t kResourceRva = 0x1000, kDataPages = 17;
struct Level {
    IMAGE_RESOURCE_DIRECTORY dir;
    IMAGE_RESOURCE_DIRECTORY_ENTRY entry;
};
constexpr uint32_t kDataEntry = kResourceRva + 3 * sizeof(Level);

void set_up_image() {
    g_image = reserve((2 + kDataPages) * kPage);
    uint8_t* b = g_image.base;
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(b);
    dos->e_magic = IMAGE_DOS_SIGNATURE;
    dos->e_lfanew = 0x40;
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS32*>(b + 0x40);
    nt->Signature = IMAGE_NT_SIGNATURE;
    nt->FileHeader.Machine = IMAGE_FILE_MACHINE_I386;
    nt->FileHeader.SizeOfOptionalHeader = sizeof(IMAGE_OPTIONAL_HEADER32);
    nt->FileHeader.Characteristics = IMAGE_FILE_EXECUTABLE_IMAGE | IMAGE_FILE_DLL | IMAGE_FILE_32BIT_MACHINE;
    nt->OptionalHeader.Magic = IMAGE_NT_OPTIONAL_HDR32_MAGIC;
    nt->OptionalHeader.ImageBase = uint32_t(uintptr_t(b));
    nt->OptionalHeader.SectionAlignment = kPage;
    nt->OptionalHeader.FileAlignment = 512;
    nt->OptionalHeader.SizeOfImage = g_image.size;
    nt->OptionalHeader.SizeOfHeaders = kPage;
    nt->OptionalHeader.NumberOfRvaAndSizes = IMAGE_NUMBEROF_DIRECTORY_ENTRIES;
    nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE] = {kResourceRva, kPage};
    // type 16 -> id 1 -> language 0 -> the data entry
    auto* levels = reinterpret_cast<Level*>(b + kResourceRva);
    const uint32_t ids[3] = {16, 1, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        levels[i].dir.NumberOfIdEntries = 1;
        levels[i].entry.Name = ids[i];
        levels[i].entry.OffsetToData = i < 2 ? (0x80000000u | uint32_t(sizeof(Level) * (i + 1))) : 3 * sizeof(Level);
    }
}

void set_resource(uint32_t type, uint32_t id, const uint8_t* d, uint32_t n) {
    auto* levels = reinterpret_cast<Level*>(g_image.base + kResourceRva);
    levels[0].entry.Name = type;
    levels[1].entry.Name = id;
    uint8_t* end = g_image.base + g_image.size;
    uint8_t* at = reinterpret_cast<uint8_t*>(uintptr_t(end - n) & ~uintptr_t(3));  // resources start aligned
    memset(at, 0, size_t(end - at));
    memcpy(at, d, n);
    auto* data = reinterpret_cast<IMAGE_RESOURCE_DATA_ENTRY*>(g_image.base + kDataEntry);
    data->OffsetToData = uint32_t(at - g_image.base);
    data->Size = n;
}

volatile uint32_t g_sink;

uint32_t run_ver(const uint8_t* d, uint32_t n) {
    if (n > kDataPages * kPage - 4) return 0;
    set_resource(16, 1, d, n);  // RT_VERSION
    auto module = reinterpret_cast<HMODULE>(g_image.base);
    const VS_FIXEDFILEINFO* fixed = nullptr;
    const wchar_t* texts[5] = {};
    uint32_t r = LIB_GETVERSION_INFO(module, MAKEINTRESOURCEA(1), &fixed, &texts[0], &texts[1], &texts[2], &texts[3],
                                     &texts[4]);
    if (r > 1) save("the version reader faulted");
    g_produced += r == 1;
    uint32_t sum = 0;
    if (fixed) sum += fixed->dwSignature + fixed->dwFileDateLS;  // its first and last fields
    for (const wchar_t* t : texts)
        while (t && *t) sum += uint16_t(*t++);
    const uint32_t* pairs = nullptr;
    uint32_t count = LIB_GETVERSION_LANG(module, &pairs);
    for (uint32_t i = 0; i < count && count < 0x10000; ++i) sum += pairs[i];
    g_sink = sum;
    return 2;
}

// String blocks (block 1: ids 0-15) and message tables of the same image,
// the texts written into outputs that end at the guard page.
Place g_message;

uint32_t run_rsc(const uint8_t* d, uint32_t n) {
    if (n > kDataPages * kPage - 4) return 0;
    auto module = reinterpret_cast<HMODULE>(g_image.base);
    set_resource(6, 1, d, n);  // RT_STRING
    uint32_t sum = 0, calls = 0;
    for (uint32_t id = 0; id < 16; ++id, ++calls) {
        const uint16_t* s = RSC_LOAD_STRINGW(module, id, 0);
        if (!s) continue;
        ++g_produced;
        for (uint32_t i = 0; i <= *s; ++i) sum += s[i];
        auto* narrow = reinterpret_cast<char*>(tail(g_text, RSC_NARROW_ROOM + 2));
        RSC_LOAD_STRING(module, id, narrow, 0x04110000u | 0x0411);
        ++calls;
    }
    set_resource(11, 1, d, n);  // RT_MESSAGETABLE
    uint32_t ids[8] = {0, 1, 2, 0x20000000};
    for (uint32_t b = 0; b < 4 && 4 + 12 * b + 8 <= n; ++b) memcpy(&ids[4 + b], d + 4 + 12 * b, 4);
    for (uint32_t id : ids) {
        uint32_t capacity = 2 + (id + n) % 40;
        auto* out = reinterpret_cast<uint16_t*>(tail(g_message, 2 * capacity));
        uint32_t count = RSC_GETMESSAGEW(module, id, out, capacity, 0);
        if (count >= capacity) save("a message longer than its buffer");
        g_produced += count != 0;
        ++calls;
    }
    g_sink = sum;
    return calls;
}

// Text analysis and output: flags, a font number, the text's length in units
// (16 bits), the text, which ends at a guard page, as does the record. The
// fonts are the files of the corpus's uni-fonts folder, installed once and
// never mutated: a mutated font file fuzzes the platform's own font loader,
// which can hang in it. Their family names are plain, start with a blank or
// are empty. Flags: 1 force shaping; 2 the font made through LIB_CREATE_FONT
// (a face search for a blank or empty name); 4 drawn right-aligned over an
// opaque fill.
Place g_units, g_info;
HDC g_canvas;
char g_font_folder[MAX_PATH];
constexpr int kUniFonts = 8;
char g_faces[kUniFonts][LF_FACESIZE];
int g_uni_fonts = -1;  // not installed yet

uint32_t be16(const uint8_t* p) { return uint32_t(p[0] << 8 | p[1]); }
uint32_t be32(const uint8_t* p) { return be16(p) << 16 | be16(p + 2); }

// The first Windows family name (name 1, platform 3) of a font file, its
// characters cut to 8 bits; empty when the file has none.
void family_of(const uint8_t* f, uint32_t size, char* face) {
    face[0] = 0;
    if (size < 12) return;
    for (uint32_t i = 0, tables = be16(f + 4); i < tables && 12 + 16 * i + 16 <= size; ++i) {
        const uint8_t* rec = f + 12 + 16 * i;
        if (memcmp(rec, "name", 4) != 0) continue;
        const uint32_t at = be32(rec + 8), length = be32(rec + 12);
        if (at > size || length > size - at || length < 6) return;
        const uint8_t* name = f + at;
        const uint32_t count = be16(name + 2), strings = be16(name + 4);
        for (uint32_t k = 0; k < count && 6 + 12 * k + 12 <= length; ++k) {
            const uint8_t* r = name + 6 + 12 * k;
            if (be16(r) != 3 || be16(r + 6) != 1) continue;
            const uint32_t bytes = be16(r + 8), from = strings + be16(r + 10);
            if (from > length || bytes > length - from) return;
            uint32_t c = 0;
            for (; c < bytes / 2 && c < LF_FACESIZE - 1; ++c) face[c] = char(name[from + 2 * c + 1]);
            face[c] = 0;
            return;
        }
    }
}

// Installs the fonts of the folder (kept for the process) and starts the
// library, for the script engine and the cache of installed fonts.
void set_up_fonts() {
    g_uni_fonts = 0;
    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    for (int i = 0; i < kUniFonts; ++i) {
        char path[MAX_PATH];
        snprintf(path, sizeof path, "%s\\font%d.ttf", g_font_folder, i);
        FILE* f = fopen(path, "rb");
        if (!f) break;
        static uint8_t file[65536];
        DWORD size = DWORD(fread(file, 1, sizeof file, f)), installed = 0;
        fclose(f);
        if (!AddFontMemResourceEx(file, size, nullptr, &installed)) break;
        family_of(file, size, g_faces[i]);
        ++g_uni_fonts;
    }
}

uint32_t run_uni(const uint8_t* d, uint32_t n) {
    if (g_uni_fonts < 0) set_up_fonts();
    if (n < 4 || g_uni_fonts == 0) return 0;
    const uint32_t flags = d[0], units = uint32_t(d[2] | d[3] << 8);
    if (units > 2048 || 4 + 2 * units > n) return 0;
    LOGFONTA t = {};
    t.lfHeight = -16;
    t.lfCharSet = DEFAULT_CHARSET;
    memcpy(t.lfFaceName, g_faces[d[1] % g_uni_fonts], LF_FACESIZE);
    HFONT font = (flags & 2) ? LIB_CREATE_FONT(nullptr, 0, 0, &t) : CreateFontIndirectA(&t);
    if (!font) return 1;
    const wchar_t* text = put<wchar_t>(g_units, d + 4, 2 * units);
    auto* info = reinterpret_cast<UNI_TEXTINFO*>(tail(g_info, sizeof(UNI_TEXTINFO)));
    memset(info, 0, sizeof *info);
    info->size = UNI_TEXTINFO_SIZE;
    uint32_t calls = 2;
    uint32_t r = UNI_ANALYZETEXT(flags & 1, font, text, units, info);
    if (r == VZ_E_FAULT) save("the analysis faulted");
    if (r == 0) {
        ++g_produced;
        RECT clip = {0, 0, 400, 40};
        SetTextAlign(g_canvas, (flags & 4) ? TA_RIGHT : TA_LEFT);
        UNI_TEXTOUT(g_canvas, (flags & 4) ? 390 : 4, 4, (flags & 4) ? ETO_OPAQUE | ETO_CLIPPED : 0, &clip, info);
        UNI_RELEASE_TEXTINFO(info);
        calls += 2;
    }
    DeleteObject(font);
    return calls;
}

struct Family {
    const char* name;
    uint32_t (*run)(const uint8_t*, uint32_t);  // the calls it made
    uint32_t cap;
    Seeds seeds = {};
    uint32_t calls = 0, produced = 0, findings = 0;
    bool chosen = true;
};

Family g_families[] = {{"dtr", run_dtr, 512}, {"fao", run_fao, 1024}, {"cmd", run_cmd, 1024},
                       {"lines", run_lines, 4096}, {"classify", run_classify, 4096}, {"ver", run_ver, 4096},
                       {"rsc", run_rsc, 4096}, {"uni", run_uni, 4100}};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        printf("usage: inplace_fuzz SECONDS CORPUS-FOLDER [FINDINGS-FOLDER [FAMILY,...]]\n");
        return 2;
    }
    DWORD seconds = DWORD(atoi(argv[1]));
    if (argc > 3) snprintf(g_findings, sizeof g_findings, "%s", argv[3]);
    g_rng ^= GetTickCount();
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    AddVectoredExceptionHandler(1, on_exception);
    SetUnhandledExceptionFilter(on_crash);

    set_up_values();
    set_up_image();
    g_picture = reserve(kPage);
    g_record = reserve(kPage);
    g_text = reserve(kPage);
    g_wide = reserve(kPage);
    g_control = reserve(4 * kPage);
    g_block = reserve(kPage);
    g_out = reserve(16u << 20);
    g_line = reserve(2 * kPage);
    g_records = reserve(5 * 2 * kPage);
    g_words = reserve(kPage);
    g_numbers = reserve(2 * kPage);
    g_strings = reserve(8 * 2 * kPage);
    g_file = reserve(2 * kPage);
    g_message = reserve(kPage);
    g_units = reserve(2 * kPage);
    g_info = reserve(kPage);
    snprintf(g_font_folder, sizeof g_font_folder, "%s\\uni-fonts", argv[2]);
    {
        BITMAPINFO bi = {};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 400, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        g_canvas = CreateCompatibleDC(nullptr);
        SelectObject(g_canvas, CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    }
    Family* run[sizeof g_families / sizeof *g_families];
    uint32_t runs = 0;
    for (Family& f : g_families) {
        if (argc > 4) {
            // A name in the comma-separated list, whole.
            const char* list = argv[4];
            size_t len = strlen(f.name);
            f.chosen = false;
            for (const char* p = strstr(list, f.name); p; p = strstr(p + 1, f.name))
                if ((p == list || p[-1] == ',') && (p[len] == 0 || p[len] == ',')) f.chosen = true;
        }
        if (!f.chosen) continue;
        run[runs++] = &f;
        char folder[MAX_PATH];
        snprintf(folder, sizeof folder, "%s\\%s", argv[2], f.name);
        load_seeds(folder, &f.seeds);
        if (!f.seeds.count) f.seeds.items[f.seeds.count++] = {reinterpret_cast<uint8_t*>(const_cast<char*>("")), 0};
    }

    static uint8_t input[8192];
    const DWORD start = GetTickCount();
    int found = 0;
    for (uint32_t round = 0;; ++round) {
        if ((round & 255) == 0 && GetTickCount() - start >= seconds * 1000) break;
        if (!runs) break;
        Family& f = *run[round % runs];
        uint32_t n = mutate(f.seeds, input, f.cap);
        g_family = f.name;
        g_input = input;
        g_input_size = n;
        g_guard_hit = 0;
        g_produced = 0;
        f.calls += f.run(input, n);
        f.produced += g_produced;
        if (g_guard_hit) {
            char why[64];
            snprintf(why, sizeof why, "access at %08lX on a guard page", (unsigned long)g_hit_address);
            save(why);
            ++f.findings;
            ++found;
        }
    }
    printf("%-10s %12s %12s %s\n", "family", "calls", "succeeded", "findings");
    for (const Family& f : g_families)
        if (f.chosen) printf("%-10s %12u %12u %u\n", f.name, f.calls, f.produced, f.findings);
    return found ? 1 : 0;
}
