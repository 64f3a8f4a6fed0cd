/* VEZARE CVT_: number conversion and formatted output.
 *
 * Names ending in A (or without a letter) work on 8-bit text, U or W on 16-bit
 * text. Every address argument is checked first (below 65536: refused) and the
 * work runs under a fault frame; a fault becomes the result where the result
 * is a code, an address or a count. */
#ifndef VEZARE_CVT_H
#define VEZARE_CVT_H
#include "base.h"

/* ---- number conversion: position helpers --------------------------------
 * Parsers take the addresses of the text position and of the remaining
 * character count and leave both past what they read; they return the value.
 * A refused address reads nothing and gives 0.
 * Writers take the value and the address of the output position, write the
 * text without a terminator and leave the position after it; they return the
 * new position (0 when an address is refused, nothing written). */

/* Optional "-", then decimal digits, up to the count or the first other
 * character (left unread). The value wraps modulo 2^32; "-" negates it. Text
 * without a digit (after the "-") reads nothing and gives 0. */
VZ_EXPORT uint32_t VZ_CALL CVT_ASCDEC(const char** pos, uint32_t* count);
VZ_EXPORT uint32_t VZ_CALL CVT_UNIDEC(const wchar_t** pos, uint32_t* count);
/* Hexadecimal digits 0-9 and upper-case A-F (lower case ends the number), up
 * to the count or the first other character. */
VZ_EXPORT uint32_t VZ_CALL CVT_ASCHEX(const char** pos, uint32_t* count);
VZ_EXPORT uint32_t VZ_CALL CVT_UNIHEX(const wchar_t** pos, uint32_t* count);

/* 2, 4, 8 or 16 upper-case hexadecimal digits, leading zeros kept. */
VZ_EXPORT char*    VZ_CALL CVT_HEXA8(uint32_t value, char** pos);
VZ_EXPORT char*    VZ_CALL CVT_HEXA16(uint32_t value, char** pos);
VZ_EXPORT char*    VZ_CALL CVT_HEXA32(uint32_t value, char** pos);
VZ_EXPORT char*    VZ_CALL CVT_HEXA64(uint64_t value, char** pos);
VZ_EXPORT wchar_t* VZ_CALL CVT_HEXU8(uint32_t value, wchar_t** pos);
VZ_EXPORT wchar_t* VZ_CALL CVT_HEXU16(uint32_t value, wchar_t** pos);
VZ_EXPORT wchar_t* VZ_CALL CVT_HEXU32(uint32_t value, wchar_t** pos);
VZ_EXPORT wchar_t* VZ_CALL CVT_HEXU64(uint64_t value, wchar_t** pos);
/* Unsigned decimal without leading zeros ("0" for zero), at most 10 characters. */
VZ_EXPORT char*    VZ_CALL CVT_DECA32(uint32_t value, char** pos);
VZ_EXPORT wchar_t* VZ_CALL CVT_DECU32(uint32_t value, wchar_t** pos);
/* Signed decimal: "-" and the magnitude for negatives, at most 11 characters. */
VZ_EXPORT char*    VZ_CALL CVT_DECA32S(int32_t value, char** pos);
VZ_EXPORT wchar_t* VZ_CALL CVT_DECU32S(int32_t value, wchar_t** pos);

/* ---- number conversion: parsing ------------------------------------------ */
/* CVT_ASCDEC / CVT_ASCHEX over text and a maximum count. Result: the value;
 * 0 for a refused address. */
VZ_EXPORT uint32_t VZ_CALL CVT_ASCD32(const char* text, uint32_t count);
VZ_EXPORT uint32_t VZ_CALL CVT_UNID32(const wchar_t* text, uint32_t count);
VZ_EXPORT uint32_t VZ_CALL CVT_ASCH32(const char* text, uint32_t count);
VZ_EXPORT uint32_t VZ_CALL CVT_UNIH32(const wchar_t* text, uint32_t count);
/* Length-prefixed text (the first byte or unit is the number of characters):
 * optional "-", decimal digits, exact; stored as a signed 64-bit value. A
 * magnitude beyond the signed 64-bit range stores 0x8000000000000000.
 * Result: 0, 87 for a refused address, or the fault code. */
