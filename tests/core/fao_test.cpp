// The formatter: every directive through both CVT_FAO (8-bit) and CVT_FUO
// (16-bit) from one table, the places where the two differ, the variadic
// entry points, errors and faults, and a call nested inside a directive.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <math.h>

#include <string>
#include <vector>

#include "core/fao.h"
#include "vztest.h"

namespace {

using Args = std::vector<uint32_t>;

template <class T> uint32_t addr(const T* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

constexpr char kPoison8 = char(0xCC);
constexpr wchar_t kPoison16 = 0xCCCC;

// What a call left: its result, everything written before the untouched
// poison, and the length (0xDEADBEEF when not stored).
template <class C> struct Out {
    uint32_t result;
    std::basic_string<C> text;
    uint32_t length;
};
using Out8 = Out<char>;
using Out16 = Out<wchar_t>;

// Runs CVT_FAO or CVT_FUO on a poisoned buffer with an argument block.
template <class C> Out<C> run(uint32_t(VZ_CALL* entry)(C*, uint32_t*, const uint32_t*), const C* control,
                              const Args& args, C poison) {
    std::vector<uint32_t> block{uint32_t(args.size()), addr(control)};
    block.insert(block.end(), args.begin(), args.end());
    std::vector<C> buf(4096, poison);
    uint32_t length = 0xDEADBEEF;
    uint32_t r = entry(buf.data(), &length, block.data());
    size_t n = 0;
    while (n < buf.size() && buf[n] != poison) ++n;
    return {r, std::basic_string<C>(buf.data(), n), length};
}

Out8 fao(const char* control, const Args& args) { return run(CVT_FAO, control, args, kPoison8); }

std::wstring widen(const std::string& s) {
    std::wstring w;
    for (char c : s) w += wchar_t(uint8_t(c));
    return w;
}

// A counted 16-bit string of ASCII text (each byte widened).
std::wstring counted(const std::string& s) { return wchar_t(s.size() + 1) + widen(s); }

Out16 fuo_counted(const std::wstring& control, const Args& args) {
    return run(CVT_FUO, control.c_str(), args, kPoison16);
}
Out16 fuo(const char* control, const Args& args) { return fuo_counted(counted(control), args); }

// ---- argument data the cases point at ----------------------------------------

const uint32_t kU32 = 77;
const uint8_t kBytes[] = {0xFE, 0x01, 0x02, 0x03};
const int16_t kMinus2 = -2;
const uint32_t kWidth4 = 4;
const int64_t kQ1 = -1234567890123LL;
const int64_t kQ2 = -42;
const int64_t kQ3 = 0x0123456789ABCDEFLL;
const int64_t kQMin = INT64_MIN;
const int64_t kQ4 = 999999999999999999LL;
const float kF15 = 1.5f, kFThird = 1.0f / 3, kFTenth = 0.1f, kFBig = 1234567.5f;
const double kD2345 = 2.345, kDHalf = 0.5, kDm3 = -3, kD0 = 0, kDTenth = 0.1, kD123 = 123.456, kD1e20 = 1e20,
             kD2 = 2.0, kDPi = 3.14159, kDThird = 1.0 / 3, kD1234567 = 1234567.891, kD004 = 0.04, kDm004 = -0.04,
             kDInf = HUGE_VAL, kDNegZero = -0.0, kDTiny = 1e-300, kD27 = 2.7;
const char kCounted[] = "\x04" "abc";
const char kCountedZero[] = "\x00" "abc";
const struct { uint32_t len; const char* text; } kDesc = {3, "xyz12"}, kDescEmpty = {0, nullptr};
const wchar_t kWide[] = L"wide";
const wchar_t kWideCounted[] = L"\x0003hi";
const struct { uint32_t len; const wchar_t* text; } kWideDesc = {2, L"ok!"};
const uint8_t kGuid[16] = {0x67, 0x45, 0x23, 0x01, 0xAB, 0x89, 0xEF, 0xCD,
                           0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

struct Case {
    const char* control;
    Args args;
    const char* text;  // the output; for errors what was written before
    uint32_t result;
};

// Behaviour shared by both widths: the 16-bit formatter gives the same text
// widened, with its length in bytes and no terminator.
const std::vector<Case>& shared_cases() {
    static const std::vector<Case> cases = {
        // Literal text, line ends, tabs, fills.
        {"plain text", {}, "plain text", 0},
        {"", {}, "", 0},
        {"!TLines: !UL!\\", {120}, "\tLines: 120\r\n", 0},
        {"!3T|!2\\|!\\", {}, "\t\t\t|\r\n\r\n|\r\n", 0},
        {"!10.45F", {}, "----------", 0},
        {"a!F!0.66Fb", {}, "ab", 0},  // no width: nothing
        {"!5.#F", {'*'}, "*****", 0},
        // Unsigned, signed, zero-filled, hexadecimal; widths and alignment.
        {"!UL", {0xFFFFFFFF}, "4294967295", 0},
        {"!UL", {0}, "0", 0},
        {"!UW", {0x12345}, "9029", 0},
        {"!UB", {0x1FF}, "255", 0},
        {"!SB", {0xFF}, "-1", 0},
        {"!SW", {0x8000}, "-32768", 0},
        {"!SW", {0x17FFF}, "32767", 0},
        {"!SL", {0x80000000}, "-2147483648", 0},
        {"!8UL|", {42}, "42      |", 0},
        {"!-8UL|", {42}, "      42|", 0},
        {"!-UL|", {5}, "5|", 0},
        {"!8ZL", {42}, "00000042", 0},
        {"!-8ZL", {42}, "00000042", 0},
        {"!ZB", {0x107}, "7", 0},
        {"!2UL", {12345}, "12", 0},
        {"!2ZL", {12345}, "12", 0},
        {"!4SL", {uint32_t(-12345)}, "-123", 0},
        {"!XW", {0x1F}, "001F", 0},
        {"!XB", {0xABC}, "BC", 0},
        {"!XL", {0xDEADBEEF}, "DEADBEEF", 0},
        {"!10XL|", {0xABCDEF}, "00ABCDEF  |", 0},
        {"!-10XW|", {0xABCDEF}, "      CDEF|", 0},
        // Widths from the arguments.
        {"!#UL|", {5, 42}, "42   |", 0},
        {"!#UL|", {uint32_t(-5), 42}, "   42|", 0},
        {"!#&UL|", {addr(&kWidth4), 7}, "7   |", 0},
        {"!#ZL", {3, 7}, "007", 0},
        // Indirect values: the argument is the address of a value of the size.
        {"!@UL", {addr(&kU32)}, "77", 0},
        {"!@UB", {addr(kBytes)}, "254", 0},
        {"!@XW", {addr(kBytes)}, "01FE", 0},
        {"!@SW", {addr(&kMinus2)}, "-2", 0},
        // Reusing and skipping arguments.
        {"!UL!<!XL", {255}, "255000000FF", 0},
        {"!LD!UL", {1, 2}, "2", 0},
        {"!UL-!<!<!UL", {1}, "", VZ_E_PARAM},  // partial text checked separately
        // 64-bit values (always by address).
        {"!UQ", {addr(&kQ1)}, "-1234567890123", 0},
        {"!SQ", {addr(&kQMin)}, "-9223372036854775808", 0},
        {"!SQ", {addr(&kQ4)}, "999999999999999999", 0},
        {"!8ZQ", {addr(&kQ2)}, "-0000042", 0},
        {"!XQ", {addr(&kQ3)}, "0123456789ABCDEF", 0},
        {"!-20XQ|", {addr(&kQ3)}, "    0123456789ABCDEF|", 0},
        // Strings.
        {"<!AZ>", {addr("hello")}, "<hello>", 0},
        {"<!8AZ>", {addr("hello")}, "<hello   >", 0},
        {"<!-8AZ>", {addr("hello")}, "<   hello>", 0},
        {"<!3AZ>", {addr("hello")}, "<hel>", 0},
        {"<!AZ>", {addr("")}, "<>", 0},
        {"<!AC>", {addr(kCounted)}, "<abc>", 0},
        {"<!5AC>", {addr(kCounted)}, "<abc  >", 0},
        {"<!AD>", {addr(&kDesc)}, "<xyz>", 0},
        {"<!AD>", {addr(&kDescEmpty)}, "<>", 0},
        {"<!WZ>", {addr(kWide)}, "<wide>", 0},
        {"<!-6WZ>", {addr(kWide)}, "<  wide>", 0},
        {"<!WC>", {addr(kWideCounted)}, "<hi>", 0},
        {"<!WD>", {addr(&kWideDesc)}, "<ok>", 0},
        // Reals.
        {"!0.2RD", {addr(&kD2345)}, "2.35", 0},
        {"!RD", {addr(&kDHalf)}, ".5", 0},
        {"!RD", {addr(&kDm3)}, "-3", 0},
        {"!RD", {addr(&kD0)}, "0", 0},
        {"!RD", {addr(&kDNegZero)}, "0", 0},
        {"!RD", {addr(&kDTenth)}, ".1", 0},
        {"!RD", {addr(&kD27)}, "2.7", 0},
        {"!RD", {addr(&kD123)}, "123.456", 0},
        {"!RD", {addr(&kDThird)}, ".3333333333333333", 0},
        {"!RD", {addr(&kD1234567)}, "1234567.891", 0},
        {"!RD", {addr(&kD1e20)}, "100000000000000000000", 0},
        {"!RD", {addr(&kDInf)}, "INF", 0},
        {"!RD", {addr(&kDTiny)}, "0", 0},
        {"!5.2RD", {addr(&kD2)}, "2    ", 0},
        {"!8.1RD|", {addr(&kDPi)}, "3.1     |", 0},
        {"!-8.1RD|", {addr(&kDPi)}, "     3.1|", 0},
        {"!3.4RD", {addr(&kDPi)}, "3.1", 0},
        {"!1.1RD", {addr(&kD004)}, "0", 0},
        {"!1.1RD", {addr(&kDm004)}, "0", 0},
        {"!1.#RD", {2, addr(&kD2345)}, "2", 0},
        {"!5.#RD", {2, addr(&kD2345)}, "2.35 ", 0},
        {"!RS", {addr(&kF15)}, "1.5", 0},
        {"!RS", {addr(&kFThird)}, ".3333333", 0},
        {"!RS", {addr(&kFTenth)}, ".1", 0},
        {"!RS", {addr(&kFBig)}, "1234567", 0},
        // GUID.
        {"!G", {addr(kGuid)}, "{01234567-89AB-CDEF-0123456789ABCDEF}", 0},
        {"!40G", {addr(kGuid)}, "{01234567-89AB-CDEF-0123456789ABCDEF}", 0},  // not aligned
        // Choice construct.
        {"!1%Cone%2Ctwo%Emany%F.", {1}, "one.", 0},
        {"!1%Cone%2Ctwo%Emany%F.", {2}, "two.", 0},
        {"!1%Cone%2Ctwo%Emany%F.", {7}, "many.", 0},
        {"!1%Cone%2Ctwo%F.", {7}, ".", 0},
        {"!1%Ca%1Cb%F", {1}, "a", 0},
        {"!%Czero%1Cone%F", {0}, "zero", 0},
        {"!-1%Cminus%1Cplus%F", {uint32_t(-1)}, "minus", 0},
        {"!1%Cone%-2Cneg%F", {uint32_t(-2)}, "neg", 0},
        {"!0%Ca!%b!!c%F", {0}, "a%b!c", 0},
        {"!0%C!%!%%1C!%%E!%%F", {1}, "%", 0},
        {"!1@%Cone%Eother%F", {addr(&kU32)}, "other", 0},
        {"!#%Cyes%Eno%F", {3, 3}, "yes", 0},
        // Mask construct.
        {"!%M%1Xodd%1Neven%F", {3}, "odd", 0},
        {"!%M%1Xodd%1Neven%F", {4}, "even", 0},
        {"!%Mignored%3Mboth%1Xany%4Nno4%F", {3}, "bothanyno4", 0},
        {"!%Mignored%3Mboth%1Xany%4Nno4%F", {1}, "anyno4", 0},
        {"!%Mignored%3Mboth%1Xany%4Nno4%F", {4}, "", 0},
        {"!%M%0FF00Mhigh%F", {0xFF00}, "high", 0},  // a mask starting with F takes a leading 0
        // "%F" ends the construct right after the F, whatever follows it.
        {"!%M%1Xa%F1 item", {1}, "a1 item", 0},
        {"!%M%1Xodd%FMore", {3}, "oddMore", 0},
        {"!%M%1Xodd%FXmas", {1}, "oddXmas", 0},
        {"!%M%1Nodd%FF00Mhigh", {1}, "F00Mhigh", 0},
        {"!%M%1Xa!%%2Qb", {1}, "a%Qb", 0},        // another letter ends the construct
        {"!@%M%1Xodd%F", {addr(&kU32)}, "odd", 0},
        // Errors: what was written before stays, unterminated.
        {"ab!UL!UL", {5}, "ab5", VZ_E_PARAM},
        {"ab!Q", {}, "ab", VZ_E_PARAM},
        {"ab!UK", {5}, "ab", VZ_E_PARAM},
        {"ab!U", {5}, "ab", VZ_E_PARAM},
        {"ab!", {}, "ab", VZ_E_PARAM},
        {"ab!8", {}, "ab", VZ_E_PARAM},
        {"ab!\x01", {}, "ab", VZ_E_PARAM},
        {"ab!ul", {5}, "ab", VZ_E_PARAM},
        {"ab!LX", {5}, "ab", VZ_E_PARAM},
        {"ab!LD", {}, "ab", VZ_E_PARAM},
        {"ab!RQ", {addr(&kD0)}, "ab", VZ_E_PARAM},
        {"ab!AQ", {addr("x")}, "ab", VZ_E_PARAM},
        {"ab!D7", {0}, "ab", VZ_E_PARAM},
        {"ab!%X", {0}, "ab", VZ_E_PARAM},
        {"ab!<!UL", {5}, "ab", VZ_E_PARAM},
        {"ab!#UL", {}, "ab", VZ_E_PARAM},
        {"ab!#UL", {5}, "ab", VZ_E_PARAM},
        {"ab!#&UL", {100, 5}, "ab", VZ_E_PARAM},
        {"ab!@UL", {100}, "ab", VZ_E_PARAM},
        {"ab!AZ", {0}, "ab", VZ_E_PARAM},
        {"ab!AC", {addr(kCountedZero)}, "ab", VZ_E_PARAM},
        {"ab!G", {0}, "ab", VZ_E_PARAM},
        {"ab!UQ", {5}, "ab", VZ_E_PARAM},
        {"ab!1%Cone", {1}, "abone", VZ_E_PARAM},
        {"ab!1%Cone%", {1}, "abone", VZ_E_PARAM},
        {"ab!1%Cone%2Xtwo%F", {1}, "abone", VZ_E_PARAM},
        {"ab!1%Cone%Eelse%2Cx%F", {3}, "abelse", VZ_E_PARAM},
        {"ab!1%Cone%2C", {2}, "ab", VZ_E_PARAM},
        {"ab!1%Ca!", {1}, "aba", VZ_E_PARAM},
        {"ab!%M%1Xa", {1}, "aba", VZ_E_PARAM},
        {"ab!%M%1Xa%12", {1}, "aba", VZ_E_PARAM},
        {"ab!%Mnever closed", {1}, "ab", VZ_E_PARAM},
    };
    return cases;
}

TEST(Fao, SharedTableIn8Bit) {
    const auto& cases = shared_cases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << c.control);
        if (std::string(c.control) == "!UL-!<!<!UL") continue;  // checked below
        Out8 o = fao(c.control, c.args);
        EXPECT_EQ(o.result, c.result);
        if (c.result == 0) {
            // The text, then exactly one terminator.
            ASSERT_GE(o.text.size(), 1u);
            EXPECT_EQ(o.text.back(), '\0');
            EXPECT_EQ(o.text.substr(0, o.text.size() - 1), c.text);
            EXPECT_EQ(o.length, uint32_t(strlen(c.text) + 1));
        } else {
            EXPECT_EQ(o.text, c.text);  // unterminated: the poison follows
            EXPECT_EQ(o.length, 0xDEADBEEFu);
        }
    }
}

TEST(Fao, SharedTableIn16Bit) {
    const auto& cases = shared_cases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << c.control);
        if (std::string(c.control) == "!UL-!<!<!UL") continue;
        Out16 o = fuo(c.control, c.args);
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(o.text, widen(c.text));
        EXPECT_EQ(o.length, c.result ? 0xDEADBEEFu : uint32_t(strlen(c.text) * 2));
    }
}

