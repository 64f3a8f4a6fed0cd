/*
 * Builds TrueType fonts in memory for the tests and reaches real ones through GDI. Big-endian
 * writers and readers lay out cmap subtables of formats 0, 4 and 12. cmap_table puts them behind
 * their encoding records, and font_file wraps that cmap with the other tables a font needs,
 * writing directory checksums first and the head adjustment last. memory_data hands such a file to
 * the loader through read_memory, which answers by tag the way GetFontData does. SelectedFont
 * selects a face into a memory device context, InstalledFont first installs a built file so that
 * its family can be selected, and table_of reads one table back from a device context.
 */
#include "uni_fonts.h"

#include <string.h>

#include <algorithm>

namespace unitest {

// Big-endian, as font tables are; the put functions append, and the set functions overwrite in
// place and throw past the end.
void put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v >> 16);
    put16(b, v);
}
void set16(Bytes& b, size_t at, uint32_t v) {
    b.at(at) = uint8_t(v >> 8);
    b.at(at + 1) = uint8_t(v);
}
void set32(Bytes& b, size_t at, uint32_t v) {
    set16(b, at, v >> 16);
    set16(b, at + 2, v);
}
// Reads big-endian values; the caller keeps p in range.
uint32_t get16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t get32(const uint8_t* p) { return get16(p) << 16 | get16(p + 2); }

Bytes format4(const std::vector<Segment>& segments) {
    const uint32_t n = uint32_t(segments.size());
    // pow is the largest power of two not above n and log its exponent: for n = 3, pow is 2 and
    // log 1, giving searchRange 4 and rangeShift 2.
    uint32_t pow = 1, log = 0;
    while (pow * 2 <= n) pow *= 2, ++log;
    Bytes ids;
    std::vector<uint32_t> range_offsets;
    for (uint32_t i = 0; i < n; ++i) {
        const Segment& s = segments[i];
        // A segment without glyph ids gets range offset 0, so its codes map by delta alone.
        if (s.glyphs.empty()) {
            range_offsets.push_back(0);
            continue;
        }
        // From idRangeOffset[i] to the glyph id array, then to this run of ids.
        range_offsets.push_back(2 * (n - i) + uint32_t(ids.size()));
        for (uint16_t g : s.glyphs) put16(ids, g);
    }
    Bytes b;
    put16(b, 4);
    put16(b, 0);  // length, below
    put16(b, 0);
    put16(b, 2 * n);
    put16(b, 2 * pow);
    put16(b, log);
    put16(b, 2 * n - 2 * pow);
    for (const Segment& s : segments) put16(b, s.end);
    // Reserved pad between the end and start codes.
    put16(b, 0);
    for (const Segment& s : segments) put16(b, s.start);
    for (const Segment& s : segments) put16(b, s.delta);
    for (uint32_t ro : range_offsets) put16(b, ro);
    b.insert(b.end(), ids.begin(), ids.end());
    // The length is patched in once the whole subtable exists.
    set16(b, kF4Length, uint32_t(b.size()));
    return b;
}

Bytes format12(const std::vector<Group>& groups) {
    Bytes b;
    put16(b, 12);
    put16(b, 0);
    // A 16-byte header plus 12 bytes per group.
    put32(b, uint32_t(16 + 12 * groups.size()));
    put32(b, 0);
    put32(b, uint32_t(groups.size()));
    for (const Group& g : groups) {
        put32(b, g.start);
        put32(b, g.end);
        put32(b, g.glyph);
    }
    return b;
}

Bytes format0(const uint8_t (&glyph)[256]) {
    Bytes b;
    put16(b, 0);
    // Length: the 6-byte header and one byte per code.
    put16(b, 6 + 256);
    put16(b, 0);
    b.insert(b.end(), glyph, glyph + 256);
    return b;
}

