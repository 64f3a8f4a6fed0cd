// Dialog captions in the dialog's own font and owner-drawn menu items: the
// handlers run on a real dialog whose record the test attaches, the painters
// draw into 32-bit DIBs whose pixels are probed.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <commctrl.h>

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "dlg/caption_int.h"
#include "dlg/dlg_int.h"
#include "vztest.h"

namespace {

// Runs the caption, text, frame and owner-drawn menu handlers on real dialogs. The Dialog helper
// attaches a zeroed record through a window property, where the handlers look it up; most tests
// then fill it by calling DLG_INIT_FONTS before DLG_DIALOG_SETCAPTION and send messages through
// route. Painting is judged by counting exact pixel colours on Surface and WindowShot, which start
// in a marker colour so that untouched pixels stay recognisable. Fence puts input at the end of a
// readable page to show reads past it. EngineDialog repeats the checks through the library's own
// dialog procedure, and the last tests compare GDI object and handle counts before and after many
// cycles.
[[maybe_unused]] testing::Environment* const g_started = vztest::keep_library_started();

// The dialog procedure hands the messages of the handlers under test to them.
INT_PTR CALLBACK route(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // Each handler's return value is passed back unchanged. A zero answer leaves the message to
    // the dialog manager's default processing, which is how the tests see the system's own
    // behaviour when a handler declines.
    switch (m) {
    case WM_NCPAINT: return DLG_PROC_RTN_NCPAINT(w, m, wp, lp);
    case WM_NCACTIVATE: return DLG_PROC_RTN_NCACTIVATE(w, m, wp, lp);
    case WM_GETTEXT: return DLG_PROC_RTN_GETTEXT(w, m, wp, lp);
    case WM_MEASUREITEM: return DLG_PROC_RTN_MEASUREITEM(w, m, wp, lp);
    case WM_DRAWITEM: return DLG_PROC_RTN_DRAWITEM(w, m, wp, lp);
    case WM_MENUCHAR: return DLG_PROC_RTN_MENUCHAR(w, m, wp, lp);
    // TRUE lets the dialog manager set the default focus; the test dialogs have no controls, so
    // nothing else happens here.
    case WM_INITDIALOG: return TRUE;
    }
    return FALSE;
}

// Lays out an in-memory dialog template with no controls (cdit stays 0). A zero menu word means no
// menu, a zero class word means the standard dialog class, and the title follows as a terminated
// wide string.
struct Template {
    DLGTEMPLATE head;
    WORD menu, cls;
    // Sixteen units hold the 12 characters of "System title" plus its terminator.
    wchar_t title[16];
};

// A visible captioned dialog with a system menu, titled "System title".
const DLGTEMPLATE* captioned() {
    // The static lambda builds the template once, and every Dialog and EngineDialog created
    // afterwards reads the same copy.
    static Template t = [] {
        Template n = {};
        n.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
        n.head.cx = 200;
        n.head.cy = 80;
        wcscpy(n.title, L"System title");
        return n;
    }();
    return &t.head;
}

// A captioned dialog with a record of its own, released as the engine
// releases it.
class Dialog {
public:
    explicit Dialog(bool wide = false) {
        // The flag chooses between an ANSI and a Unicode window, which decides whether WM_GETTEXT
        // is answered in bytes of the system code page or in UTF-16 units.
        window = wide ? CreateDialogIndirectParamW(GetModuleHandleA(nullptr), captioned(), nullptr, route, 0)
                      : CreateDialogIndirectParamA(GetModuleHandleA(nullptr), captioned(), nullptr, route, 0);
        // calloc zeroes the record, so its font handles start null, its flags start empty and its
        // caption layout size is 0 (no layout) until a test fills them.
        record = static_cast<DLG_RECORD*>(calloc(1, sizeof(DLG_RECORD)));
        SetPropA(window, DLG_PROP_NAME, record);
    }
    ~Dialog() {
        // The property is removed first, so messages sent while the record is freed and the window
        // destroyed find no record and fall to default processing instead of touching freed
        // memory.
        RemovePropA(window, DLG_PROP_NAME);
        // Only fonts that DLG_INIT_FONTS actually created are deleted; tests that never build
        // fonts leave both handles null.
        if (record->caption_font) DeleteObject(record->caption_font);
        if (record->menu_font) DeleteObject(record->menu_font);
        UNI_RELEASE_TEXTINFO(&record->caption_layout);
        free(record);
        DestroyWindow(window);
    }
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    // Reads the DWL_MSGRESULT slot. When a dialog procedure returns TRUE, the dialog manager
    // answers the message with this slot, so the tests compare it with what SendMessage returned.
    LONG slot() const { return GetWindowLongA(window, DWL_MSGRESULT); }
    HWND window;
    DLG_RECORD* record;
};

// A counted wide string as the library's string tables hold it.
using vztest::counted;

// The record keeps the caption as a terminated 16-bit buffer, read here up to its terminator.
std::wstring caption_of(const DLG_RECORD* r) { return std::wstring(reinterpret_cast<const wchar_t*>(r->caption)); }

// Two committed pages, the second made unreadable: data placed at the end of
// the first shows whether anything reads past it.
class Fence {
public:
    Fence() {
        // Two pages are reserved and committed together; only the second is then made
        // inaccessible, so any access past the first page's last byte faults.
        base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * kPage, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(base_ + kPage, kPage, PAGE_NOACCESS, &old);
    }
    ~Fence() { VirtualFree(base_, 0, MEM_RELEASE); }
    Fence(const Fence&) = delete;
    Fence& operator=(const Fence&) = delete;
    // bytes at the very end of the readable page
    template <class T> T* tail(size_t count) { return reinterpret_cast<T*>(base_ + kPage - count * sizeof(T)); }

private:
    // Assumed page size; both the allocation and the guard offset are derived from it.
    static constexpr size_t kPage = 4096;
    uint8_t* base_;
};

// A 32-bit top-down DIB in a memory device context, filled with a colour.
class Surface : public vztest::Dib {
public:
    // The colour as a solid brush fills a 32-bit section: 0x00RRGGBB.
    Surface(int width, int height, COLORREF fill)
        : Dib(width, height, uint32_t(GetRValue(fill)) << 16 | GetGValue(fill) << 8 | GetBValue(fill)),
          w(width), h(height) {}
    // The pixel as a COLORREF.
    COLORREF at(int x, int y) const {
        // The DIB is top-down and its rows are packed w pixels apart (32-bit rows need no
        // padding), so pixel (x, y) is at y * w + x.
        uint32_t v = bits[y * w + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Pixels of exactly this colour inside r, and the box that holds them.
    int count(COLORREF c, const RECT& r, RECT* box = nullptr) const {
        // GDI may batch drawing calls, so they are flushed before the bits are read directly.
        GdiFlush();
        int n = 0;
        // The box starts inverted; if no pixel matches it stays {INT_MAX, INT_MAX, INT_MIN,
        // INT_MIN}, and callers check the count before trusting it.
        RECT b = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        // The loops are clipped to the surface, so a rectangle partly outside it, or taken from
        // window coordinates, counts only pixels that exist.
        for (int y = std::max(0, int(r.top)); y < std::min(h, int(r.bottom)); ++y)
            for (int x = std::max(0, int(r.left)); x < std::min(w, int(r.right)); ++x)
                if (at(x, y) == c) {
                    ++n;
                    // The box grows to cover each match and uses exclusive right and bottom edges:
                    // a single hit at (3, 5) gives {3, 5, 4, 6}.
                    b = {std::min(b.left, LONG(x)), std::min(b.top, LONG(y)), std::max(b.right, LONG(x + 1)),
                         std::max(b.bottom, LONG(y + 1))};
                }
        if (box) *box = b;
        return n;
    }
    RECT all() const { return RECT{0, 0, w, h}; }
    int w, h;
};

// The whole window as its window DC holds it (the frame included).
class WindowShot : public Surface {
public:
    // The magenta fill marks any part of the surface that the copy from the window DC does not
    // reach.
    explicit WindowShot(HWND window) : Surface(extent(window).cx, extent(window).cy, RGB(255, 0, 255)) {
        HDC from = GetWindowDC(window);
        // The window DC spans the whole window, frame and caption included, so the shot is in
        // window coordinates like the caption layout's rectangles.
        BitBlt(dc, 0, 0, w, h, from, 0, 0, SRCCOPY);
        ReleaseDC(window, from);
    }

private:
    static SIZE extent(HWND window) {
        RECT r = {};
        GetWindowRect(window, &r);
        // The window rectangle is in screen coordinates; only its size is used here.
        return SIZE{r.right - r.left, r.bottom - r.top};
    }
};

// ---- fonts ------------------------------------------------------------------

TEST(DlgFonts, MadeFromTheSystemMetricsAndMeasured) {
    // The desktop window carries no record, so building fonts for it is expected to fail with 0.
    EXPECT_EQ(DLG_INIT_FONTS(GetDesktopWindow()), 0u) << "no record";
    Dialog d;
    ASSERT_NE(DLG_INIT_FONTS(d.window), 0u);
    const DLG_RECORD& r = *d.record;
    ASSERT_TRUE(r.caption_font && r.menu_font);
    LOGFONTA caption = {}, menu = {};
    GetObjectA(r.caption_font, sizeof caption, &caption);
    GetObjectA(r.menu_font, sizeof menu, &menu);
    // Each font is expected to be two pixels shorter than the system's caption or menu bar height.
    EXPECT_EQ(caption.lfHeight, GetSystemMetrics(SM_CYCAPTION) - 2);
    EXPECT_EQ(menu.lfHeight, GetSystemMetrics(SM_CYMENU) - 2);
    EXPECT_EQ(caption.lfOutPrecision, OUT_TT_ONLY_PRECIS);

    HDC dc = GetDC(nullptr);
    TEXTMETRICA tm = {};
    HGDIOBJ old = SelectObject(dc, r.menu_font);
    GetTextMetricsA(dc, &tm);
    ABC abc = {};
    GetCharABCWidthsW(dc, L' ', L' ', &abc);
    // The item height is the menu font's cell height plus 2, but never less than 18 pixels.
    EXPECT_EQ(r.menu_item_height, uint32_t(std::max(18L, tm.tmHeight + 2)));
    // menu_space is the full advance of a space in the menu font: its A, B and C widths added
    // together.
    EXPECT_EQ(int(r.menu_space), abc.abcA + int(abc.abcB) + abc.abcC);
    SelectObject(dc, r.caption_font);
    GetTextMetricsA(dc, &tm);
    // caption_height is the caption font's plain cell height, with nothing added.
    EXPECT_EQ(r.caption_height, uint32_t(tm.tmHeight));
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    // A tooltip window of the dialog gets the menu font.
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, d.window, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(tip);
    // Linking the tooltip in the record makes the next font rebuild pass the new menu font to it.
    d.record->tooltip = tip;
    DLG_INIT_FONTS(d.window);
    // (the tooltip keeps a copy of the font it is given)
    LOGFONTA given = {}, kept = {};
    // The two fonts are compared by their logical descriptions because the tooltip may hold a
    // different handle with the same attributes.
    GetObjectA(d.record->menu_font, sizeof given, &given);
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(tip, WM_GETFONT, 0, 0)), sizeof kept, &kept);
    EXPECT_EQ(kept.lfHeight, given.lfHeight);
    EXPECT_STREQ(kept.lfFaceName, given.lfFaceName);
    // The link is cleared before the tooltip is destroyed, so the record holds no stale window
    // when the Dialog is torn down.
    d.record->tooltip = nullptr;
    DestroyWindow(tip);
}

TEST(DlgFonts, TheDialogsLanguagePicksTheCharacterSet) {
    const struct {
        uint32_t lcid;
        BYTE charset;
    } cases[] = {
        {0x0419, RUSSIAN_CHARSET}, {0x0411, SHIFTJIS_CHARSET}, {0x041E, THAI_CHARSET}, {0x0401, ARABIC_CHARSET},
    };
    // One dialog is reused for all cases, so each rebuild must also replace the fonts made for the
    // previous language.
    Dialog d;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lcid);
        // Only the language changes between rebuilds; each case expects both the caption and the
        // menu font to take that language's character set.
        d.record->language = LIB_GET_LNGID(c.lcid);
        DLG_INIT_FONTS(d.window);
        for (HFONT f : {d.record->caption_font, d.record->menu_font}) {
            LOGFONTA lf = {};
            ASSERT_TRUE(GetObjectA(f, sizeof lf, &lf));
            EXPECT_EQ(lf.lfCharSet, c.charset);
        }
    }
}

