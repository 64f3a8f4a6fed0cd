// Number conversion: parsers, writers, reals, roundings, memory sizes and
// screen units, through the exports.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <limits>
#include <random>
#include <string>

#include "vztest.h"

namespace {

// The status the exports are expected to return when handed the address from
// vztest::unreadable_address. It is kept as uint32_t so it compares with their results without a
// sign mismatch, and it is distinct from the refusal results 0 and VZ_E_PARAM.
const uint32_t kFault = VZ_E_FAULT;

// Copies each byte into one wide unit without decoding. Every string widened here is ASCII, so one
// expected text serves both the 8-bit and the 16-bit forms.
std::wstring widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// ---- parsers -------------------------------------------------------------

struct ParseCase {
    // Input, read from its start; the parser may read at most count units of it.
    const char* text;
    // Units the parser may read; the position forms lower it by the units they consume.
    uint32_t count;
    // Selects the hexadecimal parsers, which take no sign and only the digits 0-9 and A-F.
    bool hex;
    // Expected result, taken modulo 2^32: "-42" is uint32_t(-42) and "4294967297" is 1.
    uint32_t value;
    // Units the position forms move past; count must drop by the same amount.
    uint32_t consumed;
};

// Each row drives all four parser families. A leading '-' counts only when a digit follows it
// within count; otherwise nothing is consumed, as with "-5" and count 1. Hex overflow shifts out
// the high digits, so reading all 16 digits of "0123456789ABCDEF" keeps only the last eight,
// 0x89ABCDEF.
const ParseCase kParseCases[] = {
    {"-42x", 10, false, uint32_t(-42), 3},
    {"x", 10, false, 0, 0},
    {"12345", 3, false, 123, 3},            // count ends the number
    {"007", 10, false, 7, 3},
    {"4294967295", 10, false, 4294967295u, 10},
    {"4294967296", 10, false, 0, 10},       // wraps modulo 2^32
    {"4294967297", 10, false, 1, 10},
    {"-2147483648", 11, false, 0x80000000u, 11},
    {"-", 5, false, 0, 0},                  // no digit after "-": nothing read
    {"-x", 5, false, 0, 0},
    {"-5", 1, false, 0, 0},                 // count used up by the "-"
    {"", 5, false, 0, 0},
    {"5", 0, false, 0, 0},
    {"9 9", 3, false, 9, 1},
    {"1aF", 10, true, 1, 1},                // lower case ends the number
    {"1F:", 10, true, 0x1F, 2},
    {"0123456789ABCDEF", 16, true, 0x89ABCDEF, 16},  // keeps the last eight
    {"FFFFFFFF", 10, true, 0xFFFFFFFF, 8},
    {"ABCDEF", 0, true, 0, 0},
    {"ABCDEF", 2, true, 0xAB, 2},
    {"G", 10, true, 0, 0},
    {"-1", 10, true, 0, 0},
};

// The position forms must return the value, move the pointer past exactly consumed units and lower
// count by the same amount. The forms that take text and count by value return only the number and
// must agree with them.
TEST(CvtParse, PositionFormsReadAdvanceAndCount) {
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" count " << c.count << (c.hex ? " hex" : " dec"));
        // Local copies, because the position forms write back through both pointers.
        const char* pos = c.text;
        uint32_t count = c.count;
        EXPECT_EQ(c.hex ? CVT_ASCHEX(&pos, &count) : CVT_ASCDEC(&pos, &count), c.value);
        EXPECT_EQ(pos, c.text + c.consumed);
        EXPECT_EQ(count, c.count - c.consumed);

        // The 16-bit pass reads a widened copy, so its position is checked against the copy's
        // start, not c.text.
        std::wstring w = widen(c.text);
        const wchar_t* wpos = w.c_str();
        count = c.count;
        EXPECT_EQ(c.hex ? CVT_UNIHEX(&wpos, &count) : CVT_UNIDEC(&wpos, &count), c.value);
        EXPECT_EQ(wpos, w.c_str() + c.consumed);
        EXPECT_EQ(count, c.count - c.consumed);

        EXPECT_EQ(c.hex ? CVT_ASCH32(c.text, c.count) : CVT_ASCD32(c.text, c.count), c.value);
        EXPECT_EQ(c.hex ? CVT_UNIH32(w.c_str(), c.count) : CVT_UNID32(w.c_str(), c.count), c.value);
    }
}

