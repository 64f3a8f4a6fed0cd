// Locale texts of the date family: day names, and the texts made through the
// formatter, checked against the platform's own date and time formatting.
#include <gtest/gtest.h>
#include <vezare/cvt.h>
#include <vezare/dtr.h>

#include <stdio.h>
#include <stdlib.h>

#include <iostream>

#include <string>
#include <vector>

#include "sys/dtr_picture.h"
#include "vztest.h"

namespace {

// Locale identifiers used for the names the platform reports: US English, German, Japanese and
// Spanish.
constexpr uint32_t kEnglish = 0x0409, kGerman = 0x0407, kJapanese = 0x0411, kSpanish = 0x0C0A;

// The locale word of the wide entry points: the code page in the high 16 bits and the locale in
// the low 16. Example: word(0x0411, 932) is 0x03A40411.
uint32_t word(uint32_t locale, uint32_t code_page) { return code_page << 16 | locale; }

// Tuesday, 2024-03-05 13:05:08, but with any day of the week. The day-name calls go by that field
// alone, not by the date.
SYSTEMTIME on(WORD dow) { return SYSTEMTIME{2024, 3, dow, 5, 13, 5, 8, 0}; }

// The platform's text of a locale item, for comparison.
std::string item(LCID locale, LCTYPE type) {
    // The platform's narrow text, or empty when the call fails.
    char buf[128];
    int n = GetLocaleInfoA(locale, type, buf, sizeof buf);
    return n > 0 ? std::string(buf) : std::string();
}
std::wstring wide_item(LCID locale, LCTYPE type) {
    wchar_t buf[128];
    int n = GetLocaleInfoW(locale, type, buf, 128);
    return n > 0 ? std::wstring(buf) : std::wstring();
}

TEST(DtrDay, NamesOfEveryDayInSeveralLocales) {
    // SYSTEMTIME counts Sunday as 0, while LOCALE_SDAYNAME1 is Monday, so index 0 takes the
    // seventh name.
    static const LCTYPE items[7] = {LOCALE_SDAYNAME7, LOCALE_SDAYNAME1, LOCALE_SDAYNAME2, LOCALE_SDAYNAME3,
                                    LOCALE_SDAYNAME4, LOCALE_SDAYNAME5, LOCALE_SDAYNAME6};
    for (uint32_t locale : {kEnglish, kGerman, kJapanese}) {
        for (WORD dow = 0; dow < 7; ++dow) {
            SCOPED_TRACE(testing::Message() << std::hex << locale << " day " << dow);
            SYSTEMTIME st = on(dow);
            std::string expected = item(locale, items[dow]);
            // Stops an empty platform name from passing the comparison trivially.
            ASSERT_FALSE(expected.empty());
            char out[40];
            memset(out, '#', sizeof out);
            // The return is the byte count written, terminator included. The '#' just past it
            // shows that nothing beyond it was written.
            EXPECT_EQ(DTR_FMT_DAYEX(&st, out, sizeof out, locale), expected.size() + 1);
            EXPECT_EQ(std::string(out), expected);
            EXPECT_EQ(out[expected.size() + 1], '#');
        }
    }
    // The user's locale by default.
    SYSTEMTIME st = on(2);
    char out[40];
    // Without a locale argument, the user's default locale supplies the name.
    EXPECT_EQ(DTR_FMT_DAY(&st, out, sizeof out), item(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME2).size() + 1);
    EXPECT_EQ(std::string(out), item(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME2));
}

TEST(DtrDay, CapacityAndRefusals) {
    SYSTEMTIME st = on(2);  // Tuesday
    char out[16];
    memset(out, '#', sizeof out);
    // With a capacity of 0 the call returns the size needed, "Tuesday" plus its terminator, and
    // writes nothing. One byte less than that size is a failure returning 0.
    EXPECT_EQ(DTR_FMT_DAYEX(&st, out, 0, kEnglish), 8u);  // the size needed, nothing written
    EXPECT_EQ(out[0], '#');
    EXPECT_EQ(DTR_FMT_DAYEX(&st, out, 7, kEnglish), 0u);  // too small: a failure
    EXPECT_EQ(DTR_FMT_DAYEX(&st, out, 8, kEnglish), 8u);
    EXPECT_EQ(out[8], '#');

    SYSTEMTIME past = on(7);
    // A day-of-week value of 7 names no day and is refused with 0. The null and unreadable cases
    // below also return 0, since these calls return sizes.
    EXPECT_EQ(DTR_FMT_DAYEX(&past, out, sizeof out, kEnglish), 0u);
    EXPECT_EQ(DTR_FMT_DAY(nullptr, out, sizeof out), 0u);
    EXPECT_EQ(DTR_FMT_DAY(&st, nullptr, sizeof out), 0u);
    EXPECT_EQ(DTR_FMT_DAY(&st, static_cast<char*>(vztest::unreadable_address()), sizeof out), 0u);
    EXPECT_EQ(DTR_FMT_DAY(static_cast<SYSTEMTIME*>(vztest::unreadable_address()), out, sizeof out), 0u);
}

TEST(DtrDay, WideNamesUseTheCodePageOfTheLocaleWord) {
    SYSTEMTIME st = on(2);
    wchar_t out[40];
    static const struct {
        uint32_t locale, code_page;
    } cases[] = {{kEnglish, 1252}, {kGerman, 1252}, {kJapanese, 932}, {kEnglish, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.locale);
        wmemset(out, L'#', 40);
        std::wstring expected = wide_item(c.locale, LOCALE_SDAYNAME2);
        // The code page comes from the high half of the locale word; the result must equal the
        // platform's own wide name.
        EXPECT_EQ(DTR_FMT_DAYEXW(&st, out, 40, word(c.locale, c.code_page)), expected.size() + 1);
        EXPECT_EQ(std::wstring(out), expected);
        EXPECT_EQ(out[expected.size() + 1], L'#');
    }
    // Converted in decomposed form: an accented letter becomes the letter and
    // its combining mark.
    SYSTEMTIME wednesday = on(3);
    std::wstring precomposed = wide_item(kSpanish, LOCALE_SDAYNAME3);
    ASSERT_NE(precomposed.find(L'\x00E9'), std::wstring::npos);
    wchar_t decomposed[40];
    uint32_t n = DTR_FMT_DAYEXW(&wednesday, decomposed, 40, word(kSpanish, 1252));
    EXPECT_EQ(std::wstring(decomposed), std::wstring(L"mie\x0301rcoles"));
    // "miércoles" becomes "e" plus U+0301, one element longer than the precomposed name; with the
    // terminator that is size + 2.
    EXPECT_EQ(n, precomposed.size() + 2);

    wmemset(out, L'#', 40);
    // A capacity of 3 is too small for "Tuesday". It fails without writing, and a capacity of 0
    // again reports the 8 needed.
    EXPECT_EQ(DTR_FMT_DAYEXW(&st, out, 3, word(kEnglish, 1252)), 0u);  // too small
    EXPECT_EQ(out[3], L'#');
    EXPECT_EQ(DTR_FMT_DAYEXW(&st, out, 0, word(kEnglish, 1252)), 8u);
    SYSTEMTIME past = on(9);
    // A day-of-week value of 9 is refused, as 7 is in the narrow form.
    EXPECT_EQ(DTR_FMT_DAYEXW(&past, out, 40, word(kEnglish, 1252)), 0u);
    EXPECT_EQ(DTR_FMT_DAYEXW(&st, nullptr, 40, kEnglish), 0u);
}

// ---- texts through the formatter ------------------------------------------------

const SYSTEMTIME kTuesday = {2024, 3, 2, 5, 13, 5, 8, 0};

// Each row sets the hour and minute on Tuesday, 2024-03-05. A run of three "d" gives the full day
// name. A run of three "y" or five "M" writes nothing, which leaves the two blanks at the end of
// that row's text.
TEST(DtrText, PicturesWithAFixedRecord) {
    static const struct {
        uint32_t kind;
        const char* picture;
        WORD hour, minute;
        const char* text;
    } cases[] = {
        {DTR_PIC_DATE, "M/d/yyyy", 13, 5, "3/5/2024"},
        {DTR_PIC_DATE, "dddd, MMMM dd, yyyy", 13, 5, "Tuesday, March 05, 2024"},
        {DTR_PIC_DATE, "d/M/yy", 13, 5, "5/3/24"},
        {DTR_PIC_DATE, "dd.MM.yyyy", 13, 5, "05.03.2024"},
        {DTR_PIC_DATE, "ddd d MMM yyy MMMMM", 13, 5, "Tuesday 5 Mar  "},
        {DTR_PIC_DATE, "d!M", 13, 5, "5!3"},
        {DTR_PIC_TIMEPIC, "h:mm tt", 0, 5, "12:05 AM"},
        {DTR_PIC_TIMEPIC, "hh:mm:ss tt", 12, 0, "12:00:08 PM"},
        {DTR_PIC_TIMEPIC, "H:m", 13, 5, "13:"},
        {DTR_PIC_TIMEPIC, "HH'h'mm", 9, 7, "09'9'07"},  // quotes mean nothing
        {DTR_PIC_TIMEPIC, "", 9, 7, ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << i << ": " << cases[i].picture);
        SYSTEMTIME st = kTuesday;
        st.wHour = cases[i].hour, st.wMinute = cases[i].minute;
        // Two spare bytes filled with '#' show any write past the terminator.
        char out[DTR_TEXT_MAX + 2];
        memset(out, '#', sizeof out);
        size_t n = strlen(cases[i].text);
        EXPECT_EQ(DTR_FMT_SYSTEMTIMEEX(cases[i].kind, &st, out, cases[i].picture, kEnglish), n + 1);
        EXPECT_EQ(std::string(out), cases[i].text);
        EXPECT_EQ(out[n + 1], '#');

        wchar_t wide[80];
        wmemset(wide, L'#', 80);
        // The wide form returns the same count as the narrow one, in wide characters. For these
        // ASCII texts each byte maps to one element.
        EXPECT_EQ(DTR_FMT_SYSTEMTIMEEXW(cases[i].kind, &st, wide, cases[i].picture, word(kEnglish, 1252)), n + 1);
        EXPECT_EQ(std::wstring(wide), std::wstring(cases[i].text, cases[i].text + n));
        EXPECT_EQ(wide[n + 1], L'#');
    }
}

TEST(DtrText, RefusalsAndFaults) {
    char out[DTR_TEXT_MAX];
    wchar_t wide[64];
    const SYSTEMTIME* unreadable_st = static_cast<const SYSTEMTIME*>(vztest::unreadable_address());
    const char* unreadable_text = static_cast<const char*>(vztest::unreadable_address());
    memset(out, '#', sizeof out);
    EXPECT_EQ(DTR_FMT_SYSTEMTIME(DTR_PIC_DATE, &kTuesday, out, nullptr), 0u);  // kind 3 needs its picture
    EXPECT_EQ(DTR_FMT_SYSTEMTIME(DTR_PIC_TIMEPIC, &kTuesday, out, nullptr), 0u);
    EXPECT_EQ(DTR_FMT_SYSTEMTIME(DTR_PIC_DATE, &kTuesday, out, reinterpret_cast<const char*>(0x1234)), 0u);
    EXPECT_EQ(DTR_FMT_SYSTEMTIME(DTR_PIC_DATE, &kTuesday, out, unreadable_text), 0u);
    EXPECT_EQ(out[0], '#');
    // The kinds that need no picture still refuse a null or unreadable record, and a null or
    // unreadable output.
    EXPECT_EQ(DTR_FMT_SYSTEMTIME(DTR_PIC_SHORTDATE, nullptr, out, nullptr), 0u);
    EXPECT_EQ(DTR_FMT_SYSTEMTIME(DTR_PIC_SHORTDATE, unreadable_st, out, nullptr), 0u);
    EXPECT_EQ(DTR_FMT_SYSTEMTIME(DTR_PIC_SHORTDATE, &kTuesday, nullptr, nullptr), 0u);
    EXPECT_EQ(DTR_FMT_SYSTEMTIME(DTR_PIC_SHORTDATE, &kTuesday, const_cast<char*>(unreadable_text), nullptr), 0u);
    EXPECT_EQ(DTR_FMT_SYSTEMTIMEEXW(DTR_PIC_DATE, &kTuesday, wide, unreadable_text, kEnglish), 0u);
    EXPECT_EQ(DTR_FMTDATE(nullptr, out), 0u);
    EXPECT_EQ(DTR_FMTDATEEXW(&kTuesday, nullptr, kEnglish), 0u);
    EXPECT_EQ(DTR_FMTTIME(unreadable_st, out), 0u);
    EXPECT_EQ(DTR_FMTTIMEEXW(&kTuesday, reinterpret_cast<wchar_t*>(0x10), kEnglish), 0u);
    // DTR_FMT_DOSDT returns a status rather than a length, so its refusal is VZ_E_PARAM, not 0.
    EXPECT_EQ(DTR_FMT_DOSDT(0x00210000, nullptr), VZ_E_PARAM);
    EXPECT_EQ(DTR_FMT_DOSDT(0x00210000, const_cast<char*>(unreadable_text)), VZ_E_PARAM);
    EXPECT_EQ(DTR_FMT_DOSDTEXW(0x00210000, nullptr, kEnglish), 0u);
    EXPECT_EQ(DTR_TIMEHMS(nullptr), 0u);
    EXPECT_EQ(DTR_TIMEHMSEXW(nullptr, kEnglish), 0u);
}

// Names of exactly 31 characters: the longest a translation can use.
int longest_names(LCID, LCTYPE item, char* buf, int capacity) {
    // Every name answered is 31 'n' plus a terminator, 32 bytes. The code-page item and any buffer
    // under 32 bytes are refused.
    if (item == LOCALE_IDEFAULTANSICODEPAGE || capacity < 32) return 0;
    memset(buf, 'n', 31);
    buf[31] = 0;
    return 32;
}

// Eight month names of 31 characters and seven blanks make 255 characters. Those translate to
// exactly 31 control characters, so all eight fields are formatted and then cut to the bound.
TEST(DtrText, TheLongestTextFitsItsBound) {
    const char* picture = "MMMM MMMM MMMM MMMM MMMM MMMM MMMM MMMM";
    std::vector<char> out(DTR_TEXT_MAX + 8, '#');
    uint32_t n = vz::dtr::format_bounded(DTR_PIC_DATE, kTuesday, picture, kEnglish, out.data(), DTR_TEXT_MAX,
                                         longest_names);
    // The count includes the terminator, so the text itself holds DTR_TEXT_MAX - 1 characters.
    EXPECT_EQ(n, DTR_TEXT_MAX);
    EXPECT_EQ(strlen(out.data()), DTR_TEXT_MAX - 1u);
    EXPECT_EQ(out[DTR_TEXT_MAX], '#');
    // A smaller destination gets the text cut.
    std::fill(out.begin(), out.end(), '#');
    EXPECT_EQ(vz::dtr::format_bounded(DTR_PIC_DATE, kTuesday, picture, kEnglish, out.data(), 40, longest_names), 40u);
    // With 40 bytes the text keeps 39 characters: one name of 31, a blank and 7 more 'n'.
    EXPECT_EQ(std::string(out.data()), std::string(31, 'n') + " nnnnnnn");
    EXPECT_EQ(out[40], '#');
}

TEST(DtrText, WideFormsCutTheirNarrowText) {
    // Wednesday four times is 39 characters: the narrow buffer keeps 31.
    SYSTEMTIME wednesday = kTuesday;
    wednesday.wDayOfWeek = 3;
    wchar_t wide[80];
    wmemset(wide, L'#', 80);
    // 32 is the 31 characters kept plus the terminator, converted to UTF-16.
    EXPECT_EQ(DTR_FMT_SYSTEMTIMEEXW(DTR_PIC_DATE, &wednesday, wide, "dddd dddd dddd dddd", word(kEnglish, 1252)), 32u);
    EXPECT_EQ(std::wstring(wide), std::wstring(L"Wednesday Wednesday Wednesday W"));
    EXPECT_EQ(wide[32], L'#');
    // The narrow form has room for all of it.
    char out[DTR_TEXT_MAX];
    // The narrow form returns all 39 characters plus the terminator.
    EXPECT_EQ(DTR_FMT_SYSTEMTIMEEX(DTR_PIC_DATE, &wednesday, out, "dddd dddd dddd dddd", kEnglish), 40u);
}

// ---- the user's locale, compared with the platform's own formatting --------------------

// Whether a locale picture means the same under this family's rules and the
// platform's: no quotes, no abbreviated day names, no era, no lone y, m or s,
// no single-letter marker.
bool rules_agree(const std::string& picture, bool time) {
    // Quotes and the era letter rule out a picture at once. The loop then checks each run of one
    // repeated letter.
    if (picture.find('\'') != std::string::npos || picture.find('g') != std::string::npos) return false;
    for (size_t i = 0; i < picture.size();) {
        char c = picture[i];
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        // Date pictures are rejected for a run of three "d" (read here as the full name), a "y"
        // run other than yy or yyyy, and an "M" run over four.
        if (!time && ((c == 'd' && run == 3) || (c == 'y' && run != 2 && run != 4) || (c == 'M' && run > 4)))
            return false;
        // Time pictures are rejected for m, s or t runs other than two, and for H or h runs over
        // two.
        if (time && (((c == 'm' || c == 's' || c == 't') && run != 2) || ((c == 'H' || c == 'h') && run > 2)))
            return false;
        // In a date picture a lead byte of the ANSI code page takes its trail byte along, so a
        // trail byte equal to a picture letter is never counted as a run.
        if (!time && static_cast<unsigned char>(c) >= 0x80 && IsDBCSLeadByte(BYTE(c))) run = 2;  // a pair
        i += run;
    }
    return true;
}

// The wide forms come out decomposed, so they are recomposed before being compared with the
// platform's precomposed text. The result is empty when folding fails.
std::wstring precomposed(const std::wstring& s) {
    wchar_t buf[128];
    int n = FoldStringW(MAP_PRECOMPOSED, s.c_str(), -1, buf, 128);
    return n > 0 ? std::wstring(buf) : std::wstring();
}

// Runs for the user's locale of this process; ctest runs it again under
// other user locales (VZ_EXPECT_LCID tells which, so a run that did not get
// its locale fails instead of passing in English).
class DtrUserLocale : public testing::Test {
protected:
    void SetUp() override {
        // VZ_EXPECT_LCID is read as hex; the user's locale must equal it before any comparison
        // runs.
        if (const char* want = getenv("VZ_EXPECT_LCID"))
            ASSERT_EQ(GetUserDefaultLCID(), LCID(strtoul(want, nullptr, 16))) << "the user locale was not set";
        // The ANSI code page goes into the locale words of the wide calls.
        code_page_ = GetACP();
    }
    UINT code_page_ = 0;
    // Six dates, including the packed range's ends and a leap day, each with its day of week set.
    // The hours cycle through 0, 9, 12, 13, 23 and 0 again, covering midnight, noon and both
    // markers.
    std::vector<SYSTEMTIME> records() const {
        std::vector<SYSTEMTIME> r;
        static const WORD hours[] = {0, 9, 12, 13, 23};
        static const SYSTEMTIME dates[] = {{2024, 3, 2, 5, 0, 5, 8, 0},   {1999, 12, 5, 31, 0, 59, 59, 0},
                                           {2000, 1, 6, 1, 0, 0, 0, 0},   {2024, 2, 4, 29, 0, 30, 1, 0},
                                           {2107, 9, 5, 30, 0, 7, 44, 0}, {1980, 11, 0, 2, 0, 10, 20, 0}};
        for (size_t i = 0; i < std::size(dates); ++i) {
            SYSTEMTIME st = dates[i];
            st.wHour = hours[i % std::size(hours)];
            r.push_back(st);
        }
        return r;
    }
};

TEST_F(DtrUserLocale, KindsMatchThePlatform) {
    static const struct {
        uint32_t kind;
        LCTYPE item;
        bool time;
        DWORD flags;
    } kinds[] = {
        {DTR_PIC_SHORTDATE, LOCALE_SSHORTDATE, false, DATE_SHORTDATE},
        {DTR_PIC_LONGDATE, LOCALE_SLONGDATE, false, DATE_LONGDATE},
        {DTR_PIC_TIME, LOCALE_STIMEFORMAT, true, 0},
        {7, LOCALE_STIMEFORMAT, true, 0},
    };
    // Counts the comparisons made, so a locale whose every picture was skipped cannot pass
    // silently.
    int compared = 0;
    for (const auto& k : kinds) {
        std::string picture = item(LOCALE_USER_DEFAULT, k.item);
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << ", picture " << picture);
        // A picture this family reads differently is reported and skipped rather than failed.
        if (!rules_agree(picture, k.time)) {
            std::cout << "picture " << picture << " follows rules this family does not share; not compared\n";
            continue;
        }
        for (const SYSTEMTIME& st : records()) {
            SCOPED_TRACE(testing::Message() << st.wYear << "-" << st.wMonth << "-" << st.wDay << " " << st.wHour);
            char expected[128], out[DTR_TEXT_MAX];
            wchar_t wexpected[128], wout[80];
            int n = k.time ? GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, expected, 128)
                           : GetDateFormatA(LOCALE_USER_DEFAULT, k.flags, &st, nullptr, expected, 128);
            ASSERT_GT(n, 0);
            // The platform count includes the terminator, as this family's count does, so the two
            // must be equal.
            EXPECT_EQ(DTR_FMT_SYSTEMTIME(k.kind, &st, out, nullptr), uint32_t(n));
            EXPECT_EQ(std::string(out), std::string(expected));
            // DTR_FMTDATE must give the same text as the short-date kind.
            if (k.kind == DTR_PIC_SHORTDATE) {
                EXPECT_EQ(DTR_FMTDATE(&st, out), uint32_t(n));
                EXPECT_EQ(std::string(out), std::string(expected));
            }
            // The UTF-16 form comes decomposed and from at most 31 bytes.
            int wn = k.time ? GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, wexpected, 128)
                            : GetDateFormatW(LOCALE_USER_DEFAULT, k.flags, &st, nullptr, wexpected, 128);
            ASSERT_GT(wn, 0);
            // Only a narrow text of at most 31 characters plus a terminator is compared, since
            // longer ones are cut in the wide form.
            if (n <= 32) {
                EXPECT_GT(DTR_FMT_SYSTEMTIMEEXW(k.kind, &st, wout, nullptr, word(LOCALE_USER_DEFAULT, code_page_)), 0u);
                EXPECT_EQ(precomposed(wout), std::wstring(wexpected));
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 0) << "no picture of this locale could be compared";
}

