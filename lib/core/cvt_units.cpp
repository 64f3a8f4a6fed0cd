// Number conversion exports: reals to integers, memory sizes in units of 1024
// and screen pixels to HIMETRIC units and back.
#include <vezare/cvt.h>

#include "cvt_int.h"
#include "guard.h"

using vz::bad;
using vz::guarded;

namespace {

constexpr int32_t kHimetricPerInch = 2540;

// The screen's pixels per inch along one axis (LOGPIXELSX or LOGPIXELSY),
// read afresh each time so that a resolution change is seen; 0 when the
// screen device context is not available.
int32_t screen_ppi(int item) {
    HDC dc = GetDC(nullptr);
    if (!dc) return 0;
    int32_t ppi = GetDeviceCaps(dc, item);
    ReleaseDC(nullptr, dc);
    return ppi > 0 ? ppi : 0;
}

// value * mul / div with a 64-bit product, truncated toward zero.
int32_t scale(int32_t value, int32_t mul, int32_t div) {
    if (div <= 0) return 0;
    return int32_t(int64_t(value) * mul / div);
}

// "1.50KB": whole units, two truncated hundredths of the next lower group,
// the unit. Below 1024, the bytes and "B".
wchar_t* memory_size(wchar_t* out, uint32_t bytes) {
    static const wchar_t kUnits[] = L"KMG";
    uint32_t group[4] = {bytes & 1023, (bytes >> 10) & 1023, (bytes >> 20) & 1023, bytes >> 30};
    int top = 3;
    while (top > 0 && !group[top]) --top;
    out = vz::put_dec32(out, group[top]);
    if (top) {
        *out++ = L'.';
        out = vz::put_dec_fixed(out, group[top - 1] * 100 / 1024, 2);
        *out++ = kUnits[top - 1];
    }
    *out++ = L'B';
    *out = 0;
    return out;
}

}  // namespace

/* ---- reals to integers ------------------------------------------------------ */

/* CVT_SDW: a 32-bit real to the nearest 32-bit integer (ties to even).
 * Arguments: the real, by value.
 * Result: the integer; 0x80000000 when out of range or not a number. */
VZ_EXPORT int32_t VZ_CALL CVT_SDW(float value) { return vz::round_i32(value); }

/* CVT_DDW: a 64-bit real to the nearest 32-bit integer (ties to even).
 * Arguments: address of the real.
 * Result: the integer; 0x80000000 when out of range or not a number; 0 for a
 *   refused address; the fault code after a fault. */
VZ_EXPORT int32_t VZ_CALL CVT_DDW(const double* value) {
    if (bad(value)) return 0;
    return int32_t(guarded([&] { return uint32_t(vz::round_i32(*value)); }));
}

/* CVT_DDQ: a 64-bit real to the nearest 64-bit integer (ties to even).
 * Arguments: address of the real, address of the 64-bit result, which gets
 *   0x8000000000000000 when the real is out of range or not a number.
 * Result: 0, 87 for a refused address, or the fault code. */
VZ_EXPORT uint32_t VZ_CALL CVT_DDQ(const double* value, int64_t* result) {
    if (bad(value) || bad(result)) return VZ_E_PARAM;
    return guarded([&] {
        *result = vz::round_i64(*value);
        return 0u;
    });
}

/* ---- memory sizes --------------------------------------------------------------- */

/* CVT_MEM2UNIZ: a byte count as 16-bit text in units of 1024 ("1.50KB",
 * "500B") with a terminator.
 * Arguments: byte count, output (room for 9 units).
 * Result: 0, 87 for a refused address, or the fault code. */
VZ_EXPORT uint32_t VZ_CALL CVT_MEM2UNIZ(uint32_t bytes, wchar_t* out) {
    if (bad(out)) return VZ_E_PARAM;
    return guarded([&] {
        memory_size(out, bytes);
        return 0u;
    });
}

/* ---- screen units ---------------------------------------------------------------- */

/* CVT_PIX2HIMX / CVT_PIX2HIMY: screen pixels to HIMETRIC units.
 * Arguments: pixels (horizontal / vertical).
 * Result: pixels * 2540 / pixels per inch, truncated toward zero; 0 when the
 *   screen resolution cannot be read. */
VZ_EXPORT int32_t VZ_CALL CVT_PIX2HIMX(int32_t pixels) {
    return scale(pixels, kHimetricPerInch, screen_ppi(LOGPIXELSX));
}
VZ_EXPORT int32_t VZ_CALL CVT_PIX2HIMY(int32_t pixels) {
    return scale(pixels, kHimetricPerInch, screen_ppi(LOGPIXELSY));
}

/* CVT_HIM2PIXX / CVT_HIM2PIXY: HIMETRIC units to screen pixels.
 * Arguments: HIMETRIC units (horizontal / vertical).
 * Result: units * pixels per inch / 2540, truncated toward zero; 0 when the
 *   screen resolution cannot be read. */
VZ_EXPORT int32_t VZ_CALL CVT_HIM2PIXX(int32_t himetric) {
    return scale(himetric, screen_ppi(LOGPIXELSX), kHimetricPerInch);
}
VZ_EXPORT int32_t VZ_CALL CVT_HIM2PIXY(int32_t himetric) {
    return scale(himetric, screen_ppi(LOGPIXELSY), kHimetricPerInch);
}
