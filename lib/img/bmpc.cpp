// The compressed bitmap format: four byte planes, each cut into run and
// literal records of at most 127 bytes.
//
// The encoder works in one pass over each plane. It finds the maximal stretches
// of equal bytes; a stretch becomes a run record when it is at least 4 bytes
// long, or at least 3 when it ends the plane, and everything between two such
// runs becomes literal data. This is exactly what marking each byte that
// differs from its successor, turning 0-stretches of one or two marks into
// 1-marks, and emitting the marks gives; it needs neither plane copies nor a
// mark array.
#include <vezare/img.h>
#include <vezare/mem.h>
#include <string.h>

#include "core/guard.h"
#include "img_int.h"

using vz::bad;
using vz::guarded;

namespace vz::img {

namespace {

constexpr uint32_t kMaxCount = 127;  // longest record

// Literal records for n plane bytes starting at p (stride 4): pieces of 127
// from the front, then the rest.
uint8_t* put_literal(const uint8_t* p, uint32_t n, uint8_t* out) {
    while (n) {
        uint32_t piece = n > kMaxCount ? kMaxCount : n;
        *out++ = uint8_t(0x80 | piece);
        for (uint32_t i = 0; i < piece; ++i) out[i] = p[4 * i];
        out += piece;
        p += 4 * piece;
        n -= piece;
    }
    return out;
}

// Run records for n copies of v, 127 at a time from the front.
uint8_t* put_run(uint8_t v, uint32_t n, uint8_t* out) {
    while (n) {
        uint32_t piece = n > kMaxCount ? kMaxCount : n;
        out[0] = uint8_t(piece);
        out[1] = v;
        out += 2;
        n -= piece;
    }
    return out;
}

// One plane: byte 0 of each of the count 4-byte pixels at p.
uint8_t* put_plane(const uint8_t* p, uint32_t count, uint8_t* out) {
    uint32_t literal = 0;  // first byte not yet written
    uint32_t i = 0;
    while (i < count) {
        uint8_t v = p[4 * i];
        uint32_t j = i + 1;
        while (j < count && p[4 * j] == v) ++j;
        uint32_t len = j - i;
        // A run of two or three inside the plane saves nothing over literal
        // data; at the plane's end a run of three still does.
        if (len >= 4 || (j == count && len == 3)) {
            out = put_literal(p + 4 * literal, i - literal, out);
            out = put_run(v, len, out);
            literal = j;
        }
        i = j;
    }
    return put_literal(p + 4 * literal, count - literal, out);
}

}  // namespace

uint32_t bmpc_header(const void* data, size_t size, uint32_t* width, uint32_t* height) {
    if (size < IMG_BMPC_HEADER) return kBadData;
    IMG_BMPC_HEAD h;
    memcpy(&h, data, sizeof h);
    if (h.magic != IMG_BMPC_MAGIC) return kBadData;
    *width = h.width;
    *height = h.height;
    return 0;
}

uint32_t bmpc_bound(uint32_t count) {
    uint64_t plane = uint64_t(count) + (uint64_t(count) + kMaxCount - 1) / kMaxCount;
    uint64_t total = IMG_BMPC_HEADER + 4 * plane;
    return total > 0xFFFFFFFFu ? 0 : uint32_t(total);
}

uint32_t bmpc_encode(const uint8_t* pixels, uint32_t width, uint32_t height, uint8_t* out) {
    IMG_BMPC_HEAD h = {uint16_t(IMG_BMPC_MAGIC), uint16_t(width), uint16_t(height)};
    memcpy(out, &h, sizeof h);
    uint8_t* o = out + sizeof h;
    uint32_t count = width * height;
    for (uint32_t k = 0; k < 4; ++k) o = put_plane(pixels + k, count, o);
    return uint32_t(o - out);
}

uint32_t bmpc_decode(const uint8_t* records, size_t size, uint32_t count, uint8_t* pixels,
                     size_t* used) {
    size_t pos = 0;
    for (uint32_t k = 0; k < 4; ++k) {
        uint8_t* d = pixels + k;
        uint32_t left = count;
        while (left) {
            if (pos >= size) return kBadData;
            uint32_t c = records[pos++];
            uint32_t n = c & 0x7F;
            if (n > left) return kBadData;
            if (c & 0x80) {
                if (n > size - pos) return kBadData;
                const uint8_t* s = records + pos;
                for (uint32_t i = 0; i < n; ++i) d[4 * i] = s[i];
                pos += n;
            } else {
                if (pos >= size) return kBadData;
                uint8_t v = records[pos++];
                for (uint32_t i = 0; i < n; ++i) d[4 * i] = v;
            }
            d += 4 * n;
            left -= n;
        }
    }
    if (used) *used = pos;
    return 0;
}

}  // namespace vz::img

/* IMG_BMP_COMPRESS: encodes 32-bit pixels as a compressed bitmap.
 * Arguments: the pixels (width x height, memory order of a bottom-up bitmap),
 *   width and height (each at most 65535), the address that receives the
 *   block, the address that receives its size.
 * Result: 0, and the size tells success: 0 when nothing was produced (too
 *   large, out of memory), and then the block address is left as it was;
 *   87 for a refused address (or pixels whose end would pass the top of
 *   memory); a fault's code for an unreadable image.
 * The block comes from MEM_MALLOC(0, 0, ...); the caller frees it with
 *   MEM_MFREE(0, block). */
VZ_EXPORT uint32_t VZ_CALL IMG_BMP_COMPRESS(const void* pixels, uint32_t width, uint32_t height,
                                            void** block, uint32_t* size) {
    if (bad(size)) return VZ_E_PARAM;
    uint32_t r = guarded([&] { *size = 0; return 0u; });
    if (r) return r;
    if (bad(pixels) || bad(block)) return VZ_E_PARAM;
    // A header field holds 16 bits: a larger side would describe other pixels
    // than the ones encoded.
    if (width > 0xFFFF || height > 0xFFFF) return 0;
    if (vz::bad_block(pixels, uint64_t(width) * height, 4)) return VZ_E_PARAM;
    uint32_t bound = vz::img::bmpc_bound(width * height);
    if (!bound) return 0;
    auto* out = static_cast<uint8_t*>(MEM_MALLOC(MEM_KIND_HEAP, 0, bound));
    if (!out) return 0;
    uint32_t written = 0;
    r = guarded([&] {
        written = vz::img::bmpc_encode(static_cast<const uint8_t*>(pixels), width, height, out);
        *block = out;
        *size = written;
        return 0u;
    });
    if (r) MEM_MFREE(MEM_KIND_HEAP, out);
    return r;
}

/* IMG_BMP_DECOMPRESS: decodes the records of a compressed bitmap into pixels.
 * Arguments: the first record (the byte after the 6-byte header), the pixel
 *   count (width x height from the header), the destination (count x 4 bytes).
 * Result: 0 with every destination byte written; 13 when a record runs past
 *   the end of its plane (nothing is written beyond the destination); 87 for a
 *   refused address; a fault's code when the records end in unreadable memory.
 * Allocates nothing. */
VZ_EXPORT uint32_t VZ_CALL IMG_BMP_DECOMPRESS(const void* records, uint32_t count, void* pixels) {
    if (bad(records) || vz::bad_block(pixels, count, 4)) return VZ_E_PARAM;
    return guarded([&] {
        return vz::img::bmpc_decode(static_cast<const uint8_t*>(records), SIZE_MAX, count,
                                    static_cast<uint8_t*>(pixels), nullptr);
    });
}
