// Alpha blending: premultiplied 32-bit bitmaps drawn onto device contexts
// through the system where the display blends, in software otherwise, and
// blended into other bitmaps or flattened onto a colour in memory.
#include <vezare/alp.h>
#include <vezare/img.h>

#include "core/dynload.h"
#include "core/guard.h"
#include "core/scan.h"
#include "img_int.h"
#include "px.h"

using vz::bad;
using vz::guarded;
using vz::img::Dib;
using vz::img::MemDC;

namespace {

using AlphaBlendFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

// Process-wide: written by ALP_INIT and ALP_UNINIT at start-up and shut-down,
// only read in between. Zero-initialised: no start-up code.
struct BlendState {
    uint32_t     flags;  // ALP_STATE_
    HMODULE      module;
    AlphaBlendFn alpha_blend;
};
BlendState g_blend;

uint32_t last_error_or(uint32_t fallback) {
    uint32_t e = GetLastError();
    return e ? e : fallback;
}

// The system's blend of the source rectangle; false when it cannot.
bool blend_system(HDC dc, int x, int y, int w, int h, HBITMAP src, int sx, int sy, int sw, int sh,
                  uint32_t alpha) {
    MemDC mem(dc);
    if (!mem.dc || !mem.select(src)) return false;
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, BYTE(alpha), AC_SRC_ALPHA};
    return g_blend.alpha_blend(dc, x, y, w, h, mem.dc, sx, sy, sw, sh, bf) != 0;
}

// Which way the rows of the section d, selected into dc, run on the device.
// The section's header cannot tell: the platform may report a top-down
// section's height as positive. So the first pixel in memory is changed and
// looked for through the device context at the top and at the bottom of the
// first column, then put back. It is changed twice, to two different values:
// the place that shows both is the one that follows memory row 0, however the
// pixel at the other place happens to be coloured. False when neither place
// follows it (both clipped away).
bool probe_rows(HDC dc, const Dib& d, POINT offset, bool* top_down) {
    if (d.height == 1) {
        *top_down = false;
        return true;
    }
    // Device point (0, row) in the context's coordinates.
    auto seen = [&](int row) { return GetPixel(dc, -offset.x, row - offset.y); };
    auto colour = [](uint32_t p) { return COLORREF(RGB((p >> 16) & 255, (p >> 8) & 255, p & 255)); };
    uint32_t* first = d.bits;  // memory row 0, column 0
    const uint32_t saved = *first;
    bool bottom = true, top = true;
    static const uint32_t kFlips[2] = {0x00808080u, 0x00404040u};
    for (uint32_t flip : kFlips) {
        const uint32_t mark = saved ^ flip;
        *first = mark;
        GdiFlush();
        bottom = bottom && seen(d.height - 1) == colour(mark);
        top = top && seen(0) == colour(mark);
    }
    *first = saved;
    GdiFlush();
    if (bottom == top) return false;
    *top_down = top;
    return true;
}

// The row order of a source section, which its header may misreport: a
// header that says top-down is right; otherwise the section is probed in a
// memory context of its own. A section that cannot be selected there (it is
// selected elsewhere) keeps its header's word.
void source_rows(HBITMAP src, Dib* s) {
    if (s->top_down || s->height < 2) return;
    MemDC mem(nullptr);
    bool top_down = false;
    if (mem.dc && mem.select(src) && probe_rows(mem.dc, *s, POINT{0, 0}, &top_down)) s->top_down = top_down;
}

// Stretches the source rectangle (sx, sy from the top) over the whole of the
// scaled copy selected into dc, with a header in the section's real row order.
uint32_t stretch_source(HDC dc, int w, int h, const Dib& s, int sx, int sy, int sw, int sh) {
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), s.width, s.top_down ? -s.height : s.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    SetStretchBltMode(dc, COLORONCOLOR);
    SetLastError(0);
    GdiFlush();
    // The source y of a bottom-up section counts from its bottom row.
    int lines = StretchDIBits(dc, 0, 0, w, h, sx, s.top_down ? sy : s.height - sy - sh, sw, sh, s.bits, &bi,
                              DIB_RGB_COLORS, SRCCOPY);
    if (lines == 0 || lines == int(GDI_ERROR)) return last_error_or(ERROR_INVALID_PARAMETER);
    return 0;
}

