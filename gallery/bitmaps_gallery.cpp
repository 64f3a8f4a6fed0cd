// 32-bit bitmaps: fills, key-colour conversion, icons flattened on
// backgrounds, stretching and text overlay, side by side. Transparent pixels
// are shown over a grey checkerboard.
#include <vezare/vezare.h>

#include "gallery_support.h"

namespace {

// Copies a 32-bit bitmap to the canvas at (x, y): pixels with alpha 0 show
// the checkerboard, all others their colour; with opaque set every pixel
// shows its colour (GDI's own drawing leaves alpha 0 behind).
void show(vzg::Canvas* c, int x, int y, HBITMAP bmp, bool opaque = false) {
    DIBSECTION ds = {};
    if (GetObjectW(bmp, sizeof ds, &ds) != int(sizeof ds)) return;
    GdiFlush();
    const uint32_t* px = static_cast<const uint32_t*>(ds.dsBm.bmBits);
    int w = ds.dsBm.bmWidth, h = ds.dsBm.bmHeight;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            int cx = x + col, cy = y + row;
            if (cx < 0 || cy < 0 || cx >= c->width || cy >= c->height) continue;
            uint32_t p = px[size_t(h - 1 - row) * w + col];  // bottom-up source
            uint32_t checker = ((cx / 4 + cy / 4) & 1) ? 0xFFC8C8C8u : 0xFF989898u;
            c->bits[cy * c->width + cx] = (p >> 24) || opaque ? (p | 0xFF000000u) : checker;
        }
}

// A picture on magenta: a circle, a square and a line, drawn by GDI.
HBITMAP keyed_picture(int size) {
    void* bits;
    HBITMAP bmp = IMG_CREATEBMP32(size, size, &bits);
    IMG_FILLBMP32(bmp, RGB(255, 0, 255));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128)), gold = CreateSolidBrush(RGB(230, 180, 30));
    HGDIOBJ ob = SelectObject(dc, teal);
    HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, 4, 4, size * 2 / 3, size * 2 / 3);
    SelectObject(dc, gold);
    Rectangle(dc, size / 2, size / 2, size - 4, size - 4);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(teal);
    DeleteObject(gold);
    return bmp;
}

