// Stand-ins for the platform calls of the parsers under test: the process
// heap, the last-error value, lead bytes and conversions of the double-byte
// code pages, locale information, resources and the fault frame. Each does
// only what the parsers need and keeps the platform's buffer contracts, so a
// parser that overruns a buffer it was given is caught by the sanitizer.
#include <windows.h>
#include <vezare/mem.h>
#include <stdlib.h>
#include <string.h>

#include "platform.h"

namespace {

uint32_t g_last_error = 0;
uint32_t g_user_locale = 0x0409;
fz::LocaleText g_texts = nullptr;
const void* g_resource = nullptr;
uint32_t g_resource_size = 0;
int g_resource_handle = 0;  // what FindResourceA and LoadResource hand out

const char* english(uint32_t item) {
    switch (item) {
    case LOCALE_SSHORTDATE: return "M/d/yyyy";
    case LOCALE_SLONGDATE: return "dddd, MMMM dd, yyyy";
    case LOCALE_STIMEFORMAT: return "h:mm:ss tt";
    case LOCALE_STIME: return ":";
    case LOCALE_S1159: return "AM";
    case LOCALE_S2359: return "PM";
    }
    if (item >= LOCALE_SDAYNAME1 && item <= LOCALE_SDAYNAME7) return "Monday";
    if (item >= LOCALE_SMONTHNAME1 && item <= LOCALE_SMONTHNAME12) return "September";
    if (item >= LOCALE_SABBREVMONTHNAME1 && item <= LOCALE_SABBREVMONTHNAME12) return "Sep";
    return nullptr;
}

}  // namespace

namespace fz {

void set_user_locale(uint32_t lcid) { g_user_locale = lcid & 0xFFFF; }
void set_locale_texts(LocaleText texts) { g_texts = texts; }
void set_resource(const void* data, uint32_t size) {
    g_resource = data;
    g_resource_size = size;
}

uint32_t code_page_of_locale(uint32_t lcid) {
    switch (lcid & 0xFFFF) {
    case 0x0411: return 932;
    case 0x0804: return 936;
    case 0x0412: return 949;
    case 0x0404: return 950;
    }
    return 1252;
}

bool lead_byte(uint32_t code_page, uint8_t b) {
    switch (code_page) {
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950: return b >= 0x81 && b <= 0xFE;
    }
    return false;
}

}  // namespace fz

// ---- the library's own pieces that sit on the platform ----------------------

VZ_EXPORT void* VZ_CALL MEM_MALLOC(uint32_t kind, uint32_t flags, uint32_t size) {
    (void)kind;
    return (flags & HEAP_ZERO_MEMORY) ? calloc(1, size ? size : 1) : malloc(size ? size : 1);
}

VZ_EXPORT uint32_t VZ_CALL MEM_MFREE(uint32_t kind, void* block) {
    (void)kind;
    free(block);
    return 0;
}

namespace vz {
uint32_t file_size(HANDLE, uint64_t*) { abort(); }
}  // namespace vz

VZ_EXPORT HANDLE VZ_CALL FIO_FOPEN(const char*, uint32_t) { abort(); }
VZ_EXPORT int32_t VZ_CALL FIO_FREAD(void*, uint32_t, HANDLE) { abort(); }
VZ_EXPORT uint32_t VZ_CALL FIO_FCLOSE(HANDLE) { abort(); }
VZ_EXPORT uint32_t VZ_CALL CON_PRINTZ(HANDLE, const char*, uint32_t) { abort(); }
VZ_EXPORT uint32_t VZ_CALL CON_PRINT(HANDLE, const char*, uint32_t, uint32_t) { abort(); }

// Operations of other families that the resource loaders call; the targets
// reach only their layout readers.
VZ_EXPORT wchar_t* VZ_CALL CVT_HEXU32(uint32_t, wchar_t**) { abort(); }
VZ_EXPORT HBITMAP VZ_CALL IMG_CREATEBMP32(int32_t, int32_t, void**) { abort(); }
VZ_EXPORT HBITMAP VZ_CALL IMG_CONVERTALPHA(HBITMAP, uint32_t) { abort(); }
VZ_EXPORT uint32_t VZ_CALL IMG_IMGTOHBMP(HGLOBAL, HBITMAP*) { abort(); }
VZ_EXPORT HMODULE VZ_CALL LIB_GETHQEVRES(void) { abort(); }

// ---- the platform -----------------------------------------------------------

