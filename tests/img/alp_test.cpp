// Alpha blending: the per-pixel arithmetic as tables (the worked examples,
// saturation, constant alpha 0 and 255, premultiplied edges) and against a
// reference loop on whole bitmaps, the system and the software path drawing
// the same rows, stretching, bitmap-to-bitmap blends, flattening, the image
// drawing operations, refusals, faults and GDI object counts.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <stdio.h>

#include <random>
#include <vector>

#include "core/init.h"
#include "img/img_int.h"
#include "img_pixels.h"
#include "vztest.h"

namespace {

using imgtest::Bitmap;
using imgtest::Counts;

// The software blend of one pixel, written from its definition.
uint32_t ref_blend(uint32_t s, uint32_t d, uint32_t alpha) {
    uint32_t sa = s >> 24;
    if (sa == 0 || alpha == 0) return d;
    uint32_t k = alpha == 255 ? 256 : alpha, a = alpha == 255 ? sa : sa * alpha / 256, out = 0;
    for (int c = 0; c < 3; ++c) {
        uint32_t sc = (s >> (8 * c)) & 255, dc = (d >> (8 * c)) & 255;
        uint32_t sum = sc * k + dc * (255 - a);
        out |= (sum > 65535 ? 65535 : sum) / 256 << (8 * c);
    }
    return out;
}

// A destination bitmap selected into a memory device context.
struct Target {
    Bitmap bmp;
    HDC dc;
    HGDIOBJ old;
    Target(int w, int h) : bmp(w, h), dc(CreateCompatibleDC(nullptr)), old(SelectObject(dc, bmp.handle)) {}
    ~Target() {
        SelectObject(dc, old);
        DeleteDC(dc);
    }
};

class Alp : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ALP_INIT(); }
    void SetUp() override { flags_ = vz::img::alp_flags(); }
    void TearDown() override { vz::img::alp_set_flags(flags_); }
    static void software() { vz::img::alp_set_flags(vz::img::alp_flags() & ~ALP_STATE_SYSTEM); }
    // The system path, also where the screen does not report blending (as
    // under Wine's null display); false when the system cannot blend.
    static bool system_path() {
        if (!vz::img::alp_load_system()) return false;
        vz::img::alp_set_flags(vz::img::alp_flags() | ALP_STATE_SCREEN | ALP_STATE_SYSTEM);
        return true;
    }
    uint32_t flags_;
};

TEST_F(Alp, InitOnceAndState) {
    uint32_t f = ALP_INIT();
    EXPECT_EQ(ALP_INIT(), f);  // a second call changes nothing
    EXPECT_TRUE(f & ALP_STATE_READY);
    EXPECT_EQ((f & ALP_STATE_MMX) != 0, IsProcessorFeaturePresent(PF_MMX_INSTRUCTIONS_AVAILABLE) != 0);
    if (f & ALP_STATE_SYSTEM) EXPECT_TRUE(f & ALP_STATE_SCREEN);

    // Stopping frees the blending module once and forgets the state.
    Bitmap src(1, 1);
    Target dst(1, 1);
    vz::img::alp_load_system();
    EXPECT_NE(ALP_UNINIT(), 0u);
    EXPECT_EQ(ALP_UNINIT(), 0u);
    EXPECT_EQ(vz::img::alp_flags(), 0u);
    EXPECT_EQ(ALP_ALPHABLEND(dst.dc, 0, 0, 1, 1, src.handle, 0, 0, 1, 1, 255), 1u);
    EXPECT_EQ(ALP_INIT(), f);
    flags_ = f;
    EXPECT_EQ(ALP_ALPHABLEND(dst.dc, 0, 0, 1, 1, src.handle, 0, 0, 1, 1, 255), 0u);
}

