// Pixel effects and alpha blending, each applied to the same sample picture
// (an opaque teal disc, an orange square, a half-transparent band, on a
// transparent background) and labelled. Results are shown over a grey
// checkerboard so transparent and half-transparent pixels can be seen.
#include <vezare/vezare.h>

#include <string.h>

#include "gallery_support.h"
#include "img/img_int.h"

namespace {

constexpr int kSize = 64;                  // sample picture side
constexpr int kCellW = 92, kCellH = 100;   // panel size

uint32_t checker(int x, int y) { return ((x / 4 + y / 4) & 1) ? 0xFFC8C8C8u : 0xFF989898u; }

// Puts a premultiplied 32-bit bitmap on the canvas over the checkerboard.
void show(vzg::Canvas* c, int x, int y, HBITMAP bmp) {
    DIBSECTION ds = {};
    if (GetObjectW(bmp, sizeof ds, &ds) != int(sizeof ds)) return;
    GdiFlush();
    const uint32_t* px = static_cast<const uint32_t*>(ds.dsBm.bmBits);
    int w = ds.dsBm.bmWidth, h = ds.dsBm.bmHeight;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            int cx = x + col, cy = y + row;
            if (cx >= c->width || cy >= c->height) continue;
            uint32_t p = px[size_t(h - 1 - row) * w + col], a = p >> 24, k = checker(cx, cy), out = 0xFF000000u;
            for (int s = 0; s < 24; s += 8) {
                uint32_t v = ((p >> s) & 255) + (((k >> s) & 255) * (255 - a) + 127) / 255;
                out |= (v > 255 ? 255 : v) << s;
            }
            c->bits[cy * c->width + cx] = out;
        }
}

// The sample: drawn by GDI (which leaves alpha 0), then every drawn pixel
// made opaque, and a premultiplied half-transparent band added.
HBITMAP sample() {
    uint32_t* px;
    HBITMAP bmp = IMG_CREATEBMP32(kSize, kSize, reinterpret_cast<void**>(&px));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    HBRUSH teal = CreateSolidBrush(RGB(0, 140, 150)), orange = CreateSolidBrush(RGB(240, 140, 30));
    HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ ob = SelectObject(dc, teal);
    Ellipse(dc, 4, 4, 44, 44);
    SelectObject(dc, orange);
    Rectangle(dc, 28, 24, 60, 52);
    SelectObject(dc, ob);
    SelectObject(dc, op);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(teal);
    DeleteObject(orange);
    GdiFlush();
    for (int i = 0; i < kSize * kSize; ++i)
        if (px[i]) px[i] |= 0xFF000000u;
    // Rows 2..9 from the bottom: white at alpha 0x80, premultiplied.
    for (int y = 2; y < 10; ++y)
        for (int x = 4; x < 60; ++x) px[y * kSize + x] = 0x80808080u;
    return bmp;
}

HBITMAP copy_of(HBITMAP src) {
    void* bits;
    HBITMAP b = IMG_CREATEBMP32(kSize, kSize, &bits);
    IMG_COPYALPHA(src, b);
    return b;
}

// Mask of the sample's opaque pixels moved by (dx, dy) (dy up in memory rows)
// or grown by one pixel (grow), one byte a pixel in memory order.
void mask_of(HBITMAP src, uint8_t* mask, int dx, int dy, bool grow, uint8_t value) {
    DIBSECTION ds = {};
    GetObjectW(src, sizeof ds, &ds);
    const uint32_t* px = static_cast<const uint32_t*>(ds.dsBm.bmBits);
    memset(mask, 0, kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if ((px[y * kSize + x] >> 24) != 255) continue;
            for (int oy = grow ? -1 : 0; oy <= (grow ? 1 : 0); ++oy)
                for (int ox = grow ? -1 : 0; ox <= (grow ? 1 : 0); ++ox) {
                    int tx = x + dx + ox, ty = y + dy + oy;
                    if (tx >= 0 && ty >= 0 && tx < kSize && ty < kSize) mask[ty * kSize + tx] = value;
                }
        }
}

