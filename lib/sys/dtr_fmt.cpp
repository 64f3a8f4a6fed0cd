// Date and time texts of a locale, made by translating a picture and handing
// the control string to the formatter. Every text is made in a buffer of its
// own first, so that a fixed-size destination is cut instead of overrun.
#include <vezare/cvt.h>
#include <vezare/dtr.h>

#include <string.h>

#include "dtr_picture.h"

using vz::bad;
using vz::dtr::guarded_or;

namespace vz::dtr {

uint32_t format_bounded(uint32_t kind, const SYSTEMTIME& st, const char* picture, LCID locale, char* out,
                        size_t capacity, LocaleInfoFn info) {
    Kind k = kind_of(kind);
    char own[kPictureMax];
    if (k.item) {
        // A locale without the item formats an empty picture.
        if (info(locale, k.item, own, int(sizeof own)) <= 0) own[0] = 0;
        own[sizeof own - 1] = 0;
        picture = own;
    } else if (!picture) {
        return 0;
    }
    UINT code_page = locale_code_page(locale, info);
    Translation t;
    translate(picture, k.as, st, locale, code_page, info, &t);
    char text[kTextMax];
    // The formatter writes without a bound of its own: a translation that
    // could pass the buffer is not formatted at all.
    if (t.longest >= sizeof text) return 0;
    uint32_t length = 0;
    if (CVT_FAO(text, &length, t.block) != 0 || length == 0 || length > sizeof text) return 0;
    return copy_cut(text, length - 1, out, capacity, code_page);
}

}  // namespace vz::dtr

namespace {

using namespace vz::dtr;

// The narrow buffers of the UTF-16 forms.
constexpr size_t kNarrowText = 32, kNarrowDateTime = 64, kNarrowNow = 16;
// "HH", separator, "mm", separator, "ss".
constexpr size_t kClock = 8;

// A kind's text of a record into a narrow buffer, then UTF-16 in decomposed
// forms into twice as many units as the narrow text has bytes.
uint32_t format_wide(uint32_t kind, const SYSTEMTIME& st, const char* picture, uint32_t locale, wchar_t* out) {
    char narrow[kNarrowText];
    uint32_t n = format_bounded(kind, st, picture, locale_of(locale), narrow, sizeof narrow);
    if (!n) return 0;
    return widen(narrow, int(n), out, 2 * n, code_page_of(locale), MB_COMPOSITE);
}

// The 24-hour picture with the first character of the user's time separator
// (always the user's, whatever locale formats the text).
bool clock_picture(char (&picture)[16]) {
    char separator[8];
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, int(sizeof separator)) <= 0) separator[0] = 0;
    uint32_t length = 0;
    return CVT_FAOV(picture, &length, 1, "HH!1AZmm!<!1AZss", separator) == 0 && length == kClock + 1;
}

uint32_t format_clock(const SYSTEMTIME& st, LCID locale, char* out, size_t capacity) {
    char picture[16];
    if (!clock_picture(picture)) return 0;
    return format_bounded(DTR_PIC_TIMEPIC, st, picture, locale, out, capacity);
}

uint32_t clock_wide(const SYSTEMTIME& st, uint32_t locale, wchar_t* out) {
    char narrow[kNarrowText];
    uint32_t n = format_clock(st, locale_of(locale), narrow, sizeof narrow);
    if (!n) return 0;
    return widen(narrow, int(n), out, 2 * n, code_page_of(locale), MB_COMPOSITE);
}

// The short date, a blank and the 24-hour time of a packed date-time in at
// most capacity bytes. Result: 0, or 87 when the date or the time cannot be
// made.
uint32_t format_date_time(uint32_t datetime, LCID locale, char* out, size_t capacity) {
    SYSTEMTIME st = record_of(datetime);
    char clock[kClock + 1];
    if (format_clock(st, locale, clock, sizeof clock) != kClock + 1) return VZ_E_PARAM;
    uint32_t date = format_bounded(DTR_PIC_SHORTDATE, st, nullptr, locale, out, capacity - (kClock + 1));
    if (!date) return VZ_E_PARAM;
    out[date - 1] = ' ';
    memcpy(out + date, clock, kClock + 1);
    return VZ_OK;
}

}  // namespace