// The library's start-up runs ALP_INIT and IMG_INIT; its shut-down stops both.
TEST_F(Alp, StartedAndStoppedWithTheLibrary) {
    if (vz::init_count()) GTEST_SKIP() << "the library is already started in this process";
    ALP_UNINIT();
    IMG_UNINIT();
    LIB_VEZARE_INIT(GetModuleHandleW(nullptr));
    EXPECT_TRUE(vz::img::alp_flags() & ALP_STATE_READY);
    EXPECT_NE(GetModuleHandleA("GDIPLUS.DLL"), nullptr);
    LIB_VEZARE_UNINIT();
    EXPECT_EQ(vz::img::alp_flags(), 0u);
    EXPECT_EQ(GetModuleHandleA("GDIPLUS.DLL"), nullptr);
    flags_ = ALP_INIT();
}

TEST_F(Alp, SoftwarePixelArithmetic) {
    software();
    static const struct {
        uint32_t s, d, alpha, want;
    } cases[] = {
        {0xFF123456u, 0xFFABCDEFu, 255, 0x00123456u},  // opaque at 255 replaces the colour exactly
        {0x80808080u, 0x00000000u, 255, 0x00808080u},  // (128 x 256 + 0) >> 8 = 128
        {0x80808080u, 0x00FFFFFFu, 255, 0x00FEFEFEu},  // (32768 + 255 x 127) >> 8 = 254
        {0xFF0000FFu, 0x00000000u, 128, 0x0000007Fu},  // blue 255 at 128: (255 x 128) >> 8 = 127
        {0xFFFF0000u, 0x00000000u, 128, 0x007F0000u},  // red likewise
        {0x00FFFFFFu, 0x77102030u, 255, 0x77102030u},  // source alpha 0: untouched, alpha too
        {0x00000000u, 0x12345678u, 77, 0x12345678u},
        {0x10FFFFFFu, 0x00FFFFFFu, 255, 0x00FFFFFFu},  // not premultiplied: the sum saturates
        {0xFFFFFFFFu, 0xFFFFFFFFu, 254, 0x00FFFFFFu},  // 255 x 254 + 255 x 2 = 65280
        {0x01010101u, 0x00FFFFFFu, 255, 0x00FEFEFEu},  // (256 + 255 x 254) >> 8 = 254
        {0x80808080u, 0xFFFFFFFFu, 0, 0xFFFFFFFFu},    // constant 0: nothing at all
        {0xFF000000u, 0x00FFFFFFu, 1, 0x00FEFEFEu},    // a = 0, k = 1: 255 x 255 >> 8
    };
    Bitmap src(1, 1);
    Target dst(1, 1);
    for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        SCOPED_TRACE(i);
        src.bits[0] = cases[i].s;
        dst.bmp.bits[0] = cases[i].d;
        ASSERT_EQ(ALP_ALPHABLEND(dst.dc, 0, 0, 1, 1, src.handle, 0, 0, 1, 1, cases[i].alpha), 0u);
        GdiFlush();
        EXPECT_EQ(dst.bmp.bits[0], cases[i].want) << std::hex << dst.bmp.bits[0];
        EXPECT_EQ(cases[i].want, ref_blend(cases[i].s, cases[i].d, cases[i].alpha));
    }
}

TEST_F(Alp, SoftwareBlendOfWholeBitmapsMatchesTheReference) {
    software();
    std::mt19937 rng(7);
    static const struct {
        int w, h;
    } sizes[] = {{1, 1}, {3, 7}, {17, 5}, {1000, 3}};
    for (const auto& sz : sizes)
        for (uint32_t alpha : {255u, 128u, 1u, 200u}) {
            SCOPED_TRACE(testing::Message() << sz.w << "x" << sz.h << " alpha " << alpha);
            Bitmap src(sz.w, sz.h);
            Target dst(sz.w, sz.h);
            std::vector<uint32_t> want(size_t(sz.w) * sz.h);
            for (size_t i = 0; i < want.size(); ++i) {
                uint32_t a = rng() % 4 == 0 ? 0 : rng() % 4 == 0 ? 255 : rng() & 255, p = a << 24;
                for (int c = 0; c < 3; ++c) p |= (rng() % (a + 1)) << (8 * c);
                src.bits[i] = p;
                dst.bmp.bits[i] = rng();
                want[i] = ref_blend(src.bits[i], dst.bmp.bits[i], alpha);
            }
            ASSERT_EQ(ALP_ALPHABLEND(dst.dc, 0, 0, sz.w, sz.h, src.handle, 0, 0, sz.w, sz.h, alpha), 0u);
            GdiFlush();
            for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(dst.bmp.bits[i], want[i]) << i;
        }
}

