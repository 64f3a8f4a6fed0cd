// Owner-drawn controls under hostile callers and inputs: a text whose line
// storage does not fit in 32 bits, notification receivers that destroy the
// control, image cells that were freed or are taller than the label, and
// disabled windows, which draw in the grey-text colour.
#include <functional>
#include <string>

#include "img/img_int.h"
#include "odc/paint.h"
#include "odc_support.h"
#include "vztest.h"

using namespace odctest;
using vz::odc::text_area;

namespace {

uint32_t rgb_of(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// How many surface pixels of a rectangle have each of two colours (0xAARRGGBB).
std::pair<int, int> count_two(const ODC_CONTROL* c, RECT r, uint32_t a, uint32_t b) {
    std::pair<int, int> n = {0, 0};
    for (int y = r.top; y < r.bottom && y < int(c->height); ++y)
        for (int x = r.left; x < r.right && x < int(c->width); ++x) {
            const uint32_t p = surface_pixel(c, x, y);
            n.first += p == a;
            n.second += p == b;
        }
    return n;
}

TEST(OdcHostile, ATextWhoseLinesNeedMoreThan32BitsIsRefusedWhole) {
    // 71,582,789 line feeds: 62 bytes a line need 4.4 GB, which wraps to
    // 143 MB in 32 bits.
    const uint32_t units = 71582789;
    auto* text = static_cast<wchar_t*>(VirtualAlloc(nullptr, size_t(units) * 2, MEM_COMMIT, PAGE_READWRITE));
    if (!text) GTEST_SKIP() << "no room for the text itself";
    for (uint32_t i = 0; i < units; ++i) text[i] = L'\n';
    HWND w = make(ODC_CLASS_LABEL, WS_VISIBLE);
    ASSERT_EQ(ODC_CTRL_SETTEXT(w, 3, L"abc"), 1u);
    const uint32_t blocks = heap_blocks();
    EXPECT_EQ(ODC_CTRL_SETTEXT(w, units, text), 0u);
    VirtualFree(text, 0, MEM_RELEASE);
    EXPECT_EQ(text_area(rec(w)).line_count, 0u);  // without text
    EXPECT_FALSE(text_area(rec(w)).lines);
    EXPECT_EQ(heap_blocks(), blocks - 1);  // the old lines went, nothing new stayed
    EXPECT_EQ(ODC_CTRL_SETTEXT(w, 2, L"xy"), 1u);  // and the control goes on
    DestroyWindow(w);
}

TEST(OdcHostile, ANotificationThatDestroysTheControlEndsTheWork) {
    static const wchar_t kLines[] = L"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15";
    const auto lines = [](HWND w) { ODC_CTRL_SETTEXT(w, uint32_t(wcslen(kLines)), kLines); };
    const auto nothing = [](HWND) {};
    const std::vector<TrapCase> cases = {
        {"check box key", ODC_CLASS_BUTTON, BS_CHECKBOX, nothing, BN_CLICKED,
         [](HWND w) {
             SendMessageA(w, WM_KEYDOWN, VK_SPACE, 0);
             SendMessageA(w, WM_KEYUP, VK_SPACE, 0);
         }},
        {"push button key", ODC_CLASS_BUTTON, BS_PUSHBUTTON, nothing, BN_CLICKED,
         [](HWND w) { SendMessageA(w, WM_KEYUP, VK_RETURN, 0); }},
        {"set check", ODC_CLASS_BUTTON, BS_CHECKBOX, nothing, BN_CLICKED, [](HWND w) { ODC_CTRL_SETCHECK(w, 1); }},
        {"view keyboard scroll", ODC_CLASS_VIEW, WS_VSCROLL | 0x100, lines, EN_VSCROLL,
         [](HWND w) { SendMessageA(w, WM_KEYDOWN, VK_NEXT, 0); }},
    };
    expect_work_ends(cases, 80, 40, [](ODC_CONTROL* n) {
        if (n->kind == ODC_KIND_VIEW) EXPECT_EQ(text_area(n).top_line, 0u);
    });
}

TEST(OdcHostile, ImageLabelCells) {
    // A picture 8 wide and 40 high, red in its top 10 rows, blue below, in
    // both row orders; the label is 20 high.
    for (bool top_down : {false, true}) {
        SCOPED_TRACE(top_down ? "top-down" : "bottom-up");
        uint32_t* p = nullptr;
        HBITMAP bmp = vztest::solid_dib(8, 40, 0, &p, top_down);
        ASSERT_TRUE(bmp);
        for (int memory_row = 0; memory_row < 40; ++memory_row) {
            const int visual = top_down ? memory_row : 39 - memory_row;
            for (int x = 0; x < 8; ++x) p[memory_row * 8 + x] = visual < 10 ? 0xFFFF0000u : 0xFF0000FFu;
        }
        IMG_CELL cell = {bmp, 0, 0, 8, 40};
        if (top_down) {
            // The cell counts memory rows: which rows are the top ones needs
            // the section's row order, which the platform may misreport.
            vz::img::Dib d;
            if (vz::img::read_dib(bmp, &d) || !d.top_down) {
                DeleteObject(bmp);
                GTEST_SKIP() << "the row order of a top-down section is not known here";
            }
        }
        HWND w = make(ODC_CLASS_LABEL, WS_VISIBLE | SS_BITMAP | SS_REALSIZEIMAGE, 0, 100, 30, 20);
        ASSERT_EQ(ODC_CTRL_SETIMAGE(w, &cell), 1u);
        // Real size anchors the image at the top left: its top rows show.
        EXPECT_EQ(surface_pixel(rec(w), 2, 2), 0xFFFF0000u);
        EXPECT_EQ(surface_pixel(rec(w), 2, 15), 0xFF0000FFu);
        EXPECT_EQ(surface_pixel(rec(w), 20, 2), rgb_of(GetSysColor(COLOR_BTNFACE)));
        // A cell that went away draws the back colour, and holds on to nothing.
        const uint32_t objects = vztest::gdi_object_count();
        rec(w)->label_image = static_cast<const IMG_CELL*>(vztest::unreadable_address());
        for (int i = 0; i < 20; ++i) EXPECT_EQ(ODC_CTRL_DRAW(w), 1u);
        EXPECT_EQ(surface_pixel(rec(w), 2, 2), rgb_of(GetSysColor(COLOR_BTNFACE)));
        EXPECT_EQ(vztest::gdi_object_count(), objects);
        HDC dc = CreateCompatibleDC(nullptr);
        EXPECT_TRUE(SelectObject(dc, rec(w)->surface));  // not left selected elsewhere
        DeleteDC(dc);
        DestroyWindow(w);
        DeleteObject(bmp);
    }
}

TEST(OdcHostile, DisabledControlsDrawInGrey) {
    const uint32_t grey = rgb_of(GetSysColor(COLOR_GRAYTEXT));
    const uint32_t ink = rgb_of(GetSysColor(COLOR_WINDOWTEXT));
    if (grey == ink) GTEST_SKIP() << "the grey-text colour is the text colour";
    // Each control's text, away from glyphs, edges and arrows drawn in the
    // shadow colour or black.
    struct Case {
        const char* cls;
        DWORD style;
        RECT text;
    };
    const Case cases[] = {
        {ODC_CLASS_LABEL, SS_LEFT, {0, 0, 120, 60}},
        {ODC_CLASS_BUTTON, BS_CHECKBOX, {22, 0, 120, 60}},
        {ODC_CLASS_BUTTON, BS_GROUPBOX, {6, 0, 30, 30}},
        {ODC_CLASS_VIEW, 0, {0, 0, 120, 60}},
        {ODC_CLASS_LIST, 0, {0, 0, 120, 60}},
        {ODC_CLASS_COMBO, 0, {0, 0, 90, 60}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.cls) + " " + std::to_string(k.style));
        HWND w = make(k.cls, WS_VISIBLE | k.style, 0, 100, 120, 60);
        ODC_CONTROL* c = rec(w);
        if (c->kind == ODC_KIND_LIST || c->kind == ODC_KIND_COMBO) {
            SendMessageW(w, c->kind == ODC_KIND_LIST ? LB_ADDSTRING : CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(L"WWWW"));
            if (c->kind == ODC_KIND_COMBO) ODC_CB_SETCURSEL(w, 0);
        } else {
            ODC_CTRL_SETTEXT(w, 4, L"WWWW");
        }
        ODC_CTRL_SETCOLOR(w, 0x80000000u | COLOR_WINDOWTEXT, ODC_COLOR_KEEP);
        ODC_CTRL_DRAW(w);
        auto [grey_before, ink_before] = count_two(c, k.text, grey, ink);
        EXPECT_GT(ink_before, 5);
        EXPECT_EQ(grey_before, 0);
        EnableWindow(w, FALSE);  // re-renders at once
        EXPECT_TRUE(c->flags & ODCF_DISABLED);
        auto [grey_after, ink_after] = count_two(c, k.text, grey, ink);
        EXPECT_GT(grey_after, 5);
        EXPECT_EQ(ink_after, 0);
        EnableWindow(w, TRUE);
        EXPECT_FALSE(c->flags & ODCF_DISABLED);
        EXPECT_EQ(count_two(c, k.text, grey, ink).first, 0);
        DestroyWindow(w);
    }
    // Created disabled, and the check box's glyph drawn inactive.
    HWND box = make(ODC_CLASS_BUTTON, WS_VISIBLE | WS_DISABLED | BS_CHECKBOX, 0, 100, 80, 16);
    EXPECT_TRUE(rec(box)->flags & ODCF_DISABLED);
    DestroyWindow(box);
}

TEST(OdcHostile, CopyingManyLinesFromTheView) {
    // 40,000 lines "0" to "39999": the selection from line 100 to the end
    // is copied in order, each line with CR LF.
    std::wstring text;
    for (int i = 0; i < 40000; ++i) text += std::to_wstring(i) + L"\n";
    HWND w = make(ODC_CLASS_VIEW, WS_VISIBLE, 0, 100, 80, 40);
    ASSERT_EQ(ODC_CTRL_SETTEXT(w, uint32_t(text.size()), text.c_str()), 1u);
    auto& t = text_area(rec(w));
    t.sel_first = 101;
    t.sel_last = 40000;
    uint32_t units = 0;
    wchar_t* copied = vz::odc::view_selected_text(rec(w), &units);
    ASSERT_TRUE(copied);
    std::wstring want;
    for (int i = 100; i < 40000; ++i) want += std::to_wstring(i) + L"\r\n";
    EXPECT_EQ(units, want.size());
    EXPECT_TRUE(std::wstring(copied, units) == want);
    vz::odc::release(copied);
    DestroyWindow(w);
}

}  // namespace
