// String conversions between 8-bit text and the 16-bit forms, comparison by
// locale, joining counted strings, CRC-16 and GUID text.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <random>
#include <string>
#include <vector>

#include "vztest.h"

namespace {

// Poison values mark units that must not be written, and are checked just past each expected end.
constexpr wchar_t kPoison16 = 0xCCCC;
constexpr char kPoison8 = char(0xCC);

// Truncates a pointer to 32 bits, the width of the address lists that STR_CONCATUNIC reads.
template <class T> uint32_t addr(const T* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

std::vector<wchar_t> poisoned16(size_t n) { return std::vector<wchar_t>(n, kPoison16); }
std::vector<char> poisoned8(size_t n) { return std::vector<char>(n, kPoison8); }

// A counted string: first unit = length + 1, the text, a zero unit.
std::wstring counted(const std::wstring& s) { return wchar_t(s.size() + 1) + s + L'\0'; }

// A BSTR in a buffer: 32-bit byte length, the units, a zero unit.
struct Bstr {
    // Size 4 + 2n + 2 with all bytes zero, so the terminator unit is already in place after the
    // copied units.
    std::vector<uint8_t> bytes;
    explicit Bstr(const std::wstring& s) : bytes(4 + 2 * s.size() + 2, 0) {
        uint32_t n = uint32_t(2 * s.size());
        memcpy(bytes.data(), &n, 4);
        memcpy(bytes.data() + 4, s.data(), n);
    }
    // Points past the length prefix, where the text starts, as a BSTR pointer does.
    const wchar_t* str() const { return reinterpret_cast<const wchar_t*>(bytes.data() + 4); }
};

// ---- without a code page ------------------------------------------------------

TEST(StrCvt, WideningAndNarrowingByteByByte) {
    auto w = poisoned16(8);
    // STR_A2U widens exactly 3 bytes, each to the unit with the same value (0xE9 to U+00E9), and
    // writes no terminator, so w[3] stays poison.
    EXPECT_EQ(STR_A2U("a\xE9z!", w.data(), 3), 0u);
    EXPECT_EQ(std::wstring(w.data(), 4), std::wstring(L"a\x00E9z") + kPoison16);  // no terminator

    w = poisoned16(8);
    EXPECT_EQ(STR_AZ2UZ("a\xFF", w.data()), 0u);
    EXPECT_EQ(std::wstring(w.data(), 4), std::wstring(L"a\x00FF\0", 3) + kPoison16);
    w = poisoned16(4);
    EXPECT_EQ(STR_AZ2UZ("", w.data()), 0u);
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[1], kPoison16);

    auto a = poisoned8(8);
    // Narrowing keeps the low byte of each unit, so U+0142 becomes 0x42, 'B'.
    EXPECT_EQ(STR_UZ2AZ(L"A\x0142\x00E9", a.data()), 0u);  // low bytes: 41 42 E9
    EXPECT_EQ(std::string(a.data(), 5), std::string("AB\xE9\0", 4) + kPoison8);
}

// ---- with a code page --------------------------------------------------------------

TEST(StrCvt, AsciiToCountedString) {
    struct {
        const char* text;
        uint32_t cp;
        std::wstring expect;  // counted, terminator included
    } cases[] = {
        {"abc", 1252, std::wstring(L"\x0004" L"abc\0", 5)},
        {"", 1252, std::wstring(L"\x0001\0", 2)},
        {"caf\xE9", 1252, std::wstring(L"\x0005" L"caf\x00E9\0", 6)},
        {"\xC6", 1251, std::wstring(L"\x0002\x0416\0", 3)},
        {"caf\xC3\xA9", CP_UTF8, std::wstring(L"\x0005" L"caf\x00E9\0", 6)},  // UTF-8 takes no flags
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto w = poisoned16(16);
        // The first unit is the length + 1, then the text and a zero; "caf\xE9" in code page 1252
        // gives 5 and four units. The unit after the terminator must stay poison.
        EXPECT_EQ(STR_ASCZ2UNIC(c.text, w.data(), c.cp), 0u);
        EXPECT_EQ(std::wstring(w.data(), c.expect.size() + 1), c.expect + kPoison16);
    }
    // A code page the platform does not know: its error, and an empty string.
    auto w = poisoned16(8);
    // An unknown code page gives a nonzero error and still leaves a valid empty counted string, 1
    // then 0.
    EXPECT_NE(STR_ASCZ2UNIC("abc", w.data(), 12345), 0u);
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[1], 0);
}

