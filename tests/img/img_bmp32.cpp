// 32-bit bitmaps: their shape, fills, flat copies, key colours, icons,
// stretching, drawing, text overlay, window capture, image cells, and the
// handling of bad arguments, with GDI objects and handles counted around the
// failure paths.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <vector>

#include "img_pixels.h"
#include "vztest.h"

namespace {

using imgtest::Bitmap;
using imgtest::Counts;
using vztest::read32;

TEST(ImgCreateBmp32, MakesZeroedBottomUpDibSection) {
    // The seed 1 is no pixel address; the comparison with bmBits below shows that the call
    // replaced it with the section's own memory.
    void* bits = reinterpret_cast<void*>(1);
    HBITMAP bmp = IMG_CREATEBMP32(7, 3, &bits);
    ASSERT_NE(bmp, nullptr);
    ASSERT_NE(bits, nullptr);
    DIBSECTION ds = {};
    // GetObjectW fills a whole DIBSECTION only for a section, so this size check also shows the
    // result is a section and not a device bitmap.
    ASSERT_EQ(GetObjectW(bmp, sizeof ds, &ds), int(sizeof ds));
    // 40 is the size of a BITMAPINFOHEADER, the plain header with no extended fields.
    EXPECT_EQ(ds.dsBmih.biSize, 40u);
    EXPECT_EQ(ds.dsBmih.biWidth, 7);
    EXPECT_EQ(ds.dsBmih.biHeight, 3);  // positive: bottom-up
    EXPECT_EQ(ds.dsBmih.biPlanes, 1);
    EXPECT_EQ(ds.dsBmih.biBitCount, 32);
    EXPECT_EQ(ds.dsBmih.biCompression, DWORD(BI_RGB));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    const uint32_t* px = static_cast<const uint32_t*>(bits);
    // 7 x 3 = 21 pixels; 32-bit rows need no padding, so the section is one contiguous run of 21
    // words, all zero.
    for (int i = 0; i < 21; ++i) EXPECT_EQ(px[i], 0u) << i;

    // The first row in memory is the bottom row on the device.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    // In a 3-row bottom-up section, device y 2 is the bottom row, which is memory row 0, so this
    // pixel lands at index 0.
    SetPixelV(dc, 0, 2, RGB(0x11, 0x22, 0x33));
    // GDI may batch drawing calls, so the flush is needed before the pixel memory is read
    // directly.
    GdiFlush();
    // The colour reference holds red in its low byte, but a 32-bit pixel holds red at bits 16 to
    // 23, so RGB(0x11, 0x22, 0x33) reads back as 0x112233 once the top byte is masked off.
    EXPECT_EQ(px[0] & 0xFFFFFF, 0x112233u);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);

    // The pixel address is optional.
    bmp = IMG_CREATEBMP32(1, 1, nullptr);
    EXPECT_NE(bmp, nullptr);
    DeleteObject(bmp);
}

TEST(ImgCreateBmp32, RefusesBadSizesAndAddresses) {
    static const struct {
        int32_t width, height;
    } cases[] = {{0, 5}, {5, 0}, {-3, 4}, {4, -3}, {0x7FFFFFFF, 0x7FFFFFFF}};
    // The snapshot is taken before the refused calls so that expect_same at the end shows they
    // leave no GDI object or handle behind.
    Counts before;
    for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        SCOPED_TRACE(i);
        // Each refusal must also reset the out pointer from this seed to null.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(IMG_CREATEBMP32(cases[i].width, cases[i].height, &bits), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    // The sentinel shows that the 87 read below comes from this call and not from an earlier one.
    SetLastError(0xdeadbeef);
    // A low address such as 0x200 is refused as an invalid parameter, while an unreadable one is
    // refused without a pinned error code.
    EXPECT_EQ(IMG_CREATEBMP32(4, 4, reinterpret_cast<void**>(0x200)), nullptr);
    EXPECT_EQ(GetLastError(), 87u);
    EXPECT_EQ(IMG_CREATEBMP32(4, 4, static_cast<void**>(vztest::unreadable_address())), nullptr);
    before.expect_same();
}