// The second unit of each string must end the number, so the result is 1 and the position stops
// after one unit, even though count 5 would allow more.
TEST(CvtParse, WideUnitsAbove255AreNotDigits) {
    // Their low bytes are "0" and "A": a reader that truncates would take them.
    const wchar_t dec[] = {L'1', 0x0130, 0};
    const wchar_t hex[] = {L'1', 0x0141, 0};
    EXPECT_EQ(CVT_UNID32(dec, 5), 1u);
    EXPECT_EQ(CVT_UNIH32(hex, 5), 1u);
    const wchar_t* pos = dec;
    uint32_t count = 5;
    EXPECT_EQ(CVT_UNIDEC(&pos, &count), 1u);
    EXPECT_EQ(pos, dec + 1);
}

// Address 100 is refused before anything is read: the result is 0 and position and count stay as
// they were. The address from vztest::unreadable_address instead gets kFault, which tells a failed
// read apart from a refusal.
TEST(CvtParse, RefusedAndUnreadableAddresses) {
    const char* low = reinterpret_cast<const char*>(100);
    const char* text = "12";
    uint32_t count = 2;
    // A low address for either out-pointer, the position slot or the count slot, gives 0 with
    // nothing read.
    EXPECT_EQ(CVT_ASCDEC(reinterpret_cast<const char**>(100), &count), 0u);
    EXPECT_EQ(CVT_ASCDEC(&text, reinterpret_cast<uint32_t*>(100)), 0u);
    const char* pos = low;
    // Here the slot itself is readable but holds a low position; it is refused the same way, and
    // both position and count keep their values.
    EXPECT_EQ(CVT_ASCHEX(&pos, &count), 0u);
    EXPECT_EQ(pos, low);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(CVT_ASCD32(low, 5), 0u);
    const char* gone = static_cast<const char*>(vztest::unreadable_address());
    EXPECT_EQ(CVT_ASCD32(gone, 5), kFault);
    pos = gone;
    EXPECT_EQ(CVT_ASCDEC(&pos, &count), kFault);
    // Counts whose end passes the top of the address space.
    char digits[] = "12";
    char hex[8];
    // The end is checked before reading. For example, 0x80000000 wide units span 2^32 bytes, so
    // even the valid "12" yields 0.
    EXPECT_EQ(CVT_ASCD32(digits, 0xFFFFFFF0u), 0u);
    EXPECT_EQ(CVT_UNID32(L"12", 0x80000000u), 0u);
    // Hex output grows too. 0x80000000 bytes would need 2^32 characters, and the 16-bit form's
    // 0x40000000 bytes need four output bytes each, also 2^32, so both return VZ_E_PARAM.
    EXPECT_EQ(CVT_CNVHEX(digits, 0x80000000u, hex), VZ_E_PARAM);
    EXPECT_EQ(CVT_CNVHEXW(digits, 0x40000000u, reinterpret_cast<wchar_t*>(hex)), VZ_E_PARAM);
}

// ---- position writers ----------------------------------------------------

using Writer8 = char* (*)(uint64_t, char**);
using Writer16 = wchar_t* (*)(uint64_t, wchar_t**);

// One writer pair, 8-bit and 16-bit, with the value and the exact text both must produce.
struct WriteCase {
    const char* name;
    // Uniform pointer types let writers with different argument types share one table; VZ_WRITERS
    // adapts them.
    Writer8 a;
    Writer16 u;
    // Cast to the writer's own argument type before the call, so wider values are cut: 0x1FF
    // through HEX8 writes "FF".
    uint64_t value;
    const char* text;
};

// Expands to two captureless lambdas, which convert to the Writer8 and Writer16 pointers. The cast
// T truncates or reinterprets the 64-bit value, so uint32_t(-1) as int32_t writes "-1".
#define VZ_WRITERS(A, U, T)                                                 \
    [](uint64_t v, char** p) { return A(T(v), p); }, [](uint64_t v, wchar_t** p) { return U(T(v), p); }

