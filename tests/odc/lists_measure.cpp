// Owner-drawn lists: the widest item and the tallest text of a list, against
// the text analysis of every item, for lists that mix plain Latin text with
// complex scripts and with characters their font lacks; items that are not
// drawn are not laid out.
#include <string>
#include <vector>

#include "odc/lb_int.h"
#include "odc_support.h"

using namespace odctest;

namespace {

HFONT make_font(const char* face, LONG height) {
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0,
                       NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
}

// What the analysis makes of a text in a font.
struct Laid {
    uint32_t result;
    uint32_t shaped;
    int32_t width, height;
};
Laid analysed(HFONT font, const std::wstring& text) {
    UNI_TEXTINFO info = {};
    info.size = UNI_TEXTINFO_SIZE;
    Laid r = {};
    r.result = UNI_ANALYZETEXT(0, font, text.data(), uint32_t(text.size()), &info);
    r.shaped = info.shaped;
    r.width = info.width;
    r.height = info.height;
    UNI_RELEASE_TEXTINFO(&info);
    return r;
}

// The widest item and the tallest text of a list of texts without images or
// indents, from each text's analysis: the text's width and a margin of 4.
struct Measured {
    uint32_t widest, text_height;
    bool operator==(const Measured&) const = default;
};
Measured expected(HFONT font, const std::vector<std::wstring>& texts) {
    Measured m = {0, 0};
    for (const std::wstring& t : texts) {
        const Laid r = analysed(font, t);
        const uint32_t width = (r.width > 0 ? uint32_t(r.width) : 0) + 4;
        if (width > m.widest) m.widest = width;
        if (r.height > 0 && uint32_t(r.height) > m.text_height) m.text_height = uint32_t(r.height);
    }
    return m;
}

Measured measured(HWND w) {
    const ListArea& l = list_area(rec(w));
    return {l.widest, l.text_height};
}

int32_t horizontal_range(HWND w) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE;
    GetScrollInfo(w, SB_HORZ, &si);
    return si.nMax;
}

HWND list(int width = 120, int height = 60) {
    return make(ODC_CLASS_LIST, WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, 21, width, height);
}

// A unit of the plain ranges that the font does not show, or 0.
wchar_t plain_unit_missing(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    UNI_FONT map = {};
    wchar_t missing = 0;
    if (UNI_LOADFONT(dc, &map) == 0)
        for (uint32_t u = 0x20; u < 0x10000 && !missing; ++u) {
            uint32_t glyph = 0;
            if (vz::odc::plain_unit(wchar_t(u)) && (UNI_GETGLYPHINDEX(&map, u, &glyph) != 0 || glyph == 0))
                missing = wchar_t(u);
        }
    MEM_MFREE(MEM_KIND_HEAP, map.map);
    SelectObject(dc, old);
    DeleteDC(dc);
    return missing;
}

const wchar_t kArabic[] = L"\x0627\x0644\x0639\x0631\x0628\x064A\x0629 \x0627\x0644\x0641\x0635\x062D\x0649";
const wchar_t kThai[] = L"\x0E20\x0E32\x0E29\x0E32\x0E44\x0E17\x0E22";

