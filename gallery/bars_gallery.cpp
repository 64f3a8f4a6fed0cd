// bars_gallery: a dialog run through the dialog engine holding the bar and
// small control helpers' work: toolbars of the library's 16- and 24-pixel
// images with one tip showing, a status bar with text, icon and image parts,
// a custom-drawn trackbar, progress, up-down, date picker, month calendar, IP
// address, scroll bar and check box. Saved as bars.bmp through the library's
// window capture. Usage: bars_gallery <output folder> [seconds]: with
// seconds, the dialog stays on screen that long after saving (for a
// screenshot).
#include <vezare/vezare.h>
#include <vezare/dlg.h>

#include <stdlib.h>
#include <string.h>

#include "gallery_support.h"

namespace {

// The client area size that on_init makes the dialog's frame fit, and the width of both toolbars.
constexpr int kWidth = 600, kHeight = 436;
// Control ids start at 10 and count up from there. The message table matches WM_DRAWITEM on
// kStatus, and on_notify picks out kTrack.
enum : uint16_t {
    kTools16 = 10, kTools24, kStatus, kTrack, kProgress, kEdit, kSpin, kDate, kMonth, kIp, kScroll, kCheck
};

// main fills these cell tables before the dialog opens. on_init builds the two image lists from
// them, and main frees all four only after the dialog is destroyed.
IMG_CELL g_small[DLG_IL_COMMON_CELLS], g_large[DLG_IL_COMMON_CELLS];
HIMAGELIST g_list16, g_list24;
// main builds these bitmaps before the dialog exists. on_notify hands them to DLG_TB_CUSTOMDRAW on
// every trackbar custom-draw notification.
HBITMAP g_channel, g_thumb, g_pressed;
// show_tip sets this only once the tool has been found and tracking turned on. If it stays null,
// main pastes no tip.
HWND g_tip;

// Tip texts as counted strings, one per button of the first toolbar.
const wchar_t* const kTipTexts[] = {L"New file", L"Open a file", L"Save", L"Cut", L"Copy", L"Paste",
                                    L"Undo", L"Redo", L"Delete", L"Find"};
// Each row holds a count, up to 22 characters and a terminating 0, so 24 slots is enough. The
// count includes the terminator: "Save" becomes {5, 'S', 'a', 'v', 'e', 0}.
uint16_t g_tips[10][24];

// Must run before on_init, because toolbar() stores pointers into g_tips as button data; main
// calls it before opening the dialog.
void make_tips() {
    for (int i = 0; i < 10; ++i) {
        int n = 0;
        // Texts longer than 22 characters are cut at 22. None of the ten texts here reaches that
        // limit.
        for (const wchar_t* p = kTipTexts[i]; *p && n < 22; ++p) g_tips[i][1 + n++] = uint16_t(*p);
        g_tips[i][1 + n] = 0;
        g_tips[i][0] = uint16_t(n + 1);
    }
}

// The trackbar's channel: a sunken groove across a soft vertical gradient;
// its thumb: a rounded orange knob (red while pressed).
HBITMAP gradient_channel(int w, int h) {
    // IMG_CREATEBMP32 returns the pixel pointer through bits, and the loops below write every
    // pixel of it.
    void* bits = nullptr;
    HBITMAP b = IMG_CREATEBMP32(w, h, &bits);
    auto* px = static_cast<uint32_t*>(bits);
    for (int y = 0; y < h; ++y)  // rows bottom-up
        for (int x = 0; x < w; ++x) {
            // Rows are stored bottom-up, so this turns the row index into the distance from the
            // top edge.
            const int top = h - 1 - y;
            // The shade falls by less than 40 from top to bottom. With h = 30, the top row is 0xE8
            // and the bottom row (top = 29) is 0xE8 - 38.
            uint32_t shade = 0xE8 - top * 40 / h;
            uint32_t c = 0xFF000000u | (shade - 24) << 16 | (shade - 8) << 8 | 0xFF;
            // The groove spans the six rows from h/2 - 3 to h/2 + 2 (rows 12 to 17 when h = 30)
            // and leaves 7 pixels at each end. Its first row takes a different colour from the
            // rest.
            if (top >= h / 2 - 3 && top <= h / 2 + 2 && x > 6 && x < w - 7)
                c = top == h / 2 - 3 ? 0xFF5070A0u : 0xFF7FA8E0u;
            px[y * w + x] = c;
        }
    return b;
}

HBITMAP knob(int w, int h, uint32_t face) {
    void* bits = nullptr;
    HBITMAP b = IMG_CREATEBMP32(w, h, &bits);
    auto* px = static_cast<uint32_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // dx and dy are doubled offsets of the pixel centre from the bitmap centre, so they
            // stay integers. For w = 12, dx runs from -11 to 11.
            const int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
            // Scaling dx by h/w turns the ellipse test into a circle test of radius just under
            // h/2. For w = 12 and h = 24, the corner (0, 0) gives 484 + 529 > 572 and lies
            // outside, while (0, 12) gives 484 + 1 and lies inside.
            const bool inside = dx * dx * h * h / (w * w) + dy * dy <= h * h - 4;
            // Because rows are bottom-up, y > h/2 is the upper half, which gets the face with 0x20
            // added to each colour channel. Pixels outside the knob get a fixed opaque colour.
            px[y * w + x] = inside ? (y > h / 2 ? face | 0x00202020u : face) : 0xFF9AB4E8u;
        }
    return b;
}

