// Files, paths, searches and mapping: thin wrappers over the platform's file
// services with the family's three result conventions. Whole-file loading and
// the line walkers are in fio_lines.cpp.
#include <vezare/fio.h>
#include <string.h>

#include "fio_int.h"
#include "guard.h"

using vz::bad;
using vz::guarded;

namespace {

const uint32_t kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The last error as a negative handle.
HANDLE negated(uint32_t error) { return reinterpret_cast<HANDLE>(-intptr_t(error)); }

uint32_t status(BOOL ok) { return ok ? 0u : vz::last_error(); }

// Opens or creates a file sharing read and write, under the fault frame: the
// handle, the negated error, or the fault code itself (an exception code has
// its top bit set, so it is negative as a handle too; negated it would not be).
HANDLE create(const char* path, uint32_t access, uint32_t disposition, uint32_t flags) {
    HANDLE h = negated(VZ_E_PARAM);
    uint32_t fault = guarded([&] {
        h = CreateFileA(path, access, kShareAll, nullptr, disposition, flags, nullptr);
        if (h == INVALID_HANDLE_VALUE) h = negated(vz::last_error());
        return 0u;
    });
    return fault ? reinterpret_cast<HANDLE>(uintptr_t(fault)) : h;
}

// Attribute pairs: DOS-side bit, Win32-side bit. The archive bit is 0x20 on
// both sides (0x100 on the Win32 side is the temporary-file bit, which DOS
// does not have).
const uint32_t kAttrPairs[][2] = {{0x01, 0x01}, {0x10, 0x10}, {0x02, 0x02}, {0x04, 0x04}, {0x20, 0x20}};

uint32_t convert_attributes(uint32_t direction, uint32_t bits) {
    uint32_t out = 0;
    for (const auto& p : kAttrPairs) {
        uint32_t from = direction == 0 ? p[0] : p[1], to = direction == 0 ? p[1] : p[0];
        if (bits & from) out |= to;
    }
    return out;
}

void fill_finfo(const WIN32_FIND_DATAA& fd, FIO_FINFO* r) {
    r->attributes = uint8_t(convert_attributes(1, fd.dwFileAttributes));
    // DOS find records hold local time, as the FAT directory does.
    FILETIME local;
    WORD date = 0, time = 0;
    if (FileTimeToLocalFileTime(&fd.ftLastWriteTime, &local)) FileTimeToDosDateTime(&local, &date, &time);
    r->time = time;
    r->date = date;
    r->size = fd.nFileSizeLow;
    const char* name = fd.cAlternateFileName[0] ? fd.cAlternateFileName : fd.cFileName;
    // Zero-padded like strncpy, and not terminated when the name fills it.
    size_t n = 0;
    for (; n < sizeof r->name && name[n]; ++n) r->name[n] = name[n];
    for (; n < sizeof r->name; ++n) r->name[n] = 0;
}

// One entry of a search, found into a local record so that the caller's
// record is written only once the handle is safely closed or stored.
uint32_t find_first(const char* pattern, HANDLE* search, WIN32_FIND_DATAA* fd) {
    *search = FindFirstFileA(pattern, fd);
    return *search == INVALID_HANDLE_VALUE ? vz::last_error() : 0;
}

}  // namespace

namespace vz {

uint32_t last_error() {
    uint32_t e = GetLastError();
    return e ? e : ERROR_GEN_FAILURE;  // a failure is never reported as success
}

uint32_t file_size(HANDLE file, uint64_t* size) {
    // The size alone: the whole information record also asks for the volume's
    // serial number, which costs far more than the size on some systems.
    LARGE_INTEGER n;
    if (!GetFileSizeEx(file, &n)) return last_error();
    *size = uint64_t(n.QuadPart);
    return 0;
}

}  // namespace vz

/* ---- handles ---------------------------------------------------------------- */

/* FIO_FOPEN: opens an existing file for the access mask, sharing read and
 * write, with write-through and random-access hints.
 * Arguments: path, access mask (FIO_READ, FIO_WRITE).
 * Result: the handle, or the negated Win32 error (-87 for a refused path), or
 *   the fault code of an unreadable path as it stands (negative as a signed
 *   value). The caller closes the handle with FIO_FCLOSE. */
VZ_EXPORT HANDLE VZ_CALL FIO_FOPEN(const char* path, uint32_t access) {
    if (bad(path)) return negated(VZ_E_PARAM);
    return create(path, access, OPEN_EXISTING,
                  FILE_FLAG_WRITE_THROUGH | FILE_FLAG_RANDOM_ACCESS | FILE_ATTRIBUTE_NORMAL);
}

/* FIO_FCREATE: creates a file, or truncates an existing one, sharing read and
 * write, with the random-access hint.
 * Arguments: path, access mask.
 * Result: the handle, the negated Win32 error, or the fault code as it
 *   stands. The caller closes it. */
