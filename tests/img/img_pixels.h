// Test helpers for bitmaps: a DIB section with its pixels, and GDI object
// and handle counts (the 32-bit read-back of any bitmap is vztest::read32).
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "vztest.h"

namespace imgtest {

// A bottom-up DIB section of bpp bits per pixel, deleted with the object.
struct Bitmap {
    HBITMAP handle = nullptr;
    uint32_t* bits = nullptr;  // for 32 bits per pixel
    uint8_t* bytes = nullptr;
    size_t size = 0;
    int width, height;
    Bitmap(int w, int h, int bpp = 32) : width(w), height(h) {
        struct {
            BITMAPINFOHEADER h;
            RGBQUAD c[256];
        } bi = {};
        bi.h.biSize = sizeof bi.h;
        bi.h.biWidth = w;
        bi.h.biHeight = h;
        bi.h.biPlanes = 1;
        bi.h.biBitCount = WORD(bpp);
        void* p = nullptr;
        handle = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &p, nullptr, 0);
        bytes = static_cast<uint8_t*>(p);
        bits = static_cast<uint32_t*>(p);
        size = size_t((w * bpp + 31) / 32 * 4) * size_t(h);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap() {
        if (handle) DeleteObject(handle);
    }
    // The pixel at device position (x, y), y from the top.
    uint32_t at(int x, int y) const { return bits[size_t(height - 1 - y) * size_t(width) + size_t(x)]; }
};

// GDI objects, USER objects and kernel handles of the process, taken at
// construction and compared later. GDI objects and handles are counted as
// vztest counts them, also where the platform's own counters answer 0.
struct Counts {
    DWORD gdi, user, handles;
    static DWORD gdi_now() { return vztest::gdi_object_count(); }
    static DWORD user_now() { return GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS); }
    static DWORD handles_now() { return vztest::handle_count(); }
    Counts() : gdi(gdi_now()), user(user_now()), handles(handles_now()) {}
    void expect_same() const {
        EXPECT_EQ(gdi_now(), gdi) << "GDI objects";
        EXPECT_EQ(user_now(), user) << "USER objects";
        EXPECT_EQ(handles_now(), handles) << "handles";
    }
};

}  // namespace imgtest