struct Panel {
    vzg::Canvas* c;
    int index = 0;
    void put(HBITMAP bmp, const char* name, bool owned = true) {
        int x = 8 + (index % 7) * kCellW, y = 8 + (index / 7) * kCellH;
        show(c, x, y, bmp);
        vzg::label(c, x, y + kSize + 4, name);
        if (owned) DeleteObject(bmp);
        ++index;
    }
    // The next panel's place, for drawing operations that draw on the canvas.
    POINT next() { return POINT{8 + (index % 7) * kCellW, 8 + (index / 7) * kCellH}; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    LIB_VEZARE_INIT(GetModuleHandleW(nullptr));
    vzg::Canvas c;
    if (!vzg::canvas_open(&c, 7 * kCellW + 8, 4 * kCellH + 8, RGB(255, 255, 255))) return 1;
    Panel p{&c};
    HBITMAP base = sample();
    p.put(copy_of(base), "sample");

    HBITMAP b = copy_of(base);
    IMG_GRADIENT(b, 0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u, 100, 0);
    p.put(b, "GRADIENT 100%");
    b = copy_of(base);
    IMG_GRADIENT(b, 0xFF00FFFFu, 0x40800000u, 0xFFFFFFFFu, 50, 1);
    p.put(b, "GRADIENT 50% v");

    b = copy_of(base);
    IMG_CELL cell = {b, 0, 0, kSize, kSize};
    IMG_BEVEL(&cell, 6, 500);
    p.put(b, "BEVEL 6, 500");
    b = copy_of(base);
    cell.bitmap = b;
    IMG_BEVEL(&cell, 3, 0);
    p.put(b, "BEVEL 3, 0");

    b = copy_of(base);
    IMG_LIGHTDARK(b, 80);
    p.put(b, "LIGHTDARK +80");
    b = copy_of(base);
    IMG_LIGHTDARK(b, -80);
    p.put(b, "LIGHTDARK -80");
    b = copy_of(base);
    IMG_APPLY_LD(b, 40);
    p.put(b, "APPLY_LD 40");
    b = copy_of(base);
    IMG_APPLY_INVERSE(b);
    p.put(b, "APPLY_INVERSE");
    b = copy_of(base);
    IMG_SETCOLOR(b, 0xFF3050A0u);
    p.put(b, "SETCOLOR");

    // White background to transparent.
    b = copy_of(base);
    IMG_FILLBMP32(b, 0xFFFFFFFFu);
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, b);
        HBRUSH br = CreateSolidBrush(RGB(200, 40, 60));
        RECT r = {12, 12, 52, 52};
        FillRect(dc, &r, br);
        DeleteObject(br);
        SelectObject(dc, old);
        DeleteDC(dc);
        GdiFlush();
    }
    IMG_PREMUL32(b);
    p.put(b, "PREMUL32");

    static uint8_t mask[kSize * kSize];
    b = copy_of(base);
    mask_of(base, mask, 4, -4, false, 0xA0);
    IMG_APPLY_DROPSHADOW(b, mask);
    p.put(b, "DROPSHADOW");
    b = copy_of(base);
    mask_of(base, mask, 0, 0, true, 1);
    {
        // The ring around the shapes: the grown mask without the shapes.
        DIBSECTION ds = {};
        GetObjectW(base, sizeof ds, &ds);
        const uint32_t* px = static_cast<const uint32_t*>(ds.dsBm.bmBits);
        for (int i = 0; i < kSize * kSize; ++i)
            if (px[i] >> 24 == 255) mask[i] = 0;
    }
    IMG_APPLY_OUTLINE(b, mask, 0xFF000000u);
    p.put(b, "OUTLINE");

    // Blends onto a gradient background.
    auto background = [] {
        HBITMAP g = IMG_CREATEBMP32(kSize, kSize, nullptr);
        IMG_GRADIENT(g, 0xFF20D0F0u, 0xFF602010u, 0, 100, 1);
        return g;
    };
    b = background();
    ALP_DIB2DIB(base, 0, 0, b, 0, 0, kSize, kSize);
    ALP_FIXEDCOLOR(b, 0);  // the blended pixels carry alpha 0: shown opaque
    p.put(b, "DIB2DIB");
    b = copy_of(base);
    ALP_FIXEDCOLOR(b, 0x00FFE080u);
    p.put(b, "FIXEDCOLOR");

    uint32_t flags = vz::img::alp_flags();
    static const struct {
        uint32_t alpha;
        bool software;
        const char* name;
    } blends[] = {{255, false, "BLEND 255"}, {128, false, "BLEND 128"}, {128, true, "BLEND 128 sw"},
                  {255, true, "BLEND 255 sw"}};
    for (const auto& bl : blends) {
        if (bl.software) vz::img::alp_set_flags(flags & ~ALP_STATE_SYSTEM);
        else if (vz::img::alp_load_system()) vz::img::alp_set_flags(flags | ALP_STATE_SCREEN | ALP_STATE_SYSTEM);
        b = background();
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, b);
        ALP_ALPHABLEND(dc, 0, 0, kSize, kSize, base, 0, 0, kSize, kSize, bl.alpha);
        SelectObject(dc, old);
        DeleteDC(dc);
        ALP_FIXEDCOLOR(b, 0);
        p.put(b, bl.name);
        vz::img::alp_set_flags(flags);
    }

    // Drawing operations straight onto the canvas: a background first.
    HBITMAP bg = background();
    POINT at = p.next();
    show(&c, at.x, at.y, bg);
    RECT half = {at.x + 8, at.y + 8, at.x + 56, at.y + 56};
    IMG_DRAWBMPA(c.dc, &half, base, 200);
    vzg::label(&c, at.x, at.y + kSize + 4, "DRAWBMPA 200");
    ++p.index;
    at = p.next();
    show(&c, at.x, at.y, bg);
    IMG_CELL quarter = {base, 0, 32, 32, 32};  // the top-left quarter in memory rows
    RECT into = {at.x, at.y, at.x + kSize, at.y + kSize};
    IMG_DRAWALPHA_BMP(c.dc, &into, &quarter, 255);
    vzg::label(&c, at.x, at.y + kSize + 4, "DRAWALPHA cell");
    ++p.index;
    DeleteObject(bg);
    DeleteObject(base);

    GdiFlush();
    for (int i = 0; i < c.width * c.height; ++i) c.bits[i] |= 0xFF000000u;
    bool ok = vzg::canvas_save(&c, argv[1], "effects");
    vzg::canvas_close(&c);
    LIB_VEZARE_UNINIT();
    return ok ? 0 : 1;
}
