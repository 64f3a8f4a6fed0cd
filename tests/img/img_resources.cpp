// The images among the library's resources: each is a well-formed compressed
// bitmap of its size that the library's encoder reproduces byte for byte, and
// keeps its strip's alpha convention. The script that draws them carries its
// own encoder; the streams it writes for made-up images must match too.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "img_bytes.h"
#include "vztest.h"

namespace {

using imgtest::Bytes;
using imgtest::encode;

// How a strip marks clear pixels: alpha 0 over white, alpha 0 over black, or the colour 0xFF00FF
// with alpha 0 everywhere.
enum Convention { kClearWhite, kClearBlack, kColourKey };

// Each width is a whole number of square cells of the image's height, for example 320 / 16 = 20
// cells.
const struct {
    int id;
    uint32_t width, height;
    Convention convention;
} kImages[] = {
    {20000, 160, 16, kClearWhite},
    {20001, 320, 16, kClearBlack},
    {20002, 320, 16, kColourKey},
    {20003, 480, 24, kColourKey},
};

// Type 10 is RT_RCDATA given by number. The function returns an empty vector when the resource is
// missing or cannot be locked, and the callers test for that.
Bytes resource(HMODULE module, int id) {
    HRSRC r = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (!r) return {};
    const auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(module, r)));
    // The bytes are copied, so the vector stays valid after the module is freed in TearDown.
    return p ? Bytes(p, p + SizeofResource(module, r)) : Bytes();
}

// Decodes a whole stream: header, records to the last byte.
bool decode(const Bytes& data, uint32_t* width, uint32_t* height, Bytes* pixels) {
    // A nonzero return means a bad header; the header is 6 bytes, and the records start right
    // after it.
    if (vz::img::bmpc_header(data.data(), data.size(), width, height)) return false;
    // Four bytes per pixel, zeroed, so the decoder has room for the whole image.
    pixels->assign(4 * size_t(*width) * *height, 0);
    size_t used = 0;
    if (vz::img::bmpc_decode(data.data() + 6, data.size() - 6, *width * *height, pixels->data(), &used))
        return false;
    // Bytes left over after the last record make the stream count as malformed.
    return used == data.size() - 6;
}