TEST_F(DtrUserLocale, ClockAndPackedDateTime) {
    // Only the first character of the locale's time separator is used, so the clock is always
    // eight characters.
    std::string separator = item(LOCALE_USER_DEFAULT, LOCALE_STIME).substr(0, 1);
    for (const SYSTEMTIME& st : records()) {
        SCOPED_TRACE(testing::Message() << st.wYear << "-" << st.wMonth << "-" << st.wDay << " " << st.wHour);
        char clock[16];
        // Two-digit 24-hour fields with no marker: for example "13:05:08", with 9 bytes counting
        // the terminator.
        snprintf(clock, sizeof clock, "%02u%s%02u%s%02u", st.wHour, separator.c_str(), st.wMinute,
                 separator.c_str(), st.wSecond);
        char out[DTR_TEXT_MAX];
        memset(out, '#', sizeof out);
        EXPECT_EQ(DTR_FMTTIME(&st, out), 9u);
        EXPECT_EQ(std::string(out), clock);
        EXPECT_EQ(out[9], '#');
        // Another locale formats, but the separator stays the user's.
        EXPECT_EQ(DTR_FMTTIMEEX(&st, out, kGerman), 9u);
        EXPECT_EQ(std::string(out), clock);
        wchar_t wide[40];
        // The wide form has the same eight characters as the narrow clock.
        EXPECT_EQ(DTR_FMTTIMEEXW(&st, wide, word(kJapanese, 932)), 9u);
        EXPECT_EQ(std::wstring(wide), std::wstring(clock, clock + 8));

        // The packed date-time: short date, a blank, exactly eight clock characters.
        uint32_t dt = uint32_t(st.wYear - 1980) << 25 | uint32_t(st.wMonth) << 21 | uint32_t(st.wDay) << 16 |
                      uint32_t(st.wHour) << 11 | uint32_t(st.wMinute) << 5 | st.wSecond / 2u;
        // Packing halves the seconds, so the expected text is built from a record with even
        // seconds: 59 becomes 58.
        SYSTEMTIME even = st;
        even.wSecond = WORD(st.wSecond / 2 * 2);
        char date[DTR_TEXT_MAX], even_clock[16];
        ASSERT_GT(DTR_FMTDATE(&even, date), 0u);
        ASSERT_EQ(DTR_FMTTIME(&even, even_clock), 9u);
        memset(out, '#', sizeof out);
        // The call returns a status of 0, not a length.
        ASSERT_EQ(DTR_FMT_DOSDT(dt, out), 0u);
        std::string expected = std::string(date) + " " + even_clock;
        EXPECT_EQ(std::string(out), expected);
        EXPECT_EQ(out[expected.size() + 1], '#');

        wmemset(wide, L'#', 40);
        uint32_t wn = DTR_FMT_DOSDTEXW(dt, wide, word(LOCALE_USER_DEFAULT, code_page_));
        ASSERT_GT(wn, 0u);
        // The wide text comes from at most 31 narrow bytes, so with its terminator it holds no
        // more than 32 elements.
        EXPECT_LE(wn, 32u);
        std::wstring wexpected(64, L'\0');
        // MB_COMPOSITE gives the decomposed form the call produces. The conversion's count
        // includes the terminator, which the resize drops.
        wexpected.resize(MultiByteToWideChar(code_page_, MB_COMPOSITE, expected.c_str(), -1, wexpected.data(), 64) - 1);
        EXPECT_EQ(std::wstring(wide), wexpected);
    }
}

