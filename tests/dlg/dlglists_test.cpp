// The shared image table and image lists: which cells each flag fills and
// from which strip, release of the table's bitmaps, image lists made from
// descriptions and from the table with the magenta colour key, and GDI and
// handle counts over a thousand image lists.
#include "dlglists.h"

#include "vztest.h"

namespace {

using namespace dlgtest;

// A 32-bit bitmap's pixels as 0xAARRGGBB, rows top-down.
std::vector<uint32_t> pixels_of(HBITMAP bitmap, int* width, int* height) {
    BITMAP bm = {};
    if (!GetObjectW(bitmap, sizeof bm, &bm)) return {};
    *width = bm.bmWidth;
    *height = bm.bmHeight;
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB};
    std::vector<uint32_t> px(size_t(bm.bmWidth) * bm.bmHeight);
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, bitmap, 0, bm.bmHeight, px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return rows == bm.bmHeight ? px : std::vector<uint32_t>();
}

// Opaque pixels inside a cell's rectangle.
int opaque_pixels(const IMG_CELL& cell) {
    int w = 0, h = 0;
    const auto px = pixels_of(cell.bitmap, &w, &h);
    int n = 0;
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x)
            if (px[size_t(h - 1 - (cell.y + y)) * w + cell.x + x] >> 24) ++n;  // y counts from the bottom row
    return n;
}

// A white canvas with one image of a list drawn on it.
struct Drawn {
    std::vector<uint32_t> px;
    int width = 0;
    uint32_t at(int x, int y) const { return px[size_t(y) * width + x] & 0xFFFFFF; }
};
Drawn draw_image(HIMAGELIST list, int index) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    vztest::Dib target(cx, cy, 0x00FFFFFF);  // white, as the white brush fills it
    ImageList_Draw(list, index, target.dc, 0, 0, ILD_NORMAL);
    GdiFlush();
    Drawn d;
    d.width = cx;
    d.px.assign(target.bits, target.bits + cx * cy);
    return d;
}

// A strip of size x size images, alpha 0: image i is filled with colours[i]
// (0xRRGGBB) with a magenta 4 x 4 square at its top left.
HBITMAP make_strip(std::initializer_list<uint32_t> colours, int size = 16) {
    const int n = int(colours.size());
    uint32_t* px = nullptr;
    HBITMAP b = vztest::solid_dib(size * n, size, 0, &px);
    int i = 0;
    for (uint32_t c : colours) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) px[y * size * n + i * size + x] = (x < 4 && y < 4) ? 0xFF00FFu : c;
        ++i;
    }
    return b;
}

