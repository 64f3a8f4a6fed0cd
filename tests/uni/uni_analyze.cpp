// Text analysis and output: simple and shaped records, runs per font, the
// bidirectional order, the block layout, the refused arguments and
// capacities; the same cases with the script engine withheld; and what is
// drawn, as pixels of a 32-bit DIB section.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "uni/uni_int.h"
#include "vztest.h"

namespace {

// ---- fixtures ----------------------------------------------------------------------

HFONT make_font(const char* face, LONG height = -24) {
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0,
                       NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
}

bool installed(const char* face) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT f = make_font(face);
    HGDIOBJ old = SelectObject(dc, f);
    char got[LF_FACESIZE] = {};
    GetTextFaceA(dc, LF_FACESIZE, got);
    SelectObject(dc, old);
    DeleteObject(f);
    DeleteDC(dc);
    return strcmp(got, face) == 0;
}

SIZE extent_of(HFONT font, const std::wstring& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE s = {};
    GetTextExtentPoint32W(dc, text.data(), int(text.size()), &s);
    SelectObject(dc, old);
    DeleteDC(dc);
    return s;
}

// A record analysed by the library, released at the end of the test.
struct Record {
    UNI_TEXTINFO info;
    uint32_t result;
    Record(HFONT font, const std::wstring& text, uint32_t force = 0) {
        memset(&info, 0xA5, sizeof info);
        info.size = UNI_TEXTINFO_SIZE;
        result = UNI_ANALYZETEXT(force, font, text.data(), uint32_t(text.size()), &info);
    }
    ~Record() { UNI_RELEASE_TEXTINFO(&info); }
    const LOGFONTA& font(uint32_t i) const { return static_cast<const LOGFONTA*>(info.block)[i]; }
    const UNI_RUN& run(uint32_t i) const { return info.runs[i]; }
    uint32_t level(uint32_t run_index) const { return info.items[run(run_index).item_start / 8].a.s.uBidiLevel; }
};

// Latin letters around an ideograph that Liberation Sans lacks: three runs,
// the middle one in a fallback font.
struct ThreeRuns {
    HFONT font = make_font("Liberation Sans");
    Record r{font, L"ab\x4E2D" L"cd"};
    ~ThreeRuns() { DeleteObject(font); }
    bool ok() const { return r.result == 0 && r.info.run_count == 3; }
};

// The library started, so that the script engine is loaded; the tests that
// need the engine skip where the platform has none.
class UniText : public testing::Test {
protected:
    void SetUp() override {
        LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
        engine_ = UNI_INIT() != nullptr;
    }
    void TearDown() override { LIB_VEZARE_UNINIT(); }
    bool engine_ = false;
};

#define NEED_ENGINE() \
    if (!engine_) GTEST_SKIP() << "no script engine (USP10.DLL) on this platform"
#define NEED_FACE(face) \
    if (!installed(face)) GTEST_SKIP() << face << " is not installed (scripts/setup installs it)"

const wchar_t kHebrew[] = L"\x05E9\x05DC\x05D5\x05DD \x05E2\x05D5\x05DC\x05DD";
// Hebrew in the base font, then Arabic that the base font lacks.
const wchar_t kHebrewArabic[] = L"\x05D0\x05D1\x05D2\x0627\x0644\x0639";

// ---- simple and shaped records ------------------------------------------------------

TEST_F(UniText, PlainLatinIsSimpleAndMeasuredByTheExtent) {
    NEED_FACE("Liberation Sans");
    HFONT font = make_font("Liberation Sans");
    std::wstring text = L"Plain Latin text";
    Record r(font, text);
    ASSERT_EQ(r.result, 0u);
    EXPECT_EQ(r.info.shaped, 0u);
    SIZE s = extent_of(font, text);
    EXPECT_EQ(r.info.width, s.cx);
    EXPECT_EQ(r.info.height, s.cy);
    EXPECT_EQ(r.info.text, text.data());
    EXPECT_EQ(r.info.length, text.size());
    EXPECT_EQ(r.info.font, font);
    EXPECT_EQ(r.info.block, nullptr);
    DeleteObject(font);
}

TEST_F(UniText, ForcedLatinIsOneShapedRun) {
    NEED_ENGINE();
    NEED_FACE("Liberation Sans");
    HFONT font = make_font("Liberation Sans");
    std::wstring text = L"Plain Latin text";
    Record r(font, text, 1);
    ASSERT_EQ(r.result, 0u);
    ASSERT_EQ(r.info.shaped, 1u);
    ASSERT_EQ(r.info.run_count, 1u);
    EXPECT_EQ(r.run(0).font, 0u);
    EXPECT_EQ(r.run(0).glyph_count, text.size());
    EXPECT_EQ(r.info.visual[0], 0u);
    EXPECT_STREQ(r.font(0).lfFaceName, "Liberation Sans");
    int sum = 0;
    for (uint32_t g = 0; g < r.run(0).glyph_count; ++g) sum += r.info.advances[g];
    EXPECT_EQ(r.info.width, sum);
    EXPECT_EQ(r.run(0).width, r.info.width);
    EXPECT_EQ(r.info.width, extent_of(font, text).cx);
    EXPECT_GT(r.info.height, 0);
    EXPECT_EQ(r.info.text, nullptr);
    DeleteObject(font);
}