class Images : public testing::Test {
protected:
    void SetUp() override {
        // Loading as data files gives access to the resources without running either module's
        // code.
        dll = LoadLibraryExA((vztest::build_dir() + "VEZARE.DLL").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        exe = LoadLibraryExA((vztest::build_dir() + "REDURU.EXE").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        // If this fails the test stops, but TearDown still frees whichever module did load.
        ASSERT_TRUE(dll && exe) << GetLastError();
    }
    void TearDown() override {
        if (dll) FreeLibrary(dll);
        if (exe) FreeLibrary(exe);
    }
    HMODULE dll = nullptr, exe = nullptr;
};

TEST_F(Images, DecodeToTheirSizeAndReencodeToTheSameBytes) {
    for (const auto& img : kImages) {
        SCOPED_TRACE(img.id);
        Bytes data = resource(dll, img.id);
        ASSERT_FALSE(data.empty());
        // The executable carries a byte-identical copy of each image.
        EXPECT_EQ(resource(exe, img.id), data);
        uint32_t w = 0, h = 0;
        Bytes px;
        ASSERT_TRUE(decode(data, &w, &h, &px));
        EXPECT_EQ(w, img.width);
        EXPECT_EQ(h, img.height);
        EXPECT_EQ(encode(px, w, h), data);
        // The export decodes the same from the resource in place.
        Bytes out(px.size(), 0xCD);
        EXPECT_EQ(IMG_BMP_DECOMPRESS(data.data() + 6, w * h, out.data()), 0u);
        EXPECT_EQ(out, px);
    }
}

TEST_F(Images, KeepTheirAlphaConventions) {
    // Filled when 20001 comes by; this relies on 20001 coming before 20002 in kImages.
    Bytes toolbar16;  // 20001, to compare with its colour-key twin
    for (const auto& img : kImages) {
        SCOPED_TRACE(img.id);
        uint32_t w = 0, h = 0;
        Bytes px;
        ASSERT_TRUE(decode(resource(dll, img.id), &w, &h, &px));
        uint32_t clear = 0, drawn = 0;
        for (size_t i = 0; i < px.size(); i += 4) {
            // rgb puts byte 2 in the high position, so the colour key reads 0xFF00FF when bytes 0
            // and 2 are 255 and byte 1 is 0.
            uint32_t rgb = px[i] | px[i + 1] << 8 | px[i + 2] << 16, a = px[i + 3];
            switch (img.convention) {
            case kClearWhite:
            case kClearBlack:
                ASSERT_TRUE(a == 0 || a == 255) << "pixel " << i / 4;
                // A clear pixel must hold exactly white or black, depending on the strip's
                // convention.
                if (a == 0) ASSERT_EQ(rgb, img.convention == kClearWhite ? 0xFFFFFFu : 0u) << "pixel " << i / 4;
                else ASSERT_NE(rgb, 0xFF00FFu) << "a drawn pixel would vanish under the colour key";
                (a ? drawn : clear)++;
                break;
            case kColourKey:
                // A colour-key strip has alpha 0 everywhere; only the key colour tells clear from
                // drawn.
                ASSERT_EQ(a, 0u) << "pixel " << i / 4;
                (rgb == 0xFF00FF ? clear : drawn)++;
                break;
            }
        }
        // The strip has both drawn and clear parts, and no picture is empty.
        uint32_t n = w * h, size = h;
        // For 320x16 = 5120 pixels, this needs more than 1024 drawn pixels and more than 512 clear
        // ones.
        EXPECT_GT(drawn, n / 5);
        EXPECT_GT(clear, n / 10);
        // Each cell is a square as wide as the image is tall.
        for (uint32_t x0 = 0; x0 < w; x0 += size) {
            SCOPED_TRACE(x0 / size);
            uint32_t cell_drawn = 0;
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = x0; x < x0 + size; ++x) {
                    const uint8_t* p = &px[4 * (y * w + x)];
                    bool on = img.convention == kColourKey ? !(p[0] == 255 && p[1] == 0 && p[2] == 255) : p[3] != 0;
                    cell_drawn += on;
                }
            // In a 16x16 cell, this means more than 51 drawn pixels.
            EXPECT_GT(cell_drawn, size * size / 5);
        }
        // 20002 is 20001 for a colour key: the same colours where drawn.
        if (img.id == 20001) toolbar16 = px;
        if (img.id == 20002) {
            ASSERT_EQ(px.size(), toolbar16.size());
            for (size_t i = 0; i < px.size(); i += 4) {
                bool drawn16 = toolbar16[i + 3] != 0;
                // Where 20001 is drawn, the colour bytes must match it; where it is clear, the
                // bytes must be the key 255, 0, 255.
                Bytes expect = drawn16 ? Bytes(toolbar16.begin() + i, toolbar16.begin() + i + 3) : Bytes{255, 0, 255};
                ASSERT_EQ(Bytes(px.begin() + i, px.begin() + i + 3), expect) << "pixel " << i / 4;
            }
        }
    }
}

TEST(ImageScript, EncoderMatchesTheLibrary) {
    // The file holds streams one after another, each preceded by its length.
    std::ifstream f(vztest::build_dir() + "res\\bmpc_vectors.bin", std::ios::binary);
    Bytes all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GT(all.size(), 4u);
    int streams = 0;
    // The loop stops when fewer than 4 bytes remain, so a short remainder is not read as a stream.
    for (size_t at = 0; at + 4 <= all.size(); ++streams) {
        SCOPED_TRACE(streams);
        // The length is a little-endian 32-bit value.
        uint32_t len = all[at] | all[at + 1] << 8 | all[at + 2] << 16 | uint32_t(all[at + 3]) << 24;
        // A length that runs past the end of the file fails here instead of reading beyond the
        // buffer.
        ASSERT_LE(at + 4 + len, all.size());
        Bytes stream(all.begin() + at + 4, all.begin() + at + 4 + len);
        uint32_t w = 0, h = 0;
        Bytes px;
        ASSERT_TRUE(decode(stream, &w, &h, &px));
        EXPECT_EQ(encode(px, w, h), stream);
        at += 4 + len;
    }
    EXPECT_GE(streams, 10);
}

}  // namespace
