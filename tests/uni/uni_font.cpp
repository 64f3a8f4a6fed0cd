// Font tables: loading character maps of exact layouts (well-formed and
// malformed) from fonts built in memory, through the table reader and through
// GDI; glyph lookup and coverage counts; real fonts of the platform checked
// against GetGlyphIndicesW and an independent walk over their cmap.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <string>
#include <vector>

#include "uni_fonts.h"
#include "vztest.h"

using namespace unitest;
using vz::uni::kBlockRows;
using vz::uni::kBlocks;

namespace {

// Result code of UNI_GETGLYPHINDEX for a code point with no mapping; in a Probe it marks a lookup
// that must get that result.
constexpr uint32_t kNone = UNI_NO_GLYPH;
// Stored in outputs before a call, so a value that survives shows the call left it unwritten; it
// equals the 0xA5 bytes the records are filled with.
constexpr uint32_t kPoison = 0xA5A5A5A5u;

// One lookup to make on a loaded record: the code point and the glyph it must give.
struct Probe {
    uint32_t cp, glyph;  // glyph kNone: no mapping
};

// One value written over the finished cmap table: at a byte offset within a
// subtable (by its index), or within the table itself (subtable -1).
struct Patch {
    // Negative: at counts from the start of the cmap table; otherwise from that subtable's offset
    // as cmap_table reports it.
    int subtable = -1;
    size_t at = 0;
    int bytes = 0;  // 2 or 4; 0: no patch
    uint32_t value = 0;
};

// One font to build and load, with the expected result, the format of the subtable that must be
// chosen and the lookups that must follow; a non-zero result means the load must fail, and then no
// probe is made.
struct LoadCase {
    std::string name;
    std::vector<Encoding> encodings;
    uint32_t result;
    uint32_t format;
    std::vector<Probe> probes;
    bool may_be_refused = false;  // a platform may refuse to install the font
    // Set for fonts that are only loaded through the table reader; the device-context test skips
    // them.
    bool table_reader_only = false;
    // Whether the font gets an OS/2 table; without it the loaded first_char and ranges must be 0.
    bool os2 = true;
    // Written as the code-page field of the OS/2 table.
    uint32_t code_pages = 1;
    Patch patch;
};

// A-Z to glyphs 2-27 (format 4) and 1-26 (format 12), so that a probe of A
// tells which of the two was loaded.
Bytes latin4() { return format4({{0x41, 0x5A, uint16_t(2 - 0x41), {}}, {0xFFFF, 0xFFFF, 1, {}}}); }
// The second group lies beyond the basic plane, so U+1F600-U+1F60F to glyphs 30-45 can only come
// from format 12.
Bytes latin12() { return format12({{0x41, 0x5A, 1}, {0x1F600, 0x1F60F, 30}}); }
// Segments through the glyph id array: a-c to 7, 0, 9 and x-z to 4, 5, 6,
// each non-zero id moved by the delta 2.
Bytes ranged4() {
    return format4({{0x61, 0x63, 2, {7, 0, 9}}, {0x78, 0x7A, 2, {4, 5, 6}}, {0xFFFF, 0xFFFF, 1, {}}});
}
// Maps each byte value i to glyph i % 64, e.g. 0x41 to 1 and 0xFF to 63.
Bytes bytes0() {
    uint8_t g[256];
    for (int i = 0; i < 256; ++i) g[i] = uint8_t(i % 64);
    return format0(g);
}

std::vector<LoadCase> load_cases() {
    // With both subtables present, format 12 is the one loaded whatever the record order, so the
    // first two cases share these; U+40 lies outside both maps.
    const std::vector<Probe> latin12_probes = {{0x41, 1}, {0x5A, 26}, {0x1F600, 30}, {0x1F60F, 45}, {0x1F610, kNone}, {0x40, kNone}};
    // The final segment's delta 1 wraps U+FFFF to glyph 0 (0xFFFF + 1 modulo 65536), which counts
    // as a mapping, not kNone; U+10041 is beyond the 16-bit reach of format 4.
    const std::vector<Probe> latin4_probes = {{0x41, 2}, {0x5A, 27}, {0x5B, kNone}, {0xFFFF, 0}, {0x10041, kNone}};
    // Traced through ranged4(): U+61 gets 7 + 2 = 9, U+62 keeps 0 because a zero id is not moved,
    // U+63 gets 9 + 2 = 11, U+78 gets 6 and U+7A gets 8.
    const std::vector<Probe> ranged_probes = {{0x61, 9}, {0x62, 0}, {0x63, 11}, {0x64, kNone}, {0x78, 6}, {0x7A, 8}};
    std::vector<LoadCase> c;
    c.push_back({"Format4Then12", {{3, 1, latin4()}, {3, 10, latin12()}}, 0, 12, latin12_probes});
    c.push_back({"Format12Then4", {{3, 10, latin12()}, {3, 1, latin4()}}, 0, 12, latin12_probes});
    c.push_back({"Format4", {{3, 1, latin4()}}, 0, 4, latin4_probes});
    // Encoding (3,0) over U+F020-U+F0FF with delta 0x0FE3: U+F020 + 0x0FE3 = 0x10003 wraps to
    // glyph 3 and U+F041 to 0x24; plain U+0020 is not redirected into that range.
    LoadCase symbol{"Symbol",
                    {{3, 0, format4({{0xF020, 0xF0FF, 0x0FE3, {}}, {0xFFFF, 0xFFFF, 1, {}}})}},
                    0,
                    4,
                    {{0xF020, 3}, {0xF041, 0x24}, {0x20, kNone}, {0x1F020, kNone}}};
    // Bit 31 of the OS/2 code-page field, the symbol character set.
    symbol.code_pages = 0x80000000u;
    c.push_back(symbol);
    // Only a platform 1 record: with no Windows subtable the load fails with VZ_E_PARAM.
    c.push_back({"MacintoshOnly", {{1, 0, bytes0()}}, VZ_E_PARAM, 0, {}});
    // 0x100 and 0x141 are beyond the byte range of format 0, even though 0x141 % 256 is 0x41,
    // which does map.
    c.push_back({"Format0", {{3, 1, bytes0()}}, 0, 0, {{0x41, 1}, {0xFF, 63}, {0x141, kNone}, {0x100, kNone}}});
    c.push_back({"RangeOffsets", {{3, 1, ranged4()}}, 0, 4, ranged_probes});
    LoadCase no_os2{"NoOs2Table", {{3, 1, latin4()}}, 0, 4, latin4_probes};
    no_os2.os2 = false;
    no_os2.table_reader_only = true;  // the platform installs no font without it
    c.push_back(no_os2);

    // Malformed subtables are passed over; the next usable one is loaded.
    const auto latin4_only = std::vector<Encoding>{{3, 1, latin4()}};
    // Adds a case with may_be_refused set (the sixth member in order) and with its patch; an empty
    // Patch leaves the table as built.
    auto broken = [&](std::string name, std::vector<Encoding> enc, uint32_t result, uint32_t format,
                      std::vector<Probe> probes, Patch patch) {
        LoadCase x{std::move(name), std::move(enc), result, format, std::move(probes), true};
        x.patch = patch;
        c.push_back(x);
    };
    // A 2-byte 0 at kF4SegX2 of subtable 0; with no other subtable the load fails and no format is
    // reported.
    broken("Format4WithoutSegments", latin4_only, VZ_E_PARAM, 0, {}, {0, kF4SegX2, 2, 0});
    // The patched format 4 is passed over and the format 0 after it is loaded: U+41 gives 65 % 64
    // = 1.
    broken("Format4WithoutSegmentsThenFormat0", {{3, 1, latin4()}, {3, 1, bytes0()}}, 0, 0, {{0x41, 1}},
           {0, kF4SegX2, 2, 0});
    broken("Format4OddSegmentCount", latin4_only, VZ_E_PARAM, 0, {}, {0, kF4SegX2, 2, 3});
    // latin4() is 32 bytes: a 14-byte header, two segments in four 2-byte arrays, and the 2-byte
    // pad; 200 read as twice the segment count asks for 14 + 2 + 4 * 200 = 816 bytes.
    broken("Format4ArraysBeyondLength", latin4_only, VZ_E_PARAM, 0, {}, {0, kF4SegX2, 2, 200});
    broken("Format4LengthBeyondTable", latin4_only, VZ_E_PARAM, 0, {}, {0, kF4Length, 2, 0x8000});
    // 12 is below the 14 bytes that format4() writes before the end codes.
    broken("Format4LengthBelowHeader", latin4_only, VZ_E_PARAM, 0, {}, {0, kF4Length, 2, 12});
    // A format 12 with zero groups is passed over in favour of the format 4 after it.
    broken("Format12WithoutGroupsThenFormat4", {{3, 10, format12({})}, {3, 1, latin4()}}, 0, 4, latin4_probes, {});
    // latin12() holds two 12-byte groups after a 16-byte header, 40 bytes in all; a count of 3
    // needs 52.
    broken("Format12GroupsBeyondLength", {{3, 10, latin12()}, {3, 1, latin4()}}, 0, 4, latin4_probes,
           {0, kF12Groups, 4, 3});
    // Only one subtable, so nothing remains to fall back to.
    broken("Format12LengthBeyondTable", {{3, 10, latin12()}}, VZ_E_PARAM, 0, {}, {0, kF12Length, 4, 0xFFFFFFF0u});
    // The cmap header is 4 bytes and each record's offset sits 4 bytes into it, so offset 8 is the
    // first record's subtable offset.
    broken("RecordOffsetBeyondTable", latin4_only, VZ_E_PARAM, 0, {}, {-1, 4 + 4, 4, 0xFFFFFFFEu});
    // Offset 2 holds the record count; 65535 claimed records run past the table, yet the one real
    // record still loads.
    broken("RecordCountBeyondTable", latin4_only, 0, 4, latin4_probes, {-1, 2, 2, 0xFFFF});
    // A range offset that leads outside the subtable maps nothing; the other
    // segments still map. ranged4() has three segments; this is the second's.
    broken("RangeOffsetOutsideTheCopy", {{3, 1, ranged4()}}, 0, 4, {{0x61, 9}, {0x78, kNone}, {0x7A, kNone}},
           {0, kF4Ends + 2 + 6 * 3 + 2, 2, 0xFFF0});
    return c;
}

// Builds the font of one case under the given family: the cmap from its encodings, patched if the
// case asks, and fixed OS/2 values that check_loaded compares with the loaded record.
FontDesc desc_of(const LoadCase& c, const std::string& family) {
    std::vector<uint32_t> offsets;
    FontDesc s;
    s.family = family;
    s.cmap = cmap_table(c.encodings, &offsets);
    const Patch& p = c.patch;
    // offsets holds each subtable's offset within the cmap, in record order; subtable -1 counts
    // from the table start, and at() throws on an index with no subtable.
    size_t at = (p.subtable < 0 ? 0 : offsets.at(p.subtable)) + p.at;
    if (p.bytes == 2) set16(s.cmap, at, p.value);
    if (p.bytes == 4) set32(s.cmap, at, p.value);
    s.os2 = c.os2;
    s.first_char = 0x41;
    s.ranges[0] = 0x80000003u;
    s.ranges[1] = 0x10000000u;
    s.ranges[2] = 0x00000002u;
    s.ranges[3] = 0x04000000u;
    s.code_pages = c.code_pages;
    s.glyphs = 64;
    return s;
}

// A failed load must leave no map and format 0, even though the record was filled with 0xA5
// beforehand. A successful one must carry the cmap checksum from the table directory as its key,
// the OS/2 values (or zeros without OS/2), and every probe's result.
void check_loaded(const LoadCase& c, const FontDesc& desc, const Bytes& file, uint32_t result, const UNI_FONT& f) {
    ASSERT_EQ(result, c.result);
    if (result) {
        EXPECT_EQ(f.map, nullptr);
        EXPECT_EQ(f.format, 0u);
        return;
    }
    EXPECT_EQ(f.key, directory_checksum(file, "cmap"));
    EXPECT_EQ(f.format, c.format);
    ASSERT_NE(f.map, nullptr);
    EXPECT_EQ(f.first_char, desc.os2 ? desc.first_char : 0u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.ranges[i], desc.os2 ? desc.ranges[i] : 0u) << "range " << i;
    for (const Probe& p : c.probes) {
        uint32_t glyph = kPoison;
        uint32_t r = UNI_GETGLYPHINDEX(&f, p.cp, &glyph);
        if (p.glyph == kNone) {
            EXPECT_EQ(r, kNone) << "U+" << std::hex << p.cp;
            // A probe with no mapping must also leave the output as it was.
            EXPECT_EQ(glyph, kPoison) << "glyph written without a mapping for U+" << std::hex << p.cp;
        } else {
            EXPECT_EQ(r, 0u) << "U+" << std::hex << p.cp;
            EXPECT_EQ(glyph, p.glyph) << "U+" << std::hex << p.cp;
        }
    }
}

// Reads the built file through memory_data, with no font installed.
TEST(UniLoadFont, SubtablesOfExactLayoutsThroughTheTableReader) {
    for (const LoadCase& c : load_cases()) {
        SCOPED_TRACE(c.name);
        FontDesc desc = desc_of(c, "VzMem" + c.name);
        Bytes file = font_file(desc);
        UNI_FONT f;
        // Fills the record with 0xA5 so that any field the loader leaves unset shows up in
        // check_loaded.
        memset(&f, 0xA5, sizeof f);
        uint32_t r = vz::uni::load_font(memory_data(&file), &f);
        check_loaded(c, desc, file, r, f);
        // The map belongs to the caller once loaded.
        MEM_MFREE(0, f.map);
    }
}

// Installs each font in memory and loads it from a device context that has it selected, against
// the same cases.
TEST(UniLoadFont, SubtablesOfExactLayoutsThroughADeviceContext) {
    std::string refused;
    int n = 0;
    for (const LoadCase& c : load_cases()) {
        if (c.table_reader_only) continue;
        SCOPED_TRACE(c.name);
        // Each case gets its own family name, which SelectedFont must then find as the selected
        // face.
        std::string family = "VzCmap" + std::to_string(n++);
        FontDesc desc = desc_of(c, family);
        Bytes file = font_file(desc);
        InstalledFont font(file, family);
        if (!font.ok()) {
            // A platform may refuse a font with a broken character map outright.
            if (c.may_be_refused) {
                refused += " " + c.name;
                continue;
            }
            ADD_FAILURE() << font.why();
            continue;
        }
        UNI_FONT f;
        memset(&f, 0xA5, sizeof f);
        uint32_t r = UNI_LOADFONT(font.dc(), &f);
        check_loaded(c, desc, file, r, f);
        MEM_MFREE(0, f.map);
    }
    // Refusals are reported as one skip, after every other case has run.
    if (!refused.empty()) GTEST_SKIP() << "the platform refused to install:" << refused;
}

TEST(UniLoadFont, RefusalsAndFaults) {
    UNI_FONT f;
    memset(&f, 0xA5, sizeof f);
    // A null device context fails with VZ_E_PARAM and still zeroes the whole record.
    EXPECT_EQ(UNI_LOADFONT(nullptr, &f), VZ_E_PARAM);
    const UNI_FONT zero = {};
    EXPECT_EQ(memcmp(&f, &zero, sizeof f), 0) << "record not cleared";

    // Whatever face ends up selected, the device context is a real one, so only the record pointer
    // is at fault below.
    SelectedFont any("DejaVu Sans");
    EXPECT_EQ(UNI_LOADFONT(any.dc(), nullptr), VZ_E_PARAM);
    // A low address such as 100 counts as a bad parameter, while an unreadable but plausible
    // address gives VZ_E_FAULT.
    EXPECT_EQ(UNI_LOADFONT(any.dc(), reinterpret_cast<UNI_FONT*>(100)), VZ_E_PARAM);
    EXPECT_EQ(UNI_LOADFONT(any.dc(), static_cast<UNI_FONT*>(vztest::unreadable_address())), VZ_E_FAULT);

    // A device context that is not one: the platform's error, never success.
    memset(&f, 0xA5, sizeof f);
    uint32_t r = UNI_LOADFONT(reinterpret_cast<HDC>(0x12345678), &f);
    EXPECT_NE(r, 0u);
    // Even on that failure the map is left null.
    EXPECT_EQ(f.map, nullptr);
}

TEST(UniGlyphIndex, RefusalsAndFaults) {
    UNI_FONT f = {};
    uint32_t glyph = kPoison;
    EXPECT_EQ(UNI_GETGLYPHINDEX(&f, 0x41, &glyph), VZ_E_PARAM);  // no map
    f.format = 4;
    // A map that cannot be read is reported as VZ_E_FAULT, not as a lookup miss.
    f.map = vztest::unreadable_address();
    EXPECT_EQ(UNI_GETGLYPHINDEX(&f, 0x41, &glyph), VZ_E_FAULT);
    EXPECT_EQ(UNI_GETGLYPHINDEX(nullptr, 0x41, &glyph), VZ_E_PARAM);
    EXPECT_EQ(UNI_GETGLYPHINDEX(&f, 0x41, reinterpret_cast<uint32_t*>(100)), VZ_E_PARAM);
    // None of the refused calls wrote the glyph.
    EXPECT_EQ(glyph, kPoison);
    uint16_t other[8] = {6};
    // An unsupported format is a lookup miss (kNone), not a parameter error.
    f.format = 6;
    f.map = other;
    EXPECT_EQ(UNI_GETGLYPHINDEX(&f, 0x41, &glyph), kNone);
}

// The font record of one subtable, loaded through the table reader.
struct Loaded {
    UNI_FONT font = {};
    uint32_t result;
    // encoding is the Windows encoding id of the single record.
    explicit Loaded(const Bytes& subtable, uint16_t encoding = 1) {
        FontDesc s;
        s.family = "VzCount";
        s.cmap = cmap_table({{3, encoding, subtable}});
        Bytes file = font_file(s);
        result = vz::uni::load_font(memory_data(&file), &font);
    }
    // Frees the map on destruction, so a failed ASSERT in a test still releases it.
    ~Loaded() { MEM_MFREE(0, font.map); }
};

TEST(UniFontCount, SpreadsRangesOverTheBlocks) {
    // Each case holds a subtable, its total of mapped code points, and the non-zero slots of the
    // UNI_COUNTERS counters.
    static const struct {
        const char* name;
        Bytes subtable;
        uint32_t total;
        std::vector<std::pair<uint32_t, uint32_t>> counts;  // slot, count; the others 0
    } cases[] = {
        {"FinalSegmentOnly", format4({{0xFFFF, 0xFFFF, 1, {}}}), 1, {{140, 1}}},
        {"InvertedSegmentMapsNothing", format4({{0x50, 0x40, 0, {}}, {0xFFFF, 0xFFFF, 1, {}}}), 1, {{140, 1}}},
        {"SegmentAcrossBlocks",
         format4({{0x10, 0x17F, 0, {}}, {0x5C0, 0x5F0, 0, {}}, {0xFFFF, 0xFFFF, 1, {}}}),
         0x170 + 0x31 + 1,
         {{0, 16}, {1, 96}, {2, 32}, {3, 96}, {4, 128}, {14, 16 + 6}, {15, 27}, {140, 1}}},
        {"GroupsUpToTheLastCodePoint",
         format12({{0x0, 0x24F, 1}, {0x800, 0x8FF, 1}, {0x10FFF0, 0x1100FF, 1}}),
         0x250 + 0x100 + 16,
         {{0, 32}, {1, 96}, {2, 32}, {3, 96}, {4, 128}, {5, 208}, {187, 14}}},
        {"BytesCountNoBlock", bytes0(), 256, {}},
        // Each code point counts once, however many groups claim it.
        {"OverlappingGroupsCountOnce", format12({{0x41, 0x5A, 1}, {0x50, 0x60, 1}, {0x41, 0x7F, 1}}), 0x3F, {{1, 0x3F}}},
    };
    // In SegmentAcrossBlocks, U+10-U+17F is 0x170 = 368 code points split 16 + 96 + 32 + 96 + 128,
    // U+5C0-U+5F0 is 49 = 22 + 27, and U+FFFF adds 1. In the groups case the last group is cut at
    // U+10FFFF, leaving 16, and code points counted in no slot still add to the total.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded m(c.subtable);
        ASSERT_EQ(m.result, 0u);
        // A poisoned, non-null pointer, so the test sees it replaced.
        uint32_t* v = reinterpret_cast<uint32_t*>(uintptr_t(kPoison));
        uint32_t total = kPoison;
        ASSERT_EQ(UNI_FONTCPCOUNT(&m.font, &v, &total), 0u);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(total, c.total);
        std::vector<uint32_t> want(UNI_COUNTERS, 0);
        // += lets a slot that is listed twice add up.
        for (auto [slot, n] : c.counts) want[slot] += n;
        EXPECT_EQ(std::vector<uint32_t>(v, v + UNI_COUNTERS), want);
        // The vector comes from the same allocator as the map and is the caller's to free.
        EXPECT_EQ(MEM_MFREE(0, v), 0u);
    }
}

