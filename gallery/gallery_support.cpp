// Canvas and BMP writer for the gallery programs.
#include "gallery_support.h"
#include <vezare/vezare.h>
#include <stdio.h>
#include <string.h>

namespace vzg {

// Zeroing the struct first means a failed open leaves dc null, so a later canvas_close only clears
// it again. The negative height makes the section top-down, matching bits[y * width + x], and
// every pixel starts as the background with full alpha.
bool canvas_open(Canvas* c, int width, int height, COLORREF background) {
    memset(c, 0, sizeof *c);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top-down: row 0 is the top
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    c->dc = CreateCompatibleDC(nullptr);
    if (!c->dc) return false;
    c->bitmap = CreateDIBSection(c->dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!c->bitmap) {
        DeleteDC(c->dc);
        c->dc = nullptr;
        return false;
    }
    c->old = SelectObject(c->dc, c->bitmap);
    c->bits = static_cast<uint32_t*>(bits);
    c->width = width;
    c->height = height;
    // The COLORREF is reordered into 0xAARRGGBB: RGB(255, 128, 0), stored as 0x000080FF, gives
    // 0xFFFF8000.
    uint32_t px = 0xFF000000u | (GetRValue(background) << 16) | (GetGValue(background) << 8) |
                  GetBValue(background);
    for (int i = 0; i < width * height; ++i) c->bits[i] = px;
    return true;
}

// The old bitmap goes back into the DC before the section is deleted, as GDI will not delete a
// bitmap still selected; clearing the struct makes a second call do nothing.
void canvas_close(Canvas* c) {
    if (c->dc) {
        SelectObject(c->dc, c->old);
        DeleteObject(c->bitmap);
        DeleteDC(c->dc);
    }
    memset(c, 0, sizeof *c);
}

bool canvas_save(const Canvas* c, const char* folder, const char* name) {
    // GdiFlush lets drawing still queued by GDI reach bits before they are copied; a path longer
    // than MAX_PATH gives false before any file is made.
    GdiFlush();
    char path[MAX_PATH];
    if (snprintf(path, sizeof path, "%s\\%s.bmp", folder, name) >= (int)sizeof path) return false;
    FILE* f = fopen(path, "wb");
    if (!f) return false;
    // Bitfield masks matching 0xAARRGGBB and a negative height let the top-down rows go out in one
    // block; for 480 x 300 the image is 576000 bytes and bfSize 576122, after the 14-byte file
    // header and 108-byte V4 header.
    uint32_t image = (uint32_t)c->width * c->height * 4;
    BITMAPFILEHEADER fh = {};
    BITMAPV4HEADER ih = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + image;
    ih.bV4Size = sizeof ih;
    ih.bV4Width = c->width;
    ih.bV4Height = -c->height;
    ih.bV4Planes = 1;
    ih.bV4BitCount = 32;
    ih.bV4V4Compression = BI_BITFIELDS;
    ih.bV4RedMask = 0x00FF0000;
    ih.bV4GreenMask = 0x0000FF00;
    ih.bV4BlueMask = 0x000000FF;
    ih.bV4AlphaMask = 0xFF000000;
    ih.bV4SizeImage = image;
    bool ok = fwrite(&fh, sizeof fh, 1, f) == 1 && fwrite(&ih, sizeof ih, 1, f) == 1 &&
              fwrite(c->bits, image, 1, f) == 1;
    return fclose(f) == 0 && ok;
}

void label(Canvas* c, int x, int y, const char* text) {
    HGDIOBJ old = SelectObject(c->dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(c->dc, TRANSPARENT);
    SetTextColor(c->dc, RGB(0, 0, 0));
    TextOutA(c->dc, x, y, text, (int)strlen(text));
    SelectObject(c->dc, old);
    // GDI text leaves alpha 0 behind; labels sit on opaque canvas.
    GdiFlush();
    // Each call passes over the whole canvas, so it also sets alpha on whatever was drawn before
    // the label.
    for (int i = 0; i < c->width * c->height; ++i) c->bits[i] |= 0xFF000000u;
}

// The capture is copied into a canvas of its own size and its bits are read only after GdiFlush;
// once made, the captured bitmap is deleted on every path, and a failed canvas gives false.
bool save_window(HWND window, const char* folder, const char* name) {
    HBITMAP shot = IMG_CAPTUREWINDOW(window, 1);
    if (!shot) return false;
    bool saved = false;
    BITMAP bm = {};
    GetObjectA(shot, sizeof bm, &bm);
    Canvas canvas;
    if (canvas_open(&canvas, bm.bmWidth, bm.bmHeight, RGB(255, 255, 255))) {
        HDC src = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(src, shot);
        BitBlt(canvas.dc, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
        GdiFlush();
        SelectObject(src, old);
        DeleteDC(src);
        for (int i = 0; i < canvas.width * canvas.height; ++i) canvas.bits[i] |= 0xFF000000u;  // a screen is opaque
        saved = canvas_save(&canvas, folder, name);
        canvas_close(&canvas);
    }
    DeleteObject(shot);
    return saved;
}

// The deadline test takes the difference as a signed int, so it holds across the tick count's
// wrap: with end 0x10 and now 0xFFFFFFF0 the gap is 32. Sleep(10) keeps the loop from spinning; ms
// 0 runs no pass.
void pump(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    MSG m;
    while (int(end - GetTickCount()) > 0) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        Sleep(10);
    }
}

// The template is static, so every call reuses one buffer that t = {} zeroes first, which also
// leaves the item count at 0; lstrcpynW keeps at most 63 title characters plus the terminator.
HWND open_dialog(const wchar_t* title, DLGPROC proc) {
    // An in-memory template: the header, no menu, the standard class, the title.
    static struct {
        DLGTEMPLATE head;
        WORD menu, cls;
        wchar_t title[64];
    } t;
    t = {};
    t.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
    t.head.cx = 300;
    t.head.cy = 200;
    lstrcpynW(t.title, title, 64);
    HWND dlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &t.head, nullptr, proc, 0);
    if (!dlg) return nullptr;
    ShowWindow(dlg, SW_SHOW);
    UpdateWindow(dlg);
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump(300);
    return dlg;
}

// A client-sized work bitmap first receives the canvas pixels under the window, WM_PRINTCLIENT
// paints the control over them, and the result is copied back, so parts the control leaves
// unpainted keep the canvas beneath.
void print_client(Canvas* c, HWND window, int x, int y) {
    RECT r;
    GetClientRect(window, &r);
    HDC dc = CreateCompatibleDC(c->dc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = r.right;
    bi.bmiHeader.biHeight = r.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP work = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, work);
    BitBlt(dc, 0, 0, r.right, r.bottom, c->dc, x, y, SRCCOPY);  // what lies under the window
    SendMessageA(window, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
    BitBlt(c->dc, x, y, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteObject(work);
    DeleteDC(dc);
}

}  // namespace vzg