HWND child(HWND dlg, const wchar_t* cls, DWORD style, int x, int y, int w, int h, uint16_t id,
           const wchar_t* text = L"") {
    // The control id travels as the HMENU argument, which is how a child window receives its id.
    HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, dlg,
                             reinterpret_cast<HMENU>(uintptr_t(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    return c;
}

// Every caption shares id 0xFFFF because no code looks them up.
void caption(HWND dlg, int x, int y, const wchar_t* text) { child(dlg, L"STATIC", 0, x, y, 150, 16, 0xFFFF, text); }

HWND toolbar(HWND dlg, uint16_t id, int y, int size, HIMAGELIST list, bool with_tips) {
    // The bar is placed at x = 0 across the whole width. CCS_NOPARENTALIGN and CCS_NORESIZE keep
    // it at the given y and height instead of docking it to the top.
    HWND bar = child(dlg, TOOLBARCLASSNAMEW,
                     TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0, y,
                     kWidth, size + 10, id);
    DLG_TBAR_INIT(bar, uint32_t(size), uint32_t(size));
    DLG_TBAR_SETIMAGELIST(bar, list);
    // The separators go before buttons 3, 8 and 14, so n reaches 23 and b[23] stays free as the
    // end record.
    TBBUTTON b[24] = {};  // 20 buttons, 3 separators and the end record
    int n = 0;
    for (int i = 0; i < 20; ++i) {
        if (i == 3 || i == 8 || i == 14) b[n++] = {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0};
        // Each button uses image i of the list and has command id 100 + i. So 101 is "Open a
        // file", and the ids 102 and 105 used for disabling are buttons 2 and 5.
        b[n] = {i, 100 + i, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0};
        if (with_tips && i < 10) b[n].dwData = reinterpret_cast<DWORD_PTR>(g_tips[i]);
        ++n;
    }
    DLG_TBAR_ADDBUTTONS(bar, uint32_t(n), b);
    // The end record is marked after DLG_TBAR_ADDBUTTONS, which received the count n. Only
    // DLG_TBAR_LOADTIPTEXT sees the array ending at iBitmap = -1.
    b[n].iBitmap = -1;
    if (with_tips) DLG_TBAR_LOADTIPTEXT(bar, DLG_TBAR_GETTOOLTIPS(bar), b);
    // Runs for both bars, so each has button 105 disabled.
    DLG_TBAR_ENABLE(bar, 105, 0);  // one disabled button
    return bar;
}

// Shows a toolbar's tip for "Open a file" below its button.
void show_tip(HWND bar) {
    HWND tips = DLG_TBAR_GETTOOLTIPS(bar);
    if (!tips) return;
    TTTOOLINFOW t = {};
    wchar_t text[80] = {};
    t.cbSize = sizeof t;
    t.hwnd = bar;
    t.uId = 101;
    t.lpszText = text;
    // Stops, leaving g_tip null, when the bar has no tool with id 101.
    if (!SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&t))) return;
    // Tracking with absolute positioning keeps the tip at the point given below, instead of
    // placing it near the mouse.
    t.uFlags |= TTF_TRACK | TTF_ABSOLUTE;
    SendMessageW(tips, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&t));
    DLG_TOOLTIP_SETTEXT(bar, tips, 101, g_tips[1]);
    RECT r = {};
    SendMessageW(bar, TB_GETRECT, 101, reinterpret_cast<LPARAM>(&r));
    // The tip goes 8 pixels in from the button's left edge and 4 pixels below it. It is converted
    // to screen coordinates because tracking positions are in screen coordinates.
    POINT at = {r.left + 8, r.bottom + 4};
    ClientToScreen(bar, &at);
    SendMessageW(tips, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(tips, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&t));
    g_tip = tips;
}