TEST(DlgFonts, MenuItemsAreAtLeast18PixelsHigh) {
    // A tiny system menu font for this test only; the metrics are put back.
    NONCLIENTMETRICSA saved = {};
    // The size excludes iPaddedBorderWidth, so the same shorter structure is read, changed and
    // written back.
    saved.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, saved.cbSize, &saved, 0));
    NONCLIENTMETRICSA tiny = saved;
    tiny.iMenuHeight = 8;
    tiny.lfMenuFont.lfHeight = -5;
    // The system-wide metrics are changed here, so they must be put back before anything in this
    // test can stop early.
    SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, tiny.cbSize, &tiny, 0);
    // The height is read while the tiny metrics are active; a system that refuses to go below a
    // larger menu height leads to a skip below.
    const int menu_height = GetSystemMetrics(SM_CYMENU);
    Dialog d;
    DLG_INIT_FONTS(d.window);
    // Restored before the skip check, so a skipped run does not leave the tiny menu font behind
    // for later tests.
    SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, saved.cbSize, &saved, 0);
    if (menu_height > 12) GTEST_SKIP() << "the system keeps its menu height at " << menu_height;
    // With a font this small, tmHeight + 2 falls below the floor, so the item height is expected
    // to be exactly 18.
    EXPECT_EQ(d.record->menu_item_height, 18u);
}

TEST(DlgFonts, RebuildingReleasesTheOldFontsAndRelaysTheCaption) {
    Dialog d;
    d.record->language = LIB_GET_LNGID(0x0419);  // Russian
    DLG_INIT_FONTS(d.window);
    // Setting a caption creates its layout in the current caption font, so rebuilding the fonts
    // afterwards has to relay it.
    auto text = counted(L"Привет");
    DLG_DIALOG_SETCAPTION(d.window, text.data());
    ASSERT_EQ(d.record->caption_layout.size, UNI_TEXTINFO_SIZE);
    const uint32_t before = vztest::gdi_object_count();
    // If the old fonts were not deleted on each of the 200 rebuilds, the GDI object count would
    // grow by hundreds.
    for (int i = 0; i < 200; ++i) DLG_INIT_FONTS(d.window);
    EXPECT_EQ(vztest::gdi_object_count(), before);
    // The caption is laid out in the font the record holds now.
    ASSERT_EQ(d.record->caption_layout.size, UNI_TEXTINFO_SIZE);
    // A layout that is not shaped keeps its font handle, and it is expected to be the caption font
    // just created, not a deleted one.
    if (!d.record->caption_layout.shaped) EXPECT_EQ(d.record->caption_layout.font, d.record->caption_font);
}

// ---- the caption text -------------------------------------------------------