// A hostile map of 4000 full-range groups (48 KB) once made the totals wrap
// past 2^32; it counts what one such group counts.
TEST(UniFontCount, RepeatedFullRangeGroupsCannotWrapTheCounts) {
    std::vector<uint32_t> counts[2];
    uint32_t totals[2];
    // Index 0 holds one full-range group and index 1 the same group 4000 times; the two must count
    // alike.
    for (int repeat : {0, 1}) {
        Loaded m(format12(std::vector<Group>(repeat ? 4000 : 1, Group{0, 0x10FFFF, 1})));
        ASSERT_EQ(m.result, 0u);
        uint32_t* v = nullptr;
        ASSERT_EQ(UNI_FONTCPCOUNT(&m.font, &v, &totals[repeat]), 0u);
        counts[repeat].assign(v, v + UNI_COUNTERS);
        MEM_MFREE(0, v);
    }
    // One group spans every code point, 0x110000 of them.
    EXPECT_EQ(totals[0], 0x110000u);
    EXPECT_EQ(totals[1], totals[0]);
    EXPECT_EQ(counts[1], counts[0]);
}

TEST(UniFontCount, RefusalsHandTheVectorOverOnceItExists) {
    uint32_t* v = reinterpret_cast<uint32_t*>(uintptr_t(kPoison));
    uint32_t total = kPoison;
    UNI_FONT f = {};
    EXPECT_EQ(UNI_FONTCPCOUNT(&f, &v, &total), VZ_E_PARAM);  // no map: nothing allocated
    // The out pointer is set to null even when nothing is allocated.
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(UNI_FONTCPCOUNT(nullptr, &v, &total), VZ_E_PARAM);
    // Low addresses for either output are refused as parameters.
    EXPECT_EQ(UNI_FONTCPCOUNT(&f, reinterpret_cast<uint32_t**>(100), &total), VZ_E_PARAM);
    EXPECT_EQ(UNI_FONTCPCOUNT(&f, &v, reinterpret_cast<uint32_t*>(100)), VZ_E_PARAM);

    // The fourth word, where format 12 keeps its group count, is 0 in any byte order.
    uint32_t no_groups[4] = {12, 16, 0, 0};
    uint16_t other[8] = {6};
    static const struct {
        uint32_t format;
        void* map;
        uint32_t result;
    } cases[] = {
        {12, no_groups, VZ_E_PARAM},
        {6, other, VZ_E_PARAM},
        {4, vztest::unreadable_address(), VZ_E_FAULT},
    };
    // These calls fail after the vector exists, so each must still hand one over for the caller to
    // free.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        f.format = cases[i].format;
        f.map = cases[i].map;
        // Reset so that ASSERT_NE proves this call allocated.
        v = nullptr;
        EXPECT_EQ(UNI_FONTCPCOUNT(&f, &v, &total), cases[i].result);
        ASSERT_NE(v, nullptr) << "the vector is the caller's once allocated";
        EXPECT_EQ(MEM_MFREE(0, v), 0u);
    }
}