uint32_t VZ_CALL on_init(HWND dlg, UINT, WPARAM, LPARAM) {
    RECT frame = {0, 0, kWidth, kHeight};
    // Grows the client rectangle by the dialog's own borders and caption, so that the client area
    // comes out at kWidth by kHeight.
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongW(dlg, GWL_STYLE)), FALSE, DWORD(GetWindowLongW(dlg, GWL_EXSTYLE)));
    SetWindowPos(dlg, nullptr, 40, 40, frame.right - frame.left, frame.bottom - frame.top, SWP_NOZORDER);

    DLG_IL_CREATECOMMON(g_small, nullptr, 0, &g_list16);
    DLG_IL_CREATECOMMON(g_large, nullptr, 0, &g_list24);
    HWND bar16 = toolbar(dlg, kTools16, 0, 16, g_list16, true);
    // The first bar is 26 pixels high (16 + 10), so the second starts at y = 28.
    HWND bar24 = toolbar(dlg, kTools24, 28, 24, g_list24, true);

    // Status bar: text, icon with text, the shared table's open folder image, text.
    HWND status = child(dlg, STATUSCLASSNAMEW, SBARS_TOOLTIPS | CCS_BOTTOM, 0, 0, 0, 0, kStatus);
    const uint16_t widths[] = {90, 170, 200, 290};
    int32_t edges[5];
    DLG_STSBAR_CALC(dlg, widths, edges, 4);
    // Replaces the computed edge of the last part with -1 after DLG_STSBAR_CALC has run.
    edges[3] = -1;
    // These are static so the icon and the array of pointers to it outlive on_init. Both arrays
    // end with a -1 entry. Part 2 has no text because its picture comes from DLG_STSBAR_SETBMP and
    // is drawn in on_drawitem.
    static HICON info = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_INFORMATION));
    static const HICON* icons[] = {nullptr, &info, reinterpret_cast<const HICON*>(-1)};
    const void* texts[] = {L"Ready", L"2 warnings", nullptr, L"Lines 12,480", reinterpret_cast<const void*>(-1)};
    DLG_STSBAR_INIT(status, 4, edges, texts, icons);
    DLG_STSBAR_SETBMP(status, 2, &g_small[DLG_IMG_FOLDER_OPEN]);

    caption(dlg, 12, 92, L"Custom-drawn trackbar");
    HWND track = child(dlg, TRACKBAR_CLASSW, TBS_AUTOTICKS, 10, 110, 280, 30, kTrack);
    DLG_TB_SETMIN(track, 0, 0);
    DLG_TB_SETMAX(track, 0, 100);
    DLG_TB_SETTICFREQ(track, 10);
    DLG_TB_SETPOS(track, 65);

    caption(dlg, 12, 148, L"Progress");
    HWND progress = child(dlg, PROGRESS_CLASSW, 0, 10, 166, 280, 18, kProgress);
    DLG_PB_SETRANGE(progress, MAKELONG(0, 100));
    DLG_PB_SETSTEP(progress, 15);
    DLG_PB_SETPOS(progress, 30);
    // Range 0 to 100 with step 15, starting from 30. Two steps leave the bar at 60.
    DLG_PB_STEP(progress);
    DLG_PB_STEP(progress);

    caption(dlg, 12, 194, L"Up-down");
    HWND edit = child(dlg, L"EDIT", WS_BORDER | ES_NUMBER, 10, 212, 70, 22, kEdit);
    // Created with zero size. UDS_ALIGNRIGHT places it against its buddy, and UDS_SETBUDDYINT
    // writes its position, 42, into the edit.
    HWND spin = child(dlg, UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 0, 0, kSpin);
    DLG_SPIN_SETBUDDY(spin, edit);
    DLG_SPIN_SETRANGE(spin, 500, 1);
    DLG_SPIN_SETPOS(spin, 42);

    caption(dlg, 12, 242, L"Date picker");
    HWND date = child(dlg, DATETIMEPICK_CLASSW, DTS_SHORTDATEFORMAT, 10, 260, 180, 24, kDate);
    SYSTEMTIME day = {2026, 12, 0, 13, 0, 0, 0, 0};
    DLG_DTP_SETDATE(date, GDT_VALID, &day);
    // The quoted hyphens are literal text in the date-time picker's format string.
    DLG_DTP_SETFORMAT(date, "yyyy'-'MM'-'dd");

    caption(dlg, 12, 292, L"IP address");
    HWND ip = child(dlg, WC_IPADDRESSW, 0, 10, 310, 160, 22, kIp);
    DLG_IP_SETADDRESS(ip, MAKEIPADDRESS(192, 168, 1, 20));

    caption(dlg, 12, 340, L"Scroll bar");
    HWND scroll = child(dlg, L"SCROLLBAR", SBS_HORZ, 10, 358, 280, 17, kScroll);
    DLG_SBAR_SETRANGE(scroll, 0, 100);
    // Range 0 to 100 with a 20-wide page, and the thumb at 35.
    DLG_SBAR_SETPAGE(scroll, 20);
    DLG_SBAR_SETPOS(scroll, 35);

    HWND check = child(dlg, L"BUTTON", BS_AUTOCHECKBOX, 10, 382, 200, 20, kCheck, L"Count comment lines");
    DLG_BTN_SETCHECK(check, BST_CHECKED);

    caption(dlg, 322, 92, L"Month calendar");
    HWND month = child(dlg, MONTHCAL_CLASSW, MCS_NOTODAY, 320, 110, 250, 180, kMonth);
    RECT need = {};
    SendMessageW(month, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
    // The calendar keeps its 250 by 180 size when the control reports no minimum width.
    if (need.right > 0) SetWindowPos(month, nullptr, 0, 0, need.right, need.bottom, SWP_NOMOVE | SWP_NOZORDER);
    DLG_MONTH_SETDATE(month, &day);
    DLG_MONTH_SETCOLOR(month, MCSC_TITLEBK, RGB(0x30, 0x60, 0xA0));

    DLG_DIALOG_SETTOOLTIP(dlg, nullptr);
    DLG_TBAR_ENABLE(bar16, 102, 0);  // and one on the small bar
    // Runs after every control exists, so the tip is placed against the finished layout.
    show_tip(bar24);
    return 1;
}

