// Text analysis and output: per text, the time of UNI_ANALYZETEXT and of
// UNI_TEXTOUT on the simple and on the shaped path, against the platform
// doing the same work in the same run: GetTextExtentPoint32W and ExtTextOutW
// for simple text, ScriptStringAnalyse (with SSA_FALLBACK where the text
// needs other fonts) and ScriptStringOut for shaped text. Drawing goes into
// a 32-bit DIB section. The library is started, so the script engine is
// loaded and the fallback cache warm after the first analysis. The ratio is
// library time over platform time (below 1: the library is faster).
#include <stdio.h>
#include <string.h>
#include <usp10.h>
#include <vezare/vezare.h>

#include <string>

#include "bench.h"

namespace {

using Analyse = HRESULT(WINAPI*)(HDC, const void*, int, int, int, DWORD, int, SCRIPT_CONTROL*, SCRIPT_STATE*,
                                 const int*, SCRIPT_TABDEF*, const BYTE*, SCRIPT_STRING_ANALYSIS*);
using Out = HRESULT(WINAPI*)(SCRIPT_STRING_ANALYSIS, int, int, UINT, const RECT*, int, int, BOOL);
using Free = HRESULT(WINAPI*)(SCRIPT_STRING_ANALYSIS*);

// Holds Uniscribe's string functions, which main looks up in USP10.DLL at run time. main returns
// before any case runs if any of the three is missing.
struct Platform {
    Analyse analyse;
    Out out;
    Free release;
};

// Describes one case: the face asked of CreateFontA, the text, and force, which is handed to
// UNI_ANALYZETEXT as its first argument (1 only in the "forced" Latin case).
struct Case {
    const char* name;
    const char* face;
    std::wstring text;
    uint32_t force;
};

// The font is selected into the shared surface, so the library and the platform measure and draw
// with the same font. One analysis made before any timing picks the path by its shaped field. It
// is kept for the draw timings, which therefore leave analysis out, while the analyse lambda makes
// and releases a fresh analysis on every call.
void run_case(const Platform& p, HDC surface, const Case& c) {
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                             c.face);
    HGDIOBJ old = SelectObject(surface, font);
    const int n = int(c.text.size());
    UNI_TEXTINFO info = {};
    info.size = UNI_TEXTINFO_SIZE;
    // A non-zero result is a failure: the case prints one row and runs no comparison.
    if (UNI_ANALYZETEXT(c.force, font, c.text.data(), uint32_t(n), &info)) {
        printf("%-44s analysis failed\n", c.name);
        return;
    }
    bool shaped = info.shaped != 0;
    char row[96];
    auto analyse = [&] {
        UNI_TEXTINFO i = {};
        i.size = UNI_TEXTINFO_SIZE;
        UNI_ANALYZETEXT(c.force, font, c.text.data(), uint32_t(n), &i);
        bench::keep(uint32_t(i.width));
        UNI_RELEASE_TEXTINFO(&i);
    };
    auto draw = [&] { bench::keep(UNI_TEXTOUT(surface, 4, 4, 0, nullptr, &info)); };
    if (!shaped) {
        auto extent = [&] {
            SIZE s;
            GetTextExtentPoint32W(surface, c.text.data(), n, &s);
            bench::keep(uint32_t(s.cx));
        };
        auto text_out = [&] { bench::keep(ExtTextOutW(surface, 4, 4, 0, nullptr, c.text.data(), UINT(n), nullptr)); };
        snprintf(row, sizeof row, "%s: analyse (simple)", c.name);
        // For simple text, GetTextExtentPoint32W is timed against the analysis and ExtTextOutW
        // against the draw, with 50 repetitions each; the shaped path uses 20.
        bench::compare(row, analyse, extent, 50);
        snprintf(row, sizeof row, "%s: draw (simple)", c.name);
        bench::compare(row, draw, text_out, 50);
    } else {
        // SSA_GLYPHS has Uniscribe produce glyphs for output, and SSA_FALLBACK lets it use other
        // fonts for characters the selected font lacks.
        const DWORD flags = SSA_GLYPHS | SSA_FALLBACK;
        auto ssa_analyse = [&] {
            SCRIPT_STRING_ANALYSIS a = nullptr;
            // The glyph buffer is sized from the text: 44 units give 44 * 3 / 2 + 16 = 82 glyphs,
            // and 13 units give 35. A character set of -1 marks the text as Unicode.
            if (SUCCEEDED(p.analyse(surface, c.text.data(), n, n * 3 / 2 + 16, -1, flags, 0, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, &a)))
                p.release(&a);
        };
        // This analysis is made once, outside the timing, so ssa_out times ScriptStringOut alone,
        // just as draw times UNI_TEXTOUT alone. It is freed only after both comparisons.
        SCRIPT_STRING_ANALYSIS kept = nullptr;
        p.analyse(surface, c.text.data(), n, n * 3 / 2 + 16, -1, flags, 0, nullptr, nullptr, nullptr, nullptr,
                  nullptr, &kept);
        auto ssa_out = [&] { bench::keep(uint32_t(p.out(kept, 4, 4, 0, nullptr, 0, 0, FALSE))); };
        // The row shows how many runs the library's analysis split the text into.
        snprintf(row, sizeof row, "%s: analyse (shaped, %u runs)", c.name, info.run_count);
        bench::compare(row, analyse, ssa_analyse, 20);
        snprintf(row, sizeof row, "%s: draw (shaped)", c.name);
        bench::compare(row, draw, ssa_out, 20);
        p.release(&kept);
    }
    // The font is taken out of the surface before DeleteObject, because GDI does not delete an
    // object that is still selected into a DC.
    UNI_RELEASE_TEXTINFO(&info);
    SelectObject(surface, old);
    DeleteObject(font);
}

}  // namespace