extern "C" {

DWORD WINAPI GetLastError(void) { return g_last_error; }
void WINAPI SetLastError(DWORD e) { g_last_error = e; }

// One thread: a lock has no one to wait for.
void WINAPI AcquireSRWLockExclusive(PSRWLOCK) {}
void WINAPI ReleaseSRWLockExclusive(PSRWLOCK) {}

WINBOOL WINAPI IsDBCSLeadByteEx(UINT code_page, BYTE b) { return fz::lead_byte(code_page, b); }

LCID WINAPI GetUserDefaultLCID(void) { return g_user_locale; }
WINBOOL WINAPI IsValidLocale(LCID locale, DWORD) {
    switch (locale & 0xFFFF) {
    case 0x0409: case 0x0407: case 0x0411: case 0x0804: case 0x0412: case 0x0404: return TRUE;
    }
    return FALSE;
}

int WINAPI GetLocaleInfoA(LCID locale, LCTYPE item, LPSTR out, int capacity) {
    if (locale == LOCALE_USER_DEFAULT || locale == 0) locale = g_user_locale;
    if (item & LOCALE_RETURN_NUMBER) {
        LCTYPE base = item & ~LOCALE_RETURN_NUMBER;
        if (base != LOCALE_IDEFAULTANSICODEPAGE && base != LOCALE_IDEFAULTCODEPAGE) return 0;
        if (capacity < 4) {
            g_last_error = ERROR_INSUFFICIENT_BUFFER;
            return 0;
        }
        DWORD cp = fz::code_page_of_locale(locale);
        memcpy(out, &cp, 4);
        return 2;  // characters of 16 bits
    }
    char digits[12];
    const char* text = nullptr;
    if (item == LOCALE_IDEFAULTANSICODEPAGE) {
        uint32_t cp = fz::code_page_of_locale(locale), n = 0;
        char rev[12];
        do rev[n++] = char('0' + cp % 10); while (cp /= 10);
        for (uint32_t i = 0; i < n; ++i) digits[i] = rev[n - 1 - i];
        digits[n] = 0;
        text = digits;
    } else {
        text = g_texts ? g_texts(item) : english(item);
    }
    if (!text) {
        g_last_error = ERROR_INVALID_FLAGS;
        return 0;
    }
    int need = int(strlen(text)) + 1;
    if (capacity == 0) return need;
    if (capacity < need) {
        g_last_error = ERROR_INSUFFICIENT_BUFFER;
        return 0;
    }
    memcpy(out, text, size_t(need));
    return need;
}

// Conversions: single-byte code pages map bytes to the units of the same
// value; a double-byte pair becomes one unit (0x8000 | lead << 8 ... kept in
// range), a lone lead byte at the end the default character. The buffer
// contract is the platform's: a count of 0 asks for the size; too small a
// buffer fails with ERROR_INSUFFICIENT_BUFFER after writing what fits.
int WINAPI MultiByteToWideChar(UINT code_page, DWORD, LPCCH src, int n, LPWSTR dst, int cap) {
    if (n == -1) n = int(strlen(src)) + 1;
    if (n < 0 || cap < 0) {
        g_last_error = ERROR_INVALID_PARAMETER;
        return 0;
    }
    int units = 0;
    for (int i = 0; i < n; ++i) {
        uint8_t b = uint8_t(src[i]);
        wchar_t u = b;
        if (fz::lead_byte(code_page, b)) {
            u = i + 1 < n ? wchar_t(0x4E00 + ((b << 8 | uint8_t(src[i + 1])) & 0x3FFF)) : wchar_t(0x30FB);
            i += i + 1 < n;
        }
        if (cap) {
            if (units == cap) {
                g_last_error = ERROR_INSUFFICIENT_BUFFER;
                return 0;
            }
            dst[units] = u;
        }
        ++units;
    }
    return units;
}

int WINAPI WideCharToMultiByte(UINT code_page, DWORD, LPCWCH src, int n, LPSTR dst, int cap, LPCCH, LPBOOL) {
    if (n == -1) {
        n = 0;
        while (src[n]) ++n;
        ++n;
    }
    if (n < 0 || cap < 0) {
        g_last_error = ERROR_INVALID_PARAMETER;
        return 0;
    }
    bool dbcs = fz::lead_byte(code_page, 0x81);
    int bytes = 0;
    for (int i = 0; i < n; ++i) {
        uint16_t u = uint16_t(src[i]);
        char piece[2];
        int k = 1;
        if (u < 0x80) {
            piece[0] = char(u);
        } else if (dbcs && u >= 0x100) {
            piece[0] = char(0x81 + (u >> 8) % 0x1F);
            piece[1] = char(0x40 + (u & 0x3F));
            k = 2;
        } else {
            piece[0] = u < 0x100 ? char(u) : '?';
        }
        if (cap) {
            if (bytes + k > cap) {
                g_last_error = ERROR_INSUFFICIENT_BUFFER;
                return 0;
            }
            memcpy(dst + bytes, piece, size_t(k));
        }
        bytes += k;
    }
    return bytes;
}

// Folding: the stand-in code pages hold no composed letters, so folding
// leaves a text as it is; the buffer contract is the platform's.
int WINAPI FoldStringW(DWORD, LPCWSTR src, int n, LPWSTR dst, int cap) {
    if (n == -1) {
        n = 0;
        while (src[n]) ++n;
        ++n;
    }
    if (n <= 0 || cap < 0) {
        g_last_error = ERROR_INVALID_PARAMETER;
        return 0;
    }
    if (cap == 0) return n;
    if (cap < n) {
        g_last_error = ERROR_INSUFFICIENT_BUFFER;
        return 0;
    }
    memcpy(dst, src, size_t(n) * sizeof *src);
    return n;
}

int WINAPI CompareStringA(LCID, DWORD, PCNZCH a, int na, PCNZCH b, int nb) {
    if (na < 0) na = int(strlen(a));
    if (nb < 0) nb = int(strlen(b));
    int n = na < nb ? na : nb, c = memcmp(a, b, size_t(n));
    return c < 0 || (!c && na < nb) ? CSTR_LESS_THAN : c > 0 || na > nb ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

int WINAPI CompareStringW(LCID, DWORD, PCNZWCH a, int na, PCNZWCH b, int nb) {
    if (na < 0) for (na = 0; a[na]; ++na) {}
    if (nb < 0) for (nb = 0; b[nb]; ++nb) {}
    int n = na < nb ? na : nb;
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i]) return uint16_t(a[i]) < uint16_t(b[i]) ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    return na < nb ? CSTR_LESS_THAN : na > nb ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

void WINAPI GetLocalTime(LPSYSTEMTIME st) {
    static const SYSTEMTIME kNow = {2024, 2, 4, 29, 13, 5, 9, 0};
    *st = kNow;
}

LPSTR WINAPI GetCommandLineA(void) {
    static char line[] = "reduru";
    return line;
}

// The vector paths read whole aligned blocks past the ends of buffers: the
// targets take the plain paths, whose every access the sanitizer checks.
WINBOOL WINAPI IsProcessorFeaturePresent(DWORD) { return FALSE; }

// Files are not opened by the targets.
HANDLE WINAPI CreateFileW(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) { abort(); }
WINBOOL WINAPI ReadFile(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED) { abort(); }
WINBOOL WINAPI CloseHandle(HANDLE) { abort(); }
WINBOOL WINAPI GetFileAttributesExW(LPCWSTR, GET_FILEEX_INFO_LEVELS, LPVOID) { abort(); }

// Resource lookups by language, icons, messages of the system: not reached.
WINBOOL WINAPI EnumResourceLanguagesA(HMODULE, LPCSTR, LPCSTR, ENUMRESLANGPROCA, LONG_PTR) { abort(); }
HRSRC WINAPI FindResourceExA(HMODULE, LPCSTR, LPCSTR, WORD) { abort(); }
HICON WINAPI CreateIconFromResourceEx(PBYTE, DWORD, WINBOOL, DWORD, int, int, UINT) { abort(); }
int WINAPI LookupIconIdFromDirectoryEx(PBYTE, WINBOOL, int, int, UINT) { abort(); }
HANDLE WINAPI LoadImageA(HINSTANCE, LPCSTR, UINT, int, int, UINT) { abort(); }
WINBOOL WINAPI DeleteObject(HGDIOBJ) { abort(); }
WINBOOL WINAPI DestroyCursor(HCURSOR) { abort(); }
WINBOOL WINAPI DestroyIcon(HICON) { abort(); }
DWORD WINAPI FormatMessageA(DWORD, LPCVOID, DWORD, DWORD, LPSTR, DWORD, va_list*) { abort(); }
WINBOOL WINAPI GetModuleHandleExA(DWORD, LPCSTR, HMODULE*) { abort(); }
LPVOID WINAPI GlobalLock(HGLOBAL) { abort(); }
WINBOOL WINAPI GlobalUnlock(HGLOBAL) { abort(); }

// The process heap, as the allocator stand-ins above.
HANDLE WINAPI GetProcessHeap(void) { return reinterpret_cast<HANDLE>(&g_resource_handle); }
LPVOID WINAPI HeapAlloc(HANDLE, DWORD flags, SIZE_T size) {
    return (flags & HEAP_ZERO_MEMORY) ? calloc(1, size ? size : 1) : malloc(size ? size : 1);
}
WINBOOL WINAPI HeapFree(HANDLE, DWORD, LPVOID block) {
    free(block);
    return TRUE;
}

WINBOOL WINAPI GetVersionExA(LPOSVERSIONINFOA) { return FALSE; }
WINBOOL WINAPI TranslateCharsetInfo(DWORD*, LPCHARSETINFO, DWORD) { return FALSE; }
DWORD WINAPI GetFontData(HDC, DWORD, DWORD, LPVOID, DWORD) { return GDI_ERROR; }

HRSRC WINAPI FindResourceA(HMODULE, LPCSTR, LPCSTR) {
    return g_resource ? reinterpret_cast<HRSRC>(&g_resource_handle) : nullptr;
}
HGLOBAL WINAPI LoadResource(HMODULE, HRSRC found) { return found ? reinterpret_cast<HGLOBAL>(&g_resource_handle) : nullptr; }
LPVOID WINAPI LockResource(HGLOBAL loaded) { return loaded ? const_cast<void*>(g_resource) : nullptr; }
DWORD WINAPI SizeofResource(HMODULE, HRSRC found) { return found ? g_resource_size : 0; }

}  // extern "C"
