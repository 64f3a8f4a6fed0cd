// 32-bit bitmap throughput: fill, key-colour conversion and icon flattening,
// each against the straightforward GDI way of getting the same picture
// (FillRect and PatBlt, TransparentBlt, DrawIconEx onto a filled DIB) on the
// same sizes in the same run. Prints megapixels per second of each and the
// library's speed as a multiple of the baseline's (higher is better).
#include <vezare/vezare.h>

#include <stdio.h>

#include <vector>

#include "bench.h"

namespace {

void row(const char* name, double pixels, double t_lib, double t_base) {
    printf("%-40s %10.1f MP/s %10.1f MP/s %8.2fx\n", name, pixels / t_lib / 1e6, pixels / t_base / 1e6,
           t_base / t_lib);
    fflush(stdout);
}

// Best of interleaved rounds for both, as bench::compare does, without its row.
template <class F, class G> void measure(const char* name, double pixels, F&& f, G&& g, int reps) {
    double tf = 1e30, tg = 1e30;
    for (int r = 0; r < 7; ++r) {
        double a = bench::best_time(f, reps, 1), b = bench::best_time(g, reps, 1);
        if (a < tf) tf = a;
        if (b < tg) tg = b;
    }
    row(name, pixels, tf, tg);
}

// A picture on a key colour: stripes of three colours, a third of it key.
HBITMAP keyed(int w, int h) {
    uint32_t* px;
    HBITMAP b = IMG_CREATEBMP32(w, h, reinterpret_cast<void**>(&px));
    for (int i = 0; i < w * h; ++i) px[i] = (i / 7) % 3 == 0 ? 0x00FF00FFu : 0x00102030u * uint32_t(1 + i % 5);
    return b;
}

HICON make_icon(int size) {
    uint32_t* px;
    HBITMAP colour = IMG_CREATEBMP32(size, size, reinterpret_cast<void**>(&px));
    for (int i = 0; i < size * size; ++i) px[i] = 0x00336699u + uint32_t(i % 251);
    std::vector<uint8_t> mask(size_t((size + 15) / 16 * 2) * size_t(size));
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = uint8_t(i * 29);
    HBITMAP m = CreateBitmap(size, size, 1, 1, mask.data());
    ICONINFO ii = {TRUE, 0, 0, m, colour};
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(m);
    DeleteObject(colour);
    return icon;
}

}  // namespace

int main() {
    LIB_VEZARE_INIT(GetModuleHandleW(nullptr));
    printf("%-40s %15s %15s %9s\n", "case", "library", "baseline", "speed");
    static const struct {
        int w, h;
    } sizes[] = {{32, 32}, {256, 256}, {1024, 768}};
    for (const auto& s : sizes) {
        double pixels = double(s.w) * s.h;
        int reps = s.w * s.h >= 1 << 18 ? 20 : 2000;
        char name[64];

        HBITMAP dst = IMG_CREATEBMP32(s.w, s.h, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, dst);
        HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
        RECT all = {0, 0, s.w, s.h};
        snprintf(name, sizeof name, "fill %dx%d vs FillRect", s.w, s.h);
        measure(name, pixels, [&] { bench::keep(IMG_FILLBMP32(dst, 0xFF1E140Au)); },
                [&] { FillRect(dc, &all, brush); GdiFlush(); }, reps);
        HGDIOBJ ob = SelectObject(dc, brush);
        snprintf(name, sizeof name, "fill %dx%d vs PatBlt", s.w, s.h);
        measure(name, pixels, [&] { bench::keep(IMG_FILLBMP32(dst, 0xFF1E140Au)); },
                [&] { PatBlt(dc, 0, 0, s.w, s.h, PATCOPY); GdiFlush(); }, reps);
        SelectObject(dc, ob);

        // Key colour: a new bitmap with the key transparent, against copying
        // the picture without its key colour.
        HBITMAP src = keyed(s.w, s.h);
        HDC sdc = CreateCompatibleDC(nullptr);
        HGDIOBJ sold = SelectObject(sdc, src);
        HMODULE msimg = LoadLibraryA("MSIMG32.DLL");
        auto tblt = reinterpret_cast<BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT)>(
            reinterpret_cast<void*>(GetProcAddress(msimg, "TransparentBlt")));
        SelectObject(sdc, sold);
        snprintf(name, sizeof name, "key conversion %dx%d vs TransparentBlt", s.w, s.h);
        if (tblt) {
            measure(name, pixels, [&] { DeleteObject(IMG_CONVERTALPHA(src, 0x00FF00FF)); },
                    [&] {
                        HGDIOBJ o = SelectObject(sdc, src);
                        tblt(dc, 0, 0, s.w, s.h, sdc, 0, 0, s.w, s.h, RGB(255, 0, 255));
                        GdiFlush();
                        SelectObject(sdc, o);
                    },
                    reps);
        }
        DeleteDC(sdc);
        DeleteObject(src);
        if (msimg) FreeLibrary(msimg);

        // Icon flattening against filling a DIB and drawing the icon on it.
        if (s.w == s.h && s.w <= 256) {
            HICON icon = make_icon(s.w);
            snprintf(name, sizeof name, "icon flattening %dx%d vs DrawIconEx", s.w, s.h);
            measure(name, pixels,
                    [&] {
                        HBITMAP out = nullptr;
                        IMG_HICONTOHBMP(icon, 0x00FF00FF, &out);
                        DeleteObject(out);
                    },
                    [&] {
                        HBITMAP b = IMG_CREATEBMP32(s.w, s.h, nullptr);
                        HDC idc = CreateCompatibleDC(nullptr);
                        HGDIOBJ o = SelectObject(idc, b);
                        RECT r = {0, 0, s.w, s.h};
                        FillRect(idc, &r, brush);
                        DrawIconEx(idc, 0, 0, icon, s.w, s.h, 0, nullptr, DI_NORMAL);
                        SelectObject(idc, o);
                        DeleteDC(idc);
                        DeleteObject(b);
                    },
                    reps / 4 + 1);
            DestroyIcon(icon);
        }
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(dst);
    }
    LIB_VEZARE_UNINIT();
    return 0;
}