TEST(StrCvt, CountedStringToAscii) {
    struct {
        std::wstring src;
        uint32_t cp;
        std::string expect;
        uint32_t result;
    } cases[] = {
        {counted(L"abc"), 1252, "abc", 0},
        {counted(L""), 1252, "", 0},
        {counted(L"caf\x00E9"), 1252, "caf\xE9", 0},
        {counted(L"caf\x00E9"), CP_UTF8, "caf\xC3\xA9", 0},
        {counted(L"e\x0301"), 1252, "\xE9", 0},  // the composite check joins e and the accent
        // The first unit decides: a missing zero after the text does not matter.
        {std::wstring(L"\x0003" L"abX"), 1252, "ab", 0},
        {std::wstring(L"\x0000" L"abc"), 1252, "", VZ_E_PARAM},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        auto a = poisoned8(32);
        EXPECT_EQ(STR_UNIC2ASCZ(c.src.c_str(), a.data(), c.cp), c.result);
        // On success the text is followed by a zero and then one untouched poison byte.
        if (c.result == 0) EXPECT_EQ(std::string(a.data(), c.expect.size() + 2), c.expect + '\0' + kPoison8);
    }
}

TEST(StrCvt, AsciiToBstrKeepsWholeCharactersThatFit) {
    struct {
        const char* text;
        uint32_t size;
        uint32_t cp;
        std::wstring units;
    } cases[] = {
        {"hello", 32, 1252, L"hello"},
        {"hello", 16, 1252, L"hello"},  // exactly 16 - 6 bytes of units
        {"hello", 10, 1252, L"he"},
        {"hello", 6, 1252, L""},
        {"", 32, 1252, L""},
        {"\xF0\x9F\x98\x80" "a", 10, CP_UTF8, L"\xD83D\xDE00"},
        {"\xF0\x9F\x98\x80" "a", 8, CP_UTF8, L""},  // one unit of room: the pair is not split
        {"\xE9t\xE9", 32, 1252, L"\x00E9t\x00E9"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        std::vector<uint8_t> buf(64, 0xCC);
        EXPECT_EQ(STR_ASCBSTR(c.text, buf.data(), c.size, c.cp), 0u);
        uint32_t bytes;
        memcpy(&bytes, buf.data(), 4);
        EXPECT_EQ(bytes, 2 * c.units.size());
        const wchar_t* text = reinterpret_cast<const wchar_t*>(buf.data() + 4);
        EXPECT_EQ(std::wstring(text, c.units.size()), c.units);
        EXPECT_EQ(text[c.units.size()], 0);
        EXPECT_LE(4 + bytes + 2, c.size);
        EXPECT_EQ(buf[4 + bytes + 2], 0xCC);
    }
    std::vector<uint8_t> buf(8);
    // A size of 5 cannot even hold the prefix and terminator, so it is refused.
    EXPECT_EQ(STR_ASCBSTR("x", buf.data(), 5, 1252), VZ_E_PARAM);
}

TEST(StrCvt, BstrToAsciiAndToZeroTerminated) {
    Bstr hello(L"hello");
    auto a = poisoned8(300);
    // STR_BSTRASC returns the number of bytes written, without the terminator.
    EXPECT_EQ(STR_BSTRASC(hello.str(), a.data(), 1252), 5u);
    EXPECT_EQ(std::string(a.data(), 7), std::string("hello\0", 6) + kPoison8);

    // The length comes from the prefix: units after an inner zero count too.
    Bstr inner(std::wstring(L"a\0b", 3));
    a = poisoned8(300);
    EXPECT_EQ(STR_BSTRASC(inner.str(), a.data(), 1252), 3u);
    EXPECT_EQ(std::string(a.data(), 4), std::string("a\0b\0", 4));

    // At most 255 bytes and the terminator: 256 in all.
    Bstr longer(std::wstring(300, L'x'));
    a = poisoned8(300);
    // 300 units are cut to 255 bytes and a zero, leaving a[256] poison.
    EXPECT_EQ(STR_BSTRASC(longer.str(), a.data(), 1252), 255u);
    EXPECT_EQ(std::string(a.data(), 257), std::string(255, 'x') + '\0' + kPoison8);
    // A double-byte text is cut between characters.
    Bstr utf(std::wstring(200, L'\x00E9'));
    a = poisoned8(300);
    // In UTF-8 each U+00E9 takes 2 bytes, so 127 characters give 254 bytes and a 128th would pass
    // 255.
    EXPECT_EQ(STR_BSTRASC(utf.str(), a.data(), CP_UTF8), 254u);
    EXPECT_EQ(a[254], 0);

    auto w = poisoned16(16);
    EXPECT_EQ(STR_BSTROLE(hello.str(), w.data()), 0u);
    EXPECT_EQ(std::wstring(w.data(), 7), std::wstring(L"hello\0", 6) + kPoison16);
}

// ---- the 16-bit forms ----------------------------------------------------------------

TEST(StrCvt, CountedAndZeroTerminatedForms) {
    auto w = poisoned16(16);
    std::wstring c = counted(L"abc");
    // STR_UNIC2Z returns the address one past the terminator it wrote, here w+4 after "abc" and 0.
    EXPECT_EQ(STR_UNIC2Z(c.c_str(), w.data()), w.data() + 4);
    EXPECT_EQ(std::wstring(w.data(), 5), std::wstring(L"abc\0", 4) + kPoison16);
    EXPECT_EQ(STR_UNIC2Z(std::wstring(L"\0abc", 4).c_str(), w.data()), nullptr);

    w = poisoned16(16);
    // STR_UNIZ2C writes the length + 1 prefix, the text and a zero, and returns one past the zero:
    // w+5 for "abc", w+2 for the empty string.
    EXPECT_EQ(STR_UNIZ2C(L"abc", w.data()), w.data() + 5);
    EXPECT_EQ(std::wstring(w.data(), 6), std::wstring(L"\x0004" L"abc\0", 5) + kPoison16);
    w = poisoned16(4);
    EXPECT_EQ(STR_UNIZ2C(L"", w.data()), w.data() + 2);
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[1], 0);

    // The count is in bytes: 6 bytes take 3 units, "xyz". The block comes from the process heap
    // and is freed with MEM_KIND_HEAP.
    wchar_t* block = STR_UNI2C(L"xyz!", 6);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::wstring(block, 5), std::wstring(L"\x0004xyz\0", 5));
    EXPECT_EQ(MEM_MFREE(MEM_KIND_HEAP, block), 0u);
    block = STR_UNI2C(L"", 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[1], 0);
    MEM_MFREE(MEM_KIND_HEAP, block);
    // 65535 units would need a prefix of 65536, which does not fit in a 16-bit unit.
    EXPECT_EQ(STR_UNI2C(L"x", 2 * 65535), nullptr);  // cannot be counted in 16 bits
    EXPECT_EQ(STR_UNI2C(static_cast<const wchar_t*>(vztest::unreadable_address()), 8), nullptr);

    w = poisoned16(8);
    w[1] = L'h';
    w[2] = L'i';
    // The text is already at w[1] and w[2]; a count of 4 bytes, 2 units, gives a prefix of 3 and a
    // zero at w[3].
    EXPECT_EQ(STR_MAKEUNIC(w.data(), 4), 0u);
    EXPECT_EQ(std::wstring(w.data(), 5), std::wstring(L"\x0003hi\0", 4) + kPoison16);
    EXPECT_EQ(STR_MAKEUNIC(w.data(), 2 * 65535), VZ_E_PARAM);
}

