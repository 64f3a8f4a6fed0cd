// Owner-drawn list and combo boxes under hostile callers and inputs: a
// notification receiver or a sort comparison that destroys the control,
// image cells that were freed or name impossible sizes, premultiplied and
// opaque-black image pixels, scroll positions beyond the items, the
// drop-down's keys and the position it opens at.
#include <functional>
#include <string>
#include <vector>

#include "odc_support.h"
#include "vztest.h"

using namespace odctest;

namespace {

// A 32-bit bitmap of one pixel value (0xAARRGGBB, premultiplied) and a cell
// over all of it; top_down makes it a top-down section.
struct Picture {
    HBITMAP bitmap = nullptr;
    uint32_t* bits = nullptr;
    IMG_CELL cell = {};
    // Keeps the pixel pointer that solid_dib writes back, so a test can read the bitmap's memory
    // directly. The cell covers the whole bitmap from its origin.
    Picture(int w, int h, uint32_t pixel, bool top_down = false) {
        bitmap = vztest::solid_dib(w, h, pixel, &bits, top_down);
        cell = IMG_CELL{bitmap, 0, 0, w, h};
    }
    // The bitmap lives exactly as long as the Picture, so a cell taken from it must not be drawn
    // after the Picture goes out of scope.
    ~Picture() { DeleteObject(bitmap); }
};

// Turns a COLORREF, held as 0x00BBGGRR, into the opaque 0xAARRGGBB form that surface pixels are
// compared in. For example, RGB(255,0,0) becomes 0xFFFF0000.
uint32_t rgb_of(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// What the library's own blend makes of a premultiplied pixel over an
// opaque one.
uint32_t blended(uint32_t over, uint32_t under) {
    // Both one-pixel bitmaps go through the library's own ALP_DIB2DIB. The expected colour is
    // therefore whatever its rounding gives, not a blend worked out by hand.
    Picture src(1, 1, over), dst(1, 1, under);
    ALP_DIB2DIB(src.bitmap, 0, 0, dst.bitmap, 0, 0, 1, 1);
    // GdiFlush makes sure batched GDI work has reached the section's memory before the bits are
    // read.
    GdiFlush();
    // Only the colour bits are returned; the caller puts the 0xFF alpha back itself.
    return dst.bits[0] & 0x00FFFFFFu;
}

// Texts run "item 000", "item 001", and so on. Each is eight characters and sorts in add order for
// fewer than 1000 items. The combo flag picks which add message is sent.
void fill(HWND w, int n, bool combo = false) {
    for (int i = 0; i < n; ++i) {
        wchar_t text[16];
        wsprintfW(text, L"item %03d", i);
        if (combo) ODC_CB_ADDSTRING(w, text);
        else ODC_LB_ADDSTRING(w, text);
    }
}

// ---- receivers that destroy the control --------------------------------------------

TEST(OdcHostileLists, ANotificationThatDestroysTheControlEndsTheWork) {
    // Shared setup for the drop-down cases: thirty items, the first one current, and the drop-down
    // open so there is a drop window to send keys to.
    const auto open_filled = [](HWND w) {
        fill(w, 30, true);
        ODC_CB_SETCURSEL(w, 0);
        ODC_CB_SHOWDROPDOWN(w, 1);
    };
    // Builds an action that sends one key to the drop window. It sends nothing when there is no
    // drop window.
    const auto drop_key = [](WPARAM k) {
        return [k](HWND w) {
            if (HWND drop = combo_area(rec(w)).drop_window) SendMessageA(drop, WM_KEYDOWN, k, 0);
        };
    };
    // Each case gives a class, styles, a setup, a notification code and the action expected to
    // raise that notification. The test's name says the receiver of that notification destroys the
    // control.
    const std::vector<TrapCase> cases = {
        {"list keyboard scroll", ODC_CLASS_LIST, WS_VSCROLL | LBS_NOTIFY, [](HWND w) { fill(w, 40); }, EN_VSCROLL,
         [](HWND w) { SendMessageA(w, WM_KEYDOWN, VK_NEXT, 0); }},
        {"list click", ODC_CLASS_LIST, LBS_NOTIFY, [](HWND w) { fill(w, 3); }, LBN_SELCHANGE,
         [](HWND w) { SendMessageA(w, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5)); }},
        {"combo opening", ODC_CLASS_COMBO, 0, [](HWND) {}, CBN_DROPDOWN, [](HWND w) { ODC_CB_SHOWDROPDOWN(w, 1); }},
        {"combo closing", ODC_CLASS_COMBO, 0, [](HWND w) { ODC_CB_SHOWDROPDOWN(w, 1); }, CBN_CLOSEUP,
         [](HWND w) { ODC_CB_SHOWDROPDOWN(w, 0); }},
        {"combo losing the focus", ODC_CLASS_COMBO, 0,
         [](HWND w) {
             SetFocus(w);
             ODC_CB_SHOWDROPDOWN(w, 1);
         },
         CBN_CLOSEUP, [](HWND w) { SendMessageA(w, WM_KILLFOCUS, 0, 0); }},
        {"combo drop-down keys", ODC_CLASS_COMBO, 0, open_filled, EN_VSCROLL, drop_key(VK_DOWN)},
        {"combo drop-down choice", ODC_CLASS_COMBO, 0, open_filled, CBN_SELCHANGE, drop_key(VK_RETURN)},
    };
    // The callback inspects the control's record after the trap and expects it emptied. A combo is
    // left with no selection and no drop-down window.
    expect_work_ends(cases, 120, 100, [](ODC_CONTROL* n) {
        EXPECT_EQ(list_area(n).top, 0u);
        EXPECT_EQ(list_area(n).count, n->kind == ODC_KIND_LIST ? 40u : 0u);
        if (n->kind == ODC_KIND_COMBO) {
            EXPECT_EQ(combo_area(n).cur_sel, -1);
            EXPECT_FALSE(combo_area(n).drop_window);
            EXPECT_FALSE(combo_area(n).combo_window);  // never opened
        }
    });
}

// The comparison destroys the list it sorts and makes another list, which
// takes the freed memory.
HWND g_sorted, g_other;
// On its first call it destroys the control being sorted and builds g_other of the same kind
// holding c, b, a, so a new allocation may reuse the freed memory. Later calls find g_sorted gone
// and only compare.
int32_t __stdcall destroying_comparison(const COMPAREITEMSTRUCT* block) {
    if (g_sorted && IsWindow(g_sorted)) {
        DestroyWindow(g_sorted);
        g_other = block->CtlType == ODT_COMBOBOX ? make(ODC_CLASS_COMBO, WS_VISIBLE) : make(ODC_CLASS_LIST, WS_VISIBLE);
        for (const wchar_t* t : {L"c", L"b", L"a"})
            block->CtlType == ODT_COMBOBOX ? ODC_CB_ADDSTRING(g_other, t) : ODC_LB_ADDSTRING(g_other, t);
    }
    // Orders by item data. Item 0 (data 199) against item 1 (data 198) gives 1, so a finished sort
    // would reverse the items.
    return int32_t(block->itemData1) - int32_t(block->itemData2);
}

TEST(OdcHostileLists, ASortThatDestroysTheListFailsAndLeavesOthersAlone) {
    for (bool combo : {false, true}) {
        SCOPED_TRACE(combo ? "combo" : "list");
        g_sorted = combo ? make(ODC_CLASS_COMBO, WS_VISIBLE) : make(ODC_CLASS_LIST, WS_VISIBLE);
        // All 200 texts are "x", so only the item data can decide the order. The data counts down
        // from 199, so the sort has work to do.
        for (int i = 0; i < 200; ++i) {
            combo ? ODC_CB_ADDSTRING(g_sorted, L"x") : ODC_LB_ADDSTRING(g_sorted, L"x");
            combo ? ODC_CB_SETITEMDATA(g_sorted, uint32_t(i), uint32_t(199 - i))
                  : ODC_LB_SETITEMDATA(g_sorted, uint32_t(i), uint32_t(199 - i));
        }
        const int32_t r =
            combo ? ODC_CB_SORT(g_sorted, destroying_comparison) : ODC_LB_SORT(g_sorted, destroying_comparison);
        // The sort is expected to report -1 once the control it was sorting is gone.
        EXPECT_EQ(r, -1);
        EXPECT_FALSE(IsWindow(g_sorted));
        ASSERT_TRUE(g_other);
        wchar_t text[8];
        // g_other must still read c, b, a: the failed sort did not reach the new control, even if
        // it occupies the old one's memory.
        for (uint32_t i = 0; i < 3; ++i) {
            combo ? ODC_CB_GETLBTEXT(g_other, i, text) : ODC_LB_GETTEXT(g_other, i, text);
            EXPECT_EQ(text[0], L"cba"[i]) << i;  // unsorted, as added
        }
        DestroyWindow(g_other);
        // Clearing both globals lets the combo round's comparison start from a fresh g_sorted. It
        // also keeps the g_other check from passing on the list round's window.
        g_sorted = g_other = nullptr;
    }
}

// ---- image cells -------------------------------------------------------------------------

TEST(OdcHostileLists, FreedAndImpossibleCellsDrawWhatCanBeDrawn) {
    Picture red(8, 8, 0xFFFF0000u);
    // A cell whose memory was given back, and cells of impossible sizes.
    IMG_CELL* gone = static_cast<IMG_CELL*>(vztest::unreadable_address());
    // The tall and wide cells name 0x7FFFFFFF pixels, the largest int32 value, over an 8 by 8
    // bitmap. The outside cell starts at 100,100, wholly past the bitmap.
    IMG_CELL tall = {red.bitmap, 0, 0, 8, 0x7FFFFFFF};
    IMG_CELL wide = {red.bitmap, 0, 0, 0x7FFFFFFF, 8};
    IMG_CELL outside = {red.bitmap, 100, 100, 8, 8};
    const IMG_CELL* const cells[] = {gone, &tall, &wide, &outside};
    // The first round fills the platform's caches (fonts, device contexts);
    // the second must leave the object count as it found it.
    uint32_t objects = 0;
    for (int round = 0; round < 2; ++round) {
        // The count is taken only at the start of the second round, so growth while the first
        // round fills the caches is not counted.
        if (round == 1) objects = vztest::gdi_object_count();
        for (const IMG_CELL* cell : cells) {
            SCOPED_TRACE(cell == gone ? "freed" : cell == &tall ? "tall" : cell == &wide ? "wide" : "outside");
            HWND list = make(ODC_CLASS_LIST, WS_VISIBLE, 0, 21, 160, 100);
            // Item height 20 puts item 1, the one given the image, in rows y 20 to 39, where the
            // pixel checks below look.
            ODC_LB_SETITEMHEIGHT(list, 20);
            fill(list, 3);
            // Both slots of the pair hold the same suspect cell.
            const IMG_CELL* pair[2] = {cell, cell};
            EXPECT_EQ(ODC_LB_SETITEMIMAGE(list, 1, pair), 0);
            HWND cb = make(ODC_CLASS_COMBO, WS_VISIBLE, 0, 31, 140, 120);
            fill(cb, 3, true);
            ODC_CB_SETITEMIMAGE(cb, 0, pair);
            ODC_CB_SETCURSEL(cb, 0);
            // Twenty draws of each control make a leak on every draw show up in the object count.
            for (int i = 0; i < 20; ++i) {
                EXPECT_EQ(ODC_CTRL_DRAW(list), 1u);
                EXPECT_EQ(ODC_CTRL_DRAW(cb), 1u);
            }
            const ListArea& l = list_area(rec(list));
            // The item is as wide as what of the image can be drawn, and the
            // rows keep their text.
            EXPECT_LT(l.widest, 200u);
            if (cell == &tall || cell == &wide) {
                // y 30 lies in item 1's row, where the clipped image still draws red. y 41 lies in
                // item 2's row, which has no image, so the window colour shows.
                EXPECT_EQ(surface_pixel(rec(list), 4, 30),
                          0xFFFF0000u);  // the clipped image, in its row
                EXPECT_EQ(surface_pixel(rec(list), 4, 41), rgb_of(GetSysColor(COLOR_WINDOW)));
            }
            // The surfaces are still free to be selected: nothing kept them.
            HDC dc = CreateCompatibleDC(nullptr);
            // A bitmap can be selected into only one device context at a time. Success here shows
            // that drawing left the surface unselected.
            EXPECT_TRUE(SelectObject(dc, rec(cb)->surface));
            DeleteDC(dc);
            DestroyWindow(list);
            DestroyWindow(cb);
        }
    }
    EXPECT_EQ(vztest::gdi_object_count(), objects);
}

TEST(OdcHostileLists, ImagesBlendPremultipliedAndKeepOpaqueBlack) {
    const uint32_t window = GetSysColor(COLOR_WINDOW);
    const uint32_t under = rgb_of(window);
    // Half-transparent grey (premultiplied) and opaque black, in both row orders.
    for (bool top_down : {false, true}) {
        SCOPED_TRACE(top_down ? "top-down" : "bottom-up");
        Picture grey(8, 8, 0x80808080u, top_down), black(8, 8, 0xFF000000u, top_down);
        // The expected grey is the library's blend of 0x80808080 over the opaque window colour,
        // with alpha forced back to 0xFF.
        const uint32_t want = 0xFF000000u | blended(0x80808080u, under);
        HWND list = make(ODC_CLASS_LIST, WS_VISIBLE, 0, 21, 160, 100);
        ODC_LB_SETITEMHEIGHT(list, 20);
        fill(list, 2);
        // The second slot of each pair is null; only the first slot carries an image.
        const IMG_CELL* g[2] = {&grey.cell, nullptr};
        const IMG_CELL* b[2] = {&black.cell, nullptr};
        ODC_LB_SETITEMIMAGE(list, 0, g);
        ODC_LB_SETITEMIMAGE(list, 1, b);
        ODC_CTRL_DRAW(list);
        // y 10 lies in row 0, the grey item. y 30 lies in row 1, the black item, whose opaque
        // black must stay black rather than let the background through.
        EXPECT_EQ(surface_pixel(rec(list), 4, 10), want);
        EXPECT_EQ(surface_pixel(rec(list), 4, 30), 0xFF000000u);

        HWND cb = make(ODC_CLASS_COMBO, WS_VISIBLE, 0, 31, 140, 120);
        fill(cb, 2, true);
        ODC_CB_SETITEMIMAGE(cb, 0, g);
        ODC_CB_SETITEMIMAGE(cb, 1, b);
        ODC_CB_SETCURSEL(cb, 1);
        const ODC_CONTROL* c = rec(cb);
        // iy is the top of the 8-pixel image centred in an item row. With item height 18, iy is 5,
        // and iy + 2 falls inside the image.
        const int iy = int(list_area(const_cast<ODC_CONTROL*>(c)).item_height - 8) / 2;
        EXPECT_EQ(surface_pixel(c, 4, iy + 2),
                  0xFF000000u);  // the face: black, not a hole
        ODC_CB_SETCURSEL(cb, 0);
        EXPECT_EQ(surface_pixel(c, 4, iy + 2), want);
        // The drop-down's rows: the grey item is hot (the current one), the
        // black one drawn normally.
        ODC_CB_SHOWDROPDOWN(cb, 1);
        const auto& a = combo_area(const_cast<ODC_CONTROL*>(c));
        ASSERT_TRUE(a.drop_surface);
        // A copy of the record pointed at the drop surface lets surface_pixel read the drop-down's
        // pixels without touching the real control.
        ODC_CONTROL probe = *c;
        probe.surface = a.drop_surface;
        const int pitch = int(a.list.item_height);
        // Row 1 of the drop-down begins one item pitch down. The black item there must draw black
        // while row 0 is hot.
        EXPECT_EQ(surface_pixel(&probe, 4, pitch + iy + 2), 0xFF000000u);
        ODC_CB_SHOWDROPDOWN(cb, 0);
        DestroyWindow(cb);
        DestroyWindow(list);
    }
}

// ---- positions ---------------------------------------------------------------------------

TEST(OdcHostileLists, TopIndexStaysWithinTheItems) {
    // Height 100 with item height 20 gives five rows. With 25 items, the highest top is 25 - 5 =
    // 20.
    HWND w = make(ODC_CLASS_LIST, WS_VISIBLE | WS_VSCROLL, 0, 21, 160, 100);
    ODC_LB_SETITEMHEIGHT(w, 20);  // 5 rows
    fill(w, 25);
    const ListArea& l = list_area(rec(w));
    ASSERT_EQ(l.rows, 5u);
    struct Step {
        const char* name;
        std::function<void()> act;
        uint32_t top;
    };
    // A thumb at 1000 clamps to 20, and a track to 7 is taken as it is. Deleting items 14 down to
    // 5 leaves 15, so top falls to 15 - 5 = 10. With three items every row fits, so top is 0.
    const Step steps[] = {
        {"thumb far beyond", [&] { SendMessageA(w, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1000), 0); }, 20},
        {"thumb in range", [&] { SendMessageA(w, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0); }, 7},
        {"bottom", [&] { SendMessageA(w, WM_VSCROLL, SB_BOTTOM, 0); }, 20},
        {"delete ten from the end",
         [&] {
             for (int i = 0; i < 10; ++i) ODC_LB_DELETESTRING(w, 14 - i);
         },
         10},
        {"delete down to three",
         [&] {
             // Bounded: a delete that fails must not spin the test.
             for (int i = 0; i < 100 && ODC_LB_GETCOUNT(w) > 3; ++i) ODC_LB_DELETESTRING(w, 0);
             EXPECT_EQ(ODC_LB_GETCOUNT(w), 3);
         },
         0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(l.top, s.top);
        EXPECT_EQ(ODC_LB_GETTOPINDEX(w), int32_t(s.top));
    }
    DestroyWindow(w);

    // The drop-down alike: its thumb and a delete while closed.
    HWND cb = make(ODC_CLASS_COMBO, WS_VISIBLE, 0, 31, 140, 120);
    fill(cb, 25, true);
    ODC_CB_SHOWDROPDOWN(cb, 1);
    HWND drop = combo_area(rec(cb)).drop_window;
    ASSERT_TRUE(drop);
    const ListArea& d = combo_area(rec(cb)).list;
    SendMessageA(drop, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1000), 0);
    // The drop-down clamps the same way, to its count less its own rows.
    EXPECT_EQ(d.top, 25 - d.rows);
    ODC_CB_SHOWDROPDOWN(cb, 0);
    // Items are deleted while the drop-down is closed until two remain. Its top must then fall
    // back to 0.
    for (int i = 0; i < 100 && ODC_CB_GETCOUNT(cb) > 2; ++i) ODC_CB_DELETESTRING(cb, 0);
    ASSERT_EQ(ODC_CB_GETCOUNT(cb), 2);
    EXPECT_EQ(ODC_CB_GETTOPINDEX(cb), 0);
    DestroyWindow(cb);
}