TEST(Fao, SteppingBackBeforeTheFirstArgumentFails) {
    Out8 o = fao("!UL-!<!<!UL", {1});
    EXPECT_EQ(o.result, VZ_E_PARAM);
    EXPECT_EQ(o.text, "1-");
}

// The differences of the 16-bit formatter, side by side.
TEST(Fao, WidthsDiffer) {
    struct {
        const char* control;
        Args args;
        const char* text8;
        uint32_t result8;
        const char* text16;
        uint32_t result16;
    } cases[] = {
        // A precision without a width: accepted by the 8-bit formatter only.
        {"x!.2RD", {addr(&kD2345)}, "x2.35", 0, "x", VZ_E_PARAM},
        {"x!.4F", {}, "x", 0, "x", VZ_E_PARAM},
        {"x!-.2RD", {addr(&kD2345)}, "x2.35", 0, "x", VZ_E_PARAM},
        {"x!0.2RD", {addr(&kD2345)}, "x2.35", 0, "x2.35", 0},
        {"x!#.2RD", {0, addr(&kD2345)}, "x2.35", 0, "x2.35", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        Out8 a = fao(c.control, c.args);
        EXPECT_EQ(a.result, c.result8);
        EXPECT_EQ(a.text, c.result8 ? std::string(c.text8) : std::string(c.text8) + '\0');
        Out16 w = fuo(c.control, c.args);
        EXPECT_EQ(w.result, c.result16);
        EXPECT_EQ(w.text, widen(c.text16));
    }
}

TEST(Fao, SixteenBitTextAndDirectiveUnits) {
    const wchar_t cyr[] = L"\x0416\x0436";
    struct {
        std::wstring control;  // counted
        Args args;
        std::wstring text;
        uint32_t result;
    } cases[] = {
        // Text units above 255 are copied; W strings are copied unchanged.
        {L"\x0006\x0416!UL\x0436", {5}, L"\x0416" L"5\x0436", 0},
        {counted("<!WZ>"), {addr(cyr)}, L"<\x0416\x0436>", 0},
        {counted("<!-4WZ>"), {addr(cyr)}, L"<  \x0416\x0436>", 0},
        // A strings widen each byte, without a code page.
        {counted("<!AZ>"), {addr("caf\xE9")}, L"<caf\x00E9>", 0},
        // The text ends at its count, not at a zero unit.
        {std::wstring(L"\x0004" L"a\0b", 4), {}, std::wstring(L"a\0b", 3), 0},
        {std::wstring(L"\x0003" L"ab!UL", 6), {5}, L"ab", 0},
        {L"\x0001", {}, L"", 0},
        // A directive or qualifier unit above 255 is refused.
        {L"\x0004" L"a!\x0155", {}, L"a", VZ_E_PARAM},
        {L"\x0005" L"a!U\x0142", {5}, L"a", VZ_E_PARAM},
        {L"\x0005" L"a!U\x014C", {5}, L"a", VZ_E_PARAM},  // 0x14C: low byte "L"
        // A control string that is not a counted string.
        {std::wstring(L"\x0000" L"abc", 4), {}, L"", VZ_E_PARAM},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Out16 o = fuo_counted(cases[i].control, cases[i].args);
        EXPECT_EQ(o.result, cases[i].result);
        EXPECT_EQ(o.text, cases[i].text);
        EXPECT_EQ(o.length, cases[i].result ? 0xDEADBEEFu : uint32_t(cases[i].text.size() * 2));
    }
}

// The 8-bit formatter converts 16-bit text with the user's ANSI code page, at
// most 260 bytes of it.
TEST(Fao, WideTextConvertsWithTheUserCodePage) {
    DWORD cp = 0;
    ASSERT_TRUE(GetLocaleInfoA(GetUserDefaultLCID(), LOCALE_RETURN_NUMBER | LOCALE_IDEFAULTANSICODEPAGE,
                               reinterpret_cast<LPSTR>(&cp), sizeof(cp)));
    const wchar_t text[] = L"caf\x00E9 \x0416";
    char expect[32];
    int n = WideCharToMultiByte(cp, 0, text, -1, expect, sizeof(expect), nullptr, nullptr);
    ASSERT_GT(n, 0);
    Out8 o = fao("!WZ", {addr(text)});
    EXPECT_EQ(o.result, 0u);
    EXPECT_EQ(o.text, std::string(expect, size_t(n)));

    std::wstring longer(300, L'a');
    o = fao("!WZ|", {addr(longer.c_str())});
    EXPECT_EQ(o.text, std::string(260, 'a') + "|" + '\0');
    o = fao("!270WZ|", {addr(longer.c_str())});
    EXPECT_EQ(o.text, std::string(260, 'a') + std::string(10, ' ') + "|" + '\0');
}

TEST(Fao, VariadicEntryPoints) {
    char buf[64];
    memset(buf, kPoison8, sizeof(buf));
    uint32_t len = 0;
    EXPECT_EQ(CVT_FAOV(buf, &len, 3, "!TLines: !UL, !-4XB, !AZ!\\", 120u, 0xABu, "end"), 0u);
    EXPECT_STREQ(buf, "\tLines: 120,   AB, end\r\n");
    EXPECT_EQ(len, 25u);
    EXPECT_EQ(buf[25], kPoison8);

    // Fewer arguments than directives: 87, nothing terminated.
    memset(buf, kPoison8, sizeof(buf));
    len = 0;
    EXPECT_EQ(CVT_FAOV(buf, &len, 1, "!UL !UL", 1u, 2u), VZ_E_PARAM);
    EXPECT_EQ(std::string(buf, 3), "1 " + std::string(1, kPoison8));
    EXPECT_EQ(len, 0u);

    std::wstring control = counted("!UL=!XW");
    wchar_t wbuf[16];
    std::fill(std::begin(wbuf), std::end(wbuf), kPoison16);
    EXPECT_EQ(CVT_FUOV(wbuf, &len, 2, control.c_str(), 7u, 0xBEEFu), 0u);
    EXPECT_EQ(len, 12u);
    EXPECT_EQ(std::wstring(wbuf, 6), L"7=BEEF");
    EXPECT_EQ(wbuf[6], kPoison16);

    // Into a counted string: first unit units + 1, a zero unit after the text.
    std::fill(std::begin(wbuf), std::end(wbuf), kPoison16);
    EXPECT_EQ(CVT_FUOVC(wbuf, 2, control.c_str(), 7u, 0xBEEFu), 0u);
    EXPECT_EQ(wbuf[0], 7);
    EXPECT_EQ(std::wstring(wbuf + 1, 6), L"7=BEEF");
    EXPECT_EQ(wbuf[7], 0);
    EXPECT_EQ(wbuf[8], kPoison16);
    std::fill(std::begin(wbuf), std::end(wbuf), kPoison16);
    EXPECT_EQ(CVT_FUOVC(wbuf, 0, control.c_str()), VZ_E_PARAM);
    EXPECT_EQ(wbuf[0], kPoison16);
}

TEST(Fao, RefusedAddressesAndFaults) {
    char buf[64];
    uint32_t len = 0;
    const char* bad = static_cast<const char*>(vztest::unreadable_address());
    uint32_t block[] = {1, addr("!UL"), 5};
    EXPECT_EQ(CVT_FAO(reinterpret_cast<char*>(100), &len, block), VZ_E_PARAM);
    EXPECT_EQ(CVT_FAO(buf, reinterpret_cast<uint32_t*>(100), block), VZ_E_PARAM);
    EXPECT_EQ(CVT_FAO(buf, &len, reinterpret_cast<const uint32_t*>(100)), VZ_E_PARAM);
    EXPECT_EQ(CVT_FAOV(buf, &len, 0, reinterpret_cast<const char*>(100)), VZ_E_PARAM);
    uint32_t low_control[] = {0, 100};
    EXPECT_EQ(CVT_FAO(buf, &len, low_control), VZ_E_PARAM);
    EXPECT_EQ(CVT_FUO(reinterpret_cast<wchar_t*>(buf), &len, low_control), VZ_E_PARAM);

    // Faults in the control string, a string, a 64-bit value, a GUID, a
    // descriptor's text, the block itself: the call returns the fault code.
    struct {
        const char* control;
        Args args;
    } faults[] = {
        {"!AZ", {addr(bad)}}, {"!UQ", {addr(bad)}}, {"!G", {addr(bad)}}, {"!@UL", {addr(bad)}},
        {"!RD", {addr(bad)}}, {"!WZ", {addr(bad)}}, {"!#&UL", {addr(bad), 1}},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.control);
        EXPECT_EQ(fao(f.control, f.args).result, VZ_E_FAULT);
        EXPECT_EQ(fuo(f.control, f.args).result, VZ_E_FAULT);
    }
    struct { uint32_t len; const char* text; } desc = {4, bad};
    EXPECT_EQ(fao("!AD", {addr(&desc)}).result, VZ_E_FAULT);
    EXPECT_EQ(CVT_FAOV(buf, &len, 0, bad), VZ_E_FAULT);
    EXPECT_EQ(CVT_FAO(buf, &len, reinterpret_cast<const uint32_t*>(bad)), VZ_E_FAULT);
    // The library keeps working after a fault.
    EXPECT_EQ(fao("!UL", {9}).text, std::string("9") + '\0');
}

