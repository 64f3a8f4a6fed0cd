// Resources: message tables, the capacity of the counted output, damaged
// tables, and the error-message texts of LIB_GETERRMSGW.
#include "rsc_fixture.h"

#include <string>
#include <vector>

namespace rsctest {
namespace {

constexpr uint16_t kPoison = 0xCCCC;

struct Output {
    std::vector<uint16_t> units = std::vector<uint16_t>(400, kPoison);
    uint16_t* data() { return units.data(); }
    // The text with its terminator: the count's units after the count.
    std::wstring text() const { return std::wstring(units.begin() + 1, units.begin() + 1 + units[0]); }
    // Units from index on that still hold the poison.
    bool untouched_from(size_t index) const {
        for (size_t i = index; i < units.size(); ++i)
            if (units[i] != kPoison) return false;
        return true;
    }
};

std::wstring alphabet(size_t n) {
    std::wstring s;
    for (size_t i = 0; i < n; ++i) s += wchar_t(L'a' + i % 26);
    return s;
}

using RscMessages = Modules;

// The test module's table (English): 1 narrow "Narrow text\r\n\0", 2 wide
// "Wide text\r\n\0", 3 narrow and 4 wide 300 letters, 0x20 wide five x and a
// surrogate pair, 0x40 narrow "\r\n\0".
TEST_F(RscMessages, TextsWithoutTrailingLineEnds) {
    struct {
        uint32_t id;
        std::wstring text;
    } const cases[] = {
        {1, L"Narrow text"}, {2, L"Wide text"}, {0x20, L"xxxxx\xD83D\xDE00"}, {0x40, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        for (uint32_t language : {0x0409u, 0x0C09u, 0x0419u}) {
            Output out;
            ASSERT_EQ(RSC_GETMESSAGEW(fixture, c.id, out.data(), 100, language), c.text.size() + 1);
            EXPECT_EQ(out.units[0], c.text.size() + 1);
            EXPECT_EQ(out.text(), c.text + L'\0');
            EXPECT_TRUE(out.untouched_from(100));
        }
    }
}

TEST_F(RscMessages, MissingTablesAndIds) {
    Output out;
    EXPECT_EQ(RSC_GETMESSAGEW(fixture, 5, out.data(), 100, 0x0409), 0u);
    EXPECT_EQ(RSC_GETMESSAGEW(fixture, 0x21, out.data(), 100, 0x0409), 0u);
    EXPECT_EQ(RSC_GETMESSAGEW(GetModuleHandleA(nullptr), 1, out.data(), 100, 0x0409), 0u);
    EXPECT_TRUE(out.untouched_from(0));
    EXPECT_EQ(RSC_GETMESSAGEW(fixture, 1, reinterpret_cast<uint16_t*>(0x20), 100, 0x0409), 0u);
    EXPECT_EQ(RSC_GETMESSAGEW(fixture, 1, static_cast<uint16_t*>(vztest::unreadable_address()), 100, 0x0409),
              VZ_E_FAULT);
}

// Nothing is written beyond the capacity: the count unit and the terminator
// are part of it, and a longer text is cut, not lost.
TEST_F(RscMessages, CapacityBoundsEverythingWritten) {
    struct {
        uint32_t id, capacity;
        std::wstring text;  // what comes back
    } const cases[] = {
        {3, 260, alphabet(258)}, {4, 260, alphabet(258)}, {3, 10, alphabet(8)}, {4, 10, alphabet(8)},
        {3, 3, alphabet(1)},     {4, 3, alphabet(1)},     {3, 2, L""},           {4, 2, L""},
        {3, 302, alphabet(300)}, {4, 400, alphabet(300)},
        {0x20, 8, L"xxxxx"},     // the pair would not fit whole
        {0x20, 9, L"xxxxx\xD83D\xDE00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " in " << c.capacity);
        Output out;
        ASSERT_EQ(RSC_GETMESSAGEW(fixture, c.id, out.data(), c.capacity, 0x0409), c.text.size() + 1);
        EXPECT_EQ(out.text(), c.text + L'\0');
        EXPECT_TRUE(out.untouched_from(c.capacity));
    }
    for (uint32_t capacity : {0u, 1u}) {
        Output out;
        EXPECT_EQ(RSC_GETMESSAGEW(fixture, 1, out.data(), capacity, 0x0409), 0u);
        EXPECT_TRUE(out.untouched_from(0));
    }
}

// Message tables whose counts, offsets or lengths point outside them, one per
// language of the test module.
TEST_F(RscMessages, DamagedTablesFindNothing) {
    for (uint32_t language : {0x0401u, 0x0402u, 0x0403u, 0x0404u, 0x0405u, 0x0406u}) {
        for (uint32_t message : {0u, 1u, 2u, 3u, 5u, 0x7FFFFFFFu}) {
            if (language == 0x0405 && message == 0) continue;  // below
            SCOPED_TRACE(testing::Message() << std::hex << language << " " << message);
            Output out;
            EXPECT_EQ(RSC_GETMESSAGEW(fixture, message, out.data(), 260, language), 0u);
            EXPECT_TRUE(out.untouched_from(0));
        }
    }
    // The range of 0x0405 claims every id over one entry: the first is there.
    Output out;
    EXPECT_EQ(RSC_GETMESSAGEW(fixture, 0, out.data(), 260, 0x0405), 5u);
    EXPECT_EQ(out.text(), std::wstring(L"zero", 5));
}

TEST_F(RscMessages, TheLibrarysOwnMessages) {
    struct {
        uint32_t id;
        const wchar_t* text;
    } const cases[] = {
        {0, L"The operation completed."},
        {87, L"An argument is not valid, or an address below 65536 was passed."},
        {13, L"The data is not in the form the operation expects."},
        {0xC0000005, L"An address passed to the operation could not be read or written."},
    };
    for (HMODULE m : {dll, exe}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            Output out;
            EXPECT_EQ(RSC_GETMESSAGEW(m, c.id, out.data(), 260, 0x0407), wcslen(c.text) + 1);
            EXPECT_EQ(out.text(), std::wstring(c.text) + L'\0');
        }
    }
}

// ---- LIB_GETERRMSGW -------------------------------------------------------------

using ErrMsgFn = uint32_t(__stdcall*)(HMODULE, uint16_t*, uint32_t, uint32_t);

TEST_F(RscMessages, ErrorMessageFromTheModulesTable) {
    Output out;
    ASSERT_EQ(LIB_GETERRMSGW(dll, out.data(), 87, 0x0409), 64u);
    EXPECT_EQ(out.text(), std::wstring(L"An argument is not valid, or an address below 65536 was passed.") + L'\0');
    // Exactly 260 units: a long text is cut to them, nothing beyond.
    Output cut;
    ASSERT_EQ(LIB_GETERRMSGW(fixture, cut.data(), 4, 0x0409), 259u);
    EXPECT_EQ(cut.text(), alphabet(258) + L'\0');
    EXPECT_TRUE(cut.untouched_from(260));
}

// Without a text of the module's own: the library's word for "Error" in the
// language, ": " and the id as CVT_HEXU32 writes it. The library in the DLL
// finds its words in its own module.
TEST_F(RscMessages, ErrorMessageFallsBackToTheLibrarysWord) {
    auto errmsg = reinterpret_cast<ErrMsgFn>(GetProcAddress(dll, "LIB_GETERRMSGW"));
    ASSERT_NE(errmsg, nullptr);
    HMODULE no_table = GetModuleHandleA(nullptr);
    struct {
        HMODULE module;
        uint32_t id, language;
        const wchar_t* text;
    } const cases[] = {
        {no_table, 5, 0x0409, L"Error: 00000005"},
        {no_table, 0xC0000005, 0x0407, L"Fehler: C0000005"},
        {no_table, 0x1A2B, 0x0C07, L"Fehler: 00001A2B"},
        {no_table, 5, 0x0411, L"\x30A8\x30E9\x30FC: 00000005"},
        {fixture, 5, 0x0409, L"Error: 00000005"},          // a table without the id
        {fixture, 1, 0x0401, L"\x062E\x0637\x0623: 00000001"},  // a damaged table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " " << c.language);
        Output out;
        EXPECT_EQ(errmsg(c.module, out.data(), c.id, c.language), wcslen(c.text) + 1);
        EXPECT_EQ(out.text(), std::wstring(c.text) + L'\0');
        EXPECT_TRUE(out.untouched_from(wcslen(c.text) + 2));
    }
}

TEST_F(RscMessages, ErrorMessageOfTheSystem) {
    Output out;
    uint32_t n = LIB_GETERRMSGW(nullptr, out.data(), 5, 0);
    ASSERT_GT(n, 1u);
    EXPECT_EQ(out.units[0], n);
    EXPECT_EQ(out.units[n], 0);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(out.data() + 1)).size(), n - 1);
    EXPECT_TRUE(out.untouched_from(260));
    char expected[256];
    DWORD m = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, 5, 0, expected,
                             sizeof expected, nullptr);
    EXPECT_EQ(n, m + 1);

    Output none;
    EXPECT_EQ(LIB_GETERRMSGW(nullptr, none.data(), 0x2FFFFFFF, 0), 0u);
    EXPECT_EQ(none.units[0], 0);
    EXPECT_EQ(LIB_GETERRMSGW(nullptr, reinterpret_cast<uint16_t*>(0x8000), 5, 0), 0u);
}

}  // namespace
}  // namespace rsctest
