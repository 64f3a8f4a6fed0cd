// Owner-drawn list and combo boxes: layout, scroll bars and the pixels of
// rows, images and the surface's alpha.
#include <vezare/img.h>

#include "odc/lb_int.h"

namespace vz::odc {

namespace {

constexpr uint32_t kMarker = 0xFFFFFFFFu;  // transparent until the final pass

struct Pixels {
    uint32_t* bits;
    int width, height;
    bool bottom_up;
    uint32_t* row(int memory_row) const { return bits + size_t(memory_row) * size_t(width); }
    // The memory row of visual row y (from the top).
    int memory_row(int y) const { return bottom_up ? height - 1 - y : y; }
};

bool pixels_of(HBITMAP bitmap, Pixels& p) {
    DIBSECTION ds;
    if (!bitmap || GetObjectA(bitmap, sizeof ds, &ds) != int(sizeof ds) || !ds.dsBm.bmBits ||
        ds.dsBm.bmBitsPixel != 32)
        return false;
    p.bits = static_cast<uint32_t*>(ds.dsBm.bmBits);
    p.width = ds.dsBm.bmWidth;
    p.height = ds.dsBm.bmHeight;
    p.bottom_up = ds.dsBmih.biHeight > 0;
    return p.width > 0 && p.height > 0;
}

uint32_t image_width(const IMG_CELL* cell) { return cell ? uint32_t(cell->width) : 0; }

}  // namespace

void blend_cell(const IMG_CELL* cell, HBITMAP target, int x, int y) {
    GdiFlush();
    Pixels s, d;
    if (!cell || !pixels_of(cell->bitmap, s) || !pixels_of(target, d)) return;
    const int w = cell->width, h = cell->height;
    for (int r = 0; r < h; ++r) {
        // Cells count memory rows: the cell's top row is its last memory row
        // in a bottom-up bitmap.
        const int sm = s.bottom_up ? cell->y + h - 1 - r : cell->y + r;
        const int dy = y + r;
        if (sm < 0 || sm >= s.height || dy < 0 || dy >= d.height) continue;
        const uint32_t* src = s.row(sm);
        uint32_t* dst = d.row(d.memory_row(dy));
        for (int k = 0; k < w; ++k) {
            const int sx = cell->x + k, dx = x + k;
            if (sx < 0 || sx >= s.width || dx < 0 || dx >= d.width) continue;
            const uint32_t sp = src[sx], a = sp >> 24;
            if (a == 0) continue;
            const uint32_t dp = dst[dx];
            uint32_t out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
                out |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
            }
            dst[dx] = out;  // alpha 0: never the marker; the final pass makes it opaque
        }
    }
}

namespace {

// The width an item takes (image column, text, indent, margin) and its text height.
void item_extent(const ODC_LIST_ITEM& item, uint32_t& width, uint32_t& height) {
    uint32_t column = 0;
    if (item.image || item.selected_image) {
        const uint32_t a = item.image ? image_width(item.image) + 4 : 0;
        const uint32_t b = item.selected_image ? image_width(item.selected_image) + 4 : 0;
        column = a > b ? a : b;
    }
    const auto* info = static_cast<const UNI_TEXTINFO*>(item.text_info);
    const uint32_t tw = info && info->width > 0 ? uint32_t(info->width) : 0;
    height = info && info->height > 0 ? uint32_t(info->height) : 0;
    width = column + tw + uint32_t(item.indent) + 4;
}

void measure_item(ListArea& l, const ODC_LIST_ITEM& item) {
    uint32_t width, height;
    item_extent(item, width, height);
    if (width > l.widest) l.widest = width;
    if (height > l.text_height) l.text_height = height;
}

}  // namespace

void measure_items(ODC_CONTROL* c) {
    ListArea& l = list_area(c);
    l.widest = 0;
    l.text_height = 0;
    for (uint32_t i = 0; i < l.count; ++i) measure_item(l, l.items[i]);
}