// The software blend reaches the destination's pixels directly where it can
// (a memory device context holding a 32-bit section, plain coordinates, the
// rectangle visible) and through a work bitmap otherwise: a viewport offset,
// a clip of several rectangles, a clip that hides part of the rectangle, a
// device bitmap. Every way gives the reference's pixels, and hidden pixels
// stay as they were.
TEST_F(Alp, SoftwareBlendReachesEveryDestination) {
    software();
    const int w = 9, h = 5;
    std::mt19937 rng(11);
    Bitmap src(w, h);
    std::vector<uint32_t> under(size_t(w) * h);
    for (size_t i = 0; i < under.size(); ++i) {
        uint32_t a = rng() % 3 == 0 ? 0 : rng() & 255, p = a << 24;
        for (int c = 0; c < 3; ++c) p |= (rng() % (a + 1)) << (8 * c);
        src.bits[i] = p;
        under[i] = rng() & 0x00FFFFFFu;
    }
    enum Way { kDirect, kOffset, kTwoRectangles, kPartlyHidden, kDeviceBitmap, kTopDown, kTopDownClipped };
    for (Way way : {kDirect, kOffset, kTwoRectangles, kPartlyHidden, kDeviceBitmap, kTopDown, kTopDownClipped}) {
        SCOPED_TRACE(int(way));
        Target dst(w + 4, h + 4);
        HBITMAP other = nullptr;
        HGDIOBJ before_other = nullptr;
        if (way == kDeviceBitmap) {
            HDC screen = GetDC(nullptr);
            other = CreateCompatibleBitmap(screen, w + 4, h + 4);
            ReleaseDC(nullptr, screen);
        }
        if (way == kTopDown || way == kTopDownClipped) {
            // A section whose rows run from the top, as a drawing canvas's often do.
            other = vztest::solid_dib(w + 4, h + 4, 0);
        }
        if (other) before_other = SelectObject(dst.dc, other);
        // The destination's pixels: under the rectangle at (2, 1), black around it.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t u = under[size_t(h - 1 - y) * w + x];
                SetPixelV(dst.dc, 2 + x, 1 + y, RGB((u >> 16) & 255, (u >> 8) & 255, u & 255));
            }
        int x0 = 2, y0 = 1;
        if (way == kOffset) {
            SetViewportOrgEx(dst.dc, 2, 1, nullptr);
            x0 = y0 = 0;
        }
        if (way == kTopDownClipped) {
            // The first column clipped away: the rows' direction cannot be probed.
            HRGN r = CreateRectRgn(1, 0, w + 4, h + 4);
            SelectClipRgn(dst.dc, r);
            DeleteObject(r);
        }
        if (way == kTwoRectangles || way == kPartlyHidden) {
            HRGN a = CreateRectRgn(0, 0, w + 4, 3);
            HRGN b = CreateRectRgn(0, 3, way == kPartlyHidden ? 5 : w + 4, h + 4);
            CombineRgn(a, a, b, RGN_OR);
            SelectClipRgn(dst.dc, a);
            DeleteObject(a);
            DeleteObject(b);
        }
        ASSERT_EQ(ALP_ALPHABLEND(dst.dc, x0, y0, w, h, src.handle, 0, 0, w, h, 200), 0u);
        SetViewportOrgEx(dst.dc, 0, 0, nullptr);
        SelectClipRgn(dst.dc, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = size_t(h - 1 - y) * w + x;  // memory index of device (x, y)
                bool hidden = way == kPartlyHidden && 1 + y >= 3 && 2 + x >= 5;
                uint32_t want = hidden ? under[i] : ref_blend(src.bits[i], under[i], 200) & 0xFFFFFF;
                EXPECT_EQ(GetPixel(dst.dc, 2 + x, 1 + y), RGB((want >> 16) & 255, (want >> 8) & 255, want & 255))
                    << x << "," << y;
            }
        if (other) {
            SelectObject(dst.dc, before_other);
            DeleteObject(other);
        }
    }
}