// Every plain unit that a font shows is laid out as simple text, alone and
// all of them in one text: the list measures such texts by the extent that
// simple text is measured by, so this is what keeps its widths exact.
TEST(OdcListMeasure, PlainUnitsAreSimpleTextInEveryFont) {
    if (!UNI_INIT()) GTEST_SKIP() << "no script engine: every text is simple text";
    HWND w = list();
    struct Face {
        const char* name;
        HFONT font;
    };
    const Face faces[] = {
        {"the list's own font", rec(w)->font},
        {"Liberation Sans", make_font("Liberation Sans", -13)},
        {"DejaVu Sans", make_font("DejaVu Sans", -16)},
        {"FreeSerif", make_font("FreeSerif", -20)},
    };
    for (const Face& f : faces) {
        SCOPED_TRACE(f.name);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, f.font);
        UNI_FONT map = {};
        ASSERT_EQ(UNI_LOADFONT(dc, &map), 0u);
        std::wstring all;
        for (uint32_t u = 0; u < 0x10000; ++u) {
            uint32_t glyph = 0;
            if (!vz::odc::plain_unit(wchar_t(u)) || UNI_GETGLYPHINDEX(&map, u, &glyph) != 0 || glyph == 0) continue;
            all += wchar_t(u);
            const Laid one = analysed(f.font, std::wstring(1, wchar_t(u)));
            EXPECT_EQ(one.result, 0u) << std::hex << u;
            EXPECT_EQ(one.shaped, 0u) << std::hex << u;
        }
        EXPECT_GT(all.size(), 300u) << "the font shows few plain units";
        const Laid whole = analysed(f.font, all);
        EXPECT_EQ(whole.result, 0u);
        EXPECT_EQ(whole.shaped, 0u);
        MEM_MFREE(MEM_KIND_HEAP, map.map);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    for (size_t i = 1; i < sizeof faces / sizeof faces[0]; ++i) DeleteObject(faces[i].font);
    // Units around the ranges are not plain.
    for (wchar_t u : {wchar_t(0x1F), wchar_t(0x7F), wchar_t(0xAD), wchar_t(0x0300), wchar_t(0x0627),
                      wchar_t(0x0E01), wchar_t(0x200E), wchar_t(0x2028), wchar_t(0x202E), wchar_t(0x20AA), wchar_t(0xD800)})
        EXPECT_FALSE(vz::odc::plain_unit(u)) << std::hex << unsigned(u);
    DestroyWindow(w);
}

// A list that mixes plain text with Arabic, Thai and characters its font
// lacks measures every item as its analysis does: filled one add at a time
// (each add measures the new item), filled with redraw off (one pass over
// every item when it is switched on), and again after a font change.
TEST(OdcListMeasure, WidestAndTallestAreThoseOfTheLayouts) {
    const bool engine = UNI_INIT() != nullptr;
    HWND probe = list();
    const wchar_t lacking = plain_unit_missing(rec(probe)->font);
    DestroyWindow(probe);
    struct Case {
        const char* name;
        std::vector<std::wstring> texts;
        bool shaped;  // some text is shaped where there is an engine
    };
    std::vector<Case> cases = {
        {"plain only", {L"alpha", L"Beta gamma delta", L"\x00C0\x00E9\x00EE\x00F5 \x0100\x0152\x017F \x20AC\x2122",
                        L"x", L""}, false},
        {"Arabic the widest", {L"ab", kArabic, L"short one"}, true},
        {"ASCII beside Arabic and Thai, ASCII the widest",
         {kThai, L"a plain item wider than the others", kArabic, L"c"}, true},
        {"Thai and ASCII in one item", {std::wstring(L"file ") + kThai + L".txt", L"readme.txt"}, true},
        {"an ideograph the font lacks", {L"ab\x4E2D\x6587" L"cd", L"abcd"}, true},
    };
    if (lacking) cases.push_back({"a plain unit the font lacks", {std::wstring(L"ab") + lacking + L"cd", L"ab"}, true});
    HFONT big = make_font("DejaVu Sans", -22);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HWND one_by_one = list(), at_once = list();
        bool shaped = false;
        for (const std::wstring& t : k.texts) shaped = shaped || (!t.empty() && analysed(rec(at_once)->font, t).shaped);
        if (engine) EXPECT_EQ(shaped, k.shaped);
        ODC_CTRL_SETREDRAW(at_once, 0);
        for (const std::wstring& t : k.texts) {
            EXPECT_GE(ODC_LB_ADDSTRING(one_by_one, t.c_str()), 0);
            EXPECT_GE(ODC_LB_ADDSTRING(at_once, t.c_str()), 0);
        }
        ODC_CTRL_SETREDRAW(at_once, 1);
        ODC_CTRL_DRAW(one_by_one);
        const Measured want = expected(rec(at_once)->font, k.texts);
        EXPECT_EQ(measured(one_by_one), want);
        EXPECT_EQ(measured(at_once), want);
        EXPECT_EQ(horizontal_range(at_once), int32_t(want.widest));
        ODC_CTRL_SETFONT(at_once, big);
        const Measured bigger = expected(rec(at_once)->font, k.texts);
        EXPECT_GT(bigger.text_height, want.text_height);
        EXPECT_EQ(measured(at_once), bigger);
        EXPECT_EQ(horizontal_range(at_once), int32_t(bigger.widest));
        DestroyWindow(one_by_one);
        DestroyWindow(at_once);
    }
    DeleteObject(big);
    EXPECT_EQ(heap_blocks(), 0u);
}