VZ_EXPORT HANDLE VZ_CALL FIO_FCREATE(const char* path, uint32_t access) {
    if (bad(path)) return negated(VZ_E_PARAM);
    return create(path, access, CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS | FILE_ATTRIBUTE_NORMAL);
}

/* FIO_FCLOSE: closes a handle.
 * Arguments: handle. Result: 0 or the Win32 error. */
VZ_EXPORT uint32_t VZ_CALL FIO_FCLOSE(HANDLE file) { return status(CloseHandle(file)); }

/* FIO_FREAD: one ReadFile of up to count bytes.
 * Arguments: buffer, byte count, handle.
 * Result: the bytes read (0 at the end of the file), or the negated error. */
VZ_EXPORT int32_t VZ_CALL FIO_FREAD(void* buffer, uint32_t count, HANDLE file) {
    if (vz::bad_block(buffer, count)) return -int32_t(VZ_E_PARAM);
    DWORD got = 0;
    if (!ReadFile(file, buffer, count, &got, nullptr)) return -int32_t(vz::last_error());
    return int32_t(got);
}

/* FIO_FWRITE: one WriteFile of count bytes.
 * Arguments: buffer, byte count, handle.
 * Result: 0 or the Win32 error (a short write is 112, disk full). */
VZ_EXPORT uint32_t VZ_CALL FIO_FWRITE(const void* buffer, uint32_t count, HANDLE file) {
    if (vz::bad_block(buffer, count)) return VZ_E_PARAM;
    DWORD put = 0;
    if (!WriteFile(file, buffer, count, &put, nullptr)) return vz::last_error();
    return put == count ? 0u : uint32_t(ERROR_DISK_FULL);
}

/* FIO_FSEEK: moves the file pointer by a signed 32-bit offset.
 * Arguments: handle, offset, method (0 start, 1 current, 2 end).
 * Result: the new position, 0xFFFFFFFF on failure. */
VZ_EXPORT uint32_t VZ_CALL FIO_FSEEK(HANDLE file, int32_t offset, uint32_t method) {
    return SetFilePointer(file, offset, nullptr, method);
}

/* FIO_FSEEKX: moves the file pointer by a 64-bit offset.
 * Arguments: handle, offset low half, address of the high half (receives the
 *   new position's high half), method.
 * Result: the new position's low half; 0xFFFFFFFF on failure (or for a
 *   refused address), which GetLastError tells from a real position. */
VZ_EXPORT uint32_t VZ_CALL FIO_FSEEKX(HANDLE file, uint32_t low, int32_t* high, uint32_t method) {
    if (bad(high)) {
        SetLastError(VZ_E_PARAM);
        return INVALID_SET_FILE_POINTER;
    }
    return guarded([&] {
        LONG h = *high;
        DWORD r = SetFilePointer(file, LONG(low), &h, method);
        if (r != INVALID_SET_FILE_POINTER || GetLastError() == NO_ERROR) *high = h;
        return uint32_t(r);
    });
}

/* FIO_FCOMMIT: flushes the file's buffers to disk.
 * Arguments: handle. Result: 0 or the Win32 error. */
VZ_EXPORT uint32_t VZ_CALL FIO_FCOMMIT(HANDLE file) { return status(FlushFileBuffers(file)); }

/* FIO_FTRUNCATE: ends the file at the current file pointer.
 * Arguments: handle. Result: 0 or the Win32 error. */
VZ_EXPORT uint32_t VZ_CALL FIO_FTRUNCATE(HANDLE file) { return status(SetEndOfFile(file)); }

/* FIO_FLOF: the file's length.
 * Arguments: handle. Result: the size's low 32 bits, 0xFFFFFFFF on failure. */
VZ_EXPORT uint32_t VZ_CALL FIO_FLOF(HANDLE file) {
    uint64_t size;
    return vz::file_size(file, &size) ? 0xFFFFFFFFu : uint32_t(size);
}

/* ---- paths ------------------------------------------------------------------------- */

/* FIO_FCOPY: copies a file, overwriting an existing destination.
 * Arguments: source path, destination path. Result: 0 or the Win32 error. */
VZ_EXPORT uint32_t VZ_CALL FIO_FCOPY(const char* source, const char* destination) {
    if (bad(source) || bad(destination)) return VZ_E_PARAM;
    return guarded([&] { return status(CopyFileA(source, destination, FALSE)); });
}

/* FIO_DELETE: deletes a file.
 * Arguments: path. Result: 0 or the Win32 error. */
VZ_EXPORT uint32_t VZ_CALL FIO_DELETE(const char* path) {
    if (bad(path)) return VZ_E_PARAM;
    return guarded([&] { return status(DeleteFileA(path)); });
}