TEST(DlgImageTable, FlagsChooseTheGroupsAndTheirStrips) {
    const struct {
        uint32_t flags;
        int toolbar_size;  // 0: cells 0-19 empty
        bool alpha, drives;
    } cases[] = {
        {0x00, 0, false, false}, {0x01, 0, false, false}, {0x02, 16, false, false}, {0x03, 24, false, false},
        {0x04, 0, true, false},  {0x08, 0, false, true},  {0x0E, 16, true, true},   {0x0F, 24, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        IMG_CELL table[DLG_IL_COMMON_CELLS];
        memset(table, 0x5A, sizeof table);  // every cell is written, filled or zeroed
        const uint32_t before = vztest::gdi_object_count();
        ASSERT_EQ(DLG_IL_COMMON_INIT(c.flags, table), 0u);
        EXPECT_EQ(vztest::gdi_object_count(), before + (c.toolbar_size != 0) + c.alpha + c.drives)
            << "one bitmap per group";
        for (uint32_t i = 0; i < DLG_IL_COMMON_CELLS; ++i) {
            SCOPED_TRACE(i);
            const IMG_CELL& cell = table[i];
            const uint32_t first = i < 20 ? 0 : i < 40 ? 20 : 40;
            const bool filled = i < 20 ? c.toolbar_size != 0 : i < 40 ? c.alpha : c.drives;
            const int size = i < 20 ? c.toolbar_size : 16;
            if (!filled) {
                EXPECT_EQ(cell.bitmap, nullptr);
                EXPECT_EQ(cell.x | cell.y | cell.width | cell.height, 0);
                continue;
            }
            EXPECT_EQ(cell.bitmap, table[first].bitmap) << "a group shares its strip";
            EXPECT_EQ(cell.x, int(i - first) * size);
            EXPECT_EQ(cell.y, 0);
            EXPECT_EQ(cell.width, size);
            EXPECT_EQ(cell.height, size);
            int w = 0, h = 0;
            ASSERT_FALSE(pixels_of(cell.bitmap, &w, &h).empty());
            EXPECT_EQ(h, size);
            EXPECT_GE(w, cell.x + size);
        }
        DLG_IL_COMMON_UNINIT(table);
        EXPECT_EQ(vztest::gdi_object_count(), before);
        for (const IMG_CELL& cell : table) EXPECT_EQ(cell.bitmap, nullptr);
        DLG_IL_COMMON_UNINIT(table);  // a second release finds nothing to delete
        EXPECT_EQ(vztest::gdi_object_count(), before);
    }
}

TEST(DlgImageTable, CellsShowTheirPictures) {
    IMG_CELL table[DLG_IL_COMMON_CELLS];
    ASSERT_EQ(DLG_IL_COMMON_INIT(DLG_IL_ALL, table), 0u);
    // The alpha groups are drawn on clear pixels: every cell shows
    // something. The keyed group has alpha 0 throughout.
    for (uint32_t i = 20; i < DLG_IL_COMMON_CELLS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(opaque_pixels(table[i]), 16);
    }
    for (uint32_t i : {0u, 19u}) EXPECT_EQ(opaque_pixels(table[i]), 0);
    DLG_IL_COMMON_UNINIT(table);
}

TEST(DlgImageTable, RefusedAndFaultingTables) {
    EXPECT_EQ(DLG_IL_COMMON_INIT(DLG_IL_ALL, reinterpret_cast<IMG_CELL*>(0xFFFF)), VZ_E_PARAM);
    EXPECT_EQ(DLG_IL_COMMON_INIT(DLG_IL_ALL, reinterpret_cast<IMG_CELL*>(0xFFFFFF00u)), VZ_E_PARAM);
    const uint32_t before = vztest::gdi_object_count();
    EXPECT_EQ(DLG_IL_COMMON_INIT(DLG_IL_ALL, static_cast<IMG_CELL*>(vztest::unreadable_address())), VZ_E_FAULT);
    EXPECT_EQ(vztest::gdi_object_count(), before) << "a table it cannot write gets no bitmaps";
    DLG_IL_COMMON_UNINIT(reinterpret_cast<IMG_CELL*>(0x100));
    DLG_IL_COMMON_UNINIT(static_cast<IMG_CELL*>(vztest::unreadable_address()));
}

TEST(DlgImageList, CreateAddsTheImagesInOrder) {
    HBITMAP strip = make_strip({0x00FF0000u, 0x000000FFu});  // red, blue
    HBITMAP single = make_strip({0x0000FF00u});              // green
    HICON icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    struct {
        DLG_IL_DESC head;
        DLG_IL_IMAGE more[2];
    } desc = {{16, 16, ILC_COLOR32 | ILC_MASK, 3, {{0, strip}}}, {{DLG_IL_ICON, icon}, {7, single}}};
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(0x1234);
    ASSERT_EQ(DLG_IL_CREATE(&desc.head, &list), 0u);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 4) << "the strip gives two images, the icon and the bitmap one each";
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    const struct {
        int index;
        uint32_t colour;
    } expected[] = {{0, 0xFF0000}, {1, 0x0000FF}, {3, 0x00FF00}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.index);
        const Drawn d = draw_image(list, e.index);
        EXPECT_EQ(d.at(1, 1), 0xFFFFFFu) << "magenta is the colour key";
        EXPECT_EQ(d.at(10, 10), e.colour);
    }
    EXPECT_EQ(DLG_IL_DESTROY(list), 1u);

    // An image the list does not take gives no list, not one with its
    // later images moved to wrong indexes.
    desc.more[1].handle = reinterpret_cast<HANDLE>(0x7FFF0000);
    const uint32_t gdi = vztest::gdi_object_count();
    list = reinterpret_cast<HIMAGELIST>(0x1234);
    EXPECT_NE(DLG_IL_CREATE(&desc.head, &list), 0u);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
    desc.head.width = 0;
    EXPECT_EQ(DLG_IL_CREATE(&desc.head, &list), VZ_E_PARAM);

    EXPECT_EQ(DLG_IL_CREATE(nullptr, &list), VZ_E_PARAM);
    EXPECT_EQ(DLG_IL_CREATE(&desc.head, reinterpret_cast<HIMAGELIST*>(0x10)), VZ_E_PARAM);
    EXPECT_EQ(DLG_IL_CREATE(static_cast<DLG_IL_DESC*>(vztest::unreadable_address()), &list), VZ_E_FAULT);
    desc.head.width = 16;
    desc.head.count = 0x20000000;  // its pairs would pass the top of the address space
    EXPECT_EQ(DLG_IL_CREATE(&desc.head, &list), VZ_E_PARAM);
    DeleteObject(single);
    DeleteObject(strip);
}

