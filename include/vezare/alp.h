/* VEZARE ALP_: alpha blending of 32-bit bitmaps (see img.h) whose colour
 * channels are premultiplied by their alpha, onto device contexts and into
 * other bitmaps. */
#ifndef VEZARE_ALP_H
#define VEZARE_ALP_H
#include "base.h"

/* Blending state flags (ALP_INIT's result). */
enum {
    ALP_STATE_READY       = 1u, /* ALP_INIT has run                                   */
    ALP_STATE_MMX         = 2u, /* the processor has MMX                              */
    ALP_STATE_SCREEN      = 4u, /* the screen device blends (shade-blend capabilities) */
    ALP_STATE_SYSTEM      = 8u, /* the system's blending entry point was found        */
};

/* ---- start and stop ------------------------------------------------------
 * ALP_INIT runs once (a second call changes nothing): it notes the processor
 * and the screen and, where the screen blends, loads the system's blending
 * entry point. Result: the state flags. ALP_UNINIT frees that module and
 * forgets the state: nonzero on success, 0 when nothing was loaded. */
VZ_EXPORT uint32_t VZ_CALL ALP_INIT(void);
VZ_EXPORT uint32_t VZ_CALL ALP_UNINIT(void);

/* ---- blending ------------------------------------------------------------
 * Draws the source rectangle of a bitmap (y counted in rows from the top, as
 * on a device) stretched into the destination rectangle with per-pixel alpha
 * scaled by a constant alpha 0..255. Through the system where the screen and
 * the system blend, in software otherwise (then the source must be a 32-bit
 * DIB section): source alpha 0 leaves the destination; with k = 256 and a =
 * source alpha (constant 255) or k = constant and a = (source alpha x
 * constant) >> 8, each colour channel becomes min(255, (S x k + D x (255 - a))
 * >> 8) and the alpha byte 0. Constant alpha 0 leaves the destination as it
 * was. Result: 0; 6 for no source bitmap, a source without pixel memory in
 * software, or an empty destination; 1 before ALP_INIT; 87 for a constant
 * above 255, a negative size or a source rectangle outside the bitmap; the
 * system's error code when a work bitmap cannot be made. */
VZ_EXPORT uint32_t VZ_CALL ALP_ALPHABLEND(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height,
                                          HBITMAP source, int32_t sx, int32_t sy, int32_t swidth,
                                          int32_t sheight, uint32_t alpha);
/* Blends a width x height rectangle of one 32-bit DIB section into another,
 * both addressed in memory rows: source alpha 0 leaves the destination, 255
 * copies the source pixel, others give min(255, S + ((D x (255 - Sa)) >> 8))
 * per colour channel and alpha 0. Result: 0; 6 when either bitmap is missing
 * or has no pixel memory; 87 when either is not 32 bits per pixel, for a
 * negative size or a rectangle outside its bitmap. */
VZ_EXPORT uint32_t VZ_CALL ALP_DIB2DIB(HBITMAP source, int32_t sx, int32_t sy, HBITMAP dest, int32_t dx,
                                       int32_t dy, int32_t width, int32_t height);
/* Flattens a 32-bit DIB section onto a background pixel value (0x00RRGGBB)
 * in place: a pixel 0 becomes the background, others min(255, P + ((B x
 * (255 - Pa)) >> 8)) per colour channel; every pixel ends opaque. Result: 0;
 * 87 for no bitmap, no pixel memory or other than 32 bits per pixel. */
VZ_EXPORT uint32_t VZ_CALL ALP_FIXEDCOLOR(HBITMAP bitmap, uint32_t background);

#endif
