// CRC-16 with the polynomial 0x1021, most significant bit first, no
// reflection, no final exclusive-or, from the caller's initial value.
//
// The classic table-driven step is crc = (crc << 8) ^ T[(crc >> 8) ^ byte].
// Eight bytes are folded at once with seven more tables derived from T:
// Tk[i] is the register after byte i and k zero bytes, starting from 0. The
// register's two bytes fold into the first two data bytes, so a block of
// eight costs eight independent look-ups instead of eight dependent steps.
// All tables are built by the compiler from the polynomial.
#include <vezare/str.h>
#include <string.h>

#include "guard.h"

namespace {

constexpr uint16_t kPoly = 0x1021;

struct CrcTables {
    uint16_t t[8][256];
};

constexpr CrcTables make_tables() {
    CrcTables c{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 8;
        for (int b = 0; b < 8; ++b) r = (r & 0x8000) ? (r << 1) ^ kPoly : r << 1;
        c.t[0][i] = uint16_t(r);
    }
    for (int k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t prev = c.t[k - 1][i];
            c.t[k][i] = uint16_t((prev << 8) ^ c.t[0][prev >> 8]);
        }
    return c;
}

constexpr CrcTables kCrc = make_tables();
static_assert(kCrc.t[0][1] == 0x1021 && kCrc.t[0][255] == 0x1EF0, "CRC table of 0x1021");

uint32_t crc16(const uint8_t* p, uint32_t n, uint32_t crc) {
    crc &= 0xFFFF;
    const auto& T = kCrc.t;
    for (; n >= 8; n -= 8, p += 8) {
        crc = T[7][p[0] ^ (crc >> 8)] ^ T[6][p[1] ^ (crc & 0xFF)] ^ T[5][p[2]] ^ T[4][p[3]] ^
              T[3][p[4]] ^ T[2][p[5]] ^ T[1][p[6]] ^ T[0][p[7]];
    }
    for (; n; --n, ++p) crc = ((crc << 8) & 0xFFFF) ^ T[0][(crc >> 8) ^ *p];
    return crc;
}

}  // namespace

/* STR_CALC_CRC16: CRC-16 (polynomial 0x1021, no reflection, no final
 * exclusive-or) of a byte block; an initial value of 0xFFFF gives the
 * CCITT-FALSE values, 0 the XMODEM values.
 * Arguments: data, byte count, initial value (low 16 bits).
 * Result: the 16-bit CRC (the initial value for a count of 0); -1 for a
 *   refused address; the fault code. */
VZ_EXPORT uint32_t VZ_CALL STR_CALC_CRC16(const void* data, uint32_t count, uint32_t initial) {
    if (vz::bad_block(data, count)) return 0xFFFFFFFFu;
    return vz::guarded([&] { return crc16(static_cast<const uint8_t*>(data), count, initial); });
}
