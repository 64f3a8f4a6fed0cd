// Pixel effects: the gradient's single-precision stepping against a plain
// reference and the worked example, the bevel's tables and passes, the
// per-pixel effects as tables of cases, the mask operations, and refusals.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <math.h>

#include <algorithm>
#include <random>
#include <vector>

#include "img/img_int.h"
#include "img/px.h"
#include "img_pixels.h"
#include "vztest.h"

namespace {

using imgtest::Bitmap;

// The gradient's line colours from its definition: running single-precision
// values (stored through memory, so each sum is rounded to single precision),
// rounded to nearest even and clamped.
std::vector<uint32_t> ref_gradient(uint32_t first, uint32_t second, uint32_t length, uint32_t lines) {
    std::vector<uint32_t> out;
    volatile float run[4], delta[4];
    for (int c = 0; c < 4; ++c) {
        run[c] = float((first >> (8 * c)) & 255);
        delta[c] = float(int((second >> (8 * c)) & 255) - int((first >> (8 * c)) & 255)) / float(length);
    }
    for (uint32_t k = 0; k < lines; ++k) {
        uint32_t v[4];
        for (int c = 0; c < 4; ++c) {
            float r = nearbyintf(run[c]);
            v[c] = r < 0 ? 0 : r > 255 ? 255 : uint32_t(r);
            run[c] = run[c] + delta[c];
        }
        out.push_back(v[3] << 24 | v[0] << 16 | v[1] << 8 | v[2]);
    }
    return out;
}

TEST(ImgGradient, RedToBlueOverTheWidth) {
    Bitmap b(256, 2);
    IMG_GRADIENT(b.handle, 0x000000FFu, 0x00FF0000u, 0xFF00FF00u, 100, 0);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(b.at(0, y), 0x00FF0000u);    // red 255, blue 0
        EXPECT_EQ(b.at(255, y), 0x000100FEu);  // red 1, blue 254: the second colour is never reached
    }
}

TEST(ImgGradient, LinesMatchTheReference) {
    static const struct {
        int w, h;
        uint32_t first, second, fill, percent, vertical;
    } cases[] = {
        {256, 3, 0x000000FFu, 0x00FF0000u, 0xFF00FF00u, 100, 0},
        {100, 7, 0x10203040u, 0xF0E0D0C0u, 0x80123456u, 50, 0},   // half: ends half-way, the rest is fill
        {13, 300, 0xFF000000u, 0x00FFFFFFu, 0x00000000u, 100, 1},  // rows from the first in memory
        {9, 37, 0x7F7F7F7Fu, 0x80808080u, 0x11111111u, 33, 1},
        {37, 1, 0x00000000u, 0xFFFFFFFFu, 0x55555555u, 99, 0},
        {5, 5, 0x12345678u, 0x87654321u, 0x0000FF00u, 0, 0},      // percent 0: the fill only
        {7, 3, 0x000000FFu, 0x00FF0000u, 0x0u, 250, 0},           // more than 100: every line, no further
    };
    for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        Bitmap b(c.w, c.h);
        IMG_GRADIENT(b.handle, c.first, c.second, c.fill, c.percent, c.vertical);
        uint32_t length = c.vertical ? c.h : c.w, pct = c.percent > 100 ? 100 : c.percent;
        uint32_t lines = length * pct / 100;
        std::vector<uint32_t> ref = ref_gradient(c.first, c.second, length, lines);
        uint32_t fill = (c.fill & 0xFF00FF00u) | (c.fill & 0xFF) << 16 | (c.fill >> 16 & 0xFF);
        for (int y = 0; y < c.h; ++y)      // memory rows
            for (int x = 0; x < c.w; ++x) {
                uint32_t line = c.vertical ? y : x;
                ASSERT_EQ(b.bits[y * c.w + x], line < lines ? ref[line] : fill) << x << "," << y;
            }
    }
    IMG_GRADIENT(nullptr, 0, 0, 0, 100, 0);  // nothing to paint: no fault
}