TEST(DlgImageList, CreateCommonHoldsTheToolbarAndTheExtraStrip) {
    for (uint32_t flags : {DLG_IL_TOOLBAR, DLG_IL_TOOLBAR | DLG_IL_LARGE}) {
        SCOPED_TRACE(flags);
        const int size = (flags & DLG_IL_LARGE) ? 24 : 16;
        IMG_CELL table[DLG_IL_COMMON_CELLS];
        ASSERT_EQ(DLG_IL_COMMON_INIT(flags, table), 0u);
        HBITMAP extra = make_strip({0x00FF0000u, 0x000000FFu}, size);
        HIMAGELIST list = nullptr;
        ASSERT_EQ(DLG_IL_CREATECOMMON(table, extra, 2, &list), 0u);
        EXPECT_EQ(ImageList_GetImageCount(list), 22);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(list, &cx, &cy);
        EXPECT_EQ(cx, size);
        EXPECT_EQ(cy, size);
        // The keyed strip's magenta is transparent: every image leaves the
        // white canvas at its corner and draws something.
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(i);
            const Drawn d = draw_image(list, i);
            EXPECT_EQ(d.at(0, 0), 0xFFFFFFu);
            int ink = 0;
            for (uint32_t p : d.px) ink += (p & 0xFFFFFF) != 0xFFFFFF;
            EXPECT_GT(ink, size);
        }
        EXPECT_EQ(draw_image(list, 20).at(1, 1), 0xFFFFFFu);
        EXPECT_EQ(draw_image(list, 21).at(10, 10), 0x0000FFu);
        DLG_IL_DESTROY(list);
        ASSERT_EQ(DLG_IL_CREATECOMMON(table, nullptr, 0, &list), 0u);
        EXPECT_EQ(ImageList_GetImageCount(list), 20);
        DLG_IL_DESTROY(list);
        DeleteObject(extra);
        DLG_IL_COMMON_UNINIT(table);

        // Without the toolbar group there is nothing to make it of.
        ASSERT_EQ(DLG_IL_COMMON_INIT(DLG_IL_DRIVES, table), 0u);
        list = reinterpret_cast<HIMAGELIST>(0x1234);
        EXPECT_EQ(DLG_IL_CREATECOMMON(table, nullptr, 0, &list), VZ_E_PARAM);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(DLG_IL_CREATECOMMON(reinterpret_cast<IMG_CELL*>(0x8000), nullptr, 0, &list), VZ_E_PARAM);
        EXPECT_EQ(DLG_IL_CREATECOMMON(table, nullptr, 0, nullptr), VZ_E_PARAM);
        EXPECT_EQ(DLG_IL_CREATECOMMON(static_cast<IMG_CELL*>(vztest::unreadable_address()), nullptr, 0, &list),
                  VZ_E_FAULT);
        DLG_IL_COMMON_UNINIT(table);
    }
}

TEST(DlgImageList, AThousandListsLeaveNothingBehind) {
    HBITMAP strip = make_strip({0x00FF0000u, 0x000000FFu});
    DLG_IL_DESC desc = {16, 16, ILC_COLOR32 | ILC_MASK, 1, {{0, strip}}};
    auto cycle = [&] {
        IMG_CELL table[DLG_IL_COMMON_CELLS];
        ASSERT_EQ(DLG_IL_COMMON_INIT(DLG_IL_ALL, table), 0u);
        HIMAGELIST common = nullptr, own = nullptr;
        ASSERT_EQ(DLG_IL_CREATECOMMON(table, nullptr, 0, &common), 0u);
        ASSERT_EQ(DLG_IL_CREATE(&desc, &own), 0u);
        DLG_IL_DESTROY(common);
        DLG_IL_DESTROY(own);
        DLG_IL_COMMON_UNINIT(table);
    };
    cycle();  // what the platform keeps after a first use is not a leak
    const uint32_t gdi = vztest::gdi_object_count(), handles = vztest::handle_count();
    for (int i = 0; i < 1000; ++i) {
        cycle();
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
    EXPECT_EQ(vztest::handle_count(), handles);
    DeleteObject(strip);
}

}  // namespace