TEST_F(UniText, HebrewIsShapedWithAnOddLevel) {
    NEED_ENGINE();
    NEED_FACE("DejaVu Sans");
    HFONT font = make_font("DejaVu Sans");
    Record r(font, kHebrew);
    ASSERT_EQ(r.result, 0u);
    EXPECT_EQ(r.info.shaped, 1u) << "a complex script";
    ASSERT_EQ(r.info.run_count, 1u);
    EXPECT_EQ(r.level(0) % 2, 1u);
    DeleteObject(font);
}

TEST_F(UniText, TwoRightToLeftRunsInVisualOrder) {
    NEED_ENGINE();
    NEED_FACE("FreeSans");
    HFONT font = make_font("FreeSans");
    Record r(font, kHebrewArabic);
    ASSERT_EQ(r.result, 0u);
    ASSERT_EQ(r.info.run_count, 2u);
    EXPECT_EQ(r.run(0).font, 0u);
    EXPECT_EQ(r.run(1).font, 1u) << "Arabic in a fallback font";
    EXPECT_EQ(r.level(0), 1u);
    EXPECT_EQ(r.level(1), 1u);
    EXPECT_EQ(r.info.visual[0], 1u);
    EXPECT_EQ(r.info.visual[1], 0u);
    DeleteObject(font);
}

TEST_F(UniText, IdeographInAFallbackFontGivesThreeRuns) {
    NEED_ENGINE();
    NEED_FACE("Liberation Sans");
    HFONT font = make_font("Liberation Sans");
    std::wstring text = L"ab\x4E2D" L"cd";
    Record r(font, text);
    ASSERT_EQ(r.result, 0u);
    ASSERT_EQ(r.info.shaped, 1u) << "the font lacks the ideograph";
    ASSERT_EQ(r.info.run_count, 3u);
    EXPECT_EQ(r.run(0).font, 0u);
    EXPECT_EQ(r.run(1).font, 1u);
    EXPECT_EQ(r.run(2).font, 0u);
    EXPECT_STREQ(r.font(0).lfFaceName, "Liberation Sans");
    EXPECT_STRNE(r.font(1).lfFaceName, "Liberation Sans");
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(r.info.visual[i], i);
    EXPECT_EQ(r.run(0).width + r.run(1).width + r.run(2).width, r.info.width);
    DeleteObject(font);
}

// A right-to-left sentence whose letters come from a fallback font and whose
// spaces and punctuation from the text's font: the runs are ordered as the
// whole sentence reads, not word by word.
TEST_F(UniText, RightToLeftWordsInAFallbackFontKeepTheirOrder) {
    NEED_ENGINE();
    NEED_FACE("Liberation Sans");
    HFONT font = make_font("Liberation Sans");
    // word, space, word, comma and space, word, question mark
    std::wstring text = L"\x05E9\x05DC\x05D5\x05DD \x05E2\x05D5\x05DC\x05DD, \x05DE\x05D4?";
    Record r(font, text);
    ASSERT_EQ(r.result, 0u);
    ASSERT_EQ(r.info.run_count, 6u);
    static const uint32_t fonts[6] = {1, 0, 1, 0, 1, 0}, levels[6] = {1, 1, 1, 1, 1, 0};
    for (uint32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.run(i).font, fonts[i]);
        EXPECT_EQ(r.level(i), levels[i]);
    }
    // Left to right: the last word first, the question mark at the end of
    // the left-to-right paragraph.
    std::vector<uint32_t> visual(r.info.visual, r.info.visual + 6);
    EXPECT_EQ(visual, (std::vector<uint32_t>{4, 3, 2, 1, 0, 5}));
    DeleteObject(font);
}

