// Font tables: the character map and OS/2 fields of a font loaded into a font
// record, glyph lookup over it, and its coverage per Unicode block.
//
// Font data is untrusted. The whole "cmap" table is read once and every
// offset and length in it is checked against what was read; a subtable whose
// header disagrees with its size is passed over as if it were absent. After
// loading, the record's map is consistent with its own length field, and the
// only data-driven reads (format 4 range offsets) are bounded by it.
#include <string.h>
#include <vezare/mem.h>

#include "core/guard.h"
#include "uni/uni_int.h"

namespace vz::uni {

namespace {

inline uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
inline uint32_t be32(const uint8_t* p) { return be16(p) << 16 | be16(p + 2); }

// Host-order views of a loaded map.
inline uint16_t u16_at(const void* map, uint32_t byte) {
    uint16_t v;
    memcpy(&v, static_cast<const uint8_t*>(map) + byte, 2);
    return v;
}

// Format 4 in host order: the header, then four arrays of segments (endCode,
// reservedPad, startCode, idDelta, idRangeOffset) and the glyph id array.
struct Format4 {
    const uint16_t* m;
    uint32_t segs;
    explicit Format4(const void* map) : m(static_cast<const uint16_t*>(map)), segs(m[3] / 2u) {}
    uint32_t length() const { return m[1]; }
    uint16_t end(uint32_t i) const { return m[7 + i]; }
    uint16_t start(uint32_t i) const { return m[8 + segs + i]; }
    uint16_t delta(uint32_t i) const { return m[8 + 2 * segs + i]; }
    uint16_t range_offset(uint32_t i) const { return m[8 + 3 * segs + i]; }
    uint32_t range_offset_byte(uint32_t i) const { return 2 * (8 + 3 * segs + i); }
};

// Format 12 in host order: format and reserved (16 bits each), length,
// language, numGroups, then groups of start, end, start glyph.
struct Format12 {
    const uint32_t* w;
    explicit Format12(const void* map) : w(static_cast<const uint32_t*>(map)) {}
    uint32_t groups() const { return w[3]; }
    const uint32_t* group(uint32_t i) const { return w + 4 + 3 * i; }
};

// The length of the subtable at p (avail bytes left in the table) when its
// header is consistent with its arrays and with the table; 0 otherwise.
uint32_t checked_length(const uint8_t* p, uint32_t avail, uint32_t format) {
    switch (format) {
    case 0: {
        uint32_t len = avail >= 4 ? be16(p + 2) : 0;
        return len >= 6 + 256 && len <= avail ? len : 0;
    }
    case 4: {
        uint32_t len = avail >= 4 ? be16(p + 2) : 0;
        if (len < 16 || len > avail) return 0;
        uint32_t seg_x2 = be16(p + 6);
        if (!seg_x2 || (seg_x2 & 1) || 16 + 4 * seg_x2 > len) return 0;
        return len;
    }
    case 12: {
        uint32_t len = avail >= 8 ? be32(p + 4) : 0;
        if (len < 16 || len > avail) return 0;
        uint32_t groups = be32(p + 12);
        if (!groups || groups > (len - 16) / 12) return 0;
        return len;
    }
    }
    return 0;
}

void to_host_order(uint8_t* map, uint32_t len, uint32_t format) {
    if (format == 4) {
        for (uint32_t i = 0; i + 2 <= len; i += 2) {
            uint16_t v = uint16_t(be16(map + i));
            memcpy(map + i, &v, 2);
        }
    } else if (format == 12) {
        uint16_t f = uint16_t(be16(map));
        memcpy(map, &f, 2);  // the reserved field stays as read
        for (uint32_t i = 4; i + 4 <= len; i += 4) {
            uint32_t v = be32(map + i);
            memcpy(map + i, &v, 4);
        }
    }
}

void* copy_subtable(const uint8_t* cmap, uint32_t size, uint32_t format, bool* no_memory) {
    if (size < 4) return nullptr;
    uint32_t records = be16(cmap + 2);
    for (uint32_t i = 0; i < records && 4 + 8 * i + 8 <= size; ++i) {
        const uint8_t* rec = cmap + 4 + 8 * i;
        uint32_t platform = be16(rec), encoding = be16(rec + 2), offset = be32(rec + 4);
        if (platform != 3 || (encoding != 1 && encoding != 10 && encoding != 0)) continue;
        if (offset > size - 2 || be16(cmap + offset) != format) continue;
        uint32_t len = checked_length(cmap + offset, size - offset, format);
        if (!len) continue;
        auto* map = static_cast<uint8_t*>(MEM_MALLOC(MEM_KIND_HEAP, 0, len));
        if (!map) {
            *no_memory = true;
            return nullptr;
        }
        memcpy(map, cmap + offset, len);
        to_host_order(map, len, format);
        return map;
    }
    return nullptr;
}

// Reads exactly size bytes. Result: 0, the source's error, or 87 when the
// source has fewer bytes.
uint32_t read_exact(const FontData& data, uint32_t tag, uint32_t offset, void* buffer, uint32_t size) {
    uint32_t error = VZ_E_PARAM;
    uint32_t n = data.read(data.ctx, tag, offset, buffer, size, &error);
    if (n == kReadFailed) return error;
    return n == size ? 0 : VZ_E_PARAM;
}

// The size of a table; 0 when the font has none.
uint32_t table_size(const FontData& data, uint32_t tag) {
    uint32_t error;
    uint32_t n = data.read(data.ctx, tag, 0, nullptr, 0, &error);
    return n == kReadFailed ? 0 : n;
}

// The checksum of the "cmap" record of the table directory.
uint32_t find_cmap_key(const FontData& data, uint32_t* key) {
    uint8_t header[12];
    if (uint32_t r = read_exact(data, 0, 0, header, sizeof header)) return r;
    uint32_t tables = be16(header + 4);
    for (uint32_t i = 0; i < tables; ++i) {
        uint8_t rec[16];
        if (uint32_t r = read_exact(data, 0, 12 + 16 * i, rec, sizeof rec)) return r;
        if (memcmp(rec, "cmap", 4) == 0) {
            *key = be32(rec + 4);
            return 0;
        }
    }
    return VZ_E_PARAM;
}

uint32_t load_map(const FontData& data, UNI_FONT* font) {
    constexpr uint32_t kCmap = table_tag("cmap");
    uint32_t size = table_size(data, kCmap);
    if (size < 4) return VZ_E_PARAM;
    auto* cmap = static_cast<uint8_t*>(MEM_MALLOC(MEM_KIND_HEAP, 0, size));
    if (!cmap) return ERROR_NOT_ENOUGH_MEMORY;
    uint32_t result = read_exact(data, kCmap, 0, cmap, size);
    bool no_memory = false;
    static const uint32_t kPreferred[] = {12, 4, 0};
    for (uint32_t format : kPreferred) {
        if (result || font->map || no_memory) break;
        font->map = copy_subtable(cmap, size, format, &no_memory);
        if (font->map) font->format = format;
    }
    MEM_MFREE(MEM_KIND_HEAP, cmap);
    if (result) return result;
    if (!font->map) return no_memory ? ERROR_NOT_ENOUGH_MEMORY : VZ_E_PARAM;
    return 0;
}

// usFirstCharIndex and ulUnicodeRange1-4 lie in the first 66 bytes, which
// every version of the table has; the rest of the version 1 layout is not
// needed, so a shorter (version 0) table serves as well.
void load_os2(const FontData& data, UNI_FONT* font) {
    constexpr uint32_t kOs2 = table_tag("OS/2");
    constexpr uint32_t kNeeded = 66, kRead = 86;
    uint32_t size = table_size(data, kOs2);
    if (size < kNeeded) return;
    uint8_t os2[kRead];
    if (size > kRead) size = kRead;
    if (read_exact(data, kOs2, 0, os2, size)) return;
    font->first_char = be16(os2 + 64);
    for (uint32_t i = 0; i < 4; ++i) font->ranges[i] = be32(os2 + 42 + 4 * i);
}

// Adds the code points of [a, b] to the counters of the blocks they fall in.
void spread(uint32_t a, uint32_t b, uint32_t* counters) {
    uint32_t low = 0, high = kBlockRows;  // first row ending at or after a
    while (low < high) {
        uint32_t mid = (low + high) / 2;
        if (kBlocks[mid].last < a) low = mid + 1;
        else high = mid;
    }
    for (uint32_t row = low; row < kBlockRows && kBlocks[row].first <= b; ++row) {
        const Block& k = kBlocks[row];
        counters[k.counter] += (k.last < b ? k.last : b) - (k.first > a ? k.first : a) + 1;
    }
}

uint32_t gdi_read(const void* ctx, uint32_t tag, uint32_t offset, void* buffer, uint32_t size, uint32_t* error) {
    SetLastError(0);
    DWORD n = GetFontData(static_cast<HDC>(const_cast<void*>(ctx)), tag, offset, buffer, size);
    if (n != GDI_ERROR) return n;
    DWORD e = GetLastError();
    *error = e ? e : VZ_E_PARAM;
    return kReadFailed;
}

}  // namespace

void* load_subtable(const uint8_t* cmap, uint32_t size, uint32_t format) {
    bool no_memory = false;
    return copy_subtable(cmap, size, format, &no_memory);
}

uint32_t load_font(const FontData& data, UNI_FONT* font) {
    *font = UNI_FONT{};
    if (uint32_t r = find_cmap_key(data, &font->key)) return r;
    if (uint32_t r = load_map(data, font)) return r;
    load_os2(data, font);
    return 0;
}

uint32_t glyph_index(const UNI_FONT& font, uint32_t cp, uint32_t* glyph) {
    if (!font.map) return VZ_E_PARAM;
    switch (font.format) {
    case 4: {
        if (cp > 0xFFFF) return UNI_NO_GLYPH;
        Format4 f(font.map);
        uint32_t i = 0;
        while (i < f.segs && f.end(i) < cp) ++i;
        if (i == f.segs || f.start(i) > cp) return UNI_NO_GLYPH;
        uint32_t g;
        if (!f.range_offset(i)) {
            g = (cp + f.delta(i)) & 0xFFFF;
        } else {
            uint32_t at = f.range_offset_byte(i) + f.range_offset(i) + 2 * (cp - f.start(i));
            if (at + 2 > f.length()) return UNI_NO_GLYPH;  // points outside the subtable
            g = u16_at(font.map, at);
            if (g) g = (g + f.delta(i)) & 0xFFFF;
        }
        *glyph = g;
        return 0;
    }
    case 12: {
        Format12 f(font.map);
        int64_t low = 0, high = int64_t(f.groups()) - 1;
        while (low <= high) {
            const uint32_t* g = f.group(uint32_t((low + high) / 2));
            if (cp < g[0]) high = (low + high) / 2 - 1;
            else if (cp > g[1]) low = (low + high) / 2 + 1;
            else {
                *glyph = cp - g[0] + g[2];
                return 0;
            }
        }
        return UNI_NO_GLYPH;
    }
    case 0:
        // A byte table maps the first 256 code points and nothing else.
        if (cp > 0xFF) return UNI_NO_GLYPH;
        *glyph = static_cast<const uint8_t*>(font.map)[6 + cp];
        return 0;
    }
    return UNI_NO_GLYPH;
}

uint32_t count_font(const UNI_FONT& font, uint32_t* counters, uint32_t* total) {
    uint32_t sum = 0;
    switch (font.format) {
    case 4: {
        Format4 f(font.map);
        for (uint32_t i = 0; i < f.segs; ++i) {
            uint32_t a = f.start(i), b = f.end(i);
            if (a > b) continue;  // an inverted segment maps nothing
            sum += b - a + 1;
            spread(a, b, counters);
        }
        break;
    }
    case 12: {
        Format12 f(font.map);
        if (!f.groups()) return VZ_E_PARAM;
        // Groups come sorted by their first code point; a code point that an
        // earlier group already covered is not counted again. So the total
        // stays at most 0x110000 and no counter passes its block's size,
        // whatever a map of overlapping groups holds.
        uint32_t next = 0;  // the first code point no group so far covered
        for (uint32_t i = 0; i < f.groups(); ++i) {
            uint32_t a = f.group(i)[0], b = f.group(i)[1];
            if (b > 0x10FFFF) b = 0x10FFFF;  // beyond the last code point
            if (a < next) a = next;
            if (a > b) continue;
            sum += b - a + 1;
            spread(a, b, counters);
            next = b + 1;
        }
        break;
    }
    case 0:
        sum = 256;  // byte codes: which Unicode blocks they are is not known
        break;
    default:
        return VZ_E_PARAM;
    }
    *total = sum;
    return 0;
}

}  // namespace vz::uni

