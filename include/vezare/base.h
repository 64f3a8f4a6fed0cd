/* VEZARE runtime library: definitions shared by every family header.
 *
 * Result convention of the whole library:
 *   0 is success; other results are Win32 error codes, most often 87
 *   (ERROR_INVALID_PARAMETER). An argument that must be an address but lies
 *   below 65536 is refused before anything is touched. A hardware fault inside
 *   a protected operation becomes its result (for example 0xC0000005).
 *
 * Every operation is exported undecorated; stack-argument operations use
 * __stdcall, the variadic ones __cdecl. Text arguments ending in W are UTF-16.
 */
#ifndef VEZARE_BASE_H
#define VEZARE_BASE_H

#include <windows.h>
#include <stdint.h>
#include <stddef.h>

#ifdef __cplusplus
#define VZ_EXPORT extern "C"
#else
#define VZ_EXPORT extern
#endif

#define VZ_CALL  __stdcall
#define VZ_CDECL __cdecl

/* Frequently used results. */
#define VZ_OK         0u
#define VZ_E_HANDLE   6u          /* required object or optional component missing */
#define VZ_E_PARAM    87u         /* bad argument, refused address */
#define VZ_E_FAULT    0xC0000005u /* unreadable or unwritable address */

/* Addresses below this value are refused by every operation. */
#define VZ_MIN_ADDRESS 0x10000u

#endif
