// Resources of a module found with a language fallback: strings, string
// tables, message texts, the file version and raw data.
#include <vezare/cvt.h>
#include <vezare/lib.h>
#include <vezare/mem.h>
#include <vezare/rsc.h>

#include "core/guard.h"
#include "rsc_int.h"

using vz::any_bad;
using vz::bad;
using vz::guarded;

namespace vz::rsc {

namespace {

inline uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t u32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

inline bool high_surrogate(uint16_t u) { return u >= 0xD800 && u < 0xDC00; }

// Collects, from the languages a resource exists in, the earliest of the
// wanted ones. FindResourceEx alone cannot tell: the platform answers a
// language it lacks with the neutral resource when there is one, which would
// skip the primary language and English.
struct Wanted {
    const uint16_t* order;
    int count;  // languages to look for
    int best;   // index of the earliest one present; count when none
};

BOOL CALLBACK note_language(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR param) {
    auto* w = reinterpret_cast<Wanted*>(param);
    for (int i = 0; i < w->best; ++i)
        if (w->order[i] == language) {
            w->best = i;
            break;
        }
    return w->best != 0;  // the first choice ends the walk
}

}  // namespace

int search_order(uint32_t language, uint16_t order[kSearchLanguages]) {
    const uint16_t l = uint16_t(language);
    int n = 0;
    auto add = [&](uint16_t candidate) {
        for (int i = 0; i < n; ++i)
            if (order[i] == candidate) return;
        order[n++] = candidate;
    };
    if (l != 0) {
        add(l);
        add(uint16_t((l & 0x3FF) | 0x400));  // default sublanguage
        if (l & 0x3FF) add(uint16_t(l & 0x3FF));  // neutral sublanguage
        add(0x0409);
    }
    order[n++] = 0;
    return n;
}

HRSRC search(HMODULE module, const char* name, uint32_t language, const char* type) {
    uint16_t order[kSearchLanguages];
    int n = search_order(language, order);
    if (n > 1) {
        Wanted w = {order, n - 1, n - 1};
        EnumResourceLanguagesA(module, type, name, note_language, reinterpret_cast<LONG_PTR>(&w));
        if (w.best < w.count) return FindResourceExA(module, type, name, order[w.best]);
    }
    return FindResourceExA(module, type, name, 0);
}

bool find(HMODULE module, const char* name, uint32_t language, const char* type, Data* data) {
    HRSRC found = search(module, name, language, type);
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    data->at = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    data->size = SizeofResource(module, found);
    return data->at != nullptr;
}

const uint16_t* string_in_block(const uint8_t* block, size_t size, uint32_t index) {
    const size_t units = size / 2;
    size_t at = 0;
    for (uint32_t i = 0; i < index; ++i) {
        if (at >= units) return nullptr;
        at += 1 + size_t(u16(block + 2 * at));
    }
    if (at >= units) return nullptr;
    uint16_t count = u16(block + 2 * at);
    if (count == 0 || count > units - at - 1) return nullptr;
    return reinterpret_cast<const uint16_t*>(block + 2 * at);
}

const uint16_t* load_string_w(HMODULE module, uint32_t id, uint32_t language) {
    if (id > 0xFFFF) return nullptr;  // string ids are 16-bit
    Data block;
    if (!find(module, MAKEINTRESOURCEA(id / 16 + 1), language, MAKEINTRESOURCEA(6), &block)) return nullptr;
    return string_in_block(block.at, block.size, id % 16);
}

namespace {

// WideCharToMultiByte with composite check where the code page allows flags.
int narrow_size(const uint16_t* text, int n, uint32_t cp, char* out, int room) {
    const wchar_t* w = reinterpret_cast<const wchar_t*>(text);
    int r = WideCharToMultiByte(cp, WC_COMPOSITECHECK, w, n, out, room, nullptr, nullptr);
    if (r == 0 && GetLastError() == ERROR_INVALID_FLAGS)
        r = WideCharToMultiByte(cp, 0, w, n, out, room, nullptr, nullptr);
    return r;
}

}  // namespace

namespace {

inline bool combining_mark(uint16_t u) { return u >= 0x0300 && u < 0x0370; }

// Whether the code page needs a default character for the text.
bool lossy(const uint16_t* text, int n, uint32_t cp) {
    if (cp == CP_UTF8 || cp == CP_UTF7) return false;  // they hold every character
    BOOL used = FALSE;
    const wchar_t* w = reinterpret_cast<const wchar_t*>(text);
    int r = WideCharToMultiByte(cp, WC_COMPOSITECHECK, w, n, nullptr, 0, nullptr, &used);
    if (r == 0 && GetLastError() == ERROR_INVALID_FLAGS)
        r = WideCharToMultiByte(cp, 0, w, n, nullptr, 0, nullptr, &used);
    return r > 0 && used;
}

// Converts the units as they stand, cut to the room.
uint32_t narrow_cut(const uint16_t* text, uint32_t n, uint32_t cp, char* out, uint32_t room) {
    int whole = narrow_size(text, int(n), cp, nullptr, 0);
    if (whole <= 0) return 0;
    uint32_t take = n;
    if (uint32_t(whole) > room) {
        // The longest prefix whose narrow form fits: sizes grow with the prefix.
        uint32_t lo = 0, hi = n;
        while (hi - lo > 1) {
            uint32_t mid = lo + (hi - lo) / 2;
            if (uint32_t(narrow_size(text, int(mid), cp, nullptr, 0)) <= room) lo = mid;
            else hi = mid;
        }
        take = lo;
        if (take > 0 && high_surrogate(text[take - 1])) --take;
        while (take > 0 && combining_mark(text[take])) --take;  // a mark stays with its letter
        if (take == 0) return 0;
    }
    int r = narrow_size(text, int(take), cp, out, int(room));
    return r > 0 ? uint32_t(r) : 0;
}

}  // namespace

namespace {

// Whether the code page holds the character as it stands.
bool holds(wchar_t c, uint32_t cp) {
    char bytes[8];
    BOOL used = FALSE;
    return WideCharToMultiByte(cp, 0, &c, 1, bytes, sizeof bytes, nullptr, &used) > 0 && !used;
}

// Rewrites a text for a code page that holds some accented letters only as a
// letter and separate marks (Vietnamese in 1258): a character the code page
// lacks becomes a letter it holds, precomposed with one of the character's
// marks where it has such a letter, followed by the other marks. Characters
// that cannot be written so stay as they are. out has room for 4 units per
// unit of text. Result: the units written.
uint32_t split_marks(const uint16_t* text, uint32_t n, uint32_t cp, uint16_t* out) {
    uint32_t w = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const wchar_t c = wchar_t(text[i]);
        wchar_t parts[8];
        int k = c < 0x80 || holds(c, cp) ? 0 : FoldStringW(MAP_COMPOSITE, &c, 1, parts, 8);
        bool done = false;
        for (int keep = 1; keep < k && k <= 4 && !done; ++keep) {
            wchar_t pair[2] = {parts[0], parts[keep]}, letter;
            if (FoldStringW(MAP_PRECOMPOSED, pair, 2, &letter, 1) != 1 || !holds(letter, cp)) continue;
            done = true;
            for (int j = 1; j < k; ++j) done = done && (j == keep || holds(parts[j], cp));
            if (!done) continue;
            out[w++] = uint16_t(letter);
            for (int j = 1; j < k; ++j)
                if (j != keep) out[w++] = uint16_t(parts[j]);
        }
        if (!done && k >= 2 && k <= 4) {
            done = true;
            for (int j = 0; j < k; ++j) done = done && holds(parts[j], cp);
            if (done)
                for (int j = 0; j < k; ++j) out[w++] = uint16_t(parts[j]);
        }
        if (!done) out[w++] = uint16_t(c);
    }
    return w;
}

}  // namespace

