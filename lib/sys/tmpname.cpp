// Temporary file names in the user's documents folder, or in the
// temporary-files folder when there is none.
#include <vezare/lib.h>
#include <shlobj.h>
#include <string.h>

#include "core/guard.h"
#include "sys/shl_int.h"

namespace vz {

uint32_t shl_temp_folder(char* out) {
    if (shl_folder(nullptr, CSIDL_PERSONAL, out) == 0) return 0;
    SetLastError(0);
    DWORD n = GetTempPathA(kShlPath, out);
    if (n == 0) {
        return vz::last_error_or(ERROR_PATH_NOT_FOUND);
    }
    return n < kShlPath ? 0 : ERROR_BUFFER_OVERFLOW;
}

uint32_t temp_name_in(const char* folder, char* out, uint32_t size, const char* ext, uint32_t ticks) {
    static const char kHex[] = "0123456789ABCDEF";
    size_t folder_len = strlen(folder), ext_len = strlen(ext);
    bool separator = folder_len == 0 || folder[folder_len - 1] != '\\';
    // folder, separator, "TMP", eight digits, ".", the extension, terminator
    uint64_t need = uint64_t(folder_len) + separator + 3 + 8 + 1 + ext_len + 1;
    if (need > size) return ERROR_BUFFER_OVERFLOW;
    char* p = out;
    memcpy(p, folder, folder_len);
    p += folder_len;
    if (separator) *p++ = '\\';
    memcpy(p, "TMP", 3);
    p += 3;
    for (int shift = 28; shift >= 0; shift -= 4) *p++ = kHex[(ticks >> shift) & 15];
    *p++ = '.';
    memcpy(p, ext, ext_len + 1);
    return 0;
}

}  // namespace vz

/* LIB_TEMP_FILENAME: a file name in the documents folder (else the
 *   temporary-files folder) made from the tick count; the file is not made.
 * Arguments: output buffer, its size in bytes, extension without the dot.
 * Result: 0; 87 for a refused buffer or extension; 111 when the name does not
 *   fit the size (nothing written); the error of the folder look-up. */
VZ_EXPORT uint32_t VZ_CALL LIB_TEMP_FILENAME(char* output, uint32_t size, const char* extension) {
    if (vz::bad_block(output, size) || vz::bad(extension)) return VZ_E_PARAM;
    char folder[vz::kShlPath];
    uint32_t r = vz::shl_temp_folder(folder);
    if (r) return r;
    DWORD ticks = GetTickCount();
    return vz::guarded([&] { return vz::temp_name_in(folder, output, size, extension, ticks); });
}

/* LIB_UNIQUE_FILENAME: lets the platform create an empty file with a unique
 *   name in the documents folder (else the temporary-files folder).
 * Arguments: output buffer, its size in bytes, prefix (the platform uses up to
 *   three characters).
 * Result: 0; 87 for a refused buffer or prefix; 111 when the path does not fit
 *   the size (the file just made is removed again, nothing written); the
 *   platform's error. */
VZ_EXPORT uint32_t VZ_CALL LIB_UNIQUE_FILENAME(char* output, uint32_t size, const char* prefix) {
    if (vz::bad_block(output, size) || vz::bad(prefix)) return VZ_E_PARAM;
    char head[4] = {};
    if (uint32_t f = vz::guarded([&] { return strncpy(head, prefix, 3), 0u; })) return f;
    char folder[vz::kShlPath], made[vz::kShlPath];
    uint32_t r = vz::shl_temp_folder(folder);
    if (r) return r;
    SetLastError(0);
    if (!GetTempFileNameA(folder, head, 0, made)) {
        return vz::last_error_or(ERROR_PATH_NOT_FOUND);
    }
    size_t n = strlen(made) + 1;
    if (n > size) {
        DeleteFileA(made);
        return ERROR_BUFFER_OVERFLOW;
    }
    r = vz::guarded([&] { return memcpy(output, made, n), 0u; });
    if (r) DeleteFileA(made);
    return r;
}