int main() {
    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    HMODULE usp = LoadLibraryA("USP10.DLL");
    Platform p = {
        reinterpret_cast<Analyse>(reinterpret_cast<void*>(GetProcAddress(usp, "ScriptStringAnalyse"))),
        reinterpret_cast<Out>(reinterpret_cast<void*>(GetProcAddress(usp, "ScriptStringOut"))),
        reinterpret_cast<Free>(reinterpret_cast<void*>(GetProcAddress(usp, "ScriptStringFree"))),
    };
    // A zero from UNI_INIT counts as failure. The program exits with 1 when it fails or when a
    // Uniscribe function was not found.
    if (!UNI_INIT() || !p.analyse || !p.out || !p.release) {
        printf("no script engine (USP10.DLL): nothing to compare\n");
        return 1;
    }
    BITMAPINFO bi = {};
    // The bitmap is 800 by 40 pixels at 32 bits each, and the negative height makes the rows
    // top-down. The section therefore holds 800 * 40 * 4 = 128000 bytes.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 800, -40, 1, 32, BI_RGB};
    HDC surface = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    // Selecting the DIB section into the memory DC sends all drawing into its bits instead of to
    // the screen.
    HBITMAP section = CreateDIBSection(surface, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(surface, section);
    // GDI text output on this DC leaves the background of the glyph cells unpainted.
    SetBkMode(surface, TRANSPARENT);

    const Case cases[] = {
        {"Latin, 44 units", "Liberation Sans", L"The quick brown fox jumps over the lazy dog.", 0},
        {"Latin, 44 units, forced", "Liberation Sans", L"The quick brown fox jumps over the lazy dog.", 1},
        {"Hebrew, 20 units", "DejaVu Sans",
         L"\x05E9\x05DC\x05D5\x05DD \x05E2\x05D5\x05DC\x05DD, \x05DE\x05D4 \x05E9\x05DC\x05D5\x05DE\x05DA?", 0},
        {"Arabic, 13 units", "DejaVu Sans", L"\x0645\x0631\x062D\x0628\x0627 \x0628\x0627\x0644\x0639\x0627\x0644\x0645", 0},
        {"Mixed with fallback, 40 units", "Liberation Sans",
         L"Price \x20AC" L"5, \x05E9\x05DC\x05D5\x05DD, \x0645\x0631\x062D\x0628\x0627, \x4E2D\x6587\x6F22\x5B57, "
         L"\x0420\x0443\x0441 \x2603", 0},
    };
    bench::header("text analysis and output, 16-pixel fonts");
    for (const Case& c : cases) run_case(p, surface, c);

    // The original bitmap goes back into the DC before the section and the DC are deleted.
    SelectObject(surface, old);
    DeleteObject(section);
    DeleteDC(surface);
    LIB_VEZARE_UNINIT();
    return 0;
}
