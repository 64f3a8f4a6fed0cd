// The SSE2 pixel loops: four pixels a step in 16-bit lanes (two pixels of
// four channels each per register half), the rest through the plain loop.
// Each gives the plain loop's bits exactly; the choice between a pixel's
// cases is made with masks, not branches.
#include <emmintrin.h>

#include "px.h"

// The caller's stack may be aligned to 4 bytes only (a fault frame, an old
// compiler): each entry aligns its own for the vector spills.
#define VZ_SSE2 __attribute__((target("sse2"), force_align_arg_pointer))

namespace vz::img {

namespace {

// Unaligned loads and stores, so a pixel row may start at any address; each register holds four
// 32-bit pixels.
VZ_SSE2 inline __m128i load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
VZ_SSE2 inline void store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
VZ_SSE2 inline __m128i splat(uint32_t v) { return _mm_set1_epi32(int(v)); }
// m ? a : b, lane by lane.
VZ_SSE2 inline __m128i pick(__m128i m, __m128i a, __m128i b) {
    // Bitwise select: the callers' masks come from lane compares, all ones or all zeros per lane,
    // so whole pixels are chosen; flatten_icon passes a raw mask instead.
    return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
}
// Each 16-bit lane of a two-pixel half replaced by its pixel's alpha lane.
VZ_SSE2 inline __m128i alpha16(__m128i v16) {
    // Shuffle 0xFF copies word 3 of each 64-bit half to all four words; after a byte-to-word
    // unpack, that word holds the pixel's top byte, the alpha.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v16, 0xFF), 0xFF);
}
// Four mask bytes as one 32-bit lane each.
VZ_SSE2 inline __m128i mask32(const uint8_t* m) {
    // Packs the bytes little-endian, then widens byte to word and word to dword with zeros, so
    // m[0] lands in lane 0 as 0..255.
    uint32_t w = uint32_t(m[0]) | uint32_t(m[1]) << 8 | uint32_t(m[2]) << 16 | uint32_t(m[3]) << 24;
    __m128i z = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(w)), z), z);
}

VZ_SSE2 void fill(uint32_t* px, size_t n, uint32_t value) {
    __m128i v = splat(value);
    size_t i = 0;
    // Sixteen pixels a pass while they fit, then four; the plain loop gets the last 0 to 3.
    for (; i + 16 <= n; i += 16) {
        store(px + i, v);
        store(px + i + 4, v);
        store(px + i + 8, v);
        store(px + i + 12, v);
    }
    for (; i + 4 <= n; i += 4) store(px + i, v);
    kPlainLoops.fill(px + i, n - i, value);
}

VZ_SSE2 void key_to_alpha(uint32_t* px, size_t n, uint32_t key) {
    const __m128i colour = splat(0x00FFFFFFu), alpha = splat(0xFF000000u), k = splat(key & 0x00FFFFFFu);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i p = load(px + i);
        // Only the colour bits are compared, so the key's and the pixel's alpha are ignored.
        __m128i is_key = _mm_cmpeq_epi32(_mm_and_si128(p, colour), k);
        // A key pixel becomes 0; any other is made opaque. Key 0x123456: 0x80123456 gives 0,
        // 0x00123457 gives 0xFF123457.
        store(px + i, _mm_andnot_si128(is_key, _mm_or_si128(p, alpha)));
    }
    kPlainLoops.key_to_alpha(px + i, n - i, key);
}

VZ_SSE2 void flatten_icon(uint32_t* colour, const uint32_t* mask, size_t n, uint32_t background) {
    const __m128i rgb = splat(0x00FFFFFFu), alpha = splat(0xFF000000u), bg = splat(background & 0x00FFFFFFu);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // The mask is not compared, so pick mixes bit by bit: mask 0x00FFFFFF gives the
        // background, mask 0 keeps the colour, and other masks mix bits; the result is always
        // opaque.
        __m128i m = _mm_and_si128(load(mask + i), rgb);
        __m128i c = load(colour + i);
        store(colour + i, _mm_or_si128(pick(m, bg, c), alpha));
    }
    kPlainLoops.flatten_icon(colour + i, mask + i, n - i, background);
}