// Integer parts are written exactly, also beyond 64 bits; fraction digits come
// from the binary value, so 0.1 stops at 16 significant digits and a precision
// shows the digits that are really there.
TEST(Fao, RealDigitsComeFromTheBinaryValue) {
    const double big[] = {18446744073709551616.0, 1e22, 1e23, 1267650600228229401496703205376.0};
    const char* text[] = {"18446744073709551616", "10000000000000000000000", "99999999999999991611392",
                          "1267650600228229401496703205376"};
    for (size_t i = 0; i < std::size(big); ++i) {
        SCOPED_TRACE(text[i]);
        EXPECT_EQ(fao("!RD", {addr(&big[i])}).text, std::string(text[i]) + '\0');
    }
    const double huge = 1e300, tenth = 0.1, max = 1.7976931348623157e308;
    std::string t = fao("!RD", {addr(&huge)}).text;
    EXPECT_EQ(t.size(), 302u);
    EXPECT_EQ(t.substr(0, 30), "100000000000000005250476025520");
    EXPECT_EQ(fao("!RD", {addr(&max)}).text.substr(0, 20), "17976931348623157081");
    EXPECT_EQ(fao("!.25RD", {addr(&tenth)}).text, std::string(".1000000000000000055511151") + '\0');
    EXPECT_EQ(fao("!.30RD", {addr(&huge)}).text.size(), 302u);  // no fraction at all
}

