// Pixel effects: in-place work on the pixels of a 32-bit bitmap that leaves
// the transparent background alone: gradients, a rounded bevel, lightening
// and darkening, inversion, colour replacement, and the masks of shadows and
// outlines.
#include <vezare/img.h>
#include <emmintrin.h>
#include <math.h>
#include <string.h>

#include "core/guard.h"
#include "core/scan.h"
#include "img_int.h"
#include "px.h"

using vz::bad;
using vz::guarded;
using vz::img::Dib;

namespace vz::img {

GradientStep::GradientStep(uint32_t first, uint32_t second, uint32_t length) {
    for (int c = 0; c < 4; ++c) {
        int a = int((first >> (8 * c)) & 0xFF), b = int((second >> (8 * c)) & 0xFF);
        run[c] = float(a);
        delta[c] = float(b - a) / float(length);
    }
}

uint32_t GradientStep::next() {
    uint32_t v[4];
    for (int c = 0; c < 4; ++c) {
        long r = lrintf(run[c]);  // to nearest, ties to even
        v[c] = uint32_t(r < 0 ? 0 : r > 255 ? 255 : r);
        run[c] = run[c] + delta[c];
    }
    return v[3] << 24 | v[0] << 16 | v[1] << 8 | v[2];
}

namespace {

// The vector path: the four running values side by side in one register,
// in the order blue, green, red, alpha of a pixel, so that rounding (to
// nearest even, the processor's default), packing with saturation and one
// store give the pixel. The same single-precision additions as next().
__attribute__((target("sse2"), force_align_arg_pointer)) void colours_sse2(GradientStep* st, uint32_t* out,
                                                                             uint32_t n) {
    __m128 run = _mm_set_ps(st->run[3], st->run[0], st->run[1], st->run[2]);
    __m128 delta = _mm_set_ps(st->delta[3], st->delta[0], st->delta[1], st->delta[2]);
    for (uint32_t k = 0; k < n; ++k) {
        __m128i v = _mm_cvtps_epi32(run);
        v = _mm_packus_epi16(_mm_packs_epi32(v, v), v);
        out[k] = uint32_t(_mm_cvtsi128_si32(v));
        run = _mm_add_ps(run, delta);
    }
    alignas(16) float r[4];
    _mm_store_ps(r, run);
    st->run[2] = r[0];
    st->run[1] = r[1];
    st->run[0] = r[2];
    st->run[3] = r[3];
}

}  // namespace

void gradient_colours(GradientStep* st, uint32_t* out, uint32_t n, bool vector) {
    if (vector) {
        colours_sse2(st, out, n);
        return;
    }
    for (uint32_t k = 0; k < n; ++k) out[k] = st->next();
}

void bevel_tables(int32_t w, int32_t curve, uint8_t* tables) {
    long double e = (long double)curve / 1000.0L;
    for (int32_t i = 0; i < w; ++i) {
        long double f = (long double)(w - i) / (long double)(w + 1);
        long double h = f * f + 2.0L * e * f * (1.0L - f);
        uint8_t* t = tables + size_t(i) * 256;
        for (int v = 0; v < 256; ++v) {
            // To nearest, ties to even, without a library call per entry:
            // x + 1/2 truncated, then corrected by the exact distance from x
            // (the sum itself may have been rounded up to the next integer).
            long double x = (long double)(255 - v) * h;
            long long r = 0;
            if (x >= 255.5L) {
                r = 255;
            } else if (x > 0) {
                r = (long long)(x + 0.5L);
                long double above = (long double)r - x;
                if (above > 0.5L || (above == 0.5L && (r & 1))) --r;
            }
            t[v] = uint8_t(r);
        }
    }
}

namespace {

// A pixel's red, green and blue moved toward 255 (c + T[c]) or toward 0
// (c - T[255 - c]) by table t, clamped; alpha stays.
inline uint32_t relief(uint32_t px, const uint8_t* t, bool lighten) {
    uint32_t out = px & 0xFF000000u;
    for (int s = 0; s < 24; s += 8) {
        int c = int((px >> s) & 0xFF);
        c = lighten ? c + t[c] : c - t[255 - c];
        out |= uint32_t(c < 0 ? 0 : c > 255 ? 255 : c) << s;
    }
    return out;
}

// One directed scan of a line of n pixels, step pixels apart: the first w
// pixels of every run of pixels with alpha not 0 get tables 0, 1, ... in
// turn.
void bevel_scan(uint32_t* p, ptrdiff_t step, int32_t n, int32_t w, const uint8_t* const* tables, bool lighten) {
    int32_t depth = 0;
    for (int32_t i = 0; i < n; ++i, p += step) {
        if ((*p >> 24) == 0) {
            depth = 0;
            continue;
        }
        if (depth < w) *p = relief(*p, tables[depth++], lighten);
    }
}

// The scans of every column in one direction at once, a row at a time so
// that memory is read in order; depth holds each column's place in its run.
// Columns do not touch each other, so this is each column's scan in turn.
void bevel_columns(const Dib& d, int32_t x, int32_t y, int32_t cw, int32_t ch, int32_t w,
                   const uint8_t* const* tables, uint32_t* depth, bool upward) {
    for (int32_t c = 0; c < cw; ++c) depth[c] = 0;
    for (int32_t k = 0; k < ch; ++k) {
        uint32_t* row = row_at(d, y + (upward ? k : ch - 1 - k)) + x;
        for (int32_t c = 0; c < cw; ++c) {
            if ((row[c] >> 24) == 0) depth[c] = 0;
            else if (depth[c] < uint32_t(w)) row[c] = relief(row[c], tables[depth[c]++], !upward);
        }
    }
}

}  // namespace

void bevel(const Dib& d, int32_t x, int32_t y, int32_t cw, int32_t ch, int32_t w, const uint8_t* const* tables,
           uint32_t* depth) {
    for (int32_t r = 0; r < ch; ++r) {
        uint32_t* row = row_at(d, y + r) + x;
        bevel_scan(row, 1, cw, w, tables, true);
        bevel_scan(row + cw - 1, -1, cw, w, tables, false);
    }
    // Upward (increasing memory rows) darkens, downward lightens.
    bevel_columns(d, x, y, cw, ch, w, tables, depth, true);
    bevel_columns(d, x, y, cw, ch, w, tables, depth, false);
}

}  // namespace vz::img

