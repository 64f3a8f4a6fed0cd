// The formatter's date directives "!D1" to "!D6", which call back into the
// date family from inside a directive.
#include <gtest/gtest.h>
#include <vezare/cvt.h>
#include <vezare/dtr.h>

#include <string>
#include <vector>

#include "vztest.h"

namespace {

// The argument block holds 32-bit values, so an address goes in as its low 32 bits.
uint32_t addr(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

struct Out {
    uint32_t result;
    std::string text;  // through the terminator when the call succeeded
};

Out fao(const char* control, std::vector<uint32_t> args) {
    // Block layout: the argument count, the control string's address, then the arguments.
    std::vector<uint32_t> block{uint32_t(args.size()), addr(control)};
    block.insert(block.end(), args.begin(), args.end());
    char out[512];
    // The '#' fill shows how far the call wrote. On failure the text is whatever precedes the
    // first '#', so "ab!D5" keeps "ab". On success the byte at `length` must still be '#', proving
    // nothing was written past the reported length.
    memset(out, '#', sizeof out);
    uint32_t length = 0xDEAD;
    uint32_t r = CVT_FAO(out, &length, block.data());
    if (r) return {r, std::string(out, strchr(out, '#') ? strchr(out, '#') - out : 0)};
    EXPECT_EQ(out[length], '#');
    return {r, std::string(out, length)};
}

Out fuo(const char* control, std::vector<uint32_t> args) {
    // The control goes in as a counted 16-bit string whose first unit counts the characters plus
    // the terminator, so "[!D4]" starts with 6.
    std::wstring counted(1, wchar_t(strlen(control) + 1));
    for (const char* p = control; *p; ++p) counted += wchar_t(static_cast<unsigned char>(*p));
    std::vector<uint32_t> block{uint32_t(args.size()), addr(counted.c_str())};
    block.insert(block.end(), args.begin(), args.end());
    wchar_t out[512];
    wmemset(out, L'#', 512);
    uint32_t length = 0;
    uint32_t r = CVT_FUO(out, &length, block.data());
    std::string narrow;  // each unit holds one byte of the date family's text
    // `length` is read as bytes, two per unit, and each unit must fit in one byte.
    for (uint32_t i = 0; r == 0 && i < length / 2; ++i) {
        EXPECT_LE(uint32_t(out[i]), 0xFFu);
        narrow += char(out[i]);
    }
    return {r, narrow};
}

std::string with_zero(const std::string& s) { return s + '\0'; }

// 2024-03-05 (a Tuesday) 13:05:08.
constexpr uint32_t kPacked = (2024 - 1980) << 25 | 3 << 21 | 5 << 16 | 13 << 11 | 5 << 5 | 4;
// The third field, 2, is the day of the week (Tuesday).
const SYSTEMTIME kRecord = {2024, 3, 2, 5, 13, 5, 8, 0};

std::string text_of(uint32_t kind, const SYSTEMTIME& st, const char* picture = nullptr) {
    char out[DTR_TEXT_MAX];
    uint32_t n = DTR_FMT_SYSTEMTIME(kind, &st, out, picture);
    EXPECT_GT(n, 0u);
    // n counts the terminator, so n − 1 characters are kept. An n of 0 leaves the string empty.
    return std::string(out, n ? n - 1 : 0);
}

TEST(DtrDirectives, EachDirectiveWritesItsText) {
    const char* date_picture = "dd.MM.yyyy";
    const char* time_picture = "h:mm tt";
    static const char* const english[] = {"", "", "", "", "13:05:08", "05.03.2024", "1:05 PM"};
    for (uint32_t which = 1; which <= 6; ++which) {
        SCOPED_TRACE(which);
        std::string control = "[!D" + std::to_string(which) + "]";
        std::vector<uint32_t> args{kPacked};
        if (which == 5) args.push_back(addr(date_picture));
        if (which == 6) args.push_back(addr(time_picture));
        // D1 to D3 map to kinds 0 to 2 with no picture, and D4 is a fixed 24-hour time. D5 and D6
        // format through the picture argument that follows the packed value.
        std::string expected = which <= 3 ? text_of(which - 1, kRecord)
                               : which == 4 ? "13:05:08"
                                            : text_of(which == 5 ? DTR_PIC_DATE : DTR_PIC_TIMEPIC, kRecord,
                                                      which == 5 ? date_picture : time_picture);
        // The English texts are compared only under the US English locale, where the pictures
        // yield them.
        if (which >= 4 && GetUserDefaultLCID() == 0x0409) EXPECT_EQ(expected, english[which]);
        Out o = fao(control.c_str(), args);
        EXPECT_EQ(o.result, 0u);
        EXPECT_EQ(o.text, with_zero("[" + expected + "]"));  // no terminator inside the text
        // The 16-bit formatter widens each byte of the same text.
        Out w = fuo(control.c_str(), args);
        EXPECT_EQ(w.result, 0u);
        EXPECT_EQ(w.text, "[" + expected + "]");
    }
}

TEST(DtrDirectives, RecordByAddress) {
    SYSTEMTIME st = {1999, 12, 5, 31, 0, 59, 58, 0};
    Out o = fao("!@D1 !@D4!UL", {addr(&st), addr(&st), 7});
    EXPECT_EQ(o.result, 0u);
    // "!@D1" and "!@D4" each read the record at their address. "!UL" then writes 7 right after the
    // time, giving "00:59:587".
    EXPECT_EQ(o.text, with_zero(text_of(DTR_PIC_SHORTDATE, st) + " 00:59:587"));
    // A refused address writes nothing and the call goes on.
    o = fao("a!@D2b", {0x1234});
    EXPECT_EQ(o.result, 0u);
    EXPECT_EQ(o.text, with_zero("ab"));
    // A picture address as small as 0x10 is refused the same way, and the call still succeeds.
    o = fao("a!D5b", {kPacked, 0x10});
    EXPECT_EQ(o.text, with_zero("ab"));
}

TEST(DtrDirectives, MissingPicturesAndFaults) {
    // The missing picture fails with VZ_E_PARAM, after "ab" has already been written.
    Out o = fao("ab!D5", {kPacked});
    EXPECT_EQ(o.result, VZ_E_PARAM);
    EXPECT_EQ(o.text, "ab");
    EXPECT_EQ(fuo("ab!D6", {kPacked}).result, VZ_E_PARAM);
    // A record or picture that cannot be read fails the whole call.
    uint32_t unreadable = addr(vztest::unreadable_address());
    EXPECT_EQ(fao("ab!@D1", {unreadable}).result, VZ_E_FAULT);
    EXPECT_EQ(fao("ab!D6", {kPacked, unreadable}).result, VZ_E_FAULT);
    EXPECT_EQ(fuo("ab!@D3", {unreadable}).result, VZ_E_FAULT);
}

TEST(DtrDirectives, WidthAndPrecisionAreNotApplied) {
    // Neither the width and precision 20.2 nor the left-justified width −3 changes the text.
    Out o = fao("!20.2D4|", {kPacked});
    EXPECT_EQ(o.text, with_zero("13:05:08|"));
    o = fao("!-3D4|", {kPacked});
    EXPECT_EQ(o.text, with_zero("13:05:08|"));
}

}  // namespace
