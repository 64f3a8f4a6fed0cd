// Fonts and device contexts: the height of a point size, the face search's
// rating, faces chosen for languages over the installed fonts, the saved and
// restored drawing state of a device-context record, object validation.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <string.h>

#include <string>
#include <vector>

#include "sys/font_int.h"
#include "vztest.h"

namespace {

// ---- heights and the face rating ----------------------------------------------

TEST(FontHeight, PointsAtResolutions) {
    static const struct {
        uint32_t points, dpi;
        int32_t height;
    } cases[] = {
        {9, 96, -12}, {9, 120, -15}, {10, 96, -13}, {12, 96, -16}, {8, 72, -8},
        {1, 96, -1},  {0, 96, 0},    {72, 300, -300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " pt at " << c.dpi);
        EXPECT_EQ(vz::point_height(c.points, c.dpi), c.height);
    }
}

TEST(FontFaceRating, FewestMissingRangesThenMostCodePoints) {
    static const struct {
        uint32_t missing, total;
        bool best;
    } offers[] = {
        {5, 100, true},     // the first candidate always qualifies
        {6, 99999, false},  // more missing ranges: dropped whatever it maps
        {5, 100, false},    // a tie keeps the earlier face
        {5, 101, true},
        {2, 10, true},      // fewer missing ranges beat any total
        {2, 9, false},
        {0, 0, true},
    };
    vz::FaceRating r{0, INT32_MAX};
    for (size_t i = 0; i < std::size(offers); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vz::face_offer(&r, offers[i].missing, offers[i].total), offers[i].best);
    }
    EXPECT_EQ(r.best_missing, 0u);
    EXPECT_FALSE(vz::face_in_race(vz::FaceRating{0, 3}, 4));
    EXPECT_TRUE(vz::face_in_race(vz::FaceRating{0, 3}, 3));
}

TEST(FontFaceRating, MissingRangesCountAll128Bits) {
    const uint32_t wanted[4] = {0x3, 0x80000000u, 0, 0xFFFFFFFFu};
    const uint32_t have[4] = {0x1, 0, 0xFFFFFFFFu, 0x0000FFFFu};
    EXPECT_EQ(vz::missing_ranges(wanted, have), 1u + 1u + 16u);
    EXPECT_EQ(vz::missing_ranges(have, have), 0u);
}

// ---- LIB_CREATE_FONT ------------------------------------------------------------

LOGFONTA font_template(const char* face = "") {
    LOGFONTA lf = {};
    lf.lfHeight = -20;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    strcpy(lf.lfFaceName, face);
    return lf;
}

LOGFONTA logfont_of(HFONT font) {
    LOGFONTA lf = {};
    EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), int(sizeof lf));
    return lf;
}

TEST(FontCreate, TemplateWithFaceAndPointSize) {
    LOGFONTA t = font_template("Courier New");
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    HFONT kept = LIB_CREATE_FONT(nullptr, 0, 0, &t);
    ASSERT_NE(kept, nullptr);
    LOGFONTA lf = logfont_of(kept);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    DeleteObject(kept);

    HFONT sized = LIB_CREATE_FONT(nullptr, 9, 0, &t);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(logfont_of(sized).lfHeight, -int32_t((9u * uint32_t(dpi) + 36) / 72));
    DeleteObject(sized);

    // The resolution is the given context's: a memory context of the screen
    // has the screen's.
    HDC mem = CreateCompatibleDC(nullptr);
    HFONT on_dc = LIB_CREATE_FONT(mem, 12, 0, &t);
    EXPECT_EQ(logfont_of(on_dc).lfHeight, -int32_t((12u * uint32_t(GetDeviceCaps(mem, LOGPIXELSY)) + 36) / 72));
    DeleteObject(on_dc);
    DeleteDC(mem);
}