// Whether the destination rectangle can be blended straight into the pixels
// of the device context's bitmap: a 32-bit section, coordinates that map to
// the device by an offset only (MM_TEXT, no world transform, no mirroring),
// the whole rectangle visible through a one-rectangle clip and inside the
// bitmap, and rows whose direction is known. *px, *py receive its device
// corner.
bool direct_target(HDC dc, int x, int y, int w, int h, Dib* d, int* px, int* py) {
    HGDIOBJ obj = GetCurrentObject(dc, OBJ_BITMAP);
    if (!obj || vz::img::read_dib32(static_cast<HBITMAP>(obj), d)) return false;
    if (GetMapMode(dc) != MM_TEXT || GetGraphicsMode(dc) != GM_COMPATIBLE || GetLayout(dc) != 0) return false;
    RECT clip;
    if (GetClipBox(dc, &clip) != SIMPLEREGION) return false;
    if (x < clip.left || y < clip.top || w > clip.right - x || h > clip.bottom - y) return false;
    POINT p = {x, y};
    if (!LPtoDP(dc, &p, 1)) return false;
    if (p.x < 0 || p.y < 0 || w > d->width - p.x || h > d->height - p.y) return false;
    GdiFlush();
    // In MM_TEXT without a world transform device and logical points differ
    // by one offset.
    if (!probe_rows(dc, *d, POINT{p.x - x, p.y - y}, &d->top_down)) return false;
    *px = p.x;
    *py = p.y;
    return true;
}

// The software blend. Source rows are taken from the top like the system's,
// whatever order the section stores them in. A source of another size is
// first stretched into a copy of the destination's size. The destination is
// blended in place when its pixels can be reached (direct_target); otherwise
// its rectangle is read into a work bitmap, blended there and copied back.
uint32_t blend_software(HDC dc, int x, int y, int w, int h, HBITMAP src, Dib s, int sx, int sy, int sw, int sh,
                        uint32_t alpha) {
    if (!s.bits) return VZ_E_HANDLE;
    if (s.bpp != 32) return VZ_E_PARAM;
    source_rows(src, &s);
    uint32_t r = 0;

    HBITMAP scaled = nullptr, work = nullptr;
    uint32_t* scaled_bits = nullptr;
    uint32_t* work_bits = nullptr;
    MemDC scaled_dc, work_dc;  // made only when needed: small blends are common
    if (w != sw || h != sh) {
        scaled = vz::img::create_bmp32(w, h, &scaled_bits);
        if (!scaled || !scaled_dc.open(dc) || !scaled_dc.select(scaled)) r = last_error_or(ERROR_NOT_ENOUGH_MEMORY);
        else r = stretch_source(scaled_dc.dc, w, h, s, sx, sy, sw, sh);
    }
    // Source row of device row k of the destination rectangle.
    auto source_row = [&](int k) -> const uint32_t* {
        if (scaled) return scaled_bits + size_t(h - 1 - k) * size_t(w);
        return vz::img::row_at(s, vz::img::memory_row(s, sy + k)) + sx;
    };
    Dib d;
    int px = 0, py = 0;
    bool direct = !r && direct_target(dc, x, y, w, h, &d, &px, &py) && d.bits != s.bits;
    if (!r && !direct) {
        work = vz::img::create_bmp32(w, h, &work_bits);
        if (!work || !work_dc.open(dc) || !work_dc.select(work) ||
            !BitBlt(work_dc.dc, 0, 0, w, h, dc, x, y, SRCCOPY))
            r = last_error_or(ERROR_NOT_ENOUGH_MEMORY);
    }
    if (!r) {
        if (!direct) GdiFlush();  // direct_target has flushed
        const vz::img::PixelLoops& loops = vz::img::loops();
        r = guarded([&] {
            for (int k = 0; k < h; ++k) {
                uint32_t* row = direct ? vz::img::row_at(d, vz::img::memory_row(d, py + k)) + px
                                       : work_bits + size_t(h - 1 - k) * size_t(w);
                loops.blend(row, source_row(k), size_t(w), alpha);
            }
            return 0u;
        });
        if (!r && !direct && !BitBlt(dc, x, y, w, h, work_dc.dc, 0, 0, SRCCOPY))
            r = last_error_or(ERROR_INVALID_HANDLE);
    }
    scaled_dc.release();
    work_dc.release();
    if (scaled) DeleteObject(scaled);
    if (work) DeleteObject(work);
    return r;
}

}  // namespace