// Rows from the top of the source, on both paths: a 3 x 4 source of opaque
// rows A (top), B, C, D drawn from row 1, two rows high, shows B over C.
TEST_F(Alp, BothPathsDrawTheSameRows) {
    const uint32_t rows[4] = {0xFFA0A0A0u, 0xFFB0B0B0u, 0xFFC0C0C0u, 0xFFD0D0D0u};  // top first
    Bitmap src(3, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) src.bits[(3 - y) * 3 + x] = rows[y];
    std::vector<uint32_t> results[2];
    for (int path = 0; path < 2; ++path) {
        if (path == 1) software();
        else if (!system_path()) continue;
        Target dst(5, 5);
        ASSERT_EQ(ALP_ALPHABLEND(dst.dc, 1, 1, 3, 2, src.handle, 0, 1, 3, 2, 255), 0u);
        GdiFlush();
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                uint32_t want = x >= 1 && x < 4 && (y == 1 || y == 2) ? rows[y] & 0xFFFFFF : 0;
                EXPECT_EQ(dst.bmp.at(x, y) & 0xFFFFFF, want) << "path " << path << " at " << x << "," << y;
                results[path].push_back(dst.bmp.at(x, y) & 0xFFFFFF);
            }
    }
    if (!results[0].empty()) EXPECT_EQ(results[0], results[1]);
    else std::printf("the system path is not available here: software path only\n");
}

// A 32-bit section stored top-down or bottom-up, selected into a memory
// context, read and written by device rows (0 the top).
struct Section : vztest::Dib {
    HBITMAP handle;
    Section(int w, int h, bool top_down_rows) : Dib(w, h, 0, top_down_rows), handle(bitmap) {}
    uint32_t& at(int x, int y) { return pixel(x, y); }
    // Lets go of the context, so that the section can be selected elsewhere.
    void unselect() { SelectObject(dc, old); }
};

// The software blend finds which way a section's rows run whatever its header
// says (the platform may report a top-down section's height as positive) and
// whatever its pixels are: the crafted cases colour the bottom-left pixel as
// the top-left one with its colour bits 0x808080 flipped, the mark a probe
// with one changed value would take for memory row 0 seen at the bottom.
// A 3 x 4 source of opaque rows A (top), B, C, D, drawn from row 1 two rows
// high, shows B over C (stretched to four rows: B, B, C, C).
TEST_F(Alp, RowOrderOfSectionsWhateverTheirPixels) {
    software();
    const uint32_t rows[4] = {0xFFA0A0A0u, 0xFFB0B0B0u, 0xFFC0C0C0u, 0xFFD0D0D0u};  // top first
    const uint32_t kUnder = 0x00102030u;
    static const struct {
        const char* name;
        bool source_top_down, dest_top_down, crafted_source, crafted_dest, stretched;
    } cases[] = {
        {"bottom-up into bottom-up", false, false, false, false, false},
        {"top-down source", true, false, false, false, false},
        {"top-down source, stretched", true, false, false, false, true},
        {"top-down source, crafted", true, false, true, false, false},
        {"top-down source, crafted, stretched", true, false, true, false, true},
        {"bottom-up source, crafted", false, false, true, false, false},
        {"top-down destination", false, true, false, false, false},
        {"top-down destination, crafted", false, true, false, true, false},
        {"bottom-up destination, crafted", false, false, false, true, false},
        {"both top-down and crafted", true, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Section src(3, 4, c.source_top_down), dst(5, 6, c.dest_top_down);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 3; ++x) src.at(x, y) = rows[y];
        if (c.crafted_source) src.at(0, 3) = src.at(0, 0) ^ 0x00808080u;
        src.unselect();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 5; ++x) dst.at(x, y) = kUnder;
        if (c.crafted_dest) dst.at(0, 5) = dst.at(0, 0) ^ 0x00808080u;
        const std::vector<uint32_t> before(dst.bits, dst.bits + 30);
        const int h = c.stretched ? 4 : 2;
        ASSERT_EQ(ALP_ALPHABLEND(dst.dc, 1, 1, 3, h, src.handle, 0, 1, 3, 2, 255), 0u);
        GdiFlush();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 5; ++x) {
                uint32_t want = kUnder;
                if (x >= 1 && x < 4 && y >= 1 && y < 1 + h) want = rows[c.stretched ? 1 + (y - 1) / 2 : y] & 0xFFFFFF;
                if (x == 0) want = before[size_t(c.dest_top_down ? y : 5 - y) * 5];
                EXPECT_EQ(dst.at(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
            }
        EXPECT_EQ(src.at(0, 0), rows[0]) << "the probed pixel is put back";
    }
}