TEST(DlgCaption, KeepsCountMinusOneCharactersUpTo78) {
    // 100 characters exceeds the 78 that are kept, so this case checks the cut.
    const std::wstring long_text(100, L'x');
    const struct {
        std::wstring text;
        std::wstring kept;
    } cases[] = {
        {L"Exit", L"Exit"},
        {L"", L""},
        {std::wstring(78, L'y'), std::wstring(78, L'y')},
        {long_text, std::wstring(78, L'x')},
        {L"Привет, мир", L"Привет, мир"},
    };
    Dialog d;
    DLG_INIT_FONTS(d.window);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()).substr(0, 20));
        auto s = counted(c.text);
        // The caption buffer is filled with 0xCC first, so a missing terminator or a stale
        // character after the kept text shows up as a mismatch.
        memset(d.record->caption, 0xCC, sizeof d.record->caption);
        EXPECT_NE(DLG_DIALOG_SETCAPTION(d.window, s.data()), 0u);
        EXPECT_TRUE(d.record->flags & DLGF_CAPTION);
        // For example, the 100-character text keeps its first 78 characters, while a 78-character
        // text is kept whole.
        EXPECT_EQ(caption_of(d.record), c.kept);
        // An empty caption has no layout: the bar is drawn without text.
        EXPECT_EQ(d.record->caption_layout.size, c.kept.empty() ? 0u : UNI_TEXTINFO_SIZE);
        // A kept text produces a layout of some positive width in the caption font.
        if (!c.kept.empty()) EXPECT_GT(d.record->caption_layout.width, 0);
    }
}

TEST(DlgCaption, CountsOfZeroAndOneReadNothingAfterTheCount) {
    Dialog d;
    DLG_INIT_FONTS(d.window);
    Fence fence;
    // Each run first sets a normal caption, so a count of 0 or 1 must also clear the old text and
    // its layout.
    for (uint16_t count : {0, 1}) {
        SCOPED_TRACE(count);
        auto old = counted(L"old");
        DLG_DIALOG_SETCAPTION(d.window, old.data());
        // Only the count sits on the readable page; reading even one character after it would
        // fault on the guard page.
        uint16_t* s = fence.tail<uint16_t>(1);  // the count is the last readable unit
        *s = count;
        EXPECT_NE(DLG_DIALOG_SETCAPTION(d.window, s), 0u);
        EXPECT_TRUE(d.record->flags & DLGF_CAPTION);
        // Both counts still succeed, and both leave an empty caption without a layout.
        EXPECT_EQ(caption_of(d.record), L"");
        EXPECT_EQ(d.record->caption_layout.size, 0u);
    }
}

TEST(DlgCaption, RemovalAndRefusals) {
    Dialog d;
    DLG_INIT_FONTS(d.window);
    auto s = counted(L"Custom");
    ASSERT_NE(DLG_DIALOG_SETCAPTION(d.window, s.data()), 0u);

    // An unreadable string leaves the caption as it was.
    EXPECT_EQ(DLG_DIALOG_SETCAPTION(d.window, static_cast<const uint16_t*>(vztest::unreadable_address())), 0u);
    EXPECT_EQ(caption_of(d.record), L"Custom");
    EXPECT_EQ(d.record->caption_layout.size, UNI_TEXTINFO_SIZE);
    EXPECT_TRUE(d.record->flags & DLGF_CAPTION);

    // 0 (or any value below 0x10000) removes it; the system's text is back.
    for (uintptr_t none : {uintptr_t(0), uintptr_t(0x1234)}) {
        DLG_DIALOG_SETCAPTION(d.window, s.data());
        EXPECT_EQ(DLG_DIALOG_SETCAPTION(d.window, reinterpret_cast<const uint16_t*>(none)), 0u);
        EXPECT_FALSE(d.record->flags & DLGF_CAPTION);
        EXPECT_EQ(d.record->caption_layout.size, 0u);
        char text[32] = {};
        // With the flag cleared, the handler no longer answers WM_GETTEXT, and the dialog's
        // template title comes back.
        GetWindowTextA(d.window, text, sizeof text);
        EXPECT_STREQ(text, "System title");
    }
    // Without a record the call fails even with a valid string.
    EXPECT_EQ(DLG_DIALOG_SETCAPTION(GetDesktopWindow(), s.data()), 0u) << "no record";
}

// ---- text requests ------------------------------------------------------------

