// Resources: compressed bitmaps, icons, images, raw data, dialog templates
// (the library's own and copies with extra controls) and the file version.
#include "rsc_fixture.h"

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "img/img_int.h"
#include "sys/rsc_int.h"

namespace rsctest {
namespace {

// GetGuiResources alone gives 0 under Wine: the shared counter reads the
// process GDI table there.
int gdi_objects() { return int(vztest::gdi_object_count()); }

// The pixels of a 32-bit bitmap, in memory order.
std::vector<uint32_t> pixels_of(HBITMAP bitmap, int* width, int* height) {
    DIBSECTION d = {};
    // GetObjectA fills the whole DIBSECTION only for a DIB section; any other bitmap gives the
    // smaller BITMAP size. So only a 32-bit DIB section yields pixels, and anything else gives an
    // empty vector with width and height left untouched.
    if (GetObjectA(bitmap, sizeof d, &d) != sizeof d || d.dsBm.bmBitsPixel != 32) return {};
    *width = d.dsBm.bmWidth;
    *height = d.dsBm.bmHeight;
    // Rows of 32-bit pixels need no padding, so width times height values cover the whole image.
    // The 5 x 3 picture gives 15. A bottom-up DIB stores its bottom row first.
    const auto* p = static_cast<const uint32_t*>(d.dsBm.bmBits);
    return std::vector<uint32_t>(p, p + size_t(*width) * *height);
}

// ---- compressed bitmaps -----------------------------------------------------------

using RscAlpha = Modules;

// RCDATA 400 of the test module: a 5 x 3 picture whose pixel i (memory
// order) is blue i, green 2i, red 255 - i, alpha 255 for odd i.
TEST_F(RscAlpha, DecodesToTheCodecsPixels) {
    // A non-null junk value, so that a passing ASSERT_NE proves the call wrote the out parameter.
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(0x1234);
    ASSERT_EQ(RSC_LOADALPHA(fixture, id(400), 0x0409, &bitmap), 0u);
    ASSERT_NE(bitmap, nullptr);
    int w = 0, h = 0;
    std::vector<uint32_t> got = pixels_of(bitmap, &w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    ASSERT_EQ(got.size(), 15u);
    // The codec's own decoding of the same resource, and the picture it holds.
    uint32_t size = 0;
    // The same resource read in place from the module, so the codec can decode exactly the bytes
    // RSC_LOADALPHA used.
    const auto* data = static_cast<const uint8_t*>(RSC_GET_RCDATA(fixture, id(400), 0x0409, &size));
    ASSERT_NE(data, nullptr);
    std::vector<uint32_t> codec(15);
    // The codec gets the bytes after the first 6 of the resource and a count of 15 pixels, the 5 x
    // 3 area, and fills one uint32_t per pixel.
    ASSERT_EQ(IMG_BMP_DECOMPRESS(data + 6, 15, codec.data()), 0u);
    EXPECT_EQ(got, codec);
    // Each pixel is also checked against the formula in the comment above. For i = 3 that is alpha
    // 0xFF, red 252, green 6 and blue 3, which gives 0xFFFC0603. For i = 0 it is 0x00FF0000, with
    // alpha and blue both zero.
    for (uint32_t i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i], (i % 2 ? 0xFF000000u : 0u) | (255 - i) << 16 | (2 * i) << 8 | i);
    }
    DeleteObject(bitmap);
}

// RCDATA 401: a wrong magic; 402: cut in half; 403: shorter than a header;
// 404: a header of 1000 x 1000 over a few bytes of records; 405: 0 x 3.
TEST_F(RscAlpha, BadDataIsThirteenAndNoBitmap) {
    // The GDI count is taken before the loop, and the loop runs twenty rounds. A failed load that
    // leaked one bitmap would then show as a difference of at least 20.
    const int before = gdi_objects();
    struct {
        uint32_t name;
        uint32_t result;
    } const cases[] = {{401, 13}, {402, 13}, {403, 13}, {404, 13}, {405, 13}, {999, ERROR_RESOURCE_NAME_NOT_FOUND}};
    for (int round = 0; round < 20; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Reset to junk on each pass, so that each failure must clear the out parameter to
            // null by itself.
            HBITMAP bitmap = reinterpret_cast<HBITMAP>(0x1234);
            EXPECT_EQ(RSC_LOADALPHA(fixture, id(c.name), 0x0409, &bitmap), c.result);
            EXPECT_EQ(bitmap, nullptr);
        }
    }
    EXPECT_EQ(gdi_objects(), before) << "every bitmap of a failed load is deleted";
    // A low out address and an unreadable one get different results: the first 87, the second
    // VZ_E_FAULT.
    EXPECT_EQ(RSC_LOADALPHA(fixture, id(400), 0x0409, reinterpret_cast<HBITMAP*>(0x100)), 87u);
    EXPECT_EQ(RSC_LOADALPHA(fixture, id(400), 0x0409, static_cast<HBITMAP*>(vztest::unreadable_address())),
              VZ_E_FAULT);
}