namespace vz::img {

bool alp_load_system() {
    if (g_blend.alpha_blend) return true;
    if (!g_blend.module) g_blend.module = LoadLibraryA("MSIMG32.DLL");
    g_blend.alpha_blend = vz::proc_as<AlphaBlendFn>(g_blend.module, "AlphaBlend");
    return g_blend.alpha_blend != nullptr;
}

uint32_t alp_flags() { return g_blend.flags; }

uint32_t alp_set_flags(uint32_t flags) {
    uint32_t before = g_blend.flags;
    // The system path needs its entry point.
    g_blend.flags = g_blend.alpha_blend ? flags : flags & ~ALP_STATE_SYSTEM;
    return before;
}

}  // namespace vz::img

/* ALP_INIT: starts blending, once: notes the processor, chooses the pixel
 *   loops, and where the screen blends loads the system's blending entry
 *   point.
 * Result: the state flags (ALP_STATE_). */
VZ_EXPORT uint32_t VZ_CALL ALP_INIT(void) {
    if (g_blend.flags & ALP_STATE_READY) return g_blend.flags;
    vz::img::select_loops();
    uint32_t flags = ALP_STATE_READY;
    if (vz::cpu_mmx()) {
        flags |= ALP_STATE_MMX;
        int caps = 0;
        if (HDC screen = GetDC(nullptr)) {
            caps = GetDeviceCaps(screen, SHADEBLENDCAPS);
            ReleaseDC(nullptr, screen);
        }
        if (caps & (SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_PREMULT_ALPHA)) {
            flags |= ALP_STATE_SCREEN;
            if (vz::img::alp_load_system()) flags |= ALP_STATE_SYSTEM;
        }
    }
    g_blend.flags = flags;
    return flags;
}

/* ALP_UNINIT: frees the system's blending module and forgets the state.
 * Result: nonzero when the module was loaded and is freed; 0 otherwise. */
VZ_EXPORT uint32_t VZ_CALL ALP_UNINIT(void) {
    HMODULE m = g_blend.module;
    g_blend = BlendState{};
    if (!m) return 0;
    return FreeLibrary(m) ? 1u : 0u;
}

/* ALP_ALPHABLEND: draws a premultiplied bitmap's rectangle with alpha.
 * Arguments: the destination device context and rectangle (x, y, width,
 *   height); the source bitmap and rectangle (y from the top row); the
 *   constant alpha 0..255.
 * Result: 0; 6 for no source, an empty destination or (in software) a source
 *   without pixel memory; 1 before ALP_INIT; 87 for a constant above 255, a
 *   negative size or a source rectangle outside the bitmap, or (in software)
 *   a source of other than 32 bits per pixel; the system's error code when a
 *   work bitmap cannot be made; a fault's code. Allocates at most two work
 *   bitmaps, released before returning. */
VZ_EXPORT uint32_t VZ_CALL ALP_ALPHABLEND(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height,
                                          HBITMAP source, int32_t sx, int32_t sy, int32_t swidth,
                                          int32_t sheight, uint32_t alpha) {
    if (!source || width == 0 || height == 0) return VZ_E_HANDLE;
    if (!(g_blend.flags & ALP_STATE_READY)) return 1;
    if (alpha > 255 || width < 0 || height < 0) return VZ_E_PARAM;
    // One look at the source serves both paths: its size, and for the
    // software path its pixels (none for a device bitmap).
    Dib s;
    if (vz::img::read_dib(source, &s) && !s.width) return VZ_E_HANDLE;
    // A source rectangle that leaves the bitmap would read beyond its pixels.
    if (sx < 0 || sy < 0 || swidth <= 0 || sheight <= 0 || swidth > s.width - sx || sheight > s.height - sy)
        return VZ_E_PARAM;
    if (alpha == 0) return 0;  // nothing to draw: the destination stays exactly as it was
    if ((g_blend.flags & (ALP_STATE_SCREEN | ALP_STATE_SYSTEM)) == (ALP_STATE_SCREEN | ALP_STATE_SYSTEM) &&
        blend_system(dc, x, y, width, height, source, sx, sy, swidth, sheight, alpha))
        return 0;
    return blend_software(dc, x, y, width, height, source, s, sx, sy, swidth, sheight, alpha);
}

