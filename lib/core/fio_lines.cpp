// Whole-file loading and the in-place line walkers.
//
// A loaded buffer holds the file's bytes and zero bytes after them. The
// walker writes a zero over each line's CR (or into that extra byte for a last
// line without one) and, on the next call, finds its way past it again. It
// keeps no state of its own: the cursor and the remaining count are the
// caller's. Every read and write stays within the data and its extra byte.
#include <vezare/fio.h>
#include <vezare/mem.h>

#include "fio_int.h"
#include "guard.h"
#include "scan.h"

using vz::bad;
using vz::guarded;

namespace {

// Reads the whole file behind an open handle into a new block of size + 1.
uint32_t load_open(HANDLE file, void** block, uint32_t* size) {
    uint64_t n;
    if (uint32_t e = vz::file_size(file, &n)) return e;
    // The block also holds the extra zero byte and lives in a 32-bit space.
    if (n >= 0x7FFFFFFFu) return ERROR_NOT_ENOUGH_MEMORY;
    // Two zero bytes follow the data: a zero byte for 8-bit lines and a whole
    // zero unit for 16-bit ones (FIO_FILEUNICODE, then FIO_FILEREADW).
    uint8_t* p = static_cast<uint8_t*>(MEM_MALLOC(MEM_KIND_HEAP, 0, uint32_t(n) + 2));
    if (!p) return ERROR_NOT_ENOUGH_MEMORY;  // HeapAlloc sets no error code
    int32_t got = FIO_FREAD(p, uint32_t(n), file);
    if (got != int32_t(n)) {
        uint32_t e = got < 0 ? uint32_t(-got) : uint32_t(ERROR_HANDLE_EOF);  // the file shrank meanwhile
        MEM_MFREE(MEM_KIND_HEAP, p);
        return e;
    }
    p[n] = 0;
    p[n + 1] = 0;
    *block = p;
    *size = uint32_t(n);
    return 0;
}

// The shell of both walkers. A cursor that is refused, that cannot be read,
// or whose remaining count passes the top of the address space gives no line
// and ends the walk: remaining becomes 0 wherever it can be written, so that a
// caller's loop that stops at 0 stops here too.
template <class C> uint32_t walk(C** cursor, uint32_t* remaining, uint32_t line,
                                 uint32_t (*next)(C**, uint32_t*, uint32_t)) {
    if (bad(remaining)) return 0;
    bool walked = false;
    uint32_t r = 0;
    if (!bad(cursor)) {
        r = guarded([&] {
            if (vz::bad_block(*cursor, *remaining, sizeof(C))) return 0u;
            uint32_t n = next(cursor, remaining, line);
            walked = true;
            return n;
        });
    }
    if (!walked) guarded([&] {
            *remaining = 0;
            return 0u;
        });
    return r;
}

}  // namespace

namespace vz {

uint32_t next_line(char** cursor, uint32_t* remaining, uint32_t line) {
    uint32_t left = *remaining;
    if (left == 0) return 0;
    char* p = *cursor;
    if (line != 0) {
        // Past the previous line: its terminator, the byte after it (the LF of
        // a CR LF pair, whatever it holds), then any zero bytes.
        const uint8_t* z = scan_byte(p, left, 0);
        uint32_t at = z ? uint32_t(reinterpret_cast<const char*>(z) - p) : left;
        at = left - at > 2 ? at + 2 : left;
        while (at < left && p[at] == 0) ++at;
        p += at;
        left -= at;
        *cursor = p;
        *remaining = left;
        if (left == 0) return 0;
    }
    const uint8_t* cr = scan_byte(p, left, 13);
    uint32_t len = cr ? uint32_t(reinterpret_cast<const char*>(cr) - p) : left;
    p[len] = 0;  // the CR, or the byte after the data
    return len;
}

uint32_t next_line_w(wchar_t** cursor, uint32_t* remaining, uint32_t line) {
    uint32_t left = *remaining;
    if (left == 0) return 0;
    wchar_t* p = *cursor;
    if (line != 0) {
        // Past the previous line's terminator and exactly one unit after it.
        uint32_t at = 0;
        while (at < left && p[at] != 0) ++at;
        at = left - at > 2 ? at + 2 : left;
        p += at;
        left -= at;
        *cursor = p;
        *remaining = left;
        if (left == 0) return 0;
    }
    uint32_t len = 0;
    while (len < left && p[len] != 13) ++len;
    p[len] = 0;
    return len;
}

}  // namespace vz