// One two-pixel half of the blend: (S*k + D*(255 - a)) >> 8, saturated.
template <bool kFull>
VZ_SSE2 inline __m128i blend_half(__m128i s16, __m128i d16, __m128i k, __m128i c255) {
    // kFull uses the source alpha as is and S*256; otherwise alpha becomes (a*k)>>8 and S is
    // scaled by k. Full, S=200, a=128, D=100: 51200 + 100*127 = 63900, >>8 gives 249.
    __m128i a16 = alpha16(s16), ks;
    if (kFull) {
        ks = _mm_slli_epi16(s16, 8);  // k = 256
    } else {
        a16 = _mm_srli_epi16(_mm_mullo_epi16(a16, k), 8);
        ks = _mm_mullo_epi16(s16, k);
    }
    // Saturating add keeps an overflowing sum at 65535, so a channel tops out at 255 after the
    // shift.
    __m128i sum = _mm_adds_epu16(ks, _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a16)));
    return _mm_srli_epi16(sum, 8);
}

// Each 16-bit lane of k holds alpha; S*k stays within 16 bits only while alpha is at most 255.
template <bool kFull>
VZ_SSE2 void blend_loop(uint32_t* d, const uint32_t* s, size_t n, uint32_t alpha) {
    const __m128i z = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), k = _mm_set1_epi16(short(alpha));
    const __m128i rgb = splat(0x00FFFFFFu), amask = splat(0xFF000000u);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i sp = load(s + i), dp = load(d + i);
        __m128i lo = blend_half<kFull>(_mm_unpacklo_epi8(sp, z), _mm_unpacklo_epi8(dp, z), k, c255);
        __m128i hi = blend_half<kFull>(_mm_unpackhi_epi8(sp, z), _mm_unpackhi_epi8(dp, z), k, c255);
        // Packing saturates words to bytes; the alpha byte is then cleared, so every blended pixel
        // leaves with alpha 0.
        __m128i r = _mm_and_si128(_mm_packus_epi16(lo, hi), rgb);
        // Pixels whose source alpha is 0 keep the destination whole, alpha included.
        __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(sp, amask), z);
        store(d + i, pick(clear, dp, r));
    }
    kPlainLoops.blend(d + i, s + i, n - i, alpha);
}

VZ_SSE2 void blend(uint32_t* d, const uint32_t* s, size_t n, uint32_t alpha) {
    // alpha 255 takes the path that scales S by 256, so an opaque source gives S exactly where its
    // own alpha is 255.
    if (alpha == 255) blend_loop<true>(d, s, n, alpha);
    else blend_loop<false>(d, s, n, alpha);
}

// (X * (255 - alpha of A)) >> 8 for both halves, packed back to bytes.
VZ_SSE2 inline __m128i scaled_by_clear(__m128i x, __m128i a) {
    const __m128i z = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(x, z), _mm_sub_epi16(c255, alpha16(_mm_unpacklo_epi8(a, z))));
    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(x, z), _mm_sub_epi16(c255, alpha16(_mm_unpackhi_epi8(a, z))));
    // Each product is at most 255*255, so the shift leaves 0..254 and the pack never saturates.
    return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}

VZ_SSE2 void over(uint32_t* d, const uint32_t* s, size_t n) {
    const __m128i z = _mm_setzero_si128(), rgb = splat(0x00FFFFFFu), amask = splat(0xFF000000u);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i sp = load(s + i), dp = load(d + i);
        // S + D*(255 - Sa)>>8 per byte, saturated; S=64, Sa=128, D=200: 64 + 25400>>8 = 163.
        __m128i r = _mm_and_si128(_mm_adds_epu8(sp, scaled_by_clear(dp, sp)), rgb);
        __m128i sa = _mm_and_si128(sp, amask);
        // A fully opaque source replaces the destination, its alpha included; a source of alpha 0
        // then keeps it; others keep blended colour with alpha 0.
        r = pick(_mm_cmpeq_epi32(sa, amask), sp, r);
        store(d + i, pick(_mm_cmpeq_epi32(sa, z), dp, r));
    }
    kPlainLoops.over(d + i, s + i, n - i);
}

VZ_SSE2 void flatten(uint32_t* px, size_t n, uint32_t background) {
    const __m128i z = _mm_setzero_si128(), amask = splat(0xFF000000u);
    const __m128i bg = splat(background & 0x00FFFFFFu), solid = splat((background & 0x00FFFFFFu) | 0xFF000000u);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i p = load(px + i);
        // The background has no alpha byte, so the sum's alpha is the pixel's own, then forced to
        // 0xFF.
        __m128i r = _mm_or_si128(_mm_adds_epu8(p, scaled_by_clear(bg, p)), amask);
        // An all-zero pixel takes the background exactly: the blend would give 255*255>>8 = 254
        // for a 255 channel.
        store(px + i, pick(_mm_cmpeq_epi32(p, z), solid, r));
    }
    kPlainLoops.flatten(px + i, n - i, background);
}

