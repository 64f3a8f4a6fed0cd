// 32-bit bitmaps: their shape, their pixels and the handling of bad arguments.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include "vztest.h"

namespace {

TEST(ImgCreateBmp32, MakesZeroedBottomUpDibSection) {
    void* bits = reinterpret_cast<void*>(1);
    HBITMAP bmp = IMG_CREATEBMP32(7, 3, &bits);
    ASSERT_NE(bmp, nullptr);
    ASSERT_NE(bits, nullptr);
    DIBSECTION ds = {};
    ASSERT_EQ(GetObjectW(bmp, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBmih.biSize, 40u);
    EXPECT_EQ(ds.dsBmih.biWidth, 7);
    EXPECT_EQ(ds.dsBmih.biHeight, 3);  // positive: bottom-up
    EXPECT_EQ(ds.dsBmih.biPlanes, 1);
    EXPECT_EQ(ds.dsBmih.biBitCount, 32);
    EXPECT_EQ(ds.dsBmih.biCompression, DWORD(BI_RGB));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    const uint32_t* px = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(px[i], 0u) << i;

    // The first row in memory is the bottom row on the device.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    SetPixelV(dc, 0, 2, RGB(0x11, 0x22, 0x33));
    GdiFlush();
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
    int gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        SCOPED_TRACE(i);
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(IMG_CREATEBMP32(cases[i].width, cases[i].height, &bits), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    SetLastError(0xdeadbeef);
    EXPECT_EQ(IMG_CREATEBMP32(4, 4, reinterpret_cast<void**>(0x200)), nullptr);
    EXPECT_EQ(GetLastError(), 87u);
    EXPECT_EQ(IMG_CREATEBMP32(4, 4, static_cast<void**>(vztest::unreadable_address())), nullptr);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), DWORD(gdi));
}

}  // namespace