TEST(FontCreate, LocaleWordSetsTheCharacterSet) {
    static const struct {
        uint32_t locale;
        BYTE charset;
    } cases[] = {
        {0x0419, RUSSIAN_CHARSET}, {0x040D, HEBREW_CHARSET}, {0x0411, SHIFTJIS_CHARSET},
        {0x0804, GB2312_CHARSET},  {0x0409, ANSI_CHARSET},   {0x0408, GREEK_CHARSET},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.locale);
        LOGFONTA t = font_template("Arial");
        HFONT f = LIB_CREATE_FONT(nullptr, 0, LIB_GET_LNGID(c.locale), &t);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(logfont_of(f).lfCharSet, c.charset);
        DeleteObject(f);
    }
    // A word without code page has no character set: -1 kept to 8 bits.
    LOGFONTA t = font_template("Arial");
    HFONT f = LIB_CREATE_FONT(nullptr, 0, 0x0409, &t);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(logfont_of(f).lfCharSet, 255);
    DeleteObject(f);
}

// The face chosen for a language's empty face name shows the language's
// script: a letter of it has a glyph in the chosen font.
TEST(FontCreate, FaceChosenForLanguageCoversItsScript) {
    static const struct {
        const char* name;
        uint32_t locale;
        uint32_t letters[3];
    } cases[] = {
        {"Russian", 0x0419, {0x042F, 0x0436, 0x0451}},
        {"Hebrew", 0x040D, {0x05D0, 0x05E9, 0x05EA}},
        {"Japanese", 0x0411, {0x3042, 0x30AB, 0x65E5}},
        {"Chinese", 0x0804, {0x4E2D, 0x6587, 0x5B57}},
        {"Greek", 0x0408, {0x03A9, 0x03B1, 0x03C9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* blank : {"", " "}) {
            LOGFONTA t = font_template(blank);
            HFONT f = LIB_CREATE_FONT(nullptr, 10, LIB_GET_LNGID(c.locale), &t);
            ASSERT_NE(f, nullptr);
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, f);
            char face[LF_FACESIZE] = {};
            GetTextFaceA(dc, LF_FACESIZE, face);
            SCOPED_TRACE(face);
            EXPECT_NE(logfont_of(f).lfFaceName[0], 0) << "no face chosen";
            UNI_FONT rec;
            ASSERT_EQ(UNI_LOADFONT(dc, &rec), 0u);
            for (uint32_t cp : c.letters) {
                uint32_t glyph = 0;
                EXPECT_EQ(UNI_GETGLYPHINDEX(&rec, cp, &glyph), 0u) << std::hex << "U+" << cp;
                EXPECT_NE(glyph, 0u) << std::hex << "U+" << cp << " maps to the missing glyph";
            }
            MEM_MFREE(MEM_KIND_HEAP, rec.map);
            SelectObject(dc, old);
            DeleteObject(f);
            DeleteDC(dc);
        }
    }
}

// While the library is started the face search reads the installed fonts'
// records from the text family's cache: the faces chosen stay the same.
TEST(FontCreate, StartedLibraryChoosesTheSameFaces) {
    const uint32_t locales[] = {0x0419, 0x040D, 0x0411, 0x0804, 0x0408, 0x0401};
    auto face_for = [](uint32_t locale) {
        LOGFONTA t = font_template("");
        HFONT f = LIB_CREATE_FONT(nullptr, 10, LIB_GET_LNGID(locale), &t);
        std::string face = f ? logfont_of(f).lfFaceName : "(none)";
        DeleteObject(f);
        return face;
    };
    std::vector<std::string> alone;
    for (uint32_t l : locales) alone.push_back(face_for(l));
    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    for (int pass = 0; pass < 2; ++pass)  // filling the cache, then from it
        for (size_t i = 0; i < std::size(locales); ++i) {
            SCOPED_TRACE(testing::Message() << std::hex << locales[i] << " pass " << pass);
            EXPECT_EQ(face_for(locales[i]), alone[i]);
        }
    LIB_VEZARE_UNINIT();
}

TEST(FontCreate, RefusedTemplatesAndUnknownLanguage) {
    EXPECT_EQ(LIB_CREATE_FONT(nullptr, 0, 0, nullptr), nullptr);
    EXPECT_EQ(LIB_CREATE_FONT(nullptr, 0, 0, reinterpret_cast<const LOGFONTA*>(0xFFFF)), nullptr);
    EXPECT_EQ(LIB_CREATE_FONT(nullptr, 0, 0, static_cast<const LOGFONTA*>(vztest::unreadable_address())), nullptr);
    // A language that is not installed has no font signature: no font. The
    // code page (1251) keeps the message font's character set out of reach.
    LOGFONTA t = font_template("");
    EXPECT_EQ(LIB_CREATE_FONT(nullptr, 0, 0x04E35FFFu, &t), nullptr);
}