VZ_EXPORT uint32_t VZ_CALL CVT_ASCD64(const char* text, int64_t* result);
VZ_EXPORT uint32_t VZ_CALL CVT_UNID64(const wchar_t* text, int64_t* result);
/* A real in plain decimal notation: optional "-", digits, one separator (the
 * character given), digits; the number ends at the terminator or at any other
 * character, a second separator included. No exponent form. The result is
 * stored as a 64-bit real. Result: 0, 87 or the fault code. */
VZ_EXPORT uint32_t VZ_CALL CVT_ASCFLT(const char* text, double* result, uint32_t separator);
VZ_EXPORT uint32_t VZ_CALL CVT_UNIFLT(const wchar_t* text, double* result, uint32_t separator);

/* ---- number conversion: writing ------------------------------------------ */
/* Two upper-case hexadecimal digits per byte, high nibble first, no
 * terminator. Result: 0, 87 or the fault code. */
VZ_EXPORT uint32_t VZ_CALL CVT_CNVHEX(const void* bytes, uint32_t count, char* out);
VZ_EXPORT uint32_t VZ_CALL CVT_CNVHEXW(const void* bytes, uint32_t count, wchar_t* out);
/* Signed decimal of a 64-bit value, no leading zeros, no terminator; every
 * value is written exactly (at most 20 characters, "-9223372036854775808").
 * Result: bytes written; 0 for a refused address. */
VZ_EXPORT uint32_t VZ_CALL CVT_DECA64(const int64_t* value, char* out);
VZ_EXPORT uint32_t VZ_CALL CVT_DECU64(const int64_t* value, wchar_t* out);
/* The same text right-aligned in a field with leading spaces; a longer text
 * keeps its first width characters. No terminator. The width counts
 * characters for the 8-bit form and bytes for the 16-bit form.
 * Result: 0, 87 or the fault code. */
VZ_EXPORT uint32_t VZ_CALL CVT_DECA64R(const int64_t* value, char* out, uint32_t width);
VZ_EXPORT uint32_t VZ_CALL CVT_DECU64R(const int64_t* value, wchar_t* out, uint32_t width);
/* Unsigned decimal and a terminator. CVT_LTOA results: 0, 87 or the fault
 * code. CVT_LTOW result: the address of the terminator; 0 if refused. */
VZ_EXPORT uint32_t VZ_CALL CVT_LTOA(uint32_t value, char* out);
VZ_EXPORT wchar_t* VZ_CALL CVT_LTOW(uint32_t value, wchar_t* out);
/* A byte count in units of 1024 and a terminator: the highest non-zero of
 * the gigabyte, megabyte and kilobyte groups, ".", the next lower group in
 * hundredths (truncated) and "GB", "MB" or "KB" ("1.50KB"); below 1024 the
 * bytes and "B" ("500B"). At most 9 units. Result: 0, 87 or the fault code. */
VZ_EXPORT uint32_t VZ_CALL CVT_MEM2UNIZ(uint32_t bytes, wchar_t* out);

/* ---- number conversion: reals to integers -------------------------------- */
/* Nearest integer, ties to even. Out of range (or not a number) gives
 * 0x80000000 or 0x8000000000000000. CVT_DDW gives 0 for a refused address;
 * CVT_DDQ results: 0, 87 or the fault code. */
VZ_EXPORT int32_t  VZ_CALL CVT_SDW(float value);
VZ_EXPORT int32_t  VZ_CALL CVT_DDW(const double* value);
VZ_EXPORT uint32_t VZ_CALL CVT_DDQ(const double* value, int64_t* result);

/* ---- number conversion: screen units ------------------------------------- */
/* Pixels to HIMETRIC units (hundredths of a millimetre) and back, with the
 * screen's pixels per inch read from the screen device context on every call
 * (X: horizontal, Y: vertical). Truncated toward zero; 0 when the screen
 * resolution cannot be read. */
