// Glyph lookup: UNI_GETGLYPHINDEX over the format 4 and the format 12 map of
// real fonts, against the platform's GetGlyphIndicesW for the same code
// points (every code point of the basic plane but the surrogates), called
// once per code point and once for all of them.
#include <stdio.h>
#include <string.h>
#include <vezare/vezare.h>

#include <vector>

#include "../lib/uni/uni_int.h"

namespace {

double now() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(freq.QuadPart);
}

volatile uint32_t g_sink;

// Lookups per second of one pass of work over n code points, repeated for
// about a fifth of a second.
template <class F> double rate(size_t n, F&& pass) {
    pass();  // warm up
    int rounds = 0;
    double start = now(), elapsed;
    do {
        pass();
        ++rounds;
        elapsed = now() - start;
    } while (elapsed < 0.2);
    return double(n) * rounds / elapsed;
}

std::vector<uint8_t> cmap_of(HDC dc) {
    const uint32_t tag = vz::uni::table_tag("cmap");
    DWORD size = GetFontData(dc, tag, 0, nullptr, 0);
    if (size == GDI_ERROR) return {};
    std::vector<uint8_t> b(size);
    if (GetFontData(dc, tag, 0, b.data(), size) != size) return {};
    return b;
}

void bench_face(const char* face) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, 0, face);
    HGDIOBJ old = SelectObject(dc, font);
    char got[LF_FACESIZE] = {};
    GetTextFaceA(dc, LF_FACESIZE, got);
    std::vector<uint8_t> cmap = cmap_of(dc);
    if (strcmp(got, face) != 0 || cmap.empty()) {
        printf("%-22s not installed\n", face);
    } else {
        std::vector<wchar_t> cps;
        for (uint32_t cp = 0; cp <= 0xFFFF; ++cp)
            if (cp < 0xD800 || cp > 0xDFFF) cps.push_back(wchar_t(cp));
        std::vector<WORD> out(cps.size());
        const size_t n = cps.size();

        double single = rate(n, [&] {
            for (size_t i = 0; i < n; ++i) GetGlyphIndicesW(dc, &cps[i], 1, &out[i], GGI_MARK_NONEXISTING_GLYPHS);
        });
        double batch = rate(n, [&] { GetGlyphIndicesW(dc, cps.data(), int(n), out.data(), GGI_MARK_NONEXISTING_GLYPHS); });
        printf("%-22s GetGlyphIndicesW   %8.2f M/s one call each, %8.2f M/s in one call\n", face, single / 1e6,
               batch / 1e6);
        for (uint32_t format : {4u, 12u}) {
            UNI_FONT f = {};
            f.format = format;
            f.map = vz::uni::load_subtable(cmap.data(), uint32_t(cmap.size()), format);
            if (!f.map) {
                printf("%-22s format %-2u           none\n", face, format);
                continue;
            }
            double lib = rate(n, [&] {
                uint32_t sum = 0, glyph = 0;
                for (size_t i = 0; i < n; ++i)
                    if (UNI_GETGLYPHINDEX(&f, cps[i], &glyph) == 0) sum += glyph;
                g_sink = sum;
            });
            uint32_t segments = format == 4 ? static_cast<const uint16_t*>(f.map)[3] / 2
                                            : static_cast<const uint32_t*>(f.map)[3];
            printf("%-22s format %-2u (%5u %s) %8.2f M/s   ratio %6.2f x one call each, %6.2f x one call\n", face,
                   format, segments, format == 4 ? "segs " : "groups", lib / 1e6, lib / single, lib / batch);
            MEM_MFREE(0, f.map);
        }
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

}  // namespace

int main() {
    printf("lookups per second over the %u code points of the basic plane (M/s = millions)\n", 0x10000u - 0x800u);
    for (const char* face : {"WenQuanYi Micro Hei", "DejaVu Sans", "Microsoft YaHei", "Segoe UI"}) bench_face(face);
    return 0;
}
