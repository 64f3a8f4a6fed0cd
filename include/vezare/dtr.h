/* VEZARE DTR_: calendar arithmetic and locale date and time texts.
 *
 * Three forms of a moment:
 *   SYSTEMTIME             the broken-down record; an operation reads and
 *                          writes only the fields it names (wMilliseconds is
 *                          never set);
 *   packed date / time     the 16-bit FAT forms (date: bits 15-9 year - 1980,
 *                          8-5 month, 4-0 day; time: bits 15-11 hour, 10-5
 *                          minute, 4-0 second / 2), and the packed date-time
 *                          with the date in the high half;
 *   FILETIME / C seconds   100-ns intervals since 1601-01-01 UTC, and signed
 *                          seconds since 1970-01-01 UTC.
 * The current moment is always the local time.
 *
 * Texts come from a picture: a locale's short date, long date or time format,
 * or the caller's own. Date pictures know d, dd, ddd (and longer: the full day
 * name), M, MM, MMM, MMMM, yy and yyyy; time pictures know H, HH, h, hh, mm, ss
 * and tt. Other runs of these letters write nothing, any other character is
 * written as it stands (quotes have no meaning). A picture is used up to 31
 * characters of its translation and 8 fields; the rest is cut.
 *
 * Locale word: low 16 bits a locale identifier, high 16 bits the code page of
 * the UTF-16 conversion in the EXW operations (0: the system ANSI code page).
 * Operations without EX use the user's default locale.
 *
 * Address arguments below 65536 are refused; operations that write through
 * the caller's addresses run under a fault frame and report a fault like a
 * refusal (87, or 0 where the result is a length). */
#ifndef VEZARE_DTR_H
#define VEZARE_DTR_H
#include "base.h"

/* Picture kinds of DTR_FMT_SYSTEMTIME. */
#define DTR_PIC_SHORTDATE 0u /* the locale's short date                   */
#define DTR_PIC_LONGDATE  1u /* the locale's long date                    */
#define DTR_PIC_TIME      2u /* the locale's time format (also 5 and up)  */
#define DTR_PIC_DATE      3u /* the caller's picture, read as a date      */
#define DTR_PIC_TIMEPIC   4u /* the caller's picture, read as a time      */

/* The longest text of DTR_FMT_SYSTEMTIME and DTR_FMTDATE, terminator
 * included: size output buffers for it. */
#define DTR_TEXT_MAX 256u

/* ---- now, packing and splitting -------------------------------------- */
/* The current local date, time, and date-time (date high, time low). */
VZ_EXPORT uint32_t VZ_CALL DTR_DOSDATE(void);
VZ_EXPORT uint32_t VZ_CALL DTR_DOSTIME(void);
VZ_EXPORT uint32_t VZ_CALL DTR_DOSDT(void);
/* Split the low 16 bits into wYear, wMonth, wDay / wHour, wMinute, wSecond
 * (seconds: twice the stored field). Other fields stay. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL DTR_SPLTDATE(uint32_t date, SYSTEMTIME* st);
VZ_EXPORT uint32_t VZ_CALL DTR_SPLITIME(uint32_t time, SYSTEMTIME* st);
/* Packs wYear, wMonth, wDay. Result: the packed date; -1 for a refused
 * address or a field the packed form cannot hold (a year outside 1980-2107,
 * a month above 15, a day above 31). */
VZ_EXPORT uint32_t VZ_CALL DTR_JOINDATE(const SYSTEMTIME* st);
/* Splits both halves and sets wDayOfWeek (0 Sunday). Result: 0, or 87 for a
 * refused address or a month outside 1-12 (nothing written then). */
VZ_EXPORT uint32_t VZ_CALL DTR_DOSDT_TO_ST(uint32_t date, uint32_t time, SYSTEMTIME* st);

/* ---- calendar arithmetic ---------------------------------------------- */
/* Moves wYear, wMonth, wDay by a signed day count (wDayOfWeek is left).
 * A count of 0 changes nothing. Result: 0, or 87 for a refused address, a
 * month outside 1-12 or a year that would leave 1-65535 (nothing written). */
VZ_EXPORT uint32_t VZ_CALL DTR_DMY_CHG(SYSTEMTIME* st, int32_t days);
/* The packed date of a 1-based day of a year. Result: the packed date; 0
 * when the day lies outside the year or the year after 2107; year - 1980
 * (negative) for a year before 1980. */
VZ_EXPORT int32_t VZ_CALL DTR_JULIAN_DOS(uint32_t year, int32_t day_of_year);