/* ---- a record by picture kind ------------------------------------------------ */

/* DTR_FMT_SYSTEMTIME / DTR_FMT_SYSTEMTIMEEX: the text of a record by a picture.
 * Arguments: picture kind (0 short date, 1 long date, 2 and 5 up the time
 *   format of the locale, 3 the caller's date picture, 4 the caller's time
 *   picture), the record, the text buffer (DTR_TEXT_MAX bytes), the caller's
 *   picture (kinds 3 and 4; may be 0 otherwise), and for EX the locale word.
 * Result: bytes written with the terminator; 0 for a refused or faulting
 *   address, a missing picture or a failed formatting. */
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_SYSTEMTIMEEX(uint32_t kind, const SYSTEMTIME* st, char* out,
                                                const char* picture, uint32_t locale) {
    if (bad(st) || bad(out) || (picture && bad(picture))) return 0;
    return guarded_or(0, [&] { return format_bounded(kind, *st, picture, locale_of(locale), out, DTR_TEXT_MAX); });
}
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_SYSTEMTIME(uint32_t kind, const SYSTEMTIME* st, char* out, const char* picture) {
    return DTR_FMT_SYSTEMTIMEEX(kind, st, out, picture, LOCALE_USER_DEFAULT);
}

/* DTR_FMT_SYSTEMTIMEEXW: the same text in UTF-16.
 * Arguments: as DTR_FMT_SYSTEMTIMEEX with a UTF-16 buffer; the high half of
 *   the locale word is the code page of the conversion.
 * Result: units written with the terminator: the text cut to 31 bytes and
 *   converted in decomposed forms into at most twice its length with the
 *   terminator; 0 on failure. */
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_SYSTEMTIMEEXW(uint32_t kind, const SYSTEMTIME* st, wchar_t* out,
                                                 const char* picture, uint32_t locale) {
    if (bad(st) || bad(out) || (picture && bad(picture))) return 0;
    return guarded_or(0, [&] { return format_wide(kind, *st, picture, locale, out); });
}

/* ---- short date ------------------------------------------------------------------ */

/* DTR_FMTDATE / DTR_FMTDATEEX / DTR_FMTDATEEXW: the short date of a record.
 * Arguments: the record, the text buffer (W: UTF-16), for EX the locale word.
 * Result: as DTR_FMT_SYSTEMTIME(EX)(W) with kind 0. */
VZ_EXPORT uint32_t VZ_CALL DTR_FMTDATE(const SYSTEMTIME* st, char* out) {
    return DTR_FMT_SYSTEMTIMEEX(DTR_PIC_SHORTDATE, st, out, nullptr, LOCALE_USER_DEFAULT);
}
VZ_EXPORT uint32_t VZ_CALL DTR_FMTDATEEX(const SYSTEMTIME* st, char* out, uint32_t locale) {
    return DTR_FMT_SYSTEMTIMEEX(DTR_PIC_SHORTDATE, st, out, nullptr, locale);
}
VZ_EXPORT uint32_t VZ_CALL DTR_FMTDATEEXW(const SYSTEMTIME* st, wchar_t* out, uint32_t locale) {
    return DTR_FMT_SYSTEMTIMEEXW(DTR_PIC_SHORTDATE, st, out, nullptr, locale);
}

/* ---- 24-hour time ------------------------------------------------------------------ */

/* DTR_FMTTIME / DTR_FMTTIMEEX / DTR_FMTTIMEEXW: "HH", separator, "mm",
 *   separator, "ss" of a record, with the first character of the user's time
 *   separator.
 * Arguments: the record, the text buffer (W: UTF-16), for EX the locale word.
 * Result: bytes (W: units) written with the terminator; 0 for a refused or
 *   faulting address or a failed formatting. */