// The vector path's running values and pixels are the plain path's, for
// colours that meet every rounding case and lengths up to 4000.
TEST(ImgGradient, VectorStepsMatchPlainSteps) {
    if (!__builtin_cpu_supports("sse2")) GTEST_SKIP() << "this processor has no SSE2";
    std::mt19937 rng(5);
    for (int round = 0; round < 300; ++round) {
        uint32_t first = rng(), second = round % 3 ? rng() : first ^ 0x01010101u, length = 1 + rng() % 4000;
        vz::img::GradientStep a(first, second, length), b(first, second, length);
        std::vector<uint32_t> pa(length), pb(length);
        // In two pieces, so the vector path's hand-back of the running values counts too.
        uint32_t half = length / 2;
        vz::img::gradient_colours(&a, pa.data(), half, false);
        vz::img::gradient_colours(&a, pa.data() + half, length - half, false);
        vz::img::gradient_colours(&b, pb.data(), half, true);
        vz::img::gradient_colours(&b, pb.data() + half, length - half, true);
        ASSERT_EQ(pa, pb) << std::hex << first << " " << second << std::dec << " " << length;
        ASSERT_EQ(pa, ref_gradient(first, second, length, length));
    }
}

TEST(ImgBevel, Tables) {
    static const struct {
        int32_t w, curve, table, v;
        int want;
    } cases[] = {
        {1, 0, 0, 0, 64},      // f = 1/2, h = 1/4: 63.75
        {1, 0, 0, 255, 0},
        {1, 0, 0, 128, 32},    // 127 / 4 = 31.75
        {3, 500, 0, 0, 191},   // f = 3/4, h = 9/16 + 3/16: 191.25
        {3, 500, 2, 0, 64},    // f = 1/4, h = 1/16 + 3/16
        {3, 500, 1, 55, 100},  // f = 1/2, h = 1/2
        {2, 1000, 0, 0, 227},  // f = 2/3, h = 4/9 + 4/9: 226.67
        {2, -2000, 1, 0, 0},   // negative curve: h below 0, clamped
        {1, 4000, 0, 0, 255},  // h = 1/4 + 1: clamped
    };
    for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        SCOPED_TRACE(i);
        std::vector<uint8_t> t(size_t(cases[i].w) * 256);
        vz::img::bevel_tables(cases[i].w, cases[i].curve, t.data());
        EXPECT_EQ(t[size_t(cases[i].table) * 256 + size_t(cases[i].v)], cases[i].want);
    }
    // Every entry of many tables against the curve rounded by the library's
    // own rounding to nearest even.
    for (int32_t w = 1; w <= 12; ++w)
        for (int32_t curve : {-500, 0, 1, 250, 333, 500, 999, 1000, 3000}) {
            std::vector<uint8_t> t(size_t(w) * 256);
            vz::img::bevel_tables(w, curve, t.data());
            long double e = (long double)curve / 1000.0L;
            for (int32_t i = 0; i < w; ++i) {
                long double f = (long double)(w - i) / (long double)(w + 1);
                long double h = f * f + 2.0L * e * f * (1.0L - f);
                for (int v = 0; v < 256; ++v) {
                    long long r = llrintl((long double)(255 - v) * h);
                    ASSERT_EQ(t[size_t(i) * 256 + size_t(v)], r < 0 ? 0 : r > 255 ? 255 : r)
                        << w << " " << curve << " " << i << " " << v;
                }
            }
        }
}

TEST(ImgBevel, LightensLeftAndTopDarkensRightAndBottom) {
    // A 4 x 4 opaque square (blue 0, green 255, red 128) inside a 6 x 6
    // transparent bitmap; width 1, curve 0: table T[v] = round((255 - v) / 4).
    Bitmap b(6, 6);
    const uint32_t square = 0xFF80FF00u;
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x) b.bits[y * 6 + x] = square;
    IMG_CELL cell = {b.handle, 0, 0, 6, 6};
    ASSERT_EQ(IMG_BEVEL(&cell, 1, 0), 0u);
    const uint32_t lighter = 0xFFA0FF40u;  // red 128 + 32, green 255 + 0, blue 0 + 64
    const uint32_t darker = 0xFF60BF00u;   // red 128 - 32, green 255 - 64, blue 0 - 0
    static const struct {
        int x, y;  // device position, y from the top
        int kind;  // 0 untouched, 1 lighter, 2 darker
    } probes[] = {
        {1, 2, 1}, {1, 3, 1},  // left edge
        {4, 2, 2}, {4, 3, 2},  // right edge
        {2, 1, 1}, {3, 1, 1},  // top edge
        {2, 4, 2}, {3, 4, 2},  // bottom edge
        {2, 2, 0}, {3, 3, 0},  // inside
    };
    for (const auto& p : probes) {
        uint32_t want = p.kind == 0 ? square : p.kind == 1 ? lighter : darker;
        EXPECT_EQ(b.at(p.x, p.y), want) << p.x << "," << p.y;
    }
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(b.at(x, 0), 0u);
        EXPECT_EQ(b.at(x, 5), 0u);
        EXPECT_EQ(b.at(0, x), 0u);
        EXPECT_EQ(b.at(5, x), 0u);
    }
}

