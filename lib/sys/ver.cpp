// Version and language information: the locale word, its character set, the
// operating-system code and the reading of version resources in place.
#include <vezare/lib.h>

#include "core/guard.h"
#include "ver_int.h"

using vz::bad;
using vz::guarded;

namespace vz {

namespace {

uint32_t code_page_of(LCID locale) {
    DWORD cp = 0;
    if (GetLocaleInfoA(locale, LOCALE_RETURN_NUMBER | LOCALE_IDEFAULTANSICODEPAGE, reinterpret_cast<char*>(&cp),
                       sizeof cp))
        return cp;
    if (GetLocaleInfoA(locale, LOCALE_RETURN_NUMBER | LOCALE_IDEFAULTCODEPAGE, reinterpret_cast<char*>(&cp),
                       sizeof cp))
        return cp;
    return 0;
}

}  // namespace

uint32_t locale_word_of(uint32_t locale) {
    LCID id = locale & 0xFFFF;
    if (id == 0 || !IsValidLocale(id, LCID_INSTALLED)) id = GetUserDefaultLCID();
    return (code_page_of(id) << 16) | (id & 0xFFFF);
}

uint32_t os_code(uint32_t platform, uint32_t major, uint32_t minor) {
    if (platform == VER_PLATFORM_WIN32_WINDOWS) {
        if (minor == 0) return LIB_OS_WIN95;
        if (minor == 10) return LIB_OS_WIN98;
        return LIB_OS_WINME;
    }
    if (platform == VER_PLATFORM_WIN32_NT) {
        if (major == 5) {
            if (minor == 0) return LIB_OS_NT50;
            if (minor == 1) return LIB_OS_NT51;
            return LIB_OS_NT5N;
        }
        return minor == 0 ? LIB_OS_NT_X0 : LIB_OS_NT_XN;
    }
    return 0;
}

}  // namespace vz

namespace {

// One block of a version resource: 16-bit total length, 16-bit value length,
// 16-bit type (1 text, 0 binary), a zero-terminated UTF-16 key, then the
// value and the children, each starting at a multiple of 4 bytes. Every
// field is checked against the bounds of the enclosing block, so a damaged
// resource ends the walk instead of leading it outside the resource.
struct Block {
    const uint8_t* at;
    const uint8_t* end;        // at + total length, within the parent
    const wchar_t* key;
    const wchar_t* key_end;    // the key's terminator
    const uint8_t* value;      // may equal end when there is no value
    const uint8_t* children;
    uint16_t value_length;
};

inline const uint8_t* align4(const uint8_t* p) {
    return reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(p) + 3) & ~uintptr_t(3));
}

inline uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool read_block(const uint8_t* at, const uint8_t* limit, Block& b) {
    if (limit - at < 8) return false;
    uint16_t length = u16(at);
    if (length < 8 || length > limit - at) return false;
    b.at = at;
    b.end = at + length;
    b.value_length = u16(at + 2);
    b.key = reinterpret_cast<const wchar_t*>(at + 6);
    const wchar_t* k = b.key;
    while (reinterpret_cast<const uint8_t*>(k + 1) <= b.end && *k) ++k;
    if (reinterpret_cast<const uint8_t*>(k + 1) > b.end) return false;  // key not terminated
    b.key_end = k;
    b.value = align4(reinterpret_cast<const uint8_t*>(k + 1));
    if (b.value > b.end) b.value = b.end;
    // Text values count 16-bit units, binary values bytes.
    size_t value_bytes = u16(at + 4) == 1 ? size_t(b.value_length) * 2 : b.value_length;
    b.children = value_bytes > size_t(b.end - b.value) ? b.end : align4(b.value + value_bytes);
    if (b.children > b.end) b.children = b.end;
    return true;
}

bool key_is(const Block& b, const wchar_t* name) {
    const wchar_t* k = b.key;
    while (*k && *k == *name) ++k, ++name;
    return *k == *name;
}

// The first child of parent keyed name (any child when name is null).
bool find_child(const Block& parent, const wchar_t* name, Block& found) {
    const uint8_t* p = parent.children;
    while (p < parent.end) {
        if (!read_block(p, parent.end, found)) return false;
        if (!name || key_is(found, name)) return true;
        p = align4(found.end);
    }
    return false;
}

bool load_root(HMODULE module, const char* name, Block& root) {
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(16));  // RT_VERSION
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    const uint8_t* data = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    DWORD size = SizeofResource(module, found);
    return data && read_block(data, data + size, root);
}