// Hex writers always emit their full width with leading zeros, so HEX32 of 0 is eight zeros.
// Decimal writers emit only the digits needed, plus '-' for negative signed values.
const WriteCase kWriteCases[] = {
    {"HEX8", VZ_WRITERS(CVT_HEXA8, CVT_HEXU8, uint32_t), 0x1FF, "FF"},
    {"HEX8", VZ_WRITERS(CVT_HEXA8, CVT_HEXU8, uint32_t), 0x0A, "0A"},
    {"HEX16", VZ_WRITERS(CVT_HEXA16, CVT_HEXU16, uint32_t), 0xABCD1, "BCD1"},
    {"HEX32", VZ_WRITERS(CVT_HEXA32, CVT_HEXU32, uint32_t), 0, "00000000"},
    {"HEX32", VZ_WRITERS(CVT_HEXA32, CVT_HEXU32, uint32_t), 0xDEADBEEF, "DEADBEEF"},
    {"HEX64", VZ_WRITERS(CVT_HEXA64, CVT_HEXU64, uint64_t), 0x0123456789ABCDEFull, "0123456789ABCDEF"},
    {"HEX64", VZ_WRITERS(CVT_HEXA64, CVT_HEXU64, uint64_t), 0xF0000000Full, "0000000F0000000F"},
    {"DEC32", VZ_WRITERS(CVT_DECA32, CVT_DECU32, uint32_t), 0, "0"},
    {"DEC32", VZ_WRITERS(CVT_DECA32, CVT_DECU32, uint32_t), 7, "7"},
    {"DEC32", VZ_WRITERS(CVT_DECA32, CVT_DECU32, uint32_t), 100, "100"},
    {"DEC32", VZ_WRITERS(CVT_DECA32, CVT_DECU32, uint32_t), 1000000000, "1000000000"},
    {"DEC32", VZ_WRITERS(CVT_DECA32, CVT_DECU32, uint32_t), 0xFFFFFFFF, "4294967295"},
    {"DEC32S", VZ_WRITERS(CVT_DECA32S, CVT_DECU32S, int32_t), 0, "0"},
    {"DEC32S", VZ_WRITERS(CVT_DECA32S, CVT_DECU32S, int32_t), uint32_t(-1), "-1"},
    {"DEC32S", VZ_WRITERS(CVT_DECA32S, CVT_DECU32S, int32_t), 0x7FFFFFFF, "2147483647"},
    {"DEC32S", VZ_WRITERS(CVT_DECA32S, CVT_DECU32S, int32_t), 0x80000000, "-2147483648"},
};

// Each writer starts one unit into a buffer of '#'. The units just before and just after the text
// must stay '#', which shows the writer adds no terminator and strays nowhere. Both the return
// value and the updated position must point just past the text.
TEST(CvtWrite, PositionWritersAdvanceAndWriteNothingMore) {
    for (const auto& c : kWriteCases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.text);
        size_t n = strlen(c.text);
        char buf[32];
        memset(buf, '#', sizeof buf);
        char* pos = buf + 1;
        EXPECT_EQ(c.a(c.value, &pos), buf + 1 + n);
        EXPECT_EQ(pos, buf + 1 + n);
        EXPECT_EQ(std::string(buf, n + 2), "#" + std::string(c.text) + "#");

        wchar_t wbuf[32];
        for (auto& w : wbuf) w = L'#';
        wchar_t* wpos = wbuf + 1;
        EXPECT_EQ(c.u(c.value, &wpos), wbuf + 1 + n);
        EXPECT_EQ(wpos, wbuf + 1 + n);
        EXPECT_EQ(std::wstring(wbuf, n + 2), L"#" + widen(c.text) + L"#");
    }
}

// Chained calls through one position build "-12:BEEF", because each writer leaves pos just after
// its own text.
TEST(CvtWrite, WritersAppendAndRefuse) {
    char buf[32] = {};
    char* pos = buf;
    CVT_DECA32S(-12, &pos);
    *pos++ = ':';
    CVT_HEXA16(0xBEEF, &pos);
    EXPECT_STREQ(buf, "-12:BEEF");

    // A low address for the position slot is refused with a null result.
    EXPECT_EQ(CVT_DECA32(5, reinterpret_cast<char**>(100)), nullptr);
    char* low = reinterpret_cast<char*>(100);
    // A readable slot holding a low position is refused as well, and the slot keeps its value.
    EXPECT_EQ(CVT_HEXA32(5, &low), nullptr);
    EXPECT_EQ(low, reinterpret_cast<char*>(100));
}