TEST(OdcHostileLists, SetItemWithARefusedTextChangesNothing) {
    HWND cb = make(ODC_CLASS_COMBO, WS_VISIBLE, 0, 31, 140, 120);
    fill(cb, 2, true);
    ODC_COMBO_ITEM d = {};
    d.mask = ODC_CBI_TEXT | ODC_CBI_DATA | ODC_CBI_INDENT;
    d.index = 1;
    // The text pointer is a small integer rather than text the control can read. The whole set is
    // expected to fail.
    d.text = reinterpret_cast<wchar_t*>(0x1234);
    d.data = 77;
    d.indent = 9;
    EXPECT_EQ(ODC_CB_SETITEM(cb, &d), -1);
    // The same block sent as a raw WM_USER + 5 must be refused the same way.
    EXPECT_EQ(SendMessageA(cb, WM_USER + 5, 0, reinterpret_cast<LPARAM>(&d)), -1);
    // Data and indent stay 0, and the text keeps its eight characters "item 001": nothing in the
    // masked block was applied.
    EXPECT_EQ(ODC_CB_GETITEMDATA(cb, 1), 0);
    EXPECT_EQ(ODC_CB_GETITEMINDENT(cb, 1), 0);
    wchar_t text[16];
    EXPECT_EQ(ODC_CB_GETLBTEXT(cb, 1, text), 8);
    EXPECT_STREQ(text, L"item 001");
    DestroyWindow(cb);
}