// The arrays follow each other in one block without gaps: fonts, runs,
// items, advances, visual order, offsets, glyphs.
TEST_F(UniText, ShapedRecordIsOneBlock) {
    NEED_ENGINE();
    NEED_FACE("Liberation Sans");
    HFONT font = make_font("Liberation Sans");
    std::wstring text = L"ab\x4E2D\x6587" L"cd \x4E2D";
    Record r(font, text);
    ASSERT_EQ(r.result, 0u);
    ASSERT_EQ(r.info.shaped, 1u);
    const uint32_t F = 2, R = r.info.run_count;
    uint32_t I = 0, G = 0;
    for (uint32_t i = 0; i < R; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.run(i).item_start, 8 * I);
        EXPECT_EQ(r.run(i).glyph_start, 2 * G);
        EXPECT_EQ(r.run(i).advance_start, 4 * G);
        EXPECT_EQ(r.run(i).offset_start, 8 * G);
        I += r.run(i).item_count;
        G += r.run(i).glyph_count;
    }
    EXPECT_EQ(R, 4u);
    EXPECT_EQ(G, text.size());
    auto* b = static_cast<uint8_t*>(r.info.block);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(r.info.runs), b + 60 * F);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(r.info.items), b + 60 * F + 32 * R);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(r.info.advances), b + 60 * F + 32 * R + 8 * I);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(r.info.visual), b + 60 * F + 32 * R + 8 * I + 4 * G);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(r.info.offsets), b + 60 * F + 36 * R + 8 * I + 4 * G);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(r.info.glyphs), b + 60 * F + 36 * R + 8 * I + 12 * G);
    EXPECT_EQ(HeapSize(GetProcessHeap(), 0, b), SIZE_T(60 * F + 36 * R + 8 * I + 14 * G));
    DeleteObject(font);
}

TEST_F(UniText, TrailingLoneHighSurrogateIsNotThere) {
    NEED_FACE("Liberation Sans");
    HFONT font = make_font("Liberation Sans");
    for (uint32_t force : {0u, 1u}) {
        SCOPED_TRACE(force);
        Record with(font, L"abc\xD835", force), without(font, L"abc", force);
        ASSERT_EQ(with.result, 0u);
        ASSERT_EQ(without.result, 0u);
        EXPECT_EQ(with.info.shaped, without.info.shaped);
        EXPECT_EQ(with.info.width, without.info.width);
        EXPECT_EQ(with.info.height, without.info.height);
        if (!with.info.shaped) EXPECT_EQ(with.info.length, 3u);
        else EXPECT_EQ(with.run(0).glyph_count, 3u);
    }
    DeleteObject(font);
}

// ---- refused arguments and capacities --------------------------------------------------

TEST_F(UniText, SizeField59IsRefusedByAllThree) {
    HFONT font = make_font("Liberation Sans");
    UNI_TEXTINFO info;
    memset(&info, 0, sizeof info);
    info.size = 59;
    info.shaped = 1;
    info.block = reinterpret_cast<void*>(0x12345678);
    info.runs = reinterpret_cast<UNI_RUN*>(0x12345678);
    info.run_count = 1;
    UNI_TEXTINFO before = info;
    EXPECT_EQ(UNI_ANALYZETEXT(0, font, L"abc", 3, &info), VZ_E_PARAM);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(UNI_TEXTOUT(dc, 0, 0, 0, nullptr, &info), VZ_E_PARAM);
    UNI_RELEASE_TEXTINFO(&info);
    EXPECT_EQ(memcmp(&info, &before, sizeof info), 0) << "the record is left alone";
    DeleteDC(dc);
    DeleteObject(font);
}

