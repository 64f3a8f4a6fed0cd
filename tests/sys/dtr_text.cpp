// Locale texts of the date family: day names, and the texts made through the
// formatter, checked against the platform's own date and time formatting.
#include <gtest/gtest.h>
#include <vezare/dtr.h>

#include <string>

#include "vztest.h"

namespace {

constexpr uint32_t kEnglish = 0x0409, kGerman = 0x0407, kJapanese = 0x0411, kSpanish = 0x0C0A;

uint32_t word(uint32_t locale, uint32_t code_page) { return code_page << 16 | locale; }

SYSTEMTIME on(WORD dow) { return SYSTEMTIME{2024, 3, dow, 5, 13, 5, 8, 0}; }

// The platform's text of a locale item, for comparison.
std::string item(LCID locale, LCTYPE type) {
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
    static const LCTYPE items[7] = {LOCALE_SDAYNAME7, LOCALE_SDAYNAME1, LOCALE_SDAYNAME2, LOCALE_SDAYNAME3,
                                    LOCALE_SDAYNAME4, LOCALE_SDAYNAME5, LOCALE_SDAYNAME6};
    for (uint32_t locale : {kEnglish, kGerman, kJapanese}) {
        for (WORD dow = 0; dow < 7; ++dow) {
            SCOPED_TRACE(testing::Message() << std::hex << locale << " day " << dow);
            SYSTEMTIME st = on(dow);
            std::string expected = item(locale, items[dow]);
            ASSERT_FALSE(expected.empty());
            char out[40];
            memset(out, '#', sizeof out);
            EXPECT_EQ(DTR_FMT_DAYEX(&st, out, sizeof out, locale), expected.size() + 1);
            EXPECT_EQ(std::string(out), expected);
            EXPECT_EQ(out[expected.size() + 1], '#');
        }
    }
    // The user's locale by default.
    SYSTEMTIME st = on(2);
    char out[40];
    EXPECT_EQ(DTR_FMT_DAY(&st, out, sizeof out), item(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME2).size() + 1);
    EXPECT_EQ(std::string(out), item(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME2));
}

TEST(DtrDay, CapacityAndRefusals) {
    SYSTEMTIME st = on(2);  // Tuesday
    char out[16];
    memset(out, '#', sizeof out);
    EXPECT_EQ(DTR_FMT_DAYEX(&st, out, 0, kEnglish), 8u);  // the size needed, nothing written
    EXPECT_EQ(out[0], '#');
    EXPECT_EQ(DTR_FMT_DAYEX(&st, out, 7, kEnglish), 0u);  // too small: a failure
    EXPECT_EQ(DTR_FMT_DAYEX(&st, out, 8, kEnglish), 8u);
    EXPECT_EQ(out[8], '#');

    SYSTEMTIME past = on(7);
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
    EXPECT_EQ(n, precomposed.size() + 2);

    wmemset(out, L'#', 40);
    EXPECT_EQ(DTR_FMT_DAYEXW(&st, out, 3, word(kEnglish, 1252)), 0u);  // too small
    EXPECT_EQ(out[3], L'#');
    EXPECT_EQ(DTR_FMT_DAYEXW(&st, out, 0, word(kEnglish, 1252)), 8u);
    SYSTEMTIME past = on(9);
    EXPECT_EQ(DTR_FMT_DAYEXW(&past, out, 40, word(kEnglish, 1252)), 0u);
    EXPECT_EQ(DTR_FMT_DAYEXW(&st, nullptr, 40, kEnglish), 0u);
}

}  // namespace