// The bevel from its definition: per row a lightening scan left to right and
// a darkening one back; then per column, one column after the other, a
// darkening scan upward in memory and a lightening one back down.
void ref_bevel(std::vector<uint32_t>& px, int bw, int x0, int y0, int cw, int ch, int w, int curve) {
    std::vector<uint8_t> t(size_t(w) * 256);
    vz::img::bevel_tables(w, curve, t.data());
    auto apply = [&](uint32_t& p, int depth, bool lighten) {
        const uint8_t* tab = &t[size_t(depth) * 256];
        uint32_t out = p & 0xFF000000u;
        for (int s = 0; s < 24; s += 8) {
            int c = (p >> s) & 255;
            c = lighten ? std::min(255, c + tab[c]) : std::max(0, c - tab[255 - c]);
            out |= uint32_t(c) << s;
        }
        p = out;
    };
    auto scan = [&](int x, int y, int dx, int dy, int n, bool lighten) {
        int depth = 0;
        for (int i = 0; i < n; ++i, x += dx, y += dy) {
            uint32_t& p = px[size_t(y) * bw + x];
            if (!(p >> 24)) depth = 0;
            else if (depth < w) apply(p, depth++, lighten);
        }
    };
    for (int r = y0; r < y0 + ch; ++r) {
        scan(x0, r, 1, 0, cw, true);
        scan(x0 + cw - 1, r, -1, 0, cw, false);
    }
    for (int c = x0; c < x0 + cw; ++c) {
        scan(c, y0, 0, 1, ch, false);
        scan(c, y0 + ch - 1, 0, -1, ch, true);
    }
}

TEST(ImgBevel, ShapesMatchTheReference) {
    std::mt19937 rng(8);
    static const struct {
        int bw, bh, x, y, cw, ch, width, curve;
    } cases[] = {{20, 16, 0, 0, 20, 16, 3, 0},    {33, 17, 2, 3, 29, 12, 4, 700},
                 {8, 40, 1, 1, 6, 38, 10, -300},  {64, 9, 5, 0, 50, 9, 2, 1500}};
    for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        Bitmap b(c.bw, c.bh);
        std::vector<uint32_t> want(size_t(c.bw) * c.bh);
        // Blobs: runs of opaque and half-transparent pixels between clear gaps.
        for (auto& p : want) p = rng() % 5 == 0 ? 0 : (rng() % 3 ? 0xFF000000u : 0x7F000000u) | (rng() & 0xFFFFFF);
        std::copy(want.begin(), want.end(), b.bits);
        IMG_CELL cell = {b.handle, c.x, c.y, c.cw, c.ch};
        ASSERT_EQ(IMG_BEVEL(&cell, c.width, c.curve), 0u);
        int m = std::min(c.cw, c.ch) / 2;
        ref_bevel(want, c.bw, c.x, c.y, c.cw, c.ch, std::min(c.width, m), c.curve);
        for (size_t k = 0; k < want.size(); ++k) ASSERT_EQ(b.bits[k], want[k]) << k;
    }
}

TEST(ImgBevel, WidthIsCutToHalfTheSmallerSide) {
    auto run = [](int32_t width) {
        Bitmap b(12, 12);
        for (int i = 0; i < 144; ++i) b.bits[i] = 0xFF808080u;
        IMG_CELL cell = {b.handle, 0, 0, 12, 12};
        EXPECT_EQ(IMG_BEVEL(&cell, width, 250), 0u);
        return std::vector<uint32_t>(b.bits, b.bits + 144);
    };
    EXPECT_EQ(run(10), run(6));
    EXPECT_NE(run(5), run(6));
}