/* FIO_FILELOAD: loads a whole file into one new block, followed by two zero
 * bytes that the size does not count (room for the walkers' terminator, 8-bit
 * or 16-bit).
 * Arguments: path, address that receives the block, address that receives
 *   the size in bytes.
 * Result: 0 or the Win32 error (87 for a refused address, 8 when the file is
 *   too large for memory, 38 when it shrank while being read). On failure the
 *   block address is 0 and no file or block is left open. The caller frees
 *   the block with MEM_MFREE(MEM_KIND_HEAP, block). */
VZ_EXPORT uint32_t VZ_CALL FIO_FILELOAD(const char* path, void** buffer, uint32_t* size) {
    if (bad(path) || bad(buffer) || bad(size)) return VZ_E_PARAM;
    // Both out-parameters are written before anything is opened, so that
    // handing out the block afterwards cannot fault.
    uint32_t r = guarded([&] {
        *buffer = nullptr;
        *size = *size;
        return 0u;
    });
    if (r) return r;
    HANDLE file = FIO_FOPEN(path, FIO_READ);
    if (FIO_FAILED(file)) return FIO_ERROR(file);
    void* block = nullptr;
    uint32_t n = 0;
    r = load_open(file, &block, &n);
    FIO_FCLOSE(file);
    if (r == 0) {
        *size = n;
        *buffer = block;
    }
    return r;
}

/* FIO_FILEREAD: the next CR-ended line of a buffer, zero-terminated in place.
 * Arguments: address of the cursor (the current line; moved to the next one),
 *   address of the remaining byte count (from the cursor to the end of the
 *   data), line index (0 on the first call, then any non-zero value).
 * Result: the line's length without its CR. A call with a non-zero index
 *   first steps past the previous line: its terminator, the byte after it and
 *   any zero bytes; when that runs out of data, remaining becomes 0 and there
 *   is no line. A line feed without CR is an ordinary byte. The buffer needs
 *   one writable byte after the data (FIO_FILELOAD buffers have it).
 *   0 for a refused address, the fault code for an unreadable cursor; both,
 *   and a count that passes the top of the address space, store 0 in
 *   remaining where it can be written, so that the walk ends. */
VZ_EXPORT uint32_t VZ_CALL FIO_FILEREAD(char** cursor, uint32_t* remaining, uint32_t line) {
    return walk(cursor, remaining, line, vz::next_line);
}

/* FIO_FILEREADW: FIO_FILEREAD over 16-bit units: remaining counts units, the
 * line ends at unit 13, and stepping past the previous line skips its
 * terminator and exactly one unit after it.
 * Result: the line's length in units; refusals and faults as FIO_FILEREAD. */
VZ_EXPORT uint32_t VZ_CALL FIO_FILEREADW(wchar_t** cursor, uint32_t* remaining, uint32_t line) {
    return walk(cursor, remaining, line, vz::next_line_w);
}

/* FIO_FILEUNICODE: tests data for the little-endian byte-order mark.
 * Arguments: address of the cursor, address of the size in bytes.
 * Result: 0 when the data starts with FF FE: the cursor moves past the mark
 *   and the size becomes the number of 16-bit units after it. Otherwise the
 *   first 16-bit unit, nothing changed; 0xFFFFFFFF when that unit is 0 or the
 *   data is shorter than two bytes, 87 for a refused address (all non-zero:
 *   not marked). */
VZ_EXPORT uint32_t VZ_CALL FIO_FILEUNICODE(void** cursor, uint32_t* size) {
    if (bad(cursor) || bad(size)) return VZ_E_PARAM;
    return guarded([&] {
        const uint8_t* p = static_cast<const uint8_t*>(*cursor);
        if (bad(p)) return VZ_E_PARAM;
        if (*size < 2) return 0xFFFFFFFFu;
        uint32_t unit = uint32_t(p[0]) | uint32_t(p[1]) << 8;
        if (unit != 0xFEFF) return unit ? unit : 0xFFFFFFFFu;
        *cursor = const_cast<uint8_t*>(p + 2);
        *size = *size / 2 - 1;
        return 0u;
    });
}