TEST_F(UniText, RefusedArguments) {
    HFONT font = make_font("Liberation Sans");
    HBRUSH brush = CreateSolidBrush(0);
    UNI_TEXTINFO info = {};
    info.size = UNI_TEXTINFO_SIZE;
    const wchar_t* text = L"abc";
    static const struct {
        const char* name;
        int font;  // 0 font, 1 none, 2 a brush
        bool text;
        uint32_t length;
        bool record;
    } cases[] = {
        {"null font", 1, true, 3, true},     {"not a font", 2, true, 3, true},
        {"null text", 0, false, 3, true},    {"length 0", 0, true, 0, true},
        {"null record", 0, true, 3, false},  {"huge length", 0, true, 0x40000000u, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HFONT f = c.font == 0 ? font : c.font == 1 ? nullptr : reinterpret_cast<HFONT>(brush);
        EXPECT_EQ(UNI_ANALYZETEXT(0, f, c.text ? text : nullptr, c.length, c.record ? &info : nullptr), VZ_E_PARAM);
    }
    EXPECT_EQ(UNI_ANALYZETEXT(0, font, static_cast<const wchar_t*>(vztest::unreadable_address()), 3, &info),
              VZ_E_FAULT);
    EXPECT_EQ(UNI_ANALYZETEXT(0, font, text, 3, static_cast<UNI_TEXTINFO*>(vztest::unreadable_address())),
              VZ_E_FAULT);
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_EQ(UNI_ANALYZETEXT(0, font, text, 3, &info), 0u);
    EXPECT_EQ(UNI_TEXTOUT(nullptr, 0, 0, 0, nullptr, &info), VZ_E_PARAM);
    EXPECT_EQ(UNI_TEXTOUT(dc, 0, 0, 0, reinterpret_cast<const RECT*>(0x10), &info), VZ_E_PARAM);
    EXPECT_EQ(UNI_TEXTOUT(dc, 0, 0, 0, nullptr, static_cast<UNI_TEXTINFO*>(vztest::unreadable_address())),
              VZ_E_FAULT);
    UNI_RELEASE_TEXTINFO(nullptr);
    UNI_RELEASE_TEXTINFO(static_cast<UNI_TEXTINFO*>(vztest::unreadable_address()));
    DeleteDC(dc);
    DeleteObject(brush);
    DeleteObject(font);
}

std::wstring repeated(const std::wstring& part, size_t times) {
    std::wstring s;
    for (size_t i = 0; i < times; ++i) s += part;
    return s;
}

// Shaped text has capacities (units, and glyphs once shaped: Thai "\x0E01\x0E33"
// shapes to three glyphs, so 172 units give 258); beyond them the text is
// refused as too long and the record stays cleared. Simple text has none,
// however many items it has.
TEST_F(UniText, TextBeyondTheCapacitiesIsRefused) {
    NEED_ENGINE();
    NEED_FACE("DejaVu Sans");
    NEED_FACE("FreeSerif");
    HFONT hebrew = make_font("DejaVu Sans", -12), thai = make_font("FreeSerif", -12);
    const std::wstring kThai = L"\x0E01\x0E33";
    static const struct {
        const char* name;
        bool thai;
        std::wstring text;
        uint32_t force, result, shaped;
    } cases[] = {
        {"256 Hebrew units", false, std::wstring(256, L'\x05D0'), 0, 0, 1},
        {"257 Hebrew units", false, std::wstring(257, L'\x05D0'), 0, ERROR_INSUFFICIENT_BUFFER, 0},
        {"1000 Latin letters", false, std::wstring(1000, L'a'), 0, 0, 0},
        {"800 units of 'ab, ': more items than one analysis holds", false, repeated(L"ab, ", 200), 0, 0, 0},
        {"the same shaped", false, repeated(L"ab, ", 200), 1, ERROR_INSUFFICIENT_BUFFER, 0},
        {"Thai, 160 units to 240 glyphs", true, repeated(kThai, 80), 0, 0, 1},
        {"Thai, 172 units to 258 glyphs", true, repeated(kThai, 86), 0, ERROR_INSUFFICIENT_BUFFER, 0},
        {"Thai, 256 units to 384 glyphs", true, repeated(kThai, 128), 0, ERROR_INSUFFICIENT_BUFFER, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HFONT font = c.thai ? thai : hebrew;
        Record r(font, c.text, c.force);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.info.shaped, c.shaped);
        EXPECT_EQ(r.info.size, UNI_TEXTINFO_SIZE);
        if (c.result) EXPECT_EQ(r.info.block, nullptr) << "a refused analysis leaves the record cleared";
        if (!c.result && !c.shaped) EXPECT_EQ(r.info.width, extent_of(font, c.text).cx);
        if (!c.result && c.shaped) {
            uint32_t glyphs = 0;
            for (uint32_t i = 0; i < r.info.run_count; ++i) glyphs += r.run(i).glyph_count;
            EXPECT_LE(glyphs, UNI_MAX_GLYPHS);
            EXPECT_EQ(HeapSize(GetProcessHeap(), 0, r.info.block) % 2, 0u);
        }
    }
    DeleteObject(thai);
    DeleteObject(hebrew);
}

TEST_F(UniText, ReleasedRecordsDrawNothing) {
    NEED_ENGINE();
    HFONT font = make_font("Liberation Sans");
    HDC dc = CreateCompatibleDC(nullptr);
    Record r(font, L"abc", 1);
    ASSERT_EQ(r.result, 0u);
    EXPECT_EQ(UNI_TEXTOUT(dc, 0, 0, 0, nullptr, &r.info), 0u);
    UNI_RELEASE_TEXTINFO(&r.info);
    EXPECT_EQ(r.info.block, nullptr);
    EXPECT_EQ(r.info.runs, nullptr);
    EXPECT_EQ(r.info.glyphs, nullptr);
    EXPECT_EQ(r.info.visual, nullptr);
    UNI_RELEASE_TEXTINFO(&r.info);  // twice
    EXPECT_EQ(UNI_TEXTOUT(dc, 0, 0, 0, nullptr, &r.info), VZ_E_PARAM);
    // A simple record owns nothing and is left alone.
    Record s(font, L"abc");
    UNI_TEXTINFO before = s.info;
    UNI_RELEASE_TEXTINFO(&s.info);
    EXPECT_EQ(memcmp(&before, &s.info, sizeof before), 0);
    DeleteDC(dc);
    DeleteObject(font);
}

// ---- the engine withheld ---------------------------------------------------------------

TEST_F(UniText, EngineIsLoadedByTheStartUpWhenTheComponentIsThere) {
    bool component = (LIB_GETCOMPONENTS() & LIB_COMPONENT_USP10) != 0;
    HMODULE m = UNI_INIT();
    EXPECT_EQ(m != nullptr, component);
    if (m) {
        EXPECT_EQ(m, GetModuleHandleA("USP10.DLL"));
        EXPECT_EQ(UNI_INIT(), m) << "a second call keeps the module";
    }
    UNI_UNINIT();
    UNI_UNINIT();  // twice is harmless
    EXPECT_EQ(UNI_INIT(), m) << "loaded again after a stop";
}

// Every case above, with the engine gone: simple records measured by the
// extent; and a shaped record made before cannot be drawn without it.
TEST_F(UniText, WithoutTheEngineEveryTextIsSimple) {
    NEED_FACE("Liberation Sans");
    NEED_FACE("DejaVu Sans");
    HFONT latin = make_font("Liberation Sans"), hebrew = make_font("DejaVu Sans");
    Record made_before(latin, L"abc", 1);
    UNI_UNINIT();
    static const struct {
        bool hebrew_font;
        std::wstring text;
        uint32_t force;
    } cases[] = {
        {false, L"Plain Latin text", 0}, {false, L"Plain Latin text", 1}, {true, kHebrew, 0},
        {false, kHebrewArabic, 0},       {false, L"ab\x4E2D" L"cd", 0},    {false, L"abc\xD835", 1},
        {true, std::wstring(300, L'\x05D0'), 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        HFONT f = c.hebrew_font ? hebrew : latin;
        Record r(f, c.text, c.force);
        ASSERT_EQ(r.result, 0u);
        EXPECT_EQ(r.info.shaped, 0u);
        std::wstring measured = c.text;
        if (!measured.empty() && measured.back() == 0xD835) measured.pop_back();
        EXPECT_EQ(r.info.width, extent_of(f, measured).cx);
        EXPECT_EQ(r.info.length, measured.size());
    }
    HDC dc = CreateCompatibleDC(nullptr);
    if (made_before.info.shaped) EXPECT_EQ(UNI_TEXTOUT(dc, 0, 0, 0, nullptr, &made_before.info), VZ_E_HANDLE);
    DeleteDC(dc);
    DeleteObject(hebrew);
    DeleteObject(latin);
}

// ---- pixels --------------------------------------------------------------------------

constexpr uint32_t kPaper = 0x00FFFFFF;

// A white 32-bit top-down DIB section to draw black text on.
struct Surface : vztest::Dib {
    static constexpr int W = 640, H = 80;
    Surface() : Dib(W, H, kPaper) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
    }
    void clear() {
        GdiFlush();
        for (int i = 0; i < W * H; ++i) bits[i] = kPaper;
    }
    bool ink(int x, int y) const { return (bits[y * W + x] & 0xFFFFFF) != kPaper; }
    // The inked box; empty (left > right) when nothing is inked.
    RECT inked() const {
        GdiFlush();
        RECT r = {W, H, -1, -1};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (ink(x, y)) {
                    if (x < r.left) r.left = x;
                    if (x > r.right) r.right = x;
                    if (y < r.top) r.top = y;
                    if (y > r.bottom) r.bottom = y;
                }
        return r;
    }
    // Inked columns in [from, to).
    std::vector<bool> columns(int from, int to) const {
        GdiFlush();
        std::vector<bool> c;
        for (int x = from; x < to; ++x) {
            bool any = false;
            for (int y = 0; y < H; ++y) any = any || ink(x, y);
            c.push_back(any);
        }
        return c;
    }
    std::vector<uint32_t> pixels() const {
        GdiFlush();
        return std::vector<uint32_t>(bits, bits + W * H);
    }
};

void expect_ink_within(const Surface& s, int x, int y, const UNI_TEXTINFO& info) {
    RECT r = s.inked();
    ASSERT_LE(r.left, r.right) << "nothing drawn";
    EXPECT_GE(r.left, x);
    EXPECT_LT(r.right, x + info.width);
    EXPECT_GE(r.top, y);
    EXPECT_LT(r.bottom, y + info.height);
}

TEST_F(UniText, ShapedInkLiesWithinTheMeasuredBox) {
    NEED_ENGINE();
    NEED_FACE("Liberation Sans");
    NEED_FACE("DejaVu Sans");
    HFONT latin = make_font("Liberation Sans"), hebrew = make_font("DejaVu Sans");
    static const struct {
        bool hebrew_font;
        std::wstring text;
        uint32_t force;
    } cases[] = {
        {false, L"Plain Latin text", 1}, {true, kHebrew, 0}, {false, L"ab\x4E2D" L"cd", 0},
        {false, kHebrewArabic, 0},
    };
    Surface s;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Record r(cases[i].hebrew_font ? hebrew : latin, cases[i].text, cases[i].force);
        ASSERT_EQ(r.result, 0u);
        ASSERT_EQ(r.info.shaped, 1u);
        s.clear();
        ASSERT_EQ(UNI_TEXTOUT(s.dc, 20, 10, 0, nullptr, &r.info), 0u);
        expect_ink_within(s, 20, 10, r.info);
    }
    DeleteObject(hebrew);
    DeleteObject(latin);
}