// Removing the widest item, a complex one, leaves a plain item the widest,
// measured as its layout would be; adding a complex item back widens the
// list again without measuring the others.
TEST(OdcListMeasure, APlainItemBecomesTheWidestWhenTheComplexOneGoes) {
    HWND w = list();
    const std::vector<std::wstring> plain = {L"one", L"the widest plain item", L"three"};
    for (const std::wstring& t : plain) ODC_LB_ADDSTRING(w, t.c_str());
    const std::wstring wide_arabic = std::wstring(kArabic) + L" " + kArabic + L" " + kArabic;
    const int32_t at = ODC_LB_ADDSTRING(w, wide_arabic.c_str());
    ASSERT_GE(at, 0);
    ODC_CTRL_DRAW(w);
    std::vector<std::wstring> all = plain;
    all.push_back(wide_arabic);
    const HFONT font = rec(w)->font;
    ASSERT_GT(expected(font, all).widest, expected(font, plain).widest) << "the Arabic item must be the widest";
    EXPECT_EQ(measured(w), expected(font, all));
    ODC_LB_DELETESTRING(w, uint32_t(at - 1));  // an unsorted list answers with the count
    ODC_CTRL_DRAW(w);
    EXPECT_EQ(measured(w), expected(font, plain));
    EXPECT_EQ(horizontal_range(w), int32_t(expected(font, plain).widest));
    ODC_LB_ADDSTRING(w, wide_arabic.c_str());
    EXPECT_EQ(measured(w), expected(font, all));
    DestroyWindow(w);
}

// A long list shown after a fill with redraw off lays out only the rows it
// draws; scrolling lays out the rows that come into view.
TEST(OdcListMeasure, OnlyTheRowsDrawnAreLaidOut) {
    HWND w = list(120, 100);
    ODC_CTRL_SETREDRAW(w, 0);
    std::vector<std::wstring> texts;
    for (int i = 0; i < 300; ++i) {
        texts.push_back(L"name" + std::to_wstring(i * 7919 % 1000) + L".txt");
        ODC_LB_ADDSTRING(w, texts.back().c_str());
    }
    ODC_CTRL_SETREDRAW(w, 1);
    const ListArea& l = list_area(rec(w));
    ASSERT_EQ(l.count, 300u);
    ASSERT_LT(l.rows, 20u);
    auto laid_out = [&] {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < l.count; ++i)
            if (l.items[i].text_info) out.push_back(i);
        return out;
    };
    std::vector<uint32_t> rows;
    for (uint32_t i = 0; i < l.rows; ++i) rows.push_back(i);
    EXPECT_EQ(laid_out(), rows);
    EXPECT_EQ(measured(w), expected(rec(w)->font, texts));
    ODC_LB_SETTOPINDEX(w, 100);
    for (uint32_t i = 0; i < l.rows; ++i) rows.push_back(100 + i);
    EXPECT_EQ(laid_out(), rows);
    DestroyWindow(w);
    EXPECT_EQ(heap_blocks(), 0u);
}

}  // namespace