TEST_F(RscAlpha, TheLibrarysImages) {
    const struct {
        uint32_t name;
        int width, height;
    } images[] = {{20000, 160, 16}, {20001, 320, 16}, {20002, 320, 16}, {20003, 480, 24}};
    const int before = gdi_objects();
    HBITMAP bitmaps[4] = {};
    // Five entries for four images. The fifth stays zeroed, and its null name and out pointer end
    // the table.
    RSC_NAMED_ENTRY list[5] = {};
    for (int i = 0; i < 4; ++i) list[i] = {id(images[i].name), reinterpret_cast<void**>(&bitmaps[i])};
    // Language 0 is passed when loading from the library module.
    ASSERT_EQ(RSC_LOADALPHA_TABLE(dll, 0, list), 0u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(images[i].name);
        int w = 0, h = 0;
        EXPECT_FALSE(pixels_of(bitmaps[i], &w, &h).empty());
        EXPECT_EQ(w, images[i].width);
        EXPECT_EQ(h, images[i].height);
    }
    // Unloading deletes each bitmap and nulls its slot, which the next two checks confirm. The GDI
    // count must be back where it started.
    EXPECT_EQ(RSC_UNLOADALPHA_TABLE(list), 0u);
    for (HBITMAP b : bitmaps) EXPECT_EQ(b, nullptr);
    EXPECT_EQ(gdi_objects(), before);

    // bad starts non-null, so the check below shows that the failed entry was cleared.
    HBITMAP good = nullptr, bad = reinterpret_cast<HBITMAP>(1);
    RSC_NAMED_ENTRY mixed[] = {{id(400), reinterpret_cast<void**>(&good)}, {id(401), reinterpret_cast<void**>(&bad)},
                               {nullptr, nullptr}};
    // One good entry and one damaged entry still give 0. A failing entry only leaves its own slot
    // null.
    EXPECT_EQ(RSC_LOADALPHA_TABLE(fixture, 0x0409, mixed), 0u);
    EXPECT_NE(good, nullptr);
    EXPECT_EQ(bad, nullptr);
    EXPECT_EQ(RSC_UNLOADALPHA_TABLE(mixed), 0u);
    // A null table is refused with 87, both for loading and for unloading.
    EXPECT_EQ(RSC_LOADALPHA_TABLE(dll, 0, nullptr), 87u);
    EXPECT_EQ(RSC_UNLOADALPHA_TABLE(nullptr), 87u);
}

// ---- icons ---------------------------------------------------------------------------

// The colour in the middle of an icon's colour image, and its width.
uint32_t icon_colour(HICON icon, int* width) {
    ICONINFO info = {};
    // GetIconInfo makes new mask and colour bitmaps that the caller has to delete. 0xDEAD marks a
    // failure and matches none of the test colours.
    if (!GetIconInfo(icon, &info)) return 0xDEAD;
    BITMAP bm = {};
    GetObjectA(info.hbmColor, sizeof bm, &bm);
    *width = bm.bmWidth;
    const std::vector<uint32_t> px = vztest::read32(info.hbmColor);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // The index is the start of the middle row plus half a row. For 32 x 32 that is 512 + 16, so
    // row 16 and column 16. The mask drops the alpha byte and keeps the RGB colour.
    return px[px.size() / 2 + bm.bmWidth / 2] & 0xFFFFFF;
}

using RscIcons = Modules;