/* ALP_DIB2DIB: blends a rectangle of one premultiplied 32-bit bitmap into
 *   another.
 * Arguments: the source bitmap and the rectangle's corner in it, the
 *   destination bitmap and the corner there (x in pixels, y in memory rows),
 *   the rectangle's width and height.
 * Result: 0; 6 when either bitmap is missing or has no pixel memory; 87 when
 *   either is not 32 bits per pixel, for a negative size, or a rectangle
 *   that leaves its bitmap. */
VZ_EXPORT uint32_t VZ_CALL ALP_DIB2DIB(HBITMAP source, int32_t sx, int32_t sy, HBITMAP dest, int32_t dx,
                                       int32_t dy, int32_t width, int32_t height) {
    Dib s, d;
    if (!source || !dest) return VZ_E_HANDLE;
    if (vz::img::read_dib(source, &s) || vz::img::read_dib(dest, &d)) return VZ_E_HANDLE;
    if (s.bpp != 32 || d.bpp != 32 || width < 0 || height < 0) return VZ_E_PARAM;
    auto inside = [&](const Dib& b, int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && width <= b.width - x && height <= b.height - y;
    };
    if (!inside(s, sx, sy) || !inside(d, dx, dy)) return VZ_E_PARAM;
    GdiFlush();
    // A rectangle blended into itself is done pixel by pixel from the start,
    // as the plain loop reads it.
    const vz::img::PixelLoops& px = s.bits == d.bits ? vz::img::kPlainLoops : vz::img::loops();
    return guarded([&] {
        for (int32_t j = 0; j < height; ++j)
            px.over(vz::img::row_at(d, dy + j) + dx, vz::img::row_at(s, sy + j) + sx, size_t(width));
        return 0u;
    });
}

/* ALP_FIXEDCOLOR: flattens a premultiplied 32-bit bitmap onto a colour.
 * Arguments: the bitmap, the background pixel value 0x00RRGGBB.
 * Result: 0; 87 for no bitmap, no pixel memory or other than 32 bits per
 *   pixel. Every pixel ends opaque. */
VZ_EXPORT uint32_t VZ_CALL ALP_FIXEDCOLOR(HBITMAP bitmap, uint32_t background) {
    Dib d;
    if (vz::img::read_dib32(bitmap, &d)) return VZ_E_PARAM;
    GdiFlush();
    return guarded([&] {
        vz::img::loops().flatten(d.bits, size_t(d.width) * size_t(d.height), background);
        return 0u;
    });
}

/* IMG_DRAWBMPA: blends a whole bitmap stretched into a rectangle.
 * Arguments: the device context, the rectangle, the bitmap (nothing happens
 *   without one), the constant alpha. */
VZ_EXPORT void VZ_CALL IMG_DRAWBMPA(HDC dc, const RECT* rect, HBITMAP bitmap, uint32_t alpha) {
    if (!bitmap || bad(rect)) return;
    RECT r;
    if (guarded([&] { r = *rect; return 0u; })) return;
    BITMAP bm = {};
    if (!GetObjectW(bitmap, sizeof bm, &bm)) return;
    ALP_ALPHABLEND(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, bitmap, 0, 0, bm.bmWidth, bm.bmHeight,
                   alpha);
}

/* IMG_DRAWALPHA_BMP: blends an image cell stretched into a rectangle.
 * Arguments: the device context, the rectangle, the cell (y in memory rows)
 *   or null, the constant alpha.
 * Result: ALP_ALPHABLEND's; 0 for no cell; 87 for a refused address; a
 *   fault's code. */
VZ_EXPORT uint32_t VZ_CALL IMG_DRAWALPHA_BMP(HDC dc, const RECT* rect, const IMG_CELL* cell, uint32_t alpha) {
    if (!cell) return 0;
    if (bad(cell) || bad(rect)) return VZ_E_PARAM;
    IMG_CELL c;
    RECT r;
    uint32_t f = guarded([&] { c = *cell; r = *rect; return 0u; });
    if (f) return f;
    // The cell counts memory rows; the blend counts rows from the top.
    Dib d;
    int32_t top = c.y;
    if (c.bitmap && !vz::img::read_dib(c.bitmap, &d) && !d.top_down) top = d.height - c.y - c.height;
    return ALP_ALPHABLEND(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, c.bitmap, c.x, top, c.width,
                          c.height, alpha);
}