// Records are 8 bytes each after the 4-byte header, and subtables follow back to back in the given
// order, unaligned. Each offset counts from the table start and, if offsets is given, is pushed to
// it in record order.
Bytes cmap_table(const std::vector<Encoding>& encodings, std::vector<uint32_t>* offsets) {
    Bytes b;
    put16(b, 0);
    put16(b, uint32_t(encodings.size()));
    uint32_t at = uint32_t(4 + 8 * encodings.size());
    for (const Encoding& e : encodings) {
        put16(b, e.platform);
        put16(b, e.encoding);
        put32(b, at);
        if (offsets) offsets->push_back(at);
        at += uint32_t(e.subtable.size());
    }
    for (const Encoding& e : encodings) b.insert(b.end(), e.subtable.begin(), e.subtable.end());
    return b;
}

namespace {

// Sums big-endian 32-bit words modulo 2^32; a tail short of 4 bytes is padded with zeros, so 6
// bytes sum as two words.
uint32_t checksum(const Bytes& b, size_t from, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < length ? b[from + i + k] : 0);
        sum += word;
    }
    return sum;
}

// Builds a format 0 name table with Windows Unicode records for language 0x409 and name ids 1, 2,
// 4 and 6; string storage starts at 6 + 12 * 4 = 54.
Bytes name_table(const std::string& family) {
    struct Name {
        uint16_t id;
        std::string text;
    };
    const Name names[] = {{1, family}, {2, "Regular"}, {4, family}, {6, family}};
    Bytes strings, b;
    put16(b, 0);
    put16(b, uint32_t(std::size(names)));
    put16(b, uint32_t(6 + 12 * std::size(names)));
    for (const Name& n : names) {
        put16(b, 3);
        put16(b, 1);
        put16(b, 0x409);
        put16(b, n.id);
        put16(b, uint32_t(2 * n.text.size()));
        put16(b, uint32_t(strings.size()));
        // Each character becomes one UTF-16 big-endian unit, 2 bytes per character.
        for (char c : n.text) put16(strings, uint8_t(c));
    }
    b.insert(b.end(), strings.begin(), strings.end());
    return b;
}

// Builds a version 1 OS/2 table; the four range words land at offset 42 and first_char at 64,
// where the tests read them back.
Bytes os2_table(const FontDesc& s) {
    Bytes b;
    put16(b, 1);    // version
    put16(b, 500);  // xAvgCharWidth
    put16(b, 400);  // usWeightClass
    put16(b, 5);    // usWidthClass
    put16(b, 0);    // fsType
    for (int i = 0; i < 10; ++i) put16(b, i == 8 ? 50 : i == 9 ? 250 : 100);  // sub/superscripts, strikeout
    put16(b, 0);    // sFamilyClass
    for (int i = 0; i < 10; ++i) b.push_back(0);  // panose
    for (uint32_t r : s.ranges) put32(b, r);
    b.insert(b.end(), {'V', 'Z', 'T', 'S'});
    put16(b, 0x40);  // fsSelection: regular
    put16(b, s.first_char);
    put16(b, 0xFFFF);  // usLastCharIndex
    put16(b, 800);
    put16(b, 0xFF38);  // -200
    put16(b, 0);
    put16(b, 800);
    put16(b, 200);
    put32(b, s.code_pages);
    put32(b, 0);
    return b;
}

}  // namespace