uint32_t to_narrow(const uint16_t* text, uint32_t n, uint32_t cp, char* out, uint32_t room) {
    if (n == 0 || room == 0 || n > 0x10000) return 0;
    if (lossy(text, int(n), cp)) {
        auto* split = static_cast<uint16_t*>(HeapAlloc(GetProcessHeap(), 0, size_t(n) * 8));
        if (split) {
            uint32_t m = split_marks(text, n, cp, split);
            uint32_t r = lossy(split, int(m), cp) ? 0 : narrow_cut(split, m, cp, out, room);
            HeapFree(GetProcessHeap(), 0, split);
            if (r) return r;
        }
    }
    return narrow_cut(text, n, cp, out, room);
}

uint32_t to_wide(const char* text, uint32_t bytes, uint32_t cp, uint32_t flags, uint16_t* out, uint32_t room) {
    if (bytes == 0 || room == 0) return 0;
    auto convert = [&](wchar_t* to, int units) {
        int r = MultiByteToWideChar(cp, flags, text, int(bytes), to, units);
        if (r == 0 && flags && GetLastError() == ERROR_INVALID_FLAGS) {
            flags = 0;
            r = MultiByteToWideChar(cp, 0, text, int(bytes), to, units);
        }
        return r;
    };
    int whole = convert(nullptr, 0);
    if (whole <= 0) return 0;
    if (uint32_t(whole) <= room) return uint32_t(convert(reinterpret_cast<wchar_t*>(out), whole));
    // Too long for the room: convert it whole on the side and keep the front.
    auto* all = static_cast<uint16_t*>(HeapAlloc(GetProcessHeap(), 0, size_t(whole) * 2));
    if (!all) return 0;
    uint32_t n = 0;
    if (convert(reinterpret_cast<wchar_t*>(all), whole) == whole) {
        n = room;
        if (high_surrogate(all[n - 1])) --n;
        memcpy(out, all, size_t(n) * 2);
    }
    HeapFree(GetProcessHeap(), 0, all);
    return n;
}

