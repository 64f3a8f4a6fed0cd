// 32-bit bitmaps: DIB sections whose pixels the library reaches in memory.
#include <vezare/img.h>

#include "core/guard.h"
#include "img_int.h"

using vz::bad;
using vz::guarded;

namespace vz::img {

HBITMAP create_bmp32(int32_t width, int32_t height, uint32_t** bits) {
    *bits = nullptr;
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;  // positive: bottom-up rows
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    void* p = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS, &p, nullptr, 0);
    if (!bmp) return nullptr;
    *bits = static_cast<uint32_t*>(p);
    return bmp;
}

}  // namespace vz::img

/* IMG_CREATEBMP32: creates a 32-bit bitmap, every pixel 0.
 * Arguments: width and height (each above 0), the address that receives the
 *   pixel address (may be null).
 * Result: the bitmap, deleted by the caller with DeleteObject; 0 on failure,
 *   and then the pixel address is null. A pixel address argument below
 *   0x10000 (other than null) is refused with 0 and last error 87. */
VZ_EXPORT HBITMAP VZ_CALL IMG_CREATEBMP32(int32_t width, int32_t height, void** bits) {
    if (bits && bad(bits)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    uint32_t* p = nullptr;
    HBITMAP bmp = vz::img::create_bmp32(width, height, &p);
    if (bits) {
        uint32_t r = guarded([&] { *bits = p; return 0u; });
        if (r) {
            if (bmp) DeleteObject(bmp);
            SetLastError(r);
            return nullptr;
        }
    }
    return bmp;
}