VZ_EXPORT uint32_t VZ_CALL DTR_FMTTIMEEX(const SYSTEMTIME* st, char* out, uint32_t locale) {
    if (bad(st) || bad(out)) return 0;
    return guarded_or(0, [&] { return format_clock(*st, locale_of(locale), out, DTR_TEXT_MAX); });
}
VZ_EXPORT uint32_t VZ_CALL DTR_FMTTIME(const SYSTEMTIME* st, char* out) {
    return DTR_FMTTIMEEX(st, out, LOCALE_USER_DEFAULT);
}
VZ_EXPORT uint32_t VZ_CALL DTR_FMTTIMEEXW(const SYSTEMTIME* st, wchar_t* out, uint32_t locale) {
    if (bad(st) || bad(out)) return 0;
    return guarded_or(0, [&] { return clock_wide(*st, locale, out); });
}

/* ---- packed date-time ------------------------------------------------------------------ */

/* DTR_FMT_DOSDT / DTR_FMT_DOSDTEX: the short date, one blank and the 24-hour
 *   time of a packed date-time (the date cut so that the whole text holds at
 *   most 64 bytes with its terminator).
 * Arguments: packed date-time (date high), the text buffer, for EX the
 *   locale word.
 * Result: 0; 87 for a refused or faulting address or a failed formatting. */
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_DOSDTEX(uint32_t datetime, char* out, uint32_t locale) {
    if (bad(out)) return VZ_E_PARAM;
    return guarded_or(VZ_E_PARAM, [&] {
        char narrow[kNarrowDateTime];
        uint32_t r = format_date_time(datetime, locale_of(locale), narrow, sizeof narrow);
        if (r == VZ_OK) memcpy(out, narrow, strlen(narrow) + 1);
        return r;
    });
}
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_DOSDT(uint32_t datetime, char* out) {
    return DTR_FMT_DOSDTEX(datetime, out, LOCALE_USER_DEFAULT);
}

/* DTR_FMT_DOSDTEXW: the same text in UTF-16 (decomposed forms).
 * Arguments: packed date-time, a UTF-16 buffer of 32 units, the locale word.
 * Result: units written with the terminator; 0 when the text cannot be made
 *   or does not fit 32 units. */
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_DOSDTEXW(uint32_t datetime, wchar_t* out, uint32_t locale) {
    if (bad(out)) return 0;
    return guarded_or(0, [&]() -> uint32_t {
        char narrow[kNarrowDateTime];
        if (format_date_time(datetime, locale_of(locale), narrow, sizeof narrow) != VZ_OK) return 0;
        return widen(narrow, -1, out, 32, code_page_of(locale), MB_COMPOSITE);
    });
}

/* ---- now ---------------------------------------------------------------------------------- */

/* DTR_TIMEHMS / DTR_TIMEHMSEX / DTR_TIMEHMSEXW: the current local time as
 *   DTR_FMTTIME.
 * Arguments: the text buffer (W: UTF-16, 16 units), for EX the locale word.
 * Result: bytes (W: units, precomposed forms) written with the terminator; 0
 *   for a refused or faulting address or a failed formatting. */
VZ_EXPORT uint32_t VZ_CALL DTR_TIMEHMSEX(char* out, uint32_t locale) {
    SYSTEMTIME st = now();
    return DTR_FMTTIMEEX(&st, out, locale);
}
VZ_EXPORT uint32_t VZ_CALL DTR_TIMEHMS(char* out) { return DTR_TIMEHMSEX(out, LOCALE_USER_DEFAULT); }
VZ_EXPORT uint32_t VZ_CALL DTR_TIMEHMSEXW(wchar_t* out, uint32_t locale) {
    if (bad(out)) return 0;
    return guarded_or(0, [&]() -> uint32_t {
        char narrow[kNarrowNow];
        if (!format_clock(now(), locale_of(locale), narrow, sizeof narrow)) return 0;
        return widen(narrow, -1, out, 16, code_page_of(locale), MB_PRECOMPOSED);
    });
}
