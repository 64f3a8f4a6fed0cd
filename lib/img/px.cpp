// The plain pixel loops, one pixel at a time: the reference for the SSE2 loops
// and the loops of a processor without SSE2. The choice between them.
#include "px.h"

#include "core/scan.h"

namespace vz::img {

namespace {

constexpr uint32_t kAlpha = 0xFF000000u;
constexpr uint32_t kColour = 0x00FFFFFFu;

// Shifts 0, 8 and 16 give blue, green and red of a 0xAARRGGBB pixel; no loop reads alpha through
// this.
inline uint32_t ch(uint32_t p, int shift) { return (p >> shift) & 0xFFu; }

void fill(uint32_t* px, size_t n, uint32_t value) {
    for (size_t i = 0; i < n; ++i) px[i] = value;
}

// The key's own alpha bits are dropped, so 0x12FF00FF matches like 0x00FF00FF; a matching pixel
// becomes 0 whole, alpha included.
void key_to_alpha(uint32_t* px, size_t n, uint32_t key) {
    key &= kColour;
    for (size_t i = 0; i < n; ++i) px[i] = (px[i] & kColour) == key ? 0u : px[i] | kAlpha;
}

void flatten_icon(uint32_t* colour, const uint32_t* mask, size_t n, uint32_t background) {
    background &= kColour;
    for (size_t i = 0; i < n; ++i) {
        // Mask colour bits pick the background: mask 0x00FFFFFF gives background | alpha, mask 0
        // keeps the colour.
        uint32_t m = mask[i] & kColour;
        colour[i] = (colour[i] & ~m) | (background & m) | kAlpha;
    }
}

void blend(uint32_t* d, const uint32_t* s, size_t n, uint32_t alpha) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t sp = s[i], sa = sp >> 24;
        if (sa == 0) continue;
        // With alpha 255, k is 256 so S_c * 256 >> 8 returns S_c exactly. Example: alpha 128, Sa
        // 200 gives a = 100; S_c 100 and d_c 50 give (12800 + 7750) >> 8 = 80.
        uint32_t k = alpha == 255 ? 256 : alpha;
        uint32_t a = alpha == 255 ? sa : (sa * alpha) >> 8;
        uint32_t dp = d[i], out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            uint32_t sum = ch(sp, shift) * k + ch(dp, shift) * (255 - a);
            // The clamp keeps each shifted channel at most 255 so it never carries into its
            // neighbour; out never gets alpha bits, so d's alpha ends 0.
            if (sum > 65535) sum = 65535;
            out |= (sum >> 8) << shift;
        }
        d[i] = out;
    }
}

void over(uint32_t* d, const uint32_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t sp = s[i], sa = sp >> 24;
        if (sa == 0) continue;
        if (sa == 255) {
            d[i] = sp;
            continue;
        }
        uint32_t dp = d[i], out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            // Example: Sa 128, S_c 100, d_c 200 gives 100 + (25400 >> 8) = 199.
            uint32_t c = ch(sp, shift) + ((ch(dp, shift) * (255 - sa)) >> 8);
            out |= (c > 255 ? 255 : c) << shift;
        }
        d[i] = out;
    }
}

void flatten(uint32_t* px, size_t n, uint32_t background) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = px[i];
        // Only an all-zero pixel takes the background directly; alpha-0 pixels with colour still
        // go through the sum below.
        if (p == 0) {
            px[i] = (background & kColour) | kAlpha;
            continue;
        }
        uint32_t pa = p >> 24, out = kAlpha;
        for (int shift = 0; shift < 24; shift += 8) {
            uint32_t c = ch(p, shift) + ((ch(background, shift) * (255 - pa)) >> 8);
            out |= (c > 255 ? 255 : c) << shift;
        }
        px[i] = out;
    }
}

void add(uint32_t* px, size_t n, int32_t amount, bool opaque_only) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = px[i], pa = p >> 24;
        if (opaque_only ? pa != 255 : pa == 0) continue;
        // Alpha is carried over unchanged; a channel at 250 with amount 10 clamps to 255, at 10
        // with -20 to 0.
        uint32_t out = p & kAlpha;
        for (int shift = 0; shift < 24; shift += 8) {
            int32_t c = int32_t(ch(p, shift)) + amount;
            out |= uint32_t(c < 0 ? 0 : c > 255 ? 255 : c) << shift;
        }
        px[i] = out;
    }
}

void invert(uint32_t* px, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if ((px[i] >> 24) == 255) px[i] ^= kColour;
}

void set_colour(uint32_t* px, size_t n, uint32_t value) {
    for (size_t i = 0; i < n; ++i)
        if (px[i] >> 24) px[i] = value;
}

void white_clear(uint32_t* px, size_t n) {
    // Only exact opaque white clears; 0x00FFFFFF turns into 0xFFFFFFFF.
    for (size_t i = 0; i < n; ++i) px[i] = px[i] == 0xFFFFFFFFu ? 0u : px[i] | kAlpha;
}

void shadow(uint32_t* px, const uint8_t* mask, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (mask[i] && px[i] == 0) px[i] = uint32_t(mask[i]) << 24;
}

void outline(uint32_t* px, const uint8_t* mask, size_t n, uint32_t value) {
    for (size_t i = 0; i < n; ++i)
        if (mask[i]) px[i] = value;
}

// Constant-initialised: the plain loops serve from the first instruction.
const PixelLoops* g_loops = &kPlainLoops;
volatile int g_selected;

}  // namespace

// Positional initialisation: the order must match the fields of PixelLoops.
const PixelLoops kPlainLoops = {fill,   key_to_alpha, flatten_icon, blend,       over,   flatten,
                                add,    invert,       set_colour,   white_clear, shadow, outline};

const PixelLoops& loops() { return *g_loops; }

void select_loops() {
    if (g_selected) return;
    // The first call decides; use_loops leaves g_selected alone, so after a swap select_loops does
    // nothing once it has run.
    g_loops = vz::cpu_sse2() ? &kSse2Loops : &kPlainLoops;
    g_selected = 1;
}

const PixelLoops* use_loops(const PixelLoops* l) {
    const PixelLoops* before = g_loops;
    g_loops = l;
    return before;
}

}  // namespace vz::img
