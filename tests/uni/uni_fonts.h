// Small TrueType fonts built in memory for the font-table tests: character-map
// subtables of exact layouts, a font file around them, a reader of its tables
// like GetFontData, and a font installed for GDI with AddFontMemResourceEx.
#pragma once
#include <windows.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "uni/uni_int.h"

namespace unitest {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v);
void put32(Bytes& b, uint32_t v);
void set16(Bytes& b, size_t at, uint32_t v);
void set32(Bytes& b, size_t at, uint32_t v);
uint32_t get16(const uint8_t* p);
uint32_t get32(const uint8_t* p);

// A format 4 segment. With glyphs empty it maps by idDelta alone; otherwise
// its idRangeOffset points at these glyph ids (end - start + 1 of them) in the
// glyph id array, and delta is added to the non-zero ones.
struct Segment {
    uint16_t start, end;
    uint16_t delta;
    std::vector<uint16_t> glyphs;
};
// The final 0xFFFF segment is not added: list it when wanted.
Bytes format4(const std::vector<Segment>& segments);

struct Group {
    uint32_t start, end, glyph;
};
Bytes format12(const std::vector<Group>& groups);

// A format 0 byte table: glyph[code] for the 256 codes.
Bytes format0(const uint8_t (&glyph)[256]);

// Byte offsets of the format 4 header fields and arrays.
constexpr size_t kF4Length = 2, kF4SegX2 = 6, kF4Ends = 14;
constexpr size_t kF12Length = 4, kF12Groups = 12;

struct Encoding {
    uint16_t platform, encoding;
    Bytes subtable;
};
// A "cmap" table: the records in the order given, the subtables after them in
// the same order. offsets receives each subtable's offset when not null.
Bytes cmap_table(const std::vector<Encoding>& encodings, std::vector<uint32_t>* offsets = nullptr);

struct FontDesc {
    std::string family;
    Bytes cmap;
    bool os2 = true;
    uint16_t first_char = 0x20;
    uint32_t ranges[4] = {1, 0, 0, 0};
    uint32_t code_pages = 1;  // ulCodePageRange1: Latin 1; bit 31 for a symbol font
    uint16_t glyphs = 16;
};
// A complete font file: head, hhea, maxp, hmtx, loca, glyf (empty glyphs),
// name, post, OS/2 (version 1, unless left out) and the given cmap, with the
// table directory sorted and every checksum right.
Bytes font_file(const FontDesc& desc);

// The checksum of a table as the directory records it.
uint32_t directory_checksum(const Bytes& file, const char* tag);

// GetFontData over a font file in memory: tag 0 is the whole file, any
// other tag one table, bounded by its length.
vz::uni::FontData memory_data(const Bytes* file);

// A font selected by face name into a memory device context; ok() is false
// when the platform chose another face (it has none of that name).
class SelectedFont {
public:
    explicit SelectedFont(const std::string& face);
    ~SelectedFont();
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;
    bool ok() const { return ok_; }
    HDC dc() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
    bool ok_ = false;
};

// A font file installed with AddFontMemResourceEx and selected. ok() is
// false, with the reason in why, when the platform refused the font or chose
// another face for its family.
class InstalledFont {
public:
    InstalledFont(const Bytes& file, const std::string& family);
    ~InstalledFont();
    InstalledFont(const InstalledFont&) = delete;
    InstalledFont& operator=(const InstalledFont&) = delete;
    bool ok() const { return selected_ && selected_->ok(); }
    const std::string& why() const { return why_; }
    HDC dc() const { return selected_->dc(); }

private:
    HANDLE resource_ = nullptr;
    std::unique_ptr<SelectedFont> selected_;
    std::string why_;
};

// A whole table of the font selected into dc (empty when it has none).
Bytes table_of(HDC dc, const char* tag);

}  // namespace unitest
