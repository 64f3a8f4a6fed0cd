// Picture decoding and filter lists through the system's imaging component:
// pictures the test encodes itself (through the component's encoders or from
// bytes written here), damaged data, long paths, the component withheld, and
// filter lists at every capacity against a plain model.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <string>
#include <vector>

#include "img_pixels.h"
#include "vztest.h"

namespace {

using imgtest::Counts;
using vztest::read32;

// The few entry points of the component the test encodes with.
struct GpImage;
struct CodecInfo {
    CLSID clsid;
    GUID format;
    const wchar_t *name, *dll, *description, *extensions, *mime;
    DWORD flags, version, sig_count, sig_size;
    const BYTE *pattern, *mask;
};
struct Gdiplus {
    HMODULE m = LoadLibraryA("GDIPLUS.DLL");
    template <class F> F get(const char* n) { return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, n))); }
    ULONG_PTR token = 0;
    Gdiplus() {
        struct {
            UINT32 v;
            void* cb;
            BOOL a, b;
        } in = {1, nullptr, FALSE, FALSE};
        get<int(WINAPI*)(ULONG_PTR*, const void*, void*)>("GdiplusStartup")(&token, &in, nullptr);
    }
    ~Gdiplus() {
        get<void(WINAPI*)(ULONG_PTR)>("GdiplusShutdown")(token);
        FreeLibrary(m);
    }
    std::vector<CodecInfo> codecs(bool encoders) {
        UINT n = 0, size = 0;
        get<int(WINAPI*)(UINT*, UINT*)>(encoders ? "GdipGetImageEncodersSize" : "GdipGetImageDecodersSize")(&n, &size);
        std::vector<uint8_t> raw(size);
        get<int(WINAPI*)(UINT, UINT, void*)>(encoders ? "GdipGetImageEncoders" : "GdipGetImageDecoders")(n, size,
                                                                                                      raw.data());
        // The strings live in the same block: keep it alive with the records.
        keep.push_back(std::move(raw));
        const CodecInfo* c = reinterpret_cast<const CodecInfo*>(keep.back().data());
        return std::vector<CodecInfo>(c, c + n);
    }
    // width x height pixels 0xAARRGGBB (top row first) encoded as mime.
    std::vector<uint8_t> encode(const wchar_t* mime, int width, int height, const std::vector<uint32_t>& px) {
        GpImage* img = nullptr;
        get<int(WINAPI*)(int, int, int, int, const void*, GpImage**)>("GdipCreateBitmapFromScan0")(
            width, height, width * 4, 0x26200A /* 32 bits ARGB */, px.data(), &img);
        std::vector<uint8_t> out;
        if (!img) return out;
        for (const CodecInfo& c : codecs(true)) {
            if (wcscmp(c.mime, mime) != 0) continue;
            IStream* s = nullptr;
            CreateStreamOnHGlobal(nullptr, TRUE, &s);
            if (get<int(WINAPI*)(GpImage*, IStream*, const CLSID*, const void*)>("GdipSaveImageToStream")(
                    img, s, &c.clsid, nullptr) == 0) {
                HGLOBAL h;
                GetHGlobalFromStream(s, &h);
                STATSTG st = {};
                s->Stat(&st, STATFLAG_NONAME);
                const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(h));
                out.assign(p, p + st.cbSize.LowPart);
                GlobalUnlock(h);
            }
            s->Release();
        }
        get<int(WINAPI*)(GpImage*)>("GdipDisposeImage")(img);
        return out;
    }
    std::vector<std::vector<uint8_t>> keep;
};

HGLOBAL movable(const std::vector<uint8_t>& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
    memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

// A 2 x 2 bottom-up 24-bit BMP file, written byte by byte: bottom row blue,
// green; top row red, white.
std::vector<uint8_t> bmp_file() {
    std::vector<uint8_t> f = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                              40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                              16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0xFF, 0, 0, 0, 0xFF, 0, 0, 0,              // blue, green, padding
                              0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};       // red, white, padding
    return f;
}

