// Pixels for the tests: bitmaps read back as 32-bit pixels.
#include "vztest.h"

namespace vztest {

std::vector<uint32_t> read32(HBITMAP bitmap) {
    BITMAP bm = {};
    if (!GetObjectW(bitmap, sizeof bm, &bm)) return {};
    std::vector<uint32_t> px(size_t(bm.bmWidth) * size_t(bm.bmHeight));
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, UINT(bm.bmHeight), px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return px;
}

}  // namespace vztest
