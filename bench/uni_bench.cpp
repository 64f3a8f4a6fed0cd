// Glyph lookup: UNI_GETGLYPHINDEX over the format 4 and the format 12 map of
// real fonts, against the platform's GetGlyphIndicesW for the same code
// points (every code point of the basic plane but the surrogates), called
// once per code point and once for all of them. The ratio is library time
// over platform time (below 1: the library is faster).
#include <stdio.h>
#include <string.h>
#include <vezare/vezare.h>

#include <vector>

#include "uni/uni_int.h"
#include "bench.h"

namespace {

// Copies the whole cmap table of the font selected into dc. The first GetFontData call, with no
// buffer, returns the table's size or GDI_ERROR. An empty vector, from either failure or a short
// second read, makes bench_face report the face as not installed.
std::vector<uint8_t> cmap_of(HDC dc) {
    const uint32_t tag = vz::uni::table_tag("cmap");
    DWORD size = GetFontData(dc, tag, 0, nullptr, 0);
    if (size == GDI_ERROR) return {};
    std::vector<uint8_t> b(size);
    if (GetFontData(dc, tag, 0, b.data(), size) != size) return {};
    return b;
}

// OUT_TT_ONLY_PRECIS asks for a TrueType font. GetTextFaceA then gives the face actually selected,
// so a substituted face is reported as not installed rather than measured under the name that was
// asked for.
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
        // Takes all 65536 code points of the basic plane except the 2048 surrogates from 0xD800 to
        // 0xDFFF, which gives 63488 lookups per pass.
        for (uint32_t cp = 0; cp <= 0xFFFF; ++cp)
            if (cp < 0xD800 || cp > 0xDFFF) cps.push_back(wchar_t(cp));
        std::vector<WORD> out(cps.size());
        const int n = int(cps.size());
        auto each = [&] {
            // GGI_MARK_NONEXISTING_GLYPHS makes the platform return 0xFFFF for a code point the
            // font has no glyph for.
            for (int i = 0; i < n; ++i) GetGlyphIndicesW(dc, &cps[i], 1, &out[i], GGI_MARK_NONEXISTING_GLYPHS);
        };
        auto all = [&] { GetGlyphIndicesW(dc, cps.data(), n, out.data(), GGI_MARK_NONEXISTING_GLYPHS); };
        for (uint32_t format : {4u, 12u}) {
            UNI_FONT f = {};
            f.format = format;
            f.map = vz::uni::load_subtable(cmap.data(), uint32_t(cmap.size()), format);
            // A font without a map of this format prints one line, and the loop goes on with the
            // next format.
            if (!f.map) {
                printf("%s: no format %u map\n", face, format);
                continue;
            }
            auto lib = [&] {
                uint32_t sum = 0, glyph = 0;
                // Only lookups that return 0 add their glyph, so the sum depends on every lookup
                // in the pass.
                for (int i = 0; i < n; ++i)
                    if (UNI_GETGLYPHINDEX(&f, cps[i], &glyph) == 0) sum += glyph;
                bench::keep(sum);
            };
            // Gets the count for the row's name. For format 4 it is the fourth 16-bit word of the
            // map halved, so 80 there reads as 40 segments; for format 12 it is the fourth 32-bit
            // word.
            uint32_t pieces = format == 4 ? static_cast<const uint16_t*>(f.map)[3] / 2
                                          : static_cast<const uint32_t*>(f.map)[3];
            char name[96];
            snprintf(name, sizeof name, "%s, format %u (%u %s), pass", face, format, pieces,
                     format == 4 ? "segments" : "groups");
            printf("%s\n", name);
            bench::compare("  vs GetGlyphIndicesW, one call each", lib, each, 1);
            bench::compare("  vs GetGlyphIndicesW, one call for all", lib, all, 1);
            // Lookups per second are n over the best pass time: a 5 ms pass gives 63488 / 0.005 /
            // 1e6 = 12.7 M.
            printf("  lookups per second: library %.1f M, platform %.1f M one call each, %.1f M one call for all\n",
                   n / bench::best_time(lib, 1, 5) / 1e6, n / bench::best_time(each, 1, 5) / 1e6,
                   n / bench::best_time(all, 1, 5) / 1e6);
            MEM_MFREE(0, f.map);
        }
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

}  // namespace

int main() {
    bench::header("Glyph lookup: one pass over the 63488 code points of the basic plane");
    // Each missing face prints one line, and the run goes on with the next face.
    for (const char* face : {"WenQuanYi Micro Hei", "DejaVu Sans", "Microsoft YaHei", "Segoe UI"}) bench_face(face);
    return 0;
}
