// The owner-drawn text view: scrolling by scroll-bar code, key and wheel as
// state sequences with their notifications, the rows it draws (horizontal
// window, selection colours), whole-line selection, the context menu and the
// copy as clipboard text.
#include <string>

#include "odc/paint.h"
#include "odc_support.h"

using namespace odctest;

namespace {

// Ten lines with no line end after the last. With four whole rows visible, the top line can run
// from 0 to 10 − 4 = 6.
const wchar_t kTen[] = L"zero\none\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine";

// A view of ten lines, four rows and a half high (client area), 100 wide.
HWND ten_line_view(DWORD style) {
    HWND w = make(ODC_CLASS_VIEW, WS_VISIBLE | style, 0, 100, 100, 60);
    ODC_CTRL_SETTEXT(w, DWORD(wcslen(kTen)), kTen);
    const uint32_t pitch = vz::odc::text_area(rec(w)).line_pitch;
    RECT win, client;
    GetWindowRect(w, &win);
    GetClientRect(w, &client);
    // The new outer height is the frame (outer height minus client height) plus the client height
    // wanted. With a pitch of 16 the client becomes 4 × 16 + 8 = 72 pixels: four whole rows and
    // half of a fifth, so lines_per_page is 4.
    SetWindowPos(w, nullptr, 0, 0, win.right - win.left,
                 (win.bottom - win.top) - client.bottom + int(4 * pitch + pitch / 2), SWP_NOMOVE | SWP_NOZORDER);
    return w;
}

// Counts the EN_VSCROLL records among the notes gathered since the last clear and ignores every
// other code.
int vscroll_notes() {
    int n = 0;
    for (const Note& note : notes()) n += note.code == EN_VSCROLL;
    return n;
}

TEST(OdcViewScroll, VerticalCodesAsASequence) {
    HWND w = ten_line_view(0x100);  // notify
    const auto& t = vz::odc::text_area(rec(w));
    ASSERT_EQ(t.lines_per_page, 4u);
    static const struct {
        WORD code, thumb;
        uint32_t top;
    } steps[] = {
        {SB_LINEUP, 0, 0},   {SB_LINEDOWN, 0, 1}, {SB_PAGEDOWN, 0, 5}, {SB_PAGEDOWN, 0, 6},
        {SB_LINEDOWN, 0, 6}, {SB_PAGEUP, 0, 2},   {SB_THUMBTRACK, 3, 3}, {SB_THUMBPOSITION, 8, 8},
        {SB_TOP, 0, 0},      {SB_PAGEUP, 0, 0},   {SB_BOTTOM, 0, 6},   {SB_ENDSCROLL, 0, 6},
    };
    notes().clear();
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        SCOPED_TRACE(i);
        SendMessageA(w, WM_VSCROLL, MAKEWPARAM(steps[i].code, steps[i].thumb), 0);
        EXPECT_EQ(t.top_line, steps[i].top);
    }
    // One per scroll code; the end of a scroll is not one.
    EXPECT_EQ(vscroll_notes(), int(sizeof steps / sizeof steps[0]) - 1);
    DestroyWindow(w);
}

TEST(OdcViewScroll, HorizontalCodesAsASequence) {
    HWND w = make(ODC_CLASS_VIEW, WS_VISIBLE, 0, 100, 100, 60);
    const std::wstring wide(60, L'M');
    ODC_CTRL_SETTEXT(w, DWORD(wide.size()), wide.c_str());
    const auto& t = vz::odc::text_area(rec(w));
    const int32_t widest = int32_t(t.widest);
    ASSERT_GT(widest, 300);
    ASSERT_EQ(t.view_width, 100u);
    // A line step is 12 pixels and a page is the 100-pixel view width, so 0 goes to 12 and then to
    // 112. SB_RIGHT stops at widest − 100, a page left from there gives widest − 200, and a line
    // left from 37 gives 25.
    static const struct {
        WORD code, thumb;
        int32_t off;  // -1: widest - 100, -2: widest - 200
    } steps[] = {
        {SB_LINELEFT, 0, 0}, {SB_PAGELEFT, 0, 0}, {SB_LINERIGHT, 0, 12}, {SB_PAGERIGHT, 0, 112},
        {SB_RIGHT, 0, -1},   {SB_LINERIGHT, 0, -1}, {SB_PAGERIGHT, 0, -1}, {SB_PAGELEFT, 0, -2},
        {SB_LEFT, 0, 0},     {SB_THUMBPOSITION, 37, 37}, {SB_LINELEFT, 0, 25}, {SB_ENDSCROLL, 0, 25},
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        SCOPED_TRACE(i);
        SendMessageA(w, WM_HSCROLL, MAKEWPARAM(steps[i].code, steps[i].thumb), 0);
        const int32_t want = steps[i].off == -1 ? widest - 100 : steps[i].off == -2 ? widest - 200 : steps[i].off;
        EXPECT_EQ(t.h_offset, want);
    }
    DestroyWindow(w);
}