// ---- the drop-down -------------------------------------------------------------------------

TEST(OdcHostileLists, DropDownShowsTheCurrentItemAndItsKeysChoose) {
    // The tall combo lets the drop-down show several rows; at least three are required below.
    HWND cb = make(ODC_CLASS_COMBO, WS_VISIBLE, 0, 31, 140, 300);
    ODC_CONTROL* c = rec(cb);
    fill(cb, 60, true);
    ASSERT_GE(combo_area(c).max_rows, 3u);
    // rows is the page size: max_rows capped at the 60 items. Page down from item 10 therefore
    // lands on 10 + rows.
    const uint32_t rows = combo_area(c).max_rows < 60 ? combo_area(c).max_rows : 60;
    struct Case {
        const char* name;
        int32_t current;
        std::vector<WPARAM> keys;
        int32_t chosen;  // the current item afterwards
    };
    // Up at item 0 and down at item 59 stay put. Escape closes without choosing, so item 30 stays
    // current.
    const Case cases[] = {
        {"down, down, enter", 50, {VK_DOWN, VK_DOWN, VK_RETURN}, 52},
        {"up at the first item", 0, {VK_UP, VK_RETURN}, 0},
        {"down at the last item", 59, {VK_DOWN, VK_RETURN}, 59},
        {"page down, enter", 10, {VK_NEXT, VK_RETURN}, int32_t(10 + rows)},
        {"end, enter", 5, {VK_END, VK_RETURN}, 59},
        {"home, enter", 40, {VK_HOME, VK_RETURN}, 0},
        {"down, escape", 30, {VK_DOWN, VK_ESCAPE}, 30},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ODC_CB_SETCURSEL(cb, k.current);
        ODC_CB_SHOWDROPDOWN(cb, 1);
        const ComboArea& a = combo_area(c);
        HWND drop = a.drop_window;
        ASSERT_TRUE(drop);
        // Opened with the current item in view.
        EXPECT_LE(a.list.top, uint32_t(k.current));
        EXPECT_LT(uint32_t(k.current), a.list.top + a.list.rows);
        EXPECT_EQ(a.hot, k.current);
        for (WPARAM key : k.keys) {
            SendMessageA(drop, WM_KEYDOWN, key, 0);
            // a is a reference, so a.hot shows the state each key left. The check is skipped once
            // the drop window is gone.
            if (IsWindow(drop) && a.hot >= 0) {  // the hot item stays in view
                EXPECT_LE(a.list.top, uint32_t(a.hot));
                EXPECT_LT(uint32_t(a.hot), a.list.top + a.list.rows);
            }
        }
        // Every sequence ends with enter or escape, so the drop window must be destroyed by then.
        EXPECT_FALSE(IsWindow(drop));
        EXPECT_EQ(ODC_CB_GETCURSEL(cb), k.chosen);
    }
    DestroyWindow(cb);
}

}  // namespace
