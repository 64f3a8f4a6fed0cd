// Font fallback: the score table, assignments over mixed-script text with the
// installed fonts, the 256-font cap with fonts made for the test, the process
// cache of the started library, and GDI objects and handles over many cycles.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <stdio.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "uni_fonts.h"
#include "vztest.h"

using namespace vz::uni;

namespace {

// ---- the score ---------------------------------------------------------------------

LOGFONTA lf(BYTE charset, BYTE pitch_family, LONG weight = FW_NORMAL, BYTE italic = 0, BYTE underline = 0,
            BYTE strike = 0) {
    LOGFONTA f = {};
    f.lfCharSet = charset;
    f.lfPitchAndFamily = pitch_family;
    f.lfWeight = weight;
    f.lfItalic = italic;
    f.lfUnderline = underline;
    f.lfStrikeOut = strike;
    return f;
}

TEST(UniFallbackScore, Table) {
    const BYTE swiss_var = VARIABLE_PITCH | FF_SWISS, roman_var = VARIABLE_PITCH | FF_ROMAN;
    const BYTE modern_fix = FIXED_PITCH | FF_MODERN, script_var = VARIABLE_PITCH | FF_SCRIPT;
    const BYTE deco_var = VARIABLE_PITCH | FF_DECORATIVE;
    static const struct {
        const char* name;
        LOGFONTA base, candidate;
        uint32_t points;
    } cases[] = {
        {"same", lf(0, swiss_var), lf(0, swiss_var), 0},
        {"character set", lf(0, swiss_var), lf(204, swiss_var), 65000},
        {"fixed base, variable candidate", lf(0, modern_fix), lf(0, VARIABLE_PITCH | FF_MODERN), 15000},
        {"fixed base, default pitch", lf(0, modern_fix), lf(0, FF_MODERN), 15000},
        {"family differs", lf(0, swiss_var), lf(0, roman_var), 8000},
        {"candidate family don't care", lf(0, swiss_var), lf(0, VARIABLE_PITCH), 9000 + 50},
        {"base family don't care", lf(0, VARIABLE_PITCH), lf(0, roman_var), 50},
        {"variable base, fixed candidate", lf(0, swiss_var), lf(0, FIXED_PITCH | FF_SWISS), 350},
        {"fixed and variable, families apart", lf(0, modern_fix), lf(0, swiss_var), 15000 + 8000},
        {"one odd family", lf(0, swiss_var), lf(0, script_var), 8000 + 50},
        {"one odd family, italic differs", lf(0, swiss_var, FW_NORMAL, 1), lf(0, deco_var), 8000 + 54},
        {"both odd families", lf(0, script_var), lf(0, deco_var), 8000},
        {"italic alone", lf(0, swiss_var, FW_NORMAL, 1), lf(0, swiss_var), 0},
        {"weight", lf(0, swiss_var, 400), lf(0, swiss_var, 700), 90},
        {"weight, rounded down", lf(0, swiss_var, 400), lf(0, swiss_var, 419), 3},
        {"weight the other way", lf(0, swiss_var, 700), lf(0, swiss_var, 691), 0},
        {"underline and strike-out", lf(0, swiss_var, 400, 0, 1, 0), lf(0, swiss_var, 400, 0, 0, 1), 6},
        {"everything", lf(0, modern_fix, 400, 1, 1, 1), lf(1, script_var, 900), 65000 + 15000 + 8000 + 54 + 150 + 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fallback_score(c.base, c.candidate), c.points);
    }
}

// ---- assignments over the installed fonts -----------------------------------------

// A memory context with a font selected.
class TextFont {
public:
    explicit TextFont(const char* face, LONG height = -16) {
        dc_ = CreateCompatibleDC(nullptr);
        font_ = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                            VARIABLE_PITCH | FF_SWISS, face);
        old_ = SelectObject(dc_, font_);
        char got[LF_FACESIZE] = {};
        GetTextFaceA(dc_, LF_FACESIZE, got);
        ok_ = strcmp(got, face) == 0;
    }
    ~TextFont() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    bool ok() const { return ok_; }
    HDC dc() const { return dc_; }
    HFONT font() const { return font_; }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
    bool ok_;
};

