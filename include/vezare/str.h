/* VEZARE STR_: text and memory primitives, 8-bit and 16-bit (W) forms.
 *
 * Every address argument is checked first (below 65536: refused) and the work
 * runs under a fault frame. Operations whose result is a length or an address
 * report a refusal as 0, the others as 87. */
#ifndef VEZARE_STR_H
#define VEZARE_STR_H
#include "base.h"

/* STR_EDIT flags. */
#define EDIT_REMOVE_BLANKS    1u  /* drop spaces and tabs                        */
#define EDIT_STRIP_BIT8       2u  /* 8-bit: clear bit 7 first; W: drop CR and LF  */
#define EDIT_LEADING_BLANKS   4u  /* drop spaces before the first other character */
#define EDIT_COMPRESS_BLANKS  8u  /* a run of spaces and backspaces becomes one space */
#define EDIT_UPPERCASE       16u  /* 8-bit only: a-z become A-Z                   */

/* ---- position helpers --------------------------------------------------
 * These take the addresses of their position variables (source first, then
 * destination) and leave both positions where the work ended, so that callers
 * can append. */
/* Copies the string and its terminator; both positions end after the
 * terminators. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL STR_COPYZ(const char** src, char** dst);
VZ_EXPORT uint32_t VZ_CALL STR_COPYZW(const wchar_t** src, wchar_t** dst);
/* Copies the characters without the terminator; the destination ends after
 * the last character copied, the source after its terminator. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL STR_COPYNZ(const char** src, char** dst);
VZ_EXPORT uint32_t VZ_CALL STR_COPYNZW(const wchar_t** src, wchar_t** dst);
/* Compares case-sensitively. Result: 0 when equal (or an address is refused);
 * otherwise the first string's differing byte in bits 0-7 and the second's in
 * bits 8-15 (W: units in bits 0-15 and 16-31). Both positions end at the
 * differing characters, or after the terminators when equal. */
VZ_EXPORT uint32_t VZ_CALL STR_STRCMP(const char** first, const char** second);
VZ_EXPORT uint32_t VZ_CALL STR_STRCMPW(const wchar_t** first, const wchar_t** second);
/* Copies count bytes; both positions end after them. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL STR_FASTCOPY(const void** src, void** dst, uint32_t count);

/* ---- lengths, copies, appends ------------------------------------------ */
/* Characters before the terminator; 0 for a refused address. */
VZ_EXPORT uint32_t VZ_CALL STR_STRLEN(const char* s);
VZ_EXPORT uint32_t VZ_CALL STR_STRLENW(const wchar_t* s);
/* Copies up to and including the terminator, at most limit characters (0: no
 * limit). A limit below 65536 is the limit itself; otherwise it is the address
 * of a 32-bit limit that receives what is left of it. end, when not 0,
 * receives the address of the last character written. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL STR_STRCPY(char* dst, const char* src, uintptr_t limit, char** end);
VZ_EXPORT uint32_t VZ_CALL STR_STRCPYW(wchar_t* dst, const wchar_t* src, uintptr_t limit, wchar_t** end);
/* Appends src to dst. Result: the address of the new terminator, 0 if refused. */
VZ_EXPORT char*    VZ_CALL STR_STRCAT(char* dst, const char* src);
VZ_EXPORT wchar_t* VZ_CALL STR_STRCATW(wchar_t* dst, const wchar_t* src);

/* ---- memory blocks ------------------------------------------------------ */
/* Copies count bytes. Result: the address after the last byte written, 0 if refused. */
VZ_EXPORT void*    VZ_CALL STR_MEMCOPY(const void* src, void* dst, uint32_t count);
/* Copies min(src_len, dst_len) bytes, then fills the rest of the destination
 * with fill. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL STR_MOVEDATA(const void* src, uint32_t src_len, void* dst,
                                        uint32_t dst_len, uint32_t fill);
/* Exchanges count bytes of two blocks. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL STR_SWAP(void* first, void* second, uint32_t count);
/* Copies count bytes to *cursor and advances the cursor. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL STR_ADDBUFFER(void** cursor, const void* src, uint32_t count);
/* Writes count copies of a byte (unit). Result: the address after the last one,
 * 0 if refused. */
VZ_EXPORT void*    VZ_CALL STR_FILL(void* dst, uint32_t byte, uint32_t count);
VZ_EXPORT wchar_t* VZ_CALL STR_FILLW(wchar_t* dst, uint32_t unit, uint32_t count);
/* Compares count bytes. Result: 0 when equal, non-zero when they differ. */
VZ_EXPORT uint32_t VZ_CALL STR_CMPMEM(const void* first, const void* second, uint32_t count);

/* ---- searching ---------------------------------------------------------- */
/* The first occurrence of a byte (unit) within count characters, counted from
 * 1; 0 when absent or refused. */
VZ_EXPORT uint32_t VZ_CALL STR_BINSTR(const void* buffer, uint32_t count, uint32_t byte);
VZ_EXPORT uint32_t VZ_CALL STR_BINSTRW(const wchar_t* buffer, uint32_t count, uint32_t unit);
/* The first occurrence at or after start, counted from 0; -1 when absent, when
 * start lies beyond the length, or for a refused address. */
VZ_EXPORT int32_t  VZ_CALL STR_OUTSTR(uint32_t start, const void* buffer, uint32_t byte, uint32_t length);
VZ_EXPORT int32_t  VZ_CALL STR_OUTSTRW(uint32_t start, const wchar_t* buffer, uint32_t unit, uint32_t length);

/* ---- editing ------------------------------------------------------------ */
/* Copies src to dst without every occurrence of ch (not 0) and terminates.
 * Result: the new length; 0 if refused. */
VZ_EXPORT uint32_t VZ_CALL STR_REMOVE_CHAR(const char* src, char* dst, uint32_t ch);
VZ_EXPORT uint32_t VZ_CALL STR_REMOVE_CHARW(const wchar_t* src, wchar_t* dst, uint32_t ch);
/* Right-justifies src into a field of width characters and terminates.
 * Result: 0; 87 for a refused address or width 0. */
VZ_EXPORT uint32_t VZ_CALL STR_RSET(const char* src, char* dst, uint32_t width);
VZ_EXPORT uint32_t VZ_CALL STR_RSETW(const wchar_t* src, wchar_t* dst, uint32_t width);
/* Copies the first length characters of src without trailing spaces (tabs
 * stay) and terminates. Result: the trimmed length; 0 if refused. */
VZ_EXPORT uint32_t VZ_CALL STR_RTRIM(const char* src, char* dst, uint32_t length);
VZ_EXPORT uint32_t VZ_CALL STR_RTRIMW(const wchar_t* src, wchar_t* dst, uint32_t length);
/* Edits a string in place with EDIT_ flags in one pass. The string is not
 * terminated again. Result: the new length; 0 for flags 0 or if refused. */
VZ_EXPORT uint32_t VZ_CALL STR_EDIT(char* s, uint32_t flags);
VZ_EXPORT uint32_t VZ_CALL STR_EDITW(wchar_t* s, uint32_t flags);

#endif