/* FIO_RENAME: moves or renames a file or directory.
 * Arguments: old path, new path. Result: 0 or the Win32 error. */
VZ_EXPORT uint32_t VZ_CALL FIO_RENAME(const char* from, const char* to) {
    if (bad(from) || bad(to)) return VZ_E_PARAM;
    return guarded([&] { return status(MoveFileA(from, to)); });
}

/* FIO_DCREATE: creates a directory with default security.
 * Arguments: path. Result: 0 or the Win32 error. */
VZ_EXPORT uint32_t VZ_CALL FIO_DCREATE(const char* path) {
    if (bad(path)) return VZ_E_PARAM;
    return guarded([&] { return status(CreateDirectoryA(path, nullptr)); });
}

/* FIO_DDELETE: removes an empty directory.
 * Arguments: path. Result: 0 or the Win32 error. */
VZ_EXPORT uint32_t VZ_CALL FIO_DDELETE(const char* path) {
    if (bad(path)) return VZ_E_PARAM;
    return guarded([&] { return status(RemoveDirectoryA(path)); });
}

/* FIO_GETFINFO: fills a 44-byte find record from a one-entry search.
 * Arguments: path (wildcards allowed: the first match is used), find record.
 * Result: 0 or the Win32 error (2 when nothing matches). The record's first
 *   21 bytes are left as they were. */
VZ_EXPORT uint32_t VZ_CALL FIO_GETFINFO(const char* path, FIO_FINFO* record) {
    if (bad(path) || bad(record)) return VZ_E_PARAM;
    WIN32_FIND_DATAA fd;
    HANDLE search = INVALID_HANDLE_VALUE;
    uint32_t r = guarded([&] { return find_first(path, &search, &fd); });
    if (search == INVALID_HANDLE_VALUE) return r ? r : uint32_t(ERROR_GEN_FAILURE);
    FindClose(search);
    if (r) return r;
    return guarded([&] {
        fill_finfo(fd, record);
        return 0u;
    });
}

/* FIO_CNVFILEATTR: converts attribute bits between the DOS and Win32 forms.
 * Arguments: direction (0: DOS to Win32, other: Win32 to DOS), bits.
 * Result: the converted bits; bits without a pair are dropped. */
VZ_EXPORT uint32_t VZ_CALL FIO_CNVFILEATTR(uint32_t direction, uint32_t attributes) {
    return convert_attributes(direction, attributes);
}

/* ---- searching ---------------------------------------------------------------------- */

/* FIO_FINDFILE: one step of a caller-driven search.
 * Arguments: pattern, address of the search handle (0 to start: receives the
 *   handle; set with an empty pattern: the search is closed and 0 stored),
 *   platform find record that receives the entry.
 * Result: 0 or the Win32 error (18 when no entry is left). */
VZ_EXPORT uint32_t VZ_CALL FIO_FINDFILE(const char* pattern, HANDLE* search, WIN32_FIND_DATAA* entry) {
    if (bad(pattern) || bad(search) || bad(entry)) return VZ_E_PARAM;
    HANDLE h = nullptr;
    char first = 0;
    uint32_t r = guarded([&] {
        h = *search;
        *search = h;  // the slot must be writable before a handle depends on it
        first = pattern[0];
        return 0u;
    });
    if (r) return r;
    WIN32_FIND_DATAA fd;
    if (!h) {
        HANDLE found = INVALID_HANDLE_VALUE;
        r = guarded([&] { return find_first(pattern, &found, &fd); });
        if (found == INVALID_HANDLE_VALUE) return r ? r : uint32_t(ERROR_GEN_FAILURE);
        r = guarded([&] {
            *entry = fd;
            *search = found;
            return 0u;
        });
        if (r) FindClose(found);  // the caller's record is unwritable: keep nothing open
        return r;
    }
    if (first == 0) {
        r = status(FindClose(h));
        *search = nullptr;
        return r;
    }
    if (!FindNextFileA(h, &fd)) return vz::last_error();
    return guarded([&] {
        *entry = fd;
        return 0u;
    });
}

/* FIO_FINDENUM: hands every entry that matches a pattern to a callback.
 * Arguments: pattern, callback (entry, context), context passed through.
 * Result: 0 when the entries are exhausted or the callback returned a
 *   negative value; the callback's positive value when it stopped the walk;
 *   otherwise the Win32 error of the search (2 when nothing matches), or the
 *   fault code of a fault inside the callback. The search is closed on every
 *   path. */