TEST_F(Alp, ConstantZeroLeavesTheDestinationOnBothPaths) {
    Bitmap src(2, 2);
    for (int i = 0; i < 4; ++i) src.bits[i] = 0xFF406080u;
    for (int path = 0; path < 2; ++path) {
        if (path == 1) software();
        else if (!system_path()) continue;
        Target dst(2, 2);
        for (int i = 0; i < 4; ++i) dst.bmp.bits[i] = 0x11C0D0E0u;
        EXPECT_EQ(ALP_ALPHABLEND(dst.dc, 0, 0, 2, 2, src.handle, 0, 0, 2, 2, 0), 0u);
        GdiFlush();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(dst.bmp.bits[i], 0x11C0D0E0u) << path;
    }
}

TEST_F(Alp, SoftwareStretchKeepsAlpha) {
    software();
    // 2 x 2 source (memory order: bottom-left, bottom-right, top-left, top-right).
    const uint32_t q[4] = {0xFF0000FFu, 0x00000000u, 0x80800000u, 0xFF00FF00u};
    Bitmap src(2, 2);
    for (int i = 0; i < 4; ++i) src.bits[i] = q[i];
    Target dst(4, 4);
    for (int i = 0; i < 16; ++i) dst.bmp.bits[i] = 0x00FFFFFFu;
    ASSERT_EQ(ALP_ALPHABLEND(dst.dc, 0, 0, 4, 4, src.handle, 0, 0, 2, 2, 255), 0u);
    GdiFlush();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint32_t s = q[(y < 2 ? 2 : 0) + x / 2];
            EXPECT_EQ(dst.bmp.at(x, y), ref_blend(s, 0x00FFFFFFu, 255)) << x << "," << y;
        }
}

TEST_F(Alp, RefusalsAndNoLeaks) {
    Bitmap src(4, 4), b24(4, 4, 24);
    Target dst(4, 4);
    Counts before;
    HDC screen = GetDC(nullptr);
    HBITMAP ddb = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    static const struct {
        int x, y, w, h, sx, sy, sw, sh;
        uint32_t alpha, want;
    } cases[] = {
        {0, 0, 0, 4, 0, 0, 4, 4, 255, 6},     // empty destination
        {0, 0, 4, 0, 0, 0, 4, 4, 255, 6},
        {0, 0, -4, 4, 0, 0, 4, 4, 255, 87},   // negative size
        {0, 0, 4, 4, 0, 0, 4, 4, 256, 87},    // constant above 255
        {0, 0, 4, 4, 1, 0, 4, 4, 255, 87},    // source rectangle leaves the bitmap
        {0, 0, 4, 4, 0, 3, 4, 2, 255, 87},
        {0, 0, 4, 4, -1, 0, 2, 2, 255, 87},
        {0, 0, 4, 4, 0, 0, 0, 4, 255, 87},
        {0, 0, 4, 4, 0, 0, 0x7FFFFFFF, 4, 255, 87},
    };
    for (int path = 0; path < 2; ++path) {
        if (path == 1) software();
        else if (!system_path()) continue;
        for (int cycle = 0; cycle < 20; ++cycle) {
            for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
                SCOPED_TRACE(i);
                const auto& c = cases[i];
                ASSERT_EQ(ALP_ALPHABLEND(dst.dc, c.x, c.y, c.w, c.h, src.handle, c.sx, c.sy, c.sw, c.sh, c.alpha),
                          c.want);
            }
            ASSERT_EQ(ALP_ALPHABLEND(dst.dc, 0, 0, 4, 4, nullptr, 0, 0, 4, 4, 255), 6u);
            ASSERT_EQ(ALP_ALPHABLEND(dst.dc, 0, 0, 4, 4, src.handle, 0, 0, 4, 4, 255), 0u);
            ASSERT_EQ(ALP_ALPHABLEND(dst.dc, 0, 0, 8, 8, src.handle, 0, 0, 4, 4, 255), 0u);
        }
    }
    // In software the source must be a 32-bit section.
    EXPECT_EQ(ALP_ALPHABLEND(dst.dc, 0, 0, 4, 4, ddb, 0, 0, 4, 4, 255), 6u);
    EXPECT_EQ(ALP_ALPHABLEND(dst.dc, 0, 0, 4, 4, b24.handle, 0, 0, 4, 4, 255), 87u);
    vz::img::alp_set_flags(0);
    EXPECT_EQ(ALP_ALPHABLEND(dst.dc, 0, 0, 4, 4, src.handle, 0, 0, 4, 4, 255), 1u);  // before ALP_INIT
    vz::img::alp_set_flags(flags_);
    DeleteObject(ddb);
    before.expect_same();
}