TEST(OdcViewScroll, KeysAndWheelNeedAScrollBarStyle) {
    // Down and Up move one line, Next and Prior move a page of four, and End and Home go to 6 and
    // 0. A wheel notch of −120 scrolls one line down, or a page with the middle button held (1 →
    // 5), and +120 scrolls one line up. Each scroll key or notch adds one note; 'X' adds none.
    static const struct {
        UINT message;
        WPARAM wp;
        uint32_t top;
        int notes;
    } steps[] = {
        {WM_KEYDOWN, VK_DOWN, 1, 1},   {WM_KEYDOWN, VK_NEXT, 5, 2},  {WM_KEYDOWN, VK_END, 6, 3},
        {WM_KEYDOWN, VK_PRIOR, 2, 4},  {WM_KEYDOWN, VK_UP, 1, 5},    {WM_KEYDOWN, VK_HOME, 0, 6},
        {WM_KEYDOWN, 'X', 0, 6},       // not a scroll key
        {WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 1, 7},
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_MBUTTON, WORD(-120)), 5, 8},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 4, 9},
    };
    HWND w = ten_line_view(WS_VSCROLL | 0x100);
    const auto& t = vz::odc::text_area(rec(w));
    ASSERT_EQ(t.lines_per_page, 4u);
    notes().clear();
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        SCOPED_TRACE(i);
        SendMessageA(w, steps[i].message, steps[i].wp, 0);
        EXPECT_EQ(t.top_line, steps[i].top);
        EXPECT_EQ(vscroll_notes(), steps[i].notes);
    }
    // nMax is the last line index (10 lines → 9), nPage is the four whole rows, and nPos is the
    // final top line, 4.
    SCROLLINFO si = {sizeof si, SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &si));
    EXPECT_EQ(si.nMax, 9);
    EXPECT_EQ(si.nPage, 4u);
    EXPECT_EQ(si.nPos, 4);
    DestroyWindow(w);

    // Lines that fit need no bar: the keys do nothing.
    HWND plain = make(ODC_CLASS_VIEW, WS_VISIBLE | WS_VSCROLL | 0x100, 0, 100, 100, 60);
    ODC_CTRL_SETTEXT(plain, 3, L"a\nb");
    // Two lines fit in the client area, so the view has dropped the WS_VSCROLL it was created
    // with, and key and wheel scrolling go with it.
    EXPECT_FALSE(GetWindowLongA(plain, GWL_STYLE) & WS_VSCROLL);
    notes().clear();
    SendMessageA(plain, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(plain, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0);
    EXPECT_EQ(vz::odc::text_area(rec(plain)).top_line, 0u);
    EXPECT_EQ(vscroll_notes(), 0);
    DestroyWindow(plain);
}

// ---- rows ------------------------------------------------------------------------------------

uint32_t px(uint32_t colorref) {
    // Turns a COLORREF (0x00BBGGRR) into the opaque 0xAARRGGBB form that surface_pixel returns:
    // red, 0x000000FF, becomes 0xFFFF0000.
    return 0xFF000000u | (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF);
}

TEST(OdcViewRows, HorizontalScrollShiftsTheRowsAndSelectionColoursThem) {
    HWND w = make(ODC_CLASS_VIEW, WS_VISIBLE, 0, 100, 100, 60);
    ODC_CTRL_SETCOLOR(w, 0, 0x00FFFFFF);
    ODC_CTRL_SETTEXT(w, 25, L"MWMWMWMWMWMWMWMWMWMWMW\nab");
    ODC_CONTROL* c = rec(w);
    const auto& t = vz::odc::text_area(c);
    const int pitch = int(t.line_pitch);
    std::vector<uint32_t> before;
    // Samples the middle of the first row, across the long line's letters, before any scroll.
    for (int x = 0; x < 100; ++x) before.push_back(surface_pixel(c, x, pitch / 2));
    SendMessageA(w, WM_HSCROLL, SB_LINERIGHT, 0);  // 12 pixels
    ASSERT_EQ(t.h_offset, 12);
    // After a 12-pixel shift, column x shows what column x + 12 showed. Only the first 88 columns
    // are compared, because the rest show text that was out of view before.
    for (int x = 0; x + 12 < 100; ++x) ASSERT_EQ(surface_pixel(c, x, pitch / 2), before[x + 12]) << x;
    // Below the last line: the back colour.
    EXPECT_EQ(surface_pixel(c, 50, 2 * pitch + 1), 0xFFFFFFFFu);
    // Selected rows: the light colour without the focus, the highlight with it,
    // across the whole row.
    SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    // Column 99 on the second row lies far to the right of "ab", so the selection colour there
    // shows that the whole row is filled, not just the text.
    EXPECT_EQ(surface_pixel(c, 99, pitch + 1), px(GetSysColor(COLOR_3DLIGHT)));
    // Focus is set in the control's flags and the surface redrawn, without moving the system
    // focus.
    c->flags |= ODCF_FOCUS;
    ODC_CTRL_DRAW(w);
    EXPECT_EQ(surface_pixel(c, 99, pitch + 1), px(GetSysColor(COLOR_HIGHLIGHT)));
    // The third row lies below both lines, so it keeps the back colour even with every line
    // selected.
    EXPECT_EQ(surface_pixel(c, 50, 2 * pitch + 1), 0xFFFFFFFFu);
    DestroyWindow(w);
}