// ---- date directives and nested calls --------------------------------------------

// Installs a date writer for one test and removes it afterwards.
struct DateWriter {
    explicit DateWriter(vz::FaoDateWriter w) : saved(vz::fao_date_writer) { vz::fao_date_writer = w; }
    ~DateWriter() { vz::fao_date_writer = saved; }
    vz::FaoDateWriter saved;
};

vz::FaoDate g_last_date;

// Writes the packed date as YYYY-MM-DD through a nested call of the formatter,
// the way the date family builds its texts.
uint32_t nested_writer(const vz::FaoDate& d, char* out, uint32_t cap) {
    g_last_date = d;
    uint32_t date = d.argument >> 16;
    uint32_t len = 0;
    uint32_t r = CVT_FAOV(out, &len, 3, "!4ZW-!2ZW-!2ZW", (date >> 9) + 1980, (date >> 5) & 15, date & 31);
    if (r) return 0;  // the date family writes nothing on failure
    return len;
}

// A writer whose inner call fails: the outer call goes on.
uint32_t failing_writer(const vz::FaoDate&, char* out, uint32_t) {
    uint32_t len = 0;
    return CVT_FAOV(out, &len, 0, "!UL") ? 0 : len;
}

constexpr uint32_t kPacked = ((2024 - 1980) << 25) | (3 << 21) | (9 << 16) | 0x6884;  // 2024-03-09 13:04:08

