// Internal: the pixel loops of the imaging family, a plain form and an SSE2
// form of each. The plain loops are the reference: the SSE2 loops give the
// same bits for every input. The loops in use are chosen once at start-up.
//
// Pixels are 0xAARRGGBB; "colour" is the low 24 bits. Masks are one byte per
// pixel. Every loop handles any count, 0 included, and any alignment.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace vz::img {

struct PixelLoops {
    // Every pixel becomes value.
    void (*fill)(uint32_t* px, size_t n, uint32_t value);
    // Colour equal to key (colour bits only): 0; otherwise alpha 255.
    void (*key_to_alpha)(uint32_t* px, size_t n, uint32_t key);
    // (colour AND NOT mask) OR (background AND mask), alpha 255; mask pixels
    // are 0x00FFFFFF where the icon is clear.
    void (*flatten_icon)(uint32_t* colour, const uint32_t* mask, size_t n, uint32_t background);
    // Blends premultiplied source pixels into d with constant alpha 1..255:
    // source alpha 0 leaves d; otherwise with k = 256, a = Sa (alpha 255) or
    // k = alpha, a = (Sa * alpha) >> 8, d_c = min(65535, S_c*k + d_c*(255-a)) >> 8
    // and d's alpha 0.
    void (*blend)(uint32_t* d, const uint32_t* s, size_t n, uint32_t alpha);
    // Source alpha 0: d kept; 255: d = s; otherwise d_c = min(255, S_c +
    // ((d_c * (255 - Sa)) >> 8)) and alpha 0.
    void (*over)(uint32_t* d, const uint32_t* s, size_t n);
    // 0 becomes the background with alpha 255; otherwise p_c = min(255, p_c +
    // ((b_c * (255 - Pa)) >> 8)) and alpha 255.
    void (*flatten)(uint32_t* px, size_t n, uint32_t background);
    // amount -255..255 added to each colour channel, clamped, of pixels whose
    // alpha is not 0 (opaque_only false) or is 255 (opaque_only true).
    void (*add)(uint32_t* px, size_t n, int32_t amount, bool opaque_only);
    // Colour inverted in pixels of alpha 255.
    void (*invert)(uint32_t* px, size_t n);
    // Pixels whose alpha is not 0 become value.
    void (*set_colour)(uint32_t* px, size_t n, uint32_t value);
    // 0xFFFFFFFF becomes 0; every other pixel gets alpha 255.
    void (*white_clear)(uint32_t* px, size_t n);
    // Pixels that are exactly 0 under a mask byte m not 0 become m << 24.
    void (*shadow)(uint32_t* px, const uint8_t* mask, size_t n);
    // Pixels under a mask byte not 0 become value.
    void (*outline)(uint32_t* px, const uint8_t* mask, size_t n, uint32_t value);
};

// The plain loops, and the SSE2 loops (for a processor that has SSE2).
extern const PixelLoops kPlainLoops;
extern const PixelLoops kSse2Loops;

// The loops in use: the plain ones until select_loops has run.
const PixelLoops& loops();
// Chooses the loops once for this processor; later calls do nothing.
void select_loops();
// Uses the given loops (for tests and benchmarks); returns the ones before.
const PixelLoops* use_loops(const PixelLoops* l);

}  // namespace vz::img