/* ---- digit texts -------------------------------------------------------- */
/* The packed date moved by a day count, as six digits YYMMDD without a
 * terminator (W: six UTF-16 units). Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL DTR_MAKE_DATE_STR(uint32_t date, int32_t days, char* out);
VZ_EXPORT uint32_t VZ_CALL DTR_MAKE_DATE_STRW(uint32_t date, int32_t days, wchar_t* out);
/* Six digits YYMMDD of a record, without a terminator. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL DTR_ASCYMD(const SYSTEMTIME* st, char* out);
VZ_EXPORT uint32_t VZ_CALL DTR_UNIYMD(const SYSTEMTIME* st, wchar_t* out);
/* "YYYYMMDD HHMMSS" and a zero byte (16 bytes) from a packed date-time.
 * Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL DTR_ASCYMDHMS(uint32_t datetime, char* out);

/* ---- FILETIME and C seconds -------------------------------------------- */
/* Seconds since 1970, rounded to the nearest (ties to even); -2147483648 when
 * they do not fit 32 bits; 0 for a refused address. */
VZ_EXPORT int32_t VZ_CALL DTR_FILETIME_TO_C_UTC(const FILETIME* ft);
/* Exact conversion of C seconds. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL DTR_C_UTC_TO_FILETIME(int32_t seconds, FILETIME* ft);

/* ---- texts ---------------------------------------------------------------- */
/* Writes the text of a record by a picture kind (DTR_PIC_): at most
 * DTR_TEXT_MAX bytes with the terminator. The picture is read for kinds 3 and
 * 4 only and may be 0 otherwise. Result: bytes written with the terminator; 0
 * for a refused or faulting address or when formatting failed. */
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_SYSTEMTIME(uint32_t kind, const SYSTEMTIME* st, char* out,
                                              const char* picture);
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_SYSTEMTIMEEX(uint32_t kind, const SYSTEMTIME* st, char* out,
                                                const char* picture, uint32_t locale);
/* The same text cut to 31 bytes, converted to UTF-16 (decomposed forms) into
 * at most twice its length in units. Result: units written with the
 * terminator; 0 on failure. */
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_SYSTEMTIMEEXW(uint32_t kind, const SYSTEMTIME* st, wchar_t* out,
                                                 const char* picture, uint32_t locale);
/* The short date (kind 0). Results as DTR_FMT_SYSTEMTIME(EX)(W). */
VZ_EXPORT uint32_t VZ_CALL DTR_FMTDATE(const SYSTEMTIME* st, char* out);
VZ_EXPORT uint32_t VZ_CALL DTR_FMTDATEEX(const SYSTEMTIME* st, char* out, uint32_t locale);
VZ_EXPORT uint32_t VZ_CALL DTR_FMTDATEEXW(const SYSTEMTIME* st, wchar_t* out, uint32_t locale);
/* The 24-hour time "HH", separator, "mm", separator, "ss" (9 bytes with the
 * terminator), with the first character of the user's time separator.
 * Results as DTR_FMT_SYSTEMTIME(EX)(W). */
VZ_EXPORT uint32_t VZ_CALL DTR_FMTTIME(const SYSTEMTIME* st, char* out);
VZ_EXPORT uint32_t VZ_CALL DTR_FMTTIMEEX(const SYSTEMTIME* st, char* out, uint32_t locale);
VZ_EXPORT uint32_t VZ_CALL DTR_FMTTIMEEXW(const SYSTEMTIME* st, wchar_t* out, uint32_t locale);
/* The short date, one blank and "HH:mm:ss" of a packed date-time; the narrow
 * text holds at most 64 bytes with its terminator. Result: 0 or 87; the W
 * form: units written with the terminator (at most 32), 0 on failure. */
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_DOSDT(uint32_t datetime, char* out);
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_DOSDTEX(uint32_t datetime, char* out, uint32_t locale);
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_DOSDTEXW(uint32_t datetime, wchar_t* out, uint32_t locale);
/* The current local time as DTR_FMTTIME. Result: its length with the
 * terminator; the W form: units written (at most 16), 0 on failure. */
VZ_EXPORT uint32_t VZ_CALL DTR_TIMEHMS(char* out);
VZ_EXPORT uint32_t VZ_CALL DTR_TIMEHMSEX(char* out, uint32_t locale);
VZ_EXPORT uint32_t VZ_CALL DTR_TIMEHMSEXW(wchar_t* out, uint32_t locale);

/* ---- names ------------------------------------------------------------------ */
/* The full day name of wDayOfWeek into a buffer of capacity characters (W:
 * UTF-16 units, converted in decomposed forms). Result: characters (units)
 * written with the terminator; 0 on failure, for a refused or faulting
 * address or a day of the week above 6. With capacity 0 nothing is written
 * and the result is the size the name needs. */
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_DAY(const SYSTEMTIME* st, char* out, uint32_t capacity);
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_DAYEX(const SYSTEMTIME* st, char* out, uint32_t capacity,
                                         uint32_t locale);
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_DAYEXW(const SYSTEMTIME* st, wchar_t* out, uint32_t capacity,
                                          uint32_t locale);

#endif