TEST(ImgBevel, Refusals) {
    Bitmap b(100, 100), b24(8, 8, 24);
    static const struct {
        IMG_CELL cell;
        int32_t width;
        uint32_t want;
    } cases[] = {
        {{nullptr, 0, 0, 3, 100}, 2, 87},  // 3 halved is 1
        {{nullptr, 0, 0, 100, 2}, 2, 87},
        {{nullptr, 0, 0, 4, 4}, 0, 87},    // no width
        {{nullptr, 97, 0, 4, 4}, 1, 87},   // leaves the bitmap
        {{nullptr, 0, -1, 4, 4}, 1, 87},
        {{nullptr, 0, 0, 4, 4}, 1, 0},
    };
    for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        SCOPED_TRACE(i);
        IMG_CELL c = cases[i].cell;
        c.bitmap = b.handle;
        EXPECT_EQ(IMG_BEVEL(&c, cases[i].width, 0), cases[i].want);
    }
    IMG_CELL c = {b24.handle, 0, 0, 8, 8};
    EXPECT_EQ(IMG_BEVEL(&c, 1, 0), 87u);
    c.bitmap = nullptr;
    EXPECT_EQ(IMG_BEVEL(&c, 1, 0), 87u);
    EXPECT_EQ(IMG_BEVEL(nullptr, 1, 0), 87u);
    EXPECT_EQ(IMG_BEVEL(static_cast<IMG_CELL*>(vztest::unreadable_address()), 1, 0), VZ_E_FAULT);
}

// Seven pixels: an SSE2 step of four and a tail of three.
const uint32_t kInput[7] = {0x00000000u, 0xFF102030u, 0x80F0E0D0u, 0x00123456u,
                            0xFEFEFEFEu, 0xFFFFFFFFu, 0x01000000u};

// Runs a test body once with the plain loops and once with the SSE2 loops
// (where the processor has them), the loops in use restored afterwards.
template <class F> void with_each_loops(F body) {
    const vz::img::PixelLoops* sets[2] = {&vz::img::kPlainLoops, &vz::img::kSse2Loops};
    for (int k = 0; k < (__builtin_cpu_supports("sse2") ? 2 : 1); ++k) {
        SCOPED_TRACE(k ? "SSE2 loops" : "plain loops");
        const vz::img::PixelLoops* before = vz::img::use_loops(sets[k]);
        body();
        vz::img::use_loops(before);
    }
}