// ---- real fonts ----------------------------------------------------------------

// The code-point ranges of the subtable a loader should pick, read by a
// plain walk of the whole cmap: (3,10) format 12 first, else a Windows format
// 4. Ranges carry the format 12 start glyph.
struct CmapRanges {
    uint32_t format = 0;
    // Format 12: the groups as stored; format 4: start and end of each segment, with glyph 0.
    std::vector<Group> ranges;
};

// Returns the first platform 3 subtable of format 12, else of format 4, whatever its encoding id;
// format 0 in the result means neither was found.
CmapRanges read_cmap(const Bytes& cmap) {
    CmapRanges out;
    for (uint32_t want : {12u, 4u}) {
        // numTables is at offset 2 and the 8-byte records start at 4, each with its subtable
        // offset 4 bytes in.
        for (uint32_t i = 0, n = get16(&cmap[2]); i < n; ++i) {
            const uint8_t* rec = &cmap[4 + 8 * i];
            if (get16(rec) != 3) continue;
            const uint8_t* t = &cmap[get32(rec + 4)];
            if (get16(t) != want) continue;
            out.format = want;
            if (want == 12) {
                // Format 12 keeps its group count at 12, and 12-byte groups of start, end and
                // start glyph from 16.
                for (uint32_t g = 0; g < get32(t + 12); ++g)
                    out.ranges.push_back({get32(t + 16 + 12 * g), get32(t + 20 + 12 * g), get32(t + 24 + 12 * g)});
            } else {
                // Format 4 keeps twice the segment count at 6 and end codes from 14; start codes
                // follow the 2-byte pad, at 16 + 2 * segs.
                uint32_t segs = get16(t + 6) / 2;
                for (uint32_t s = 0; s < segs; ++s)
                    out.ranges.push_back({get16(t + 16 + 2 * segs + 2 * s), get16(t + 14 + 2 * s), 0});
            }
            return out;
        }
    }
    return out;
}

