/* VEZARE STR_: text and memory primitives, 8-bit and 16-bit (W) forms.
 *
 * Every address argument is checked first (below 65536: refused; with a
 * count or width, also a block whose end would pass the top of the address
 * space) and the work runs under a fault frame. Operations whose result is a length or an address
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

/* ---- text conversions, CRC-16 and GUID text ---------------------------------
 * 16-bit text comes in three forms: zero-terminated; counted (the first unit
 * holds the number of text units plus one, the text follows, then a zero unit
 * that every producer here writes); and the BSTR layout (a 32-bit byte length
 * just before the first unit, the text, a zero unit; the string is addressed
 * by its first unit). Code page 0 is the ANSI code page. */
/* Widens count bytes, each to one unit; nothing is terminated. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL STR_A2U(const char* src, wchar_t* dst, uint32_t count);
/* Widens byte by byte / keeps the low byte of each unit, terminator included.
 * Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL STR_AZ2UZ(const char* src, wchar_t* dst);
VZ_EXPORT uint32_t VZ_CALL STR_UZ2AZ(const wchar_t* src, char* dst);
/* 8-bit string with a code page into a counted string; the first unit counts
 * the units written, terminator included. Result: 0, 87, or the platform's
 * error for a code page that cannot convert. */
VZ_EXPORT uint32_t VZ_CALL STR_ASCZ2UNIC(const char* src, wchar_t* dst, uint32_t code_page);
/* 8-bit string with a code page into the BSTR layout at the start of buffer
 * (at most size - 6 bytes of units, whole characters); the BSTR is buffer + 4.
 * Result: 0, or 87 for a refused address or a size below 6. */
VZ_EXPORT uint32_t VZ_CALL STR_ASCBSTR(const char* src, void* buffer, uint32_t size, uint32_t code_page);
/* BSTR to 8-bit text with a code page: at most 255 bytes and a terminator.
 * Result: the bytes of text written; 0 if refused. */
VZ_EXPORT uint32_t VZ_CALL STR_BSTRASC(const wchar_t* bstr, char* dst, uint32_t code_page);
/* Copies a BSTR's units and a terminator. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL STR_BSTROLE(const wchar_t* bstr, wchar_t* dst);
/* Counted string to zero-terminated 8-bit text with a code page (destination:
 * twice the first unit in bytes). Result: 0, 87, or the platform's error. */
VZ_EXPORT uint32_t VZ_CALL STR_UNIC2ASCZ(const wchar_t* src, char* dst, uint32_t code_page);
/* Counted string to zero-terminated. Result: the address after the zero unit;
 * 0 if refused or the first unit is 0. */
VZ_EXPORT wchar_t* VZ_CALL STR_UNIC2Z(const wchar_t* src, wchar_t* dst);
/* Zero-terminated to counted. Result: the address after the zero unit; 0 if
 * refused or longer than 65534 units. */
VZ_EXPORT wchar_t* VZ_CALL STR_UNIZ2C(const wchar_t* src, wchar_t* dst);
/* A new counted string of text of a byte length, allocated on the process
 * heap: the caller releases it with MEM_MFREE(MEM_KIND_HEAP, ...). Result: the
 * block; 0 on failure. */
VZ_EXPORT wchar_t* VZ_CALL STR_UNI2C(const wchar_t* text, uint32_t bytes);
/* Makes a counted string of a buffer whose text starts at its second unit:
 * first unit bytes / 2 + 1, a zero unit after the text. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL STR_MAKEUNIC(wchar_t* buffer, uint32_t bytes);
/* Joins counted strings. block: the destination counted string, the number n
 * of sources, then n source addresses (32-bit slots); the destination may be
 * one of the sources. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL STR_CONCATUNIC(const uint32_t* block);
/* Case-insensitive comparison by a locale word (locale id low, code page high).
 * Lengths in units, -1 for zero-terminated. Mode non-zero compares the 16-bit
 * texts; mode 0 compares them as 8-bit text of the code page. Result: -1, 0
 * or 1; 0 also when refused or the comparison fails. */
VZ_EXPORT int32_t  VZ_CALL STR_CMPUNICODE(const wchar_t* first, const wchar_t* second, int32_t first_len,
                                          int32_t second_len, uint32_t locale_word, uint32_t mode);
/* CRC-16, polynomial 0x1021, no reflection, no final exclusive-or, from the
 * initial value (0xFFFF: CCITT-FALSE; 0: XMODEM). Result: the CRC; -1 if refused. */
VZ_EXPORT uint32_t VZ_CALL STR_CALC_CRC16(const void* data, uint32_t count, uint32_t initial);
/* GUID text 8-4-4-4-12 in upper-case hex (36 characters, 38 with braces when
 * the flag is non-zero), then two zero bytes. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL STR_GUID(const GUID* guid, char* dst, uint32_t braces);

#endif