namespace {

// The pixels of a 32-bit bitmap, or false.
bool pixels(HBITMAP bitmap, Dib* d) {
    if (vz::img::read_dib32(bitmap, d)) return false;
    GdiFlush();
    return true;
}

inline size_t count(const Dib& d) { return size_t(d.width) * size_t(d.height); }

}  // namespace

/* IMG_GRADIENT: fills a bitmap and paints a gradient over part of it.
 * Arguments: the bitmap; the gradient's first and second colour references
 *   (0xAABBGGRR); the fill colour reference; the percent of the lines to
 *   paint (0..100; more counts as 100); nonzero for rows, 0 for columns. */
VZ_EXPORT void VZ_CALL IMG_GRADIENT(HBITMAP bitmap, uint32_t first, uint32_t second, uint32_t fill,
                                    uint32_t percent, uint32_t vertical) {
    Dib d;
    uint32_t lines = 0, length = 0;
    if (percent && pixels(bitmap, &d)) {
        // Painting more than every line would run past the pixels.
        if (percent > 100) percent = 100;
        length = uint32_t(vertical ? d.height : d.width);
        lines = uint32_t(uint64_t(length) * percent / 100);
    }
    if (lines == 0) {
        IMG_FILLBMP32(bitmap, fill);
        return;
    }
    // Every pixel is written once: the painted lines with the gradient, the
    // others with the fill colour, as a fill of the whole and a gradient over
    // it would leave them.
    const vz::img::PixelLoops& px = vz::img::loops();
    uint32_t fill_pixel = vz::img::colorref_to_pixel(fill), width = uint32_t(d.width);
    vz::img::GradientStep step(first, second, length);
    bool vector = vz::cpu_sse2();
    if (vertical) {
        // Rows follow each other in memory: the unpainted ones in one fill,
        // the painted ones each with its colour, a batch of colours at a time.
        px.fill(vz::img::row_at(d, int32_t(lines)), size_t(length - lines) * width, fill_pixel);
        uint32_t colours[64];
        for (uint32_t k0 = 0; k0 < lines; k0 += 64) {
            uint32_t n = lines - k0 < 64 ? lines - k0 : 64;
            vz::img::gradient_colours(&step, colours, n, vector);
            for (uint32_t k = 0; k < n; ++k) px.fill(vz::img::row_at(d, int32_t(k0 + k)), width, colours[k]);
        }
        return;
    }
    // Columns: the first row is made and every other row copies it.
    uint32_t* row0 = vz::img::row_at(d, 0);
    vz::img::gradient_colours(&step, row0, lines, vector);
    px.fill(row0 + lines, width - lines, fill_pixel);
    for (int32_t r = 1; r < d.height; ++r) memcpy(vz::img::row_at(d, r), row0, size_t(width) * 4);
}