// A simple record is drawn exactly as the platform draws the text, and within
// the text's extent where the platform's own drawing keeps to it.
TEST_F(UniText, SimpleInkIsThePlatformsAndLiesWithinTheExtent) {
    NEED_FACE("Liberation Sans");
    HFONT font = make_font("Liberation Sans");
    std::wstring text = L"Plain Latin text";
    Record r(font, text);
    ASSERT_EQ(r.result, 0u);
    ASSERT_EQ(r.info.shaped, 0u);
    Surface s, gdi;
    ASSERT_EQ(UNI_TEXTOUT(s.dc, 20, 10, 0, nullptr, &r.info), 0u);
    HGDIOBJ old = SelectObject(gdi.dc, font);
    ExtTextOutW(gdi.dc, 20, 10, 0, nullptr, text.data(), int(text.size()), nullptr);
    SelectObject(gdi.dc, old);
    EXPECT_TRUE(s.pixels() == gdi.pixels());
    EXPECT_EQ(GetCurrentObject(s.dc, OBJ_FONT), GetStockObject(SYSTEM_FONT)) << "the context's font is selected back";
    RECT ink = gdi.inked();
    if (ink.right >= 20 + r.info.width && vztest::under_wine())
        GTEST_SKIP() << "Wine's ExtTextOutW without a spacing array draws past GetTextExtentPoint32W";
    expect_ink_within(s, 20, 10, r.info);
    DeleteObject(font);
}