// A pixel is the colour reference with red and blue swapped and the top byte kept as alpha:
// 0x12345678 has red 0x78, green 0x56 and blue 0x34, so it becomes 0x12785634.
TEST(ImgFill, StoresTheColourReferenceAsPixelValue) {
    static const struct {
        uint32_t colorref, pixel;
    } cases[] = {
        {0x80FF0000u, 0x800000FFu},  // alpha 0x80, blue 255
        {0x000000FFu, 0x00FF0000u},  // red 255
        {0x12345678u, 0x12785634u},
        {0xFF00FF00u, 0xFF00FF00u},
    };
    Bitmap b(5, 3);
    for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        SCOPED_TRACE(i);
        // The return value is the pixel value the call computed, not a status.
        EXPECT_EQ(IMG_FILLBMP32(b.handle, cases[i].colorref), cases[i].pixel);
        // 5 x 3 = 15 pixels, and every one of them must hold the value.
        for (int k = 0; k < 15; ++k) ASSERT_EQ(b.bits[k], cases[i].pixel) << k;
    }
}

TEST(ImgFill, LeavesOtherBitmapsAlone) {
    // A device bitmap has no pixel memory; a 24-bit section has 3 bytes a
    // pixel, and filling it with 4 would run past its end.
    HDC screen = GetDC(nullptr);
    HBITMAP ddb = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    Bitmap b24(5, 5, 24);
    std::vector<uint8_t> before(b24.bytes, b24.bytes + b24.size);
    SetLastError(0);
    // Even when it refuses, the call returns the converted pixel value; the refusal shows only
    // through the last error 87.
    EXPECT_EQ(IMG_FILLBMP32(ddb, 0x00FFFFFF), 0x00FFFFFFu);
    EXPECT_EQ(GetLastError(), 87u);
    // The 24-bit section's bytes are compared whole, so this checks that not one of them was
    // written.
    EXPECT_EQ(IMG_FILLBMP32(b24.handle, 0x00FFFFFF), 0x00FFFFFFu);
    EXPECT_EQ(std::vector<uint8_t>(b24.bytes, b24.bytes + b24.size), before);
    // Colour reference 1 is red 1, which moves to bit 16: 0x00010000.
    EXPECT_EQ(IMG_FILLBMP32(nullptr, 1), 0x00010000u);
    DeleteObject(ddb);
}

TEST(ImgCopyAlpha, CopiesOneFlatRunFromTheStart) {
    Bitmap src(16, 16), dst(32, 8);
    // Each pixel's alpha byte and low byte both equal its index, for example 0x05000005 at index
    // 5, so any misplaced copy shows.
    for (int i = 0; i < 256; ++i) src.bits[i] = 0x01000000u * uint32_t(i) + uint32_t(i);
    for (int i = 0; i < 256; ++i) dst.bits[i] = 0xDEADBEEF;
    EXPECT_EQ(IMG_COPYALPHA(src.handle, dst.handle), 0u);
    // Both bitmaps hold 256 pixels, yet only the first 128 are overwritten and the rest keep
    // 0xDEADBEEF, so the copy is one run of memory from the start of each bitmap.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(dst.bits[i], i < 128 ? src.bits[i] : 0xDEADBEEF) << i;

    HDC screen = GetDC(nullptr);
    HBITMAP ddb = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    Bitmap b24(16, 16, 24);
    // A device bitmap on either side is refused as a bad handle (6), while a 24-bit section is
    // refused as a bad parameter (87).
    EXPECT_EQ(IMG_COPYALPHA(ddb, dst.handle), 6u);
    EXPECT_EQ(IMG_COPYALPHA(src.handle, ddb), 6u);
    EXPECT_EQ(IMG_COPYALPHA(src.handle, b24.handle), 87u);
    // For a null or made-up handle only a failure is required; the code is not pinned.
    EXPECT_NE(IMG_COPYALPHA(nullptr, dst.handle), 0u);
    EXPECT_NE(IMG_COPYALPHA(reinterpret_cast<HBITMAP>(0x12345), dst.handle), 0u);
    DeleteObject(ddb);
}