TEST(StrCvt, JoiningCountedStrings) {
    std::wstring a = counted(L"ab"), b = counted(L""), c = counted(L"cde");
    auto dst = poisoned16(16);
    // The block holds the destination address, the number of sources and then each source's
    // address; "ab", "" and "cde" join into a prefix of 6 and "abcde".
    uint32_t block[] = {addr(dst.data()), 3, addr(a.c_str()), addr(b.c_str()), addr(c.c_str())};
    EXPECT_EQ(STR_CONCATUNIC(block), 0u);
    EXPECT_EQ(std::wstring(dst.data(), 8), std::wstring(L"\x0006" L"abcde\0", 7) + kPoison16);

    // The destination may be among the sources: appending, prepending, twice.
    struct {
        int where;  // the destination's position in the list
        std::wstring expect;
    } cases[] = {{0, L"abXY"}, {1, L"XYab"}, {2, L"XYXY"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.where);
        std::vector<wchar_t> d(16, kPoison16);
        std::wstring init = counted(L"ab");
        std::copy(init.begin(), init.end(), d.begin());
        std::wstring xy = counted(L"XY");
        uint32_t list[] = {addr(d.data()), 2, 0, 0};
        if (k.where == 0) list[2] = addr(d.data()), list[3] = addr(xy.c_str());
        if (k.where == 1) list[2] = addr(xy.c_str()), list[3] = addr(d.data());
        if (k.where == 2) list[2] = addr(xy.c_str()), list[3] = addr(xy.c_str());
        // Whether the destination comes first, second or not at all, the result is 4 units with a
        // prefix of 5 and a terminator.
        EXPECT_EQ(STR_CONCATUNIC(list), 0u);
        EXPECT_EQ(d[0], 5);
        EXPECT_EQ(std::wstring(d.data() + 1, 5), k.expect + L'\0');
    }

    std::wstring zero(L"\0abc", 4);
    uint32_t malformed[] = {addr(dst.data()), 1, addr(zero.c_str())};
    dst = poisoned16(16);
    malformed[0] = addr(dst.data());
    // A source whose first unit is 0 is malformed and refused.
    EXPECT_EQ(STR_CONCATUNIC(malformed), VZ_E_PARAM);
    uint32_t refused[] = {addr(dst.data()), 2, addr(a.c_str()), 100};
    EXPECT_EQ(STR_CONCATUNIC(refused), VZ_E_PARAM);
    // The refused address 100 is in the second source, yet the destination's first unit is still
    // poison.
    EXPECT_EQ(dst[0], kPoison16);  // nothing written before the check
    std::wstring big = counted(std::wstring(40000, L'x'));
    uint32_t too_long[] = {addr(dst.data()), 2, addr(big.c_str()), addr(big.c_str())};
    // 40000 + 40000 units cannot be counted in 16 bits, so the join is refused.
    EXPECT_EQ(STR_CONCATUNIC(too_long), VZ_E_PARAM);
}