// Returns the checksum that the font's own table directory records for cmap, or 0 if the header or
// directory cannot be read or holds no cmap.
uint32_t directory_cmap_checksum(HDC dc) {
    uint8_t header[12];
    // Table 0 reads from the start of the font file: a 12-byte header with the table count at
    // offset 4, then 16-byte records of tag, checksum, offset and length.
    if (GetFontData(dc, 0, 0, header, 12) != 12) return 0;
    Bytes dir(16 * get16(header + 4));
    if (GetFontData(dc, 0, 12, dir.data(), DWORD(dir.size())) != dir.size()) return 0;
    for (size_t at = 0; at < dir.size(); at += 16)
        if (memcmp(&dir[at], "cmap", 4) == 0) return get32(&dir[at + 4]);
    return 0;
}

// Faces that are not installed are skipped.
const char* const kRealFaces[] = {"DejaVu Sans",  "Liberation Sans", "WenQuanYi Micro Hei", "DejaVu Serif",
                                  "Arial",        "Tahoma",          "Segoe UI",            "Times New Roman",
                                  "Microsoft YaHei"};

// Runs check on every installed face of kRealFaces, selected into a device
// context, with its cmap read by the plain walk and its record loaded. Result:
// the number of faces checked.
template <class F> int with_real_fonts(F&& check) {
    int tried = 0;
    for (const char* face : kRealFaces) {
        SelectedFont font(face);
        // Not installed: GDI substituted another face.
        if (!font.ok()) continue;
        ++tried;
        SCOPED_TRACE(face);
        UNI_FONT f = {};
        EXPECT_EQ(UNI_LOADFONT(font.dc(), &f), 0u);
        // Only a loaded map is checked; the load result itself is already reported above.
        if (f.map) check(font.dc(), read_cmap(table_of(font.dc(), "cmap")), f);
        MEM_MFREE(0, f.map);
    }
    return tried;
}

