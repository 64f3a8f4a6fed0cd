/* VEZARE FIO_: files and directories, whole-file loading with in-place line
 * walking, directory enumeration, file mapping.
 *
 * The family has three result conventions; each declaration names its own:
 *   handle-or-error  a platform handle, or the Win32 error negated, or the
 *                    exception code of a fault as it stands (every failure
 *                    is negative: test with FIO_FAILED, read with FIO_ERROR);
 *   status           0, or the positive Win32 error code;
 *   value            the platform's own result (0xFFFFFFFF on failure).
 * Address arguments below 65536 are refused with 87 (negated where the
 * result is a handle or a count). */
#ifndef VEZARE_FIO_H
#define VEZARE_FIO_H
#include "base.h"

/* Handle-or-error results. */
/* FIO_ERROR: the Win32 error of a failed handle-or-error (Win32 errors fit
 * 16 bits, so their negations lie at 0xFFFF0000 and above), or the exception
 * code that stands in it. */
#define FIO_FAILED(h) ((intptr_t)(h) < 0)
#define FIO_ERROR(h)  ((uintptr_t)(h) >= 0xFFFF0000u ? (uint32_t)-(intptr_t)(h) : (uint32_t)(uintptr_t)(h))

/* Access masks of FIO_FOPEN and FIO_FCREATE. */
#define FIO_READ       0x80000000u
#define FIO_WRITE      0x40000000u
#define FIO_READWRITE  0xC0000000u

/* FIO_FILEMAP flags: the steps to run, in this order. */
#define FILEMAP_OPEN       1u
#define FILEMAP_MAP        2u
#define FILEMAP_UNMAP      4u
#define FILEMAP_CLOSE      8u
#define FILEMAP_READWRITE  0x30u  /* both bits: read-write, else read-only */

/* Find record filled by FIO_GETFINFO: the MS-DOS find-record layout. */
#pragma pack(push, 1)
typedef struct FIO_FINFO {
    uint8_t  reserved[21];  /* left untouched                                  */
    uint8_t  attributes;    /* DOS attribute bits (FIO_CNVFILEATTR direction 1) */
    uint16_t time;          /* last write, local: hours, minutes, seconds / 2   */
    uint16_t date;          /* last write, local: years since 1980, month, day  */
    uint32_t size;          /* low 32 bits of the size                          */
    char     name[14];      /* 8.3 name, else the first 14 bytes of the name    */
} FIO_FINFO;
#pragma pack(pop)
#ifdef __cplusplus
static_assert(sizeof(FIO_FINFO) == 44, "FIO_FINFO is the 44-byte find record");
#endif

/* Callback of FIO_FINDENUM: 0 goes on, a positive value stops the walk and is
 * its result, a negative value stops it with result 0. */
typedef int32_t (VZ_CALL *FIO_FINDPROC)(WIN32_FIND_DATAA* entry, void* context);

/* ---- handles ------------------------------------------------------------ */
/* Opens an existing file (share read and write, write-through, random
 * access). access: FIO_READ, FIO_WRITE or both. Result: handle-or-error. */
VZ_EXPORT HANDLE   VZ_CALL FIO_FOPEN(const char* path, uint32_t access);
/* Creates or truncates a file (share read and write, random access).
 * Result: handle-or-error. */
VZ_EXPORT HANDLE   VZ_CALL FIO_FCREATE(const char* path, uint32_t access);
/* Closes a handle. Result: status. */
VZ_EXPORT uint32_t VZ_CALL FIO_FCLOSE(HANDLE file);
/* One read of up to count bytes. Result: the bytes read, or the negated error. */
VZ_EXPORT int32_t  VZ_CALL FIO_FREAD(void* buffer, uint32_t count, HANDLE file);
/* One write of count bytes. Result: status (not the count). */
VZ_EXPORT uint32_t VZ_CALL FIO_FWRITE(const void* buffer, uint32_t count, HANDLE file);
/* Moves the file pointer; method 0 from the start, 1 from the current
 * position, 2 from the end. Result: value (the new position). */
VZ_EXPORT uint32_t VZ_CALL FIO_FSEEK(HANDLE file, int32_t offset, uint32_t method);
/* The 64-bit move: high points at the offset's high half and receives the new
 * position's high half. Result: value (the new position's low half; on
 * 0xFFFFFFFF GetLastError tells a failure from a position). */
VZ_EXPORT uint32_t VZ_CALL FIO_FSEEKX(HANDLE file, uint32_t low, int32_t* high, uint32_t method);
/* Flushes the file's buffers to disk. Result: status. */
VZ_EXPORT uint32_t VZ_CALL FIO_FCOMMIT(HANDLE file);
/* Ends the file at the current pointer. Result: status. */
VZ_EXPORT uint32_t VZ_CALL FIO_FTRUNCATE(HANDLE file);
/* The file's length. Result: value (low 32 bits of the size). */
VZ_EXPORT uint32_t VZ_CALL FIO_FLOF(HANDLE file);