TEST_F(Alp, DibToDib) {
    static const struct {
        uint32_t s, d, want;
    } cases[] = {
        {0x00FFFFFFu, 0x12345678u, 0x12345678u},  // source alpha 0: kept
        {0xFF102030u, 0x12345678u, 0xFF102030u},  // 255: copied, alpha kept
        {0x80808080u, 0xFFFFFFFFu, 0x00FEFEFEu},  // 128 + (255 x 127 >> 8) = 254
        {0x80FFFFFFu, 0xFFFFFFFFu, 0x00FFFFFFu},  // 255 + 126 clamps at 255
        {0x80404040u, 0xFF808080u, 0x007F7F7Fu},  // 64 + (128 x 127 >> 8) = 127, alpha 0
        {0x01010101u, 0x00000000u, 0x00010101u},
    };
    Bitmap src(1, 1), dst(1, 1);
    for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        SCOPED_TRACE(i);
        src.bits[0] = cases[i].s;
        dst.bits[0] = cases[i].d;
        ASSERT_EQ(ALP_DIB2DIB(src.handle, 0, 0, dst.handle, 0, 0, 1, 1), 0u);
        EXPECT_EQ(dst.bits[0], cases[i].want) << std::hex << dst.bits[0];
    }
    // Rectangles in memory rows: source (1, 2) 2 x 1 to destination (0, 1).
    Bitmap s(3, 3), d(3, 3);
    for (int i = 0; i < 9; ++i) s.bits[i] = 0xFF000000u | uint32_t(i);
    ASSERT_EQ(ALP_DIB2DIB(s.handle, 1, 2, d.handle, 0, 1, 2, 1), 0u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(d.bits[i], i == 3 ? s.bits[7] : i == 4 ? s.bits[8] : 0u) << i;

    Counts before;
    Bitmap b24(3, 3, 24);
    HDC screen = GetDC(nullptr);
    HBITMAP ddb = CreateCompatibleBitmap(screen, 3, 3);
    ReleaseDC(nullptr, screen);
    static const struct {
        int sx, sy, dx, dy, w, h;
        uint32_t want;
    } bad[] = {{0, 0, 0, 0, -1, 1, 87}, {2, 0, 0, 0, 2, 1, 87}, {0, 0, 0, 3, 1, 1, 87},
               {-1, 0, 0, 0, 1, 1, 87}, {0, 0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 3, 3, 0}};
    for (size_t i = 0; i < sizeof bad / sizeof *bad; ++i) {
        SCOPED_TRACE(i);
        const auto& c = bad[i];
        EXPECT_EQ(ALP_DIB2DIB(s.handle, c.sx, c.sy, d.handle, c.dx, c.dy, c.w, c.h), c.want);
    }
    EXPECT_EQ(ALP_DIB2DIB(nullptr, 0, 0, d.handle, 0, 0, 1, 1), 6u);
    EXPECT_EQ(ALP_DIB2DIB(s.handle, 0, 0, ddb, 0, 0, 1, 1), 6u);
    EXPECT_EQ(ALP_DIB2DIB(s.handle, 0, 0, b24.handle, 0, 0, 1, 1), 87u);
    DeleteObject(ddb);
    DeleteObject(b24.handle);
    b24.handle = nullptr;
    before.expect_same();
}