TEST(Fao, DateDirectivesFailUntilTheDateFamilyIsInstalled) {
    DateWriter none(nullptr);
    for (const char* control : {"x!D1", "x!D4", "x!@D2", "x!D5"}) {
        SCOPED_TRACE(control);
        Out8 o = fao(control, {kPacked, addr("yyyy")});
        EXPECT_EQ(o.result, VZ_E_PARAM);
        EXPECT_EQ(o.text, "x");
        EXPECT_EQ(fuo(control, {kPacked, addr("yyyy")}).result, VZ_E_PARAM);
    }
}

TEST(Fao, CallNestedInsideADirectiveKeepsTheOuterState) {
    DateWriter install(nested_writer);
    // Width, precision, flags and the argument cursor of the outer call are
    // all in use around the date directive.
    Out8 o = fao("[!-6XB] !8.3@D1|!UL!<!-4UL|!1%Cone%Eother%F", {0xAB, kPacked, 7, 1});
    EXPECT_EQ(o.result, 0u);
    EXPECT_EQ(o.text, std::string("[    AB] 2024-03-09|7   7|one") + '\0');
    EXPECT_EQ(o.length, 30u);
    EXPECT_EQ(g_last_date.which, 1u);
    EXPECT_TRUE(g_last_date.indirect);
    EXPECT_EQ(g_last_date.picture, 0u);
    EXPECT_NE(g_last_date.locale_word & 0xFFFF, 0u);

    // The picture of D5 and D6 is the next argument; without one, 87.
    const char* picture = "yyyy";
    o = fao("!D5 !UL", {kPacked, addr(picture), 3});
    EXPECT_EQ(o.text, std::string("2024-03-09 3") + '\0');
    EXPECT_EQ(g_last_date.picture, addr(picture));
    o = fao("ab!D6", {kPacked});
    EXPECT_EQ(o.result, VZ_E_PARAM);
    EXPECT_EQ(o.text, "ab");

    // The 16-bit formatter widens the date text of the 8-bit writer.
    Out16 w = fuo("<!D2>!UL", {kPacked, 5});
    EXPECT_EQ(w.result, 0u);
    EXPECT_EQ(w.text, L"<2024-03-09>5");

    // A writer that writes nothing lets the call go on.
    DateWriter failing(failing_writer);
    o = fao("a!D3b!UL", {kPacked, 4});
    EXPECT_EQ(o.text, std::string("ab4") + '\0');
}

}  // namespace