TEST(StrCvt, CompareByLocaleInBothModes) {
    // Code page 1252 goes in the high 16 bits and locale 0x0409 in the low 16 bits.
    const uint32_t english = (1252u << 16) | 0x0409;
    struct {
        const wchar_t* a;
        const wchar_t* b;
        int32_t la, lb;
        int32_t expect;
    } cases[] = {
        {L"Hello", L"hELLO", -1, -1, 0},
        {L"apple", L"Banana", -1, -1, -1},
        {L"banana", L"Apple", -1, -1, 1},
        {L"abcX", L"ABC", 3, -1, 0},
        {L"abc", L"abcd", -1, -1, -1},
        {L"", L"", -1, -1, 0},
        {L"", L"a", 0, -1, -1},
        {L"caf\x00E9", L"CAF\x00C9", -1, -1, 0},
    };
    // Both modes must give the same results: -1, 0 or 1, ignoring case; a length of -1 means up to
    // the zero, and 3 limits "abcX" to "abc".
    for (uint32_t mode : {0u, 1u}) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " case " << i);
            const auto& c = cases[i];
            EXPECT_EQ(STR_CMPUNICODE(c.a, c.b, c.la, c.lb, english, mode), c.expect);
        }
    }
    // A refused address gives 0, the same result as equal strings.
    EXPECT_EQ(STR_CMPUNICODE(reinterpret_cast<const wchar_t*>(100), L"a", -1, -1, english, 1), 0);
}