TEST_F(Alp, FixedColour) {
    const uint32_t bg = 0x00204080u;
    static const struct {
        uint32_t p, want;
    } cases[] = {
        {0x00000000u, 0xFF204080u},  // clear and empty: the background
        {0xFF123456u, 0xFF123456u},  // opaque: kept
        {0x00102030u, 0xFF2F5FAFu},  // clear with colour bits: colour + (bg x 255 >> 8)
        {0x80808080u, 0xFF8F9FBFu},  // 0x80 + (bg x 127 >> 8)
        {0x00FFFFFFu, 0xFFFFFFFFu},  // clamped
    };
    Bitmap b(5, 1);
    for (int i = 0; i < 5; ++i) b.bits[i] = cases[i].p;
    ASSERT_EQ(ALP_FIXEDCOLOR(b.handle, bg), 0u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b.bits[i], cases[i].want) << i << std::hex << " " << b.bits[i];
    Bitmap b24(2, 2, 24);
    EXPECT_EQ(ALP_FIXEDCOLOR(nullptr, bg), 87u);
    EXPECT_EQ(ALP_FIXEDCOLOR(b24.handle, bg), 87u);
}

TEST_F(Alp, DrawingOperations) {
    // 2 x 4 strip: memory row 0 (the bottom) blue, the rest red, all opaque.
    Bitmap strip(2, 4);
    for (int i = 0; i < 8; ++i) strip.bits[i] = i < 2 ? 0xFF0000FFu : 0xFFFF0000u;
    for (int path = 0; path < 2; ++path) {
        if (path == 1) software();
        else if (!system_path()) continue;
        SCOPED_TRACE(path);
        Target dst(6, 6);
        IMG_CELL cell = {strip.handle, 0, 0, 2, 1};  // the bottom row in memory rows
        RECT r = {1, 1, 5, 3};
        ASSERT_EQ(IMG_DRAWALPHA_BMP(dst.dc, &r, &cell, 255), 0u);
        GdiFlush();
        for (int y = 1; y < 3; ++y)
            for (int x = 1; x < 5; ++x) EXPECT_EQ(dst.bmp.at(x, y) & 0xFFFFFF, 0x0000FFu) << x << "," << y;
        EXPECT_EQ(dst.bmp.at(0, 0), 0u);
        EXPECT_EQ(dst.bmp.at(5, 3), 0u);

        RECT all = {0, 0, 6, 6};
        IMG_DRAWBMPA(dst.dc, &all, strip.handle, 255);  // stretched: the bottom rows blue
        GdiFlush();
        EXPECT_EQ(dst.bmp.at(0, 0) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(dst.bmp.at(5, 5) & 0xFFFFFF, 0x0000FFu);
    }
    RECT r = {0, 0, 1, 1};
    Target dst(1, 1);
    IMG_CELL cell = {strip.handle, 0, 0, 1, 1};
    EXPECT_EQ(IMG_DRAWALPHA_BMP(dst.dc, &r, nullptr, 255), 0u);
    EXPECT_EQ(IMG_DRAWALPHA_BMP(dst.dc, &r, reinterpret_cast<IMG_CELL*>(0x10), 255), 87u);
    EXPECT_EQ(IMG_DRAWALPHA_BMP(dst.dc, nullptr, &cell, 255), 87u);
    EXPECT_EQ(IMG_DRAWALPHA_BMP(dst.dc, &r, static_cast<IMG_CELL*>(vztest::unreadable_address()), 255),
              VZ_E_FAULT);
    IMG_DRAWBMPA(dst.dc, nullptr, strip.handle, 255);
    IMG_DRAWBMPA(dst.dc, static_cast<RECT*>(vztest::unreadable_address()), strip.handle, 255);
    IMG_DRAWBMPA(dst.dc, &r, nullptr, 255);
    GdiFlush();
    EXPECT_EQ(dst.bmp.bits[0], 0u);
}

}  // namespace
