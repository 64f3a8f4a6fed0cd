// Blending and pixel effects in megapixels per second: the software blend
// (ALP_ALPHABLEND with the system path switched off), ALP_DIB2DIB, the
// gradient, the bevel and the shadow, each against the platform's AlphaBlend
// or GradientFill on the same bitmaps in the same run; then every SSE2 pixel
// loop against its plain loop. "speed" is the library's rate over the
// baseline's (higher is better).
#include <vezare/vezare.h>

#include <stdio.h>

#include <random>
#include <vector>

#include "bench.h"
#include "img/img_int.h"
#include "core/scan.h"
#include "img/px.h"

namespace {

// Runs f (the library) and g (the baseline) alternately for seven rounds, keeping each side's best
// per-call time, so both see the same machine state. It prints megapixels per second as pixels /
// time / 1e6, and the speed as tg / tf. For example, 1e-3 s for the library against 2e-3 s for the
// baseline prints 2.00x.
template <class F, class G> void measure(const char* name, double pixels, F&& f, G&& g, int reps) {
    double tf = 1e30, tg = 1e30;
    for (int r = 0; r < 7; ++r) {
        double a = bench::best_time(f, reps, 1), b = bench::best_time(g, reps, 1);
        if (a < tf) tf = a;
        if (b < tg) tg = b;
    }
    printf("%-44s %9.1f MP/s %9.1f MP/s %8.2fx\n", name, pixels / tf / 1e6, pixels / tg / 1e6, tg / tf);
    fflush(stdout);
}

// A premultiplied picture: a quarter clear, a quarter opaque, the rest
// partly transparent.
HBITMAP picture(int w, int h, uint32_t** bits) {
    // IMG_CREATEBMP32 hands back the bitmap's pixel memory through bits, and the loop below writes
    // all w * h pixels straight into it.
    HBITMAP b = IMG_CREATEBMP32(w, h, reinterpret_cast<void**>(bits));
    // The generator is seeded with 1 on every call, so the source and the destination of one size
    // get identical pixels.
    std::mt19937 rng(1);
    for (int i = 0; i < w * h; ++i) {
        // The index modulo 4 picks the alpha: 0 gives clear, 1 gives opaque, and 2 or 3 give a
        // random byte.
        uint32_t a = i % 4 == 0 ? 0 : i % 4 == 1 ? 255 : rng() & 255, p = a << 24;
        // Each colour channel is drawn from 0..a, so it never exceeds alpha and the pixel stays
        // premultiplied. For example, a = 128 gives each channel rng() % 129, and a = 0 leaves all
        // channels 0.
        for (int s = 0; s < 24; s += 8) p |= (a ? rng() % (a + 1) : 0) << s;
        (*bits)[i] = p;
    }
    return b;
}

using AlphaBlendFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
using GradientFillFn = BOOL(WINAPI*)(HDC, TRIVERTEX*, ULONG, void*, ULONG, ULONG);

}  // namespace