using namespace vz::uni;

/* UNI_LOADFONT: loads the character map and OS/2 data of the font selected
 *   into a device context into a font record.
 * Arguments: the device context, the font record (cleared first).
 * Result: 0; 87 for a null argument, a font without "cmap" table or without
 *   a usable Windows-platform subtable of format 12, 4 or 0 (chosen in that
 *   order); 8 when memory runs out; the platform's error when the font data
 *   cannot be read. Subtables whose lengths disagree with their arrays or with
 *   the table are not usable.
 * The record's map is a process-heap block (MEM_MALLOC kind 0) that the
 *   record's owner frees with MEM_MFREE. */
VZ_EXPORT uint32_t VZ_CALL UNI_LOADFONT(HDC dc, UNI_FONT* font) {
    static_assert(sizeof(UNI_FONT) == 32, "font record layout");
    if (vz::bad(font)) return VZ_E_PARAM;
    if (uint32_t r = vz::guarded([&] { return (*font = UNI_FONT{}), 0u; })) return r;
    if (!dc) return VZ_E_PARAM;
    UNI_FONT loaded;
    if (uint32_t r = load_font(FontData{gdi_read, dc}, &loaded)) return r;
    uint32_t r = vz::guarded([&] { return (*font = loaded), 0u; });
    if (r) MEM_MFREE(MEM_KIND_HEAP, loaded.map);
    return r;
}