uint32_t version_info(HMODULE module, const char* name, const VS_FIXEDFILEINFO** fixed,
                      const wchar_t** const* strings) {
    Block root, file_info, table, entry;
    if (!load_root(module, name, root) || root.value_length == 0) return 0;
    // The fixed information is handed out only when all of it lies inside
    // the root block.
    if (fixed && root.value_length >= sizeof(VS_FIXEDFILEINFO) &&
        size_t(root.end - root.value) >= sizeof(VS_FIXEDFILEINFO))
        *fixed = reinterpret_cast<const VS_FIXEDFILEINFO*>(root.value);
    if (!find_child(root, L"StringFileInfo", file_info)) return 0;
    // Only the first string table (language and code page) is searched.
    if (!find_child(file_info, nullptr, table)) return 1;
    static const wchar_t* const kNames[5] = {L"ProductName", L"FileDescription", L"LegalCopyright",
                                             L"CompanyName", L"Comments"};
    for (int i = 0; i < 5; ++i) {
        if (!strings[i] || !find_child(table, kNames[i], entry)) continue;
        // An empty value may have no room of its own: the key's terminator
        // then serves as the empty text (the block's last unit would not do:
        // a block of odd length ends between units). A text is handed out
        // only when its terminator lies inside its block.
        const wchar_t* text = entry.value < entry.end ? reinterpret_cast<const wchar_t*>(entry.value) : entry.key_end;
        const wchar_t* t = text;
        while (reinterpret_cast<const uint8_t*>(t + 1) <= entry.end && *t) ++t;
        if (reinterpret_cast<const uint8_t*>(t + 1) <= entry.end) *strings[i] = text;
    }
    return 1;
}

uint32_t version_languages(HMODULE module, const uint32_t** translations) {
    Block root, var_info, translation;
    if (!load_root(module, MAKEINTRESOURCEA(1), root) || !find_child(root, L"VarFileInfo", var_info) ||
        !find_child(var_info, L"Translation", translation))
        return 0;
    *translations = reinterpret_cast<const uint32_t*>(translation.value);
    return uint32_t(translation.end - translation.value) / 4;
}

}  // namespace

/* ---- locale and version information ------------------------------------------ */

/* LIB_GET_LNGID: the locale word of a locale.
 * Arguments: a locale identifier (low 16 bits used), or 0 for the user's
 *   default; one that is not installed also means the user's default.
 * Result: the locale word, (ANSI code page << 16) | locale; the code page is
 *   the OEM one when the locale has no ANSI code page entry, 0 when neither
 *   can be read. */
VZ_EXPORT uint32_t VZ_CALL LIB_GET_LNGID(uint32_t locale) { return vz::locale_word_of(locale); }

/* LIB_LNGID_CHARSET: the GDI character set of a locale word's code page.
 * Arguments: a locale word (the code page in the high 16 bits).
 * Result: the character set; -1 for code page 0 (unknown) or one the
 *   platform cannot translate. */
VZ_EXPORT int32_t VZ_CALL LIB_LNGID_CHARSET(uint32_t word) {
    CHARSETINFO info;
    uintptr_t code_page = word >> 16;
    // 0 is the word's "unknown"; the platform must not read it as a table entry.
    if (code_page == 0) return -1;
    if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(code_page), &info, TCI_SRCCODEPAGE)) return -1;
    return int32_t(info.ciCharset);
}

/* LIB_GETOSVERSION: the operating-system code of the running system.
 * Result: one of the LIB_OS_ codes; 0 when unknown. */
VZ_EXPORT uint32_t VZ_CALL LIB_GETOSVERSION(void) {
    OSVERSIONINFOA v = {};
    v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&v)) return 0;
#pragma GCC diagnostic pop
    return vz::os_code(v.dwPlatformId, v.dwMajorVersion, v.dwMinorVersion);
}

/* LIB_GETVERSION_INFO: reads a version resource in place.
 * Arguments: module (0: the program), resource name or id, then addresses
 *   that receive the fixed file information and the texts ProductName,
 *   FileDescription, LegalCopyright, CompanyName and Comments of the first
 *   string table. Each address may be 0; a text that is absent, or that
 *   does not end inside its block, leaves its address unchanged, and so does
 *   fixed information whose 52 bytes do not lie inside the root block. What is handed out points into the loaded resource:
 *   read-only, valid while the module is loaded; nothing is to be freed.
 * Result: 1 when the string block was found, else 0 (also for a refused
 *   address); the fault code after a fault. */
VZ_EXPORT uint32_t VZ_CALL LIB_GETVERSION_INFO(HMODULE module, const char* name, const VS_FIXEDFILEINFO** fixed,
                                               const wchar_t** product, const wchar_t** description,
                                               const wchar_t** copyright, const wchar_t** company,
                                               const wchar_t** comments) {
    const wchar_t** const strings[5] = {product, description, copyright, company, comments};
    if (fixed && bad(fixed)) return 0;
    for (auto s : strings)
        if (s && bad(s)) return 0;
    return guarded([&] { return version_info(module, name, fixed, strings); });
}

/* LIB_GETVERSION_LANG: the translation table of a module's version resource
 * with id 1.
 * Arguments: module (0: the program), address that receives the address of
 *   the table (pairs of a 16-bit language and a 16-bit code page, inside the
 *   loaded resource; nothing is to be freed).
 * Result: the number of pairs; 0 when there is none or the address is
 *   refused; the fault code after a fault. */
VZ_EXPORT uint32_t VZ_CALL LIB_GETVERSION_LANG(HMODULE module, const uint32_t** translations) {
    if (bad(translations)) return 0;
    return guarded([&] { return version_languages(module, translations); });
}