int main() {
    LIB_VEZARE_INIT(GetModuleHandleW(nullptr));
    // MSIMG32 is loaded at run time. If either export is not found, the run ends with 1 before the
    // flags are touched or anything is timed.
    HMODULE msimg = LoadLibraryA("MSIMG32.DLL");
    auto alpha_blend = reinterpret_cast<AlphaBlendFn>(reinterpret_cast<void*>(GetProcAddress(msimg, "AlphaBlend")));
    auto gradient_fill =
        reinterpret_cast<GradientFillFn>(reinterpret_cast<void*>(GetProcAddress(msimg, "GradientFill")));
    if (!alpha_blend || !gradient_fill) {
        printf("the platform's AlphaBlend and GradientFill are not here\n");
        return 1;
    }
    // The flags are saved here and restored after all cases. Clearing ALP_STATE_SYSTEM makes
    // ALP_ALPHABLEND take the software path.
    uint32_t flags = vz::img::alp_flags();
    vz::img::alp_set_flags(flags & ~ALP_STATE_SYSTEM);  // the software blend throughout
    printf("%-44s %14s %14s %9s\n", "case", "library", "baseline", "speed");
    static const struct {
        int w, h;
    } sizes[] = {{16, 16}, {64, 64}, {256, 256}, {1024, 768}};
    for (const auto& s : sizes) {
        double px = double(s.w) * s.h;
        // The repetitions shrink as the bitmap grows, to keep the rounds of similar length.
        // 1024x768 is over 100,000 pixels and gets 10; 64x64 and 256x256 are over 1,000 and get
        // 400; 16x16, at 256 pixels, gets 4000.
        int reps = s.w * s.h > 100000 ? 10 : s.w * s.h > 1000 ? 400 : 4000;
        char name[80];
        uint32_t *src_bits, *dst_bits;
        HBITMAP src = picture(s.w, s.h, &src_bits);
        HBITMAP dst = picture(s.w, s.h, &dst_bits);
        HDC sdc = CreateCompatibleDC(nullptr), ddc = CreateCompatibleDC(nullptr);
        HGDIOBJ sold = SelectObject(sdc, src), dold = SelectObject(ddc, dst);
        for (uint32_t alpha : {255u, 128u}) {
            // The constant alpha given to AlphaBlend equals the alpha passed to ALP_ALPHABLEND,
            // and AC_SRC_ALPHA makes it use per-pixel alpha as well.
            BLENDFUNCTION bf = {AC_SRC_OVER, 0, BYTE(alpha), AC_SRC_ALPHA};
            snprintf(name, sizeof name, "software blend %dx%d a=%u vs AlphaBlend", s.w, s.h, alpha);
            // The library selects the source itself: it must not be selected elsewhere.
            SelectObject(sdc, sold);
            measure(name, px, [&] { ALP_ALPHABLEND(ddc, 0, 0, s.w, s.h, src, 0, 0, s.w, s.h, alpha); },
                    [&] {
                        // The baseline selects src only around its own call and then puts the
                        // previous object back, so the library call in the next round finds src
                        // unselected.
                        HGDIOBJ o = SelectObject(sdc, src);
                        alpha_blend(ddc, 0, 0, s.w, s.h, sdc, 0, 0, s.w, s.h, bf);
                        // GdiFlush makes any batched GDI work finish inside the timed span rather
                        // than leaking into the next measurement.
                        GdiFlush();
                        SelectObject(sdc, o);
                    },
                    reps);
        }
        // The DIB copy, the bevel and the shadow are timed against an opaque AlphaBlend of the
        // whole bitmap. That gives a reference rate, not the same work.
        BLENDFUNCTION opaque = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        snprintf(name, sizeof name, "ALP_DIB2DIB %dx%d vs AlphaBlend", s.w, s.h);
        measure(name, px, [&] { ALP_DIB2DIB(src, 0, 0, dst, 0, 0, s.w, s.h); },
                [&] {
                    HGDIOBJ o = SelectObject(sdc, src);
                    alpha_blend(ddc, 0, 0, s.w, s.h, sdc, 0, 0, s.w, s.h, opaque);
                    GdiFlush();
                    SelectObject(sdc, o);
                },
                reps);
        for (int vertical = 0; vertical < 2; ++vertical) {
            snprintf(name, sizeof name, "gradient %s %dx%d vs GradientFill", vertical ? "rows" : "columns", s.w,
                     s.h);
            // The TRIVERTEX colours are 16 bits per channel. The two vertices sit at (0,0) and
            // (w,h), and GRADIENT_RECT {0,1} joins them, so the fill covers the whole bitmap in
            // the direction vertical selects on both sides.
            TRIVERTEX v[2] = {{0, 0, 0xFF00, 0x2000, 0x1000, 0xFF00},
                              {s.w, s.h, 0x1000, 0x8000, 0xFF00, 0x8000}};
            GRADIENT_RECT gr = {0, 1};
            measure(name, px, [&] { IMG_GRADIENT(dst, 0xFF1020FFu, 0x80FF8010u, 0, 100, vertical); },
                    [&] {
                        gradient_fill(ddc, v, 2, &gr, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
                        GdiFlush();
                    },
                    reps);
        }
        IMG_CELL cell = {dst, 0, 0, s.w, s.h};
        snprintf(name, sizeof name, "bevel 6 %dx%d vs AlphaBlend", s.w, s.h);
        measure(name, px, [&] { IMG_BEVEL(&cell, 6, 500); },
                [&] {
                    HGDIOBJ o = SelectObject(sdc, src);
                    alpha_blend(ddc, 0, 0, s.w, s.h, sdc, 0, 0, s.w, s.h, opaque);
                    GdiFlush();
                    SelectObject(sdc, o);
                },
                reps);
        std::vector<uint8_t> mask(size_t(s.w) * s.h);
        // Two of every three mask bytes are 0x80 and every third is 0.
        for (size_t i = 0; i < mask.size(); ++i) mask[i] = uint8_t(i % 3 ? 0x80 : 0);
        snprintf(name, sizeof name, "shadow %dx%d vs AlphaBlend", s.w, s.h);
        measure(name, px, [&] { IMG_APPLY_DROPSHADOW(dst, mask.data()); },
                [&] {
                    HGDIOBJ o = SelectObject(sdc, src);
                    alpha_blend(ddc, 0, 0, s.w, s.h, sdc, 0, 0, s.w, s.h, opaque);
                    GdiFlush();
                    SelectObject(sdc, o);
                },
                reps);
        // The original objects are put back before the DCs and bitmaps are deleted, because a
        // bitmap still selected into a DC should not be deleted.
        SelectObject(sdc, sold);
        SelectObject(ddc, dold);
        DeleteDC(sdc);
        DeleteDC(ddc);
        DeleteObject(src);
        DeleteObject(dst);
    }

    // The SSE2 loops against the plain loops on the same pixels.
    if (vz::cpu_sse2()) {
        printf("\n%-44s %14s %14s %9s\n", "loop (1024x768)", "SSE2", "plain", "speed");
        const size_t n = 1024 * 768;
        std::vector<uint32_t> a(n), s(n);
        std::vector<uint8_t> m(n);
        std::mt19937 rng(3);
        for (size_t i = 0; i < n; ++i) {
            s[i] = rng();
            // Seed 3 fixes the data. Every fifth destination pixel and every third mask byte is
            // zero, so the loops meet clear pixels and empty mask entries.
            a[i] = i % 5 ? rng() : 0;
            m[i] = i % 3 ? uint8_t(rng()) : 0;
        }
        // f and p are the two tables of the same loops. Each pair gets the same arguments on the
        // same vectors, with 20 calls per round.
        const auto &f = vz::img::kSse2Loops, &p = vz::img::kPlainLoops;
        double np = double(n);
        measure("fill", np, [&] { f.fill(a.data(), n, 7); }, [&] { p.fill(a.data(), n, 7); }, 20);
        measure("key to alpha", np, [&] { f.key_to_alpha(a.data(), n, 5); }, [&] { p.key_to_alpha(a.data(), n, 5); }, 20);
        measure("icon flattening", np, [&] { f.flatten_icon(a.data(), s.data(), n, 5); },
                [&] { p.flatten_icon(a.data(), s.data(), n, 5); }, 20);
        measure("blend a=255", np, [&] { f.blend(a.data(), s.data(), n, 255); },
                [&] { p.blend(a.data(), s.data(), n, 255); }, 20);
        measure("blend a=128", np, [&] { f.blend(a.data(), s.data(), n, 128); },
                [&] { p.blend(a.data(), s.data(), n, 128); }, 20);
        measure("bitmap over bitmap", np, [&] { f.over(a.data(), s.data(), n); }, [&] { p.over(a.data(), s.data(), n); },
                20);
        measure("flatten onto colour", np, [&] { f.flatten(a.data(), n, 0x123456); },
                [&] { p.flatten(a.data(), n, 0x123456); }, 20);
        measure("lighten/darken", np, [&] { f.add(a.data(), n, 3, false); }, [&] { p.add(a.data(), n, 3, false); }, 20);
        measure("invert", np, [&] { f.invert(a.data(), n); }, [&] { p.invert(a.data(), n); }, 20);
        measure("set colour", np, [&] { f.set_colour(a.data(), n, 9); }, [&] { p.set_colour(a.data(), n, 9); }, 20);
        measure("white to clear", np, [&] { f.white_clear(a.data(), n); }, [&] { p.white_clear(a.data(), n); }, 20);
        measure("shadow", np, [&] { f.shadow(a.data(), m.data(), n); }, [&] { p.shadow(a.data(), m.data(), n); }, 20);
        measure("outline", np, [&] { f.outline(a.data(), m.data(), n, 1); },
                [&] { p.outline(a.data(), m.data(), n, 1); }, 20);
    }
    // The caller's flags are restored before the library shuts down.
    vz::img::alp_set_flags(flags);
    FreeLibrary(msimg);
    LIB_VEZARE_UNINIT();
    return 0;
}