/* ---- paths --------------------------------------------------------------- */
/* Copies a file, overwriting the destination. Result: status. */
VZ_EXPORT uint32_t VZ_CALL FIO_FCOPY(const char* source, const char* destination);
/* Deletes a file. Result: status. */
VZ_EXPORT uint32_t VZ_CALL FIO_DELETE(const char* path);
/* Moves or renames a file or directory. Result: status. */
VZ_EXPORT uint32_t VZ_CALL FIO_RENAME(const char* from, const char* to);
/* Creates a directory. Result: status. */
VZ_EXPORT uint32_t VZ_CALL FIO_DCREATE(const char* path);
/* Removes an empty directory. Result: status. */
VZ_EXPORT uint32_t VZ_CALL FIO_DDELETE(const char* path);
/* Fills a find record from the first match of path (wildcards allowed).
 * Result: status. */
VZ_EXPORT uint32_t VZ_CALL FIO_GETFINFO(const char* path, FIO_FINFO* record);
/* Converts attribute bits: direction 0 from DOS to Win32, any other from
 * Win32 to DOS. Read-only, hidden, system, directory and archive have the
 * same bits on both sides; any other bit is dropped. Result: the converted
 * bits. */
VZ_EXPORT uint32_t VZ_CALL FIO_CNVFILEATTR(uint32_t direction, uint32_t attributes);

/* ---- searching ----------------------------------------------------------- */
/* One step of a caller-driven search. *search 0: starts it and stores the
 * handle. Set, with an empty pattern: closes it and stores 0. Set otherwise:
 * the next entry (18 when there is none). Result: status. */
VZ_EXPORT uint32_t VZ_CALL FIO_FINDFILE(const char* pattern, HANDLE* search, WIN32_FIND_DATAA* entry);
/* Hands every entry matching pattern ("." and ".." included) to callback.
 * Result: 0 when the walk ended or the callback stopped it with a negative
 * value; the callback's positive value; the search error otherwise (2 when
 * nothing matches). The search is closed on every path. */
VZ_EXPORT uint32_t VZ_CALL FIO_FINDENUM(const char* pattern, FIO_FINDPROC callback, void* context);

/* ---- whole files and lines ---------------------------------------------- */
/* Loads a whole file into one block followed by two zero bytes that *size
 * does not count (room for the line walkers' terminator). Result: status; on failure *buffer is 0 and nothing is left open
 * or allocated. The caller frees the block: MEM_MFREE(MEM_KIND_HEAP, ...). */
VZ_EXPORT uint32_t VZ_CALL FIO_FILELOAD(const char* path, void** buffer, uint32_t* size);
/* Walks CR-ended lines of a loaded buffer in place. *cursor is the current
 * line, *remaining the bytes from it to the end of the data, line 0 on the
 * first call and non-zero after. Each line is zero-terminated in place (its
 * CR, or the byte after the data). Stop when *remaining is 0 after a call.
 * Result: the line's length (CR excluded); 0 for a refused address, the
 * fault code for an unreadable cursor; either way *remaining becomes 0 where
 * it can be written (also for a count that passes the top of memory). */
VZ_EXPORT uint32_t VZ_CALL FIO_FILEREAD(char** cursor, uint32_t* remaining, uint32_t line);
/* The same over 16-bit units; *remaining counts units. */
VZ_EXPORT uint32_t VZ_CALL FIO_FILEREADW(wchar_t** cursor, uint32_t* remaining, uint32_t line);
/* Byte-order-mark test: data starting with FF FE moves *cursor past the mark
 * and turns *size from bytes into the units after it; result 0. Otherwise
 * nothing changes and the result is the first unit, non-zero (0xFFFFFFFF
 * for a zero unit or fewer than two bytes; 87 for a refused address). */
VZ_EXPORT uint32_t VZ_CALL FIO_FILEUNICODE(void** cursor, uint32_t* size);

/* ---- mapping ------------------------------------------------------------- */
/* Opens, maps, unmaps and closes a file as flags say (FILEMAP_ bits), keeping
 * the state in the caller's variables. name names the mapping, or is 0.
 * Result: with FILEMAP_OPEN alone, the file length; a failed open, the
 * negated error; otherwise status. */
VZ_EXPORT uint32_t VZ_CALL FIO_FILEMAP(uint32_t flags, const char* path, HANDLE* file, HANDLE* mapping,
                                       void** view, uint32_t* size, const char* name);

#endif
