// Date and time against the platform: moving a date by days against a
// FILETIME round trip, the C seconds of a FILETIME against plain 64-bit
// division, and locale texts against GetDateFormatA / GetTimeFormatA for the
// same records and the user's locale. Ratios are library time over baseline.
#include <vezare/vezare.h>

#include <random>
#include <vector>

#include "bench.h"

int main() {
    // The fixed seed gives the same records on every run.
    std::mt19937 rng(31);
    std::vector<SYSTEMTIME> records(256);
    std::vector<int32_t> counts(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        SYSTEMTIME& st = records[i];
        // The fields are year, month, day of week, day, hour, minute, second and milliseconds.
        // Years run from 1980 to 2107. Days stop at 28, so every month accepts them.
        st = SYSTEMTIME{WORD(1980 + rng() % 128), WORD(1 + rng() % 12), 0, WORD(1 + rng() % 28),
                        WORD(rng() % 24), WORD(rng() % 60), WORD(rng() % 60), 0};
        // Each record is passed through the library's join and DOS conversion and written back, so
        // both sides start from the form that conversion yields.
        DTR_DOSDT_TO_ST(DTR_JOINDATE(&st), 0, &st);
        // Day offsets run from -10,000 to 9,999.
        counts[i] = int32_t(rng() % 20000) - 10000;
    }
    std::vector<FILETIME> filetimes(records.size());
    for (size_t i = 0; i < records.size(); ++i) SystemTimeToFileTime(&records[i], &filetimes[i]);

    bench::header("Date and time (the user's locale)");
    bench::compare(
        "DTR_DMY_CHG vs FILETIME round trip",
        [&] {
            for (size_t i = 0; i < records.size(); ++i) {
                SYSTEMTIME st = records[i];
                DTR_DMY_CHG(&st, counts[i]);
                bench::keep(st.wDay);
            }
        },
        [&] {
            for (size_t i = 0; i < records.size(); ++i) {
                FILETIME ft;
                SYSTEMTIME st = records[i];
                SystemTimeToFileTime(&st, &ft);
                ULARGE_INTEGER v{{ft.dwLowDateTime, ft.dwHighDateTime}};
                // A FILETIME counts 100-nanosecond ticks, so 864000000000 is one day. A negative
                // offset wraps through the unsigned addition, which has the same effect as
                // subtracting.
                v.QuadPart += uint64_t(int64_t(counts[i]) * 864000000000LL);
                ft = {v.LowPart, v.HighPart};
                FileTimeToSystemTime(&ft, &st);
                bench::keep(st.wDay);
            }
        },
        200);
    bench::compare(
        "DTR_FILETIME_TO_C_UTC vs 64-bit division",
        [&] {
            for (const FILETIME& ft : filetimes) bench::keep(uint32_t(DTR_FILETIME_TO_C_UTC(&ft)));
        },
        [&] {
            for (const FILETIME& ft : filetimes) {
                uint64_t v = uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
                // 116444736000000000 is the FILETIME tick count of 1970-01-01. Subtracting it and
                // dividing by 10,000,000 gives C seconds.
                bench::keep(uint32_t(int64_t(v - 116444736000000000ull) / 10000000));
            }
        },
        200);
    // Both sides write into this one buffer, sized by the library's own maximum.
    char out[DTR_TEXT_MAX];
    static const struct {
        const char* name;
        uint32_t kind;
        DWORD flags;
        bool time;
    } texts[] = {
        {"DTR_FMT_SYSTEMTIME short date vs GetDateFormatA", DTR_PIC_SHORTDATE, DATE_SHORTDATE, false},
        {"DTR_FMT_SYSTEMTIME long date vs GetDateFormatA", DTR_PIC_LONGDATE, DATE_LONGDATE, false},
        {"DTR_FMT_SYSTEMTIME time vs GetTimeFormatA", DTR_PIC_TIME, 0, true},
    };
    for (const auto& t : texts)
        bench::compare(
            t.name,
            [&] {
                for (const SYSTEMTIME& st : records) bench::keep(DTR_FMT_SYSTEMTIME(t.kind, &st, out, nullptr));
            },
            [&] {
                // The time row ignores the flags; the date rows pass DATE_SHORTDATE or
                // DATE_LONGDATE.
                for (const SYSTEMTIME& st : records)
                    bench::keep(uint32_t(t.time ? GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, out, sizeof out)
                                                : GetDateFormatA(LOCALE_USER_DEFAULT, t.flags, &st, nullptr, out,
                                                                 sizeof out)));
            },
            10);
    return 0;
}