void list_scrollbars(HWND window, ODC_CONTROL* c) {
    const ListArea& l = list_area(c);
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = l.count ? int(l.count - 1) : 0;
    si.nPage = l.rows;
    si.nPos = int(l.top);
    SetScrollInfo(window, SB_VERT, &si, TRUE);
    si.nMax = int(l.widest);
    si.nPage = l.view_width;
    si.nPos = l.h_offset;
    SetScrollInfo(window, SB_HORZ, &si, TRUE);
}

void render_list(ODC_CONTROL* c) {
    ListArea& l = list_area(c);
    const bool transparent = c->flags & ODCF_TRANSPARENT;
    const uint32_t back = transparent ? kMarker : resolve_color(c->back_color);
    const uint32_t text = resolve_color(c->text_color);
    IMG_FILLBMP32(c->surface, back);
    const uint32_t pitch = l.item_height ? l.item_height : 1;
    if (l.top < l.count) {
        // The row buffer reaches at least to the right edge of the view, so
        // the copy never reads beyond it.
        uint32_t row_width = l.widest;
        if (row_width < uint32_t(l.h_offset) + l.view_width) row_width = uint32_t(l.h_offset) + l.view_width;
        if (row_width == 0) row_width = 1;
        HBITMAP row = IMG_CREATEBMP32(int32_t(row_width), int32_t(pitch), nullptr);
        HDC rdc = CreateCompatibleDC(nullptr), sdc = CreateCompatibleDC(nullptr);
        if (row && rdc && sdc) {
            HGDIOBJ old_r = SelectObject(rdc, row), old_s = SelectObject(sdc, c->surface);
            SetBkMode(rdc, TRANSPARENT);
            const uint32_t light = GetSysColor(COLOR_3DLIGHT), high = GetSysColor(COLOR_HIGHLIGHT),
                           high_text = GetSysColor(COLOR_HIGHLIGHTTEXT);
            const RECT clip = {0, 0, LONG(row_width), LONG(pitch)};
            uint32_t rows = l.count - l.top;
            if (rows > l.rows) rows = l.rows;
            int y = 0;
            for (uint32_t k = 0; k < rows; ++k, y += int(pitch)) {
                const ODC_LIST_ITEM& item = l.items[l.top + k];
                const bool selected = item.state & 1;
                uint32_t fore = item.item_text_color != ODC_COLOR_KEEP ? item.item_text_color : text;
                uint32_t fill = item.item_back_color != ODC_COLOR_KEEP ? item.item_back_color : back;
                if (selected && !(c->flags & (ODCF_NOHIGHLIGHT | ODCF_NOSEL))) {
                    fill = light;
                    if (c->flags & ODCF_FOCUS) {
                        fill = high;
                        fore = high_text;
                    }
                }
                IMG_FILLBMP32(row, fill);
                int x = item.indent + 2;
                const int ty = pitch > l.text_height ? int(pitch - l.text_height) / 2 : 0;
                const IMG_CELL* image = selected ? item.selected_image : item.image;
                if (image) {
                    const int iy = uint32_t(image->height) < pitch ? int(pitch - uint32_t(image->height)) / 2 : 0;
                    blend_cell(image, row, x, iy);
                    x += image->width + 4;
                }
                if (item.text && item_length(item)) {
                    SetTextColor(rdc, fore & 0x00FFFFFFu);
                    UNI_TEXTOUT(rdc, x, ty, ETO_CLIPPED, &clip, static_cast<const UNI_TEXTINFO*>(item.text_info));
                }
                BitBlt(sdc, 0, y, int(l.view_width), int(pitch), rdc, l.h_offset, 0, SRCCOPY);
            }
            SelectObject(rdc, old_r);
            SelectObject(sdc, old_s);
        }
        if (rdc) DeleteDC(rdc);
        if (sdc) DeleteDC(sdc);
        if (row) DeleteObject(row);
    }
    finish_alpha(c->surface);
}

}  // namespace vz::odc