bool find_message(const uint8_t* table, size_t size, uint32_t id, const uint8_t** text, uint32_t* bytes,
                  uint32_t* flags) {
    if (size < 4) return false;
    uint32_t blocks = u32(table);
    if (blocks > (size - 4) / 12) return false;
    for (uint32_t b = 0; b < blocks; ++b) {
        const uint8_t* range = table + 4 + 12 * size_t(b);
        uint32_t low = u32(range), high = u32(range + 4);
        if (id < low || id > high) continue;
        // Entries follow each other; every step moves at least 4 bytes, so
        // the walk ends within the table whatever the range claims.
        size_t at = u32(range + 8);
        for (uint32_t skip = id - low;; --skip) {
            if (at > size || size - at < 4) return false;
            uint16_t length = u16(table + at);
            if (length < 4 || length > size - at) return false;
            if (skip == 0) {
                *text = table + at + 4;
                *bytes = length - 4u;
                *flags = u16(table + at + 2);
                return true;
            }
            at += length;
        }
    }
    return false;
}

namespace {

// Ends a counted wide text of n units in output[1..]: trailing zero,
// carriage-return and line-feed units go, a terminator follows, the count
// (units + 1) goes in front. Result: the count.
uint32_t finish_counted(uint16_t* output, uint32_t n) {
    while (n > 0 && (output[n] == 0 || output[n] == '\r' || output[n] == '\n')) --n;
    output[1 + n] = 0;
    output[0] = uint16_t(n + 1);
    return n + 1;
}

}  // namespace