TEST(ImgConvertAlpha, KeyColourBecomesTransparent) {
    const uint32_t magenta = 0xFF00FF, green = 0x00FF00, blue = 0x0000FF;
    // Bottom-left (first in memory) is magenta.
    const uint32_t in[6] = {magenta | 0x12000000u, green, magenta, blue, magenta, 0x33000000u | green};
    Bitmap src(3, 2);
    for (int i = 0; i < 6; ++i) src.bits[i] = in[i];
    static const struct {
        uint32_t key;
        uint32_t out[6];
    } cases[] = {
        {0xFFFFFFFFu, {0, 0xFF000000u | green, 0, 0xFF000000u | blue, 0, 0xFF000000u | green}},
        {green, {0xFF000000u | magenta, 0, 0xFF000000u | magenta, 0xFF000000u | blue, 0xFF000000u | magenta, 0}},
        {0x123456, {0xFF000000u | magenta, 0xFF000000u | green, 0xFF000000u | magenta, 0xFF000000u | blue,
                    0xFF000000u | magenta, 0xFF000000u | green}},
    };
    for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        SCOPED_TRACE(i);
        HBITMAP out = IMG_CONVERTALPHA(src.handle, cases[i].key);
        ASSERT_NE(out, nullptr);
        DIBSECTION ds = {};
        ASSERT_EQ(GetObjectW(out, sizeof ds, &ds), int(sizeof ds));
        EXPECT_EQ(ds.dsBmih.biBitCount, 32);
        // A positive height shows that the result is bottom-up, like the source, so memory indices
        // compare one to one.
        EXPECT_EQ(ds.dsBmih.biHeight, 2);
        const uint32_t* px = static_cast<const uint32_t*>(ds.dsBm.bmBits);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(px[k], cases[i].out[k]) << k;
        DeleteObject(out);
    }
    // Any bitmap is read as 32 bits: a device bitmap too.
    HDC screen = GetDC(nullptr);
    HBITMAP ddb = CreateCompatibleBitmap(screen, 2, 1);
    HDC mem = CreateCompatibleDC(screen);
    // The pixels are set through a memory context, and the bitmap is put back out of it before the
    // conversion reads it.
    HGDIOBJ old = SelectObject(mem, ddb);
    SetPixelV(mem, 0, 0, RGB(255, 0, 255));
    SetPixelV(mem, 1, 0, RGB(1, 2, 3));
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    // With one row, the first memory pixel is device (0, 0), the magenta one taken as the key.
    HBITMAP out = IMG_CONVERTALPHA(ddb, 0xFFFFFFFFu);
    ASSERT_NE(out, nullptr);
    std::vector<uint32_t> px = read32(out);
    EXPECT_EQ(px[0], 0u);
    // RGB(1, 2, 3) reads back as pixel 0x010203 with alpha 0xFF.
    EXPECT_EQ(px[1], 0xFF010203u);
    DeleteObject(out);
    DeleteObject(ddb);

    Counts before;
    EXPECT_EQ(IMG_CONVERTALPHA(nullptr, 0), nullptr);
    EXPECT_EQ(IMG_CONVERTALPHA(reinterpret_cast<HBITMAP>(0x4321), 0), nullptr);
    before.expect_same();
}

// A 4 x 2 icon: the top row is drawn (mask 0), the bottom row is clear
// (mask 1) except its first pixel.
HICON make_icon(bool with_colour) {
    // The first four values are the bottom row, because a bottom-up section stores that row first
    // in memory.
    const uint32_t colour[8] = {0x00102030, 0x00405060, 0x00708090, 0x00A0B0C0,   // bottom row
                                0x00112233, 0x00445566, 0x00778899, 0x00AABBCC};  // top row
    // Monochrome rows are word-aligned, top-down for CreateBitmap.
    const uint16_t mask_rows[2] = {0x0000, 0x0070};  // top: all drawn; bottom: 0111 0000
    Bitmap c(4, 2);
    for (int i = 0; i < 8; ++i) c.bits[i] = colour[i];
    HBITMAP mask = CreateBitmap(4, 2, 1, 1, mask_rows);
    ICONINFO ii = {TRUE, 0, 0, mask, with_colour ? c.handle : nullptr};
    if (!with_colour) {
        // A monochrome icon: AND mask over XOR mask, twice the height.
        DeleteObject(mask);
        // The AND half is the top two rows, all 0; the XOR half's bytes are 0xF0, which sets all
        // four pixels of each row.
        const uint16_t rows[4] = {0, 0, 0xF0, 0xF0};
        ii.hbmMask = CreateBitmap(4, 4, 1, 1, rows);
    }
    // The icon takes copies of its bitmaps, so the mask is deleted here, and the colour section is
    // freed when c goes out of scope.
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(ii.hbmMask);
    return icon;
}