// ---- device-context records -----------------------------------------------------

struct DcState {
    COLORREF text, bk;
    int mode;
    HGDIOBJ font, bitmap, brush, pen;
    bool operator==(const DcState&) const = default;
};

DcState state_of(HDC dc) {
    return {GetTextColor(dc),
            GetBkColor(dc),
            GetBkMode(dc),
            GetCurrentObject(dc, OBJ_FONT),
            GetCurrentObject(dc, OBJ_BITMAP),
            GetCurrentObject(dc, OBJ_BRUSH),
            GetCurrentObject(dc, OBJ_PEN)};
}

// Caller objects selected into a record's context, and colours changed.
struct Drawing {
    HFONT font = CreateFontA(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HBITMAP bitmap;
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    explicit Drawing(HDC dc) : bitmap(CreateCompatibleBitmap(dc, 8, 8)) {}
    void select_into(HDC dc) const {
        SelectObject(dc, font);
        SelectObject(dc, bitmap);
        SelectObject(dc, brush);
        SelectObject(dc, pen);
        SetTextColor(dc, RGB(10, 20, 30));
        SetBkColor(dc, RGB(40, 50, 60));
        SetBkMode(dc, TRANSPARENT);
    }
    // Deleting fails while an object is still selected into a context.
    bool delete_all() const {
        bool ok = DeleteObject(pen);
        ok = DeleteObject(brush) && ok;
        ok = DeleteObject(bitmap) && ok;
        return DeleteObject(font) && ok;
    }
};

TEST(FontDctx, AllocSavesAndRestoreBringsTheStateBack) {
    LIB_DCTX r;
    memset(&r, 0xA5, sizeof r);
    ASSERT_EQ(LIB_DCTX_ALLOC(nullptr, &r), 0u);
    ASSERT_NE(r.dc, nullptr);
    EXPECT_EQ(GetObjectType(r.dc), DWORD(OBJ_MEMDC));
    DcState fresh = state_of(r.dc);
    EXPECT_EQ(r.text_color, fresh.text);
    EXPECT_EQ(r.bk_color, fresh.bk);
    EXPECT_EQ(r.bk_mode, uint32_t(fresh.mode));
    EXPECT_EQ(r.font, fresh.font);
    EXPECT_EQ(r.bitmap, fresh.bitmap);
    EXPECT_EQ(r.brush, fresh.brush);
    EXPECT_EQ(r.pen, fresh.pen);

    Drawing d(r.dc);
    d.select_into(r.dc);
    DcState drawn = state_of(r.dc);
    ASSERT_FALSE(drawn == fresh);
    EXPECT_EQ(LIB_DCTX_RESTORE(&r), 0u);
    EXPECT_TRUE(state_of(r.dc) == fresh);

    // SAVE takes the current state; RESTORE returns to it.
    d.select_into(r.dc);
    EXPECT_EQ(LIB_DCTX_SAVE(&r), 0u);
    SelectObject(r.dc, GetStockObject(BLACK_PEN));
    SetTextColor(r.dc, RGB(255, 0, 0));
    EXPECT_EQ(LIB_DCTX_RESTORE(&r), 0u);
    EXPECT_TRUE(state_of(r.dc) == drawn);

    // RELEASE after a SAVE of the caller's objects leaves them selected:
    // only the original state frees them.
    EXPECT_EQ(LIB_DCTX_RELEASE(&r), 0u);
    EXPECT_EQ(r.dc, nullptr);
    EXPECT_TRUE(d.delete_all());
}

TEST(FontDctx, ReleaseDeselectsTheCallersObjects) {
    LIB_DCTX r;
    ASSERT_EQ(LIB_DCTX_ALLOC(nullptr, &r), 0u);
    HDC dc = r.dc;
    Drawing d(dc);
    d.select_into(dc);
    EXPECT_EQ(LIB_DCTX_RELEASE(&r), 0u);
    EXPECT_EQ(r.dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), 0u) << "the context is deleted";
    EXPECT_TRUE(d.delete_all()) << "nothing of the caller's stays selected";
    // A record without context: release and restore succeed, save refuses.
    EXPECT_EQ(LIB_DCTX_RELEASE(&r), 0u);
    EXPECT_EQ(LIB_DCTX_RESTORE(&r), 0u);
    EXPECT_EQ(LIB_DCTX_SAVE(&r), VZ_E_PARAM);
}