VZ_EXPORT int32_t  VZ_CALL CVT_PIX2HIMX(int32_t pixels);
VZ_EXPORT int32_t  VZ_CALL CVT_PIX2HIMY(int32_t pixels);
VZ_EXPORT int32_t  VZ_CALL CVT_HIM2PIXX(int32_t himetric);
VZ_EXPORT int32_t  VZ_CALL CVT_HIM2PIXY(int32_t himetric);

/* ---- formatted output ---------------------------------------------------------
 * The formatter copies a control string to the output and replaces each
 * directive with a formatted argument. A directive is "!", an optional width
 * ("#" takes it from the next argument, "#&" from the 32-bit value that
 * argument points at; otherwise an optional "-" and digits; a negative width
 * right-aligns), an optional precision ("." and digits, "#" or "#&"), an
 * optional "@" (for B, W, L, %C and %M the argument is then the address of the
 * value; directives that always take an address ignore it), then the directive:
 *
 *   !\  width times CR LF (once without a width)   !T  width times a tab
 *   !F  width times the character whose code is the precision
 *   !<  the next directive takes the previous argument again
 *   !LD skips one argument
 *   !UB !UW !UL  unsigned decimal of the low 8, 16, 32 bits
 *   !SB !SW !SL  signed decimal              !ZB !ZW !ZL  zero-filled decimal
 *   !XB !XW !XL  2, 4, 8 upper-case hex digits
 *   !UQ !SQ !ZQ  signed decimal, !XQ 16 hex digits, of the 64-bit value the
 *                argument points at
 *   !AZ !AC !AD  8-bit zero-terminated, counted or descriptor string (address)
 *   !WZ !WC !WD  the same 16-bit, converted with the user's ANSI code page
 *                (at most 260 bytes); the 16-bit formatter copies them and
 *                widens the A forms byte by byte
 *   !RS !RD      the 32-bit or 64-bit real the argument points at (7 or 16
 *                significant digits; a precision rounds half up at that
 *                decimal); trailing zeros are never written
 *   !G           the GUID the argument points at, {8-4-4-16} upper-case hex
 *   !D1 .. !D6   a date or time text of the date and time family
 *   !n%Ctext%mCtext..%Etext%F   the text of the first case n, m.. equal to
 *                the argument, else the %E text
 *   !%Mignored%mMtext%mXtext%mNtext..%F  each text whose mask m has all (M),
 *                any (X) or no (N) bits set in the argument
 * Inside %C and %M texts "!" and a character writes that character.
 * Numbers and strings are aligned: padded with spaces after the text (before
 * it when right-aligned) up to the width, cut to the width when longer; Z pads
 * with zeros in front. The caller sizes the output for the longest text.
 * Results: 0; 87 for a refused address, a malformed directive or construct or
 * a missing argument (the output then holds what was written, unterminated,
 * and the length is not stored); the fault code of an unreadable argument. */

/* Argument block: 32-bit slots: argument count, control string, arguments. */
/* 8-bit: writes the text and a zero; *length receives text + terminator. */
VZ_EXPORT uint32_t VZ_CALL  CVT_FAO(char* out, uint32_t* length, const uint32_t* block);
VZ_EXPORT uint32_t VZ_CDECL CVT_FAOV(char* out, uint32_t* length, uint32_t count, const char* control, ...);
/* 16-bit: the control string is a counted string; writes the units without a
 * terminator; *length receives the length in bytes. */
VZ_EXPORT uint32_t VZ_CALL  CVT_FUO(wchar_t* out, uint32_t* length, const uint32_t* block);
VZ_EXPORT uint32_t VZ_CDECL CVT_FUOV(wchar_t* out, uint32_t* length, uint32_t count, const wchar_t* control, ...);
/* 16-bit into a counted string: the text after the first unit, which receives
 * the units plus one; a zero unit follows the text. */
VZ_EXPORT uint32_t VZ_CDECL CVT_FUOVC(wchar_t* out, uint32_t count, const wchar_t* control, ...);

#endif
