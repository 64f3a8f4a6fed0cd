// Compressed bitmap throughput: IMG_BMP_COMPRESS and IMG_BMP_DECOMPRESS on the
// library's shipped images, a large photo-like image and a large flat one,
// each against memcpy of the same pixels in the same run. Prints MB/s of raw
// pixels and the time ratio to memcpy (lower is better).
#include <vezare/vezare.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

double now() {
    // The frequency is fetched on the first call only and kept in the static.
    static LARGE_INTEGER f;
    if (!f.QuadPart) QueryPerformanceFrequency(&f);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(f.QuadPart);
}

// Seconds per call of fn, over enough calls to take about 60 ms.
template <class F> double per_call(F&& fn) {
    // An untimed first call warms the caches and allocator.
    fn();
    int n = 1;
    for (;;) {
        double t0 = now();
        for (int i = 0; i < n; ++i) fn();
        double t = now() - t0;
        if (t > 0.06) return t / n;
        // The call count grows tenfold while a batch takes under 6 ms, and doubles after that. For
        // example, at 1 ms a call, batches of 1, 10, 20 and 40 are too short; 80 calls take 80 ms,
        // which is over 60 ms, so the result is 1 ms.
        n *= t < 0.006 ? 10 : 2;
    }
}

// Pixels are 4 bytes each, row after row, width * height * 4 bytes in all.
struct Image {
    std::string name;
    uint32_t width, height;
    Bytes pixels;
};

Image photo(uint32_t w, uint32_t h) {
    Image img{"photo-like 1024x768", w, h, Bytes(4 * size_t(w) * h)};
    uint32_t seed = 1;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            seed = seed * 1103515245 + 12345;
            // The top four bits of the seed give 0 to 15, so the noise runs from -8 to 7.
            int noise = int(seed >> 28) - 8;
            double s = sin(x * 0.013) * cos(y * 0.021);
            uint8_t* p = &img.pixels[4 * (size_t(y) * w + x)];
            p[0] = uint8_t(std::clamp(int(120 + 90 * s) + noise, 0, 255));
            p[1] = uint8_t(std::clamp(int(x * 200 / w + 30 * s) + noise / 2, 0, 255));
            p[2] = uint8_t(std::clamp(int(y * 220 / h) + noise, 0, 255));
            // Alpha is always opaque.
            p[3] = 255;
        }
    return img;
}

Image flat(uint32_t w, uint32_t h) {
    Image img{"flat 1024x768", w, h, Bytes(4 * size_t(w) * h)};
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // The image is made of 256 x 192 blocks, and every third diagonal band is light; for
            // example, the block at x = 300, y = 0 gives (1 + 0) % 3 = 1, so it is blue.
            uint32_t c = (x / 256 + y / 192) % 3 == 0 ? 0xFFF0F0F0 : 0xFF3366CC;
            memcpy(&img.pixels[4 * (size_t(y) * w + x)], &c, 4);
        }
    return img;
}

// The shipped images, decoded from the resources of VEZARE.DLL beside the
// benchmark's folder.
std::vector<Image> shipped() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    // The first cut drops the file name, and the second drops the executable's own folder, leaving
    // its parent with a trailing separator; for example, C:\b\bench\x.exe becomes C:\b\.
    dir.resize(dir.find_last_of("\\/"));
    dir.resize(dir.find_last_of("\\/") + 1);
    std::vector<Image> out;
    HMODULE dll = LoadLibraryExA((dir + "VEZARE.DLL").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!dll) return out;
    // Resources 20000 to 20003 of type 10 (RT_RCDATA) are tried. A missing one is skipped.
    for (int id = 20000; id <= 20003; ++id) {
        HRSRC r = FindResourceA(dll, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));
        if (!r) continue;
        const auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(dll, r)));
        IMG_BMPC_HEAD h;
        // Each resource starts with a header. The compressed records begin IMG_BMPC_HEADER bytes
        // in.
        memcpy(&h, p, sizeof h);
        Image img{"resource " + std::to_string(id), h.width, h.height, Bytes(4 * size_t(h.width) * h.height)};
        // Only images that decompress with a result of 0 are kept.
        if (IMG_BMP_DECOMPRESS(p + IMG_BMPC_HEADER, h.width * h.height, img.pixels.data()) == 0)
            out.push_back(img);
    }
    FreeLibrary(dll);
    return out;
}

}  // namespace

int main() {
    std::vector<Image> images = shipped();
    if (images.size() != 4) printf("(the shipped images could not be read from VEZARE.DLL)\n");
    images.push_back(photo(1024, 768));
    images.push_back(flat(1024, 768));

    printf("%-22s %9s %8s | %10s %10s %10s | %9s %9s\n", "image", "raw B", "ratio", "memcpy", "compress",
           "decompress", "comp/mem", "dec/mem");
    for (const Image& img : images) {
        const size_t raw = img.pixels.size();
        const uint32_t count = img.width * img.height;
        Bytes copy(raw);
        double t_mem = per_call([&] {
            memcpy(copy.data(), img.pixels.data(), raw);
            // The empty asm marks the copy as used, so the memcpy is not optimised away.
            __asm__ volatile("" ::"r"(copy.data()) : "memory");
        });

        void* block = nullptr;
        uint32_t size = 0;
        // Each timed compression frees its block, so calls do not pile up memory.
        double t_comp = per_call([&] {
            IMG_BMP_COMPRESS(img.pixels.data(), img.width, img.height, &block, &size);
            MEM_MFREE(MEM_KIND_HEAP, block);
        });
        // One more compression is kept for the decompression timing, the size ratio and the
        // round-trip check.
        IMG_BMP_COMPRESS(img.pixels.data(), img.width, img.height, &block, &size);
        const uint8_t* records = static_cast<const uint8_t*>(block) + IMG_BMPC_HEADER;
        double t_dec = per_call([&] { IMG_BMP_DECOMPRESS(records, count, copy.data()); });
        // The copy holds the last decompressed output, which is compared against the source
        // pixels.
        bool same = copy == img.pixels;
        MEM_MFREE(MEM_KIND_HEAP, block);

        auto mbs = [&](double t) { return raw / t / 1e6; };
        // The size percentage is the compressed size over the raw bytes. The last two columns are
        // compress and decompress time over memcpy time.
        printf("%-22s %9u %7.1f%% | %7.0f MB/s %6.0f MB/s %6.0f MB/s | %8.1fx %8.1fx%s\n", img.name.c_str(),
               unsigned(raw), 100.0 * size / raw, mbs(t_mem), mbs(t_comp), mbs(t_dec), t_comp / t_mem,
               t_dec / t_mem, same ? "" : "  ROUND TRIP FAILED");
    }
    return 0;
}