uint32_t VZ_CALL on_drawitem(HWND, UINT, WPARAM, LPARAM lp) {
    // The message table sends only the status bar's WM_DRAWITEM here. That is the owner-drawn
    // picture part set in on_init.
    DLG_STSBAR_DRAWBMP(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    return 1;
}

uint32_t VZ_CALL on_notify(HWND dlg, UINT, WPARAM, LPARAM lp) {
    auto* h = reinterpret_cast<NMHDR*>(lp);
    if (h->idFrom == kTrack && h->code == UINT(NM_CUSTOMDRAW)) {
        const uint32_t answer = DLG_TB_CUSTOMDRAW(reinterpret_cast<NMCUSTOMDRAW*>(lp), g_channel, g_thumb, g_pressed);
        // A dialog procedure hands its WM_NOTIFY result back through DWLP_MSGRESULT, and returning
        // 1 reports the message as handled.
        SetWindowLongPtrW(dlg, DWLP_MSGRESULT, answer);
        return 1;
    }
    // Any other notification, including the toolbars', goes to DLG_TBAR_NOTIFY.
    return DLG_TBAR_NOTIFY(dlg, nullptr, h);
}

const DLG_MSG_ENTRY kTable[] = {{WM_INITDIALOG, 0, on_init},
                                {WM_DRAWITEM, kStatus, on_drawitem},
                                {WM_NOTIFY, 0, on_notify},
                                {0, 0, nullptr}};

INT_PTR CALLBACK dialog_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DLG_PROC_DIALOG(w, m, wp, lp, kTable); }