// ---- CRC-16 -----------------------------------------------------------------------------

uint32_t crc_bitwise(const uint8_t* p, size_t n, uint32_t crc) {
    // The reference CRC-16 with polynomial 0x1021, most significant bit first, with no reflection
    // and no final XOR; only the low 16 bits of the initial value are used, and each step is
    // masked back to 16 bits.
    crc &= 0xFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc ^= uint32_t(p[i]) << 8;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
    }
    return crc;
}

TEST(StrCvt, Crc16KnownValues) {
    struct {
        const char* data;
        uint32_t initial;
        uint32_t crc;
    } cases[] = {
        {"abc", 0, 0x9DD6},
        {"abc", 0xFFFF, 0x514A},
        {"123456789", 0xFFFF, 0x29B1},
        {"123456789", 0, 0x31C3},
        {"", 0x1234, 0x1234},
        {"", 0xABCD1234, 0x1234},  // only the low 16 bits are the initial value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.data << " from " << c.initial);
        EXPECT_EQ(STR_CALC_CRC16(c.data, uint32_t(strlen(c.data)), c.initial), c.crc);
    }
    // A refused address gives 0xFFFFFFFF and an unreadable one VZ_E_FAULT.
    EXPECT_EQ(STR_CALC_CRC16(reinterpret_cast<const void*>(100), 4, 0), 0xFFFFFFFFu);
    EXPECT_EQ(STR_CALC_CRC16(vztest::unreadable_address(), 4, 0), VZ_E_FAULT);
}

// Every length up to a few blocks, every alignment, random initial values:
// the table path agrees with the bit-by-bit definition.
TEST(StrCvt, Crc16MatchesTheBitwiseDefinition) {
    // The fixed seed makes the data and the initial values the same on every run.
    std::mt19937 rng(12345);
    std::vector<uint8_t> data(70000);
    for (auto& b : data) b = uint8_t(rng());
    for (size_t len = 0; len < 80; ++len)
        for (size_t off = 0; off < 8; ++off) {
            uint32_t init = rng() & 0xFFFF;
            ASSERT_EQ(STR_CALC_CRC16(data.data() + off, uint32_t(len), init), crc_bitwise(data.data() + off, len, init))
                << "length " << len << " offset " << off;
        }
    // A length of 65537 goes past the 16-bit range, so the length and the table path are checked
    // over a long run.
    EXPECT_EQ(STR_CALC_CRC16(data.data() + 3, 65537, 0xFFFF), crc_bitwise(data.data() + 3, 65537, 0xFFFF));
}

// ---- GUID text ---------------------------------------------------------------------------