// The two right-to-left runs are drawn Arabic (run 1) left of Hebrew (run 0),
// each exactly as the run's text drawn on its own at its visual position.
TEST_F(UniText, RightToLeftRunsAppearInVisualOrder) {
    NEED_ENGINE();
    NEED_FACE("FreeSans");
    HFONT font = make_font("FreeSans");
    Record both(font, kHebrewArabic);
    ASSERT_EQ(both.result, 0u);
    ASSERT_EQ(both.info.run_count, 2u);
    Record hebrew(font, std::wstring(kHebrewArabic, 3), 1), arabic(font, std::wstring(kHebrewArabic + 3), 1);
    ASSERT_EQ(hebrew.result, 0u);
    ASSERT_EQ(arabic.result, 0u);
    const int x = 20, y = 10, w1 = both.run(1).width, w0 = both.run(0).width;
    ASSERT_EQ(arabic.info.width, w1);
    ASSERT_EQ(hebrew.info.width, w0);

    Surface s, parts;
    ASSERT_EQ(UNI_TEXTOUT(s.dc, x, y, 0, nullptr, &both.info), 0u);
    ASSERT_EQ(UNI_TEXTOUT(parts.dc, x, y, 0, nullptr, &arabic.info), 0u);
    ASSERT_EQ(UNI_TEXTOUT(parts.dc, x + w1, y, 0, nullptr, &hebrew.info), 0u);
    EXPECT_TRUE(s.pixels() == parts.pixels());
    std::vector<bool> left = s.columns(x, x + w1), right = s.columns(x + w1, x + w1 + w0);
    EXPECT_NE(std::count(left.begin(), left.end(), true), 0) << "Arabic ink on the left";
    EXPECT_NE(std::count(right.begin(), right.end(), true), 0) << "Hebrew ink on the right";

    // Hebrew alone reads right to left like the platform's own drawing.
    Surface gdi;
    parts.clear();
    ASSERT_EQ(UNI_TEXTOUT(parts.dc, x, y, 0, nullptr, &hebrew.info), 0u);
    HGDIOBJ old = SelectObject(gdi.dc, font);
    ExtTextOutW(gdi.dc, x, y, 0, nullptr, kHebrewArabic, 3, nullptr);
    SelectObject(gdi.dc, old);
    EXPECT_TRUE(parts.columns(0, Surface::W) == gdi.columns(0, Surface::W));
    DeleteObject(font);
}