// Every glyph is empty (short loca of zeros, a 4-byte glyf), OS/2 is present only if s.os2, and
// the given cmap goes in as it stands.
Bytes font_file(const FontDesc& s) {
    struct Table {
        std::string tag;
        Bytes data;
    };
    std::vector<Table> tables;
    const uint32_t glyphs = s.glyphs;

    Bytes head;
    put32(head, 0x00010000);
    put32(head, 0x00010000);
    put32(head, 0);  // checkSumAdjustment, below
    put32(head, 0x5F0F3CF5);
    put16(head, 3);
    put16(head, 1000);
    for (int i = 0; i < 4; ++i) put32(head, 0);  // created, modified
    put16(head, 0);
    put16(head, 0xFF38);
    put16(head, 1000);
    put16(head, 800);
    put16(head, 0);  // macStyle
    put16(head, 8);  // lowestRecPPEM
    put16(head, 2);
    put16(head, 0);  // short loca
    put16(head, 0);
    tables.push_back({"head", head});

    Bytes hhea;
    put32(hhea, 0x00010000);
    put16(hhea, 800);
    put16(hhea, 0xFF38);
    put16(hhea, 0);
    put16(hhea, 500);
    for (int i = 0; i < 3; ++i) put16(hhea, 0);
    put16(hhea, 1);
    for (int i = 0; i < 7; ++i) put16(hhea, 0);
    // numberOfHMetrics equals the glyph count, so hmtx holds one 4-byte metric per glyph.
    put16(hhea, glyphs);
    tables.push_back({"hhea", hhea});

    Bytes maxp;
    put32(maxp, 0x00010000);
    put16(maxp, glyphs);
    for (int i = 0; i < 13; ++i) put16(maxp, i == 4 ? 2 : 0);  // maxZones 2
    tables.push_back({"maxp", maxp});

    Bytes hmtx;
    for (uint32_t i = 0; i < glyphs; ++i) put16(hmtx, 500), put16(hmtx, 0);
    tables.push_back({"hmtx", hmtx});
    tables.push_back({"loca", Bytes(2 * (glyphs + 1), 0)});
    tables.push_back({"glyf", Bytes(4, 0)});
    tables.push_back({"name", name_table(s.family)});
    Bytes post;
    // post version 3 carries no glyph names.
    put32(post, 0x00030000);
    put32(post, 0);
    put16(post, 0xFF9C);
    put16(post, 50);
    for (int i = 0; i < 5; ++i) put32(post, 0);
    tables.push_back({"post", post});
    if (s.os2) tables.push_back({"OS/2", os2_table(s)});
    tables.push_back({"cmap", s.cmap});
    // Directory records go in ascending tag order; comparing bytes puts "OS/2" before the
    // lowercase tags.
    std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });

    const uint32_t n = uint32_t(tables.size());
    uint32_t pow = 1, log = 0;
    while (pow * 2 <= n) pow *= 2, ++log;
    Bytes f;
    put32(f, 0x00010000);
    put16(f, n);
    put16(f, 16 * pow);
    put16(f, log);
    put16(f, 16 * n - 16 * pow);
    // Table data starts after the 12-byte header and the n 16-byte records.
    uint32_t at = 12 + 16 * n;
    size_t head_at = 0;
    for (const Table& t : tables) {
        f.insert(f.end(), t.tag.begin(), t.tag.end());
        put32(f, checksum(t.data, 0, t.data.size()));
        put32(f, at);
        put32(f, uint32_t(t.data.size()));
        if (t.tag == "head") head_at = at;
        // Each table starts on a 4-byte boundary; the recorded length excludes the padding.
        at += (uint32_t(t.data.size()) + 3) & ~3u;
    }
    for (const Table& t : tables) {
        f.insert(f.end(), t.data.begin(), t.data.end());
        while (f.size() % 4) f.push_back(0);
    }
    // The whole-file sum is taken while checkSumAdjustment is still 0, as it was for the head
    // checksum above; the field then gets 0xB1B0AFBA minus that sum.
    set32(f, head_at + 8, 0xB1B0AFBAu - checksum(f, 0, f.size()));
    return f;
}

// Returns the recorded checksum of the first directory entry with the tag, or 0 when no entry has
// it.
uint32_t directory_checksum(const Bytes& file, const char* tag) {
    for (uint32_t i = 0, n = get16(&file[4]); i < n; ++i) {
        const uint8_t* rec = &file[12 + 16 * i];
        if (memcmp(rec, tag, 4) == 0) return get32(rec + 4);
    }
    return 0;
}