TEST(FontDctx, RefusedRecords) {
    auto* unreadable = static_cast<LIB_DCTX*>(vztest::unreadable_address());
    for (LIB_DCTX* bad : {static_cast<LIB_DCTX*>(nullptr), reinterpret_cast<LIB_DCTX*>(0xFFFF)}) {
        EXPECT_EQ(LIB_DCTX_ALLOC(nullptr, bad), VZ_E_PARAM);
        EXPECT_EQ(LIB_DCTX_RELEASE(bad), VZ_E_PARAM);
        EXPECT_EQ(LIB_DCTX_SAVE(bad), VZ_E_PARAM);
        EXPECT_EQ(LIB_DCTX_RESTORE(bad), VZ_E_PARAM);
    }
    EXPECT_EQ(LIB_DCTX_ALLOC(nullptr, unreadable), VZ_E_FAULT);
    EXPECT_EQ(LIB_DCTX_RELEASE(unreadable), VZ_E_FAULT);
    EXPECT_EQ(LIB_DCTX_SAVE(unreadable), VZ_E_FAULT);
    EXPECT_EQ(LIB_DCTX_RESTORE(unreadable), VZ_E_FAULT);
    // A reference that is no device context: nothing can be created.
    LIB_DCTX r;
    EXPECT_EQ(LIB_DCTX_ALLOC(reinterpret_cast<HDC>(0x12345678), &r), VZ_E_PARAM);
    EXPECT_EQ(r.dc, nullptr);
}

TEST(FontValidate, ObjectKinds) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    HFONT font = CreateFontA(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HBRUSH brush = CreateSolidBrush(0);
    static const struct {
        int which;
        uint32_t bitmap, font;
    } cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    for (const auto& c : cases) {
        HGDIOBJ objects[] = {bitmap, font, brush, dc, nullptr};
        SCOPED_TRACE(c.which);
        EXPECT_EQ(LIB_VALIDATE_BITMAP(objects[c.which]), c.bitmap);
        EXPECT_EQ(LIB_VALIDATE_FONT(objects[c.which]), c.font);
    }
    DeleteObject(brush);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_EQ(LIB_VALIDATE_BITMAP(bitmap), 0u) << "a deleted bitmap";
}

// ---- resources ---------------------------------------------------------------------

TEST(FontResources, CreateAndDctxCyclesLeaveNoObjects) {
    auto counts = [] { return std::pair<uint32_t, uint32_t>(vztest::gdi_object_count(), vztest::handle_count()); };
    LOGFONTA search = font_template("");
    LOGFONTA named = font_template("Arial");
    // Warm up: the platform's own caches fill on first use.
    for (int i = 0; i < 3; ++i) {
        DeleteObject(LIB_CREATE_FONT(nullptr, 9, LIB_GET_LNGID(0x0419), &search));
        LIB_DCTX r;
        LIB_DCTX_ALLOC(nullptr, &r);
        LIB_DCTX_RELEASE(&r);
    }
    auto before = counts();
    for (int i = 0; i < 1000; ++i) {
        LIB_DCTX r;
        ASSERT_EQ(LIB_DCTX_ALLOC(nullptr, &r), 0u);
        HFONT f = LIB_CREATE_FONT(r.dc, 9, 0, &named);
        ASSERT_NE(f, nullptr);
        SelectObject(r.dc, f);
        ASSERT_EQ(LIB_DCTX_RELEASE(&r), 0u);
        ASSERT_TRUE(DeleteObject(f));
    }
    for (int i = 0; i < 20; ++i) DeleteObject(LIB_CREATE_FONT(nullptr, 9, LIB_GET_LNGID(0x0419), &search));
    auto after = counts();
    ASSERT_NE(before.first, 0u) << "GDI objects cannot be counted here";
    ASSERT_NE(before.second, 0u) << "handles cannot be counted here";
    EXPECT_EQ(after.first, before.first) << "GDI objects";
    EXPECT_EQ(after.second, before.second) << "handles";
}

}  // namespace
