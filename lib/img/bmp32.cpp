// 32-bit bitmaps: DIB sections whose pixels the library reaches in memory,
// and the operations that make, fill, copy, capture, convert, stretch and
// draw them.
#include <vezare/img.h>
#include <string.h>

#include "core/guard.h"
#include "img_int.h"

using vz::bad;
using vz::guarded;

namespace vz::img {

HBITMAP create_bmp32(int32_t width, int32_t height, uint32_t** bits) {
    *bits = nullptr;
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;  // positive: bottom-up rows
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    void* p = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS, &p, nullptr, 0);
    if (!bmp) return nullptr;
    *bits = static_cast<uint32_t*>(p);
    return bmp;
}

uint32_t read_dib(HBITMAP bmp, Dib* d) {
    *d = Dib{};
    DIBSECTION ds = {};
    SetLastError(0);
    int got = bmp ? GetObjectW(bmp, sizeof ds, &ds) : 0;
    if (got == 0) {
        uint32_t e = GetLastError();
        return e ? e : ERROR_INVALID_HANDLE;
    }
    if (got != int(sizeof ds) || !ds.dsBm.bmBits) return ERROR_INVALID_HANDLE;  // a device bitmap
    d->bits = static_cast<uint32_t*>(ds.dsBm.bmBits);
    d->width = ds.dsBm.bmWidth;
    d->height = ds.dsBm.bmHeight;
    d->stride = ds.dsBm.bmWidthBytes;
    d->bpp = ds.dsBm.bmBitsPixel;
    return 0;
}

uint32_t read_dib32(HBITMAP bmp, Dib* d) {
    uint32_t r = read_dib(bmp, d);
    if (r) return r;
    if (d->bpp != 32) {
        *d = Dib{};
        return ERROR_INVALID_PARAMETER;
    }
    return 0;
}

uint32_t colorref_to_pixel(uint32_t c) {
    return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
}

void fill_pixels(uint32_t* px, size_t count, uint32_t value) {
    for (size_t i = 0; i < count; ++i) px[i] = value;
}

void key_to_alpha(uint32_t* px, size_t count, uint32_t key) {
    key &= 0xFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = px[i];
        px[i] = (p & 0xFFFFFFu) == key ? 0u : p | 0xFF000000u;
    }
}

void flatten_icon(uint32_t* colour, const uint32_t* mask, size_t count, uint32_t background) {
    background &= 0xFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        uint32_t m = mask[i] & 0xFFFFFFu;
        colour[i] = (colour[i] & ~m) | (background & m) | 0xFF000000u;
    }
}

}  // namespace vz::img

namespace {

using vz::img::Dib;
using vz::img::MemDC;

// The 32-bit bottom-up header GetDIBits reads a bitmap through.
BITMAPINFOHEADER header32(int32_t width, int32_t height) {
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    return h;
}

// Reads any bitmap as width x height 32-bit bottom-up pixels into px.
bool read_pixels32(HDC dc, HBITMAP bmp, int32_t width, int32_t height, uint32_t* px) {
    BITMAPINFO bi = {};
    bi.bmiHeader = header32(width, height);
    return GetDIBits(dc, bmp, 0, UINT(height), px, &bi, DIB_RGB_COLORS) == height;
}

uint32_t last_error_or(uint32_t fallback) {
    uint32_t e = GetLastError();
    return e ? e : fallback;
}

// A DIB section's header as StretchDIBits needs it: the colour masks of a
// bit-field section and the colour table of a paletted one follow it.
struct DibInfo {
    BITMAPINFOHEADER head;
    RGBQUAD colours[256];
};

bool dib_info(HBITMAP bmp, DibInfo* info) {
    DIBSECTION ds = {};
    if (GetObjectW(bmp, sizeof ds, &ds) != int(sizeof ds) || !ds.dsBm.bmBits) return false;
    info->head = ds.dsBmih;
    if (ds.dsBmih.biCompression == BI_BITFIELDS) {
        memcpy(info->colours, ds.dsBitfields, sizeof ds.dsBitfields);
    } else if (ds.dsBmih.biBitCount <= 8) {
        MemDC mem(nullptr);
        if (!mem.dc) return false;
        mem.select(bmp);
        UINT n = GetDIBColorTable(mem.dc, 0, 256, info->colours);
        info->head.biClrUsed = n;
    }
    return true;
}

}  // namespace

/* IMG_CREATEBMP32: creates a 32-bit bitmap, every pixel 0.
 * Arguments: width and height (each above 0), the address that receives the
 *   pixel address (may be null).
 * Result: the bitmap, deleted by the caller with DeleteObject; 0 on failure,
 *   and then the pixel address is null. A pixel address argument below
 *   0x10000 (other than null) is refused with 0 and last error 87. */
