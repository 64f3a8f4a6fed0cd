// Internal: the compressed bitmap codec as plain functions, for the exports,
// the resource loader and the tests. The decoder here is bounded by the
// length of its input and suits data from anywhere.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <vezare/img.h>

namespace vz::img {

constexpr uint32_t kBadData = 13;  // ERROR_INVALID_DATA: not a well-formed stream

// Reads a compressed bitmap's header from size bytes at data.
// Result: 0 with width and height set; kBadData when the data is shorter than
// a header or does not start with the magic "BM".
uint32_t bmpc_header(const void* data, size_t size, uint32_t* width, uint32_t* height);

// The largest stream bmpc_encode writes for count pixels: a header and four
// planes of count + ceil(count / 127) bytes. 0 when that does not fit in 32 bits.
uint32_t bmpc_bound(uint32_t count);

// Encodes width x height pixels (both at most 65535) into out, which holds at
// least bmpc_bound(width * height) bytes. Reads the pixels and writes the
// output exactly once each, with no scratch memory. Result: the stream's length.
uint32_t bmpc_encode(const uint8_t* pixels, uint32_t width, uint32_t height, uint8_t* out);

// Decodes the records of four planes from size bytes at records into count
// pixels. Stops at each plane's end and at the input's end: a record longer
// than what is left of its plane, or input that ends before the fourth plane
// is full, gives kBadData; nothing is written outside the count pixels, though
// pixels before the fault may have been written. used, when not null, receives
// the bytes consumed on success. Result: 0 or kBadData.
uint32_t bmpc_decode(const uint8_t* records, size_t size, uint32_t count, uint8_t* pixels,
                     size_t* used);

// ---- 32-bit bitmaps ----

// A DIB section's pixel memory as GetObject reports it.
struct Dib {
    uint32_t* bits;
    int32_t width, height;  // pixels (height positive whatever the row order)
    int32_t stride;         // bytes per row
    int32_t bpp;
};

// Reads a DIB section. Result: 0; the system's error code (6 when it has none)
// for a handle that is not a bitmap; 6 for a bitmap without pixel memory.
uint32_t read_dib(HBITMAP bmp, Dib* d);
// The same, and 87 for a section of other than 32 bits per pixel.
uint32_t read_dib32(HBITMAP bmp, Dib* d);

// A memory device context that gives back what it selected and deletes
// itself on every way out.
struct MemDC {
    HDC dc;
    HGDIOBJ old = nullptr;
    explicit MemDC(HDC reference) : dc(CreateCompatibleDC(reference)) {}
    MemDC(const MemDC&) = delete;
    MemDC& operator=(const MemDC&) = delete;
    ~MemDC() { release(); }
    bool select(HGDIOBJ obj) {
        HGDIOBJ prev = SelectObject(dc, obj);
        if (!prev || prev == HGDI_ERROR) return false;
        if (!old) old = prev;
        return true;
    }
    void release() {
        if (!dc) return;
        if (old) SelectObject(dc, old);
        DeleteDC(dc);
        dc = nullptr;
        old = nullptr;
    }
};

// Colour reference 0xAABBGGRR to pixel value 0xAARRGGBB.
uint32_t colorref_to_pixel(uint32_t c);
// The pixel loops of fill, key conversion and icon flattening.
void fill_pixels(uint32_t* px, size_t count, uint32_t value);
void key_to_alpha(uint32_t* px, size_t count, uint32_t key);
void flatten_icon(uint32_t* colour, const uint32_t* mask, size_t count, uint32_t background);

// Stretches a cell (y in memory rows) of its DIB section into r of dc.
// Result: 0; 87 for a cell that is not a DIB section; the system's error code.
uint32_t stretch_cell(const IMG_CELL& c, HDC dc, const RECT& r);

// Creates a width x height 32-bit bitmap (bottom-up, pixels zero); *bits
// receives its pixels. Result: the bitmap, or null with *bits null (sides of
// 0 or below set last error 87).
HBITMAP create_bmp32(int32_t width, int32_t height, uint32_t** bits);

}  // namespace vz::img