VZ_SSE2 void add(uint32_t* px, size_t n, int32_t amount, bool opaque_only) {
    const __m128i z = _mm_setzero_si128(), amask = splat(0xFF000000u);
    uint32_t a = uint32_t(amount < 0 ? -amount : amount);
    if (a > 255) a = 255;
    // The step fills the three colour bytes and leaves alpha 0, so alpha never moves; a=16 gives
    // 0x00101010.
    const __m128i step = splat(a * 0x010101u);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i p = load(px + i);
        // Byte-saturating: 250 + 16 stays 255, 10 - 16 stays 0.
        __m128i r = amount < 0 ? _mm_subs_epu8(p, step) : _mm_adds_epu8(p, step);
        __m128i pa = _mm_and_si128(p, amask);
        // opaque_only keeps every pixel not fully opaque; otherwise only alpha-0 pixels are kept.
        __m128i keep = opaque_only ? _mm_xor_si128(_mm_cmpeq_epi32(pa, amask), splat(0xFFFFFFFFu))
                                   : _mm_cmpeq_epi32(pa, z);
        store(px + i, pick(keep, p, r));
    }
    kPlainLoops.add(px + i, n - i, amount, opaque_only);
}

VZ_SSE2 void invert(uint32_t* px, size_t n) {
    const __m128i amask = splat(0xFF000000u), rgb = splat(0x00FFFFFFu);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i p = load(px + i);
        __m128i opaque = _mm_cmpeq_epi32(_mm_and_si128(p, amask), amask);
        // Colour bytes of fully opaque pixels are inverted by XOR; alpha and other pixels stay.
        store(px + i, _mm_xor_si128(p, _mm_and_si128(opaque, rgb)));
    }
    kPlainLoops.invert(px + i, n - i);
}

VZ_SSE2 void set_colour(uint32_t* px, size_t n, uint32_t value) {
    const __m128i z = _mm_setzero_si128(), amask = splat(0xFF000000u), v = splat(value);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i p = load(px + i);
        // Alpha-0 pixels stay; any other pixel becomes value whole.
        store(px + i, pick(_mm_cmpeq_epi32(_mm_and_si128(p, amask), z), p, v));
    }
    kPlainLoops.set_colour(px + i, n - i, value);
}

VZ_SSE2 void white_clear(uint32_t* px, size_t n) {
    const __m128i ones = splat(0xFFFFFFFFu), amask = splat(0xFF000000u);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i p = load(px + i);
        // Exactly 0xFFFFFFFF becomes 0; any other pixel is made opaque.
        store(px + i, _mm_andnot_si128(_mm_cmpeq_epi32(p, ones), _mm_or_si128(p, amask)));
    }
    kPlainLoops.white_clear(px + i, n - i);
}

VZ_SSE2 void shadow(uint32_t* px, const uint8_t* mask, size_t n) {
    const __m128i z = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i m = mask32(mask + i), p = load(px + i);
        // Paints only where the mask byte is nonzero and the pixel is all zero; the paint is black
        // with the mask byte as alpha, 0x80 giving 0x80000000.
        __m128i paint = _mm_andnot_si128(_mm_cmpeq_epi32(m, z), _mm_cmpeq_epi32(p, z));
        store(px + i, pick(paint, _mm_slli_epi32(m, 24), p));
    }
    kPlainLoops.shadow(px + i, mask + i, n - i);
}

VZ_SSE2 void outline(uint32_t* px, const uint8_t* mask, size_t n, uint32_t value) {
    const __m128i z = _mm_setzero_si128(), v = splat(value);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i m = mask32(mask + i);
        // Any nonzero mask byte replaces the pixel with value, whatever its size.
        store(px + i, pick(_mm_cmpeq_epi32(m, z), load(px + i), v));
    }
    kPlainLoops.outline(px + i, mask + i, n - i, value);
}

}  // namespace

// Positional initialiser: the order must follow the members of PixelLoops.
const PixelLoops kSse2Loops = {fill,   key_to_alpha, flatten_icon, blend,       over,   flatten,
                               add,    invert,       set_colour,   white_clear, shadow, outline};

}  // namespace vz::img
