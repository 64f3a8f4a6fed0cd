// Pixels for the tests: 32-bit DIB sections to draw on, and any bitmap read
// back as 32-bit pixels.
#include "vztest.h"

namespace vztest {

std::vector<uint32_t> read32(HBITMAP bitmap) {
    BITMAP bm = {};
    // A handle that is not a bitmap fails GetObjectW, and the result is an empty vector.
    if (!GetObjectW(bitmap, sizeof bm, &bm)) return {};
    std::vector<uint32_t> px(size_t(bm.bmWidth) * size_t(bm.bmHeight));
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = bm.bmWidth;
    // A positive height asks for bottom-up rows, and the zeroed compression field means BI_RGB.
    bi.bmiHeader.biHeight = bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, UINT(bm.bmHeight), px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return px;
}

}  // namespace vztest

namespace vztest {

HBITMAP solid_dib(int width, int height, uint32_t fill, uint32_t** bits, bool top_down) {
    BITMAPINFO bi = {};
    // A negative height asks for top-down rows.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, top_down ? -height : height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* p = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    auto* px = static_cast<uint32_t*>(p);
    // Pixels are filled only when creation gave bits. On failure both the handle and *bits are
    // null.
    if (px)
        for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) px[i] = fill;
    if (bits) *bits = px;
    return b;
}

Dib::Dib(int w, int h, uint32_t fill, bool rows_top_down) : width(w), height(h), top_down(rows_top_down) {
    bitmap = solid_dib(w, h, fill, &bits, top_down);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
}

Dib::~Dib() {
    // The old object goes back in first, because a bitmap still selected into a context cannot be
    // deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

}  // namespace vztest