TEST(ImgIconToBitmap, FlattensOnTheBackground) {
    HICON icon = make_icon(true);
    ASSERT_NE(icon, nullptr);
    static const uint32_t backgrounds[] = {0x00FF00FF, 0x00000000, 0x00FFFFFF, 0xAB123456};
    for (uint32_t bg : backgrounds) {
        SCOPED_TRACE(bg);
        HBITMAP out = reinterpret_cast<HBITMAP>(1);
        // out is seeded with 1 so that the size checks below show a new section replaced it.
        ASSERT_EQ(IMG_HICONTOHBMP(icon, bg, &out), 0u);
        DIBSECTION ds = {};
        ASSERT_EQ(GetObjectW(out, sizeof ds, &ds), int(sizeof ds));
        EXPECT_EQ(ds.dsBmih.biWidth, 4);
        EXPECT_EQ(ds.dsBmih.biHeight, 2);
        EXPECT_EQ(ds.dsBmih.biBitCount, 32);
        const uint32_t* px = static_cast<const uint32_t*>(ds.dsBm.bmBits);
        // The background's own top byte is dropped and replaced with 0xFF: 0xAB123456 gives
        // 0xFF123456.
        uint32_t b = 0xFF000000u | (bg & 0xFFFFFF);
        // In memory order, pixel 0 (bottom-left, mask 0) keeps its colour, pixels 1 to 3 show the
        // background, and the whole top row keeps its colours, each with alpha 0xFF.
        const uint32_t want[8] = {0xFF102030, b, b, b, 0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
        for (int k = 0; k < 8; ++k) EXPECT_EQ(px[k], want[k]) << k;
        DeleteObject(out);
    }
    DestroyIcon(icon);
}

TEST(ImgIconToBitmap, RefusesAndLeaksNothing) {
    HICON mono = make_icon(false);
    HICON icon = make_icon(true);
    Counts before;
    // 200 rounds make a leak of even one object per call plain in the counts.
    for (int cycle = 0; cycle < 200; ++cycle) {
        // The seed must survive every refusal, which shows that a failing call never writes the
        // out pointer.
        HBITMAP out = reinterpret_cast<HBITMAP>(0x5555);
        ASSERT_EQ(IMG_HICONTOHBMP(icon, 0, reinterpret_cast<HBITMAP*>(0x10)), 87u);
        ASSERT_EQ(IMG_HICONTOHBMP(nullptr, 0, &out), 6u);
        // A monochrome icon has no colour bitmap and is refused as a bad handle; the check is
        // skipped if the icon could not be made.
        if (mono) ASSERT_EQ(IMG_HICONTOHBMP(mono, 0, &out), 6u);
        ASSERT_NE(IMG_HICONTOHBMP(reinterpret_cast<HICON>(0x7777), 0, &out), 0u);
        ASSERT_EQ(out, reinterpret_cast<HBITMAP>(0x5555));
        // An unreadable out pointer is reported as VZ_E_FAULT rather than being written.
        ASSERT_EQ(IMG_HICONTOHBMP(icon, 0, static_cast<HBITMAP*>(vztest::unreadable_address())), VZ_E_FAULT);
        ASSERT_EQ(IMG_HICONTOHBMP(icon, 0, &out), 0u);
        DeleteObject(out);
    }
    before.expect_same();
    DestroyIcon(icon);
    if (mono) DestroyIcon(mono);
}

TEST(ImgStretch, WholeDibIntoNewBitmap) {
    // 2 x 2 source, memory order: bottom-left, bottom-right, top-left, top-right.
    Bitmap src(2, 2);
    const uint32_t q[4] = {0x11000001, 0x22000002, 0x33000003, 0x44000004};
    for (int i = 0; i < 4; ++i) src.bits[i] = q[i];
    HBITMAP big = IMG_STRETCHDIB(src.handle, 4, 6);
    ASSERT_NE(big, nullptr);
    DIBSECTION ds = {};
    ASSERT_EQ(GetObjectW(big, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBmih.biWidth, 4);
    EXPECT_EQ(ds.dsBmih.biHeight, 6);
    EXPECT_EQ(ds.dsBmih.biBitCount, 32);
    const uint32_t* px = static_cast<const uint32_t*>(ds.dsBm.bmBits);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) {
            // 2 x 2 into 4 x 6: each source column covers 2 destination columns and each source
            // row 3 rows, so (3, 4) shows q[(4 / 3) * 2 + 3 / 2] = q[3].
            uint32_t want = q[(y / 3) * 2 + x / 2];
            // Only the colour bits are compared, so alpha is not required to survive the stretch.
            EXPECT_EQ(px[y * 4 + x] & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
        }
    DeleteObject(big);

    // A paletted section stretches through its own colour table.
    Bitmap pal(2, 1, 8);
    // An RGBQUAD lists blue, green, red, so entry 0 is pixel 0x302010 and entry 1 is 0x605040.
    RGBQUAD colours[2] = {{0x10, 0x20, 0x30, 0}, {0x40, 0x50, 0x60, 0}};
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, pal.handle);
    SetDIBColorTable(mem, 0, 2, colours);
    SelectObject(mem, old);
    DeleteDC(mem);
    // Pixel 0 uses entry 1 and pixel 1 uses entry 0, so the 4-wide result starts 0x605040 and ends
    // 0x302010.
    pal.bytes[0] = 1;
    pal.bytes[1] = 0;
    HBITMAP out = IMG_STRETCHDIB(pal.handle, 4, 1);
    ASSERT_NE(out, nullptr);
    std::vector<uint32_t> p = read32(out);
    EXPECT_EQ(p[0] & 0xFFFFFF, 0x605040u);
    EXPECT_EQ(p[3] & 0xFFFFFF, 0x302010u);
    DeleteObject(out);

    Counts before;
    HDC screen = GetDC(nullptr);
    HBITMAP ddb = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    // A device bitmap, a null handle and a zero width each give null, and the counts show nothing
    // is left behind.
    EXPECT_EQ(IMG_STRETCHDIB(ddb, 2, 2), nullptr);
    EXPECT_EQ(IMG_STRETCHDIB(nullptr, 2, 2), nullptr);
    EXPECT_EQ(IMG_STRETCHDIB(src.handle, 0, 2), nullptr);
    DeleteObject(ddb);
    before.expect_same();
}

TEST(ImgStretch, CellIntoDeviceRectangle) {
    // 3 x 2 source; the cell's y counts memory rows from the bottom.
    Bitmap src(3, 2);
    // Pixel i is 0x101010 x (i + 1), from 0x101010 at index 0 to 0x606060 at index 5, so every
    // source pixel is distinct.
    for (int i = 0; i < 6; ++i) src.bits[i] = 0xFF000000u | uint32_t(0x101010 * (i + 1));
    Bitmap dst(8, 8);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dst.handle);
    static const struct {
        IMG_CELL cell;
        RECT rect;
        // A cell at column x and memory row y shows index y x 3 + x: cell (2, 1) gives 5, and its
        // 1 x 1 pixel fills the whole 2 x 3 rectangle.
        int source;  // memory index of the source pixel the whole rectangle shows
    } cases[] = {
        {{nullptr, 1, 0, 1, 1}, {0, 0, 2, 2}, 1},
        {{nullptr, 2, 1, 1, 1}, {3, 3, 5, 6}, 5},
        {{nullptr, 0, 1, 1, 1}, {6, 0, 8, 1}, 3},
    };
    for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        SCOPED_TRACE(i);
        IMG_CELL c = cases[i].cell;
        // The table is static and cannot hold the handle made at run time, so it is filled in
        // here.
        c.bitmap = src.handle;
        ASSERT_EQ(IMG_STRETCHDIB_BMP(&c, dc, &cases[i].rect), 0u);
        GdiFlush();
        const RECT& r = cases[i].rect;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                EXPECT_EQ(dst.at(x, y) & 0xFFFFFF, src.bits[cases[i].source] & 0xFFFFFF) << x << "," << y;
    }
    RECT r = {0, 0, 1, 1};
    IMG_CELL c = {src.handle, 0, 0, 1, 1};
    // Low addresses for the cell or the rectangle give 87, an unreadable cell gives VZ_E_FAULT,
    // and a cell with no bitmap gives 87.
    EXPECT_EQ(IMG_STRETCHDIB_BMP(reinterpret_cast<IMG_CELL*>(0x40), dc, &r), 87u);
    EXPECT_EQ(IMG_STRETCHDIB_BMP(&c, dc, reinterpret_cast<RECT*>(0x40)), 87u);
    EXPECT_EQ(IMG_STRETCHDIB_BMP(static_cast<IMG_CELL*>(vztest::unreadable_address()), dc, &r), VZ_E_FAULT);
    c.bitmap = nullptr;
    EXPECT_EQ(IMG_STRETCHDIB_BMP(&c, dc, &r), 87u);
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST(ImgDrawBmp, UnscaledIsClippedAndStretchedFills) {
    Bitmap src(3, 2);  // top row (memory row 1): A B C; bottom: D E F
    const uint32_t A = 0xA0A0A0, B = 0xB0B0B0, C = 0xC0C0C0, D = 0xD0D0D0, E = 0xE0E0E0, F = 0xF0F0F0;
    const uint32_t mem_order[6] = {D, E, F, A, B, C};
    for (int i = 0; i < 6; ++i) src.bits[i] = mem_order[i];
    Bitmap dst(10, 10);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dst.handle);

    RECT clip = {1, 1, 3, 2};  // 2 x 1: only A and B
    // Flag 1 draws at the natural size from the rectangle's corner, clipped to 2 x 1, so only the
    // first two pixels of the top row show and the pixels right and below stay 0.
    ASSERT_EQ(IMG_DRAWBMP(dc, &clip, src.handle, 1), 0u);
    GdiFlush();
    EXPECT_EQ(dst.at(1, 1) & 0xFFFFFF, A);
    EXPECT_EQ(dst.at(2, 1) & 0xFFFFFF, B);
    EXPECT_EQ(dst.at(3, 1), 0u);
    EXPECT_EQ(dst.at(1, 2), 0u);

    RECT whole = {4, 4, 10, 8};  // 6 x 4: each pixel doubled both ways
    // Flag 0 stretches 3 x 2 into 6 x 4; device rows run from the top, so the first two rows show
    // A B C.
    ASSERT_EQ(IMG_DRAWBMP(dc, &whole, src.handle, 0), 0u);
    GdiFlush();
    const uint32_t rows[2][3] = {{A, B, C}, {D, E, F}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(dst.at(4 + x, 4 + y) & 0xFFFFFF, rows[y / 2][x / 2]) << x << "," << y;

    EXPECT_EQ(IMG_DRAWBMP(dc, reinterpret_cast<RECT*>(0x20), src.handle, 0), 87u);
    EXPECT_NE(IMG_DRAWBMP(dc, &whole, nullptr, 0), 0u);
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST(ImgTextOverlay, CentresAndOverhangsEvenly) {
    Bitmap dst(400, 40);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dst.handle);
    // The text colour and background mode are set to values that differ from the call's own, so
    // the checks after the loop can see whether both were given back.
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkMode(dc, OPAQUE);
    const wchar_t text[] = L"WWWWWWWWWWWW";
    SIZE ext;
    // The extent is measured with the same font the overlay uses, so the width of the ink can be
    // compared with it.
    GetTextExtentPoint32W(dc, text, 12, &ext);
    ASSERT_GT(ext.cx, 30);

    static const struct {
        int box_width, box_height;
    } cases[] = {{300, 40}, {20, 10}, {0, 0}};  // wider box; text wider than the box; empty box
    for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        SCOPED_TRACE(i);
        // Clearing to 0 makes any non-zero pixel ink.
        IMG_FILLBMP32(dst.handle, 0);
        // The box's origin sits at device (200, 20), so an overhang stays visible.
        SetViewportOrgEx(dc, 200 - cases[i].box_width / 2, 20 - cases[i].box_height / 2, nullptr);
        // Colour reference 0x00FF8040 is red 0x40, green 0x80 and blue 0xFF, which is pixel
        // 0x4080FF.
        EXPECT_NE(IMG_TEXTOVERLAY(dc, cases[i].box_width, cases[i].box_height, 0, text, 12, 0x00FF8040), 0u);
        GdiFlush();
        int left = 400, right = -1;
        uint32_t ink = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 400; ++x)
                if (dst.at(x, y) & 0xFFFFFF) {
                    if (x < left) left = x;
                    if (x > right) right = x;
                    ink = dst.at(x, y) & 0xFFFFFF;
                }
        ASSERT_LE(left, right);
        EXPECT_EQ(ink, 0x4080FFu);  // the colour reference, drawn transparent
        // The ink's middle is the box's middle, within a glyph's side bearing.
        EXPECT_NEAR((left + right + 1) / 2.0, 200.0, 3.0);
        // The ink stays as wide as the measured text even when the box is 20 wide or empty, so the
        // text is not clipped to the box.
        EXPECT_NEAR(right - left + 1, ext.cx, 4);
    }
    // The device context's own colour and background mode are given back.
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // A low or unreadable text pointer makes the call return 0.
    EXPECT_EQ(IMG_TEXTOVERLAY(dc, 10, 10, 0, reinterpret_cast<wchar_t*>(0x30), 1, 0), 0u);
    EXPECT_EQ(IMG_TEXTOVERLAY(dc, 10, 10, 0, static_cast<wchar_t*>(vztest::unreadable_address()), 1, 0), 0u);
    SelectObject(dc, old_font);
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST(ImgInitBmp, CellsFromTemplatesWithRepeatCounts) {
    HBITMAP bmp = reinterpret_cast<HBITMAP>(0xB17);
    IMG_CELL cells[8];
    // Each cell is filled with 0xEE and 9s, so any cell or field the call does not write stays
    // visible.
    for (IMG_CELL& c : cells) c = IMG_CELL{reinterpret_cast<HBITMAP>(0xEE), 9, 9, 9, 9};

    // Without templates, only the bitmap field of the first 3 cells is set; x keeps its 9.
    ASSERT_EQ(IMG_INIT_BMP(cells, nullptr, 3, bmp), 0u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(cells[i].bitmap, i < 3 ? bmp : reinterpret_cast<HBITMAP>(0xEE)) << i;
        EXPECT_EQ(cells[i].x, 9);
    }

    const IMG_CELL templates[3] = {
        {reinterpret_cast<HBITMAP>(2), 0, 0, 16, 16},
        {reinterpret_cast<HBITMAP>(1), 16, 4, 8, 12},
        {reinterpret_cast<HBITMAP>(3), 24, 0, 16, 16},
    };
    for (IMG_CELL& c : cells) c = IMG_CELL{reinterpret_cast<HBITMAP>(0xEE), 9, 9, 9, 9};
    ASSERT_EQ(IMG_INIT_BMP(cells, templates, 3, bmp), 0u);
    // Each template's bitmap field works as a repeat count: 2, 1 and 3 make 6 cells from templates
    // 0, 0, 1, 2, 2, 2, and cell 6 is untouched.
    const int from[7] = {0, 0, 1, 2, 2, 2, -1};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        if (from[i] < 0) {
            EXPECT_EQ(cells[i].bitmap, reinterpret_cast<HBITMAP>(0xEE));
            continue;
        }
        const IMG_CELL& t = templates[from[i]];
        EXPECT_EQ(cells[i].bitmap, bmp);
        EXPECT_EQ(cells[i].x, t.x);
        EXPECT_EQ(cells[i].y, t.y);
        EXPECT_EQ(cells[i].width, t.width);
        EXPECT_EQ(cells[i].height, t.height);
    }

    // A zero count, null cells or a template pointer at a low address give 87; unreadable pointers
    // give VZ_E_FAULT.
    EXPECT_EQ(IMG_INIT_BMP(cells, nullptr, 0, bmp), 87u);
    EXPECT_EQ(IMG_INIT_BMP(nullptr, nullptr, 1, bmp), 87u);
    EXPECT_EQ(IMG_INIT_BMP(cells, reinterpret_cast<IMG_CELL*>(0x100), 1, bmp), 87u);
    EXPECT_EQ(IMG_INIT_BMP(static_cast<IMG_CELL*>(vztest::unreadable_address()), nullptr, 1, bmp), VZ_E_FAULT);
    EXPECT_EQ(IMG_INIT_BMP(cells, static_cast<IMG_CELL*>(vztest::unreadable_address()), 1, bmp), VZ_E_FAULT);
}

