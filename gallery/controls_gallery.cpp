// VZGALLERY: a dialog holding every owner-drawn control kind in its main
// states (normal, focused, pressed, checked, disabled, transparent over a
// gradient, half opacity), saved as controls.bmp through the library's window
// capture. Usage: VZGALLERY <output folder> [seconds]: with seconds, the
// dialog stays on screen that long after saving (for a screenshot).
#include <vezare/vezare.h>

#include <stdlib.h>
#include <string.h>

#include "gallery_support.h"
#include "odc/odc_int.h"

namespace {

// The row names sit in the first 92 pixels, each state column is 104 pixels wide, and the state
// headings occupy the 26 pixels above the first row.
constexpr int kLeft = 92, kColW = 104, kTop = 26;
constexpr int kCols = 7;
// The headings are in the same order as the State values, so one column index selects both the
// heading and the state.
const char* const kStates[kCols] = {"normal", "focused", "pressed", "checked", "disabled", "transparent",
                                    "half opacity"};
enum State { kNormal, kFocused, kPressed, kChecked, kDisabled, kTransparent, kHalf };

// Each row gives one control kind and its height in pixels. A null text means the control shows
// g_cell instead, except for the shape.
struct Row {
    const char* name;
    const char* cls;
    DWORD style;
    int height;
    const wchar_t* text;
};
const Row kRows[] = {
    {"push button", ODC_CLASS_BUTTON, BS_PUSHBUTTON | BS_CENTER | WS_BORDER, 26, L"Push me"},
    {"check box", ODC_CLASS_BUTTON, BS_AUTOCHECKBOX, 22, L"Check"},
    {"radio button", ODC_CLASS_BUTTON, BS_AUTORADIOBUTTON, 22, L"Radio"},
    {"label", ODC_CLASS_LABEL, SS_CENTER, 44, L"Label text\nsecond line"},
    {"group box", ODC_CLASS_BUTTON, BS_GROUPBOX, 44, L"Group"},
    {"image button", ODC_CLASS_BUTTON, BS_BITMAP | BS_CENTER, 40, nullptr},
    {"image label", ODC_CLASS_LABEL, SS_BITMAP | SS_CENTERIMAGE, 40, nullptr},
    {"shape", ODC_CLASS_SHAPE, 0, 40, nullptr},
    {"text view", ODC_CLASS_VIEW, WS_VSCROLL, 58, L"first line\nsecond line\nthird line\nfourth line\nfifth"},
};
constexpr int kRowCount = sizeof kRows / sizeof kRows[0];
constexpr int kGap = 8;

// Adds the heights and gaps of the rows above. For example, row 2 starts at 26 + (26 + 8) + (22 +
// 8) = 90.
int row_top(int r) {
    int y = kTop;
    for (int i = 0; i < r; ++i) y += kRows[i].height + kGap;
    return y;
}
// 92 + 7 * 104 + 4 = 824 pixels.
int client_width() { return kLeft + kCols * kColW + 4; }
// The nine heights (336) plus nine gaps (72) after kTop (26) give 434, and the 2 extra pixels make
// 436.
int client_height() { return row_top(kRowCount) + 2; }

// A 32 x 32 picture: a premultiplied disc in two colours on transparency.
constexpr int kPic = 32;
HBITMAP g_picture;
IMG_CELL g_cell;
// One byte per pixel. kEffects points at these masks, so they must outlive every control that uses
// the effects.
uint8_t g_shadow[kPic * kPic], g_outline[kPic * kPic];

void make_picture() {
    void* bits = nullptr;
    g_picture = IMG_CREATEBMP32(kPic, kPic, &bits);
    auto* px = static_cast<uint32_t*>(bits);
    for (int y = 0; y < kPic; ++y)
        for (int x = 0; x < kPic; ++x) {
            const int dx = x - 13, dy = y - 18, d2 = dx * dx + dy * dy;  // rows bottom-up: y counts upwards
            // The disc has radius 11 around (13, 18). Its left part is blue and its right part
            // orange, and everything outside it is zero, which is fully transparent.
            px[y * kPic + x] = d2 <= 121 ? ((x < 13) ? 0xFF2080E0u : 0xFFE08020u) : 0u;
            // The shadow: the disc moved 3 right and 3 down; the outline: a ring round it.
            const int sx = x - 16, sy = y - 15;
            g_shadow[y * kPic + x] = (sx * sx + sy * sy <= 121) ? 110 : 0;
            // The ring covers the pixels with squared distance between 121 and 169, from just
            // outside the disc out to radius 13.
            g_outline[y * kPic + x] = (d2 > 121 && d2 <= 169) ? 1 : 0;
        }
    g_cell = {g_picture, 0, 0, kPic, kPic};
}

const ODC_EFFECTS kEffects = {ODC_FX_SHADOW | ODC_FX_FOCUS_OUTLINE | ODC_FX_LIGHTEN | ODC_FX_INVERSE | ODC_FX_PRESSED_OUTLINE,
                              25, 0x00000080, 0x00FF8000, g_shadow, g_outline};

HFONT g_font;

// Reads the pointer the owner-drawn classes keep at window offset 4. This is only meaningful for
// windows of those classes.
ODC_CONTROL* record(HWND w) { return reinterpret_cast<ODC_CONTROL*>(GetWindowLongA(w, 4)); }

void make_control(HWND dlg, int r, int col) {
    const Row& row = kRows[r];
    DWORD ex = (col == kTransparent) ? WS_EX_TRANSPARENT : 0;
    if (r == 0) ex |= WS_EX_CLIENTEDGE;  // the raised and pressed edge
    // Ids are 100 + row * 10 + column. Row 3, column 5 gives 135, and since there are fewer than
    // 10 columns no two ids collide.
    HWND w = CreateWindowExA(ex, row.cls, "", WS_CHILD | WS_VISIBLE | row.style, kLeft + col * kColW + 2, row_top(r),
                             kColW - 6, row.height, dlg, reinterpret_cast<HMENU>(uintptr_t(100 + r * 10 + col)),
                             GetModuleHandleA(nullptr), nullptr);
    if (!w) return;
    SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), 0);
    // Redraw stays off while text, image, effects and state are set, and is turned back on at the
    // end.
    SendMessageA(w, WM_SETREDRAW, FALSE, 0);
    if (row.text) ODC_CTRL_SETTEXT(w, uint32_t(wcslen(row.text)), row.text);
    if (!row.text && strcmp(row.cls, ODC_CLASS_SHAPE) != 0) ODC_CTRL_SETIMAGE(w, &g_cell);
    // Of the nine rows, only the image button's style has BS_BITMAP.
    if (row.style & BS_BITMAP) ODC_CTRL_SETEFFECTS(w, &kEffects);
    if (strcmp(row.cls, ODC_CLASS_SHAPE) == 0) {
        const int32_t params[9] = {5, OPAQUE, int32_t(0x00F0F0FF), PS_SOLID, 0x00602000, 2, HS_DIAGCROSS, 0x00C06020,
                                   R2_COPYPEN};
        // Sets the nine shape parameters by index, 0 to 8, in the order of params.
        for (uint32_t i = 0; i < 9; ++i) ODC_CTRL_SETSHAPE(w, i, params[i]);
        ODC_CTRL_SETCOLOR(w, ODC_COLOR_KEEP, 0x00E8F0F4);
        // In the transparent column, the background mode is overridden after the loop has set it
        // to OPAQUE.
        if (col == kTransparent) ODC_CTRL_SETSHAPE(w, ODC_SHAPE_BKMODE, TRANSPARENT);
    }
    ODC_CONTROL* c = record(w);
    // The focused, pressed and checked looks are set as flags directly on the record, without any
    // input. Disabled goes through the window itself, and half opacity is 128 out of 255.
    switch (col) {
    case kFocused: c->flags |= ODCF_FOCUS; break;
    case kPressed: c->flags |= ODCF_PRESSED; break;
    case kChecked: c->flags |= ODCF_CHECKED; break;
    case kDisabled: EnableWindow(w, FALSE); break;
    case kHalf: ODC_CTRL_SETOPACITY(w, 128); break;
    }
    // Only the text view's focused and checked copies get a selection.
    if (strcmp(row.cls, ODC_CLASS_VIEW) == 0 && (col == kChecked || col == kFocused)) {
        vz::odc::text_area(c).sel_first = 2;  // lines 2 to 3 selected
        vz::odc::text_area(c).sel_last = 3;
    }
    SendMessageA(w, WM_SETREDRAW, TRUE, 0);
}