/* IMG_BEVEL: gives the opaque shapes inside an image cell relief.
 * Arguments: the cell (x, y in memory rows, width, height), the bevel's
 *   width in pixels (cut to half the cell's smaller side), the curve's
 *   middle control value in thousandths.
 * Result: 0; 87 for a refused cell, a smaller side of 3 or less, a width of
 *   0 or less, a bitmap that is not a 32-bit DIB section, or a rectangle
 *   outside it; 1 on a processor without MMX; the system's error code when
 *   the tables cannot be allocated; a fault's code (the bitmap partly done).
 *   The tables and a run depth per column (width x 260 + 4 x cell width
 *   bytes of the process heap) are freed again. */
VZ_EXPORT uint32_t VZ_CALL IMG_BEVEL(const IMG_CELL* cell, int32_t width, int32_t curve) {
    if (bad(cell)) return VZ_E_PARAM;
    IMG_CELL c;
    uint32_t r = guarded([&] { c = *cell; return 0u; });
    if (r) return r;
    int32_t m = (c.width < c.height ? c.width : c.height) / 2;
    if (m <= 1 || width <= 0) return VZ_E_PARAM;
    int32_t w = width < m ? width : m;
    Dib d;
    if (!pixels(c.bitmap, &d)) return VZ_E_PARAM;
    // A rectangle beyond the bitmap would be read and written outside it.
    if (c.x < 0 || c.y < 0 || c.width > d.width - c.x || c.height > d.height - c.y) return VZ_E_PARAM;
    if (!vz::cpu_mmx()) return 1;
    // One block: the table addresses, the tables, then a run depth for
    // each column.
    size_t bytes = size_t(w) * (sizeof(uint8_t*) + 256) + size_t(c.width) * 4;
    auto* block = static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), 0, bytes));
    if (!block) return ERROR_NOT_ENOUGH_MEMORY;
    auto** tables = reinterpret_cast<const uint8_t**>(block);
    uint8_t* t = block + size_t(w) * sizeof(uint8_t*);
    for (int32_t i = 0; i < w; ++i) tables[i] = t + size_t(i) * 256;
    vz::img::bevel_tables(w, curve, t);
    auto* depth = reinterpret_cast<uint32_t*>(t + size_t(w) * 256);
    r = guarded([&] {
        vz::img::bevel(d, c.x, c.y, c.width, c.height, w, tables, depth);
        return 0u;
    });
    HeapFree(GetProcessHeap(), 0, block);
    return r;
}

/* IMG_LIGHTDARK: lightens or darkens every pixel that is not transparent.
 * Arguments: the bitmap; the amount, -255..-1 or 1..255, added to red, green
 *   and blue (clamped to 0..255).
 * Result: 0; 87 for amount 0 or out of range or a refused bitmap; a fault's
 *   code. */