// Every length of decimal and the values around each power of ten, against
// the C runtime, in both widths and through the parser back.
TEST(CvtWrite, Decimal32AgreesWithTheRuntimeAndParsesBack) {
    // A fixed seed makes the random values, and any failure, repeat on every run.
    std::mt19937 rng(12345);
    std::vector<uint32_t> values = {0, 1, 9, 0xFFFFFFFF, 0x80000000, 0x7FFFFFFF};
    // For each power of ten from 10 to 10^9, p-1, p and p+1 straddle a change in digit count, for
    // example 999, 1000 and 1001.
    for (uint64_t p = 10; p <= 1000000000ull; p *= 10)
        for (int d = -1; d <= 1; ++d) values.push_back(uint32_t(p + d));
    // Shifting right by a random 0 to 31 bits spreads the values over every digit length instead
    // of crowding them near 2^32.
    for (int i = 0; i < 2000; ++i) values.push_back(rng() >> (rng() % 32));
    for (uint32_t v : values) {
        SCOPED_TRACE(v);
        // got starts zeroed because the writers add no terminator; EXPECT_STREQ relies on the
        // zeros after the digits.
        char want[16], got[16] = {};
        snprintf(want, sizeof want, "%u", v);
        char* pos = got;
        CVT_DECA32(v, &pos);
        EXPECT_STREQ(got, want);
        wchar_t wgot[16] = {};
        wchar_t* wpos = wgot;
        CVT_DECU32(v, &wpos);
        EXPECT_EQ(std::wstring(wgot), widen(want));
        // Parsing the written text back with count 16 must return v; the zero after the digits
        // ends the read.
        EXPECT_EQ(CVT_ASCD32(got, 16), v);
        // The same bits read as int32_t, for example 0xFFFFFFFF as -1, check the signed writer
        // against %d.
        snprintf(want, sizeof want, "%d", int32_t(v));
        // Cleared again so no digits of a longer unsigned text, such as "4294967295", remain after
        // a shorter signed one such as "-1".
        memset(got, 0, sizeof got);
        pos = got;
        CVT_DECA32S(int32_t(v), &pos);
        EXPECT_STREQ(got, want);
    }
}

// ---- stack-argument writers ------------------------------------------------

