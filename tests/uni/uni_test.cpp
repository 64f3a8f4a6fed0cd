// Code points of UTF-16 text: the conversions, the decoder, the block table and
// its lookup, and the per-block count of a text.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <vector>

#include "uni/uni_int.h"
#include "vztest.h"

using namespace vz::uni;

namespace {

// Fills output buffers before each call, so any slot written beyond the returned count shows up as
// a changed value.
constexpr uint32_t kPoison = 0xA5A5A5A5u;
constexpr wchar_t kPoisonUnit = 0xA5A5;

// Surrogate pairs become one code point each. An unpaired surrogate, high or low, is dropped
// alone, and the unit after it is still read, even when that unit starts a pair.
TEST(UniUtf16ToUtf32, ConvertsPairsAndDropsOnlyUnpairedSurrogates) {
    static const struct {
        std::vector<wchar_t> in;
        std::vector<uint32_t> out;
    } cases[] = {
        {{0xD83D, 0xDE00}, {0x1F600}},
        {{0x0041, 0x00E9, 0xFFFF}, {0x41, 0xE9, 0xFFFF}},
        {{0xDBFF, 0xDFFF, 0xD800, 0xDC00}, {0x10FFFF, 0x10000}},
        {{0xDC00}, {}},                              // lone low surrogate
        {{0x0041, 0xDC00}, {0x41}},
        {{0x0041, 0xD83D}, {0x41}},                  // high surrogate as the last unit
        {{0xD83D, 0x0041}, {0x41}},                  // the unit after an unpaired high one is kept
        {{0xD800, 0xD83D, 0xDE00}, {0x1F600}},       // ... also when it starts a pair
        {{0xDE00, 0xD83D}, {}},                      // pair in the wrong order
        {{0x0000, 0x0042}, {0x0, 0x42}},             // U+0000 converts like any unit
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        // The output is never longer than the input, so one extra slot beyond the input length
        // catches a write past the values.
        std::vector<uint32_t> dst(c.in.size() + 1, kPoison);
        uint32_t n = UNI_UTF16TOUTF32(c.in.data(), dst.data(), uint32_t(c.in.size()));
        ASSERT_EQ(n, c.out.size());
        EXPECT_EQ(std::vector<uint32_t>(dst.begin(), dst.begin() + n), c.out);
        for (size_t k = n; k < dst.size(); ++k) EXPECT_EQ(dst[k], kPoison) << "written past the values at " << k;
    }
}

// Code points above U+FFFF become two units. Values above 0x10FFFF become U+FFFD, while surrogate
// values are written as they are.
TEST(UniUtf32ToUtf16, WritesPairsAboveTheBasicPlane) {
    static const struct {
        std::vector<uint32_t> in;
        std::vector<wchar_t> out;
    } cases[] = {
        {{0x1F600}, {0xD83D, 0xDE00}},
        {{0x41, 0x10000, 0x10FFFF}, {0x41, 0xD800, 0xDC00, 0xDBFF, 0xDFFF}},
        {{0xFFFF, 0x0}, {0xFFFF, 0x0}},
        {{0xD800, 0xDFFF}, {0xD800, 0xDFFF}},        // surrogate values pass unchanged
        {{0x110000, 0x41}, {0xFFFD, 0x41}},          // not code points
        {{0x200041, 0xFFFFFFFF}, {0xFFFD, 0xFFFD}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        // Each value needs at most two units, so twice the input length plus one slot leaves room
        // to catch an overrun.
        std::vector<wchar_t> dst(2 * c.in.size() + 1, kPoisonUnit);
        uint32_t n = UNI_UTF32TOUTF16(c.in.data(), dst.data(), uint32_t(c.in.size()));
        ASSERT_EQ(n, c.out.size());
        EXPECT_EQ(std::vector<wchar_t>(dst.begin(), dst.begin() + n), c.out);
        for (size_t k = n; k < dst.size(); ++k) EXPECT_EQ(dst[k], kPoisonUnit) << "written past the units at " << k;
    }
}

// Every code point except the surrogate range goes through both conversions and must come back
// unchanged.
TEST(UniUtf32ToUtf16, EveryCodePointRoundTrips) {
    std::vector<uint32_t> all;
    for (uint32_t cp = 0; cp <= 0x10FFFF; ++cp)
        if (cp < 0xD800 || cp > 0xDFFF) all.push_back(cp);
    std::vector<wchar_t> units(2 * all.size());
    uint32_t n = UNI_UTF32TOUTF16(all.data(), units.data(), uint32_t(all.size()));
    // The 0x100000 code points from U+10000 to U+10FFFF each take a pair. For example, 0x10F800
    // values give 0x10F800 + 0x100000 units.
    EXPECT_EQ(n, all.size() + 0x100000);  // one extra unit per supplementary code point
    std::vector<uint32_t> back(n);
    ASSERT_EQ(UNI_UTF16TOUTF32(units.data(), back.data(), n), all.size());
    // back was sized to n units, which is more than the code point count, so it is cut to that
    // count before comparing.
    back.resize(all.size());
    EXPECT_TRUE(back == all);
}

// Low addresses, like 100, and a zero count give 0 with nothing written. An address that faults
// when read gives VZ_E_FAULT instead.
TEST(UniUtf, RefusedAndFaultingAddresses) {
    wchar_t w[2] = {0x41, 0x42};
    uint32_t v[2] = {0x41, 0x42};
    auto low = reinterpret_cast<wchar_t*>(100);
    auto low32 = reinterpret_cast<uint32_t*>(100);
    EXPECT_EQ(UNI_UTF16TOUTF32(low, v, 2), 0u);
    EXPECT_EQ(UNI_UTF16TOUTF32(w, low32, 2), 0u);
    EXPECT_EQ(UNI_UTF32TOUTF16(low32, w, 2), 0u);
    EXPECT_EQ(UNI_UTF32TOUTF16(v, low, 2), 0u);
    EXPECT_EQ(UNI_UTF16TOUTF32(w, v, 0), 0u);
    auto* bad = static_cast<wchar_t*>(vztest::unreadable_address());
    EXPECT_EQ(UNI_UTF16TOUTF32(bad, v, 2), VZ_E_FAULT);
    EXPECT_EQ(UNI_UTF32TOUTF16(v, bad, 2), VZ_E_FAULT);
    // Counts whose end passes the top of the address space.
    EXPECT_EQ(UNI_UTF16TOUTF32(w, v, 0x80000000u), 0u);
    EXPECT_EQ(UNI_UTF32TOUTF16(v, w, 0x40000000u), 0u);
    // The refused calls left the buffer unchanged.
    EXPECT_EQ(w[0], 0x41);
    uint32_t counters[UNI_COUNTERS];
    // The same too-large count is reported by the text count as VZ_E_PARAM rather than 0.
    EXPECT_EQ(UNI_TEXTCPCOUNT(w, 0x80000000u, counters), VZ_E_PARAM);
}

// The decoder hands out one code point at a time; what a caller gives a code
// point is everything consumed for it, skipped surrogates included.
TEST(UniDecoder, GivesCodePointsAndTheUnitsConsumedForEach) {
    // Traced: 0x41 uses 1 unit, and the pair uses 2. The lone 0xDC00 is skipped and charged to
    // 0x42, which uses 2. 0xD800 is skipped likewise for 0x43. U+0000 is returned as 0 after 1
    // unit.
    const wchar_t text[] = {0x41, 0xD83D, 0xDE00, 0xDC00, 0x42, 0xD800, 0x43, 0x0000, 0x44};
    const struct {
        uint32_t cp, consumed;
    } expected[] = {{0x41, 1}, {0x1F600, 2}, {0x42, 2}, {0x43, 2}, {0, 1}};
    const wchar_t* p = text;
    uint32_t left = uint32_t(std::size(text));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        uint32_t before = left;
        EXPECT_EQ(next_code_point(&p, &left), expected[i].cp);
        EXPECT_EQ(before - left, expected[i].consumed);
        // The pointer always advances by exactly what was taken from left.
        EXPECT_EQ(p, text + (std::size(text) - left));
    }
    EXPECT_EQ(left, 1u);  // U+0000 ended the walk before the last unit

    const wchar_t tail[] = {0x45, 0xD83D};
    p = tail;
    left = 2;
    EXPECT_EQ(next_code_point(&p, &left), 0x45u);
    // A trailing high surrogate is consumed and ends the text. Later calls keep returning 0 with
    // left at 0.
    EXPECT_EQ(next_code_point(&p, &left), 0u);  // high surrogate as the last unit: end
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(next_code_point(&p, &left), 0u);
}

TEST(UniBlocks, TableIsSortedDisjointWithOneCounterPerRowButTheSharedOne) {
    for (uint32_t r = 0; r < kBlockRows; ++r) {
        SCOPED_TRACE(r);
        const Block& b = kBlocks[r];
        EXPECT_LE(b.first, b.last);
        if (r) EXPECT_GT(b.first, kBlocks[r - 1].last);
        // A row either has a range bit below 128 or has none at all.
        EXPECT_TRUE(b.bit < 128 || b.bit == kNoBit);
        // Row 16 (the end of the Hebrew range) counts with row 14; later rows
        // move down by one.
        EXPECT_EQ(b.counter, r < 16 ? r : r == 16 ? 14 : r - 1);
    }
    // Row 141 sits after the shared row, so its counter is one less than its index.
    EXPECT_EQ(kBlocks[141].first, 0xFFF0u);
    EXPECT_EQ(kBlocks[141].counter, 140u);
    EXPECT_EQ(kBlocks[kBlockRows - 1].last, 0x10FFFDu);
}

// Each row is probed at its first value, its last value and its midpoint.
TEST(UniBlocks, LookupFindsEveryRowAtItsEdgesAndNoRowInTheGaps) {
    for (uint32_t r = 0; r < kBlockRows; ++r) {
        SCOPED_TRACE(r);
        const Block& b = kBlocks[r];
        EXPECT_EQ(block_row(b.first), int32_t(r));
        EXPECT_EQ(block_row(b.last), int32_t(r));
        EXPECT_EQ(block_row(b.first + (b.last - b.first) / 2), int32_t(r));
        // A value just before a row only belongs to no row when the previous row ends more than
        // one value earlier.
        if (r && kBlocks[r - 1].last + 1 < b.first) {
            EXPECT_EQ(block_row(b.first - 1), -1);
            EXPECT_EQ(counter_slot(b.first - 1), UNI_NO_BLOCK_SLOT);
        }
    }
    EXPECT_EQ(block_row(0x10FFFE), -1);
    EXPECT_EQ(block_row(0x110000), -1);
    EXPECT_EQ(block_row(0xFFFFFFFF), -1);
    // The row holding U+100000 is reached, and its counter is 187.
    EXPECT_EQ(counter_slot(0x100000), 187u);  // the last row is reached too
}

// Traced: 0xD83C 0xDC30 is U+1F030, counted in slot 178. 0xDBC0 0xDC00 is U+100000, counted in
// slot 187. 0xDB80 0xDC00 is U+F0000, counted in slot 186. U+0800 and U+1F600 fall in no block.
// Lone surrogates are not counted.
TEST(UniTextCount, CountsCodePointsPerBlock) {
    static const struct {
        std::vector<wchar_t> text;
        std::vector<std::pair<uint32_t, uint32_t>> counts;  // slot, count; all other slots 0
    } cases[] = {
        {{L'A', 0xDC00}, {{1, 1}}},
        {{0x05D0, 0x05F0, 0x0590}, {{14, 2}, {15, 1}}},             // two rows share counter 14
        {{0xD83C, 0xDC30, 0xFFF0, L'x', 0xD83D, 0xDE00}, {{178, 1}, {140, 1}, {1, 1}, {UNI_NO_BLOCK_SLOT, 1}}},
        {{0x0800, 0xDBC0, 0xDC00, 0xDB80, 0xDC00, 0x0000}, {{UNI_NO_BLOCK_SLOT, 1}, {187, 1}, {186, 1}, {0, 1}}},
        {{0xD800, L'b'}, {{1, 1}}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        // One slot past the counters stays poisoned. All counters not named in a case must come
        // back as 0, so the call clears them itself.
        std::vector<uint32_t> v(UNI_COUNTERS + 1, kPoison);
        ASSERT_EQ(UNI_TEXTCPCOUNT(c.text.data(), uint32_t(c.text.size()), v.data()), 0u);
        std::vector<uint32_t> want(UNI_COUNTERS, 0);
        // A slot listed more than once in a case adds its counts together.
        for (auto [slot, n] : c.counts) want[slot] += n;
        EXPECT_EQ(std::vector<uint32_t>(v.begin(), v.begin() + UNI_COUNTERS), want);
        EXPECT_EQ(v[UNI_COUNTERS], kPoison);
    }
}

// Text made only of unpaired surrogates holds no code point. That gives ERROR_INVALID_DATA and
// leaves the counters untouched. A zero count, a null text or a low output address gives
// VZ_E_PARAM, and unreadable text gives VZ_E_FAULT.
TEST(UniTextCount, Refusals) {
    const wchar_t lone[] = {0xDC00, 0xD800};
    std::vector<uint32_t> v(UNI_COUNTERS, kPoison);
    EXPECT_EQ(UNI_TEXTCPCOUNT(lone, 2, v.data()), uint32_t(ERROR_INVALID_DATA));
    EXPECT_EQ(v, std::vector<uint32_t>(UNI_COUNTERS, kPoison)) << "vector touched without a code point";
    EXPECT_EQ(UNI_TEXTCPCOUNT(L"A", 0, v.data()), VZ_E_PARAM);
    EXPECT_EQ(UNI_TEXTCPCOUNT(nullptr, 1, v.data()), VZ_E_PARAM);
    EXPECT_EQ(UNI_TEXTCPCOUNT(L"A", 1, reinterpret_cast<uint32_t*>(100)), VZ_E_PARAM);
    EXPECT_EQ(UNI_TEXTCPCOUNT(static_cast<wchar_t*>(vztest::unreadable_address()), 1, v.data()), VZ_E_FAULT);
}

}  // namespace
