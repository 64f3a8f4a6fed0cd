/* VEZARE LIB_: library frame, start-up, command line, locale and version
 * information, fonts and window utilities. */
#ifndef VEZARE_LIB_H
#define VEZARE_LIB_H
#include "base.h"

/* ---- fault frame and error codes ------------------------------------- */
/* The handler of the library's fault frames. A frame is four 32-bit fields:
 * the link to the previous frame, this handler, the resume point and the saved
 * frame pointer. On a continuable fault the interrupted operation resumes at
 * its exit with the exception code as its result. */
VZ_EXPORT EXCEPTION_DISPOSITION VZ_CALL LIB_SEH(EXCEPTION_RECORD* record, void* frame,
                                                CONTEXT* context, void* dispatcher);
/* Maps a Win32 error code to the C errno value; -1 for codes without one. */
VZ_EXPORT int32_t VZ_CALL LIB_ERRNO(uint32_t error);

/* ---- version and language information -------------------------------- */
/* Locale word: low 16 bits a locale identifier, high 16 bits its ANSI code
 * page (0 when unknown). Operations that take a language take this word. */
/* The locale word of a locale identifier; 0, or one that is not installed,
 * gives the user default locale's word. */
VZ_EXPORT uint32_t VZ_CALL LIB_GET_LNGID(uint32_t locale);
/* The GDI character set of the word's code page, or -1. */
VZ_EXPORT int32_t  VZ_CALL LIB_LNGID_CHARSET(uint32_t word);
/* Operating-system codes returned by LIB_GETOSVERSION. */
#define LIB_OS_WIN95    0x10000u
#define LIB_OS_WINME    0x20000u
#define LIB_OS_WIN98    0x40000u
#define LIB_OS_NT51     0x100000u   /* NT 5.1                         */
#define LIB_OS_NT_X0    0x200000u   /* NT other than 5, minor version 0 */
#define LIB_OS_NT_XN    0x400000u   /* NT other than 5, other minor     */
#define LIB_OS_NT50     0x800000u   /* NT 5.0                         */
#define LIB_OS_NT5N     0x1000000u  /* NT 5, minor version above 1    */
/* The running system's code (one of LIB_OS_), 0 when unknown. */
VZ_EXPORT uint32_t VZ_CALL LIB_GETOSVERSION(void);
/* Reads a version resource in place: module (0: the program), resource name
 * or id, then outs for the fixed file information and for ProductName,
 * FileDescription, LegalCopyright, CompanyName and Comments of the first
 * string table (each may be 0; an absent text leaves its out unchanged).
 * Everything handed out is read-only inside the loaded resource.
 * Result: 1 when the string block was found, else 0. */
VZ_EXPORT uint32_t VZ_CALL LIB_GETVERSION_INFO(HMODULE module, const char* name,
                                               const VS_FIXEDFILEINFO** fixed,
                                               const wchar_t** product, const wchar_t** description,
                                               const wchar_t** copyright, const wchar_t** company,
                                               const wchar_t** comments);
/* The translation table (16-bit language, 16-bit code page pairs) of the
 * module's version resource id 1, read in place. Result: the number of
 * pairs, 0 when there is none. */
VZ_EXPORT uint32_t VZ_CALL LIB_GETVERSION_LANG(HMODULE module, const uint32_t** translations);

#endif