struct Assigned {
    uint32_t result = 0;
    std::vector<uint8_t> numbers;
    std::vector<LOGFONTA> fonts;
};

Assigned assign(HDC dc, const std::wstring& text) {
    Assigned a;
    a.numbers.assign(text.size() + 1, 0xEE);  // one past the end must stay
    a.fonts.resize(kMaxFonts);
    uint32_t count = 0;
    a.result = assign_fonts(dc, text.data(), uint32_t(text.size()), a.numbers.data(), a.fonts.data(), &count);
    EXPECT_EQ(a.numbers.back(), 0xEE) << "written past the units";
    a.numbers.pop_back();
    a.fonts.resize(count);
    return a;
}

// Every code point of the text is shown by the font of its number.
void expect_every_code_point_shown(HDC dc, const std::wstring& text, const Assigned& a) {
    std::vector<UNI_FONT> records;
    for (const LOGFONTA& f : a.fonts) {
        HFONT font = CreateFontIndirectA(&f);
        HGDIOBJ old = SelectObject(dc, font);
        UNI_FONT r = {};
        EXPECT_EQ(UNI_LOADFONT(dc, &r), 0u) << f.lfFaceName;
        records.push_back(r);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    const wchar_t* p = text.data();
    uint32_t left = uint32_t(text.size());
    for (;;) {
        size_t at = size_t(p - text.data());
        uint32_t cp = take_code_point(&p, &left);
        if (cp == kEnd) break;
        uint8_t n = a.numbers[at];
        for (size_t k = at; k < size_t(p - text.data()); ++k) EXPECT_EQ(a.numbers[k], n) << "units of one code point";
        ASSERT_LT(n, records.size());
        uint32_t glyph;
        EXPECT_TRUE(shows(records[n], cp, &glyph))
            << std::hex << "U+" << cp << " not shown by font " << std::dec << int(n) << " " << a.fonts[n].lfFaceName;
    }
    for (UNI_FONT& r : records) MEM_MFREE(MEM_KIND_HEAP, r.map);
}

const wchar_t kMixed[] =
    L"Latin text, "
    L"\x0420\x0443\x0441\x0441\x043A\x0438\x0439 \x0442\x0435\x043A\x0441\x0442, "  // Cyrillic
    L"\x05E2\x05D1\x05E8\x05D9\x05EA, "                                           // Hebrew
    L"\x4E2D\x6587\x6F22\x5B57 \x3072\x3089\x304C\x306A, "                         // CJK and kana
    L"\x0627\x0644\x0639\x0631\x0628\x064A\x0629 "                                  // Arabic
    L"\x2603\x2665 \xD835\xDC00 end";                                              // symbols, U+1D400

TEST(UniFallbackAssign, MixedScriptsGetFontsThatShowThem) {
    TextFont base("Liberation Sans");
    if (!base.ok()) GTEST_SKIP() << "Liberation Sans is not installed (scripts/setup installs it)";
    HGDIOBJ selected = GetCurrentObject(base.dc(), OBJ_FONT);
    std::wstring text = kMixed;
    Assigned a = assign(base.dc(), text);
    ASSERT_EQ(a.result, 0u);
    EXPECT_EQ(GetCurrentObject(base.dc(), OBJ_FONT), selected) << "the text's font stays selected";
    ASSERT_GE(a.fonts.size(), 3u) << "Hebrew and CJK need other fonts than Liberation Sans";
    EXPECT_STREQ(a.fonts[0].lfFaceName, "Liberation Sans");
    EXPECT_EQ(a.numbers[0], 0);
    expect_every_code_point_shown(base.dc(), text, a);
    // Each fallback font was chosen for a code point: its number is used.
    std::set<uint8_t> used(a.numbers.begin(), a.numbers.end());
    for (uint32_t i = 0; i < a.fonts.size(); ++i) EXPECT_TRUE(used.count(uint8_t(i))) << i;
    // Candidates are made in the text's size from outlines.
    for (uint32_t i = 1; i < a.fonts.size(); ++i) {
        EXPECT_EQ(a.fonts[i].lfHeight, -16);
        EXPECT_EQ(a.fonts[i].lfOutPrecision, OUT_TT_ONLY_PRECIS);
        EXPECT_NE(a.fonts[i].lfFaceName[0], '@');
    }
}

TEST(UniFallbackAssign, RunsAndSurrogates) {
    TextFont base("Liberation Sans");
    if (!base.ok()) GTEST_SKIP() << "Liberation Sans is not installed";
    static const struct {
        const char* name;
        std::wstring text;
        std::vector<uint8_t> numbers;
        uint32_t fonts;
    } cases[] = {
        {"all in the base font", L"Plain text.", std::vector<uint8_t>(11, 0), 1},
        {"ideograph between Latin", L"ab\x4E2D" L"cd", {0, 0, 1, 0, 0}, 2},
        {"starts with an ideograph", L"\x4E2D" L"a", {1, 0}, 2},
        {"one fallback font twice", L"\x4E2D" L"a\x6587", {1, 0, 1}, 2},
        {"trailing lone high surrogate", L"ab\xD835", {0, 0, 0}, 1},
        {"lone low surrogate goes with the next", L"a\xDC00\x4E2D", {0, 1, 1}, 2},
        {"walk ends at U+0000", std::wstring(L"a\0\x4E2D", 3), {0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assigned a = assign(base.dc(), c.text);
        ASSERT_EQ(a.result, 0u);
        EXPECT_EQ(a.numbers, c.numbers);
        EXPECT_EQ(a.fonts.size(), c.fonts);
    }
}

TEST(UniFallbackAssign, BaseFontWithoutUsableMap) {
    // Only a Macintosh subtable: the base record cannot be loaded, the
    // assignment ends with that error and every unit keeps number 0.
    uint8_t bytes[256] = {};
    unitest::FontDesc d;
    d.family = "VzMacOnly";
    d.cmap = unitest::cmap_table({{1, 0, unitest::format0(bytes)}});
    unitest::InstalledFont font(unitest::font_file(d), d.family);
    if (!font.ok()) GTEST_SKIP() << font.why();
    std::wstring text = L"abc";
    Assigned a = assign(font.dc(), text);
    EXPECT_EQ(a.result, VZ_E_PARAM);
    EXPECT_TRUE(a.fonts.empty());
    EXPECT_EQ(a.numbers, std::vector<uint8_t>(3, 0));
}

// ---- the 256-font cap ---------------------------------------------------------------

// A font made for the test that maps one private-use code point to glyph 1.
unitest::FontDesc private_use_font(const std::string& family, uint16_t cp) {
    unitest::FontDesc d;
    d.family = family;
    d.cmap = unitest::cmap_table({{3, 1, unitest::format4({{cp, cp, uint16_t(1 - cp), {}}, {0xFFFF, 0xFFFF, 1, {}}})}});
    d.ranges[0] = 1;
    d.ranges[1] = 1u << (60 - 32);  // private use area
    return d;
}

// Fonts made for the test, installed privately from files so that the
// enumeration finds them (fonts installed from memory are not enumerated).
class PrivateFonts {
public:
    PrivateFonts(const char* folder, const std::vector<unitest::FontDesc>& fonts)
        : dir_(vztest::temp_dir() + folder + "\\") {
        vztest::remove_tree(dir_);
        CreateDirectoryA(dir_.c_str(), nullptr);
        for (size_t i = 0; i < fonts.size(); ++i) {
            unitest::Bytes file = unitest::font_file(fonts[i]);
            std::string path = dir_ + "font" + std::to_string(i) + ".ttf";
            HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            DWORD wrote = 0;
            WriteFile(h, file.data(), DWORD(file.size()), &wrote, nullptr);
            CloseHandle(h);
            if (AddFontResourceExA(path.c_str(), FR_PRIVATE, nullptr)) paths_.push_back(path);
        }
    }
    // count fonts VzCap000, VzCap001, ... mapping first_cp, first_cp + 1, ...
    PrivateFonts(uint32_t count, uint32_t first_cp) : PrivateFonts("vz_fallback_cap", cap_fonts(count, first_cp)) {}
    ~PrivateFonts() {
        for (const std::string& p : paths_) RemoveFontResourceExA(p.c_str(), FR_PRIVATE, nullptr);
        vztest::remove_tree(dir_);
    }
    size_t installed() const { return paths_.size(); }

private:
    static std::vector<unitest::FontDesc> cap_fonts(uint32_t count, uint32_t first_cp) {
        std::vector<unitest::FontDesc> fonts;
        for (uint32_t i = 0; i < count; ++i) {
            char family[32];
            snprintf(family, sizeof family, "VzCap%03u", i);
            fonts.push_back(private_use_font(family, uint16_t(first_cp + i)));
        }
        return fonts;
    }
    std::string dir_;
    std::vector<std::string> paths_;
};

TEST(UniFallbackAssign, TableHoldsAtMost256Fonts) {
    const uint32_t kFirst = 0xE800, kFonts = 260;
    PrivateFonts fonts(kFonts, kFirst);
    ASSERT_EQ(fonts.installed(), kFonts);
    TextFont base("Liberation Sans");
    if (!base.ok()) GTEST_SKIP() << "Liberation Sans is not installed";
    std::wstring text;
    for (uint32_t i = 0; i < kFonts; ++i) text += wchar_t(kFirst + i);
    Assigned a = assign(base.dc(), text);
    ASSERT_EQ(a.result, 0u);
    ASSERT_EQ(a.fonts.size(), kMaxFonts);
    // The base and 255 fallback fonts, each chosen once, in text order; every
    // further font gives number 0.
    for (uint32_t i = 0; i < kFonts; ++i) {
        SCOPED_TRACE(i);
        uint32_t want = i < kMaxFonts - 1 ? i + 1 : 0;
        EXPECT_EQ(a.numbers[i], want);
        if (want) {
            char family[32];
            snprintf(family, sizeof family, "VzCap%03u", i);
            EXPECT_STREQ(a.fonts[want].lfFaceName, family);
        }
    }
}

// ---- families without a name ------------------------------------------------------

// Installed fonts whose family name starts with a blank or is empty, which is
// also how a template asks for the face search. Looking at them as candidates
// must not search again: both searches (the fallback's and the language face
// search) finish, the named one can be chosen, the nameless one cannot be
// asked for by name and is never chosen.
TEST(UniFallbackAssign, FamiliesWithBlankOrEmptyNamesAreCandidatesNotSearches) {
    const uint16_t kBlankCp = 0xE7F0, kEmptyCp = 0xE7F1;
    std::vector<unitest::FontDesc> descs = {private_use_font(" VzBlankFace", kBlankCp),
                                            private_use_font("", kEmptyCp)};
    for (unitest::FontDesc& d : descs) {
        d.ranges[0] |= 1u << 11;  // Hebrew
        d.code_pages |= 1u << 5;  // 1255: enumerated for the Hebrew character set
    }
    PrivateFonts fonts("vz_fallback_blank", descs);
    if (fonts.installed() == 0) GTEST_SKIP() << "the platform refused both fonts";
    TextFont base("Liberation Sans");
    if (!base.ok()) GTEST_SKIP() << "Liberation Sans is not installed";

    for (bool started : {false, true}) {
        SCOPED_TRACE(started ? "library started" : "library not started");
        if (started) LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
        std::wstring text = {L'a', wchar_t(kBlankCp), L'b', wchar_t(kEmptyCp)};
        Assigned a = assign(base.dc(), text);
        EXPECT_EQ(a.result, 0u);
        EXPECT_EQ(a.fonts.size(), 2u);
        if (a.fonts.size() == 2) EXPECT_STREQ(a.fonts[1].lfFaceName, " VzBlankFace");
        EXPECT_EQ(a.numbers, (std::vector<uint8_t>{0, 1, 0, 0})) << "the nameless face is never chosen";

        // The language face search enumerates the Hebrew fonts, these among
        // them, and still makes a font.
        for (const char* face : {"", " "}) {
            LOGFONTA t = {};
            t.lfHeight = -16;
            strcpy(t.lfFaceName, face);
            HFONT f = LIB_CREATE_FONT(nullptr, 0, LIB_GET_LNGID(0x040D), &t);
            EXPECT_NE(f, nullptr) << "[" << face << "]";
            DeleteObject(f);
        }

        // The analysis draws the private-use character in the blank-named face.
        UNI_TEXTINFO info = {};
        info.size = UNI_TEXTINFO_SIZE;
        ASSERT_EQ(UNI_ANALYZETEXT(0, base.font(), text.data(), uint32_t(text.size()), &info), 0u);
        if (info.shaped) {
            EXPECT_STREQ(static_cast<const LOGFONTA*>(info.block)[1].lfFaceName, " VzBlankFace");
            HDC dc = CreateCompatibleDC(nullptr);
            EXPECT_EQ(UNI_TEXTOUT(dc, 0, 0, 0, nullptr, &info), 0u);
            DeleteDC(dc);
        }
        UNI_RELEASE_TEXTINFO(&info);
        if (started) LIB_VEZARE_UNINIT();
    }
}

// ---- the process cache and resources ----------------------------------------------

TEST(UniFallbackCache, StartedLibraryKeepsRecordsAndResultsStayTheSame) {
    TextFont base("Liberation Sans");
    if (!base.ok()) GTEST_SKIP() << "Liberation Sans is not installed";
    std::wstring text = kMixed;
    ASSERT_EQ(font_cache_size(), 0u);
    Assigned plain = assign(base.dc(), text);

    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    Assigned first = assign(base.dc(), text);
    uint32_t cached = font_cache_size();
    EXPECT_GT(cached, 0u);
    Assigned second = assign(base.dc(), text);
    EXPECT_EQ(font_cache_size(), cached) << "the second assignment loads nothing";
    LIB_VEZARE_UNINIT();
    EXPECT_EQ(font_cache_size(), 0u);

    for (const Assigned* a : {&first, &second}) {
        EXPECT_EQ(a->result, 0u);
        EXPECT_EQ(a->numbers, plain.numbers);
        ASSERT_EQ(a->fonts.size(), plain.fonts.size());
        for (size_t i = 0; i < plain.fonts.size(); ++i) EXPECT_EQ(memcmp(&a->fonts[i], &plain.fonts[i], sizeof(LOGFONTA)), 0);
    }
}

// Create a font, assign a text with it, release everything: the process's
// GDI objects and handles come back to where they were.
void cycles(int n) {
    std::wstring text = kMixed;
    LOGFONTA t = {};
    t.lfHeight = -16;
    t.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    strcpy(t.lfFaceName, "Liberation Sans");
    std::vector<uint8_t> numbers(text.size());
    std::vector<LOGFONTA> fonts(kMaxFonts);
    for (int i = 0; i < n; ++i) {
        LIB_DCTX r;
        ASSERT_EQ(LIB_DCTX_ALLOC(nullptr, &r), 0u);
        HFONT f = LIB_CREATE_FONT(r.dc, 0, 0, &t);
        SelectObject(r.dc, f);
        uint32_t count = 0;
        ASSERT_EQ(assign_fonts(r.dc, text.data(), uint32_t(text.size()), numbers.data(), fonts.data(), &count), 0u);
        ASSERT_EQ(LIB_DCTX_RELEASE(&r), 0u);
        ASSERT_TRUE(DeleteObject(f));
    }
}

TEST(UniFallbackResources, ThousandCyclesLeaveNoObjectsOrHandles) {
    TextFont probe("Liberation Sans");
    if (!probe.ok()) GTEST_SKIP() << "Liberation Sans is not installed";
    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    cycles(3);  // the platform's own caches fill on first use
    uint32_t gdi = vztest::gdi_object_count(), handles = vztest::handle_count();
    ASSERT_NE(gdi, 0u) << "GDI objects cannot be counted here";
    cycles(1000);
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
    EXPECT_EQ(vztest::handle_count(), handles);
    LIB_VEZARE_UNINIT();
    // Without the process cache every assignment loads its candidates.
    gdi = vztest::gdi_object_count();
    handles = vztest::handle_count();
    cycles(20);
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
    EXPECT_EQ(vztest::handle_count(), handles);
}

}  // namespace