// An 8 x 8 picture of four coloured quadrants with a white diagonal.
HBITMAP small_picture() {
    uint32_t* px;
    HBITMAP bmp = IMG_CREATEBMP32(8, 8, reinterpret_cast<void**>(&px));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint32_t q = y < 4 ? (x < 4 ? 0xFF2050C0u : 0xFF20A040u) : (x < 4 ? 0xFFE0B020u : 0xFFC02030u);
            px[y * 8 + x] = x == y ? 0xFFFFFFFFu : q;
        }
    return bmp;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    LIB_VEZARE_INIT(GetModuleHandleW(nullptr));
    vzg::Canvas c;
    if (!vzg::canvas_open(&c, 760, 260, RGB(255, 255, 255))) return 1;

    // Fills: colour references with and without alpha.
    vzg::label(&c, 10, 6, "IMG_FILLBMP32");
    static const struct {
        uint32_t colorref;
        const char* name;
    } fills[] = {{0xFF0000FFu, "red"}, {0xFF00FF00u, "green"}, {0xFFFF0000u, "blue"}, {0x00FF8040u, "alpha 0"}};
    for (int i = 0; i < 4; ++i) {
        HBITMAP b = IMG_CREATEBMP32(40, 40, nullptr);
        IMG_FILLBMP32(b, fills[i].colorref);
        show(&c, 10 + (i % 2) * 60, 26 + (i / 2) * 62, b);
        vzg::label(&c, 10 + (i % 2) * 60, 68 + (i / 2) * 62, fills[i].name);
        DeleteObject(b);
    }

    // Key colour: the picture on magenta, then with magenta made transparent.
    vzg::label(&c, 140, 6, "IMG_CONVERTALPHA (key -1)");
    HBITMAP pic = keyed_picture(64);
    show(&c, 140, 26, pic, true);
    HBITMAP keyed = IMG_CONVERTALPHA(pic, 0xFFFFFFFFu);
    show(&c, 214, 26, keyed);
    vzg::label(&c, 140, 94, "source");
    vzg::label(&c, 214, 94, "converted");
    DeleteObject(keyed);
    DeleteObject(pic);

    // Icons flattened onto three backgrounds.
    vzg::label(&c, 300, 6, "IMG_HICONTOHBMP");
    HICON icons[3] = {LoadIconA(nullptr, IDI_INFORMATION), LoadIconA(nullptr, IDI_WARNING),
                      LoadIconA(nullptr, IDI_ERROR)};
    const uint32_t backgrounds[3] = {0x00FFFFFF, 0x00305080, 0x00FF00FF};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            HBITMAP flat = nullptr;
            if (icons[i] && IMG_HICONTOHBMP(icons[i], backgrounds[k], &flat) == 0) {
                show(&c, 300 + k * 40, 26 + i * 40, flat);
                DeleteObject(flat);
            }
        }

    // Stretching: an 8 x 8 picture to 64 x 64 and 32 x 64, and a cell of it.
    vzg::label(&c, 440, 6, "IMG_STRETCHDIB");
    HBITMAP small = small_picture();
    show(&c, 440, 26, small);
    HBITMAP big = IMG_STRETCHDIB(small, 64, 64);
    show(&c, 456, 26, big);
    HBITMAP tall = IMG_STRETCHDIB(small, 32, 64);
    show(&c, 528, 26, tall);
    DeleteObject(big);
    DeleteObject(tall);
    vzg::label(&c, 570, 6, "IMG_STRETCHDIB_BMP (cell 2,2 4x4)");
    IMG_CELL cell = {small, 2, 2, 4, 4};  // the middle: a corner of each quadrant
    RECT into = {580, 26, 644, 90};
    IMG_STRETCHDIB_BMP(&cell, c.dc, &into);
    RECT drawn = {660, 26, 740, 66};
    vzg::label(&c, 660, 94, "IMG_DRAWBMP");
    vzg::label(&c, 676, 72, "unscaled");
    IMG_DRAWBMP(c.dc, &drawn, small, 0);
    RECT unscaled = {660, 70, 740, 90};
    IMG_DRAWBMP(c.dc, &unscaled, small, 1);
    DeleteObject(small);

    // Text overlay: centred in a box, and wider than its box.
    vzg::label(&c, 10, 150, "IMG_TEXTOVERLAY");
    HBRUSH box = CreateSolidBrush(RGB(220, 230, 250));
    HGDIOBJ old_font = SelectObject(c.dc, GetStockObject(DEFAULT_GUI_FONT));
    static const struct {
        int x, width;
        const wchar_t* text;
    } boxes[] = {{10, 200, L"Centred in its box"}, {300, 40, L"Wider than the box overhangs both sides"}};
    for (const auto& b : boxes) {
        RECT r = {b.x, 170, b.x + b.width, 200};
        if (b.width < 100) OffsetRect(&r, 100, 0);
        FillRect(c.dc, &r, box);
        POINT org;
        SetViewportOrgEx(c.dc, r.left, r.top, &org);
        IMG_TEXTOVERLAY(c.dc, b.width, 30, 0, b.text, int32_t(wcslen(b.text)), RGB(160, 20, 20));
        SetViewportOrgEx(c.dc, org.x, org.y, nullptr);
    }
    SelectObject(c.dc, old_font);
    DeleteObject(box);

    // GDI drawing leaves alpha 0 on the canvas; the picture is opaque.
    GdiFlush();
    for (int i = 0; i < c.width * c.height; ++i) c.bits[i] |= 0xFF000000u;
    bool ok = vzg::canvas_save(&c, argv[1], "bitmaps");
    vzg::canvas_close(&c);
    LIB_VEZARE_UNINIT();
    return ok ? 0 : 1;
}