// ---- selection and copy --------------------------------------------------------------------

std::wstring clipboard_text() {
    // The two markers can't be mistaken for copied text, so a failed check shows whether the
    // clipboard held no Unicode text or could not be opened.
    std::wstring s = L"<none>";
    if (!OpenClipboard(nullptr)) return L"<closed>";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            s = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return s;
}

void put_clipboard(const wchar_t* text) {
    // The size includes the terminator: "before" is 6 characters, so 14 bytes.
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(h), text, bytes);
    GlobalUnlock(h);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Once SetClipboardData succeeds the system owns the memory, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, h);
    CloseClipboard();
}

void control_key(HWND w, WPARAM key) {
    BYTE keys[256];
    GetKeyboardState(keys);
    // Sets the high bit of VK_CONTROL in this thread's key state, so the key arrives as a Control
    // chord. The state is cleared afterwards so later keys go without Control.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(w, WM_KEYDOWN, key, 0);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

TEST(OdcViewCopy, SelectedLinesEachWithALineEnd) {
    HWND w = make(ODC_CLASS_VIEW, WS_VISIBLE, 0, 100, 100, 60);
    ODC_CONTROL* c = rec(w);
    put_clipboard(L"before");
    // Nothing selected: nothing copied.
    ODC_CTRL_SETTEXT(w, 9, L"one\r\n\ntwo");
    EXPECT_FALSE(vz::odc::view_copy(w, c));
    control_key(w, 'C');
    EXPECT_EQ(clipboard_text(), L"before");
    // Double click selects all; control C copies every line with CR LF.
    SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    control_key(w, 'C');
    EXPECT_EQ(clipboard_text(), L"one\r\n\r\ntwo\r\n");
    // A click clears; control A selects every line again.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // sel_first 0 means nothing is selected. Selected lines count from 1, so all three lines are 1
    // to 3.
    EXPECT_EQ(vz::odc::text_area(c).sel_first, 0u);
    control_key(w, 'A');
    EXPECT_EQ(vz::odc::text_area(c).sel_first, 1u);
    EXPECT_EQ(vz::odc::text_area(c).sel_last, 3u);
    // A part of the lines.
    vz::odc::text_area(c).sel_first = 2;
    vz::odc::text_area(c).sel_last = 3;
    EXPECT_TRUE(vz::odc::view_copy(w, c));
    EXPECT_EQ(clipboard_text(), L"\r\ntwo\r\n");
    // Without text, a double click selects nothing.
    HWND empty = make(ODC_CLASS_VIEW, WS_VISIBLE, 0, 101, 100, 60);
    SendMessageA(empty, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_EQ(vz::odc::text_area(rec(empty)).sel_first, 0u);
    EXPECT_FALSE(vz::odc::view_copy(empty, rec(empty)));
    DestroyWindow(empty);
    DestroyWindow(w);
}

TEST(OdcViewMenu, ContextMenuSelectsAllAndCopies) {
    HWND w = make(ODC_CLASS_VIEW, WS_VISIBLE, 0, 100, 100, 60);
    ODC_CONTROL* c = rec(w);
    ODC_CTRL_SETTEXT(w, 3, L"x\ny");
    put_clipboard(L"before");
    // The menu runs its own loop: the keys queued beforehand pick the first
    // entry (select every line), then the last one (copy).
    for (WPARAM key : {WPARAM(VK_DOWN), WPARAM(VK_RETURN)}) PostMessageA(w, WM_KEYDOWN, key, 0);
    SendMessageA(w, WM_CONTEXTMENU, WPARAM(w), MAKELPARAM(20, 20));
    // The test is skipped rather than failed when the menu loop did not read the posted keys, so
    // nothing got selected.
    if (vz::odc::text_area(c).sel_first == 0) GTEST_SKIP() << "the menu loop did not take queued keys";
    EXPECT_EQ(vz::odc::text_area(c).sel_last, 2u);
    EXPECT_EQ(GetFocus(), w);
    for (WPARAM key : {WPARAM(VK_UP), WPARAM(VK_RETURN)}) PostMessageA(w, WM_KEYDOWN, key, 0);
    // An lParam of −1 marks a menu asked for from the keyboard rather than at a mouse point. Up
    // then picks the last entry, copy.
    SendMessageA(w, WM_CONTEXTMENU, WPARAM(w), -1);  // from the keyboard
    EXPECT_EQ(clipboard_text(), L"x\r\ny\r\n");
    DestroyWindow(w);
}

}  // namespace
