// The translation of pictures into control strings and argument lists, as
// data: with a locale of the test's own, so that names and their lengths are
// known exactly.
#include <gtest/gtest.h>
#include <vezare/dtr.h>

#include <string>
#include <variant>
#include <vector>

#include "sys/dtr_picture.h"

namespace {

using vz::dtr::Picture;
using vz::dtr::Translation;
using Arg = std::variant<uint32_t, std::string>;

const char* name_of(LCTYPE item) {
    static const char* const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    static const char* const abbrev[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (item >= LOCALE_SDAYNAME1 && item <= LOCALE_SDAYNAME7) return days[item - LOCALE_SDAYNAME1];
    if (item >= LOCALE_SMONTHNAME1 && item <= LOCALE_SMONTHNAME12) return months[item - LOCALE_SMONTHNAME1];
    if (item >= LOCALE_SABBREVMONTHNAME1 && item <= LOCALE_SABBREVMONTHNAME12)
        return abbrev[item - LOCALE_SABBREVMONTHNAME1];
    if (item == LOCALE_S1159) return "AM";
    if (item == LOCALE_S2359) return "PM";
    return nullptr;
}

// Behaves as GetLocaleInfoA does: fails when the text does not fit.
int fake_info(LCID, LCTYPE item, char* buf, int capacity) {
    const char* s = name_of(item);
    if (!s || int(strlen(s)) + 1 > capacity) return 0;
    strcpy(buf, s);
    return int(strlen(s)) + 1;
}

// Every name 40 characters long: more than a name may hold.
int long_info(LCID, LCTYPE item, char* buf, int capacity) {
    std::string s(40, 'n');
    if (int(s.size()) + 1 > capacity) return 0;
    strcpy(buf, s.c_str());
    return int(s.size()) + 1;
}

SYSTEMTIME record(WORD y, WORD mo, WORD dow, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0) {
    return SYSTEMTIME{y, mo, dow, d, h, mi, s, 0};
}

const SYSTEMTIME kTuesday = record(2024, 3, 2, 5, 13, 5, 8);

struct Case {
    const char* picture;
    Picture as;
    SYSTEMTIME st;
    const char* control;
    std::vector<Arg> args;
    UINT code_page = 1252;
};

void check(const Case& c, vz::dtr::LocaleInfoFn info = fake_info) {
    Translation t;
    memset(&t, 0xCC, sizeof t);
    vz::dtr::translate(c.picture, c.as, c.st, 0x0409, c.code_page, info, &t);
    EXPECT_EQ(std::string(t.control), c.control);
    EXPECT_LE(strlen(t.control), vz::dtr::kControlMax);
    EXPECT_LT(t.longest, vz::dtr::kTextMax);
    EXPECT_EQ(reinterpret_cast<const char*>(uintptr_t(t.block[1])), t.control);
    ASSERT_EQ(t.count(), c.args.size());
    for (size_t i = 0; i < c.args.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "argument " << i);
        if (auto* n = std::get_if<uint32_t>(&c.args[i])) {
            EXPECT_EQ(t.arg(i), *n);
        } else {
            const char* text = reinterpret_cast<const char*>(uintptr_t(t.arg(i)));
            EXPECT_EQ(text, t.names[i]);  // the text lives in the translation
            EXPECT_EQ(std::string(text), std::get<std::string>(c.args[i]));
        }
    }
}

TEST(DtrPicture, DatePictures) {
    const Case cases[] = {
        {"M/d/yyyy", Picture::date, kTuesday, "!UB/!UB/!4UW", {3u, 5u, 2024u}},
        {"dddd, MMMM dd, yyyy", Picture::date, kTuesday, "!AZ, !AZ !2ZB, !4UW",
         {std::string("Tuesday"), std::string("March"), 5u, 2024u}},
        {"d/M/yy", Picture::date, kTuesday, "!UB/!UB/!2ZB", {5u, 3u, 24u}},
        {"dd.MM.yyyy", Picture::date, kTuesday, "!2ZB.!2ZB.!4UW", {5u, 3u, 2024u}},
        {"ddd d MMM", Picture::date, kTuesday, "!AZ !UB !AZ", {std::string("Tuesday"), 5u, std::string("Mar")}},
        {"ddddd", Picture::date, record(2024, 3, 0, 3), "!AZ", {std::string("Sunday")}},
        // Runs that write nothing.
        {"yyy-MMMMM-y-yyyyy", Picture::date, kTuesday, "---", {}},
        // Letters of the other kind, capitals and quotes are text.
        {"'D' Y h 'de' d", Picture::date, kTuesday, "'D' Y h '!UBe' !UB", {5u, 5u}},
        {"", Picture::date, kTuesday, "", {}},
        // A "!" of the picture is a written character, never a directive.
        {"d!M!!AZ", Picture::date, kTuesday, "!UB!1.33F!UB!1.33F!1.33FAZ", {5u, 3u}},
        // Fields the tables cannot name give empty names.
        {"dddd MMM MMMM", Picture::date, record(2024, 13, 7, 1), "!AZ !AZ !AZ",
         {std::string(), std::string(), std::string()}},
        {"MMMM", Picture::date, record(2024, 0, 0, 1), "!AZ", {std::string()}},
        // Numbers go to the formatter whole; it keeps the digits it shows.
        {"yy yyyy", Picture::date, record(65535, 1, 0, 1), "!2ZB !4UW", {35u, 65535u}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << i << ": " << cases[i].picture);
        check(cases[i]);
    }
}

TEST(DtrPicture, TimePictures) {
    const Case cases[] = {
        {"h:mm tt", Picture::time, record(2024, 3, 2, 5, 0, 5), "!UB:!2ZB !AZ", {12u, 5u, std::string("AM")}},
        {"hh:mm tt", Picture::time, record(2024, 3, 2, 5, 12, 0), "!2ZB:!2ZB !AZ", {12u, 0u, std::string("PM")}},
        {"h tt", Picture::time, record(2024, 3, 2, 5, 23, 0), "!UB !AZ", {11u, std::string("PM")}},
        {"h tt", Picture::time, record(2024, 3, 2, 5, 11, 0), "!UB !AZ", {11u, std::string("AM")}},
        {"H:m", Picture::time, kTuesday, "!UB:", {13u}},
        {"HH:mm:ss", Picture::time, kTuesday, "!2ZB:!2ZB:!2ZB", {13u, 5u, 8u}},
        {"HHH hhh mmm sss t ttt", Picture::time, kTuesday, "     ", {}},
        // Date letters are text in a time picture.
        {"d H", Picture::time, kTuesday, "d !UB", {13u}},
        {"H!m", Picture::time, kTuesday, "!UB!1.33F", {13u}},
        // An hour past the day has no marker.
        {"tt", Picture::time, record(2024, 3, 2, 5, 24, 0), "!AZ", {std::string()}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << i << ": " << cases[i].picture);
        check(cases[i]);
    }
}

TEST(DtrPicture, DoubleByteCharactersStayText) {
    const Case cases[] = {
        // A trail byte that looks like a picture letter belongs to its lead byte.
        {"\x88" "d d", Picture::date, kTuesday, "\x88" "d !UB", {5u}, 932},
        {"yyyy\x94NM\x8c\x8e" "d\x93\xfa" "dddd", Picture::date, kTuesday,
         "!4UW\x94N!UB\x8c\x8e!UB\x93\xfa!AZ", {2024u, 3u, 5u, std::string("Tuesday")}, 932},
        {"H\x88mm", Picture::time, kTuesday, "!UB\x88m", {13u}, 932},
        // In a single-byte code page a high byte is one character.
        {"\xe9" "d", Picture::date, kTuesday, "\xe9!UB", {5u}, 1252},
        // A lead byte at the end of the picture goes alone; the walk stops at
        // the terminator.
        {"d\x88", Picture::date, kTuesday, "!UB\x88", {5u}, 932},
        // A trail byte "!" is written as a "!", never read as a directive.
        {"\x81!40T|", Picture::date, kTuesday, "\x81!1.33F40T|", {}, 932},
        {"\x81!600T", Picture::date, kTuesday, "\x81!1.33F600T", {}, 932},
        {"\x81!D5", Picture::date, kTuesday, "\x81!1.33FD5", {}, 932},
        // A pair whose escaped form does not fit is left out whole.
        {"\x81!\x81!\x81!\x81!\x81!", Picture::date, kTuesday, "\x81!1.33F\x81!1.33F\x81!1.33F\x81!1.33F", {}, 932},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        check(cases[i]);
    }
}

TEST(DtrPicture, LongPicturesAreCutAtTheirBounds) {
    const std::string x40(40, 'x'), x30(30, 'x');
    const std::string pair30 = x30 + "\x88" "d", x31(31, 'x'), x27(27, 'x'), bang28 = x27 + "!";
    const Case cases[] = {
        // Eight fields and seven blanks fill the 31 characters exactly.
        {"d d d d d d d d d", Picture::date, kTuesday, "!UB !UB !UB !UB !UB !UB !UB !UB",
         {5u, 5u, 5u, 5u, 5u, 5u, 5u, 5u}},
        // The seventh four-character directive would pass 31.
        {"dd.dd.dd.dd.dd.dd.dd.dd", Picture::date, kTuesday, "!2ZB.!2ZB.!2ZB.!2ZB.!2ZB.!2ZB.",
         {5u, 5u, 5u, 5u, 5u, 5u}},
        // Nine fields of three characters: the ninth finds no argument slot.
        {"dddMMMdddMMMdddMMMdddMMMddd", Picture::date, kTuesday, "!AZ!AZ!AZ!AZ!AZ!AZ!AZ!AZ",
         {std::string("Tuesday"), std::string("Mar"), std::string("Tuesday"), std::string("Mar"),
          std::string("Tuesday"), std::string("Mar"), std::string("Tuesday"), std::string("Mar")}},
        {x40.c_str(), Picture::date, kTuesday, x31.c_str(), {}},
        // A pair that would not fit whole is left out whole.
        {pair30.c_str(), Picture::date, kTuesday, x30.c_str(), {}, 932},
        // So is a "!" whose six-character form would not fit.
        {bang28.c_str(), Picture::time, kTuesday, x27.c_str(), {}},
        // Nothing past the cut is read: text after it does not matter.
        {"HH:mm:ss HH:mm:ss HH:mm:ss", Picture::time, kTuesday, "!2ZB:!2ZB:!2ZB !2ZB:!2ZB:!2ZB ",
         {13u, 5u, 8u, 13u, 5u, 8u}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        check(cases[i]);
    }
}

TEST(DtrPicture, NamesTooLongForTheirBufferAreEmpty) {
    check({"dddd MMMM MMM", Picture::date, kTuesday, "!AZ !AZ !AZ", {std::string(), std::string(), std::string()}},
          long_info);
    check({"h tt", Picture::time, kTuesday, "!UB !AZ", {1u, std::string()}}, long_info);
}

TEST(DtrPicture, CutNeverSplitsAPair) {
    static const struct {
        const char* text;
        size_t capacity;
        UINT code_page;
        const char* expected;
    } cases[] = {
        {"abcdef", 4, 1252, "abc"},
        {"abc", 4, 1252, "abc"},
        {"ab\x88" "dx", 4, 932, "ab"},
        {"ab\x88" "dx", 5, 932, "ab\x88" "d"},
        {"\xe9\xe9\xe9", 3, 1252, "\xe9\xe9"},
        {"a\x88", 4, 932, "a\x88"},  // a lone lead byte at the end is a character
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        char out[8];
        memset(out, '#', sizeof out);
        const auto& c = cases[i];
        uint32_t n = vz::dtr::copy_cut(c.text, strlen(c.text), out, c.capacity, c.code_page);
        EXPECT_EQ(std::string(out), c.expected);
        EXPECT_EQ(n, strlen(c.expected) + 1);
        EXPECT_EQ(out[c.capacity], '#');
    }
    char out[2] = {'#', '#'};
    EXPECT_EQ(vz::dtr::copy_cut("abc", 3, out, 0, 1252), 0u);
    EXPECT_EQ(out[0], '#');
}

}  // namespace
