// The compressed bitmap codec: the encoded bytes of known planes, agreement
// with a plain three-pass model of the format on many images, round trips,
// malformed streams, and the exports' argument and failure handling.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <random>
#include <vector>

#include "img_bytes.h"
#include "vztest.h"

namespace {

using imgtest::Bytes;
using imgtest::encode;

// The format's definition step by step: split into planes, mark each byte
// that differs from its successor, smooth 0-stretches of one or two into
// 1-marks, emit. Written for clarity, not speed; the library's one-pass
// encoder must agree with it byte for byte.
Bytes model_encode(const Bytes& pixels, uint32_t width, uint32_t height) {
    uint32_t count = width * height;
    // The header is 'B', 'M', then width and height as little-endian 16-bit values.
    Bytes out = {0x42, 0x4D, uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8)};
    // Plane k holds byte k of every pixel, and the four planes are emitted one after another.
    for (uint32_t k = 0; k < 4; ++k) {
        Bytes plane(count), flag(count);
        for (uint32_t j = 0; j < count; ++j) plane[j] = pixels[4 * j + k];
        // Flag 1 means the byte differs from its successor. For example, {3, 5, 5, 5} gives the
        // flags 1, 0, 0 so far.
        for (uint32_t j = 0; j + 1 < count; ++j) flag[j] = plane[j] != plane[j + 1];
        // The last byte takes its predecessor's flag, so {3, 5, 5, 5} ends with 1, 0, 0, 0. This
        // reads flag[count - 2], which needs count >= 2.
        flag[count - 1] = flag[count - 2];
        // A 0-stretch of one or two becomes literal. For example, {1, 2, 3, 3, 3, 4, 9} flags as
        // 1, 1, 0, 0, 1, 1, 1; the stretch of two zeros is set to 1, leaving one literal of 7
        // (0x87).
        for (uint32_t j = 0; j < count;) {
            uint32_t e = j;
            while (e < count && flag[e] == flag[j]) ++e;
            if (flag[j] == 0 && e - j <= 2)
                for (uint32_t i = j; i < e; ++i) flag[i] = 1;
            j = e;
        }
        for (uint32_t j = 0; j < count;) {
            uint32_t e = j;
            while (e < count && flag[e] == flag[j]) ++e;
            uint32_t n = e - j;
            if (flag[j] == 0) {
                // Zeros mark bytes equal to their successor, so a 0-stretch of L inside the plane
                // covers L + 1 equal bytes. At the plane end, the copied last flag already counts
                // the final byte; for example, {1, 2, 3, 5, 5, 5} gives the run {3, 5}.
                if (e < count) ++n;
                uint8_t v = plane[j];
                uint32_t left = n;
                // Runs split into chunks of 127. For example, 255 gives 127, 127, 1 and 254 gives
                // 127, 127; a run record's count byte has its high bit clear.
                for (; left >= 128; left -= 127) out.insert(out.end(), {127, v});
                if (left) out.insert(out.end(), {uint8_t(left), v});
            } else {
                uint32_t at = j, left = n;
                // Literals split the same way; 0xFF is the literal flag 0x80 with a count of 127.
                // For example, 128 bytes give 0xFF plus 127 bytes, then 0x81 plus 1 byte.
                for (; left >= 128; left -= 127, at += 127) {
                    out.push_back(0xFF);
                    out.insert(out.end(), plane.begin() + at, plane.begin() + at + 127);
                }
                out.push_back(uint8_t(0x80 | left));
                out.insert(out.end(), plane.begin() + at, plane.begin() + at + left);
            }
            // Advancing by n, not to e, lets a run take the byte at e that ends it. For example,
            // in {1, 2, 3, 3, 3, 3, 4, 9} the run of four 3s takes index 5, and the literal {4, 9}
            // starts at 6.
            j += n;
        }
    }
    return out;
}

// Pixels whose four bytes all come from one plane pattern.
Bytes same_planes(const Bytes& plane) {
    Bytes px;
    for (uint8_t b : plane) px.insert(px.end(), {b, b, b, b});
    return px;
}