VZ_EXPORT uint32_t VZ_CALL FIO_FINDENUM(const char* pattern, FIO_FINDPROC callback, void* context) {
    if (bad(pattern) || bad(reinterpret_cast<const void*>(callback))) return VZ_E_PARAM;
    WIN32_FIND_DATAA fd;
    HANDLE search = INVALID_HANDLE_VALUE;
    uint32_t r = guarded([&] { return find_first(pattern, &search, &fd); });
    if (search == INVALID_HANDLE_VALUE) return r == ERROR_NO_MORE_FILES ? 0u : r ? r : uint32_t(ERROR_GEN_FAILURE);
    // The handle is ours: whatever the callback does, FindClose runs below.
    r = guarded([&] {
        for (;;) {
            int32_t c = callback(&fd, context);
            if (c > 0) return uint32_t(c);
            if (c < 0) return 0u;
            if (!FindNextFileA(search, &fd)) {
                uint32_t e = vz::last_error();
                return e == ERROR_NO_MORE_FILES ? 0u : e;
            }
        }
    });
    FindClose(search);
    return r;
}

/* ---- mapping ------------------------------------------------------------------------ */

namespace {

struct MapState {
    HANDLE file, mapping;
    void* view;
    uint32_t size;
};

uint32_t map_steps(uint32_t flags, const char* path, const char* name, MapState& s) {
    const bool rw = (flags & FILEMAP_READWRITE) == FILEMAP_READWRITE;
    uint32_t result = 0;
    if (flags & FILEMAP_OPEN) {
        HANDLE h = FIO_FOPEN(path, rw ? FIO_READWRITE : FIO_READ);
        if (FIO_FAILED(h)) return uint32_t(reinterpret_cast<intptr_t>(h));
        s.file = h;
        s.size = result = FIO_FLOF(h);
    }
    if (flags & FILEMAP_MAP) {
        s.size = FIO_FLOF(s.file);
        if (s.size == 0xFFFFFFFFu) {
            s.size = 0;
            return vz::last_error();
        }
        if (s.size == 0) {  // an empty file cannot be mapped
            s.mapping = nullptr;
            s.view = nullptr;
            return 0;
        }
        HANDLE m = CreateFileMappingA(s.file, nullptr, rw ? PAGE_READWRITE : PAGE_READONLY, 0, 0, name);
        if (!m) return vz::last_error();
        void* v = MapViewOfFile(m, rw ? FILE_MAP_WRITE : FILE_MAP_READ, 0, 0, 0);
        if (!v) {
            uint32_t e = vz::last_error();
            CloseHandle(m);  // a mapping without a view would only leak
            return e;
        }
        s.mapping = m;
        s.view = v;
        return 0;
    }
    if (flags & FILEMAP_UNMAP) {
        if (s.view) {
            if (!UnmapViewOfFile(s.view)) return vz::last_error();
            s.view = nullptr;
        }
        if (s.mapping) {
            if (!CloseHandle(s.mapping)) return vz::last_error();
            s.mapping = nullptr;
        }
        result = 0;
    }
    if (flags & FILEMAP_CLOSE) {
        result = FIO_FCLOSE(s.file);
        if (result) return result;
        s.file = nullptr;
    }
    return result;
}

}  // namespace

/* FIO_FILEMAP: opens, maps, unmaps and closes a file, one step per flag, in
 * the order open, map, unmap, close (a call that maps does not unmap or
 * close). FILEMAP_READWRITE opens for reading and writing and maps the view
 * writable; otherwise both are read-only.
 * Arguments: flags, path (for FILEMAP_OPEN), addresses of the file handle,
 *   the mapping handle, the view and the size, mapping name or 0.
 * Result: with FILEMAP_OPEN alone the file length; a failed open its negated
 *   error; otherwise 0 or the Win32 error of the failing step. Mapping an
 *   empty file stores 0 for mapping, view and size and succeeds. Everything
 *   stored is released by a later call with FILEMAP_UNMAP | FILEMAP_CLOSE. */
VZ_EXPORT uint32_t VZ_CALL FIO_FILEMAP(uint32_t flags, const char* path, HANDLE* file, HANDLE* mapping,
                                       void** view, uint32_t* size, const char* name) {
    if (bad(file) || bad(mapping) || bad(view) || bad(size)) return VZ_E_PARAM;
    if ((flags & FILEMAP_OPEN) && bad(path)) return VZ_E_PARAM;
    if (name && bad(name)) return VZ_E_PARAM;
    // The caller's variables are read and rewritten first: once handles are
    // made, storing them cannot fault.
    MapState s{};
    uint32_t r = guarded([&] {
        s = MapState{*file, *mapping, *view, *size};
        *file = s.file;
        *mapping = s.mapping;
        *view = s.view;
        *size = s.size;
        return 0u;
    });
    if (r) return r;
    r = guarded([&] { return map_steps(flags, path, name, s); });
    *file = s.file;
    *mapping = s.mapping;
    *view = s.view;
    *size = s.size;
    return r;
}