TEST(CvtWrite, Decimal64CoversTheWholeRange) {
    // Covers both 64-bit extremes, 2^32 in both signs, and 999999999999999999 against 10^18, which
    // crosses from 18 to 19 digits.
    const int64_t cases[] = {0, 7, -7, 999999999999999999, 1000000000000000000, -1000000000000000000,
                             4294967295, 4294967296, -4294967296, 100000000, 10000000000000000,
                             std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
    for (int64_t v : cases) {
        SCOPED_TRACE(v);
        std::string want = std::to_string(v);
        char buf[32];
        memset(buf, '#', sizeof buf);
        // The 8-bit form returns the number of characters written and adds no terminator; the '#'
        // after the text checks that.
        EXPECT_EQ(CVT_DECA64(&v, buf), want.size());
        EXPECT_EQ(std::string(buf, want.size() + 1), want + "#");
        wchar_t wbuf[32];
        for (auto& w : wbuf) w = L'#';
        // The 16-bit form returns its length in bytes, twice the character count; for the
        // 20-character INT64_MIN that is 40.
        EXPECT_EQ(CVT_DECU64(&v, wbuf), 2 * want.size());
        EXPECT_EQ(std::wstring(wbuf, want.size() + 1), widen(want) + L"#");
    }
}

// The width is the exact field size. A shorter number is padded with spaces on the left, a longer
// one keeps its leading digits (12345 in width 3 is "123"), and width 0 writes nothing. Every call
// returns 0 and leaves the unit after the field untouched.
TEST(CvtWrite, Decimal64RightAlignsAndCuts) {
    struct {
        int64_t value;
        uint32_t width;
        const char* text;
    } const cases[] = {
        {12345, 3, "123"}, {12345, 7, "  12345"}, {12345, 5, "12345"},
        {-42, 4, " -42"},  {0, 0, ""},            {std::numeric_limits<int64_t>::min(), 22, "  -9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " width " << c.width);
        char buf[32];
        memset(buf, '#', sizeof buf);
        EXPECT_EQ(CVT_DECA64R(&c.value, buf, c.width), 0u);
        EXPECT_EQ(std::string(buf, c.width + 1), std::string(c.text) + "#");
        // The 16-bit form's width counts bytes; an odd byte is not written.
        wchar_t wbuf[32];
        for (auto& w : wbuf) w = L'#';
        // For a width of 3 characters this passes 7 bytes: three wide units fill six bytes, and
        // wbuf[3] must still be '#'.
        EXPECT_EQ(CVT_DECU64R(&c.value, wbuf, 2 * c.width + 1), 0u);
        EXPECT_EQ(std::wstring(wbuf, c.width + 1), widen(c.text) + L"#");
    }
}

// CNVHEX writes two upper-case digits per byte, high nibble first, and no terminator, so 0x1F
// becomes "1F".
TEST(CvtWrite, BytesToHexAndTerminatedDecimals) {
    const uint8_t bytes[] = {0x00, 0x1F, 0xA0, 0xFF};
    char buf[16];
    memset(buf, '#', sizeof buf);
    EXPECT_EQ(CVT_CNVHEX(bytes, 4, buf), 0u);
    EXPECT_EQ(std::string(buf, 9), "001FA0FF#");
    // With zero bytes the result must still be 0, and buf[0] keeps the '0' from the earlier
    // output, showing that nothing was written.
    EXPECT_EQ(CVT_CNVHEX(bytes, 0, buf), 0u);
    EXPECT_EQ(buf[0], '0');
    wchar_t wbuf[16];
    for (auto& w : wbuf) w = L'#';
    EXPECT_EQ(CVT_CNVHEXW(bytes, 4, wbuf), 0u);
    EXPECT_EQ(std::wstring(wbuf, 9), L"001FA0FF#");

    memset(buf, '#', sizeof buf);
    // Unlike the position writers, CVT_LTOA ends its text with a zero; the '#' after that zero
    // shows it writes nothing more.
    EXPECT_EQ(CVT_LTOA(4294967295u, buf), 0u);
    EXPECT_EQ(std::string(buf, 12), std::string("4294967295\0#", 12));
    for (auto& w : wbuf) w = L'#';
    // CVT_LTOW returns a pointer to its terminator: "0" occupies wbuf[0], so the result is wbuf +
    // 1.
    EXPECT_EQ(CVT_LTOW(0, wbuf), wbuf + 1);
    EXPECT_EQ(std::wstring(wbuf, 3), std::wstring(L"0\0#", 3));
}

// Below 1024 the size is written in bytes. Otherwise it is divided down to the largest unit
// reached and shown with two decimals, which are cut rather than rounded. So 1048575 bytes,
// 1023.999 KB, becomes 1023.99KB, and 0xFFFFFFFF becomes 3.99GB, not 4.00GB.
TEST(CvtWrite, MemorySizes) {
    struct {
        uint32_t bytes;
        const wchar_t* text;
    } const cases[] = {
        {0, L"0B"},           {500, L"500B"},           {1023, L"1023B"},      {1024, L"1.00KB"},
        {1536, L"1.50KB"},    {1049, L"1.02KB"},        {1048575, L"1023.99KB"}, {1048576, L"1.00MB"},
        {0x40000000, L"1.00GB"}, {0xC0000000, L"3.00GB"}, {0xFFFFFFFF, L"3.99GB"}, {0x40000400, L"1.00GB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        wchar_t buf[16];
        for (auto& w : buf) w = L'#';
        EXPECT_EQ(CVT_MEM2UNIZ(c.bytes, buf), 0u);
        size_t n = wcslen(c.text);
        // The text must be followed by a zero and then an untouched '#'.
        EXPECT_EQ(std::wstring(buf, n + 2), std::wstring(c.text) + std::wstring(L"\0#", 2));
    }
}

// ---- 64-bit and real parsing -------------------------------------------------

TEST(CvtParse, LengthPrefixedDecimal64) {
    // Text too large for int64 and the text of INT64_MIN itself both give this value, so the two
    // cannot be told apart.
    const int64_t kIndefinite = std::numeric_limits<int64_t>::min();
    struct {
        const char* text;  // without the prefix
        // A prefix shorter than the text cuts it: prefix 2 on "12345" reads 12.
        int prefix;        // -1: the text's length
        int64_t value;
    } const cases[] = {
        {"-12", -1, -12},
        {"12345", -1, 12345},
        {"12345", 2, 12},
        {"12x45", -1, 12},
        {"", -1, 0},
        {"-", -1, 0},
        {"999999999999999999", -1, 999999999999999999},
        {"9223372036854775807", -1, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", -1, kIndefinite},
        {"9223372036854775808", -1, kIndefinite},  // out of range
        {"99999999999999999999", -1, kIndefinite},
        {"-99999999999999999999", -1, kIndefinite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        size_t n = c.prefix < 0 ? strlen(c.text) : size_t(c.prefix);
        // The first unit holds the length as a raw value, not a digit; widening keeps it as the
        // first wide unit.
        std::string text = std::string(1, char(n)) + c.text;
        // The 0x5A pattern shows the result was written, including for empty text, which must give
        // 0.
        int64_t got = 0x5A5A5A5A5A5A5A5A;
        EXPECT_EQ(CVT_ASCD64(text.c_str(), &got), 0u);
        EXPECT_EQ(got, c.value);
        std::wstring w = widen(text);
        got = 0x5A5A5A5A5A5A5A5A;
        EXPECT_EQ(CVT_UNID64(w.c_str(), &got), 0u);
        EXPECT_EQ(got, c.value);
    }
}

// The separator argument chooses the decimal point, so "12.34" read with ',' stops at the '.' and
// gives 12. Empty or non-numeric text gives 0 with status 0.
TEST(CvtParse, Reals) {
    struct {
        const char* text;
        char separator;
        const char* c_text;  // the same number for strtod
    } const cases[] = {
        {"12.34", '.', "12.34"},   {"12.", '.', "12"},        {"12.34", ',', "12"},
        {"12,34", ',', "12.34"},   {"-0.5", '.', "-0.5"},     {".5", '.', "0.5"},
        {"0.1", '.', "0.1"},       {"3.14159", '.', "3.14159"}, {"", '.', "0"},
        {"abc", '.', "0"},         {"7 8", '.', "7"},         {"1.2.3", '.', "1.2"},  // a second separator ends it
        {"123456789012345678", '.', "123456789012345678"},
        {"0.000000000000000000000000000000125", '.', "1.25e-31"},
        {"1234567890123456789012345678901234567890", '.', "1234567890123456789012345678901234567890"},
        {"2.50000000000000000000000000000000000001", '.', "2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The comparison is exact: the parser must round each input to the same double that strtod
        // gives, including the 40-digit integer and 1.25e-31.
        double want = strtod(c.c_text, nullptr);
        // -99 never appears as an expected value, so a call that wrote nothing would fail the
        // check.
        double got = -99;
        EXPECT_EQ(CVT_ASCFLT(c.text, &got, uint8_t(c.separator)), 0u);
        EXPECT_EQ(got, want);
        std::wstring w = widen(c.text);
        got = -99;
        EXPECT_EQ(CVT_UNIFLT(w.c_str(), &got, uint8_t(c.separator)), 0u);
        EXPECT_EQ(got, want);
    }
    // A 16-bit separator above 255 (the Arabic decimal separator).
    const wchar_t arabic[] = {L'1', 0x066B, L'5', 0};
    double got = 0;
    EXPECT_EQ(CVT_UNIFLT(arabic, &got, 0x066B), 0u);
    EXPECT_EQ(got, 1.5);
}

// ---- reals to integers ---------------------------------------------------------

TEST(CvtRound, NearestTiesToEvenAndIndefiniteOutOfRange) {
    // Ties go to even (2.5 gives 2, -1.5 gives -2). Results outside the target type, NaN and
    // infinities give that type's minimum: INT32_MIN for the 32-bit forms, INT64_MIN for the
    // 64-bit one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        double value;
        int64_t to32;  // expected 32-bit result, as its value
        int64_t to64;
    } const cases[] = {
        {0.5, 0, 0},
        {1.5, 2, 2},
        {2.5, 2, 2},
        {-0.5, 0, 0},
        {-1.5, -2, -2},
        {-2.5, -2, -2},
        {2.4999999, 2, 2},
        {-7.75, -8, -8},
        {2147483647.4, 2147483647, 2147483647},
        {2147483647.5, INT32_MIN, 2147483648},  // rounds to 2^31
        {-2147483648.5, INT32_MIN, -2147483648},  // ties to even: -2^31, in range
        {-2147483649.0, INT32_MIN, -2147483649},
        {9.2e18, INT32_MIN, 9200000000000000000},
        {1e19, INT32_MIN, INT64_MIN},
        {-9223372036854775808.0, INT32_MIN, INT64_MIN},
        {nan, INT32_MIN, INT64_MIN},
        {inf, INT32_MIN, INT64_MIN},
        {-inf, INT32_MIN, INT64_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // CVT_DDW returns the number itself, while CVT_DDQ returns a status and writes through its
        // pointer. For 2147483647.5 the tie goes to even at 2^31: out of 32-bit range, so
        // INT32_MIN, but 2147483648 in 64 bits.
        EXPECT_EQ(CVT_DDW(&c.value), int32_t(c.to32));
        int64_t got = 0x5A5A;
        EXPECT_EQ(CVT_DDQ(&c.value, &got), 0u);
        EXPECT_EQ(got, c.to64);
        // CVT_SDW takes a 32-bit real: only where the value survives that.
        if (double(float(c.value)) == c.value || c.value != c.value)
            EXPECT_EQ(CVT_SDW(float(c.value)), int32_t(c.to32));
    }
    // 2147483520 is 2^31 - 128, the largest float below 2^31, so it still fits. -2^31 is exact and
    // in range, while 1e10 is out of range.
    EXPECT_EQ(CVT_SDW(2147483520.0f), 2147483520);
    EXPECT_EQ(CVT_SDW(-2147483648.0f), INT32_MIN);
    EXPECT_EQ(CVT_SDW(1e10f), INT32_MIN);
}

// ---- screen units ----------------------------------------------------------------

TEST(CvtScreen, PixelsAndHimetricFollowTheScreenResolution) {
    // The screen's logical pixels per inch are the reference. One inch is 2540 himetric units, so
    // px pixels must map to exactly 2540 and back.
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    const int32_t px = GetDeviceCaps(dc, LOGPIXELSX), py = GetDeviceCaps(dc, LOGPIXELSY);
    // The device context is released as soon as the two values are read.
    ReleaseDC(nullptr, dc);
    // A zero resolution would make the expected values below divide by zero.
    ASSERT_GT(px, 0);
    SCOPED_TRACE(testing::Message() << px << " x " << py << " pixels per inch");
    EXPECT_EQ(CVT_PIX2HIMX(px), 2540);
    EXPECT_EQ(CVT_PIX2HIMY(py), 2540);
    EXPECT_EQ(CVT_HIM2PIXX(2540), px);
    EXPECT_EQ(CVT_HIM2PIXY(2540), py);
    const int32_t values[] = {0, 1, 7, 1000, 100000, -1, -96, -2540};
    for (int32_t v : values) {
        SCOPED_TRACE(v);
        // Truncated toward zero, negative values included.
        EXPECT_EQ(CVT_PIX2HIMX(v), int32_t(int64_t(v) * 2540 / px));
        EXPECT_EQ(CVT_PIX2HIMY(v), int32_t(int64_t(v) * 2540 / py));
        EXPECT_EQ(CVT_HIM2PIXX(v), int32_t(int64_t(v) * px / 2540));
        EXPECT_EQ(CVT_HIM2PIXY(v), int32_t(int64_t(v) * py / 2540));
    }
    // -px is exactly minus one inch, so no remainder is left to truncate, giving -2540.
    EXPECT_EQ(CVT_PIX2HIMX(-px), -2540);
    // A value whose product needs more than 32 bits.
    EXPECT_EQ(CVT_HIM2PIXX(2000000000), int32_t(2000000000ll * px / 2540));
}

// ---- refusals and faults of the stack-argument members -------------------------------

TEST(CvtRefusal, LowAddressesAreRefusedAndFaultsReported) {
    // Each case passes low or gone in one pointer argument and valid storage in the others. With
    // low, the export must refuse and write nothing; with gone, it must return kFault.
    void* low = reinterpret_cast<void*>(100);
    void* gone = vztest::unreadable_address();
    char out[32];
    wchar_t wout[32];
    int64_t q = 0;
    double d = 0;
    // A length unit of 2 followed by "12": valid length-prefixed text for the cases whose low
    // pointer goes elsewhere.
    const char ok[] = "\x02" "12";
    struct Case {
        const char* name;
        // One signature for every case lets a single table of lambdas drive all the exports; each
        // lambda ignores the arguments it does not use.
        uint32_t (*call)(void* p, char* out, wchar_t* wout, int64_t* q, double* d, const char* ok);
        // Result expected for the low address. Exports that return a count, a pointer or the
        // number itself refuse with 0 rather than VZ_E_PARAM.
        uint32_t refused;
    } const cases[] = {
        {"ASCD64 text", [](void* p, char*, wchar_t*, int64_t* q, double*, const char*) {
             return CVT_ASCD64(static_cast<const char*>(p), q); }, VZ_E_PARAM},
        {"ASCD64 result", [](void* p, char*, wchar_t*, int64_t*, double*, const char* ok) {
             return CVT_ASCD64(ok, static_cast<int64_t*>(p)); }, VZ_E_PARAM},
        {"UNID64 text", [](void* p, char*, wchar_t*, int64_t* q, double*, const char*) {
             return CVT_UNID64(static_cast<const wchar_t*>(p), q); }, VZ_E_PARAM},
        {"ASCFLT text", [](void* p, char*, wchar_t*, int64_t*, double* d, const char*) {
             return CVT_ASCFLT(static_cast<const char*>(p), d, '.'); }, VZ_E_PARAM},
        {"UNIFLT result", [](void* p, char*, wchar_t*, int64_t*, double*, const char*) {
             return CVT_UNIFLT(L"1", static_cast<double*>(p), '.'); }, VZ_E_PARAM},
        {"CNVHEX bytes", [](void* p, char* out, wchar_t*, int64_t*, double*, const char*) {
             return CVT_CNVHEX(p, 2, out); }, VZ_E_PARAM},
        {"CNVHEXW out", [](void* p, char*, wchar_t*, int64_t*, double*, const char* ok) {
             return CVT_CNVHEXW(ok, 2, static_cast<wchar_t*>(p)); }, VZ_E_PARAM},
        {"DECA64 value", [](void* p, char* out, wchar_t*, int64_t*, double*, const char*) {
             return CVT_DECA64(static_cast<const int64_t*>(p), out); }, 0},
        {"DECU64 out", [](void* p, char*, wchar_t*, int64_t* q, double*, const char*) {
             return CVT_DECU64(q, static_cast<wchar_t*>(p)); }, 0},
        {"DECA64R out", [](void* p, char*, wchar_t*, int64_t* q, double*, const char*) {
             return CVT_DECA64R(q, static_cast<char*>(p), 5); }, VZ_E_PARAM},
        {"DECU64R value", [](void* p, char*, wchar_t* wout, int64_t*, double*, const char*) {
             return CVT_DECU64R(static_cast<const int64_t*>(p), wout, 10); }, VZ_E_PARAM},
        {"LTOA out", [](void* p, char*, wchar_t*, int64_t*, double*, const char*) {
             return CVT_LTOA(5, static_cast<char*>(p)); }, VZ_E_PARAM},
        {"LTOW out", [](void* p, char*, wchar_t*, int64_t*, double*, const char*) {
             // The pointer is cut to 32 bits only to fit the table's type; a refused call returns
             // nullptr, which gives 0.
             return uint32_t(reinterpret_cast<uintptr_t>(CVT_LTOW(5, static_cast<wchar_t*>(p)))); }, 0},
        {"MEM2UNIZ out", [](void* p, char*, wchar_t*, int64_t*, double*, const char*) {
             return CVT_MEM2UNIZ(5, static_cast<wchar_t*>(p)); }, VZ_E_PARAM},
        {"DDW value", [](void* p, char*, wchar_t*, int64_t*, double*, const char*) {
             return uint32_t(CVT_DDW(static_cast<const double*>(p))); }, 0},
        {"DDQ result", [](void* p, char*, wchar_t*, int64_t*, double* d, const char*) {
             return CVT_DDQ(d, static_cast<int64_t*>(p)); }, VZ_E_PARAM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs are reset for each case, so a write left by an earlier case cannot pass as
        // this one's.
        memset(out, '#', sizeof out);
        for (auto& w : wout) w = L'#';
        q = 0x5A5A;
        d = 1.0;
        EXPECT_EQ(c.call(low, out, wout, &q, &d, ok), c.refused);
        // No output may change: the refusal has to come before any write.
        EXPECT_EQ(out[0], '#');
        EXPECT_EQ(wout[0], L'#');
        EXPECT_EQ(q, 0x5A5A);
        EXPECT_EQ(d, 1.0);
        // The same call with gone is not refused; its failed access must be reported as kFault.
        EXPECT_EQ(c.call(gone, out, wout, &q, &d, ok), kFault);
    }
}

}  // namespace