Bytes distinct(uint32_t n) {
    Bytes b(n);
    // Neighbours always differ by 7, and values repeat only after 256, so no two adjacent bytes
    // are equal.
    for (uint32_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + 1);
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes r;
    for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

Bytes times(uint32_t n, uint8_t v) { return Bytes(n, v); }

TEST(BmpCompress, KnownPlanesEncodeToTheirRecords) {
    // Literal lengths at and around the 127-byte chunk limit.
    const Bytes d127 = distinct(127), d128 = distinct(128), d254 = distinct(254);
    static const struct {
        const char* what;
        Bytes plane, records;
    } cases[] = {
        {"three equal inside are literal", {1, 2, 3, 3, 3, 4, 9}, {0x87, 1, 2, 3, 3, 3, 4, 9}},
        {"four equal inside are a run", {1, 2, 3, 3, 3, 3, 4, 9}, {0x82, 1, 2, 4, 3, 0x82, 4, 9}},
        {"three equal end the plane as a run", {1, 2, 3, 5, 5, 5}, {0x83, 1, 2, 3, 3, 5}},
        {"two equal at the end are literal", {1, 2, 3, 4, 5, 5}, {0x86, 1, 2, 3, 4, 5, 5}},
        {"run of 128 then two", cat({times(128, 9), {1, 2}}), {127, 9, 1, 9, 0x82, 1, 2}},
        {"run at the start", {5, 5, 5, 5, 1}, {4, 5, 0x81, 1}},
        {"run of 254 fills the plane", times(254, 3), {127, 3, 127, 3}},
        {"run of 255", times(255, 3), {127, 3, 127, 3, 1, 3}},
        {"literal of 127", d127, cat({{0xFF}, d127})},
        {"literal of 128", d128, cat({{0xFF}, d127, {0x81, d128[127]}})},
        {"literal of 254", d254, cat({{0xFF}, Bytes(d254.begin(), d254.begin() + 127), {0xFF},
                                      Bytes(d254.begin() + 127, d254.end())})},
        {"two pixels equal", {7, 7}, {0x82, 7, 7}},
        {"two pixels differ", {7, 8}, {0x82, 7, 8}},
        {"three pixels equal", {7, 7, 7}, {3, 7}},
        {"one pixel", {7}, {0x81, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t n = uint32_t(c.plane.size());
        // Width n, height 1.
        Bytes expect = {0x42, 0x4D, uint8_t(n), uint8_t(n >> 8), 1, 0};
        for (int k = 0; k < 4; ++k) expect.insert(expect.end(), c.records.begin(), c.records.end());
        Bytes px = same_planes(c.plane);
        EXPECT_EQ(encode(px, n, 1), expect);
        // The model reads flag[count - 2], so it skips the one-pixel case.
        if (n >= 2) EXPECT_EQ(model_encode(px, n, 1), expect);
    }
}

// 2560 bytes per plane = 20 full chunks of 127 plus a run of 20.
TEST(BmpCompress, ConstantPlanesAreRunsOnly) {
    Bytes px;
    for (int i = 0; i < 160 * 16; ++i) px.insert(px.end(), {0x11, 0x22, 0x33, 0x44});
    Bytes got = encode(px, 160, 16);
    Bytes expect = {0x42, 0x4D, 160, 0, 16, 0};
    for (uint8_t v : {0x11, 0x22, 0x33, 0x44}) {
        for (int i = 0; i < 20; ++i) expect.insert(expect.end(), {127, v});
        expect.insert(expect.end(), {20, v});
    }
    EXPECT_EQ(got, expect);
}

// Images of many kinds: noise, runs of lengths around every threshold, flat
// areas, gradients with noise, few colours.
Bytes make_image(int kind, uint32_t count, std::mt19937& rng) {
    Bytes px(4 * count);
    auto byte = [&] { return uint8_t(rng()); };
    switch (kind) {
    case 0:  // noise
        for (auto& b : px) b = byte();
        break;
    case 1:  // runs of 1..6 in every plane, values from a small set
    case 2:  // runs of 100..300
        for (uint32_t k = 0; k < 4; ++k)
            for (uint32_t j = 0; j < count;) {
                // Lengths 1..6 cross the threshold of three equal bytes for a run; lengths
                // 100..300 cross the chunk limits 127, 128, 254 and 255. With only three values,
                // neighbouring runs can share a value and merge.
                uint32_t len = kind == 1 ? 1 + rng() % 6 : 100 + rng() % 201;
                uint8_t v = uint8_t(rng() % 3);
                for (uint32_t e = std::min(count, j + len); j < e; ++j) px[4 * j + k] = v;
            }
        break;
    case 3:  // a gradient with a little noise, opaque
        for (uint32_t j = 0; j < count; ++j) {
            // The red byte changes every third pixel, with noise added, so short equal stretches
            // are frequent.
            px[4 * j + 0] = uint8_t(j / 3 + rng() % 3);
            px[4 * j + 1] = uint8_t(j / 7);
            px[4 * j + 2] = uint8_t(j / 50 + rng() % 2);
            px[4 * j + 3] = 255;
        }
        break;
    default:  // pixels of four colours, changing rarely
        static const uint32_t colours[] = {0xFF000000, 0x00FFFFFF, 0xFF3366CC, 0xFFFF00FF};
        for (uint32_t j = 0; j < count; ++j) {
            // The static keeps the last colour from pixel to pixel and also from one call to the
            // next.
            static uint32_t c = colours[0];
            if (rng() % 9 == 0) c = colours[rng() % 4];
            for (int k = 0; k < 4; ++k) px[4 * j + k] = uint8_t(c >> (8 * k));
        }
    }
    return px;
}

TEST(BmpCompress, AgreesWithTheModelAndRoundTrips) {
    std::mt19937 rng(12345);
    // 2x1 and 3x1 are the smallest the model accepts; 127, 128, 129 and 255 sit at the chunk
    // limits.
    static const struct { uint32_t w, h; } sizes[] = {{2, 1}, {3, 1}, {1, 127}, {128, 1}, {129, 1},
                                                       {16, 16}, {255, 1}, {37, 41}, {320, 16}};
    for (int kind = 0; kind < 5; ++kind)
        for (const auto& s : sizes)
            for (int rep = 0; rep < 4; ++rep) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " size " << s.w << "x" << s.h
                                                << " rep " << rep);
                uint32_t count = s.w * s.h;
                Bytes px = make_image(kind, count, rng);
                Bytes enc = encode(px, s.w, s.h);
                ASSERT_EQ(enc, model_encode(px, s.w, s.h));
                EXPECT_LE(enc.size(), vz::img::bmpc_bound(count));
                // No record carries a count of 0, and the stream decodes to its
                // last byte and back to the pixels.
                Bytes out(4 * count + 8, 0xCD);
                size_t used = 0;
                ASSERT_EQ(vz::img::bmpc_decode(enc.data() + 6, enc.size() - 6, count, out.data(), &used), 0u);
                EXPECT_EQ(used, enc.size() - 6);
                EXPECT_TRUE(std::equal(px.begin(), px.end(), out.begin()));
                EXPECT_EQ(Bytes(out.begin() + 4 * count, out.end()), Bytes(8, 0xCD));
                for (size_t at = 6; at < enc.size();) {
                    uint8_t c = enc[at];
                    ASSERT_NE(c & 0x7F, 0) << "zero count at " << at;
                    // A count byte with its high bit set is a literal of c & 0x7F bytes after it;
                    // otherwise the record is the count plus one value byte.
                    at += c & 0x80 ? 1 + (c & 0x7F) : 2;
                }
            }
}

TEST(BmpCompress, WorstCaseFillsTheBound) {
    // Every plane byte differs from its neighbours: count + ceil(count / 127).
    const uint32_t count = 1000;
    Bytes px(4 * count);
    // Neighbouring pixels alternate between j and ~(j + 4) in each plane; these are never equal,
    // since 2j ≡ 251 (mod 256) has no solution.
    for (uint32_t j = 0; j < 4 * count; ++j) px[j] = uint8_t((j / 4) & 1 ? j : ~j);
    EXPECT_EQ(encode(px, count, 1).size(), vz::img::bmpc_bound(count));
    // ceil(1000 / 127) = 8 count bytes per plane, plus the 6-byte header.
    EXPECT_EQ(vz::img::bmpc_bound(count), 6u + 4 * (1000 + 8));
    // A bound that does not fit in 32 bits is reported as 0.
    EXPECT_EQ(vz::img::bmpc_bound(0xFFFF * 0xFFFFu), 0u);  // does not fit in 32 bits
}

TEST(BmpDecompress, AcceptsRecordsTheEncoderNeverWrites) {
    // Zero counts, a run of 2, a literal that could be a run; 3 pixels.
    const Bytes records = {0x80, 0x00, 9, 2, 5, 0x81, 6,   // plane 0: 5 5 6
                           0x83, 1, 1, 1,                  // plane 1
                           3, 2, 0x80,                     // plane 2 (the 0x80 belongs to plane 3)
                           0x00, 0, 0x82, 4, 4, 1, 8};     // plane 3
    Bytes out(4 * 3 + 4, 0xCD);
    size_t used = 0;
    ASSERT_EQ(vz::img::bmpc_decode(records.data(), records.size(), 3, out.data(), &used), 0u);
    EXPECT_EQ(used, records.size());
    // The four guard bytes after the 12 pixel bytes stay untouched.
    EXPECT_EQ(out, (Bytes{5, 1, 2, 4, 5, 1, 2, 4, 6, 1, 2, 8, 0xCD, 0xCD, 0xCD, 0xCD}));
}

TEST(BmpDecompress, MalformedStreamsFailCleanly) {
    static const struct {
        const char* what;
        uint32_t count;
        Bytes records;
    } cases[] = {
        {"run longer than the plane", 4, {5, 1}},
        {"literal longer than the plane", 2, {0x83, 1, 2, 3}},
        {"run spans into the next plane", 4, {3, 1, 3, 1}},
        {"literal data past the input", 4, {0x84, 1, 2, 3}},
        {"run without its value", 4, {4}},
        {"input ends between planes", 4, {4, 1, 4, 2}},
        {"only zero counts", 4, {0x80, 0x00, 7, 0x80}},
        {"empty input", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out(4 * c.count + 16, 0xCD);
        EXPECT_EQ(vz::img::bmpc_decode(c.records.data(), c.records.size(), c.count, out.data(), nullptr),
                  vz::img::kBadData);
        // Even when decoding fails, nothing is written past 4 * count bytes.
        EXPECT_EQ(Bytes(out.begin() + 4 * c.count, out.end()), Bytes(16, 0xCD));
    }
    // Every proper prefix of a good stream is refused.
    std::mt19937 rng(7);
    Bytes px = make_image(1, 200, rng);
    Bytes enc = encode(px, 20, 10);
    Bytes out(4 * 200);
    for (size_t n = 0; n < enc.size() - 6; ++n)
        ASSERT_EQ(vz::img::bmpc_decode(enc.data() + 6, n, 200, out.data(), nullptr), vz::img::kBadData) << n;
}

TEST(BmpDecompress, HeaderIsChecked) {
    uint32_t w = 0, h = 0;
    const uint8_t good[] = {'B', 'M', 0x40, 0x01, 0x10, 0x00};
    EXPECT_EQ(vz::img::bmpc_header(good, 6, &w, &h), 0u);
    EXPECT_EQ(w, 320u);
    EXPECT_EQ(h, 16u);
    // Five bytes are one short of a header.
    EXPECT_EQ(vz::img::bmpc_header(good, 5, &w, &h), vz::img::kBadData);
    // The magic bytes are swapped.
    const uint8_t wrong[] = {'M', 'B', 1, 0, 1, 0};
    EXPECT_EQ(vz::img::bmpc_header(wrong, 6, &w, &h), vz::img::kBadData);
}

// ---- the exports ------------------------------------------------------------

void* const kPoison = reinterpret_cast<void*>(0x5A5A0000);

TEST(BmpExports, CompressHandsOverABlock) {
    std::mt19937 rng(3);
    Bytes px = make_image(3, 24 * 24, rng);
    void* block = kPoison;
    uint32_t size = 0xDEADBEEF;
    ASSERT_EQ(IMG_BMP_COMPRESS(px.data(), 24, 24, &block, &size), 0u);
    // The block is allocated by the export, and the caller frees it with MEM_MFREE of the heap
    // kind.
    ASSERT_NE(block, kPoison);
    Bytes expect = encode(px, 24, 24);
    ASSERT_EQ(size, expect.size());
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size), expect);

    Bytes out(4 * 24 * 24 + 4, 0xCD);
    EXPECT_EQ(IMG_BMP_DECOMPRESS(static_cast<uint8_t*>(block) + 6, 24 * 24, out.data()), 0u);
    EXPECT_TRUE(std::equal(px.begin(), px.end(), out.begin()));
    EXPECT_EQ(MEM_MFREE(MEM_KIND_HEAP, block), 0u);
}