// Right-to-left words of one run (one font, one level) are laid out in
// visual order: the first word of the text is drawn at the right end, the
// last one at the left end, each as it is drawn on its own.
TEST_F(UniText, RightToLeftItemsOfOneRunReadInVisualOrder) {
    NEED_ENGINE();
    NEED_FACE("DejaVu Sans");
    HFONT font = make_font("DejaVu Sans");
    static const struct {
        const char* name;
        std::wstring text;
        size_t first_end, last_start;
    } cases[] = {
        {"Hebrew, comma, Hebrew", L"\x05E9\x05DC\x05D5\x05DD, \x05E2\x05D5\x05DC\x05DD", 4, 6},
        {"a Hebrew then an Arabic word", L"\x05E9\x05DC\x05D5\x05DD \x0633\x0644\x0627\x0645", 4, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Record whole(font, c.text);
        ASSERT_EQ(whole.result, 0u);
        ASSERT_EQ(whole.info.shaped, 1u);
        ASSERT_EQ(whole.info.run_count, 1u) << "one font, one level";
        EXPECT_EQ(whole.level(0), 1u);
        Record first(font, c.text.substr(0, c.first_end), 1), last(font, c.text.substr(c.last_start), 1);
        ASSERT_EQ(first.result, 0u);
        ASSERT_EQ(last.result, 0u);
        const int x = 20, y = 10, w = whole.info.width, wf = first.info.width, wl = last.info.width;
        ASSERT_LT(wf + wl, w);
        Surface s, words;
        ASSERT_EQ(UNI_TEXTOUT(s.dc, x, y, 0, nullptr, &whole.info), 0u);
        ASSERT_EQ(UNI_TEXTOUT(words.dc, x + w - wf, y, 0, nullptr, &first.info), 0u);
        ASSERT_EQ(UNI_TEXTOUT(words.dc, x, y, 0, nullptr, &last.info), 0u);
        EXPECT_TRUE(s.columns(x + w - wf, x + w) == words.columns(x + w - wf, x + w)) << "the first word at the right";
        EXPECT_TRUE(s.columns(x, x + wl) == words.columns(x, x + wl)) << "the last word at the left";
    }
    DeleteObject(font);
}

// A text of three runs drawn with ETO_OPAQUE: the rectangle is filled once
// and every run shows on it, as if it had been filled before.
TEST_F(UniText, OpaqueFillKeepsEveryRun) {
    NEED_ENGINE();
    NEED_FACE("Liberation Sans");
    ThreeRuns t;
    ASSERT_TRUE(t.ok());
    const Record& r = t.r;
    const COLORREF back = RGB(200, 220, 240);
    const RECT area = {10, 5, 300, 60};
    Surface opaque, filled;
    SetBkColor(opaque.dc, back);
    ASSERT_EQ(UNI_TEXTOUT(opaque.dc, 20, 10, ETO_OPAQUE, &area, &r.info), 0u);
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(filled.dc, &area, brush);
    DeleteObject(brush);
    ASSERT_EQ(UNI_TEXTOUT(filled.dc, 20, 10, 0, &area, &r.info), 0u);
    EXPECT_TRUE(opaque.pixels() == filled.pixels());
    std::vector<bool> first = opaque.columns(20, 20 + r.run(0).width);
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0) << "the first run is not erased";
}

// A font whose face name is empty is drawn by the platform in a face of its
// choosing; the runs in the text's font are made in that face again, not in
// one the library would choose.
TEST_F(UniText, RunsOfAFontWithoutFaceNameKeepThePlatformsFace) {
    NEED_ENGINE();
    HFONT font = make_font("");
    char face[LF_FACESIZE] = {};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextFaceA(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    DeleteDC(dc);
    Record r(font, L"ab\x4E2D" L"cd");
    ASSERT_EQ(r.result, 0u);
    ASSERT_EQ(r.info.shaped, 1u);
    EXPECT_STREQ(r.font(0).lfFaceName, face);
    EXPECT_EQ(r.run(0).width, extent_of(font, L"ab").cx) << face;
    DeleteObject(font);
}

// A text of three runs lands where the context's alignment puts it: the same
// pixels as drawn from the left at the left edge; the alignment is set back,
// and the current position moves as for ExtTextOut.
TEST_F(UniText, ShapedTextIsPlacedByTheContextsAlignment) {
    NEED_ENGINE();
    NEED_FACE("Liberation Sans");
    ThreeRuns t;
    ASSERT_TRUE(t.ok());
    const Record& r = t.r;
    const int left = 40, y = 10, w = r.info.width;
    Surface reference;
    ASSERT_EQ(UNI_TEXTOUT(reference.dc, left, y, 0, nullptr, &r.info), 0u);
    static const struct {
        const char* name;
        UINT align;
        int x;             // where the reference point is
        bool current;      // taken from the current position
        int after;         // current position afterwards, relative to left
    } cases[] = {
        {"right", TA_RIGHT, 1, false, 0},
        {"centre", TA_CENTER, 2, false, 0},
        {"left, current position", TA_LEFT | TA_UPDATECP, 0, true, 1},
        {"right, current position", TA_RIGHT | TA_UPDATECP, 1, true, 0},
        {"centre, current position", TA_CENTER | TA_UPDATECP, 2, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int x = c.x == 0 ? left : c.x == 1 ? left + w : left + w / 2;
        Surface s;
        SetTextAlign(s.dc, c.align);
        MoveToEx(s.dc, c.current ? x : 0, y, nullptr);
        ASSERT_EQ(UNI_TEXTOUT(s.dc, c.current ? 0 : x, c.current ? 0 : y, 0, nullptr, &r.info), 0u);
        EXPECT_TRUE(s.pixels() == reference.pixels());
        EXPECT_EQ(GetTextAlign(s.dc), c.align);
        POINT p;
        GetCurrentPositionEx(s.dc, &p);
        if (!c.current) EXPECT_EQ(p.x, 0);
        else if (c.after < 0) EXPECT_EQ(p.x, x) << "centred: the position stays";
        else EXPECT_EQ(p.x, left + c.after * w);
    }
}

// The ideograph the base font lacks is drawn with its fallback font: the
// same pixels as that font's own drawing of it, not the base font's box.
TEST_F(UniText, FallbackRunIsDrawnWithItsOwnFont) {
    NEED_ENGINE();
    NEED_FACE("Liberation Sans");
    ThreeRuns t;
    ASSERT_TRUE(t.ok());
    const Record& r = t.r;
    const HFONT font = t.font;
    const int x = 20, y = 10, from = x + r.run(0).width, to = from + r.run(1).width;
    Surface s;
    ASSERT_EQ(UNI_TEXTOUT(s.dc, x, y, 0, nullptr, &r.info), 0u);

    Surface own, box;
    HFONT fallback = CreateFontIndirectA(&r.font(1));
    HGDIOBJ old = SelectObject(own.dc, fallback);
    ExtTextOutW(own.dc, from, y, 0, nullptr, L"\x4E2D", 1, nullptr);
    SelectObject(own.dc, old);
    old = SelectObject(box.dc, font);
    ExtTextOutW(box.dc, from, y, 0, nullptr, L"\x4E2D", 1, nullptr);
    SelectObject(box.dc, old);

    std::vector<bool> drawn = s.columns(from, to);
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), true), 0);
    EXPECT_TRUE(drawn == own.columns(from, to));
    EXPECT_FALSE(drawn == box.columns(from, to)) << "the base font's missing glyph";
    for (int py = 0; py < Surface::H; ++py)
        for (int px = from; px < to; ++px) ASSERT_EQ(s.ink(px, py), own.ink(px, py)) << px << "," << py;
    DeleteObject(fallback);
}