TEST(StrCvt, GuidText) {
    const GUID g = {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    struct {
        uint32_t braces;
        const char* text;
    } cases[] = {
        {0, "01234567-89AB-CDEF-0123-456789ABCDEF"},
        {1, "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
        {0xFFFFFFFF, "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.braces);
        auto a = poisoned8(48);
        EXPECT_EQ(STR_GUID(&g, a.data(), c.braces), 0u);
        size_t n = strlen(c.text);
        EXPECT_EQ(n, c.braces ? 38u : 36u);
        EXPECT_EQ(std::string(a.data(), n + 3), std::string(c.text) + '\0' + '\0' + kPoison8);
    }
}

// ---- refusals and faults --------------------------------------------------------------------

TEST(StrCvt, RefusedAddressesAndFaults) {
    const char* low8 = reinterpret_cast<const char*>(100);
    const wchar_t* low16 = reinterpret_cast<const wchar_t*>(100);
    const void* fault = vztest::unreadable_address();
    const char* f8 = static_cast<const char*>(fault);
    const wchar_t* f16 = reinterpret_cast<const wchar_t*>(static_cast<const uint8_t*>(fault) + 8);
    wchar_t w[64];
    char a[300];
    struct {
        const char* name;
        uint32_t refused;  // result for an address below 65536
        uint32_t faulted;  // result for an unreadable one
    } cases[] = {
        {"STR_A2U", STR_A2U(low8, w, 1), STR_A2U(f8, w, 1)},
        {"STR_AZ2UZ", STR_AZ2UZ(low8, w), STR_AZ2UZ(f8, w)},
        {"STR_UZ2AZ", STR_UZ2AZ(L"x", reinterpret_cast<char*>(100)), STR_UZ2AZ(f16, a)},
        {"STR_ASCZ2UNIC", STR_ASCZ2UNIC(low8, w, 0), STR_ASCZ2UNIC(f8, w, 0)},
        {"STR_ASCBSTR", STR_ASCBSTR(low8, w, 64, 0), STR_ASCBSTR(f8, w, 64, 0)},
        {"STR_BSTRASC", STR_BSTRASC(low16, a, 0), STR_BSTRASC(f16, a, 0)},
        {"STR_BSTROLE", STR_BSTROLE(low16, w), STR_BSTROLE(f16, w)},
        {"STR_UNIC2ASCZ", STR_UNIC2ASCZ(low16, a, 0), STR_UNIC2ASCZ(f16, a, 0)},
        {"STR_MAKEUNIC", STR_MAKEUNIC(reinterpret_cast<wchar_t*>(100), 2),
         STR_MAKEUNIC(const_cast<wchar_t*>(f16), 2)},
        {"STR_CONCATUNIC", STR_CONCATUNIC(reinterpret_cast<const uint32_t*>(100)),
         STR_CONCATUNIC(reinterpret_cast<const uint32_t*>(fault))},
        {"STR_GUID", STR_GUID(reinterpret_cast<const GUID*>(100), a, 0),
         STR_GUID(static_cast<const GUID*>(fault), a, 0)},
        {"STR_CMPUNICODE", uint32_t(STR_CMPUNICODE(low16, L"a", -1, -1, 0x0409, 1)),
         uint32_t(STR_CMPUNICODE(f16, L"a", -1, -1, 0x0409, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // STR_BSTRASC returns a byte count and STR_CMPUNICODE a comparison result, so for them a
        // refusal reads as 0, while every other function gives VZ_E_PARAM; all of them give
        // VZ_E_FAULT for the unreadable address.
        bool length_result = std::string(c.name) == "STR_BSTRASC" || std::string(c.name) == "STR_CMPUNICODE";
        EXPECT_EQ(c.refused, length_result ? 0u : VZ_E_PARAM);
        EXPECT_EQ(c.faulted, VZ_E_FAULT);
    }
    // The two functions that return pointers give a null pointer on a refusal and VZ_E_FAULT cast
    // to a pointer on a fault.
    EXPECT_EQ(STR_UNIC2Z(low16, w), nullptr);
    EXPECT_EQ(STR_UNIZ2C(low16, w), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(STR_UNIC2Z(f16, w)), VZ_E_FAULT);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(STR_UNIZ2C(f16, w)), VZ_E_FAULT);
}

}  // namespace