// Copies a window's capture into the canvas at (x, y).
void paste(vzg::Canvas* canvas, HWND window, int client, int x, int y) {
    HBITMAP shot = IMG_CAPTUREWINDOW(window, uint32_t(client));
    // When the capture fails, the canvas is left unchanged at that spot.
    if (!shot) return;
    BITMAP bm = {};
    GetObjectA(shot, sizeof bm, &bm);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, shot);
    BitBlt(canvas->dc, x, y, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(shot);
}

}  // namespace

int main(int argc, char** argv) {
    // Exits with 2 when no output folder is given.
    if (argc < 2) return 2;
    // The library's images travel in its products: take them from the
    // library module two folders up (build/gallery/bin -> build).
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // Cuts the executable's name and two folders from the path. For example,
    // build\gallery\bin\x.exe becomes build.
    for (int up = 0; up < 3; ++up)
        if (char* slash = strrchr(path, '\\')) *slash = 0;
    strcat(path, "\\VEZARE.DLL");
    HMODULE library = LoadLibraryA(path);
    // When the DLL is not found there, the executable's own module is used instead.
    LIB_VEZARE_INIT(library ? library : GetModuleHandleW(nullptr));
    make_tips();
    DLG_IL_COMMON_INIT(DLG_IL_TOOLBAR | DLG_IL_DRIVES, g_small);
    DLG_IL_COMMON_INIT(DLG_IL_TOOLBAR | DLG_IL_LARGE, g_large);
    g_channel = gradient_channel(64, 30);
    g_thumb = knob(12, 24, 0xFFF09030u);
    g_pressed = knob(12, 24, 0xFFD04020u);

    HWND dlg = vzg::open_dialog(L"Bars, tooltips and small controls", dialog_proc);
    if (!dlg) return 1;
    // Pumps messages before the capture.
    vzg::pump(100);

    // The dialog's client area, with the tip window (a pop-up of its own)
    // pasted where it shows.
    int result = 1;
    RECT client = {};
    GetClientRect(dlg, &client);
    vzg::Canvas canvas;
    if (vzg::canvas_open(&canvas, client.right, client.bottom, RGB(255, 255, 255))) {
        paste(&canvas, dlg, 1, 0, 0);
        // The tip is a pop-up outside the dialog, so the dialog's capture does not contain it.
        // Subtracting the client origin from its screen position places it on the canvas: a tip at
        // screen (300, 120) with the origin at (48, 71) is pasted at (252, 49).
        if (g_tip && IsWindowVisible(g_tip)) {
            RECT r = {};
            GetWindowRect(g_tip, &r);
            POINT origin = {0, 0};
            ClientToScreen(dlg, &origin);
            paste(&canvas, g_tip, 0, r.left - origin.x, r.top - origin.y);
        }
        // GDI writes must finish before the canvas bits are read directly.
        GdiFlush();
        for (int i = 0; i < canvas.width * canvas.height; ++i) canvas.bits[i] |= 0xFF000000u;  // a screen is opaque
        result = vzg::canvas_save(&canvas, argv[1], "bars") ? 0 : 1;
        vzg::canvas_close(&canvas);
    }
    // The delay starts only after the picture has been saved, and waits the given number of
    // seconds.
    if (argc > 2) vzg::pump(DWORD(atoi(argv[2])) * 1000);
    // Teardown runs in reverse order of setup: the dialog goes before the image lists it uses, the
    // lists before their cell tables, and LIB_VEZARE_UNINIT before FreeLibrary.
    DestroyWindow(dlg);
    DLG_IL_DESTROY(g_list24);
    DLG_IL_DESTROY(g_list16);
    DLG_IL_COMMON_UNINIT(g_large);
    DLG_IL_COMMON_UNINIT(g_small);
    DeleteObject(g_pressed);
    DeleteObject(g_thumb);
    DeleteObject(g_channel);
    LIB_VEZARE_UNINIT();
    if (library) FreeLibrary(library);
    return result;
}