VZ_EXPORT HBITMAP VZ_CALL IMG_CREATEBMP32(int32_t width, int32_t height, void** bits) {
    if (bits && bad(bits)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    uint32_t* p = nullptr;
    HBITMAP bmp = vz::img::create_bmp32(width, height, &p);
    if (bits) {
        uint32_t r = guarded([&] { *bits = p; return 0u; });
        if (r) {
            if (bmp) DeleteObject(bmp);
            SetLastError(r);
            return nullptr;
        }
    }
    return bmp;
}

/* IMG_FILLBMP32: fills a 32-bit bitmap with one colour.
 * Arguments: the bitmap, a colour reference with alpha (0xAABBGGRR).
 * Result: the pixel value 0xAARRGGBB that was stored. A bitmap that is not a
 *   32-bit DIB section is left alone (last error 87). */
VZ_EXPORT uint32_t VZ_CALL IMG_FILLBMP32(HBITMAP bitmap, uint32_t colorref) {
    uint32_t value = vz::img::colorref_to_pixel(colorref);
    Dib d;
    if (vz::img::read_dib32(bitmap, &d)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return value;
    }
    GdiFlush();
    vz::img::fill_pixels(d.bits, size_t(d.width) * size_t(d.height), value);
    return value;
}

/* IMG_COPYALPHA: copies pixels from the start of one bitmap's memory to the
 *   start of another's.
 * Arguments: the source and the destination bitmap.
 * Result: 0; 6 when either has no pixel memory; 87 when either is not 32 bits
 *   per pixel; the system's error code when a bitmap cannot be read. */
VZ_EXPORT uint32_t VZ_CALL IMG_COPYALPHA(HBITMAP source, HBITMAP dest) {
    Dib s, d;
    uint32_t r = vz::img::read_dib(source, &s);
    if (!r) r = vz::img::read_dib(dest, &d);
    if (r) return r;
    // Counting 4 bytes a pixel in a bitmap of fewer bits would run past it.
    if (s.bpp != 32 || d.bpp != 32) return ERROR_INVALID_PARAMETER;
    GdiFlush();
    size_t n = size_t(s.width < d.width ? s.width : d.width) * size_t(s.height < d.height ? s.height : d.height);
    memmove(d.bits, s.bits, n * 4);
    return 0;
}

/* IMG_CAPTUREWINDOW: copies what a window shows into a new bitmap.
 * Arguments: the window; nonzero for its client area, 0 for the whole window.
 * Result: a bitmap compatible with the window's device context, deleted by the
 *   caller; 0 on failure. */
VZ_EXPORT HBITMAP VZ_CALL IMG_CAPTUREWINDOW(HWND window, uint32_t client) {
    RECT rc;
    if (!(client ? GetClientRect(window, &rc) : GetWindowRect(window, &rc))) return nullptr;
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HDC wdc = client ? GetDC(window) : GetWindowDC(window);
    if (!wdc) return nullptr;
    HBITMAP bmp = CreateCompatibleBitmap(wdc, w, h);
    if (bmp) {
        MemDC mem(wdc);
        bool ok = mem.dc && mem.select(bmp) && BitBlt(mem.dc, 0, 0, w, h, wdc, 0, 0, SRCCOPY);
        mem.release();
        if (!ok) {
            DeleteObject(bmp);
            bmp = nullptr;
        }
    }
    ReleaseDC(window, wdc);
    return bmp;
}

/* IMG_CONVERTALPHA: makes a key-coloured picture transparent.
 * Arguments: any bitmap; the key pixel value 0x00RRGGBB, or 0xFFFFFFFF for the
 *   colour of the bottom-left pixel.
 * Result: a new 32-bit bitmap of the same size, pixels of the key colour 0 and
 *   the others opaque; deleted by the caller. 0 on failure. */
VZ_EXPORT HBITMAP VZ_CALL IMG_CONVERTALPHA(HBITMAP bitmap, uint32_t key) {
    BITMAP bm = {};
    if (!bitmap || GetObjectW(bitmap, sizeof bm, &bm) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    uint32_t* px;
    HBITMAP out = vz::img::create_bmp32(bm.bmWidth, bm.bmHeight, &px);
    if (!out) return nullptr;
    HDC screen = GetDC(nullptr);
    bool ok = screen && read_pixels32(screen, bitmap, bm.bmWidth, bm.bmHeight, px);
    if (screen) ReleaseDC(nullptr, screen);
    if (!ok) {
        DeleteObject(out);
        return nullptr;
    }
    if (key == 0xFFFFFFFFu) key = px[0];
    vz::img::key_to_alpha(px, size_t(bm.bmWidth) * size_t(bm.bmHeight), key);
    return out;
}

/* IMG_HICONTOHBMP: flattens an icon onto a colour.
 * Arguments: the icon, the background pixel value 0x00RRGGBB, the address that
 *   receives the new bitmap (written only on success).
 * Result: 0; 87 for a refused out address; 6 for no icon or an icon without a
 *   colour bitmap; the system's error code when the icon cannot be read or
 *   memory runs out. The bitmap is deleted by the caller. */
VZ_EXPORT uint32_t VZ_CALL IMG_HICONTOHBMP(HICON icon, uint32_t background, HBITMAP* out) {
    if (bad(out)) return VZ_E_PARAM;
    if (!icon) return VZ_E_HANDLE;
    ICONINFO ii = {};
    SetLastError(0);
    if (!GetIconInfo(icon, &ii)) return last_error_or(ERROR_INVALID_HANDLE);
    uint32_t r = 0;
    HBITMAP bmp = nullptr;
    uint32_t* mask = nullptr;
    BITMAP bm = {};
    if (!ii.hbmColor || !ii.hbmMask) {
        r = VZ_E_HANDLE;
    } else if (!GetObjectW(ii.hbmColor, sizeof bm, &bm)) {
        r = last_error_or(ERROR_INVALID_HANDLE);
    } else {
        uint32_t* px;
        size_t count = size_t(bm.bmWidth) * size_t(bm.bmHeight);
        bmp = vz::img::create_bmp32(bm.bmWidth, bm.bmHeight, &px);
        mask = bmp ? static_cast<uint32_t*>(HeapAlloc(GetProcessHeap(), 0, count * 4)) : nullptr;
        if (!mask) {
            r = last_error_or(ERROR_NOT_ENOUGH_MEMORY);
        } else {
            HDC screen = GetDC(nullptr);
            // The mask reads as white (0x00FFFFFF) where the icon is clear.
            if (!screen || !read_pixels32(screen, ii.hbmColor, bm.bmWidth, bm.bmHeight, px) ||
                !read_pixels32(screen, ii.hbmMask, bm.bmWidth, bm.bmHeight, mask))
                r = last_error_or(ERROR_INVALID_HANDLE);
            if (screen) ReleaseDC(nullptr, screen);
            if (!r) vz::img::flatten_icon(px, mask, count, background);
        }
    }
    if (mask) HeapFree(GetProcessHeap(), 0, mask);
    if (!r) r = guarded([&] { *out = bmp; return 0u; });
    if (r && bmp) DeleteObject(bmp);
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    return r;
}

/* IMG_INIT_BMP: fills image cells with a bitmap.
 * Arguments: the destination cells; template cells or null; the number of
 *   destination cells (without templates) or of templates; the bitmap.
 * Result: 0; 87 for count 0 or a refused address; a fault's code (cells
 *   before the fault are written). */
VZ_EXPORT uint32_t VZ_CALL IMG_INIT_BMP(IMG_CELL* cells, const IMG_CELL* templates, uint32_t count,
                                        HBITMAP bitmap) {
    if (count == 0 || bad(cells) || (templates && bad(templates))) return VZ_E_PARAM;
    return guarded([&] {
        if (!templates) {
            for (uint32_t i = 0; i < count; ++i) cells[i].bitmap = bitmap;
            return 0u;
        }
        IMG_CELL* c = cells;
        for (uint32_t i = 0; i < count; ++i) {
            IMG_CELL t = templates[i];
            uint32_t repeat = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(t.bitmap));
            for (uint32_t k = 0; k < repeat; ++k, ++c) *c = IMG_CELL{bitmap, t.x, t.y, t.width, t.height};
        }
        return 0u;
    });
}

/* IMG_STRETCHDIB: a stretched copy of a whole DIB section.
 * Arguments: the source DIB section; the new width and height.
 * Result: a new 32-bit bitmap of that size, deleted by the caller; 0 on
 *   failure. */
VZ_EXPORT HBITMAP VZ_CALL IMG_STRETCHDIB(HBITMAP source, int32_t width, int32_t height) {
    DibInfo info;
    if (!source || !dib_info(source, &info)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Dib s;
    vz::img::read_dib(source, &s);
    uint32_t* px;
    HBITMAP out = vz::img::create_bmp32(width, height, &px);
    if (!out) return nullptr;
    MemDC mem(nullptr);
    bool ok = mem.dc && mem.select(out);
    if (ok) {
        // Lines are dropped or repeated, never merged: colours stay colours.
        SetStretchBltMode(mem.dc, COLORONCOLOR);
        GdiFlush();
        ok = StretchDIBits(mem.dc, 0, 0, width, height, 0, 0, s.width, s.height, s.bits,
                           reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY) != 0;
    }
    mem.release();
    if (!ok) {
        DeleteObject(out);
        return nullptr;
    }
    return out;
}

/* IMG_STRETCHDIB_BMP: stretches an image cell into a rectangle.
 * Arguments: the cell (y in memory rows), the device context, the rectangle.
 * Result: 0; 87 for a refused address or a cell whose bitmap is not a DIB
 *   section; the system's error code when the stretch fails; a fault's code. */
VZ_EXPORT uint32_t VZ_CALL IMG_STRETCHDIB_BMP(const IMG_CELL* cell, HDC dc, const RECT* rect) {
    if (bad(cell) || bad(rect)) return VZ_E_PARAM;
    IMG_CELL c;
    RECT r;
    uint32_t f = guarded([&] { c = *cell; r = *rect; return 0u; });
    if (f) return f;
    return vz::img::stretch_cell(c, dc, r);
}

namespace vz::img {

uint32_t stretch_cell(const IMG_CELL& c, HDC dc, const RECT& r) {
    DibInfo info;
    if (!c.bitmap || !dib_info(c.bitmap, &info)) return VZ_E_PARAM;
    Dib s;
    read_dib(c.bitmap, &s);
    SetLastError(0);
    GdiFlush();
    // The source y of a bottom-up DIB counts from its bottom row, as the cell's does.
    int lines = StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, c.x, c.y, c.width,
                              c.height, s.bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
    if (lines == 0 || lines == int(GDI_ERROR)) return last_error_or(ERROR_INVALID_PARAMETER);
    return 0;
}

}  // namespace vz::img

/* IMG_DRAWBMP: draws a bitmap into a rectangle of a device context.
 * Arguments: the device context, the rectangle, the bitmap, nonzero to copy
 *   it unscaled to the top-left (clipped to the rectangle's size), 0 to
 *   stretch it over the rectangle.
 * Result: 0; 87 for a refused rectangle; the system's error code when no
 *   memory device context can be made or the copy fails. */
VZ_EXPORT uint32_t VZ_CALL IMG_DRAWBMP(HDC dc, const RECT* rect, HBITMAP bitmap, uint32_t unscaled) {
    if (bad(rect)) return VZ_E_PARAM;
    RECT r;
    uint32_t f = guarded([&] { r = *rect; return 0u; });
    if (f) return f;
    BITMAP bm = {};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return ERROR_INVALID_HANDLE;
    SetLastError(0);
    MemDC mem(dc);
    if (!mem.dc) return last_error_or(ERROR_INVALID_HANDLE);
    if (!mem.select(bitmap)) return last_error_or(ERROR_INVALID_HANDLE);
    int w = r.right - r.left, h = r.bottom - r.top;
    BOOL ok;
    if (unscaled) {
        ok = BitBlt(dc, r.left, r.top, w < bm.bmWidth ? w : bm.bmWidth, h < bm.bmHeight ? h : bm.bmHeight,
                    mem.dc, 0, 0, SRCCOPY);
    } else {
        int old = SetStretchBltMode(dc, COLORONCOLOR);
        ok = StretchBlt(dc, r.left, r.top, w, h, mem.dc, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        if (old) SetStretchBltMode(dc, old);
    }
    return ok ? 0 : last_error_or(ERROR_INVALID_HANDLE);
}

/* IMG_TEXTOVERLAY: draws text centred in a box at the origin.
 * Arguments: the device context (its font is used), the box's width and
 *   height, a reserved value, the UTF-16 text and its length, the text colour
 *   reference 0x00BBGGRR.
 * Result: the text output's result, nonzero on success; 0 for a refused text
 *   address or a fault. The context's colour and background mode are kept. */
VZ_EXPORT uint32_t VZ_CALL IMG_TEXTOVERLAY(HDC dc, int32_t width, int32_t height, uint32_t reserved,
                                           const wchar_t* text, int32_t length, uint32_t colorref) {
    if (bad(text) || length < 0) return 0;
    // The text is copied under the fault frame, so the system's text calls
    // only ever read the library's own copy.
    wchar_t local[256];
    wchar_t* copy = local;
    if (size_t(length) > sizeof local / sizeof *local) {
        copy = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, size_t(length) * sizeof(wchar_t)));
        if (!copy) return 0;
    }
    uint32_t result = 0;
    if (!guarded([&] { memcpy(copy, text, size_t(length) * sizeof(wchar_t)); return 0u; })) {
        SIZE ext = {};
        if (GetTextExtentPoint32W(dc, copy, length, &ext)) {
            // Signed halves: a text wider than the box overhangs both sides evenly.
            int x = (width - ext.cx) / 2, y = (height - ext.cy) / 2;
            COLORREF old_colour = SetTextColor(dc, colorref & 0xFFFFFFu);
            int old_mode = SetBkMode(dc, TRANSPARENT);
            result = ExtTextOutW(dc, x, y, 0, nullptr, copy, UINT(length), nullptr);
            if (old_colour != CLR_INVALID) SetTextColor(dc, old_colour);
            if (old_mode) SetBkMode(dc, old_mode);
        }
    }
    if (copy != local) HeapFree(GetProcessHeap(), 0, copy);
    return result;
}