// The gradient under the last two columns shows what is see-through.
void paint_background(HWND dlg, HDC dc) {
    RECT r;
    GetClientRect(dlg, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    // The gradient starts at x = 92 + 5 * 104 = 612, the transparent column, and runs to the right
    // edge.
    const int x0 = kLeft + kTransparent * kColW, x1 = r.right;
    for (int y = kTop - 4; y < r.bottom; ++y) {
        // t runs from 0 to nearly 255 down the client area. Red rises from 40 towards 230 while
        // blue falls from 230 towards 40.
        const int t = (y * 255) / r.bottom;
        HBRUSH b = CreateSolidBrush(RGB(40 + t * 3 / 4, 120, 230 - t * 3 / 4));
        RECT line = {x0, y, x1, y + 1};
        FillRect(dc, &line, b);
        DeleteObject(b);
    }
    // The headings and row names are drawn straight onto the erased background, so anything they
    // overlap shows through.
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, g_font);
    for (int col = 0; col < kCols; ++col)
        TextOutA(dc, kLeft + col * kColW + 4, 6, kStates[col], int(strlen(kStates[col])));
    for (int r2 = 0; r2 < kRowCount; ++r2)
        TextOutA(dc, 6, row_top(r2) + 4, kRows[r2].name, int(strlen(kRows[r2].name)));
    SelectObject(dc, old);
}

INT_PTR CALLBACK dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: {
        RECT r = {0, 0, client_width(), client_height()};
        AdjustWindowRectEx(&r, DWORD(GetWindowLongA(dlg, GWL_STYLE)), FALSE, 0);
        // Sizes the frame so the client area is exactly client_width() by client_height().
        SetWindowPos(dlg, nullptr, 20, 20, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
        for (int r2 = 0; r2 < kRowCount; ++r2)
            for (int col = 0; col < kCols; ++col) make_control(dlg, r2, col);
        // Returning FALSE leaves the focus where it is rather than giving it to a control.
        return FALSE;
    }
    case WM_ERASEBKGND:
        paint_background(dlg, reinterpret_cast<HDC>(wp));
        // Returning TRUE tells the system the background is already erased, so the gradient is not
        // painted over.
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(dlg);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    LIB_VEZARE_INIT(GetModuleHandleW(nullptr));
    g_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // Must run before the dialog opens, because every image control is handed g_cell while it is
    // being made.
    make_picture();
    HWND dlg = vzg::open_dialog(L"Owner-drawn controls", dialog_proc);
    if (!dlg) return 1;

    const int result = vzg::save_window(dlg, argv[1], "controls") ? 0 : 1;
    if (argc > 2) vzg::pump(DWORD(atoi(argv[2])) * 1000);
    DestroyWindow(dlg);
    // The picture is deleted only after the dialog, since its controls draw from it.
    DeleteObject(g_picture);
    LIB_VEZARE_UNINIT();
    return result;
}
