// Calendar arithmetic, packing and splitting, digit texts and the FILETIME /
// C seconds pair. The texts of a locale are in dtr_text.cpp.
#include <vezare/dtr.h>

#include "core/cvt_int.h"
#include "dtr_picture.h"

using vz::bad;
using vz::dtr::guarded_or;

namespace vz::dtr {

namespace {

// Days before each month (entry 0 unused, entry 13 the year's length).
const uint16_t kCumulative[2][14] = {
    {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};
// Day-of-week keys: per century from 1700, per month (common, leap).
const uint8_t kCenturyKey[10] = {4, 2, 0, 6, 4, 2, 0, 6, 4, 2};
const uint8_t kMonthKey[2][12] = {
    {0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5},
    {6, 2, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5},
};

constexpr uint64_t kEpochGap = 116444736000000000ull;  // 1601 to 1970 in 100 ns
constexpr uint64_t kPerSecond = 10000000ull;

int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

bool leap(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int64_t day_number(int64_t year, uint32_t month, int64_t day) {
    // Years counted from March, so that the leap day ends the year.
    int64_t y = month <= 2 ? year - 1 : year;
    int64_t era = floor_div(y, 400);
    int64_t yoe = y - era * 400;
    int64_t mp = (month + 9) % 12;  // March = 0
    int64_t doy = (153 * mp + 2) / 5;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 0000-03-01 is day -306 when 0001-01-01 is day 0.
    return era * 146097 + doe - 306 + (day - 1);
}

void civil(int64_t number, int64_t* year, uint32_t* month, uint32_t* day) {
    int64_t z = number + 306;
    int64_t era = floor_div(z, 146097);
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    *day = uint32_t(doy - (153 * mp + 2) / 5 + 1);
    *month = uint32_t(mp < 10 ? mp + 3 : mp - 9);
    *year = yoe + era * 400 + (*month <= 2 ? 1 : 0);
}

uint32_t day_of_week(uint32_t year, uint32_t month, uint32_t day) {
    uint32_t y = year - 1700;
    uint32_t c = kCenturyKey[y / 100];
    uint32_t r = y % 100;
    uint32_t k = kMonthKey[leap(int32_t(year))][month - 1];
    return (c + r + r / 4 + k + day) % 7;
}

void split_date(uint32_t date, SYSTEMTIME* st) {
    st->wYear = WORD(1980 + ((date >> 9) & 0x7F));
    st->wMonth = WORD((date >> 5) & 0xF);
    st->wDay = WORD(date & 0x1F);
}
void split_time(uint32_t time, SYSTEMTIME* st) {
    st->wHour = WORD((time >> 11) & 0x1F);
    st->wMinute = WORD((time >> 5) & 0x3F);
    st->wSecond = WORD((time & 0x1F) * 2);
}

SYSTEMTIME record_of(uint32_t datetime) {
    SYSTEMTIME st{};
    split_date(datetime >> 16, &st);
    split_time(datetime & 0xFFFF, &st);
    if (st.wMonth >= 1 && st.wMonth <= 12) st.wDayOfWeek = WORD(day_of_week(st.wYear, st.wMonth, st.wDay));
    return st;
}

SYSTEMTIME now() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return st;
}

}  // namespace vz::dtr

namespace {

using namespace vz::dtr;

uint32_t pack_date(const SYSTEMTIME& st) {
    return (uint32_t(st.wYear - 1980) << 9 | uint32_t(st.wMonth) << 5 | st.wDay) & 0xFFFF;
}
uint32_t pack_time(const SYSTEMTIME& st) {
    return uint32_t(st.wHour) << 11 | uint32_t(st.wMinute) << 5 | uint32_t(st.wSecond / 2);
}
// Moves the date of a record by a day count; false (and nothing written) when
// the month cannot index the calendar or the year leaves the record's range.
bool move_days(SYSTEMTIME* st, int32_t days) {
    if (days == 0) return true;
    if (st->wMonth < 1 || st->wMonth > 12) return false;
    int64_t year;
    uint32_t month, day;
    civil(day_number(st->wYear, st->wMonth, st->wDay) + days, &year, &month, &day);
    if (year < 1 || year > 0xFFFF) return false;
    st->wYear = WORD(year);
    st->wMonth = WORD(month);
    st->wDay = WORD(day);
    return true;
}

// The last two decimal digits of value.
template <class C> void two_digits(uint32_t value, C* out) { vz::put_dec_fixed(out, value % 100, 2); }

template <class C> void ymd_digits(const SYSTEMTIME& st, C* out) {
    two_digits(uint32_t((int32_t(st.wYear) - 1900) % 100 + 100), out);
    two_digits(st.wMonth, out + 2);
    two_digits(st.wDay, out + 4);
}

template <class C> uint32_t make_date_digits(uint32_t date, int32_t days, C* out) {
    SYSTEMTIME st{};
    split_date(date, &st);
    // A packed date with month 0 or 13-15 cannot be moved; unmoved it still
    // has digits.
    if (!move_days(&st, days)) return VZ_E_PARAM;
    ymd_digits(st, out);
    return VZ_OK;
}

int32_t seconds_of(uint64_t filetime) {
    // Exact: quotient and remainder of the signed distance from 1970, rounded
    // to the nearest second, a half second to the even one.
    bool negative = filetime < kEpochGap;
    uint64_t distance = negative ? kEpochGap - filetime : filetime - kEpochGap;
    uint64_t q = distance / kPerSecond, r = distance % kPerSecond;
    if (r * 2 > kPerSecond || (r * 2 == kPerSecond && (q & 1))) ++q;
    if (negative ? q > 0x80000000ull : q > 0x7FFFFFFFull) return INT32_MIN;
    return negative ? int32_t(-int64_t(q)) : int32_t(q);
}

}  // namespace

/* ---- now, packing and splitting ------------------------------------------ */

/* DTR_DOSDATE / DTR_DOSTIME / DTR_DOSDT: the current local moment packed.
 * Result: the packed date, the packed time (seconds halved, rounded down), or
 * the date shifted into the high half OR the time. */
VZ_EXPORT uint32_t VZ_CALL DTR_DOSDATE(void) { return pack_date(now()); }
VZ_EXPORT uint32_t VZ_CALL DTR_DOSTIME(void) { return pack_time(now()); }
VZ_EXPORT uint32_t VZ_CALL DTR_DOSDT(void) {
    SYSTEMTIME st = now();
    return pack_date(st) << 16 | pack_time(st);
}

/* DTR_SPLTDATE / DTR_SPLITIME: split a packed date or time into a record.
 * Arguments: the packed value (low 16 bits), the record to fill.
 * Result: 0, or 87 for a refused or faulting address. */
VZ_EXPORT uint32_t VZ_CALL DTR_SPLTDATE(uint32_t date, SYSTEMTIME* st) {
    if (bad(st)) return VZ_E_PARAM;
    return guarded_or(VZ_E_PARAM, [&] { return split_date(date, st), VZ_OK; });
}
VZ_EXPORT uint32_t VZ_CALL DTR_SPLITIME(uint32_t time, SYSTEMTIME* st) {
    if (bad(st)) return VZ_E_PARAM;
    return guarded_or(VZ_E_PARAM, [&] { return split_time(time, st), VZ_OK; });
}

/* DTR_JOINDATE: packs the date of a record.
 * Arguments: the record (wYear, wMonth, wDay are read).
 * Result: the packed date; -1 for a refused or faulting address or a field
 *   outside its bits. */
VZ_EXPORT uint32_t VZ_CALL DTR_JOINDATE(const SYSTEMTIME* st) {
    if (bad(st)) return 0xFFFFFFFFu;
    return guarded_or(0xFFFFFFFFu, [&] {
        if (st->wYear < 1980 || st->wYear > 2107 || st->wMonth > 15 || st->wDay > 31) return 0xFFFFFFFFu;
        return pack_date(*st);
    });
}

/* DTR_DOSDT_TO_ST: splits a packed date and time and sets the day of the week.
 * Arguments: packed date, packed time, the record to fill.
 * Result: 0, or 87 for a refused or faulting address or a month outside 1-12
 *   (the record is not touched then). */
VZ_EXPORT uint32_t VZ_CALL DTR_DOSDT_TO_ST(uint32_t date, uint32_t time, SYSTEMTIME* st) {
    if (bad(st)) return VZ_E_PARAM;
    uint32_t month = (date >> 5) & 0xF;
    if (month < 1 || month > 12) return VZ_E_PARAM;
    return guarded_or(VZ_E_PARAM, [&] {
        split_date(date, st);
        split_time(time, st);
        st->wDayOfWeek = WORD(day_of_week(st->wYear, st->wMonth, st->wDay));
        return VZ_OK;
    });
}

/* ---- calendar arithmetic ---------------------------------------------------- */

/* DTR_DMY_CHG: moves the date of a record by a signed number of days.
 * Arguments: the record (wYear, wMonth, wDay read and written), the count.
 * Result: 0; 87 for a refused or faulting address, a month outside 1-12 or a
 *   year that would leave 1-65535, with the record unchanged. */
VZ_EXPORT uint32_t VZ_CALL DTR_DMY_CHG(SYSTEMTIME* st, int32_t days) {
    if (bad(st)) return VZ_E_PARAM;
    return guarded_or(VZ_E_PARAM, [&] { return move_days(st, days) ? VZ_OK : VZ_E_PARAM; });
}

/* DTR_JULIAN_DOS: the packed date of a day of a year.
 * Arguments: the year, the 1-based day of that year.
 * Result: the packed date; 0 for a day outside the year or a year after 2107;
 *   year - 1980 for a year before 1980. */
VZ_EXPORT int32_t VZ_CALL DTR_JULIAN_DOS(uint32_t year, int32_t day_of_year) {
    if (year < 1980) return int32_t(year - 1980);
    if (year > 2107) return 0;
    const uint16_t* cum = kCumulative[leap(int32_t(year))];
    if (day_of_year <= 0 || day_of_year > cum[13]) return 0;
    uint32_t month = 1;
    // cum[month + 1] is the days through the end of month (cum[13] for December).
    while (cum[month + 1] < day_of_year) ++month;
    uint32_t day = uint32_t(day_of_year) - cum[month];
    return int32_t(((year - 1980) << 9 | month << 5 | day) & 0xFFFF);
}

/* ---- digit texts ------------------------------------------------------------- */

/* DTR_MAKE_DATE_STR / DTR_MAKE_DATE_STRW: a packed date moved by a day count,
 *   as six digits YYMMDD (no terminator).
 * Arguments: packed date, day count, six bytes (W: six UTF-16 units).
 * Result: 0; 87 for a refused or faulting address or a date that cannot be
 *   moved (month 0 or 13-15; nothing written). */
VZ_EXPORT uint32_t VZ_CALL DTR_MAKE_DATE_STR(uint32_t date, int32_t days, char* out) {
    if (bad(out)) return VZ_E_PARAM;
    return guarded_or(VZ_E_PARAM, [&] { return make_date_digits(date, days, out); });
}
VZ_EXPORT uint32_t VZ_CALL DTR_MAKE_DATE_STRW(uint32_t date, int32_t days, wchar_t* out) {
    if (bad(out)) return VZ_E_PARAM;
    return guarded_or(VZ_E_PARAM, [&] { return make_date_digits(date, days, out); });
}

/* DTR_ASCYMD / DTR_UNIYMD: six digits YYMMDD of a record, no terminator.
 * Arguments: the record, six bytes (UNI: six UTF-16 units).
 * Result: 0, or 87 for a refused or faulting address. */
VZ_EXPORT uint32_t VZ_CALL DTR_ASCYMD(const SYSTEMTIME* st, char* out) {
    if (bad(st) || bad(out)) return VZ_E_PARAM;
    return guarded_or(VZ_E_PARAM, [&] { return ymd_digits(*st, out), VZ_OK; });
}
VZ_EXPORT uint32_t VZ_CALL DTR_UNIYMD(const SYSTEMTIME* st, wchar_t* out) {
    if (bad(st) || bad(out)) return VZ_E_PARAM;
    return guarded_or(VZ_E_PARAM, [&] { return ymd_digits(*st, out), VZ_OK; });
}

/* DTR_ASCYMDHMS: "YYYYMMDD HHMMSS" and a zero byte from a packed date-time.
 * Arguments: packed date-time (date high), 16 bytes.
 * Result: 0, or 87 for a refused or faulting address. */
VZ_EXPORT uint32_t VZ_CALL DTR_ASCYMDHMS(uint32_t datetime, char* out) {
    if (bad(out)) return VZ_E_PARAM;
    return guarded_or(VZ_E_PARAM, [&] {
        SYSTEMTIME st{};
        split_date(datetime >> 16, &st);
        split_time(datetime & 0xFFFF, &st);
        two_digits(st.wYear / 100u, out);
        two_digits(st.wYear, out + 2);
        two_digits(st.wMonth, out + 4);
        two_digits(st.wDay, out + 6);
        out[8] = ' ';
        two_digits(st.wHour, out + 9);
        two_digits(st.wMinute, out + 11);
        two_digits(st.wSecond, out + 13);
        out[15] = 0;
        return VZ_OK;
    });
}

/* ---- FILETIME and C seconds ---------------------------------------------------- */

/* DTR_FILETIME_TO_C_UTC: seconds since 1970-01-01 UTC of a FILETIME.
 * Arguments: the FILETIME.
 * Result: the seconds, rounded to the nearest (a half to the even one);
 *   -2147483648 when outside 32 bits; 0 for a refused or faulting address. */
VZ_EXPORT int32_t VZ_CALL DTR_FILETIME_TO_C_UTC(const FILETIME* ft) {
    if (bad(ft)) return 0;
    return int32_t(guarded_or(0, [&] {
        return uint32_t(seconds_of(uint64_t(ft->dwHighDateTime) << 32 | ft->dwLowDateTime));
    }));
}

/* DTR_C_UTC_TO_FILETIME: the FILETIME of C seconds, exactly.
 * Arguments: signed seconds since 1970-01-01 UTC, the FILETIME to fill.
 * Result: 0, or 87 for a refused or faulting address. */
VZ_EXPORT uint32_t VZ_CALL DTR_C_UTC_TO_FILETIME(int32_t seconds, FILETIME* ft) {
    if (bad(ft)) return VZ_E_PARAM;
    return guarded_or(VZ_E_PARAM, [&] {
        uint64_t value = uint64_t(int64_t(seconds) * int64_t(kPerSecond) + int64_t(kEpochGap));
        ft->dwLowDateTime = DWORD(value);
        ft->dwHighDateTime = DWORD(value >> 32);
        return VZ_OK;
    });
}
