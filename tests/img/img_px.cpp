// The SSE2 pixel loops against the plain ones, bit for bit, on random
// bitmaps of odd sizes whose pixels favour the values where the cases of each
// loop meet (alpha 0 and 255, the whole pixel 0 or white, colour equal to a
// key), run at every offset so each loop's four-pixel steps and its tail are
// both exercised.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "img/px.h"

namespace {

using vz::img::kPlainLoops;
using vz::img::kSse2Loops;
using Pixels = std::vector<uint32_t>;

// A quarter of the draws come from a fixed list of edge values, a quarter have alpha exactly 0 or
// 255 over a random colour, a quarter are premultiplied, and the rest are fully random.
uint32_t random_pixel(std::mt19937& rng) {
    static const uint32_t special[] = {0, 0xFFFFFFFFu, 0xFF000000u, 0x00FFFFFFu, 0x80808080u, 0x00FF00FFu,
                                       0xFFFF00FFu, 0x01000000u, 0xFE123456u, 0x00000001u};
    uint32_t r = rng();
    switch (r % 4) {
    // The index comes from the bits above those that chose the case, so every entry of the list
    // can be reached.
    case 0: return special[(r >> 8) % (sizeof special / sizeof *special)];
    // Bit 8 of the same draw picks alpha 255 or 0.
    case 1: return (rng() & 0x00FFFFFFu) | ((r >> 8) & 1 ? 0xFF000000u : 0);  // alpha 0 or 255
    case 2: {  // premultiplied: no channel above alpha
        uint32_t a = rng() & 0xFF, p = a << 24;
        // Each colour channel falls in 0..a; for example, a = 2 gives channels of 0, 1 or 2, and a
        // = 0 gives a fully zero pixel.
        for (int s = 0; s < 24; s += 8) p |= (a ? rng() % (a + 1) : 0) << s;
        return p;
    }
    default: return rng();
    }
}

struct Case {
    int width, height;
};
// 1x1 is a tail only, 3x7 = 21 is five four-pixel steps plus a tail of 1, 17x5 = 85 leaves a tail
// of 1, and 1000x3 is a long run with no tail.
const Case kSizes[] = {{1, 1}, {3, 7}, {17, 5}, {1000, 3}};

// Runs op over the same random pixels with both loop sets and compares.
template <class Op> void compare(const char* name, Op op) {
    // Inside this helper the skip only returns from compare, so each later compare call in the
    // same test reaches this line and returns as well.
    if (!__builtin_cpu_supports("sse2")) GTEST_SKIP() << "this processor has no SSE2";
    // The fixed seed makes a failing round reproduce; one generator serves every size and round,
    // so each round draws new pixels.
    std::mt19937 rng(12345);
    for (const Case& c : kSizes)
        for (int round = 0; round < 8; ++round) {
            size_t n = size_t(c.width) * size_t(c.height);
            Pixels a(n), b(n), s(n);
            std::vector<uint8_t> mask(n);
            for (size_t i = 0; i < n; ++i) {
                a[i] = random_pixel(rng);
                s[i] = random_pixel(rng);
                // About two thirds of the mask bytes are 0, and the rest are random bytes that may
                // also be 0.
                mask[i] = rng() % 3 ? 0 : uint8_t(rng());
            }
            // Both loop sets start from the same destination; s and mask are only read, so they
            // are shared.
            b = a;
            uint32_t arg = rng();
            op(kPlainLoops, a.data(), s.data(), mask.data(), n, arg);
            op(kSse2Loops, b.data(), s.data(), mask.data(), n, arg);
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ(b[i], a[i]) << name << " " << c.width << "x" << c.height << " round " << round
                                      << " pixel " << i << " arg " << arg;
        }
}

using vz::img::PixelLoops;

TEST(ImgPixelLoops, FastLoopsMatchPlainLoops) {
    compare("fill", [](const PixelLoops& l, uint32_t* p, const uint32_t*, const uint8_t*, size_t n, uint32_t v) {
        l.fill(p, n, v);
    });
    compare("key", [](const PixelLoops& l, uint32_t* p, const uint32_t* s, const uint8_t*, size_t n, uint32_t v) {
        // An odd arg keys on the first source pixel; an even one keys on 0x00FF00FF, which
        // random_pixel produces often, so some pixels match the key.
        l.key_to_alpha(p, n, v & 1 ? s[0] : 0x00FF00FF);
    });
    compare("icon", [](const PixelLoops& l, uint32_t* p, const uint32_t* s, const uint8_t*, size_t n, uint32_t v) {
        std::vector<uint32_t> m(n);
        // The low bit of each source pixel picks an icon mask of 0 or 0x00FFFFFF.
        for (size_t i = 0; i < n; ++i) m[i] = s[i] & 1 ? 0x00FFFFFFu : 0;
        l.flatten_icon(p, m.data(), n, v);
    });
    // Alphas on both sides of 128 and next to the ends 0 and 255.
    for (uint32_t alpha : {1u, 2u, 127u, 128u, 254u, 255u})
        compare("blend", [alpha](const PixelLoops& l, uint32_t* p, const uint32_t* s, const uint8_t*, size_t n,
                                 uint32_t) { l.blend(p, s, n, alpha); });
    compare("over", [](const PixelLoops& l, uint32_t* p, const uint32_t* s, const uint8_t*, size_t n, uint32_t) {
        l.over(p, s, n);
    });
    compare("flatten", [](const PixelLoops& l, uint32_t* p, const uint32_t*, const uint8_t*, size_t n,
                          uint32_t v) { l.flatten(p, n, v); });
    // Amounts are negative and positive, up to the full 255, and each is run both with and without
    // the opaque flag.
    for (int amount : {-255, -100, -1, 1, 37, 127, 255})
        for (bool opaque : {false, true})
            compare("add", [=](const PixelLoops& l, uint32_t* p, const uint32_t*, const uint8_t*, size_t n,
                               uint32_t) { l.add(p, n, amount, opaque); });
    compare("invert", [](const PixelLoops& l, uint32_t* p, const uint32_t*, const uint8_t*, size_t n, uint32_t) {
        l.invert(p, n);
    });
    compare("set", [](const PixelLoops& l, uint32_t* p, const uint32_t*, const uint8_t*, size_t n, uint32_t v) {
        l.set_colour(p, n, v);
    });
    compare("white", [](const PixelLoops& l, uint32_t* p, const uint32_t*, const uint8_t*, size_t n, uint32_t) {
        l.white_clear(p, n);
    });
    compare("shadow", [](const PixelLoops& l, uint32_t* p, const uint32_t*, const uint8_t* m, size_t n,
                         uint32_t) { l.shadow(p, m, n); });
    compare("outline", [](const PixelLoops& l, uint32_t* p, const uint32_t*, const uint8_t* m, size_t n,
                          uint32_t v) { l.outline(p, m, n, v); });
}

// Every starting offset of a short run: the four-pixel steps, the tail and
// unaligned addresses all meet the plain loop's answers.
TEST(ImgPixelLoops, EveryOffsetAndLength) {
    if (!__builtin_cpu_supports("sse2")) GTEST_SKIP() << "this processor has no SSE2";
    std::mt19937 rng(99);
    // The largest run ends at 4 + 13 = 17, well inside the 40 pixels, and the whole vector is
    // compared afterwards, so a write outside the run by either loop set also fails.
    Pixels src(40), base(40);
    for (auto& p : src) p = random_pixel(rng);
    for (auto& p : base) p = random_pixel(rng);
    // Offsets 0..4 move the start across 16-byte alignment; lengths 0..13 cover an empty run,
    // tails of 1 to 3, and up to three four-pixel steps.
    for (size_t off = 0; off < 5; ++off)
        for (size_t n = 0; n <= 13; ++n) {
            Pixels a = base, b = base;
            kPlainLoops.blend(a.data() + off, src.data() + off, n, 200);
            kSse2Loops.blend(b.data() + off, src.data() + off, n, 200);
            ASSERT_EQ(a, b) << off << " " << n;
            // over runs on the result of blend, so it sees destinations that blend has already
            // changed.
            kPlainLoops.over(a.data() + off, src.data() + off, n);
            kSse2Loops.over(b.data() + off, src.data() + off, n);
            ASSERT_EQ(a, b) << off << " " << n;
        }
}

}  // namespace