uint32_t get_message(HMODULE module, uint32_t id, uint16_t* output, uint32_t capacity, uint32_t language) {
    // The count unit and the terminator take two units of the capacity.
    if (capacity < 2) return 0;
    Data table;
    const uint8_t* text;
    uint32_t bytes, flags;
    if (!find(module, MAKEINTRESOURCEA(1), language, MAKEINTRESOURCEA(11), &table) ||
        !find_message(table.at, table.size, id, &text, &bytes, &flags))
        return 0;
    const uint32_t room = capacity > 0x10000 ? 0xFFFE : capacity - 2;  // the count is 16-bit
    uint32_t n;
    if (flags & RSC_MSG_WIDE) {
        n = bytes / 2;
        if (n > room) {
            n = room;
            if (n > 0 && high_surrogate(u16(text + 2 * (n - 1)))) --n;
        }
        memcpy(output + 1, text, size_t(n) * 2);
    } else {
        n = to_wide(reinterpret_cast<const char*>(text), bytes, CP_ACP, 0, output + 1, room);
    }
    return finish_counted(output, n);
}

namespace {

// The module that carries the library's words: the one the start-up
// recorded, else the module this code lives in (the program, or the DLL).
HMODULE words_module() {
    if (HMODULE m = LIB_GETHQEVRES()) return m;
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const char*>(&words_module), &self);
    return self;
}

constexpr uint32_t kErrmsgUnits = 260;

uint32_t system_message(uint16_t* output, uint32_t id, uint32_t language) {
    char text[255];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, id,
                             language & 0xFFFF, text, sizeof text, nullptr);
    uint32_t units = n ? to_wide(text, n + 1, CP_ACP, MB_COMPOSITE, output + 1, kErrmsgUnits - 1) : 0;
    if (units == 0) {
        output[0] = output[1] = 0;
        return 0;
    }
    output[units] = 0;  // a text cut short loses its last unit to the terminator
    output[0] = uint16_t(units);
    return units;
}

uint32_t error_message(HMODULE module, uint16_t* output, uint32_t id, uint32_t language) {
    if (!module) return system_message(output, id, language);
    if (uint32_t n = get_message(module, id, output, kErrmsgUnits, language)) return n;
    // No text of its own: "<Error>: <id in hexadecimal>".
    static const uint16_t kFallback[] = {'E', 'r', 'r', 'o', 'r'};
    const uint16_t* word = kFallback;
    uint32_t length = 5;
    if (const uint16_t* s = load_string_w(words_module(), RSC_STR_ERROR, language)) {
        word = s + 1;
        length = s[0];
        while (length > 0 && word[length - 1] == 0) --length;
    }
    const uint32_t tail = 2 + 8;  // ": " and eight digits
    if (length > kErrmsgUnits - 2 - tail) length = kErrmsgUnits - 2 - tail;
    uint16_t* at = output + 1;
    memcpy(at, word, size_t(length) * 2);
    at += length;
    *at++ = ':';
    *at++ = ' ';
    wchar_t* pos = reinterpret_cast<wchar_t*>(at);
    CVT_HEXU32(id, &pos);
    at = reinterpret_cast<uint16_t*>(pos);
    *at = 0;
    output[0] = uint16_t(at - output);
    return output[0];
}

uint32_t narrow_string(HMODULE module, uint32_t id, char* output, uint32_t word) {
    output[0] = 0;
    const uint16_t* s = load_string_w(module, id, word & 0xFFFF);
    if (!s) return 0;
    uint32_t n = to_narrow(s + 1, s[0], word >> 16, output, RSC_NARROW_ROOM);
    output[n] = 0;
    output[n + 1] = 0;
    return n;
}

// A zero-terminated narrow copy in the system ANSI code page, from the
// process heap; an empty text for a missing string.
char* narrow_copy(HMODULE module, uint32_t id, uint32_t language) {
    const uint16_t* s = load_string_w(module, id, language);
    uint32_t units = s ? s[0] : 0;
    int bytes = units ? narrow_size(s + 1, int(units), CP_ACP, nullptr, 0) : 0;
    if (bytes < 0) bytes = 0;
    auto* copy = static_cast<char*>(MEM_MALLOC(MEM_KIND_HEAP, 0, uint32_t(bytes) + 1));
    if (!copy) return nullptr;
    int n = bytes ? narrow_size(s + 1, int(units), CP_ACP, copy, bytes) : 0;
    copy[n > 0 ? n : 0] = 0;
    return copy;
}