TEST(UniRealFonts, LoadLikeTheirTablesSayAndMapLikeThePlatform) {
    int tried = with_real_fonts([](HDC dc, const CmapRanges& want, const UNI_FONT& f) {
        // The key is the cmap checksum from the font's directory, read independently of the
        // loader.
        EXPECT_EQ(f.key, directory_cmap_checksum(dc));
        EXPECT_EQ(f.format, want.format);
        Bytes os2 = table_of(dc, "OS/2");
        // OS/2 keeps the four Unicode range words at offset 42 and the first character index at
        // 64, so 66 bytes are needed.
        ASSERT_GE(os2.size(), 66u);
        EXPECT_EQ(f.first_char, get16(&os2[64]));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(f.ranges[i], get32(&os2[42 + 4 * i]));

        // Every code point of the basic plane against the platform's own lookup.
        std::vector<wchar_t> bmp;
        // 65536 code points minus the 2048 surrogates leaves 63488.
        for (uint32_t cp = 0; cp <= 0xFFFF; ++cp)
            if (cp < 0xD800 || cp > 0xDFFF) bmp.push_back(wchar_t(cp));
        std::vector<WORD> gdi(bmp.size());
        // With GGI_MARK_NONEXISTING_GLYPHS, GDI returns 0xFFFF for a missing glyph.
        ASSERT_EQ(GetGlyphIndicesW(dc, bmp.data(), int(bmp.size()), gdi.data(), GGI_MARK_NONEXISTING_GLYPHS),
                  bmp.size());
        int wrong = 0;
        // Stops after 10 mismatches to keep the report short.
        for (size_t i = 0; i < bmp.size() && wrong < 10; ++i) {
            uint32_t glyph = kPoison;
            uint32_t r = UNI_GETGLYPHINDEX(&f, bmp[i], &glyph);
            // A missing glyph may come back as kNone or as glyph 0; otherwise both the result and
            // the glyph must agree with GDI.
            bool same = gdi[i] == 0xFFFF ? r == kNone || (r == 0 && glyph == 0) : r == 0 && glyph == gdi[i];
            if (!same) {
                ++wrong;
                ADD_FAILURE() << "U+" << std::hex << uint32_t(bmp[i]) << ": platform " << gdi[i] << ", got result " << r
                              << " glyph " << glyph;
            }
        }
        // Beyond it, the groups of a format 12 map at their edges.
        if (f.format != 12) return;
        for (const Group& g : want.ranges) {
            // Format 12 glyphs run on from the start glyph: the end of a 10-code-point group
            // starting at glyph 100 must give 109.
            for (uint32_t cp : {g.start, g.end}) {
                uint32_t glyph = kPoison;
                EXPECT_EQ(UNI_GETGLYPHINDEX(&f, cp, &glyph), 0u);
                EXPECT_EQ(glyph, g.glyph + (cp - g.start)) << "U+" << std::hex << cp;
            }
        }
    });
    if (!tried) GTEST_SKIP() << "none of the TrueType faces is installed";
}

