// Owner-drawn list and combo boxes: a dialog face holding a filled list box
// (images, indents, an item with its own colours, the focused selection) and
// a combo box with its drop-down list open, each put on the canvas from its
// own surface as WM_PRINTCLIENT does. Writes lists.bmp.
#include <math.h>
#include <stdio.h>
#include <vezare/vezare.h>

#include "gallery_support.h"
#include "odc/odc_int.h"

namespace {

// A 16 x 16 round badge of one colour with soft edges (straight alpha), with
// a white mark inside when marked.
HBITMAP badge(uint32_t rgb, bool marked) {
    void* bits = nullptr;
    HBITMAP b = IMG_CREATEBMP32(16, 16, &bits);
    auto* px = static_cast<uint32_t*>(bits);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const double d = hypot(x - 7.5, y - 7.5);
            const double a = d < 6.5 ? 1.0 : d < 7.5 ? 7.5 - d : 0.0;
            uint32_t colour = rgb;
            if (marked && ((abs(x - y) <= 1 && x >= 5 && x <= 11) || (abs(x - 7) <= 1 && abs(y - 8) <= 1)))
                colour = 0xFFFFFF;
            px[y * 16 + x] = (uint32_t(a * 255 + 0.5) << 24) | colour;
        }
    return b;
}

void frame(vzg::Canvas* c, HWND window, int x, int y) {
    RECT r;
    GetClientRect(window, &r);
    OffsetRect(&r, x, y);
    InflateRect(&r, 1, 1);
    HBRUSH b = CreateSolidBrush(RGB(100, 100, 100));
    FrameRect(c->dc, &r, b);
    DeleteObject(b);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: lists_gallery OUTPUT-FOLDER\n");
        return 2;
    }
    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    HINSTANCE inst = GetModuleHandleA(nullptr);
    HWND dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 100, 480, 300, nullptr, nullptr, inst,
                                  nullptr);
    LOGFONTA lf = {};
    lf.lfHeight = -14;
    lf.lfWeight = FW_NORMAL;
    strcpy(lf.lfFaceName, "Liberation Sans");
    HFONT font = LIB_CREATE_FONT(nullptr, 0, 0, &lf);

    HBITMAP images[8];
    IMG_CELL cells[8];
    const uint32_t colours[4] = {0x2E7D32, 0xC62828, 0x1565C0, 0xEF8F00};  // 0xRRGGBB
    for (int i = 0; i < 4; ++i) {
        images[2 * i] = badge(colours[i], false);
        images[2 * i + 1] = badge(colours[i], true);
        cells[2 * i] = IMG_CELL{images[2 * i], 0, 0, 16, 16};
        cells[2 * i + 1] = IMG_CELL{images[2 * i + 1], 0, 0, 16, 16};
    }

    // The list: groups at indent 0, their members indented under them.
    HWND list = CreateWindowExA(0, ODC_CLASS_LIST, "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 16, 36, 210, 240, dialog,
                                HMENU(101), inst, nullptr);
    SendMessageA(list, WM_SETFONT, WPARAM(font), 0);
    ODC_LB_SETITEMHEIGHT(list, 22);
    const struct {
        const wchar_t* text;
        int indent, image;
    } rows[] = {
        {L"Obst", 0, 0},          {L"\u00C4pfel", 18, 1},     {L"Birnen", 18, 1},  {L"Kirschen", 18, 1},
        {L"Gem\u00FCse", 0, 2},   {L"Kohlr\u00FCbe", 18, 3},  {L"Lauch", 18, 3},   {L"Getr\u00E4nke", 0, 0},
        {L"Caf\u00E9 cr\u00E8me", 18, 2}, {L"Tee", 18, 2},
    };
    int i = 0;
    for (const auto& r : rows) {
        ODC_LB_ADDSTRING(list, r.text);
        const IMG_CELL* pair[2] = {&cells[2 * r.image], &cells[2 * r.image + 1]};
        ODC_LB_SETITEMIMAGE(list, uint32_t(i), pair);
        ODC_LB_SETITEMINDENT(list, uint32_t(i), r.indent);
        ++i;
    }
    const uint32_t warm[2] = {0x00205080, 0x00D8F0FF};  // brown text on pale orange
    ODC_CTRL_SETITEMCOLOR(list, 5, warm);
    ODC_LB_SETCURSEL(list, 2);
    SetFocus(list);

    // The combo: items with images; its drop-down open below it.
    HWND combo = CreateWindowExA(0, ODC_CLASS_COMBO, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 250, 36, 210, 200,
                                 dialog, HMENU(102), inst, nullptr);
    SendMessageA(combo, WM_SETFONT, WPARAM(font), 0);
    ODC_CB_SETITEMHEIGHT(combo, 22);
    SetWindowPos(combo, nullptr, 0, 0, 210, 24, SWP_NOMOVE | SWP_NOZORDER);
    const wchar_t* choices[] = {L"Deutsch", L"English", L"Fran\u00E7ais", L"Espa\u00F1ol", L"Svenska", L"\u65E5\u672C\u8A9E"};
    i = 0;
    for (const wchar_t* t : choices) {
        ODC_CB_ADDSTRING(combo, t);
        const IMG_CELL* pair[2] = {&cells[2 * (i % 4)], &cells[2 * (i % 4) + 1]};
        ODC_CB_SETITEMIMAGE(combo, uint32_t(i), pair);
        ++i;
    }
    ODC_CB_SETCURSEL(combo, 2);
    ODC_CB_SHOWDROPDOWN(combo, 1);
    HWND drop = vz::odc::combo_area(reinterpret_cast<ODC_CONTROL*>(GetWindowLongA(combo, 4))).drop_window;
    // Hot-track the fourth row as the mouse would.
    if (drop) SendMessageA(drop, WM_MOUSEMOVE, 0, MAKELPARAM(20, 22 * 3 + 5));

    vzg::Canvas c;
    if (!vzg::canvas_open(&c, 480, 300, GetSysColor(COLOR_BTNFACE))) return 1;
    vzg::label(&c, 16, 12, "list box: images, indents, item colours");
    vzg::label(&c, 250, 12, "combo box, drop-down open");
    auto place = [&](HWND w) {
        POINT p = {0, 0};
        MapWindowPoints(w, dialog, &p, 1);
        frame(&c, w, p.x, p.y);
        vzg::print_client(&c, w, p.x, p.y);
    };
    place(list);
    place(combo);
    if (drop) place(drop);
    else vzg::label(&c, 250, 80, "the drop-down did not open");
    // The blend leaves alpha 0 where it drew; the dialog face is opaque.
    GdiFlush();
    for (int k = 0; k < c.width * c.height; ++k) c.bits[k] |= 0xFF000000u;
    const bool ok = vzg::canvas_save(&c, argv[1], "lists");
    vzg::canvas_close(&c);
    if (drop) ODC_CB_SHOWDROPDOWN(combo, 0);
    DestroyWindow(dialog);
    for (HBITMAP b : images) DeleteObject(b);
    DeleteObject(font);
    LIB_VEZARE_UNINIT();
    return ok ? 0 : 1;
}
