// Calendar arithmetic, packing, digit texts and the FILETIME / C seconds pair.
#include <gtest/gtest.h>
#include <vezare/dtr.h>

#include <random>
#include <string>

#include "sys/dtr_picture.h"
#include "vztest.h"

namespace {

// A value no real date or time field takes, so a field that still holds it after a call shows that
// the call never wrote that field.
constexpr WORD kPoison = 0xBEEF;

// Every field is set to kPoison, including the day of the week and the milliseconds. The tests
// then check which fields a call writes and which it leaves alone.
SYSTEMTIME poisoned() {
    SYSTEMTIME st;
    st.wYear = st.wMonth = st.wDayOfWeek = st.wDay = kPoison;
    st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = kPoison;
    return st;
}
// Only the year, month and day are set; the rest stay poisoned, so a call that should ignore the
// time fields can be caught touching them.
SYSTEMTIME ymd(WORD y, WORD m, WORD d) {
    SYSTEMTIME st = poisoned();
    st.wYear = y, st.wMonth = m, st.wDay = d;
    return st;
}
// Packed date layout: the year since 1980 from bit 9 up, the month in bits 5 to 8, and the day in
// bits 0 to 4. Example: 2024-02-29 gives 44<<9 | 2<<5 | 29 = 22528 + 64 + 29 = 0x585D.
uint32_t packed(uint32_t y, uint32_t m, uint32_t d) { return (y - 1980) << 9 | m << 5 | d; }
// Packed time layout: the hour from bit 11 up, the minute in bits 5 to 10, and half the seconds in
// bits 0 to 4, so an odd second loses one. Example: 13:05:08 gives 26624 + 160 + 4 = 0x68A4.
uint32_t packed_time(uint32_t h, uint32_t m, uint32_t s) { return h << 11 | m << 5 | s / 2; }

// Returns vztest::unreadable_address() typed as a T pointer. It is passed where an entry point
// must refuse its argument instead of reading through it.
template <class T> T* unreadable() { return static_cast<T*>(vztest::unreadable_address()); }

// ---- packing and splitting ------------------------------------------------------

TEST(DtrPack, SplitAndJoinFollowTheBitLayout) {
    // Each row holds the fields, their expected packed date and time, and the seconds after a
    // split. Halving loses the odd second, so 59 becomes 29 and then 58.
    static const struct {
        WORD y, m, d, h, mi, s;
        uint32_t date, time;
        WORD s_back;  // seconds after a round trip (two-second resolution)
    } cases[] = {
        {1980, 1, 1, 0, 0, 0, 0x0021, 0x0000, 0},
        {2107, 12, 31, 23, 59, 59, 0xFF9F, 0xBF7D, 58},
        {2024, 2, 29, 13, 5, 8, 0x585D, 0x68A4, 8},
        {1999, 12, 31, 12, 30, 1, 0x279F, 0x63C0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        SYSTEMTIME st = ymd(c.y, c.m, c.d);
        // The join must agree both with the table and with the local packed(), so the table's hex
        // values are checked against the bit layout as well.
        EXPECT_EQ(DTR_JOINDATE(&st), c.date);
        EXPECT_EQ(packed(c.y, c.m, c.d), c.date);
        EXPECT_EQ(packed_time(c.h, c.mi, c.s), c.time);

        // Poisoned again so that the date split shows it writes only year, month and day.
        SYSTEMTIME back = poisoned();
        ASSERT_EQ(DTR_SPLTDATE(c.date | 0xABCD0000u, &back), 0u);  // high half ignored
        EXPECT_EQ(back.wYear, c.y);
        EXPECT_EQ(back.wMonth, c.m);
        EXPECT_EQ(back.wDay, c.d);
        EXPECT_EQ(back.wHour, kPoison);  // the fields not named stay
        // The time split goes into the same record after the date split; the date fields it must
        // not disturb are already in place.
        ASSERT_EQ(DTR_SPLITIME(c.time, &back), 0u);
        EXPECT_EQ(back.wHour, c.h);
        EXPECT_EQ(back.wMinute, c.mi);
        EXPECT_EQ(back.wSecond, c.s_back);
        // Neither split writes the day of the week or the milliseconds, so both still hold the
        // poison after the two calls.
        EXPECT_EQ(back.wDayOfWeek, kPoison);
        EXPECT_EQ(back.wMilliseconds, kPoison);
    }
}

// Each case falls outside the packed form. Years before 1980 go below zero, 2108 needs an eighth
// year bit, month 16 needs a fifth month bit, and day 32 needs a sixth day bit. 0xFFFFFFFF is the
// refusal value; no 16-bit packed date can equal it.
TEST(DtrPack, JoinRefusesWhatThePackedFormCannotHold) {
    static const SYSTEMTIME cases[] = {ymd(1979, 12, 31), ymd(2108, 1, 1), ymd(2000, 16, 1), ymd(2000, 1, 32)};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(DTR_JOINDATE(&cases[i]), 0xFFFFFFFFu);
    }
    // A null or unreadable record gets the same refusal value; there is no separate error code.
    EXPECT_EQ(DTR_JOINDATE(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(DTR_JOINDATE(unreadable<SYSTEMTIME>()), 0xFFFFFFFFu);
}

TEST(DtrPack, NowIsTheLocalTime) {
    // Retried when the clock crosses a two-second step between the calls.
    for (int attempt = 0; attempt < 5; ++attempt) {
        SYSTEMTIME before, after;
        GetLocalTime(&before);
        // All three calls run between two readings of the local clock. If both readings fall in
        // the same two-second step of the same minute, the packed values must match the first
        // reading.
        uint32_t dt = DTR_DOSDT(), date = DTR_DOSDATE(), time = DTR_DOSTIME();
        GetLocalTime(&after);
        if (before.wSecond / 2 != after.wSecond / 2 || before.wMinute != after.wMinute) continue;
        EXPECT_EQ(date, DTR_JOINDATE(&before));
        EXPECT_EQ(time, packed_time(before.wHour, before.wMinute, before.wSecond));
        // The combined form puts the date in the high 16 bits and the time in the low 16.
        EXPECT_EQ(dt, date << 16 | time);
        return;
    }
    FAIL() << "the clock never held still";
}

// A null pointer, the small address 0xFFFF and an unreadable address are each refused with
// VZ_E_PARAM, never dereferenced.
TEST(DtrPack, RefusedAndFaultingAddresses) {
    EXPECT_EQ(DTR_SPLTDATE(0x21, nullptr), VZ_E_PARAM);
    EXPECT_EQ(DTR_SPLITIME(0, reinterpret_cast<SYSTEMTIME*>(0xFFFF)), VZ_E_PARAM);
    EXPECT_EQ(DTR_SPLTDATE(0x21, unreadable<SYSTEMTIME>()), VZ_E_PARAM);
    EXPECT_EQ(DTR_SPLITIME(0, unreadable<SYSTEMTIME>()), VZ_E_PARAM);
    EXPECT_EQ(DTR_DOSDT_TO_ST(0x21, 0, unreadable<SYSTEMTIME>()), VZ_E_PARAM);
}

// ---- day of the week --------------------------------------------------------------

TEST(DtrWeekday, KnownDates) {
    // Days of the week count from Sunday as 0, as in SYSTEMTIME. The list includes 1900 and
    // 2100-adjacent century rules, the 2000 leap day, and years well outside the packed range
    // (1700, 2699).
    static const struct {
        uint32_t y, m, d, dow;
    } cases[] = {
        {2000, 1, 1, 6}, {2024, 1, 1, 1}, {1900, 1, 1, 1}, {1980, 1, 1, 2}, {2107, 12, 31, 6},
        {2024, 2, 29, 4}, {1700, 1, 1, 5}, {2699, 12, 31, 0}, {2000, 2, 29, 2}, {1900, 3, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(vz::dtr::day_of_week(c.y, c.m, c.d), c.dow);
    }
}

// Days run to 31 in every month, so dates such as February 31 are included too. The conversion and
// day_number must agree on those as well.
TEST(DtrWeekday, EveryPackedDateAgreesWithTheDayCount) {
    // 0001-01-01 (day 0) was a Monday.
    SYSTEMTIME st;
    for (uint32_t y = 1980; y <= 2107; ++y)
        for (uint32_t m = 1; m <= 12; ++m)
            for (uint32_t d = 1; d <= 31; ++d) {
                st = poisoned();
                ASSERT_EQ(DTR_DOSDT_TO_ST(packed(y, m, d), packed_time(7, 8, 10), &st), 0u);
                // day_number counts from 0001-01-01 as day 0, a Monday; adding 1 maps Monday to 1
                // and Sunday to 0 under modulo 7.
                uint32_t expected = uint32_t((vz::dtr::day_number(y, m, d) + 1) % 7);
                ASSERT_EQ(st.wDayOfWeek, expected) << y << "-" << m << "-" << d;
                // The time half comes from the packed time: 10 seconds pack as 5 and come back as
                // 10. The milliseconds are never written.
                ASSERT_EQ(st.wHour, 7);
                ASSERT_EQ(st.wSecond, 10);
                ASSERT_EQ(st.wMilliseconds, kPoison);
            }
}

// record_of builds a whole record from a packed date-time. Unlike DTR_DOSDT_TO_ST it sets the
// milliseconds to 0. 2024-03-05 was a Tuesday, so the day of the week is 2.
TEST(DtrWeekday, PackedDateTimeRecordsNameTheirDay) {
    // The texts of a packed date-time may name the day: its record has it.
    SYSTEMTIME st = vz::dtr::record_of(packed(2024, 3, 5) << 16 | packed_time(13, 5, 8));
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wDayOfWeek, 2);
    EXPECT_EQ(st.wSecond, 8);
    EXPECT_EQ(st.wMilliseconds, 0);
    EXPECT_EQ(vz::dtr::record_of(packed(2024, 13, 5) << 16).wDayOfWeek, 0);  // no calendar month: no day
}

// Months 0, 13 and 15 fit the four month bits but no calendar. The refusal writes nothing, so even
// the year stays poisoned.
TEST(DtrWeekday, MonthOutsideTheYearIsRefusedUntouched) {
    for (uint32_t m : {0u, 13u, 15u}) {
        SCOPED_TRACE(m);
        SYSTEMTIME st = poisoned();
        EXPECT_EQ(DTR_DOSDT_TO_ST(packed(2000, m, 1), 0, &st), VZ_E_PARAM);
        EXPECT_EQ(st.wYear, kPoison);
        EXPECT_EQ(st.wDayOfWeek, kPoison);
    }
}

// ---- moving by days -----------------------------------------------------------------

TEST(DtrMove, Table) {
    // The rows cross the leap day of 2000, the non-leap Februaries of 1900 and 2100, and year
    // ends. One step leaves the packed range backwards; others move a century or a million days.
    static const struct {
        WORD y, m, d;
        int32_t days;
        WORD ey, em, ed;
    } cases[] = {
        {1999, 12, 31, 1, 2000, 1, 1},       {2000, 3, 1, -1, 2000, 2, 29},
        {2023, 12, 30, 1, 2023, 12, 31},     {2024, 1, 1, -366, 2022, 12, 31},
        {1900, 3, 1, -1, 1900, 2, 28},       {2100, 2, 28, 1, 2100, 3, 1},
        {2000, 1, 1, 36525, 2100, 1, 1},     {2100, 1, 1, -36525, 2000, 1, 1},
        {2023, 1, 40, 1, 2023, 2, 10},       // the day simply counts on
        {2024, 12, 31, 1, 2025, 1, 1},       {2024, 1, 1, 365, 2024, 12, 31},
        {1980, 1, 1, -1, 1979, 12, 31},      {2000, 6, 15, 1000000, 4738, 5, 13},
        {4738, 5, 13, -1000000, 2000, 6, 15}, {1, 1, 1, 0, 1, 1, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        SYSTEMTIME st = ymd(c.y, c.m, c.d);
        // A known day of the week, so the check below can show that moving never recomputes it.
        st.wDayOfWeek = 3;
        ASSERT_EQ(DTR_DMY_CHG(&st, c.days), 0u);
        EXPECT_EQ(st.wYear, c.ey);
        EXPECT_EQ(st.wMonth, c.em);
        EXPECT_EQ(st.wDay, c.ed);
        EXPECT_EQ(st.wDayOfWeek, 3);  // not updated
        EXPECT_EQ(st.wHour, kPoison);
    }
}

// Random dates from 1601, where FILETIME starts, are moved by up to 500000 days both ways. The
// result is compared with the platform's own conversion. Days stop at 28 so every month holds
// them.
TEST(DtrMove, AgreesWithThePlatformCalendar) {
    // The fixed seed makes a failing date and count repeat on every run.
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> year(1601, 29000), month(1, 12), day(1, 28);
    std::uniform_int_distribution<int32_t> count(-500000, 500000);
    for (int i = 0; i < 2000; ++i) {
        SYSTEMTIME st = ymd(WORD(year(rng)), WORD(month(rng)), WORD(day(rng)));
        int32_t n = count(rng);
        SYSTEMTIME plat = st;
        plat.wHour = plat.wMinute = plat.wSecond = plat.wMilliseconds = 0;
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&plat, &ft));
        ULARGE_INTEGER v{{ft.dwLowDateTime, ft.dwHighDateTime}};
        // 864000000000 is the number of 100-nanosecond FILETIME ticks in one day (86400 seconds
        // times 10^7).
        v.QuadPart += uint64_t(int64_t(n) * 864000000000LL);
        ft = {v.LowPart, v.HighPart};
        // A case is skipped when the platform cannot answer for it: the moved value falls before
        // 1601, the conversion back fails, or the year passes 30000.
        if (int64_t(v.QuadPart) < 0 || !FileTimeToSystemTime(&ft, &plat) || plat.wYear > 30000) continue;
        SCOPED_TRACE(testing::Message() << st.wYear << "-" << st.wMonth << "-" << st.wDay << " by " << n);
        ASSERT_EQ(DTR_DMY_CHG(&st, n), 0u);
        ASSERT_EQ(st.wYear, plat.wYear);
        ASSERT_EQ(st.wMonth, plat.wMonth);
        ASSERT_EQ(st.wDay, plat.wDay);
    }
}

TEST(DtrMove, RefusalsLeaveTheRecordUntouched) {
    // A count of 0 changes nothing, whatever the record holds.
    SYSTEMTIME st = ymd(2000, 13, 45);
    // A count of 0 returns success before any check of the month or day.
    EXPECT_EQ(DTR_DMY_CHG(&st, 0), 0u);
    EXPECT_EQ(st.wMonth, 13);
    EXPECT_EQ(st.wDay, 45);

    static const struct {
        WORD y, m, d;
        int32_t days;
    } cases[] = {
        {2000, 13, 1, 1},      // month past the calendar
        {2000, 0, 1, -1},      // month before it
        {1, 1, 1, -1},         // the year would reach 0
        {65535, 12, 31, 1},    // the year would leave 16 bits
        {2000, 1, 1, INT32_MIN},
        {2000, 1, 1, INT32_MAX},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        st = ymd(c.y, c.m, c.d);
        // Every refusal returns VZ_E_PARAM and leaves year, month and day exactly as they were.
        EXPECT_EQ(DTR_DMY_CHG(&st, c.days), VZ_E_PARAM);
        EXPECT_EQ(st.wYear, c.y);
        EXPECT_EQ(st.wMonth, c.m);
        EXPECT_EQ(st.wDay, c.d);
    }
    EXPECT_EQ(DTR_DMY_CHG(nullptr, 1), VZ_E_PARAM);
    EXPECT_EQ(DTR_DMY_CHG(unreadable<SYSTEMTIME>(), 1), VZ_E_PARAM);
}

// ---- day of the year ----------------------------------------------------------------

TEST(DtrJulian, Table) {
    // Days of the year convert to packed dates. A day outside the year, or a year after 2107,
    // gives 0. Years before 1980 give their negative distance from it: 1979 gives -1 and 1900
    // gives -80. Day 60 is February 29 in 2024 but March 1 in 2023 and 2100.
    static const struct {
        uint32_t year;
        int32_t day;
        int32_t expected;
    } cases[] = {
        {2024, 60, int32_t(packed(2024, 2, 29))},  {2023, 60, int32_t(packed(2023, 3, 1))},
        {2023, 365, int32_t(packed(2023, 12, 31))}, {2024, 366, int32_t(packed(2024, 12, 31))},
        {2023, 366, 0},                             {2023, 0, 0},
        {2023, -5, 0},                              {1979, 1, -1},
        {1900, 1, -80},                             {1980, 1, 0x21},
        {2107, 365, int32_t(packed(2107, 12, 31))}, {2108, 1, 0},  // after the packed range
        {2000, 31, int32_t(packed(2000, 1, 31))},   {2000, 32, int32_t(packed(2000, 2, 1))},
        {2100, 60, int32_t(packed(2100, 3, 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << " day " << c.day);
        EXPECT_EQ(DTR_JULIAN_DOS(c.year, c.day), c.expected);
    }
}

// Each day of every packed year is converted and then split. The split date must lie exactly d - 1
// days after January 1 of that year.
TEST(DtrJulian, EveryDayOfTheRangeRoundTrips) {
    for (uint32_t y = 1980; y <= 2107; ++y) {
        int32_t length = vz::dtr::leap(int32_t(y)) ? 366 : 365;
        for (int32_t d = 1; d <= length; ++d) {
            uint32_t date = uint32_t(DTR_JULIAN_DOS(y, d));
            SYSTEMTIME st = poisoned();
            ASSERT_EQ(DTR_SPLTDATE(date, &st), 0u);
            ASSERT_EQ(vz::dtr::day_number(st.wYear, st.wMonth, st.wDay) - vz::dtr::day_number(y, 1, 1), d - 1)
                << y << " day " << d;
        }
    }
}

// ---- digit texts -----------------------------------------------------------------------

TEST(DtrDigits, SixDigitDates) {
    // The year is written as its last two digits, so 1899 and 1999 both give 99 and 2107 gives 07.
    // Month and day follow as two digits each.
    static const struct {
        SYSTEMTIME st;
        const char* digits;
    } cases[] = {
        {ymd(1999, 12, 31), "991231"}, {ymd(2000, 1, 5), "000105"}, {ymd(2024, 2, 29), "240229"},
        {ymd(1899, 7, 4), "990704"},   {ymd(2107, 10, 10), "071010"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        char out[8];
        memset(out, '#', sizeof out);
        ASSERT_EQ(DTR_ASCYMD(&cases[i].st, out), 0u);
        EXPECT_EQ(std::string(out, 6), cases[i].digits);
        EXPECT_EQ(out[6], '#');  // no terminator

        wchar_t wide[8];
        wmemset(wide, L'#', 8);
        ASSERT_EQ(DTR_UNIYMD(&cases[i].st, wide), 0u);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(wide[k], wchar_t(cases[i].digits[k]));
        EXPECT_EQ(wide[6], L'#');
    }
    char out[8];
    SYSTEMTIME st = ymd(2000, 1, 1);
    // A null record, a null output or an unreadable output is refused with VZ_E_PARAM.
    EXPECT_EQ(DTR_ASCYMD(nullptr, out), VZ_E_PARAM);
    EXPECT_EQ(DTR_ASCYMD(&st, nullptr), VZ_E_PARAM);
    EXPECT_EQ(DTR_UNIYMD(&st, unreadable<wchar_t>()), VZ_E_PARAM);
}

// The packed date is moved by the count and then written as six digits. Seven characters are
// compared so that the trailing '#' proves no terminator was written.
TEST(DtrDigits, MovedPackedDates) {
    static const struct {
        uint32_t date;
        int32_t days;
        const char* digits;
    } cases[] = {
        {packed(1999, 12, 31), 1, "000101"},
        {packed(2000, 3, 1), -1, "000229"},
        {packed(2024, 1, 1), -366, "221231"},
        {packed(2107, 12, 31), 1, "080101"},  // moving may leave the packed range
        {packed(2024, 5, 17), 0, "240517"},
        {packed(2024, 0, 17), 0, "240017"},   // unmoved, an odd date still has digits
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        char out[8];
        memset(out, '#', sizeof out);
        ASSERT_EQ(DTR_MAKE_DATE_STR(cases[i].date, cases[i].days, out), 0u);
        EXPECT_EQ(std::string(out, 7), std::string(cases[i].digits) + "#");
        wchar_t wide[8];
        wmemset(wide, L'#', 8);
        ASSERT_EQ(DTR_MAKE_DATE_STRW(cases[i].date, cases[i].days, wide), 0u);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(wide[k], wchar_t(cases[i].digits[k]));
        EXPECT_EQ(wide[6], L'#');
    }
    char out[8] = "#######";
    // Month 13 with a nonzero count is refused before anything is written. With a count of 0, the
    // month-0 row above shows that the digits are still produced.
    EXPECT_EQ(DTR_MAKE_DATE_STR(packed(2024, 13, 1), 1, out), VZ_E_PARAM);
    EXPECT_EQ(out[0], '#');
    EXPECT_EQ(DTR_MAKE_DATE_STR(packed(2024, 1, 1), 1, nullptr), VZ_E_PARAM);
    EXPECT_EQ(DTR_MAKE_DATE_STRW(packed(2024, 1, 1), 1, unreadable<wchar_t>()), VZ_E_PARAM);
}

TEST(DtrDigits, DateAndTimeDigits) {
    // The text is an eight-digit date, a blank and a six-digit time, plus a terminator: 16 bytes.
    // Seconds come back even, so 59 shows as 58.
    static const struct {
        uint32_t datetime;
        const char* text;
    } cases[] = {
        {0x00210000, "19800101 000000"},
        {packed(2107, 12, 31) << 16 | packed_time(23, 59, 59), "21071231 235958"},
        {packed(2024, 3, 5) << 16 | packed_time(13, 5, 8), "20240305 130508"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        char out[18];
        memset(out, '#', sizeof out);
        ASSERT_EQ(DTR_ASCYMDHMS(cases[i].datetime, out), 0u);
        EXPECT_STREQ(out, cases[i].text);
        EXPECT_EQ(out[16], '#');
    }
    EXPECT_EQ(DTR_ASCYMDHMS(0x00210000, nullptr), VZ_E_PARAM);
    EXPECT_EQ(DTR_ASCYMDHMS(0x00210000, unreadable<char>()), VZ_E_PARAM);
}

// ---- FILETIME and C seconds -----------------------------------------------------------------

FILETIME filetime(uint64_t v) { return {DWORD(v), DWORD(v >> 32)}; }
// The 100-nanosecond ticks from 1601-01-01 to the C epoch of 1970-01-01.
constexpr uint64_t kEpoch = 116444736000000000ull;

// Ticks convert to seconds, rounding halves to the even second. A result outside the 32-bit signed
// range, rounding included, gives INT32_MIN. Example: one tick short of -1.5 s is -1.4999999 and
// gives -1.
TEST(DtrFiletime, ToCSeconds) {
    static const struct {
        uint64_t value;
        int32_t seconds;
    } cases[] = {
        {kEpoch, 0},
        {kEpoch + 5000000, 0},              // half a second: to the even 0
        {kEpoch + 15000000, 2},             // one and a half: to the even 2
        {kEpoch + 25000000, 2},
        {kEpoch + 5000001, 1},
        {kEpoch - 5000000, 0},
        {kEpoch - 15000000, -2},
        {kEpoch - 14999999, -1},
        {kEpoch + 2147483647ull * 10000000, INT32_MAX},
        {kEpoch + 2147483647ull * 10000000 + 4999999, INT32_MAX},
        {kEpoch + 2147483647ull * 10000000 + 5000000, INT32_MIN},  // rounds out of range
        {kEpoch - 2147483648ull * 10000000, INT32_MIN},
        {kEpoch - 2147483649ull * 10000000, INT32_MIN},
        {0, INT32_MIN},
        {~0ull, INT32_MIN},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        FILETIME ft = filetime(cases[i].value);
        EXPECT_EQ(DTR_FILETIME_TO_C_UTC(&ft), cases[i].seconds);
    }
    // A null or unreadable FILETIME gives 0, which is also the value of the epoch itself.
    EXPECT_EQ(DTR_FILETIME_TO_C_UTC(nullptr), 0);
    EXPECT_EQ(DTR_FILETIME_TO_C_UTC(unreadable<FILETIME>()), 0);
}

TEST(DtrFiletime, FromCSecondsExactlyAndBack) {
    for (int32_t s : {0, 1, -1, 86400, 1700000000, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(s);
        // Both halves are filled with a known pattern, so each must be overwritten.
        FILETIME ft{0xDEADBEEF, 0xDEADBEEF};
        ASSERT_EQ(DTR_C_UTC_TO_FILETIME(s, &ft), 0u);
        uint64_t v = uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
        // The expected ticks are computed signed, so negative seconds land below the epoch.
        EXPECT_EQ(v, uint64_t(int64_t(kEpoch) + int64_t(s) * 10000000));
        EXPECT_EQ(DTR_FILETIME_TO_C_UTC(&ft), s);
    }
    EXPECT_EQ(DTR_C_UTC_TO_FILETIME(0, nullptr), VZ_E_PARAM);
    EXPECT_EQ(DTR_C_UTC_TO_FILETIME(0, unreadable<FILETIME>()), VZ_E_PARAM);
}

}  // namespace