namespace {

// Reads a Bytes font file in the manner of GetFontData: tag 0 means the whole file, a null buffer
// asks for the length, and a failure returns kReadFailed with an error code.
uint32_t read_memory(const void* ctx, uint32_t tag, uint32_t offset, void* buffer, uint32_t size,
                     uint32_t* error) {
    const Bytes& f = *static_cast<const Bytes*>(ctx);
    uint32_t start = 0, length = uint32_t(f.size());
    if (tag) {
        length = 0;
        bool found = false;
        for (uint32_t i = 0, n = get16(&f[4]); i < n && !found; ++i) {
            const uint8_t* rec = &f[12 + 16 * i];
            // Tags are packed with the first character in the low byte, as table_of packs them for
            // GetFontData.
            uint32_t t = uint32_t(rec[0]) | rec[1] << 8 | rec[2] << 16 | uint32_t(rec[3]) << 24;
            if (t == tag) start = get32(rec + 8), length = get32(rec + 12), found = true;
        }
        if (!found) {
            *error = ERROR_NOT_FOUND;
            return vz::uni::kReadFailed;
        }
    }
    if (!buffer) return length;
    // An offset at or past the end of the table is refused before any copy.
    if (offset >= length) {
        *error = ERROR_INVALID_PARAMETER;
        return vz::uni::kReadFailed;
    }
    // Copies at most what remains of the table past offset.
    uint32_t n = std::min(size, length - offset);
    memcpy(buffer, &f[start + offset], n);
    return n;
}

}  // namespace

// Only the pointer is kept, so file must outlive every read.
vz::uni::FontData memory_data(const Bytes* file) { return vz::uni::FontData{read_memory, file}; }

SelectedFont::SelectedFont(const std::string& face) {
    dc_ = CreateCompatibleDC(nullptr);
    // Height -16 asks for a 16-unit character height, and OUT_TT_ONLY_PRECIS limits the match to
    // TrueType faces.
    font_ = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, 0,
                        face.c_str());
    old_ = SelectObject(dc_, font_);
    char got[LF_FACESIZE] = {};
    GetTextFaceA(dc_, LF_FACESIZE, got);
    // GDI substitutes another face for one it lacks, so ok is true only when the selected face has
    // the requested name.
    ok_ = face == got;
}

SelectedFont::~SelectedFont() {
    // The font is deselected before it is deleted.
    SelectObject(dc_, old_);
    DeleteObject(font_);
    DeleteDC(dc_);
}

InstalledFont::InstalledFont(const Bytes& file, const std::string& family) {
    DWORD count = 0;
    resource_ = AddFontMemResourceEx(const_cast<uint8_t*>(file.data()), DWORD(file.size()), nullptr, &count);
    // count is the number of fonts added; a zero count or no handle leaves selected_ unset and
    // why_ set.
    if (!resource_ || !count) {
        why_ = "AddFontMemResourceEx refused " + family;
        return;
    }
    selected_ = std::make_unique<SelectedFont>(family);
    if (!selected_->ok()) why_ = family + " was not selected";
}

InstalledFont::~InstalledFont() {
    // The selection is released before the resource it came from.
    selected_.reset();
    if (resource_) RemoveFontMemResourceEx(resource_);
}

Bytes table_of(HDC dc, const char* tag) {
    // Puts the first character in the low byte, the order GetFontData takes.
    uint32_t t = uint32_t(uint8_t(tag[0])) | uint8_t(tag[1]) << 8 | uint8_t(tag[2]) << 16 | uint32_t(uint8_t(tag[3])) << 24;
    DWORD size = GetFontData(dc, t, 0, nullptr, 0);
    // An absent or empty table gives an empty result, and so does a short second read.
    if (size == GDI_ERROR || !size) return {};
    Bytes b(size);
    if (GetFontData(dc, t, 0, b.data(), size) != size) return {};
    return b;
}

}  // namespace unitest