/* UNI_GETGLYPHINDEX: looks up the glyph of a code point in a loaded record.
 * Arguments: the font record, the code point, the glyph out.
 * Result: 0 with the glyph stored (glyph 0 is a mapping too); UNI_NO_GLYPH
 *   (-1) when the map has none for the code point (format 4 and 0 maps have
 *   none above 0xFFFF and 0xFF); 87 for a refused address or a record without
 *   map. */
VZ_EXPORT uint32_t VZ_CALL UNI_GETGLYPHINDEX(const UNI_FONT* font, uint32_t code_point, uint32_t* glyph) {
    if (vz::any_bad(font, glyph)) return VZ_E_PARAM;
    return vz::guarded([&] { return glyph_index(*font, code_point, glyph); });
}

/* UNI_FONTCPCOUNT: counts the code points a loaded record maps, per Unicode
 *   block.
 * Arguments: the font record, the address that receives a new counter vector
 *   (UNI_COUNTERS slots), the address that receives the total.
 * Result: 0; 87 for a refused address, a record without map, an unknown
 *   format or a format 12 map without groups; 8 when the vector cannot be
 *   allocated. A format 0 map counts 256 code points and no blocks.
 * The vector is a process-heap block handed over as soon as it exists: the
 *   caller frees it with MEM_MFREE(0, ...) whatever the result. */
VZ_EXPORT uint32_t VZ_CALL UNI_FONTCPCOUNT(const UNI_FONT* font, uint32_t** vector, uint32_t* total) {
    if (vz::any_bad(font, vector, total)) return VZ_E_PARAM;
    return vz::guarded([&] {
        *vector = nullptr;  // faults here, before anything is allocated
        *total = 0;
        UNI_FONT f = *font;
        if (!f.map) return VZ_E_PARAM;
        auto* counters = static_cast<uint32_t*>(MEM_MALLOC(MEM_KIND_HEAP, HEAP_ZERO_MEMORY, UNI_COUNTERS * 4));
        if (!counters) return uint32_t(ERROR_NOT_ENOUGH_MEMORY);
        *vector = counters;
        uint32_t sum = 0;
        uint32_t r = count_font(f, counters, &sum);
        if (!r) *total = sum;
        return r;
    });
}