TEST(DlgCaptionText, AnswersWhatTheBufferHolds) {
    Dialog d;
    DLG_INIT_FONTS(d.window);
    auto s = counted(L"Exit");
    DLG_DIALOG_SETCAPTION(d.window, s.data());
    const struct {
        bool painting;
        uint32_t size;
        // Bytes beyond the expected text are checked separately, against the 0x5A fill.
        const char* text;  // expected bytes written, terminator included (null: none)
        LONG result;
    } cases[] = {
        {false, 0, nullptr, 0}, {false, 1, "", 0},       {false, 2, "E", 1},
        {false, 4, "Exi", 3},   {false, 5, "Exit", 4},   {false, 64, "Exit", 4},
        {true, 0, nullptr, 0},  {true, 1, "", 0},         {true, 2, " ", 1},
        {true, 64, " ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.painting ? "painting " : "") << c.size);
        if (c.painting) d.record->flags |= DLGF_NCPAINT;
        else d.record->flags &= ~DLGF_NCPAINT;
        char buffer[80];
        // Any byte still 0x5A after the written text proves the handler wrote no more than it
        // reported.
        memset(buffer, 0x5A, sizeof buffer);
        EXPECT_EQ(SendMessageA(d.window, WM_GETTEXT, c.size, LPARAM(buffer)), c.result);
        const size_t written = c.text ? strlen(c.text) + 1 : 0;
        if (c.text) EXPECT_EQ(memcmp(buffer, c.text, written), 0);
        for (size_t i = written; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0x5A) << "overrun at " << i;
    }
    d.record->flags &= ~DLGF_NCPAINT;

    // Characters the system code page lacks arrive as it converts them.
    auto russian = counted(L"Ж x");
    DLG_DIALOG_SETCAPTION(d.window, russian.data());
    char expected[16] = {}, got[16] = {};
    WideCharToMultiByte(CP_ACP, 0, L"Ж x", -1, expected, sizeof expected, nullptr, nullptr);
    EXPECT_EQ(GetWindowTextA(d.window, got, sizeof got), int(strlen(expected)));
    EXPECT_STREQ(got, expected);

    // Without a custom caption, or for a buffer it cannot write, the system answers.
    EXPECT_EQ(DLG_PROC_RTN_GETTEXT(d.window, WM_GETTEXT, 16, LPARAM(vztest::unreadable_address())), 0u);
    EXPECT_EQ(DLG_PROC_RTN_GETTEXT(d.window, WM_GETTEXT, 16, 0x100), 0u);
    // A null string removes the custom caption, after which the handler declines and the template
    // title is returned.
    DLG_DIALOG_SETCAPTION(d.window, nullptr);
    EXPECT_EQ(DLG_PROC_RTN_GETTEXT(d.window, WM_GETTEXT, 16, LPARAM(got)), 0u);
    // 12 is the length of "System title".
    EXPECT_EQ(GetWindowTextA(d.window, got, sizeof got), 12);
    EXPECT_STREQ(got, "System title");
}

TEST(DlgCaptionText, UnicodeWindowsGetTheCaptionAsItIs) {
    Dialog d(true);
    ASSERT_TRUE(IsWindowUnicode(d.window));
    DLG_INIT_FONTS(d.window);
    auto s = counted(L"Привет");
    DLG_DIALOG_SETCAPTION(d.window, s.data());
    wchar_t got[16] = {};
    // A Unicode window gets the caption as it is stored, 6 UTF-16 units with no code page
    // conversion.
    EXPECT_EQ(GetWindowTextW(d.window, got, 16), 6);
    EXPECT_STREQ(got, L"Привет");
    const struct {
        bool painting;
        uint32_t units;
        const wchar_t* text;
        LRESULT result;
    } cases[] = {
        {false, 0, nullptr, 0}, {false, 1, L"", 0}, {false, 4, L"При", 3}, {false, 7, L"Привет", 6},
        {true, 0, nullptr, 0},  {true, 1, L"", 0},  {true, 2, L" ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.painting ? "painting " : "") << c.units);
        if (c.painting) d.record->flags |= DLGF_NCPAINT;
        else d.record->flags &= ~DLGF_NCPAINT;
        wchar_t buffer[20];
        // 0x5A5A marks every unit that the handler must not overwrite.
        wmemset(buffer, 0x5A5A, 20);
        EXPECT_EQ(SendMessageW(d.window, WM_GETTEXT, c.units, LPARAM(buffer)), c.result);
        const size_t written = c.text ? wcslen(c.text) + 1 : 0;
        if (c.text) EXPECT_EQ(wmemcmp(buffer, c.text, written), 0);
        for (size_t i = written; i < 20; ++i) ASSERT_EQ(buffer[i], 0x5A5A) << "overrun at " << i;
    }
}

// ---- caption painting ---------------------------------------------------------

TEST(DlgCaptionPaint, TextCentredInTheBarWithSignedArithmetic) {
    Dialog d;
    // Both metrics are read from the running system, so each expected top is derived from them
    // instead of fixed.
    const int frame_y = GetSystemMetrics(SM_CYDLGFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
    const struct {
        uint32_t text_height;
        int top;
    } cases[] = {
        {uint32_t(caption - 6), frame_y + 3},
        {uint32_t(caption - 7), frame_y + 3},
        {uint32_t(caption), frame_y},
        {uint32_t(caption + 40), frame_y},  // taller than the bar: from its top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text_height);
        d.record->caption_height = c.text_height;
        const auto l = vz::dlg::caption_layout(d.window, *d.record);
        EXPECT_EQ(l.text.top, c.top);
        // The text rectangle is always a full bar high, however tall the text is.
        EXPECT_EQ(l.text.bottom, c.top + caption);
    }
    RECT wr;
    GetWindowRect(d.window, &wr);
    const auto l = vz::dlg::caption_layout(d.window, *d.record);
    // A window with a system menu leaves room for the small icon.
    EXPECT_EQ(l.text.left, GetSystemMetrics(SM_CXDLGFRAME) + 4 + GetSystemMetrics(SM_CXSMICON));
    // From the right: the frame and four small caption-button widths are left free.
    EXPECT_EQ(l.text.right,
              (wr.right - wr.left) - GetSystemMetrics(SM_CXDLGFRAME) - 4 * GetSystemMetrics(SM_CXSMSIZE));
}

// Paints the caption of d on a surface the size of the window and returns
// the layout it used.
vz::dlg::CaptionLayout paint_on(const Dialog& d, Surface& s, bool active) {
    // Paints into the surface's DC instead of the window's, so the result can be read back pixel
    // by pixel.
    vz::dlg::caption_paint(d.window, *d.record, s.dc, active);
    GdiFlush();
    // The layout is computed after painting so the caller can check where the pixels fell.
    return vz::dlg::caption_layout(d.window, *d.record);
}

TEST(DlgCaptionPaint, TextInTheActiveAndInactiveColours) {
    Dialog d;
    DLG_INIT_FONTS(d.window);
    auto s = counted(L"WWWW MMMM");
    DLG_DIALOG_SETCAPTION(d.window, s.data());
    RECT wr;
    GetWindowRect(d.window, &wr);
    const COLORREF active_text = GetSysColor(COLOR_CAPTIONTEXT), inactive_text = GetSysColor(COLOR_INACTIVECAPTIONTEXT);
    // With equal colours, the active and inactive cases could not be told apart by counting
    // pixels.
    ASSERT_NE(active_text, inactive_text);
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        Surface surface(wr.right - wr.left, wr.bottom - wr.top, RGB(255, 0, 255));
        const auto l = paint_on(d, surface, active);
        const COLORREF ink = active ? active_text : inactive_text, other = active ? inactive_text : active_text;
        RECT box;
        // More than 20 ink pixels show that the text was drawn; the box is kept to check where it
        // lies.
        EXPECT_GT(surface.count(ink, l.text, &box), 20);
        // The other state's text colour must appear nowhere on the surface.
        EXPECT_EQ(surface.count(other, surface.all()), 0);
        // The ink starts at the text's left and stays in the bar.
        EXPECT_GE(box.left, l.text.left);
        // Ink starting up to 3 pixels right of the text rectangle's left edge allows for the
        // glyphs' side bearings.
        EXPECT_LE(box.left, l.text.left + 3);
        EXPECT_GE(box.top, l.bar.top);
        EXPECT_LE(box.bottom, l.bar.bottom);
        // Nothing outside the title part of the bar is touched.
        EXPECT_EQ(surface.count(RGB(255, 0, 255), l.title),
                  0);
        // A pixel below the bar keeps the marker, so nothing outside the bar is painted.
        EXPECT_EQ(surface.at(2, l.bar.bottom + 4), RGB(255, 0, 255));
        // The first pixel right of the title part also keeps the marker, so the area for the
        // caption buttons is left alone.
        EXPECT_EQ(surface.at(l.title.right, l.bar.top + 2), RGB(255, 0, 255)) << "the close button";

        // Over a bar where the system drew the window's own title (as the
        // system's frame painter does, which reads the title without asking
        // the window), only the custom caption remains.
        Surface over(surface.w, surface.h, RGB(255, 0, 255));
        // DrawCaption puts the window's template title into the bar, as the system's frame painter
        // would before the custom caption is drawn.
        DrawCaption(d.window, over.dc, &l.bar, (active ? DC_ACTIVE : 0) | DC_TEXT | DC_GRADIENT);
        GdiFlush();
        // Without at least some of the system's text ink in the title part, the next check would
        // prove nothing.
        ASSERT_GT(over.count(ink, l.title), 20) << "the system's title";
        paint_on(d, over, active);
        RECT over_box;
        // Equal counts and an equal box mean the custom painting covered every pixel of the
        // system's title and left only its own text.
        EXPECT_EQ(over.count(ink, l.title, &over_box), surface.count(ink, l.title));
        EXPECT_TRUE(EqualRect(&over_box, &box));
    }
}

// The window's own frame, read back through its window DC after the frame
// messages: the caption in the state's colour, the system's title gone.
TEST(DlgCaptionPaint, OnTheWindowFrame) {
    Dialog d;
    DLG_INIT_FONTS(d.window);
    auto s = counted(L"WWWW MMMM");
    DLG_DIALOG_SETCAPTION(d.window, s.data());
    const auto l = vz::dlg::caption_layout(d.window, *d.record);
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        // Sending WM_NCACTIVATE makes the handler repaint the frame in the given state, and the
        // shot reads what ended up on the window.
        SendMessageA(d.window, WM_NCACTIVATE, active, 0);
        WindowShot surface(d.window);
        const COLORREF bar = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        // Without any bar-coloured pixels in the copy, the frame cannot be checked on this
        // display, so the test is skipped.
        if (surface.count(bar, l.bar) == 0) GTEST_SKIP() << "the display driver keeps no pixels of the frame";
        const COLORREF ink = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
        EXPECT_GT(surface.count(ink, l.text), 20);
    }

    // A frame repainted while another window is active shows the inactive
    // colours, whatever was on the bar before.
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 600, 600, 50, 50, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    // With another window active, the dialog's own frame has to be painted in the inactive
    // colours.
    SetActiveWindow(other);
    ASSERT_NE(GetActiveWindow(), d.window);
    HDC dc = GetWindowDC(d.window);
    HBRUSH junk = CreateSolidBrush(RGB(255, 0, 255));
    // The bar is filled with magenta through the window DC, so what remains afterwards can only
    // come from the repaint.
    FillRect(dc, &l.bar, junk);
    DeleteObject(junk);
    ReleaseDC(d.window, dc);
    // A wParam of 1 asks for the whole frame to be repainted.
    SendMessageA(d.window, WM_NCPAINT, 1, 0);
    WindowShot surface(d.window);
    EXPECT_GT(surface.count(GetSysColor(COLOR_INACTIVECAPTIONTEXT), l.text), 20);
    // No active-colour text must be left in the text rectangle.
    EXPECT_EQ(surface.count(GetSysColor(COLOR_CAPTIONTEXT), l.text), 0);
    DestroyWindow(other);
}

TEST(DlgCaptionPaint, NothingWithoutLayout) {
    Dialog d;
    DLG_INIT_FONTS(d.window);
    auto empty = counted(L"");
    // An empty caption is stored without a layout, so the painter has nothing to draw.
    DLG_DIALOG_SETCAPTION(d.window, empty.data());
    Surface surface(300, 60, RGB(255, 0, 255));
    paint_on(d, surface, true);
    // Every one of the 300 × 60 = 18000 pixels must still hold the marker.
    EXPECT_EQ(surface.count(RGB(255, 0, 255), surface.all()), 300 * 60);
}

TEST(DlgCaptionPaint, FrameMessages) {
    Dialog d;
    // Without a custom caption the messages go on.
    EXPECT_EQ(DLG_PROC_RTN_NCACTIVATE(d.window, WM_NCACTIVATE, 1, 0), 0u);
    EXPECT_EQ(DLG_PROC_RTN_NCPAINT(d.window, WM_NCPAINT, 1, 0), 0u);
    DLG_INIT_FONTS(d.window);
    auto s = counted(L"Caption");
    DLG_DIALOG_SETCAPTION(d.window, s.data());
    for (WPARAM active : {0, 1}) {
        // The slot is first set to 77, so reading back 1 proves the handler wrote it.
        SetWindowLongA(d.window, DWL_MSGRESULT, 77);
        // Both the active and the inactive case return 1 (activation allowed) and leave the
        // DLGF_NCPAINT flag cleared, so it is set only while painting.
        EXPECT_EQ(DLG_PROC_RTN_NCACTIVATE(d.window, WM_NCACTIVATE, active, 0), 1u);
        EXPECT_EQ(d.slot(), 1);
        EXPECT_FALSE(d.record->flags & DLGF_NCPAINT);
    }
    EXPECT_EQ(DLG_PROC_RTN_NCPAINT(d.window, WM_NCPAINT, 1, 0), 1u);
    EXPECT_FALSE(d.record->flags & DLGF_NCPAINT);
    // Through route and the dialog manager, SendMessage sees the handler's slot value of 1.
    EXPECT_EQ(SendMessageA(d.window, WM_NCACTIVATE, 1, 0), 1);
}

// ---- owner-drawn menu items -------------------------------------------------------

// A menu item record with layouts of given widths (measuring reads only the
// widths), or real layouts of texts in a font.
DLG_MENU_ITEM item_of(uint16_t flags, int text_width, int accel_width) {
    DLG_MENU_ITEM item = {};
    item.flags = flags;
    // A negative width leaves the layout size at 0, which the handler treats as no layout.
    if (text_width >= 0) item.text.size = UNI_TEXTINFO_SIZE, item.text.width = text_width;
    if (accel_width >= 0) item.accelerator.size = UNI_TEXTINFO_SIZE, item.accelerator.width = accel_width;
    return item;
}

TEST(DlgMenuMeasure, WidthsOfBarAndDropDownItems) {
    Dialog d;
    // DLGF_MENU marks the dialog's menus as drawn by the library; without it the handler declines.
    d.record->flags = DLGF_MENU;
    d.record->menu_space = 4;
    d.record->menu_item_height = 21;
    const struct {
        const char* name;
        uint16_t flags;
        int text, accel;  // -1: no layout
        UINT width;
    } cases[] = {
        {"bar item: its text alone", DLG_MENU_BAR, 50, 30, 50},
        {"drop-down with accelerator", 0, 50, 30, 120},
        {"drop-down without accelerator", 0, 50, -1, 90},
        {"drop-down without layouts", 0, -1, -1, 40},
        {"bar item without layout", DLG_MENU_BAR, -1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DLG_MENU_ITEM item = item_of(c.flags, c.text, c.accel);
        // Fields in order: control type, control id 0, item id 7, width and height both 0, and the
        // item record as itemData.
        MEASUREITEMSTRUCT m = {ODT_MENU, 0, 7, 0, 0, ULONG_PTR(&item)};
        SetWindowLongA(d.window, DWL_MSGRESULT, 0);
        EXPECT_EQ(SendMessageA(d.window, WM_MEASUREITEM, 0, LPARAM(&m)), 1);
        EXPECT_EQ(m.itemWidth, c.width);
        // The height always comes from menu_item_height, whatever the item holds.
        EXPECT_EQ(m.itemHeight, 21u);
    }
    // Owner-drawn items without a record of their own.
    for (ULONG_PTR data : {ULONG_PTR(0), ULONG_PTR(0xFFFF)}) {
        // Width and height start at 55, so the expected 0 and 21 show that both were overwritten.
        MEASUREITEMSTRUCT m = {ODT_MENU, 0, 7, 55, 55, data};
        EXPECT_EQ(DLG_PROC_RTN_MEASUREITEM(d.window, WM_MEASUREITEM, 0, LPARAM(&m)), 1u);
        EXPECT_EQ(m.itemWidth, 0u);
        EXPECT_EQ(m.itemHeight, 21u);
    }
    // Not for this handler: controls (wParam is their id), menus not drawn by
    // the library, an unreadable structure or record.
    DLG_MENU_ITEM item = item_of(0, 10, 10);
    MEASUREITEMSTRUCT m = {ODT_MENU, 0, 7, 55, 55, ULONG_PTR(&item)};
    // A non-zero wParam identifies a control, so the handler returns 0 without reading the
    // structure.
    EXPECT_EQ(DLG_PROC_RTN_MEASUREITEM(d.window, WM_MEASUREITEM, 3, LPARAM(&m)), 0u);
    EXPECT_EQ(DLG_PROC_RTN_MEASUREITEM(d.window, WM_MEASUREITEM, 0, LPARAM(vztest::unreadable_address())), 0u);
    m.itemData = ULONG_PTR(vztest::unreadable_address());
    EXPECT_EQ(DLG_PROC_RTN_MEASUREITEM(d.window, WM_MEASUREITEM, 0, LPARAM(&m)), 0u);
    m.itemData = ULONG_PTR(&item);
    d.record->flags = 0;
    // With DLGF_MENU cleared, the handler declines, and the width keeps its preset 55.
    EXPECT_EQ(DLG_PROC_RTN_MEASUREITEM(d.window, WM_MEASUREITEM, 0, LPARAM(&m)), 0u);
    EXPECT_EQ(m.itemWidth, 55u);
}

// Menu items with real text layouts, drawn on a surface.
class MenuDraw : public testing::Test {
protected:
    void SetUp() override {
        // A non-antialiased font gives glyph pixels in exactly the text colour, which the
        // exact-colour counts depend on.
        font_ = CreateFontA(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Tahoma");
        d_.record->flags = DLGF_MENU;
        void* bits = nullptr;
        // A 4 × 4 image filled with opaque red; the image tests expect it to cover all 16 × 16 =
        // 256 pixels of the item's corner.
        image_ = IMG_CREATEBMP32(4, 4, &bits);
        for (int i = 0; i < 16; ++i) static_cast<uint32_t*>(bits)[i] = 0xFFFF0000u;  // opaque red
        cell_ = {image_, 0, 0, 4, 4};
    }
    void TearDown() override {
        DeleteObject(image_);
        DeleteObject(font_);
    }
    DLG_MENU_ITEM item(uint16_t flags, const wchar_t* text, const wchar_t* accel) {
        DLG_MENU_ITEM it = {};
        it.flags = flags;
        it.image = &cell_;
        it.text.size = it.accelerator.size = UNI_TEXTINFO_SIZE;
        // A non-zero return from UNI_ANALYZETEXT is taken as failure, leaving the item without
        // that layout.
        if (!text || UNI_ANALYZETEXT(0, font_, text, uint32_t(wcslen(text)), &it.text)) it.text.size = 0;
        if (!accel || UNI_ANALYZETEXT(0, font_, accel, uint32_t(wcslen(accel)), &it.accelerator))
            it.accelerator.size = 0;
        return it;
    }
    // Sends WM_DRAWITEM for a menu item filling the surface.
    LRESULT draw(Surface& s, DLG_MENU_ITEM* it, UINT state, UINT action = ODA_DRAWENTIRE,
                 UINT type = ODT_MENU) {
        // Fields in order: type, control id 0, item id 5, action, state, hwndItem (set below), the
        // surface DC, a rectangle filling the surface, and the item record.
        DRAWITEMSTRUCT di = {type, 0, 5, action, state, nullptr, s.dc, {0, 0, s.w, s.h}, ULONG_PTR(it)};
        // For a menu item, hwndItem carries the menu handle, so a real popup menu is supplied and
        // destroyed after the message.
        di.hwndItem = reinterpret_cast<HWND>(CreatePopupMenu());
        LRESULT r = SendMessageA(d_.window, WM_DRAWITEM, 0, LPARAM(&di));
        DestroyMenu(reinterpret_cast<HMENU>(di.hwndItem));
        GdiFlush();
        return r;
    }
    Dialog d_;
    HFONT font_ = nullptr;
    HBITMAP image_ = nullptr;
    IMG_CELL cell_ = {};
};

// A marker colour the painters are not expected to use; any pixel still holding it was left
// undrawn.
constexpr COLORREF kPoison = RGB(1, 2, 3);

TEST_F(MenuDraw, DropDownItemLayoutAndColours) {
    DLG_MENU_ITEM it = item(DLG_MENU_NOIMAGE, L"Open", L"Ctrl+O");
    const struct {
        const char* name;
        UINT state;
        int back, ink;
    } cases[] = {
        {"normal", 0, COLOR_MENU, COLOR_MENUTEXT},
        {"selected", ODS_SELECTED, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT},
        {"greyed", ODS_GRAYED, COLOR_MENU, COLOR_GRAYTEXT},
        {"greyed and selected", ODS_GRAYED | ODS_SELECTED, COLOR_HIGHLIGHT, COLOR_GRAYTEXT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(200, 20, kPoison);
        // A handled item returns 1 and also puts 1 in the slot.
        EXPECT_EQ(draw(s, &it, c.state), 1);
        EXPECT_EQ(d_.slot(), 1);
        const COLORREF ink = GetSysColor(c.ink), back = GetSysColor(c.back);
        // The text at 20 pixels, the accelerator ending 16 pixels from the right.
        RECT text_box, keys_box;
        ASSERT_GT(s.count(ink, RECT{20, 0, 100, 20}, &text_box), 10);
        ASSERT_GT(s.count(ink, RECT{100, 0, 200, 20}, &keys_box), 10);
        EXPECT_LE(text_box.left, 22);
        // The text starts at x = 20 and spans no more than its layout width plus one pixel.
        EXPECT_LE(text_box.right, 20 + it.text.width + 1);
        // The accelerator ends 16 pixels before the right edge, so it starts no earlier than 200 -
        // 16 - its width.
        EXPECT_GE(keys_box.left, 200 - 16 - it.accelerator.width);
        EXPECT_LE(keys_box.right, 200 - 16 + 1);
        // Centred vertically.
        EXPECT_NEAR(text_box.top + (20 - text_box.bottom), 20 - (text_box.bottom - text_box.top),
                    1 + 20 - it.text.height);
        // Background: the item colour right of the column, the menu colour in it.
        EXPECT_EQ(s.at(199, 0), back);
        EXPECT_EQ(s.at(21, 19), back);
        // The 20 × 20 column left of the text stays in the menu colour even when the item is
        // selected: 400 pixels.
        EXPECT_EQ(s.count(GetSysColor(COLOR_MENU), RECT{0, 0, 20, 20}), 400) << "the column";
        EXPECT_EQ(s.count(kPoison, s.all()), 0);
    }
}

TEST_F(MenuDraw, CheckMarkAndImageInTheCorner) {
    const RECT corner = {0, 0, 16, 16};
    const COLORREF red = RGB(255, 0, 0), mark = GetSysColor(COLOR_MENUTEXT);
    const struct {
        const char* name;
        uint16_t flags;
        UINT state;
        bool image, check;
    } cases[] = {
        {"plain", DLG_MENU_NOIMAGE, 0, false, false},
        {"checked", DLG_MENU_NOIMAGE, ODS_CHECKED, false, true},
        {"image", 0, 0, true, false},
        {"checked, selected", DLG_MENU_NOIMAGE, ODS_CHECKED | ODS_SELECTED, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DLG_MENU_ITEM it = item(c.flags, L"Item", nullptr);
        Surface s(120, 20, kPoison);
        EXPECT_EQ(draw(s, &it, c.state), 1);
        // The check mark is drawn in the menu text colour inside the 16 × 16 corner.
        const int marks = s.count(mark, corner);
        if (c.check) {
            EXPECT_GT(marks, 8);
            // Nothing of the mark spills into the rest of the 20-pixel column
            // before the text.
            const RECT column = {0, 0, 20, 20};
            // Equal counts over the corner and the whole 20-pixel column mean no mark pixel lies
            // outside the corner.
            EXPECT_EQ(s.count(mark, column), marks);
        } else {
            EXPECT_EQ(marks, 0);
        }
        // Red appears only when the item shows its image, and then only as the 256 corner pixels;
        // DLG_MENU_NOIMAGE suppresses it.
        EXPECT_EQ(s.count(red, s.all()), c.image ? 256 : 0);
        if (c.image) EXPECT_EQ(s.count(red, corner), 256);
    }
    // An item without image record draws none.
    DLG_MENU_ITEM it = item(0, L"Item", nullptr);
    // An image address this low is not read; the painter draws no image for it.
    it.image = reinterpret_cast<const IMG_CELL*>(0x40);
    Surface s(120, 20, kPoison);
    EXPECT_EQ(draw(s, &it, 0), 1);
    EXPECT_EQ(s.count(red, s.all()), 0);
}

TEST_F(MenuDraw, BarItemCentredAndSunkenWhenOpen) {
    DLG_MENU_ITEM it = item(DLG_MENU_BAR, L"File", nullptr);
    const COLORREF ink = GetSysColor(COLOR_MENUTEXT);
    RECT normal_box, open_box;
    {
        Surface s(60, 20, kPoison);
        EXPECT_EQ(draw(s, &it, 0), 1);
        ASSERT_GT(s.count(ink, s.all(), &normal_box), 10);
        // A closed bar item's text is centred: its left edge is within 2 pixels of (60 - text
        // width) / 2.
        EXPECT_NEAR(normal_box.left, (60 - it.text.width) / 2, 2);
        EXPECT_EQ(s.at(0, 0), GetSysColor(COLOR_MENU));
        EXPECT_EQ(s.count(GetSysColor(COLOR_BTNSHADOW), s.all()), 0) << "no edge while closed";
        EXPECT_EQ(s.count(kPoison, s.all()), 0);
    }
    {
        Surface s(60, 20, kPoison);
        EXPECT_EQ(draw(s, &it, ODS_SELECTED), 1);
        // The edge takes the outermost pixels, so the ink is found inside it.
        ASSERT_GT(s.count(ink, RECT{2, 2, 58, 18}, &open_box), 10);
        // An open bar item shifts its text one pixel right and one pixel down against the closed
        // one.
        EXPECT_EQ(open_box.left, normal_box.left + 1);
        EXPECT_EQ(open_box.top, normal_box.top + 1);
        // A sunken edge: shadow colour at the top-left corner, highlight colour at the
        // bottom-right.
        EXPECT_EQ(s.at(0, 0), GetSysColor(COLOR_BTNSHADOW)) << "sunken edge";
        EXPECT_EQ(s.at(59, 19), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
}

TEST_F(MenuDraw, LeavesWhatItDoesNotDrawAndKeepsTheDeviceContext) {
    DLG_MENU_ITEM it = item(0, L"Item", L"F1");
    Surface s(120, 20, kPoison);
    // The font and text attributes are set to recognisable values, so any change the painter
    // leaves behind shows up.
    HGDIOBJ font = GetCurrentObject(s.dc, OBJ_FONT);
    SetTextColor(s.dc, RGB(9, 8, 7));
    SetBkColor(s.dc, RGB(6, 5, 4));
    SetBkMode(s.dc, TRANSPARENT);
    const struct {
        const char* name;
        DLG_MENU_ITEM* item;
        UINT action, type;
        LRESULT result;
        bool draws;
    } cases[] = {
        {"focus only", &it, ODA_FOCUS, ODT_MENU, 1, false},
        {"no record", nullptr, ODA_DRAWENTIRE, ODT_MENU, 1, false},
        {"record below 0x10000", reinterpret_cast<DLG_MENU_ITEM*>(0x2222), ODA_DRAWENTIRE, ODT_MENU, 1, false},
        {"unreadable record", static_cast<DLG_MENU_ITEM*>(vztest::unreadable_address()), ODA_DRAWENTIRE, ODT_MENU, 1,
         false},
        {"a button", &it, ODA_DRAWENTIRE, ODT_BUTTON, 0, false},
        {"selection change", &it, ODA_SELECT, ODT_MENU, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowLongA(d_.window, DWL_MSGRESULT, 77);
        EXPECT_EQ(draw(s, c.item, 0, c.action, c.type), c.result);
        EXPECT_EQ(d_.slot(), c.result);
        // The surface stays entirely in the marker colour exactly when the case draws nothing.
        EXPECT_EQ(s.count(kPoison, s.all()) == s.w * s.h, !c.draws);
        // Whatever is drawn, the DC's colours, background mode and font are restored afterwards.
        EXPECT_EQ(GetTextColor(s.dc), RGB(9, 8, 7));
        EXPECT_EQ(GetBkColor(s.dc), RGB(6, 5, 4));
        EXPECT_EQ(GetBkMode(s.dc), TRANSPARENT);
        EXPECT_EQ(GetCurrentObject(s.dc, OBJ_FONT), font);
    }
    d_.record->flags = 0;
    // With DLGF_MENU cleared, the item is not drawn and the handler returns 0.
    EXPECT_EQ(draw(s, &it, 0), 0) << "menus not drawn by the library";
}

// ---- mnemonics ----------------------------------------------------------------------

TEST(DlgMenuChar, FirstOwnerDrawnItemWithTheByte) {
    Dialog d;
    d.record->flags = DLGF_MENU;
    DLG_MENU_ITEM x = {}, a1 = {}, a2 = {}, upper = {};
    x.mnemonic = 'x', x.action = MNC_EXECUTE;
    a1.mnemonic = 'a', a1.action = MNC_SELECT;
    a2.mnemonic = 'a', a2.action = MNC_EXECUTE;
    upper.mnemonic = 'B', upper.action = MNC_EXECUTE;
    HMENU menu = CreatePopupMenu();
    // A plain string item with its own ampersand mnemonic sits at position 0; only owner-drawn
    // items with a record are matched, so it is never chosen.
    AppendMenuA(menu, MF_STRING, 1, "&a plain item");
    AppendMenuA(menu, MF_OWNERDRAW, 2, nullptr);  // owner-drawn without record
    // The record's address becomes the item's data, which the handler reads for the mnemonic and
    // action.
    AppendMenuA(menu, MF_OWNERDRAW, 3, reinterpret_cast<LPCSTR>(&x));
    AppendMenuA(menu, MF_OWNERDRAW, 4, reinterpret_cast<LPCSTR>(&a1));
    AppendMenuA(menu, MF_OWNERDRAW, 5, reinterpret_cast<LPCSTR>(&a2));
    AppendMenuA(menu, MF_OWNERDRAW, 6, reinterpret_cast<LPCSTR>(&upper));
    const struct {
        WPARAM key;
        LRESULT result;  // slot; 0: not handled
    } cases[] = {
        {'a', MAKELONG(3, MNC_SELECT)},
        {'x', MAKELONG(2, MNC_EXECUTE)},
        {'B', MAKELONG(5, MNC_EXECUTE)},
        {MAKEWPARAM('a', MF_POPUP), MAKELONG(3, MNC_SELECT)},  // the flags in the high word do not matter
        {'b', 0},  // exact bytes, no case folding
        {'A', 0},
        {'q', 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SetWindowLongA(d.window, DWL_MSGRESULT, 0);
        // The handler returns 1 when it finds a match and puts the result in the slot; with no
        // match it returns 0 and leaves the slot at 0.
        EXPECT_EQ(DLG_PROC_RTN_MENUCHAR(d.window, WM_MENUCHAR, c.key, LPARAM(menu)), c.result ? 1u : 0u);
        EXPECT_EQ(d.slot(), c.result);
    }
    // Through the dialog manager, SendMessage returns the slot's value unchanged.
    EXPECT_EQ(SendMessageA(d.window, WM_MENUCHAR, 'x', LPARAM(menu)), MAKELONG(2, MNC_EXECUTE));
    // Without a menu handle, there is nothing to search.
    EXPECT_EQ(DLG_PROC_RTN_MENUCHAR(d.window, WM_MENUCHAR, 'a', 0), 0u) << "no menu";
    d.record->flags = 0;
    EXPECT_EQ(DLG_PROC_RTN_MENUCHAR(d.window, WM_MENUCHAR, 'a', LPARAM(menu)), 0u);
    DestroyMenu(menu);
}

// ---- through the engine -------------------------------------------------------------

// An engine dialog with a Russian custom caption and an owner-drawn menu bar
// of two items, set up by its own WM_INITDIALOG handler.
struct EngineDialog {
    // The menu items' data points into this array, so it has to outlive the window and its menu.
    DLG_MENU_ITEM items[2] = {};
    HWND window = nullptr;
    static uint32_t VZ_CALL init(HWND w, UINT, WPARAM, LPARAM param) {
        auto* self = reinterpret_cast<EngineDialog*>(param);
        // Stores the object's pointer as the dialog's user data.
        DLG_DIALOG_SETUSERDATA(w, uint32_t(param));
        DLG_DIALOG_SETLNGID(w, LIB_GET_LNGID(0x0419));
        // Fonts are built before the caption is set, because the caption is laid out in the
        // caption font.
        DLG_INIT_FONTS(w);
        auto caption = counted(L"Заголовок");
        DLG_DIALOG_SETCAPTION(w, caption.data());
        // The menu flag is set before the bar is created, so the measure and draw messages that
        // follow are handled by the library.
        DLG_DIALOG_SETMENU(w, 1);
        const wchar_t* texts[2] = {L"Файл", L"Справка"};
        HMENU bar = CreateMenu();
        for (int i = 0; i < 2; ++i) {
            DLG_MENU_ITEM& it = self->items[i];
            it.flags = DLG_MENU_BAR | DLG_MENU_NOIMAGE;
            // Each item's mnemonic is one byte: 'f' for the first and 'h' for the second.
            it.mnemonic = uint8_t("fh"[i]);
            it.action = MNC_EXECUTE;
            it.text.size = UNI_TEXTINFO_SIZE;
            // Each bar text is laid out in the dialog's menu font, the font used to draw it.
            UNI_ANALYZETEXT(0, DLG_DIALOG_GETMNUFONT(w), texts[i], uint32_t(wcslen(texts[i])), &it.text);
            // Each owner-drawn item opens its own empty popup, which is destroyed with the bar
            // when the window is destroyed.
            AppendMenuW(bar, MF_OWNERDRAW | MF_POPUP, UINT_PTR(CreatePopupMenu()), reinterpret_cast<LPCWSTR>(&it));
        }
        SetMenu(w, bar);
        return 0;
    }
    static INT_PTR CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        // The table handles only WM_INITDIALOG itself; the zero entry ends it, and the caption and
        // menu messages are handled by DLG_PROC_DIALOG itself.
        static const DLG_MSG_ENTRY table[] = {{WM_INITDIALOG, 0, init}, {0, 0, nullptr}};
        return DLG_PROC_DIALOG(w, m, wp, lp, table);
    }
    EngineDialog() {
        // The object's address passes through the init parameter to init.
        window = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), captioned(), nullptr, proc, LPARAM(this));
    }
    ~EngineDialog() {
        // The window, and with it the menu, is destroyed before the layouts are released, so
        // nothing draws an item whose text is already gone.
        if (window) DestroyWindow(window);
        for (auto& it : items) UNI_RELEASE_TEXTINFO(&it.text);
    }
    EngineDialog(const EngineDialog&) = delete;
    EngineDialog& operator=(const EngineDialog&) = delete;
};

TEST(DlgEngineCaptionMenus, DefaultTableCarriesCaptionAndMenus) {
    EngineDialog d;
    ASSERT_TRUE(d.window);
    // init has run during creation, so the caption flag is already set when the constructor
    // returns.
    ASSERT_TRUE(DLG_DIALOG_GETFLAGS(d.window) & DLGF_CAPTION);
    // Text requests answer the caption in the system code page.
    char text[32] = {}, expected[32] = {};
    WideCharToMultiByte(CP_ACP, 0, L"Заголовок", -1, expected, sizeof expected, nullptr, nullptr);
    GetWindowTextA(d.window, text, sizeof text);
    EXPECT_STREQ(text, expected);
    // The system measured the bar items through the handler: the items differ
    // in width by what their texts differ.
    HMENU bar = GetMenu(d.window);
    RECT first, second;
    ASSERT_TRUE(GetMenuItemRect(d.window, bar, 0, &first) && GetMenuItemRect(d.window, bar, 1, &second));
    // Bar items measure as their text width alone, so the difference between the two item widths
    // equals the difference between their text widths.
    EXPECT_EQ((second.right - second.left) - (first.right - first.left),
              d.items[1].text.width - d.items[0].text.width);
    // Mnemonics through the engine come back as the dialog's result.
    EXPECT_EQ(SendMessageA(d.window, WM_MENUCHAR, 'h', LPARAM(bar)), MAKELONG(1, MNC_EXECUTE));
    // 'F' is uppercase and no item has that byte, so nothing is found.
    EXPECT_EQ(SendMessageA(d.window, WM_MENUCHAR, 'F', LPARAM(bar)), 0);
    // The frame messages: activation allowed, the caption drawn in the bar.
    EXPECT_EQ(SendMessageA(d.window, WM_NCACTIVATE, 1, 0), 1);
    RECT wr;
    GetWindowRect(d.window, &wr);
    WindowShot surface(d.window);
    const auto* record = vz::dlg::dialog_record(d.window);
    ASSERT_TRUE(record);
    const auto l = vz::dlg::caption_layout(d.window, *record);
    // Without any active-caption pixels in the copy, the frame cannot be checked on this display.
    if (surface.count(GetSysColor(COLOR_ACTIVECAPTION), l.bar) == 0)
        GTEST_SKIP() << "the display driver keeps no pixels of the frame";
    EXPECT_GT(surface.count(GetSysColor(COLOR_CAPTIONTEXT), l.text), 20);
    // The bar items were drawn by the handler: menu text inside each item.
    POINT origin = {wr.left, wr.top};
    for (RECT r : {first, second}) {
        // Menu item rectangles are in screen coordinates; moving them by the window's origin puts
        // them in the shot's window coordinates.
        OffsetRect(&r, -origin.x, -origin.y);
        EXPECT_GT(surface.count(GetSysColor(COLOR_MENUTEXT), r), 10);
    }
}

TEST(DlgEngineCaptionMenus, ManyDialogsLeaveTheCountsAlone) {
    { EngineDialog warm; }
    const uint32_t gdi = vztest::gdi_object_count(), handles = vztest::handle_count();
    for (int i = 0; i < 200; ++i) {
        EngineDialog d;
        // Alternating between active and inactive exercises both painting paths across the 200
        // dialogs.
        SendMessageA(d.window, WM_NCACTIVATE, i & 1, 0);
    }
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
    EXPECT_EQ(vztest::handle_count(), handles);
}

// ---- resources ------------------------------------------------------------------------

TEST(DlgCaptionLeaks, FontsCaptionsPaintingAndItemsLeaveTheCountsAlone) {
    auto cycle = [] {
        Dialog d;
        d.record->flags = DLGF_MENU;
        DLG_INIT_FONTS(d.window);
        auto s = counted(L"Заголовок");
        DLG_DIALOG_SETCAPTION(d.window, s.data());
        SendMessageA(d.window, WM_NCACTIVATE, 0, 0);
        SendMessageA(d.window, WM_NCPAINT, 1, 0);
        DLG_MENU_ITEM it = {};
        it.text.size = UNI_TEXTINFO_SIZE;
        // The layout is built in the dialog's menu font, which the Dialog destroys at the end of
        // each cycle.
        UNI_ANALYZETEXT(0, d.record->menu_font, L"Item", 4, &it.text);
        Surface surface(100, 20, kPoison);
        // A checked drop-down item, so the check mark painting is part of every cycle.
        DRAWITEMSTRUCT di = {ODT_MENU, 0, 5, ODA_DRAWENTIRE, ODS_CHECKED, nullptr, surface.dc, {0, 0, 100, 20},
                             ULONG_PTR(&it)};
        // The layout is not released in the cycle; the equal counts afterwards mean no GDI objects
        // or handles stay behind from it or from the painting.
        SendMessageA(d.window, WM_DRAWITEM, 0, LPARAM(&di));
    };
    cycle();  // the first run loads what stays loaded
    const uint32_t gdi = vztest::gdi_object_count(), handles = vztest::handle_count();
    // 300 cycles make even a single leaked object per cycle show up as a difference in the counts.
    for (int i = 0; i < 300; ++i) cycle();
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
    EXPECT_EQ(vztest::handle_count(), handles);
}

}  // namespace
