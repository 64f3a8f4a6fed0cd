// Font character maps: the input is a whole "cmap" table (and, from its
// start, an OS/2 table). Every usable subtable is loaded, looked up and
// counted; the font loader reads the same bytes through a font source.
#include <stdlib.h>
#include <string.h>

#include "uni/uni_int.h"

namespace {

struct Font {
    const uint8_t* data;
    uint32_t size;
};

uint8_t g_directory[12 + 16];

// A font source with a table directory naming "cmap", serving the input as
// the "cmap" table and its first bytes as the "OS/2" table.
uint32_t read_font(const void* ctx, uint32_t tag, uint32_t offset, void* buffer, uint32_t size, uint32_t* error) {
    const Font& f = *static_cast<const Font*>(ctx);
    const uint8_t* table;
    uint32_t length;
    if (tag == 0) {
        table = g_directory;
        length = sizeof g_directory;
    } else if (tag == vz::uni::table_tag("cmap")) {
        table = f.data;
        length = f.size;
    } else if (tag == vz::uni::table_tag("OS/2")) {
        table = f.data;
        length = f.size < 90 ? f.size : 90;
    } else {
        *error = 1167;  // ERROR_NOT_FOUND
        return vz::uni::kReadFailed;
    }
    if (!buffer) return length;
    if (offset > length) return 0;
    uint32_t n = length - offset < size ? length - offset : size;
    memcpy(buffer, table + offset, n);
    return n;
}

void exercise(const UNI_FONT& font, const uint8_t* data, size_t size) {
    static const uint32_t kFixed[] = {0, 0x20, 0x41, 0xFF, 0x100, 0x3042, 0xFFFD, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
    uint32_t glyph;
    for (uint32_t cp : kFixed) vz::uni::glyph_index(font, cp, &glyph);
    // Code points chosen by the input's last bytes.
    for (size_t i = 0; i + 4 <= size && i < 64; i += 4) {
        uint32_t cp;
        memcpy(&cp, data + size - 4 - i, 4);
        vz::uni::glyph_index(font, cp & 0x1FFFFF, &glyph);
        vz::uni::glyph_index(font, cp & 0xFFFF, &glyph);
    }
    uint32_t counters[UNI_COUNTERS] = {};
    uint32_t total = 0;
    vz::uni::count_font(font, counters, &total);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    // A copy of exactly the input's size, so any read past it is caught.
    auto* cmap = static_cast<uint8_t*>(malloc(size ? size : 1));
    memcpy(cmap, data, size);
    static const uint32_t kFormats[] = {12, 4, 0};
    for (uint32_t format : kFormats) {
        UNI_FONT font = {};
        font.format = format;
        font.map = vz::uni::load_subtable(cmap, uint32_t(size), format);
        if (font.map) exercise(font, cmap, size);
        free(font.map);
    }
    memcpy(g_directory, "\0\1\0\0\0\1\0\0\0\0\0\0cmap\0\0\0\0\0\0\0\0\0\0\0\0", sizeof g_directory);
    Font f{cmap, uint32_t(size)};
    UNI_FONT loaded;
    if (vz::uni::load_font(vz::uni::FontData{read_font, &f}, &loaded) == 0) {
        exercise(loaded, cmap, size);
        free(loaded.map);
    }
    free(cmap);
    return 0;
}
