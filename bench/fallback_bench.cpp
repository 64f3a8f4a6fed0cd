// Font fallback: one assignment of a 2,000-unit mixed-script text (Latin,
// Cyrillic, Greek, Hebrew, Arabic, CJK, kana, symbols) against the platform's
// own fallback of the same text, ScriptStringAnalyse with SSA_FALLBACK, in the
// same run. Rows: an assignment with the library not started (every
// assignment loads the fonts it looks at), the first assignment after the
// library's start-up (fills the process cache, timed once) and the second and
// later ones (the cache is warm). The ratio is library time over platform
// time (below 1: the library is faster).
#include <stdio.h>
#include <string.h>
#include <usp10.h>
#include <vezare/vezare.h>

#include <string>
#include <vector>

#include "bench.h"
#include "uni/uni_int.h"

namespace {

using Analyse = HRESULT(WINAPI*)(HDC, const void*, int, int, int, DWORD, int, SCRIPT_CONTROL*, SCRIPT_STATE*,
                                 const int*, SCRIPT_TABDEF*, const BYTE*, SCRIPT_STRING_ANALYSIS*);
using Free = HRESULT(WINAPI*)(SCRIPT_STRING_ANALYSIS*);

std::wstring mixed_text(size_t units) {
    static const wchar_t* const pieces[] = {
        L"Plain Latin words, ",
        L"\x0420\x0443\x0441\x0441\x043A\x0438\x0439 \x0442\x0435\x043A\x0441\x0442 ",
        L"\x0395\x03BB\x03BB\x03B7\x03BD\x03B9\x03BA\x03AC ",
        L"\x05E2\x05D1\x05E8\x05D9\x05EA ",
        L"\x0627\x0644\x0639\x0631\x0628\x064A\x0629 ",
        L"\x4E2D\x6587\x6F22\x5B57\x65E5\x672C\x8A9E ",
        L"\x3072\x3089\x304C\x306A\x30AB\x30BF\x30AB\x30CA ",
        L"\x2603\x2665\x263A ",
    };
    std::wstring t;
    for (size_t i = 0; t.size() < units; ++i) t += pieces[i % std::size(pieces)];
    t.resize(units);
    return t;
}

}  // namespace

int main() {
    HMODULE usp = LoadLibraryA("USP10.DLL");
    auto analyse = reinterpret_cast<Analyse>(reinterpret_cast<void*>(GetProcAddress(usp, "ScriptStringAnalyse")));
    auto release = reinterpret_cast<Free>(reinterpret_cast<void*>(GetProcAddress(usp, "ScriptStringFree")));
    if (!analyse || !release) {
        printf("USP10.DLL is not available: no baseline\n");
        return 1;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                             "Liberation Sans");
    HGDIOBJ old = SelectObject(dc, font);
    std::wstring text = mixed_text(2000);
    const int n = int(text.size());
    std::vector<uint8_t> numbers(text.size());
    std::vector<LOGFONTA> fonts(vz::uni::kMaxFonts);
    uint32_t count = 0;

    auto library = [&] {
        vz::uni::assign_fonts(dc, text.data(), uint32_t(n), numbers.data(), fonts.data(), &count);
        bench::keep(count);
    };
    auto platform = [&] {
        SCRIPT_STRING_ANALYSIS ssa = nullptr;
        HRESULT hr = analyse(dc, text.data(), n, n * 3 / 2 + 16, -1, SSA_GLYPHS | SSA_FALLBACK, 0, nullptr,
                             nullptr, nullptr, nullptr, nullptr, &ssa);
        if (SUCCEEDED(hr)) release(&ssa);
        bench::keep(uintptr_t(hr));
    };
    platform();  // the platform's first call loads its own tables

    bench::header("font fallback: 2,000 mixed-script units, Liberation Sans");
    bench::compare("assignment, library not started", library, platform, 3, 3);
    printf("%-44s fonts %u\n", "", count);

    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    double t0 = bench::now_seconds();
    library();
    double first = bench::now_seconds() - t0;
    double base = bench::best_time(platform, 3, 3);
    printf("%-44s %10.3f us %10.3f us %8.2f\n", "first assignment after start-up (once)", first * 1e6, base * 1e6,
           first / base);
    bench::compare("second and later assignments (cache warm)", library, platform, 10, 5);
    LIB_VEZARE_UNINIT();

    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return 0;
}