TEST_F(DtrUserLocale, Now) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        SYSTEMTIME before, after;
        GetLocalTime(&before);
        char out[16], expected[16];
        wchar_t wide[16];
        uint32_t n = DTR_TIMEHMS(out);
        uint32_t wn = DTR_TIMEHMSEXW(wide, word(kEnglish, 1252));
        GetLocalTime(&after);
        // Retried when the second changed between the readings, since the texts would then differ.
        if (before.wSecond != after.wSecond) continue;
        ASSERT_EQ(DTR_FMTTIME(&before, expected), 9u);
        EXPECT_EQ(n, 9u);
        EXPECT_EQ(std::string(out), expected);
        EXPECT_EQ(wn, 9u);
        EXPECT_EQ(std::wstring(wide), std::wstring(expected, expected + 8));
        // A Japanese locale still gives nine bytes: the clock keeps the user's separator.
        EXPECT_EQ(DTR_TIMEHMSEX(out, kJapanese), 9u);
        return;
    }
    FAIL() << "the clock never held still";
}

// A picture is text the caller chose: whatever bytes it holds, every date
// entry point that takes one writes a bounded text and the process lives on.
// ctest runs this under a Japanese user locale too, where "\x81" leads a
// double-byte pair.
TEST_F(DtrUserLocale, PicturesCannotWriteDirectives) {
    // Each picture puts "!" right after byte 0x81. In code page 932 that makes a two-byte pair; in
    // single-byte code pages it is a "!" of its own. Either way the text must be the picture's
    // bytes and never a directive. The last picture is too long and is cut.
    static const struct {
        const char* picture;
        bool whole;  // the text is the picture itself; otherwise a cut prefix of it
    } pictures[] = {
        {"\x81!40T|", true},
        {"\x81!600T", true},
        {"\x81!D5|\x81!\\", true},
        {"\x81!\x81!\x81!\x81!\x81!\x81!\x81!\x81!\x81!600T", false},
    };
    const uint32_t locales[] = {LOCALE_USER_DEFAULT, kJapanese};
    SYSTEMTIME st = kTuesday;
    // 2024-03-05 13:05:08 packed; the 8 seconds are stored as 4.
    uint32_t packed = (2024 - 1980) << 25 | 3 << 21 | 5 << 16 | 13 << 11 | 5 << 5 | 4;
    for (const auto& p : pictures) {
        const std::string picture = p.picture;
        SCOPED_TRACE(testing::Message() << "picture " << picture);
        // The text: the picture's own bytes (or the first of them).
        auto check_text = [&](const std::string& text) {
            if (p.whole) EXPECT_EQ(text, picture);
            else EXPECT_EQ(picture.compare(0, text.size(), text), 0) << text;
        };
        // A narrow text: through its terminator, nothing past it.
        auto check = [&](const char* out, uint32_t n, size_t room) {
            // The count must be nonzero and within the bound, the terminator must sit at n - 1,
            // and every byte after it up to the buffer's end must still be '#'.
            ASSERT_GT(n, 0u);
            ASSERT_LE(n, DTR_TEXT_MAX);
            EXPECT_EQ(out[n - 1], 0);
            check_text(std::string(out, n - 1));
            for (size_t i = n; i < room; ++i) ASSERT_EQ(out[i], '#') << i;
        };
        for (uint32_t kind : {DTR_PIC_DATE, DTR_PIC_TIMEPIC}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind);
            char out[DTR_TEXT_MAX + 64];
            memset(out, '#', sizeof out);
            check(out, DTR_FMT_SYSTEMTIME(kind, &st, out, p.picture), sizeof out);
            for (uint32_t locale : locales) {
                memset(out, '#', sizeof out);
                check(out, DTR_FMT_SYSTEMTIMEEX(kind, &st, out, p.picture, locale), sizeof out);
                // UTF-16: at most twice the 32 narrow bytes.
                wchar_t wide[80];
                wmemset(wide, L'#', 80);
                // Code page 932 is used for both locales, so 0x81 always leads a pair in the wide
                // forms.
                uint32_t wn = DTR_FMT_SYSTEMTIMEEXW(kind, &st, wide, p.picture, word(locale, 932));
                ASSERT_GT(wn, 0u);
                ASSERT_LE(wn, 64u);
                EXPECT_EQ(wide[wn - 1], 0);
                for (size_t i = wn; i < 80; ++i) ASSERT_EQ(wide[i], L'#') << i;
            }
            // The formatter's directives with a picture: "!D5" reads it as a
            // date, "!D6" as a time; 8-bit and 16-bit output.
            const char* control = kind == DTR_PIC_DATE ? "[!D5]" : "[!D6]";
            // The block holds 2, the control string's address, the packed date-time and the
            // picture's address.
            uint32_t block[] = {2, uint32_t(uintptr_t(control)), packed, uint32_t(uintptr_t(p.picture))};
            memset(out, '#', sizeof out);
            uint32_t length = 0;
            ASSERT_EQ(CVT_FAO(out, &length, block), 0u);
            // The output is "[", the text, "]" and a terminator, with the terminator counted in
            // length, so the text is length - 3 bytes.
            ASSERT_GE(length, 3u);
            ASSERT_LE(length, DTR_TEXT_MAX + 2);
            EXPECT_EQ(out[0], '[');
            EXPECT_EQ(out[length - 2], ']');
            EXPECT_EQ(out[length - 1], 0);
            EXPECT_EQ(out[length], '#');
            check_text(std::string(out + 1, length - 3));
            // The same directive as a counted UTF-16 control.
            wchar_t counted[] = {6, L'[', L'!', L'D', wchar_t(control[3]), L']'};
            uint32_t wblock[] = {2, uint32_t(uintptr_t(counted)), packed, uint32_t(uintptr_t(p.picture))};
            wchar_t wide[DTR_TEXT_MAX + 64];
            wmemset(wide, L'#', DTR_TEXT_MAX + 64);
            uint32_t bytes = 0;
            ASSERT_EQ(CVT_FUO(wide, &bytes, wblock), 0u);
            ASSERT_GE(bytes, 4u);
            ASSERT_LE(bytes / 2, DTR_TEXT_MAX + 1);
            // The 16-bit output ends at the bracket with no terminator; the element after it is
            // still '#'.
            EXPECT_EQ(wide[bytes / 2 - 1], L']');
            EXPECT_EQ(wide[bytes / 2], L'#');
            std::string narrow;
            // Elements between the brackets are narrowed one by one and must equal the 8-bit text.
            for (uint32_t i = 1; i + 1 < bytes / 2; ++i) narrow += char(wide[i]);
            EXPECT_EQ(narrow, std::string(out + 1, length - 3));
        }
    }
}