uint32_t file_version(HMODULE module, uint32_t* version) {
    HRSRC found = search(module, MAKEINTRESOURCEA(1), 0, MAKEINTRESOURCEA(16));  // RT_VERSION
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const uint8_t* root = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (!root) {
        uint32_t e = GetLastError();
        return e ? e : uint32_t(ERROR_RESOURCE_TYPE_NOT_FOUND);
    }
    // The root block: length, value length, type, the key "VS_VERSION_INFO"
    // and, 40 bytes in, the fixed file information.
    const uint32_t size = SizeofResource(module, found);
    constexpr uint32_t kFixedAt = 40, kFixedSize = sizeof(VS_FIXEDFILEINFO);
    if (size < kFixedAt + kFixedSize || u16(root) < kFixedAt + kFixedSize || u16(root + 2) < kFixedSize)
        return ERROR_INVALID_DATA;
    VS_FIXEDFILEINFO fixed;
    memcpy(&fixed, root + kFixedAt, sizeof fixed);
    if (fixed.dwSignature != 0xFEEF04BD) return ERROR_INVALID_DATA;
    version[0] = fixed.dwFileVersionMS;
    version[1] = fixed.dwFileVersionLS;
    return 0;
}

HGLOBAL rcdata_copy(HMODULE module, const char* name, HGLOBAL* memory, uint32_t* size, uint32_t global,
                    uint32_t language) {
    Data data;
    if (!find(module, name, language, MAKEINTRESOURCEA(10), &data)) return nullptr;
    if (data.size > 0xFFFFFFFFu - 2) return nullptr;
    HGLOBAL block = static_cast<HGLOBAL>(MEM_MALLOC(MEM_KIND_GLOBAL, global ? GMEM_MOVEABLE : GMEM_FIXED,
                                                    data.size + 2));
    if (!block) return nullptr;
    auto* to = static_cast<uint8_t*>(global ? GlobalLock(block) : block);
    if (!to) {
        MEM_MFREE(MEM_KIND_GLOBAL, block);
        return nullptr;
    }
    memcpy(to, data.at, data.size);
    to[data.size] = to[data.size + 1] = 0;
    if (global) GlobalUnlock(block);
    *memory = block;
    *size = data.size;
    return block;
}

const void* rcdata_in_place(HMODULE module, const char* name, uint32_t language, uint32_t* size) {
    Data data;
    if (!find(module, name, language, MAKEINTRESOURCEA(10), &data)) return nullptr;
    if (size) *size = data.size;
    return data.at;
}

}  // namespace

}  // namespace vz::rsc

namespace rsc = vz::rsc;

/* ---- finding ------------------------------------------------------------------ */

/* RSC_SEARCH_RESOURCE: finds a resource with the language search order.
 * Arguments: module (0: the program), name or id, language (low 16 bits),
 *   type name or id.
 * Result: the resource of the first language present, or 0 (the last error
 *   says why). */
VZ_EXPORT HRSRC VZ_CALL RSC_SEARCH_RESOURCE(HMODULE module, const char* name, uint32_t language,
                                            const char* type) {
    return rsc::guarded_or_null<HRSRC__>([&] { return rsc::search(module, name, language, type); });
}

/* ---- strings ------------------------------------------------------------------- */

/* RSC_LOAD_STRINGW: a string of the module's string table in place.
 * Arguments: module (0: the program), string id, language.
 * Result: the counted string (16-bit count, then the units) inside the
 *   loaded resource, read-only; 0 when missing. Nothing is to be freed. */
VZ_EXPORT const uint16_t* VZ_CALL RSC_LOAD_STRINGW(HMODULE module, uint32_t id, uint32_t language) {
    return rsc::guarded_or_null<const uint16_t>([&] { return rsc::load_string_w(module, id, language); });
}