// Icon group 500 of the test module: one solid colour per size.
TEST_F(RscIcons, BestSizeOfTheGroup) {
    const uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, yellow = 0xFFFF00, magenta = 0xFF00FF;
    struct {
        uint32_t size;
        // At 20 and at 100 the requested size has no exact image, so the test accepts either of
        // two images.
        std::vector<uint32_t> best;  // the fitting image; between two sizes either neighbour
    } const cases[] = {
        {16, {red}}, {20, {red, green}}, {24, {green}}, {32, {blue}}, {48, {yellow}}, {100, {yellow, magenta}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // The icon is asked for at a square size of c.size pixels.
        HICON icon = RSC_LOAD_ICON(fixture, id(500), c.size, c.size);
        ASSERT_NE(icon, nullptr);
        int width = 0;
        uint32_t colour = icon_colour(icon, &width);
        // The result must be exactly the requested width, even where the image taken from the
        // group is a different size.
        EXPECT_EQ(width, int(c.size)) << "made at the size asked for";
        EXPECT_NE(std::find(c.best.begin(), c.best.end(), colour), c.best.end()) << std::hex << colour;
        DestroyIcon(icon);
    }
}

TEST_F(RscIcons, DamagedGroupsAndMissingOnes) {
    // Each damaged group, and the absent 503, must give a null handle rather than a partly built
    // icon.
    EXPECT_EQ(RSC_LOAD_ICON(fixture, id(501), 32, 32), nullptr) << "count beyond the group";
    EXPECT_EQ(RSC_LOAD_ICON(fixture, id(502), 32, 32), nullptr) << "image shorter than its header says";
    EXPECT_EQ(RSC_LOAD_ICON(fixture, id(503), 32, 32), nullptr);
    static const uint8_t cut[] = {40, 0, 0, 0, 16, 0, 0, 0, 32, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0};
    // A 20-byte buffer must be rejected by icon_image_fits.
    EXPECT_FALSE(vz::rsc::icon_image_fits(cut, sizeof cut));
}

TEST_F(RscIcons, TheApplicationIcon) {
    for (HMODULE m : {dll, exe}) {
        std::vector<uint32_t> chosen;
        // The five sizes are asked of both products in turn. Each must load at exactly its size.
        for (uint32_t size : {16u, 24u, 32u, 48u, 256u}) {
            SCOPED_TRACE(size);
            HICON icon = RSC_LOAD_ICON(m, id(1), size, size);
            ASSERT_NE(icon, nullptr);
            int width = 0;
            icon_colour(icon, &width);
            EXPECT_EQ(width, int(size));
            DestroyIcon(icon);
            // icon_choice reports which image of the group is taken. Every size must take an image
            // no smaller size took, so no image serves two sizes.
            uint32_t image = vz::rsc::icon_choice(m, id(1), size, size);
            EXPECT_EQ(std::find(chosen.begin(), chosen.end(), image), chosen.end()) << "an image of its own";
            chosen.push_back(image);
        }
    }
}

// ---- images -----------------------------------------------------------------------------

TEST_F(RscIcons, LoadAndUnloadImages) {
    // missing starts non-null, to show that RSC_LOADIMG clears the slot of an image it cannot
    // find.
    HANDLE icon = nullptr, cursor = nullptr, missing = reinterpret_cast<HANDLE>(1);
    RSC_IMAGE_ENTRY list[] = {
        {500, IMAGE_ICON, 32, 32, 0, &icon},
        {700, IMAGE_CURSOR, 32, 32, 0, &cursor},
        {555, IMAGE_BITMAP, 0, 0, RSC_IMG_ALPHA, &missing},
        {0, 0, 0, 0, 0, nullptr},
    };
    // The absent bitmap 555 does not fail the list: the result is still 0.
    ASSERT_EQ(RSC_LOADIMG(fixture, list), 0u);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(missing, nullptr);
    // The cursor handle is kept, because the unload call nulls the slot and the check below still
    // needs the handle.
    HANDLE loaded_cursor = cursor;
    EXPECT_EQ(RSC_UNLOADIMG(list), 0u);
    EXPECT_EQ(icon, nullptr);
    EXPECT_EQ(cursor, nullptr);
    // A cursor goes with DestroyCursor: a deleted object would still be there.
    ICONINFO info;
    // GetIconInfo fails on a destroyed cursor. If the handle had only been passed to DeleteObject,
    // the cursor would still be there and the call would succeed.
    EXPECT_FALSE(GetIconInfo(static_cast<HICON>(loaded_cursor), &info));
    EXPECT_EQ(RSC_LOADIMG(fixture, nullptr), 87u);
    // An out pointer of 0x44 is refused with 87 by both the load and the unload.
    RSC_IMAGE_ENTRY bad[] = {{500, IMAGE_ICON, 32, 32, 0, reinterpret_cast<HANDLE*>(0x44)}, {0, 0, 0, 0, 0, nullptr}};
    EXPECT_EQ(RSC_LOADIMG(fixture, bad), 87u);
    EXPECT_EQ(RSC_UNLOADIMG(bad), 87u);
}

// Bitmap 600 of the test module, bottom row first: green, magenta, red,
// magenta; blue, magenta, white, green.
TEST_F(RscIcons, BitmapsWithAlphaFromTheirKeyColour) {
    const uint32_t g = 0xFF00FF00, r = 0xFFFF0000, b = 0xFF0000FF, w = 0xFFFFFFFF;
    struct {
        uint32_t flags;
        std::vector<uint32_t> pixels;
    } const cases[] = {
        {RSC_IMG_ALPHA, {g, 0, r, 0, b, 0, w, g}},                       // magenta is clear
        {RSC_IMG_ALPHA | LR_LOADTRANSPARENT, {0, 0xFFFF00FF, r, 0xFFFF00FF, b, 0xFFFF00FF, w, 0}},  // the first pixel's colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // The count is taken per case, so each load and unload pair must leave the GDI count
        // unchanged.
        const int before = gdi_objects();
        HANDLE bitmap = nullptr;
        RSC_IMAGE_ENTRY list[] = {{600, IMAGE_BITMAP, 0, 0, c.flags, &bitmap}, {0, 0, 0, 0, 0, nullptr}};
        ASSERT_EQ(RSC_LOADIMG(fixture, list), 0u);
        int width = 0, height = 0;
        // The eight values are read in memory order: the bottom row first, then the top row.
        EXPECT_EQ(pixels_of(static_cast<HBITMAP>(bitmap), &width, &height), c.pixels);
        EXPECT_EQ(RSC_UNLOADIMG(list), 0u);
        EXPECT_EQ(gdi_objects(), before);
    }
}

// RCDATA 310: a 2 x 2 PNG, red and green above blue and half-clear white.
TEST_F(RscIcons, PictureFilesThroughTheImagingComponent) {
    // The imaging component is set up before RSC_LOADIMAGE. A VZ_E_HANDLE result means no system
    // component exists, and the test is skipped.
    IMG_INIT();
    HBITMAP bitmap = nullptr;
    uint32_t r = RSC_LOADIMAGE(fixture, id(310), 0x0409, &bitmap);
    if (r == VZ_E_HANDLE) GTEST_SKIP() << "no system imaging component here";
    ASSERT_EQ(r, 0u);
    BITMAP bm = {};
    ASSERT_TRUE(GetObjectA(bitmap, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(bm.bmHeight, 2);
    DeleteObject(bitmap);
    // RCDATA 300 holds text, not a picture, so decoding must fail with some nonzero result.
    EXPECT_NE(RSC_LOADIMAGE(fixture, id(300), 0x0409, &bitmap), 0u) << "no picture";
    EXPECT_EQ(RSC_LOADIMAGE(fixture, id(311), 0x0409, &bitmap), uint32_t(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(RSC_LOADIMAGE(fixture, id(310), 0x0409, reinterpret_cast<HBITMAP*>(0x10)), 87u);
}

// ---- raw data --------------------------------------------------------------------------

using RscData = Modules;

TEST_F(RscData, CopiesAndDataInPlace) {
    struct {
        uint32_t language, global;
        const char* text;
    } const cases[] = {{0x0409, 0, "hello"}, {0x0C07, 0, "hallo"}, {0x0407, 1, "hallo"}, {0x0419, 1, "hello"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.language << " " << c.global);
        HGLOBAL memory = nullptr;
        uint32_t size = 0;
        // The call returns the handle of a new global block and also stores it in memory. size
        // gets the 5 bytes of data.
        HGLOBAL copy = RSC_LOAD_RCDATA(fixture, id(300), &memory, &size, c.global, c.language);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(memory, copy);
        EXPECT_EQ(size, 5u);
        // The block holds at least 7 bytes: the 5 data bytes followed by two zero bytes, as
        // checked below.
        EXPECT_GE(GlobalSize(copy), 7u);
        const char* bytes = static_cast<const char*>(GlobalLock(copy));
        // GlobalLock on fixed memory returns the handle itself. A movable block gives a different
        // pointer.
        EXPECT_EQ(bytes == static_cast<const void*>(copy), c.global == 0) << "fixed memory is its own address";
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(bytes, 7), std::string(c.text) + std::string(2, '\0'));
        GlobalUnlock(copy);
        // The copy is freed through the library's allocator, with the global kind, and 0 means
        // success.
        EXPECT_EQ(MEM_MFREE(MEM_KIND_GLOBAL, copy), 0u);

        uint32_t in_place = 0;
        // RSC_GET_RCDATA copies nothing. It gives the data in place, and its size has no trailing
        // zeros.
        const void* data = RSC_GET_RCDATA(fixture, id(300), c.language, &in_place);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(static_cast<const char*>(data), in_place), c.text);
    }
    HGLOBAL memory = reinterpret_cast<HGLOBAL>(1);
    uint32_t size = 9;
    // On failure, memory is set to null as well as the result.
    EXPECT_EQ(RSC_LOAD_RCDATA(fixture, id(301), &memory, &size, 0, 0x0409), nullptr);
    EXPECT_EQ(memory, nullptr);
    // A null place for the handle is refused. RSC_GET_RCDATA, below, accepts a null size pointer.
    EXPECT_EQ(RSC_LOAD_RCDATA(fixture, id(300), nullptr, &size, 0, 0x0409), nullptr);
    EXPECT_EQ(RSC_GET_RCDATA(fixture, id(301), 0x0409, nullptr), nullptr);
    EXPECT_NE(RSC_GET_RCDATA(fixture, id(300), 0x0409, nullptr), nullptr);

    // Both slots start non-null. The missing 301 must clear its own slot while the table result
    // stays 0.
    void* found[2] = {reinterpret_cast<void*>(1), reinterpret_cast<void*>(1)};
    RSC_NAMED_ENTRY list[] = {{id(300), &found[0]}, {id(301), &found[1]}, {nullptr, nullptr}};
    EXPECT_EQ(RSC_GET_RCDATA_TABLE(fixture, 0x0407, list), 0u);
    EXPECT_EQ(std::string(static_cast<const char*>(found[0]), 5), "hallo");
    EXPECT_EQ(found[1], nullptr);
    EXPECT_EQ(RSC_GET_RCDATA_TABLE(fixture, 0x0407, nullptr), 87u);
}

TEST_F(RscData, FileVersion) {
    uint32_t version[2] = {};
    ASSERT_EQ(RSC_GETVERSION(fixture, version), 0u);
    EXPECT_EQ(version[0], 0x00010002u);
    EXPECT_EQ(version[1], 0x00030004u);
    // The products' version blocks are named, not numbered 1.
    uint32_t r = RSC_GETVERSION(dll, version);
    // The products give a failure other than 13, because their version block is not found under
    // the number 1.
    EXPECT_NE(r, 0u);
    EXPECT_NE(r, 13u);
    EXPECT_EQ(RSC_GETVERSION(fixture, reinterpret_cast<uint32_t*>(0x10)), 87u);
}

// ---- dialog templates --------------------------------------------------------------

// Reads a dialog template the way the dialog manager does.
struct Control {
    uint32_t style, id;
    int16_t x, y, cx, cy;
    // The reader writes a class or text given as an ordinal as "#" and the number in decimal.
    std::wstring cls;  // a name, or "#" and the atom
    std::wstring text;
};
struct Dialog {
    bool extended = false;
    uint32_t style = 0;
    // The number of controls that the template header declares. Exactly that many control records
    // are read.
    uint16_t count = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::wstring caption, face;
    uint16_t points = 0;
    std::vector<Control> controls;
};

// Reads little-endian words over a template. No read is checked against a length, so the template
// must be complete.
struct Cursor {
    const uint8_t* base;
    size_t pos;
    uint16_t w() {
        uint16_t v = uint16_t(base[pos] | base[pos + 1] << 8);
        pos += 2;
        return v;
    }
    uint32_t d() {
        uint32_t lo = w();
        return lo | uint32_t(w()) << 16;
    }
    std::wstring sz() {
        std::wstring s;
        while (uint16_t c = w()) s += wchar_t(c);
        return s;
    }
    std::wstring name() {
        // 0xFFFF followed by a word is an ordinal. For example, FF FF 82 00 reads as "#130".
        if (base[pos] == 0xFF && base[pos + 1] == 0xFF) {
            w();
            return L"#" + std::to_wstring(w());
        }
        return sz();
    }
    // Rounds pos up to a multiple of 4 from base: 18 becomes 20, and 20 stays 20.
    void align() { pos = (pos + 3) & ~size_t(3); }
};

Dialog read_dialog(const uint8_t* t) {
    Dialog g;
    Cursor c = {t, 0};
    // An extended template starts with the word 1 followed by 0xFFFF, which read as one dword
    // gives 0xFFFF0001.
    g.extended = c.d() == 0xFFFF0001;
    c.pos = 0;
    if (g.extended) {
        // Past the version, signature, help id and extended style. The standard form has its style
        // first and its extended style after it.
        c.pos = 12;
        g.style = c.d();
    } else {
        g.style = c.d();
        c.d();
    }
    // The count sits at byte 16 of an extended template and byte 8 of a standard one, where
    // ExtraControlsAfterAFourByteBoundary looks for it.
    g.count = c.w();
    g.x = int16_t(c.w()), g.y = int16_t(c.w()), g.cx = int16_t(c.w()), g.cy = int16_t(c.w());
    c.name();  // menu
    c.name();  // class
    g.caption = c.sz();
    if (g.style & DS_SETFONT) {
        g.points = c.w();
        // In the extended form, weight, italic and charset come between the point size and the
        // face name.
        if (g.extended) c.pos += 4;
        g.face = c.sz();
    }
    for (int i = 0; i < g.count; ++i) {
        // Every control record starts on a 4-byte boundary from the template's start.
        c.align();
        Control k;
        if (g.extended) {
            c.d();  // help id
            c.d();  // extended style
            k.style = c.d();
        } else {
            k.style = c.d();
            c.d();
        }
        k.x = int16_t(c.w()), k.y = int16_t(c.w()), k.cx = int16_t(c.w()), k.cy = int16_t(c.w());
        // Control ids are dwords in the extended form and words in the standard form.
        k.id = g.extended ? c.d() : c.w();
        k.cls = c.name();
        k.text = c.name();
        // Creation data is a word giving a byte count, followed by that many bytes. A count of 0
        // skips nothing.
        c.pos += c.w();
        g.controls.push_back(k);
    }
    return g;
}

// Returns 0 for every message, so the dialog manager does its default handling.
INT_PTR CALLBACK quiet_dialog(HWND, UINT, WPARAM, LPARAM) { return 0; }

// Frees a copy from RSC_LOAD_DIALOG when the scope ends, including when an ASSERT leaves the test
// early.
struct GlobalCopy {
    void* p;
    ~GlobalCopy() { MEM_MFREE(MEM_KIND_GLOBAL, p); }
};

using RscDialogs = Modules;

TEST_F(RscDialogs, TheLibrarysTemplates) {
    for (HMODULE m : {dll, exe}) {
        // Language 0 is passed, with no extra controls.
        GlobalCopy message = {RSC_LOAD_DIALOG(m, id(20000), 0, 0, nullptr, 0, nullptr, 0)};
        ASSERT_NE(message.p, nullptr);
        Dialog d = read_dialog(static_cast<const uint8_t*>(message.p));
        EXPECT_TRUE(d.extended);
        EXPECT_EQ(d.cx, 236);
        EXPECT_EQ(d.cy, 97);
        EXPECT_EQ(d.style & (WS_CAPTION | DS_CENTER | DS_SETFONT), WS_CAPTION | DS_CENTER | DS_SETFONT);
        EXPECT_FALSE(d.caption.empty());
        EXPECT_EQ(d.face, L"MS Shell Dlg");
        EXPECT_EQ(d.points, 10);
        ASSERT_EQ(d.controls.size(), 3u);
        const struct {
            uint32_t id;
            const wchar_t* cls;
            int16_t x, y, cx, cy;
        } expected[] = {{1, L"odclabel_class", 8, 4, 220, 50}, {2, L"odcbtn_class", 104, 58, 30, 16},
                        {3, L"odcbtn_class", 8, 78, 220, 16}};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const Control& k = d.controls[i];
            EXPECT_EQ(k.id, expected[i].id);
            EXPECT_EQ(k.cls, expected[i].cls);
            EXPECT_EQ(k.x, expected[i].x);
            EXPECT_EQ(k.y, expected[i].y);
            EXPECT_EQ(k.cx, expected[i].cx);
            EXPECT_EQ(k.cy, expected[i].cy);
            EXPECT_TRUE(k.style & WS_CHILD);
        }

        // 20001 is a child template with DS_CONTROL and without WS_POPUP, and its controls are
        // checked one by one.
        GlobalCopy file = {RSC_LOAD_DIALOG(m, id(20001), 0, 0, nullptr, 0, nullptr, 0)};
        ASSERT_NE(file.p, nullptr);
        d = read_dialog(static_cast<const uint8_t*>(file.p));
        EXPECT_TRUE(d.extended);
        const uint32_t style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL | DS_SETFONT;
        EXPECT_EQ(d.style & style, style);
        EXPECT_EQ(d.style & WS_POPUP, 0u);
        EXPECT_EQ(d.cx, 300);
        EXPECT_EQ(d.cy, 36);
        EXPECT_EQ(d.face, L"MS Shell Dlg");
        EXPECT_EQ(d.points, 8);
        ASSERT_EQ(d.controls.size(), 2u);
        EXPECT_EQ(d.controls[0].id, 1u);
        EXPECT_EQ(d.controls[0].cls, L"odclabel_class");
        EXPECT_EQ(d.controls[0].text, L"");
        EXPECT_EQ(d.controls[0].x, 5);
        EXPECT_EQ(d.controls[0].y, 2);
        EXPECT_EQ(d.controls[0].cx, 300);
        EXPECT_EQ(d.controls[0].cy, 12);
        EXPECT_EQ(d.controls[1].id, 1119u);
        EXPECT_EQ(d.controls[1].cls, L"#130") << "the static class";
        EXPECT_EQ(d.controls[1].x, 5);
        EXPECT_EQ(d.controls[1].y, 20);
        EXPECT_EQ(d.controls[1].cx, 300);
        EXPECT_EQ(d.controls[1].cy, 6);
    }
}

// Two extra controls (one template form each) behind the test module's
// dialogs 100 (extended, two controls) and 101 (standard, one control).
// Both templates end 2 bytes past a multiple of 4.
TEST_F(RscDialogs, ExtraControlsAfterAFourByteBoundary) {
    // Two extended static controls, ids 20 and 21, and two standard buttons.
    std::vector<uint8_t> ext, std_form;
    auto put16 = [](std::vector<uint8_t>& v, uint32_t x) { v.push_back(uint8_t(x)), v.push_back(uint8_t(x >> 8)); };
    auto put32 = [&](std::vector<uint8_t>& v, uint32_t x) { put16(v, x), put16(v, x >> 16); };
    // Each extended record is 34 bytes and each standard one 28. The padding makes ext 34 + 2 + 34
    // = 70 bytes and std_form 56 bytes. Each record is aligned as if the vector began on a
    // multiple of 4.
    for (uint32_t cid : {20u, 21u}) {
        while (ext.size() % 4) ext.push_back(0);
        put32(ext, 0), put32(ext, 0), put32(ext, WS_CHILD | WS_VISIBLE);
        put16(ext, 1), put16(ext, 20), put16(ext, 30), put16(ext, 10), put32(ext, cid);
        // Class atom 0x82, title "X", and no creation data.
        put16(ext, 0xFFFF), put16(ext, 0x0082), put16(ext, 'X'), put16(ext, 0), put16(ext, 0);
        while (std_form.size() % 4) std_form.push_back(0);
        put32(std_form, WS_CHILD | WS_VISIBLE), put32(std_form, 0);
        put16(std_form, 1), put16(std_form, 20), put16(std_form, 30), put16(std_form, 10), put16(std_form, cid);
        // Class atom 0x80, title "Y", and no creation data.
        put16(std_form, 0xFFFF), put16(std_form, 0x0080), put16(std_form, 'Y'), put16(std_form, 0), put16(std_form, 0);
    }
    struct {
        uint32_t name;
        size_t count_at;
        uint16_t count;
        const std::vector<uint8_t>* controls;
    } const cases[] = {{100, 16, 2, &ext}, {101, 8, 1, &std_form}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Type 5 is the dialog resource type. The exact template bytes are read here to compare
        // with the copy.
        HRSRC r = FindResourceExA(fixture, id(5), id(c.name), 0x0409);
        ASSERT_NE(r, nullptr);
        const uint32_t size = SizeofResource(fixture, r);
        const auto* original = static_cast<const uint8_t*>(LockResource(LoadResource(fixture, r)));
        // The template must end 2 bytes short of a multiple of 4, so the copy needs two padding
        // bytes.
        ASSERT_EQ(size % 4, 2u);
        // Both forms are passed with a count of 2. The form appended must be the one that matches
        // the template's own kind.
        GlobalCopy copy = {RSC_LOAD_DIALOG(fixture, id(c.name), 0x0409, 2, std_form.data(), uint32_t(std_form.size()),
                                           ext.data(), uint32_t(ext.size()))};
        ASSERT_NE(copy.p, nullptr);
        const auto* t = static_cast<const uint8_t*>(copy.p);
        EXPECT_GE(GlobalSize(copy.p), size + 4 + c.controls->size());
        // The count word, read little-endian, must be the original count plus 2.
        EXPECT_EQ(t[c.count_at] | t[c.count_at + 1] << 8, c.count + 2);
        // Apart from the count word, the original template must be copied unchanged.
        EXPECT_EQ(memcmp(t, original, c.count_at), 0);
        EXPECT_EQ(memcmp(t + c.count_at + 2, original + c.count_at + 2, size - c.count_at - 2), 0);
        // Two zero bytes pad the template to size + 2, a multiple of 4, and the new records start
        // there.
        EXPECT_EQ(t[size], 0);
        EXPECT_EQ(t[size + 1], 0);
        EXPECT_EQ(memcmp(t + size + 2, c.controls->data(), c.controls->size()), 0) << "at the next multiple of 4";
        Dialog d = read_dialog(t);
        ASSERT_EQ(d.controls.size(), c.count + 2u);
        EXPECT_EQ(d.controls[c.count].id, 20u);
        EXPECT_EQ(d.controls[c.count + 1].id, 21u);
        // The dialog manager makes a window of every control.
        HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), static_cast<LPCDLGTEMPLATEA>(copy.p),
                                                 nullptr, quiet_dialog, 0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(GetDlgItem(dialog, 20), nullptr);
        EXPECT_NE(GetDlgItem(dialog, 21), nullptr);
        EXPECT_NE(GetDlgItem(dialog, 10), nullptr);
        DestroyWindow(dialog);
    }
}

TEST_F(RscDialogs, CopiesRefusalsAndDamagedTemplates) {
    // 24 zero bytes used as control data in the refusals below.
    uint8_t control[24] = {};
    // Without extra controls: a plain copy, damaged or not.
    for (uint32_t name : {100u, 102u, 103u}) {
        SCOPED_TRACE(name);
        HRSRC r = FindResourceExA(fixture, id(5), id(name), 0x0409);
        GlobalCopy copy = {RSC_LOAD_DIALOG(fixture, id(name), 0x0409, 0, nullptr, 0, nullptr, 0)};
        ASSERT_NE(copy.p, nullptr);
        EXPECT_EQ(memcmp(copy.p, LockResource(LoadResource(fixture, r)), SizeofResource(fixture, r)), 0);
    }
    struct {
        uint32_t name, language, count;
        const void* controls;
        uint32_t length;
        const char* why;
    } const refused[] = {
        {100, 0x0407, 0, nullptr, 0, "only the language asked for"},
        {100, 0x0C09, 0, nullptr, 0, "no fallback to English"},
        {109, 0x0409, 0, nullptr, 0, "missing"},
        {102, 0x0409, 1, control, 24, "the count names controls that are not there"},
        {103, 0x0409, 1, control, 24, "cut inside the header"},
        {104, 0x0409, 1, control, 24, "the count would pass 65535"},
        {100, 0x0409, 1, nullptr, 24, "no controls"},
        {100, 0x0409, 1, control, 0, "controls of no length"},
        {100, 0x0409, 1, reinterpret_cast<void*>(0x2000), 24, "a refused address"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        // The same controls and length are passed for both forms, so each refusal does not depend
        // on which form the template takes.
        EXPECT_EQ(RSC_LOAD_DIALOG(fixture, id(c.name), c.language, c.count, c.controls, c.length, c.controls,
                                  c.length),
                  nullptr);
    }
    // Only the extended form points at an unreadable address, and the standard form is null with
    // length 0. The copy must still be refused.
    EXPECT_EQ(RSC_LOAD_DIALOG(fixture, id(100), 0x0409, 1, nullptr, 0, vztest::unreadable_address(), 24), nullptr);
}

TEST(RscDialogWalk, ControlsMustFitTheTemplate) {
    // A standard template: header, no menu, no class, caption "", no font,
    // and one control with the class atom 0x80 and the title "".
    std::vector<uint8_t> t(18, 0);
    t[8] = 1;  // one control
    // After the three empty names the header ends at 24, already a multiple of 4.
    for (int i = 0; i < 6; ++i) t.push_back(0);  // menu, class, caption
    while (t.size() % 4) t.push_back(0);
    // Style, extended style, four coordinates and a word id make the 18-byte control record.
    t.resize(t.size() + 18, 0);
    const uint8_t tail[] = {0xFF, 0xFF, 0x80, 0, 0, 0, 0, 0};
    // Class 0xFFFF 0x0080, an empty title, and a zero creation-data count bring the template to 50
    // bytes.
    t.insert(t.end(), tail, tail + sizeof tail);
    EXPECT_TRUE(vz::rsc::dialog_fits(t.data(), t.size()));
    // Every shorter length, from 0 to 49, must be rejected.
    for (size_t cut = 0; cut < t.size(); ++cut) EXPECT_FALSE(vz::rsc::dialog_fits(t.data(), cut)) << cut;
    // A count of 2 names a second control that the 50 bytes do not hold.
    t[8] = 2;
    EXPECT_FALSE(vz::rsc::dialog_fits(t.data(), t.size()));
}

}  // namespace
}  // namespace rsctest