// A complex script that no installed font has is shaped as the font's
// missing-glyph shapes: the text is measured and drawn, not lost.
TEST_F(UniText, ScriptThatNoFontHasIsStillDrawn) {
    NEED_ENGINE();
    NEED_FACE("Liberation Sans");
    HFONT font = make_font("Liberation Sans");
    std::wstring text = L"a\x1780\x1781 b";  // Khmer between Latin letters
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        uint8_t numbers[5];
        LOGFONTA fonts[vz::uni::kMaxFonts];
        uint32_t count = 0;
        ASSERT_EQ(vz::uni::assign_fonts(dc, text.data(), 5, numbers, fonts, &count), 0u);
        SelectObject(dc, old);
        DeleteDC(dc);
        if (numbers[1]) GTEST_SKIP() << fonts[numbers[1]].lfFaceName << " has Khmer here";
    }
    Record r(font, text);
    ASSERT_EQ(r.result, 0u);
    EXPECT_EQ(r.info.shaped, 1u);
    EXPECT_GT(r.info.width, extent_of(font, L"a b").cx);
    Surface s;
    ASSERT_EQ(UNI_TEXTOUT(s.dc, 20, 10, 0, nullptr, &r.info), 0u);
    expect_ink_within(s, 20, 10, r.info);
    DeleteObject(font);
}

// ---- resources ------------------------------------------------------------------------

TEST_F(UniText, CyclesLeaveNoObjectsOrHandles) {
    NEED_FACE("Liberation Sans");
    std::wstring text = L"Mixed \x05E9\x05DC\x05D5\x05DD \x4E2D\x6587 text";
    LOGFONTA t = {};
    t.lfHeight = -16;
    strcpy(t.lfFaceName, "Liberation Sans");
    Surface s;
    auto cycle = [&] {
        HFONT f = LIB_CREATE_FONT(nullptr, 0, 0, &t);
        UNI_TEXTINFO info = {};
        info.size = UNI_TEXTINFO_SIZE;
        ASSERT_EQ(UNI_ANALYZETEXT(0, f, text.data(), uint32_t(text.size()), &info), 0u);
        ASSERT_EQ(UNI_TEXTOUT(s.dc, 0, 0, 0, nullptr, &info), 0u);
        UNI_RELEASE_TEXTINFO(&info);
        DeleteObject(f);
    };
    for (int i = 0; i < 3; ++i) cycle();
    uint32_t gdi = vztest::gdi_object_count(), handles = vztest::handle_count();
    for (int i = 0; i < 300; ++i) cycle();
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
    EXPECT_EQ(vztest::handle_count(), handles);
}

}  // namespace
