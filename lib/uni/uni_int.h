// Internal operations of the Unicode text family, shared by the font tables,
// the text analysis and the font fallback: the code-point decoder, the
// Unicode block table and its lookup, and font-map loading over any source of
// raw font tables.
#pragma once
#include <stdint.h>
#include <vezare/uni.h>

namespace vz::uni {

// ---- code points of UTF-16 text -------------------------------------------

constexpr uint32_t kEnd = 0xFFFFFFFFu;

// Takes the next code point of the text and moves *text and *left past the
// units it consumed. Unpaired surrogates are skipped: a lone low surrogate, a
// high surrogate at the end, and a high surrogate not followed by a low one
// (the unit after it is read again as the start of the next code point).
// U+0000 is a code point like any other. Result: the code point, kEnd when
// the units run out.
uint32_t take_code_point(const wchar_t** text, uint32_t* left);

// The decoder of text walks: as take_code_point, except that the walk ends
// (result 0) at the end of the units or at a U+0000 unit.
inline uint32_t next_code_point(const wchar_t** text, uint32_t* left) {
    uint32_t cp = take_code_point(text, left);
    return cp == kEnd ? 0 : cp;
}

// ---- Unicode blocks ---------------------------------------------------------

constexpr uint16_t kNoBit = 0xFFFF;  // block without an OS/2 range bit

struct Block {
    uint32_t first, last;  // code points
    uint16_t bit;          // OS/2 ulUnicodeRange bit, or kNoBit
    uint16_t counter;      // slot of the counter vector
};

constexpr uint32_t kBlockRows = 189;
constexpr uint32_t kBlockCounters = UNI_NO_BLOCK_SLOT;
static_assert(kBlockCounters + 1 == UNI_COUNTERS, "one slot per counter and one for no block");

// Sorted by first, disjoint; generated from scripts/uni_blocks.txt.
extern const Block kBlocks[kBlockRows];

// The row of the block holding cp, or -1 when it lies in no block.
int32_t block_row(uint32_t cp);

// The counter slot of cp: its block's counter, or UNI_NO_BLOCK_SLOT.
inline uint32_t counter_slot(uint32_t cp) {
    int32_t row = block_row(cp);
    return row < 0 ? UNI_NO_BLOCK_SLOT : kBlocks[row].counter;
}

// ---- font maps --------------------------------------------------------------

constexpr uint32_t kReadFailed = 0xFFFFFFFFu;

// A source of raw font data with the semantics of GetFontData: tag is a table
// tag as GetFontData takes it (the bytes of the name in file order read as a
// little-endian value), 0 for the font's own header and table directory.
// read() copies up to size bytes from offset into buffer and returns the
// number copied; with a null buffer it returns the table's size. On failure
// it returns kReadFailed and leaves the reason in *error.
struct FontData {
    uint32_t (*read)(const void* ctx, uint32_t tag, uint32_t offset, void* buffer, uint32_t size,
                     uint32_t* error);
    const void* ctx;
};

constexpr uint32_t table_tag(const char (&name)[5]) {
    return uint32_t(uint8_t(name[0])) | uint32_t(uint8_t(name[1])) << 8 | uint32_t(uint8_t(name[2])) << 16 |
           uint32_t(uint8_t(name[3])) << 24;
}

// Fills font (cleared first) from the data: key, the best subtable and the
// OS/2 fields. Result as UNI_LOADFONT. On success the caller owns font->map.
uint32_t load_font(const FontData& data, UNI_FONT* font);

// Copies the first well-formed Windows-platform subtable (3,1), (3,10) or
// (3,0) of the given format out of a whole "cmap" table and converts it to
// host order. Result: a process-heap block, or null when there is none.
void* load_subtable(const uint8_t* cmap, uint32_t size, uint32_t format);

// Glyph lookup over a loaded record: 0 and *glyph, UNI_NO_GLYPH, or 87.
uint32_t glyph_index(const UNI_FONT& font, uint32_t cp, uint32_t* glyph);

// Coverage of a loaded record: adds per-block counts into counters (zeroed by
// the caller, UNI_COUNTERS slots) and stores the total. Result as
// UNI_FONTCPCOUNT after the vector exists.
uint32_t count_font(const UNI_FONT& font, uint32_t* counters, uint32_t* total);

}  // namespace vz::uni

#include <windows.h>

namespace vz::uni {

// ---- font fallback ------------------------------------------------------------

// Fonts of one assignment: the font table holds at most this many fonts.
constexpr uint32_t kMaxFonts = 256;

// The fallback score of a candidate against the text's font: lower is
// better, 0 a perfect match.
uint32_t fallback_score(const LOGFONTA& base, const LOGFONTA& candidate);

// Whether a loaded record shows a code point: it maps it to a glyph other
// than the missing-glyph glyph 0.
bool shows(const UNI_FONT& font, uint32_t cp, uint32_t* glyph);

// Gives every UTF-16 unit of the text a font number (numbers[units], written
// whole) for the font selected into dc: 0 is that font (the base), further
// numbers are fallback fonts in the order they were first chosen, whose
// LOGFONTA records fill fonts[] (kMaxFonts entries; fonts[0] is the base's).
// *count receives the number of fonts. A code point that no font shows, or
// that lies in no Unicode block, gets the base font; once the table is full,
// further fonts give number 0. Result: 0; the error of loading the base
// font's record; 87 when its LOGFONTA cannot be read; 8 when memory runs out.
uint32_t assign_fonts(HDC dc, const wchar_t* text, uint32_t units, uint8_t* numbers, LOGFONTA* fonts,
                      uint32_t* count);

// The process-wide cache of the records of enumerated fonts, kept from the
// library's start-up to its shut-down (without it every assignment loads the
// fonts it looks at afresh). Bounded: fonts beyond its capacity are loaded
// per assignment.
void font_cache_start();
void font_cache_stop();
// The record of an installed font named by an enumerated LOGFONTA (face,
// weight and slant tell fonts apart): from the cache, or loaded and put in
// it. When the cache is absent or full the loaded record is returned in *own,
// whose map the caller then frees. Null when the font cannot be loaded.
const UNI_FONT* installed_font_record(HDC dc, const LOGFONTA& font, UNI_FONT* own);
// Fonts the cache holds (for the tests).
uint32_t font_cache_size();

// ---- start-up -------------------------------------------------------------------

// The family's part of the library's start-up and shut-down.
void start();
void stop();

}  // namespace vz::uni