LRESULT CALLBACK plain_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

TEST(ImgCapture, ClientAreaAndWholeWindow) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = plain_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VzImgCapture";
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, wc.lpszClassName, L"capture", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 120, 90,
                             nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(w, nullptr);
    // Painting now lets any pending paint run before the test's fills, so it cannot cover them.
    UpdateWindow(w);
    RECT client, outer;
    GetClientRect(w, &client);
    GetWindowRect(w, &outer);
    // The test draws the client area: left half red, right half blue.
    HDC dc = GetDC(w);
    RECT half = {0, 0, client.right / 2, client.bottom};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &half, red);
    half = {client.right / 2, 0, client.right, client.bottom};
    FillRect(dc, &half, blue);
    ReleaseDC(w, dc);
    DeleteObject(red);
    DeleteObject(blue);

    // The window's first device contexts are made and cached by the system.
    DeleteObject(IMG_CAPTUREWINDOW(w, 1));
    DeleteObject(IMG_CAPTUREWINDOW(w, 0));
    Counts before;
    // Both modes run 50 times between the snapshots, so a capture that keeps a context, bitmap or
    // handle would change the counts.
    for (int cycle = 0; cycle < 50; ++cycle) {
        DeleteObject(IMG_CAPTUREWINDOW(w, 1));
        DeleteObject(IMG_CAPTUREWINDOW(w, 0));
    }
    before.expect_same();
    // Flag 1 captures the client area, so the bitmap's size is the client rectangle's.
    HBITMAP cap = IMG_CAPTUREWINDOW(w, 1);
    ASSERT_NE(cap, nullptr);
    BITMAP bm = {};
    GetObjectW(cap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, client.right);
    EXPECT_EQ(bm.bmHeight, client.bottom);
    std::vector<uint32_t> px = read32(cap);  // bottom-up
    DeleteObject(cap);
    int cw = client.right;
    // px[0] is the bottom-left pixel, in the red half; red sits at bits 16 to 23 of a pixel.
    bool drawn = (px[0] & 0xFFFFFF) == 0xFF0000u;
    if (!drawn && vztest::under_wine()) {
        DestroyWindow(w);
        GTEST_SKIP() << "Wine's null display keeps no window pixels to read back";
    }
    EXPECT_EQ(px[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(px[cw - 1] & 0xFFFFFF, 0x0000FFu);
    // The last memory row is the client area's top row, and x 2 is in its red half.
    EXPECT_EQ(px[size_t(client.bottom - 1) * cw + 2] & 0xFFFFFF, 0xFF0000u);

    // Flag 0 captures the whole window, frame included, so the size is the outer rectangle's.
    HBITMAP whole = IMG_CAPTUREWINDOW(w, 0);
    ASSERT_NE(whole, nullptr);
    GetObjectW(whole, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, outer.right - outer.left);
    EXPECT_EQ(bm.bmHeight, outer.bottom - outer.top);
    DeleteObject(whole);

    DestroyWindow(w);
    // Once the window is destroyed, its handle gives null, as does a null window.
    EXPECT_EQ(IMG_CAPTUREWINDOW(w, 1), nullptr);
    EXPECT_EQ(IMG_CAPTUREWINDOW(nullptr, 0), nullptr);
}

}  // namespace

namespace {

// The counts the leak checks rest on see a GDI object and a handle come and go.
TEST(ImgCounts, SeeObjectsAndHandles) {
    imgtest::Counts before;
    HBITMAP b = IMG_CREATEBMP32(2, 2, nullptr);
    HANDLE e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // The bitmap adds exactly one GDI object while the event adds only a kernel handle, so each
    // count moves by one.
    EXPECT_EQ(imgtest::Counts::gdi_now(), before.gdi + 1);
    EXPECT_EQ(imgtest::Counts::handles_now(), before.handles + 1);
    CloseHandle(e);
    DeleteObject(b);
    before.expect_same();
}

}  // namespace