TEST(BmpExports, CompressFailuresProduceNothing) {
    Bytes px(16 * 4, 1);
    const void* unreadable = vztest::unreadable_address();
    // In each failing case, size is set to 0 and block keeps its prior value. The 16-bit overflow
    // cases return 0, yet hand over no block.
    static const struct {
        const char* what;
        bool bad_pixels, unreadable_pixels, bad_block;
        uint32_t width, height, result;
    } cases[] = {
        {"pixels refused", true, false, false, 4, 4, VZ_E_PARAM},
        {"block address refused", false, false, true, 4, 4, VZ_E_PARAM},
        {"width beyond 16 bits", false, false, false, 0x10000, 1, 0},
        {"height beyond 16 bits", false, false, false, 1, 0x10001, 0},
        {"pixels unreadable", false, true, false, 4, 4, VZ_E_FAULT},
        {"pixels past the top of memory", false, false, false, 0xFFFF, 0xFFFF, VZ_E_PARAM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        void* block = kPoison;
        uint32_t size = 0xDEADBEEF;
        // The address 0x100 tests argument checking, while the unreadable address tests the fault
        // path (VZ_E_FAULT).
        const void* pixels = c.bad_pixels ? reinterpret_cast<void*>(0x100)
                                          : c.unreadable_pixels ? unreadable : px.data();
        void** out = c.bad_block ? reinterpret_cast<void**>(0x200) : &block;
        EXPECT_EQ(IMG_BMP_COMPRESS(pixels, c.width, c.height, out, &size), c.result);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(block, kPoison);
    }
    void* block = kPoison;
    // A bad size pointer leaves block untouched as well.
    EXPECT_EQ(IMG_BMP_COMPRESS(px.data(), 4, 4, &block, reinterpret_cast<uint32_t*>(0x300)), VZ_E_PARAM);
    EXPECT_EQ(block, kPoison);
}

TEST(BmpExports, TinyImagesEncodeTrivially) {
    // One pixel: a literal of one byte per plane; no pixels: the header alone.
    const uint8_t one[] = {1, 2, 3, 4};
    void* block = kPoison;
    uint32_t size = 0;
    ASSERT_EQ(IMG_BMP_COMPRESS(one, 1, 1, &block, &size), 0u);
    const uint8_t* b = static_cast<const uint8_t*>(block);
    EXPECT_EQ(Bytes(b, b + size), (Bytes{0x42, 0x4D, 1, 0, 1, 0, 0x81, 1, 0x81, 2, 0x81, 3, 0x81, 4}));
    MEM_MFREE(MEM_KIND_HEAP, block);
    // A width of 0 still writes the height of 5 into the header, and no records follow.
    ASSERT_EQ(IMG_BMP_COMPRESS(one, 0, 5, &block, &size), 0u);
    b = static_cast<const uint8_t*>(block);
    EXPECT_EQ(Bytes(b, b + size), (Bytes{0x42, 0x4D, 0, 0, 5, 0}));
    MEM_MFREE(MEM_KIND_HEAP, block);
}

TEST(BmpExports, DecompressStopsAtThePlaneEnd) {
    // A run of 100 pixels against a 4-pixel plane.
    const uint8_t overrun[] = {100, 7};
    Bytes out(4 * 4 + 16, 0xCD);
    EXPECT_EQ(IMG_BMP_DECOMPRESS(overrun, 4, out.data()), vz::img::kBadData);
    EXPECT_EQ(Bytes(out.begin() + 16, out.end()), Bytes(16, 0xCD));
    EXPECT_EQ(IMG_BMP_DECOMPRESS(reinterpret_cast<void*>(0x100), 4, out.data()), VZ_E_PARAM);
    EXPECT_EQ(IMG_BMP_DECOMPRESS(overrun, 4, reinterpret_cast<void*>(0x100)), VZ_E_PARAM);
    // 0x40000000 pixels of 4 bytes each need 2^32 bytes, which overflows 32 bits.
    EXPECT_EQ(IMG_BMP_DECOMPRESS(overrun, 0x40000000u, out.data()), VZ_E_PARAM);  // past the top of memory
    EXPECT_EQ(Bytes(out.begin() + 16, out.end()), Bytes(16, 0xCD));
    EXPECT_EQ(IMG_BMP_DECOMPRESS(vztest::unreadable_address(), 4, out.data()), VZ_E_FAULT);
}

}  // namespace