// Quadrants of an 8 x 8 picture (top row first): red, green / blue, white.
std::vector<uint32_t> quadrants() {
    std::vector<uint32_t> px(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            px[y * 8 + x] = y < 4 ? (x < 4 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 4 ? 0xFF0000FFu : 0xFFFFFFFFu);
    return px;
}

class ImgDecode : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(IMG_INIT(), 0u) << "the imaging component is not here"; }
};

bool near_colour(uint32_t got, uint32_t want, int tolerance) {
    for (int s = 0; s < 24; s += 8) {
        int d = int((got >> s) & 0xFF) - int((want >> s) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

TEST_F(ImgDecode, PicturesOfEachFormat) {
    Gdiplus gp;
    static const struct {
        const wchar_t* mime;
        int tolerance;  // JPEG is lossy
    } cases[] = {{L"image/png", 0}, {L"image/jpeg", 24}, {L"image/gif", 0}, {L"image/bmp", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mime, c.mime + wcslen(c.mime)));
        std::vector<uint8_t> file = gp.encode(c.mime, 8, 8, quadrants());
        ASSERT_FALSE(file.empty());
        if (wcscmp(c.mime, L"image/gif") == 0 && vztest::under_wine() &&
            file.size() < 35) {
            // Wine's GIF encoder writes the headers and no image from 32-bit
            // pixels (24 bytes; the smallest whole GIF of these pixels needs
            // 35); the GIF written byte by byte below stands in for it.
            continue;
        }
        HGLOBAL h = movable(file);
        HBITMAP bmp = nullptr;
        ASSERT_EQ(IMG_IMGTOHBMP(h, &bmp), 0u);
        // The block is the caller's: still there, unchanged.
        ASSERT_EQ(GlobalSize(h), file.size());
        EXPECT_EQ(memcmp(GlobalLock(h), file.data(), file.size()), 0);
        GlobalUnlock(h);
        GlobalFree(h);
        std::vector<uint32_t> px = read32(bmp);  // bottom-up
        ASSERT_EQ(px.size(), 64u);
        const struct {
            int x, y;  // device position, y from the top
            uint32_t want;
        } probes[] = {{1, 1, 0xFF0000}, {6, 1, 0x00FF00}, {1, 6, 0x0000FF}, {6, 6, 0xFFFFFF}};
        for (const auto& p : probes)
            EXPECT_PRED3(near_colour, px[(7 - p.y) * 8 + p.x], p.want, c.tolerance) << p.x << "," << p.y;
        DeleteObject(bmp);
    }

    // A 1 x 1 GIF from bytes: a two-colour table (red, blue), pixel 0.
    {
        const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0,
                                          0xFF, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
        HGLOBAL h = movable(gif);
        HBITMAP bmp = nullptr;
        ASSERT_EQ(IMG_IMGTOHBMP(h, &bmp), 0u);
        GlobalFree(h);
        std::vector<uint32_t> px = read32(bmp);
        ASSERT_EQ(px.size(), 1u);
        EXPECT_EQ(px[0] & 0xFFFFFF, 0xFF0000u);
        DeleteObject(bmp);
    }

    // A BMP file from bytes.
    HGLOBAL h = movable(bmp_file());
    HBITMAP bmp = nullptr;
    ASSERT_EQ(IMG_IMGTOHBMP(h, &bmp), 0u);
    GlobalFree(h);
    std::vector<uint32_t> px = read32(bmp);
    ASSERT_EQ(px.size(), 4u);
    EXPECT_EQ(px[0] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(px[1] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(px[2] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(px[3] & 0xFFFFFF, 0xFFFFFFu);
    DeleteObject(bmp);
}

TEST_F(ImgDecode, PngKeepsItsAlpha) {
    Gdiplus gp;
    // Top row: opaque red, half-transparent green, clear; bottom row: alpha 0x40 blue, opaque white, clear.
    std::vector<uint32_t> in = {0xFFFF0000u, 0x8000FF00u, 0x00000000u, 0x400000FFu, 0xFFFFFFFFu, 0x00000000u};
    std::vector<uint8_t> file = gp.encode(L"image/png", 3, 2, in);
    ASSERT_FALSE(file.empty());
    HGLOBAL h = movable(file);
    HBITMAP bmp = nullptr;
    ASSERT_EQ(IMG_IMGTOHBMP(h, &bmp), 0u);
    GlobalFree(h);
    DIBSECTION ds = {};
    ASSERT_EQ(GetObjectW(bmp, sizeof ds, &ds), int(sizeof ds));
    ASSERT_EQ(ds.dsBm.bmBitsPixel, 32);
    const uint32_t* px = static_cast<const uint32_t*>(ds.dsBm.bmBits);
    bool bottom_up = ds.dsBmih.biHeight > 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            uint32_t got = px[(bottom_up ? 1 - y : y) * 3 + x], want = in[y * 3 + x];
            EXPECT_EQ(got >> 24, want >> 24) << x << "," << y;
            if ((want >> 24) == 0xFF) EXPECT_EQ(got, want) << x << "," << y;
        }
    DeleteObject(bmp);
}

TEST_F(ImgDecode, DamagedDataAndBadArgumentsLeakNothing) {
    Gdiplus gp;
    std::vector<uint8_t> png = gp.encode(L"image/png", 8, 8, quadrants());
    std::vector<uint8_t> garbage(300);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 37 + 11);
    std::vector<uint8_t> bmp = bmp_file();
    std::vector<uint8_t> damaged[] = {
        std::vector<uint8_t>(png.begin(), png.begin() + 20),  // cut inside the header chunk
        std::vector<uint8_t>(bmp.begin(), bmp.begin() + 30),
        garbage,
        {},
    };
    // A first round lets the component make what it keeps for the process.
    for (const auto& d : damaged) {
        HGLOBAL h = movable(d);
        HBITMAP bmp = nullptr;
        IMG_IMGTOHBMP(h, &bmp);
        GlobalFree(h);
    }
    Counts before;
    for (int cycle = 0; cycle < 20; ++cycle)
        for (size_t i = 0; i < sizeof damaged / sizeof *damaged; ++i) {
            SCOPED_TRACE(i);
            HGLOBAL h = movable(damaged[i]);
            HBITMAP bmp = reinterpret_cast<HBITMAP>(0x5151);
            EXPECT_NE(IMG_IMGTOHBMP(h, &bmp), 0u);
            EXPECT_EQ(bmp, reinterpret_cast<HBITMAP>(0x5151));
            GlobalFree(h);
        }
    HGLOBAL h = movable(png);
    EXPECT_EQ(IMG_IMGTOHBMP(nullptr, reinterpret_cast<HBITMAP*>(&h)), 87u);
    EXPECT_EQ(IMG_IMGTOHBMP(h, reinterpret_cast<HBITMAP*>(0x44)), 87u);
    // An unwritable out address: the decoded bitmap is not left behind.
    EXPECT_EQ(IMG_IMGTOHBMP(h, static_cast<HBITMAP*>(vztest::unreadable_address())), VZ_E_FAULT);
    GlobalFree(h);
    before.expect_same();
}

// A scratch folder whose paths can be made exactly n characters long.
struct Folder {
    std::string dir = vztest::temp_dir() + "vzimg" + std::to_string(GetCurrentProcessId()) + "\\";
    Folder() { CreateDirectoryA(dir.c_str(), nullptr); }
    ~Folder() { vztest::remove_tree(dir); }
    std::string path_of_length(size_t n) {
        std::string name(n - dir.size() - 4, 'p');
        return dir + name + ".bmp";
    }
};

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    WriteFile(f, bytes.data(), DWORD(bytes.size()), &done, nullptr);
    CloseHandle(f);
    return done == bytes.size();
}

TEST_F(ImgDecode, PictureFilesAndLongPaths) {
    Folder folder;
    std::string path = folder.dir + "two.bmp";
    ASSERT_TRUE(write_file(path, bmp_file()));
    std::wstring wpath(path.begin(), path.end());

    HBITMAP a = nullptr, b = nullptr;
    ASSERT_EQ(IMG_LOADIMG_FILE(path.c_str(), 0, &a), 0u);
    ASSERT_EQ(IMG_LOADIMG_FILE(wpath.c_str(), 1, &b), 0u);
    for (HBITMAP bmp : {a, b}) {
        std::vector<uint32_t> px = read32(bmp);
        ASSERT_EQ(px.size(), 4u);
        EXPECT_EQ(px[0] & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(px[3] & 0xFFFFFF, 0xFFFFFFu);
        DeleteObject(bmp);
    }
    // Only exactly 1 means wide: 2 reads the path as 8-bit text.
    a = nullptr;
    EXPECT_EQ(IMG_LOADIMG_FILE(path.c_str(), 2, &a), 0u);
    DeleteObject(a);

    // 259 characters is the longest 8-bit path; 260 is refused before any
    // file is looked at.
    std::string p259 = folder.path_of_length(259), p260 = folder.path_of_length(260);
    ASSERT_EQ(p259.size(), 259u);
    bool made = write_file(p259, bmp_file());
    a = nullptr;
    if (made) {
        EXPECT_EQ(IMG_LOADIMG_FILE(p259.c_str(), 0, &a), 0u);
        EXPECT_NE(a, nullptr);
        DeleteObject(a);
    } else {
        // Not writable here: the path still reaches the component, which
        // does not find it.
        EXPECT_NE(IMG_LOADIMG_FILE(p259.c_str(), 0, &a), 206u);
    }
    std::string p400 = folder.dir + std::string(400, 'q');
    HBITMAP untouched = reinterpret_cast<HBITMAP>(0x6161);
    Counts before;
    EXPECT_EQ(IMG_LOADIMG_FILE(p260.c_str(), 0, &untouched), 206u);
    EXPECT_EQ(IMG_LOADIMG_FILE(p400.c_str(), 0, &untouched), 206u);
    EXPECT_NE(IMG_LOADIMG_FILE((folder.dir + "none.png").c_str(), 0, &untouched), 0u);
    EXPECT_NE(IMG_LOADIMG_FILE(L"C:\\no\\such\\picture.png", 1, &untouched), 0u);
    std::string junk = folder.dir + "junk.png";
    ASSERT_TRUE(write_file(junk, std::vector<uint8_t>(100, 0x5A)));
    EXPECT_NE(IMG_LOADIMG_FILE(junk.c_str(), 0, &untouched), 0u);
    EXPECT_EQ(untouched, reinterpret_cast<HBITMAP>(0x6161));
    EXPECT_EQ(IMG_LOADIMG_FILE(reinterpret_cast<char*>(0x10), 0, &untouched), 87u);
    EXPECT_EQ(IMG_LOADIMG_FILE(path.c_str(), 0, nullptr), 87u);
    EXPECT_EQ(IMG_LOADIMG_FILE(vztest::unreadable_address(), 1, &untouched), VZ_E_FAULT);
    EXPECT_EQ(IMG_LOADIMG_FILE(vztest::unreadable_address(), 0, &untouched), VZ_E_FAULT);
    before.expect_same();
}

// The filter list written step by step from the component's own codecs.
std::vector<wchar_t> model_filter(const std::vector<CodecInfo>& codecs, uint32_t cap, uint32_t* pairs) {
    std::vector<wchar_t> text;
    *pairs = 0;
    uint32_t room = cap - 3;
    for (const CodecInfo& c : codecs) {
        if (text.size() >= room) break;
        std::wstring pair = std::wstring(c.description) + L'\0' + c.extensions + L'\0';
        for (wchar_t ch : pair) {
            if (text.size() >= room) break;
            text.push_back(ch);
        }
        if (text.size() <= room && text.size() >= pair.size() && text.back() == 0 &&
            std::wstring(text.end() - pair.size(), text.end()) == pair)
            ++*pairs;
    }
    std::vector<wchar_t> out(1, wchar_t(text.size() + 1));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    out.push_back(0);
    return out;
}

TEST_F(ImgDecode, FilterListsAtEveryCapacity) {
    Gdiplus gp;
    for (uint32_t encoder : {0u, 1u}) {
        SCOPED_TRACE(encoder);
        std::vector<CodecInfo> codecs = gp.codecs(encoder != 0);
        ASSERT_FALSE(codecs.empty());
        size_t full = 1 + 2;
        for (const CodecInfo& c : codecs) full += wcslen(c.description) + wcslen(c.extensions) + 2;
        for (uint32_t cap = 0; cap <= full + 4; ++cap) {
            SCOPED_TRACE(cap);
            std::vector<wchar_t> buf(cap + 8, wchar_t(0xBEEF));
            uint32_t got = IMG_FLTSTR_CREATE(encoder, buf.data(), cap);
            if (cap <= 3) {
                EXPECT_EQ(got, 0u);
                for (wchar_t ch : buf) ASSERT_EQ(ch, wchar_t(0xBEEF));
                continue;
            }
            uint32_t pairs;
            std::vector<wchar_t> want = model_filter(codecs, cap, &pairs);
            EXPECT_EQ(got, pairs);
            ASSERT_LE(want.size(), cap);
            for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(buf[i], want[i]) << i;
            for (size_t i = want.size(); i < buf.size(); ++i) ASSERT_EQ(buf[i], wchar_t(0xBEEF)) << i;
        }
    }
    // The named cases: capacity 4 holds one unit of text; a capacity that
    // ends inside the first pattern counts nothing; one that holds the first
    // pair exactly counts it.
    std::vector<CodecInfo> dec = gp.codecs(false);
    size_t d = wcslen(dec[0].description), e = wcslen(dec[0].extensions);
    wchar_t buf[600];
    EXPECT_EQ(IMG_FLTSTR_CREATE(0, buf, 4), 0u);
    EXPECT_EQ(buf[0], 2);
    EXPECT_EQ(buf[1], dec[0].description[0]);
    EXPECT_EQ(buf[2], 0);
    EXPECT_EQ(buf[3], 0);
    ASSERT_GT(e, 1u);
    EXPECT_EQ(IMG_FLTSTR_CREATE(0, buf, uint32_t(1 + d + 1 + 1 + 3)), 0u);
    EXPECT_EQ(buf[d + 2], dec[0].extensions[0]);
    EXPECT_EQ(IMG_FLTSTR_CREATE(0, buf, uint32_t(1 + d + e + 2 + 2)), 1u);
    EXPECT_EQ(size_t(buf[0]), 1 + d + e + 2);

    EXPECT_EQ(IMG_FLTSTR_CREATE(0, nullptr, 100), 0u);
    EXPECT_EQ(IMG_FLTSTR_CREATE(0, reinterpret_cast<wchar_t*>(0x100), 100), 0u);
    EXPECT_EQ(IMG_FLTSTR_CREATE(0, static_cast<wchar_t*>(vztest::unreadable_address()), 100), VZ_E_FAULT);
}

TEST_F(ImgDecode, WithoutTheComponentAnswers6) {
    ASSERT_NE(IMG_UNINIT(), 0u);
    EXPECT_EQ(IMG_UNINIT(), 0u);  // nothing loaded any more
    std::vector<uint8_t> f = bmp_file();
    HGLOBAL h = movable(f);
    HBITMAP bmp = reinterpret_cast<HBITMAP>(0x7171);
    EXPECT_EQ(IMG_IMGTOHBMP(h, &bmp), 6u);
    EXPECT_EQ(IMG_LOADIMG_FILE(L"C:\\x.bmp", 1, &bmp), 6u);
    EXPECT_EQ(bmp, reinterpret_cast<HBITMAP>(0x7171));
    wchar_t buf[3] = {9, 9, 9};
    EXPECT_EQ(IMG_FLTSTR_CREATE(0, buf, 3), 6u);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[1], 0);
    EXPECT_EQ(buf[2], 9);
    buf[0] = 9;
    EXPECT_EQ(IMG_FLTSTR_CREATE(1, buf, 1), 6u);  // too small for the two zeros: nothing written
    EXPECT_EQ(buf[0], 9);
    EXPECT_EQ(IMG_FLTSTR_CREATE(1, nullptr, 100), 6u);

    ASSERT_NE(IMG_INIT(), 0u);
    EXPECT_NE(IMG_INIT(), 0u);  // already loaded: kept
    EXPECT_EQ(IMG_IMGTOHBMP(h, &bmp), 0u);
    DeleteObject(bmp);
    GlobalFree(h);
}

}  // namespace