// Code pages that refuse the composition flags (UTF-8, GB 18030; the ANSI
// code page of a UTF-8 system is the first) convert without them.
TEST(DtrText, WideFormsInCodePagesWithoutFlags) {
    SYSTEMTIME st = kTuesday;
    uint32_t packed = (2024 - 1980) << 25 | 3 << 21 | 5 << 16 | 13 << 11 | 5 << 5 | 4;
    for (uint32_t code_page : {65001u, 54936u}) {
        SCOPED_TRACE(code_page);
        if (!IsValidCodePage(code_page)) {
            // Wine has no GB 18030 tables: skipped there, run on Windows.
            std::cout << "code page " << code_page << " is not installed here; not tested\n";
            continue;
        }
        const uint32_t w = word(kEnglish, code_page), latin = word(kEnglish, 1252);
        wchar_t got[80], want[80];
        static const struct {
            const char* name;
            // One signature serves both the record-based and the packed entry points: each call
            // takes the record, the packed value, the locale word and the output.
            uint32_t (*call)(const SYSTEMTIME&, uint32_t, uint32_t, wchar_t*);
        } calls[] = {
            {"DTR_FMT_SYSTEMTIMEEXW",
             [](const SYSTEMTIME& st, uint32_t, uint32_t w, wchar_t* out) {
                 return DTR_FMT_SYSTEMTIMEEXW(DTR_PIC_DATE, &st, out, "dddd d MMMM yyyy", w);
             }},
            {"DTR_FMTDATEEXW", [](const SYSTEMTIME& st, uint32_t, uint32_t w, wchar_t* out) {
                 return DTR_FMTDATEEXW(&st, out, w);
             }},
            {"DTR_FMTTIMEEXW", [](const SYSTEMTIME& st, uint32_t, uint32_t w, wchar_t* out) {
                 return DTR_FMTTIMEEXW(&st, out, w);
             }},
            {"DTR_FMT_DAYEXW", [](const SYSTEMTIME& st, uint32_t, uint32_t w, wchar_t* out) {
                 return DTR_FMT_DAYEXW(&st, out, 80, w);
             }},
            {"DTR_FMT_DOSDTEXW", [](const SYSTEMTIME&, uint32_t dt, uint32_t w, wchar_t* out) {
                 return DTR_FMT_DOSDTEXW(dt, out, w);
             }},
        };
        for (const auto& c : calls) {
            SCOPED_TRACE(c.name);
            wmemset(got, L'#', 80);
            // The result under code page 1252 is the reference that the tested code page must
            // match, count and text.
            uint32_t expected = c.call(st, packed, latin, want);
            ASSERT_GT(expected, 0u);
            EXPECT_EQ(c.call(st, packed, w, got), expected);
            EXPECT_EQ(std::wstring(got), std::wstring(want));
        }
        // The clock of now: the same eight characters as its narrow text.
        for (int attempt = 0; attempt < 5; ++attempt) {
            char narrow[16];
            uint32_t n = DTR_TIMEHMS(narrow);
            uint32_t wn = DTR_TIMEHMSEXW(got, w);
            char again[16];
            DTR_TIMEHMS(again);
            // The narrow clock is read before and after the wide one; if the two differ, the
            // second moved and the attempt is repeated.
            if (strcmp(narrow, again) != 0) continue;
            ASSERT_EQ(n, 9u);
            EXPECT_EQ(wn, 9u);
            EXPECT_EQ(std::wstring(got), std::wstring(narrow, narrow + 8));
            break;
        }
    }
}