TEST(ImgEffects, PerPixelTables) {
    with_each_loops([] {
        static const struct {
            const char* name;
            uint32_t (*apply)(HBITMAP);
            uint32_t want[7];
        } cases[] = {
            {"lightdark +100", [](HBITMAP b) { return IMG_LIGHTDARK(b, 100); },
             {0x00000000u, 0xFF748494u, 0xFFFFFFFFu & 0x80FFFFFFu, 0x00123456u, 0xFEFFFFFFu, 0xFFFFFFFFu, 0x01646464u}},
            {"lightdark -32", [](HBITMAP b) { return IMG_LIGHTDARK(b, -32); },
             {0x00000000u, 0xFF000010u, 0x80D0C0B0u, 0x00123456u, 0xFEDEDEDEu, 0xFFDFDFDFu, 0x01000000u}},
            {"apply_ld 50", [](HBITMAP b) { return IMG_APPLY_LD(b, 50); },  // + 127, alpha 255 only
             {0x00000000u, 0xFF8F9FAFu, 0x80F0E0D0u, 0x00123456u, 0xFEFEFEFEu, 0xFFFFFFFFu, 0x01000000u}},
            {"apply_ld -250", [](HBITMAP b) { return IMG_APPLY_LD(b, -250); },  // -100: -255
             {0x00000000u, 0xFF000000u, 0x80F0E0D0u, 0x00123456u, 0xFEFEFEFEu, 0xFF000000u, 0x01000000u}},
            {"apply_ld -1", [](HBITMAP b) { return IMG_APPLY_LD(b, -1); },  // -255 / 100 = -2 toward zero
             {0x00000000u, 0xFF0E1E2Eu, 0x80F0E0D0u, 0x00123456u, 0xFEFEFEFEu, 0xFFFDFDFDu, 0x01000000u}},
            {"inverse", [](HBITMAP b) { return IMG_APPLY_INVERSE(b); },
             {0x00000000u, 0xFFEFDFCFu, 0x80F0E0D0u, 0x00123456u, 0xFEFEFEFEu, 0xFF000000u, 0x01000000u}},
            {"setcolor", [](HBITMAP b) { IMG_SETCOLOR(b, 0x12ABCDEFu); return 0u; },
             {0x00000000u, 0x12ABCDEFu, 0x12ABCDEFu, 0x00123456u, 0x12ABCDEFu, 0x12ABCDEFu, 0x12ABCDEFu}},
            {"premul32", [](HBITMAP b) { IMG_PREMUL32(b); return 0u; },
             {0xFF000000u, 0xFF102030u, 0xFFF0E0D0u, 0xFF123456u, 0xFFFEFEFEu, 0x00000000u, 0xFF000000u}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            Bitmap b(7, 1);
            for (int i = 0; i < 7; ++i) b.bits[i] = kInput[i];
            ASSERT_EQ(c.apply(b.handle), 0u);
            for (int i = 0; i < 7; ++i) EXPECT_EQ(b.bits[i], c.want[i]) << i << " " << std::hex << b.bits[i];
        }
    });
}

TEST(ImgEffects, Masks) {
    with_each_loops([] {
        const uint8_t mask[7] = {0x80, 0xFF, 0, 0x40, 0x01, 0, 0x10};
        Bitmap b(7, 1);
        for (int i = 0; i < 7; ++i) b.bits[i] = kInput[i];
        ASSERT_EQ(IMG_APPLY_DROPSHADOW(b.handle, mask), 0u);
        // Only pixels exactly 0 take the shadow: not even a transparent one with colour bits.
        const uint32_t shadow[7] = {0x80000000u, 0xFF102030u, 0x80F0E0D0u, 0x00123456u,
                                    0xFEFEFEFEu, 0xFFFFFFFFu, 0x01000000u};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(b.bits[i], shadow[i]) << i;

        ASSERT_EQ(IMG_APPLY_OUTLINE(b.handle, mask, 0xFF00FF00u), 0u);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(b.bits[i], mask[i] ? 0xFF00FF00u : shadow[i]) << i;

        EXPECT_EQ(IMG_APPLY_DROPSHADOW(b.handle, nullptr), 87u);
        EXPECT_EQ(IMG_APPLY_OUTLINE(b.handle, reinterpret_cast<uint8_t*>(0x99), 0), 87u);
        EXPECT_EQ(IMG_APPLY_DROPSHADOW(nullptr, mask), 87u);
        EXPECT_EQ(IMG_APPLY_DROPSHADOW(b.handle, static_cast<uint8_t*>(vztest::unreadable_address())), VZ_E_FAULT);
        EXPECT_EQ(IMG_APPLY_OUTLINE(b.handle, static_cast<uint8_t*>(vztest::unreadable_address()), 0), VZ_E_FAULT);
    });
}

TEST(ImgEffects, Refusals) {
    Bitmap b(2, 2), b24(2, 2, 24);
    for (int i = 0; i < 4; ++i) b.bits[i] = 0xFF808080u;
    for (int32_t amount : {0, 256, -256, 100000})
        EXPECT_EQ(IMG_LIGHTDARK(b.handle, amount), 87u) << amount;
    for (HBITMAP h : {static_cast<HBITMAP>(nullptr), b24.handle}) {
        EXPECT_EQ(IMG_LIGHTDARK(h, 1), 87u);
        EXPECT_EQ(IMG_APPLY_LD(h, 1), 87u);
        EXPECT_EQ(IMG_APPLY_INVERSE(h), 87u);
        IMG_SETCOLOR(h, 0xFFFFFFFFu);
        IMG_PREMUL32(h);
    }
    EXPECT_EQ(IMG_APPLY_LD(b.handle, 0), 0u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.bits[i], 0xFF808080u);
}

}  // namespace