TEST(UniRealFonts, CoverageCountsMatchAWalkOverEveryCodePoint) {
    int tried = with_real_fonts([](HDC, const CmapRanges& want, const UNI_FONT& f) {
        // Marks every code point that the walked ranges claim, cut at U+10FFFF.
        std::vector<bool> mapped(0x110000);
        for (const Group& g : want.ranges)
            for (uint32_t cp = g.start; cp <= g.end && cp < mapped.size(); ++cp) mapped[cp] = true;
        uint32_t want_total = 0;
        std::vector<uint32_t> want_counts(UNI_COUNTERS, 0);
        uint32_t row = 0;
        // One pass in code-point order: row only moves forward over kBlocks, which this walk takes
        // as sorted, and a code point in a gap between rows counts toward the total only.
        for (uint32_t cp = 0; cp < mapped.size(); ++cp) {
            if (!mapped[cp]) continue;
            ++want_total;
            while (row < kBlockRows && kBlocks[row].last < cp) ++row;
            if (row < kBlockRows && kBlocks[row].first <= cp) ++want_counts[kBlocks[row].counter];
        }
        // Guards that the walk found a real map, not an empty one.
        EXPECT_GT(want_total, 200u);

        uint32_t* v = nullptr;
        uint32_t total = 0;
        ASSERT_EQ(UNI_FONTCPCOUNT(&f, &v, &total), 0u);
        EXPECT_EQ(total, want_total);
        EXPECT_EQ(std::vector<uint32_t>(v, v + UNI_COUNTERS), want_counts);
        MEM_MFREE(0, v);
    });
    if (!tried) GTEST_SKIP() << "none of the TrueType faces is installed";
}

}  // namespace