TEST(DtrText, OtherLocalesByTheirLocaleWord) {
    // The names come from the locale of the word, in its code page.
    char out[DTR_TEXT_MAX];
    // "Dienstag 5 März" in code page 1252 is 15 bytes plus the terminator.
    EXPECT_EQ(DTR_FMT_SYSTEMTIMEEX(DTR_PIC_DATE, &kTuesday, out, "dddd d MMMM", kGerman), 16u);
    EXPECT_EQ(std::string(out), "Dienstag 5 M\xe4rz");
    wchar_t wide[64];
    EXPECT_GT(DTR_FMT_SYSTEMTIMEEXW(DTR_PIC_DATE, &kTuesday, wide, "dddd d MMMM", word(kGerman, 1252)), 0u);
    // The wide form decomposes "ä" into "a" followed by U+0308.
    EXPECT_EQ(std::wstring(wide), std::wstring(L"Dienstag 5 Ma\x0308rz"));
    EXPECT_GT(DTR_FMT_SYSTEMTIMEEXW(DTR_PIC_DATE, &kTuesday, wide, "dddd", word(kJapanese, 932)), 0u);
    EXPECT_EQ(std::wstring(wide), wide_item(kJapanese, LOCALE_SDAYNAME2));
    // The Japanese markers are longer than three bytes and still written.
    EXPECT_GT(DTR_FMT_SYSTEMTIMEEXW(DTR_PIC_TIMEPIC, &kTuesday, wide, "tt h", word(kJapanese, 932)), 0u);
    // At 13:05 "tt h" gives the Japanese afternoon marker, a blank and the hour 1.
    EXPECT_EQ(std::wstring(wide), wide_item(kJapanese, LOCALE_S2359) + L" 1");
}

}  // namespace