VZ_EXPORT uint32_t VZ_CALL IMG_LIGHTDARK(HBITMAP bitmap, int32_t amount) {
    Dib d;
    if (amount == 0 || amount < -255 || amount > 255 || !pixels(bitmap, &d)) return VZ_E_PARAM;
    return guarded([&] {
        vz::img::loops().add(d.bits, count(d), amount, false);
        return 0u;
    });
}

/* IMG_APPLY_LD: lightens or darkens every opaque pixel by a percentage.
 * Arguments: the bitmap; the percent, clamped to -100..100, whose x 255 / 100
 *   (truncated toward zero) is added to red, green and blue of every pixel
 *   with alpha 255 (clamped to 0..255).
 * Result: 0; 87 for a refused bitmap; 1 on a processor without MMX; a
 *   fault's code. */
VZ_EXPORT uint32_t VZ_CALL IMG_APPLY_LD(HBITMAP bitmap, int32_t percent) {
    Dib d;
    if (!pixels(bitmap, &d)) return VZ_E_PARAM;
    if (!vz::cpu_mmx()) return 1;
    if (percent < -100) percent = -100;
    if (percent > 100) percent = 100;
    int32_t amount = percent * 255 / 100;
    if (amount == 0) return 0;
    return guarded([&] {
        vz::img::loops().add(d.bits, count(d), amount, true);
        return 0u;
    });
}

/* IMG_APPLY_INVERSE: inverts the colour of every opaque pixel.
 * Arguments: the bitmap. Result: 0; 87 for a refused bitmap; a fault's code. */
VZ_EXPORT uint32_t VZ_CALL IMG_APPLY_INVERSE(HBITMAP bitmap) {
    Dib d;
    if (!pixels(bitmap, &d)) return VZ_E_PARAM;
    return guarded([&] {
        vz::img::loops().invert(d.bits, count(d));
        return 0u;
    });
}

/* IMG_SETCOLOR: gives every pixel that is not transparent one value.
 * Arguments: the bitmap, the pixel value 0xAARRGGBB. */
VZ_EXPORT void VZ_CALL IMG_SETCOLOR(HBITMAP bitmap, uint32_t value) {
    Dib d;
    if (pixels(bitmap, &d)) vz::img::loops().set_colour(d.bits, count(d), value);
}

/* IMG_PREMUL32: white (0xFFFFFFFF) becomes transparent, all else opaque.
 * Arguments: the bitmap. */
VZ_EXPORT void VZ_CALL IMG_PREMUL32(HBITMAP bitmap) {
    Dib d;
    if (pixels(bitmap, &d)) vz::img::loops().white_clear(d.bits, count(d));
}

/* IMG_APPLY_DROPSHADOW: paints a shadow mask into the empty pixels.
 * Arguments: the bitmap; the mask, one byte a pixel in memory order: where
 *   it is m (not 0) and the pixel is exactly 0 the pixel becomes m << 24.
 * Result: 0; 87 for a refused mask or bitmap; a fault's code. */
VZ_EXPORT uint32_t VZ_CALL IMG_APPLY_DROPSHADOW(HBITMAP bitmap, const uint8_t* mask) {
    Dib d;
    if (bad(mask) || !pixels(bitmap, &d)) return VZ_E_PARAM;
    return guarded([&] {
        vz::img::loops().shadow(d.bits, mask, count(d));
        return 0u;
    });
}

/* IMG_APPLY_OUTLINE: paints an outline mask.
 * Arguments: the bitmap; the mask, one byte a pixel in memory order; the
 *   pixel value given to every pixel whose mask byte is not 0.
 * Result: 0; 87 for a refused mask or bitmap; a fault's code. */
VZ_EXPORT uint32_t VZ_CALL IMG_APPLY_OUTLINE(HBITMAP bitmap, const uint8_t* mask, uint32_t value) {
    Dib d;
    if (bad(mask) || !pixels(bitmap, &d)) return VZ_E_PARAM;
    return guarded([&] {
        vz::img::loops().outline(d.bits, mask, count(d), value);
        return 0u;
    });
}