/* RSC_LOAD_STRING: a string as narrow text.
 * Arguments: module, string id, output (260 bytes and two more), locale word
 *   (language low, code page high; code page 0 is the system's ANSI one).
 * Result: bytes written, the stored terminating zero counted; two zero bytes
 *   follow them. 0, with a zero byte first in output, when the string is
 *   missing; 0 for a refused output; the fault code after a fault. */
VZ_EXPORT uint32_t VZ_CALL RSC_LOAD_STRING(HMODULE module, uint32_t id, char* output, uint32_t word) {
    if (bad(output)) return 0;
    return guarded([&] { return rsc::narrow_string(module, id, output, word); });
}

/* RSC_LOAD_STRINGW_TABLE: RSC_LOAD_STRINGW for every entry of a list.
 * Arguments: module, list (ends with id 0), language.
 * Result: 0; 87 for a refused list or entry address; the fault code. */
VZ_EXPORT uint32_t VZ_CALL RSC_LOAD_STRINGW_TABLE(HMODULE module, RSC_STRING_ENTRY* list, uint32_t language) {
    if (bad(list)) return VZ_E_PARAM;
    return guarded([&] {
        for (RSC_STRING_ENTRY* e = list; e->id; ++e) {
            if (bad(e->text)) return VZ_E_PARAM;
            *e->text = const_cast<uint16_t*>(rsc::load_string_w(module, e->id, language));
        }
        return VZ_OK;
    });
}

/* RSC_LOAD_STRING_TABLE: narrow copies of the strings of a list.
 * Arguments: module, list (ends with id 0), language.
 * Result: 0; 87 for a refused list or entry address; the fault code. Each
 *   pointer receives a zero-terminated copy in the system ANSI code page from
 *   MEM_MALLOC kind 0 (an empty text for a missing string, 0 when memory ran
 *   out); RSC_UNLOAD_STRING_TABLE frees them. */
VZ_EXPORT uint32_t VZ_CALL RSC_LOAD_STRING_TABLE(HMODULE module, RSC_STRING_ENTRY* list, uint32_t language) {
    if (bad(list)) return VZ_E_PARAM;
    return guarded([&] {
        for (RSC_STRING_ENTRY* e = list; e->id; ++e) {
            if (bad(e->text)) return VZ_E_PARAM;
            *e->text = nullptr;  // a pointer that cannot be written faults before a copy exists
            *e->text = rsc::narrow_copy(module, e->id, language);
        }
        return VZ_OK;
    });
}

/* RSC_UNLOAD_STRING_TABLE: frees the copies of RSC_LOAD_STRING_TABLE.
 * Arguments: the list; every pointer is freed with MEM_MFREE kind 0 and set
 *   to 0.
 * Result: 0; 87 for a refused list or entry address; the fault code. */
VZ_EXPORT uint32_t VZ_CALL RSC_UNLOAD_STRING_TABLE(RSC_STRING_ENTRY* list) {
    if (bad(list)) return VZ_E_PARAM;
    return guarded([&] {
        for (RSC_STRING_ENTRY* e = list; e->id; ++e) {
            if (bad(e->text)) return VZ_E_PARAM;
            MEM_MFREE(MEM_KIND_HEAP, *e->text);
            *e->text = nullptr;
        }
        return VZ_OK;
    });
}

/* ---- messages --------------------------------------------------------------------- */

/* RSC_GETMESSAGEW: a text of the module's message table 1.
 * Arguments: module, message id, output, its capacity in units (count unit
 *   and terminator included), language.
 * Result: the count written (units + 1): the count unit, the text without
 *   trailing zero, CR and LF units, and a terminator, never beyond capacity
 *   (a longer text is cut). 0 when the table or id is missing, the table is
 *   damaged, the capacity is below 2 or the output is refused; the fault code. */
VZ_EXPORT uint32_t VZ_CALL RSC_GETMESSAGEW(HMODULE module, uint32_t id, uint16_t* output, uint32_t capacity,
                                           uint32_t language) {
    if (bad(output)) return 0;
    return guarded([&] { return rsc::get_message(module, id, output, capacity, language); });
}

/* LIB_GETERRMSGW: the text of a message id.
 * Arguments: module or 0, output of 260 units, message id, language.
 * Without a module the system's text (at most 254 characters, as the system
 * words it); with one, the module's message table, and when that has no
 * text, the library's word "Error" in the language, ": " and the id as eight
 * hexadecimal digits.
 * Result: the count stored in front of the text (units + 1, terminator
 *   included); 0 when nothing was found or the output is refused; the fault
 *   code. */
VZ_EXPORT uint32_t VZ_CALL LIB_GETERRMSGW(HMODULE module, uint16_t* output, uint32_t id, uint32_t language) {
    if (bad(output)) return 0;
    return guarded([&] { return rsc::error_message(module, output, id, language); });
}

/* ---- version ----------------------------------------------------------------------- */

/* RSC_GETVERSION: the file version of version resource 1.
 * Arguments: module (0: the program), output of two 32-bit words (most and
 *   least significant halves).
 * Result: 0; the last error when there is no version resource; 13 for a
 *   damaged one; 87 for a refused output; the fault code. */
VZ_EXPORT uint32_t VZ_CALL RSC_GETVERSION(HMODULE module, uint32_t* version) {
    if (bad(version)) return VZ_E_PARAM;
    return guarded([&] { return rsc::file_version(module, version); });
}

/* ---- raw data ------------------------------------------------------------------------ */

/* RSC_LOAD_RCDATA: a copy of an RCDATA resource.
 * Arguments: module, name or id, out: the memory, out: the size in bytes
 *   (without the two zero bytes put behind the copy), global flag (non-zero:
 *   movable memory, else fixed), language.
 * Result: the memory from MEM_MALLOC kind 1, which the caller frees with
 *   MEM_MFREE(1, ...); 0 when missing, on a failed allocation, a refused
 *   address or a fault. */
VZ_EXPORT HGLOBAL VZ_CALL RSC_LOAD_RCDATA(HMODULE module, const char* name, HGLOBAL* memory, uint32_t* size,
                                          uint32_t global, uint32_t language) {
    if (any_bad(memory, size)) return nullptr;
    HGLOBAL copy = nullptr;
    uint32_t r = guarded([&] {
        *memory = nullptr;
        *size = 0;
        copy = rsc::rcdata_copy(module, name, memory, size, global, language);
        return 0u;
    });
    return r ? nullptr : copy;
}

/* RSC_GET_RCDATA: an RCDATA resource in place.
 * Arguments: module, name or id, language, out: its size (may be 0).
 * Result: the address (read-only, valid while the module is loaded), or 0. */
VZ_EXPORT const void* VZ_CALL RSC_GET_RCDATA(HMODULE module, const char* name, uint32_t language,
                                             uint32_t* size) {
    if (size && bad(size)) return nullptr;
    return rsc::guarded_or_null<const void>([&] { return rsc::rcdata_in_place(module, name, language, size); });
}

/* RSC_GET_RCDATA_TABLE: RSC_GET_RCDATA for every entry of a list.
 * Arguments: module, language, list (ends with name 0); each pointer gets the
 *   data address or 0.
 * Result: 0; 87 for a refused list or entry address; the fault code. */
VZ_EXPORT uint32_t VZ_CALL RSC_GET_RCDATA_TABLE(HMODULE module, uint32_t language, RSC_NAMED_ENTRY* list) {
    if (bad(list)) return VZ_E_PARAM;
    return guarded([&] {
        for (RSC_NAMED_ENTRY* e = list; e->name; ++e) {
            if (bad(e->out)) return VZ_E_PARAM;
            *e->out = const_cast<void*>(rsc::rcdata_in_place(module, e->name, language, nullptr));
        }
        return VZ_OK;
    });
}
