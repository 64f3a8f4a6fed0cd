// Owner-drawn list and combo boxes: layout, scroll bars and the pixels of
// rows, images and the surface's alpha.
#include <vezare/img.h>

#include <initializer_list>

#include <vezare/mem.h>

#include "core/guard.h"
#include "img/img_int.h"
#include "img/px.h"
#include "odc/lb_int.h"
#include "uni/uni_int.h"

namespace vz::odc {

using vz::img::Dib;
using vz::guarded;

namespace {

constexpr uint32_t kMarker = 0xFFFFFFFFu;  // transparent until the alpha pass

// Premultiplied "over" with the arithmetic of the library's blend: each
// colour channel S + ((D * (255 - Sa)) >> 8), at most 255. The alpha is the
// composite's, Sa + Da * (255 - Sa) / 255, so that an opaque pixel stays
// opaque and a blended one keeps its alpha.
void over(uint32_t* d, const uint32_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint32_t sp = s[i], sa = sp >> 24;
        if (sa == 0) continue;
        if (sa == 255) {
            d[i] = sp;
            continue;
        }
        const uint32_t dp = d[i];
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t v = ((sp >> shift) & 0xFF) + ((((dp >> shift) & 0xFF) * (255 - sa)) >> 8);
            out |= (v > 255 ? 255 : v) << shift;
        }
        const uint32_t a = sa + ((dp >> 24) * (255 - sa) + 127) / 255;
        d[i] = out | (a > 255 ? 255 : a) << 24;
    }
}

// Visual rows [from, to) of a bottom-up or top-down section get value.
void fill_rows(const Dib& d, int64_t from, int64_t to, uint32_t value) {
    if (from < 0) from = 0;
    if (to > d.height) to = d.height;
    const auto& px = vz::img::loops();
    for (int64_t y = from; y < to; ++y)
        px.fill(vz::img::row_at(d, vz::img::memory_row(d, int32_t(y))), size_t(d.width), value);
}

// The alpha pass over visual rows [from, to): the marker becomes fully
// transparent 0, every other pixel opaque.
void finish_rows(const Dib& d, int64_t from, int64_t to) {
    if (from < 0) from = 0;
    if (to > d.height) to = d.height;
    const auto& px = vz::img::loops();
    for (int64_t y = from; y < to; ++y)
        px.white_clear(vz::img::row_at(d, vz::img::memory_row(d, int32_t(y))), size_t(d.width));
}

uint32_t pixel(uint32_t colorref) { return vz::img::colorref_to_pixel(colorref); }

// Ranges of the plain units: Latin letters, digits and punctuation and the
// common signs of the Western code pages beside them; none of a complex
// script or claimed by one (the sheqel sign is shaped as Hebrew), none that
// changes the direction or joins or breaks its neighbours (the soft hyphen,
// the separators and the format controls are left out).
struct UnitRange {
    wchar_t first, last;
};
constexpr UnitRange kPlainUnits[] = {
    {0x0020, 0x007E}, {0x00A0, 0x00AC}, {0x00AE, 0x024F}, {0x2010, 0x2027},
    {0x2030, 0x203E}, {0x20AC, 0x20AC}, {0x2122, 0x2122},
};

// Measures the items of one layout pass. Most item texts are plain: every
// unit plain and shown by the control's font, which the analysis lays out as
// simple text measured by the font's extent. Such a text is measured here by
// that same extent, in a context of the same kind with the same font,
// without making and keeping a layout: laying a text out costs many times
// its extent, and only the items drawn need one (they get it when drawn).
// Any other text is measured by its layout. The context and the font's
// character map are made when the first plain candidate needs them.
class Measure {
public:
    explicit Measure(ODC_CONTROL* c) : c_(c) {}
    ~Measure() {
        if (dc_) {
            if (old_) SelectObject(dc_, old_);
            DeleteDC(dc_);
        }
        MEM_MFREE(MEM_KIND_HEAP, map_.map);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    // The width an item takes (image column, text, indent, margin) and its
    // text height. Images count with the part of them that can be drawn.
    // False when the text has no layout and cannot be laid out: it is then
    // measured as no text.
    bool item(ODC_LIST_ITEM& item, uint32_t& width, uint32_t& height) {
        uint32_t tw = 0;
        height = 0;
        bool laid_out = true;
        SIZE s;
        if (!item.text_info && plain_extent(item, s)) {
            tw = s.cx > 0 ? uint32_t(s.cx) : 0;
            height = s.cy > 0 ? uint32_t(s.cy) : 0;
        } else {
            laid_out = item.text_info || analyse_item(c_, item);
            if (const auto* info = static_cast<const UNI_TEXTINFO*>(item.text_info)) {
                tw = info->width > 0 ? uint32_t(info->width) : 0;
                height = info->height > 0 ? uint32_t(info->height) : 0;
            }
        }
        width = image_column(item) + tw + uint32_t(item.indent) + 4;
        return laid_out;
    }

private:
    // The extent of a plain text (0 by 0 for an empty one); false for any
    // other text, or when the extent cannot be had.
    bool plain_extent(const ODC_LIST_ITEM& item, SIZE& s) {
        const uint32_t n = item.text ? item_length(item) : 0;
        if (n == 0) {
            s = SIZE{0, 0};
            return true;
        }
        if (!ready()) return false;
        const wchar_t* units = item_chars(item);
        for (uint32_t i = 0; i < n; ++i)
            if (!shown(units[i])) return false;
        return GetTextExtentPoint32W(dc_, units, int(n), &s) != 0;
    }

    // Whether a unit is plain and the font shows it; remembered for the
    // units of the first ranges, which most texts are made of.
    bool shown(wchar_t unit) {
        const bool remembered = unit < kRemembered;
        if (remembered && seen_[unit]) return seen_[unit] == kShown;
        uint32_t glyph;
        const bool result = plain_unit(unit) && vz::uni::shows(map_, unit, &glyph);
        if (remembered) seen_[unit] = result ? kShown : kNotShown;
        return result;
    }

    bool ready() {
        if (state_ == kUntried) {
            state_ = kFailed;
            if (!c_->font || GetObjectType(c_->font) != OBJ_FONT || !(dc_ = CreateCompatibleDC(nullptr))) return false;
            if (!(old_ = SelectObject(dc_, c_->font)) || UNI_LOADFONT(dc_, &map_) != 0) return false;
            state_ = kReady;
        }
        return state_ == kReady;
    }

    // The column an item's images take; the cell read last is remembered, as
    // the items of a list mostly share theirs.
    uint32_t image_column(const ODC_LIST_ITEM& item) {
        uint32_t column = 0;
        for (const IMG_CELL* p : {item.image, item.selected_image}) {
            if (!p) continue;
            if (p != last_cell_) {
                IMG_CELL cell;
                last_cell_ = p;
                last_column_ = read_cell(p, cell, true) ? uint32_t(cell.width) + 4 : 0;
            }
            if (last_column_ > column) column = last_column_;
        }
        return column;
    }

    static constexpr wchar_t kRemembered = 0x250;
    static constexpr uint8_t kShown = 1, kNotShown = 2;
    enum State : uint8_t { kUntried, kReady, kFailed };

    ODC_CONTROL* c_;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
    UNI_FONT map_ = {};
    State state_ = kUntried;
    const IMG_CELL* last_cell_ = nullptr;
    uint32_t last_column_ = 0;
    uint8_t seen_[kRemembered] = {};
};

// Takes an item's measure into the list's widest item and tallest text.
void take(ListArea& l, uint32_t width, uint32_t height) {
    if (width > l.widest) l.widest = width;
    if (height > l.text_height) l.text_height = height;
}

bool measure_holds(const ListArea& l, uint32_t count) {
    return l.measured == count && l.measured_items == l.items;
}

}  // namespace

bool plain_unit(wchar_t unit) {
    for (const UnitRange& r : kPlainUnits)
        if (unit >= r.first && unit <= r.last) return true;
    return false;
}

bool read_cell(const IMG_CELL* from, IMG_CELL& out, bool blend32, bool* top_down) {
    if (vz::bad(from)) return false;
    IMG_CELL c;
    if (guarded([&] { return c = *from, 0u; }) != 0) return false;
    Dib d;
    if (!c.bitmap || vz::img::read_dib(c.bitmap, &d) || (blend32 && d.bpp != 32)) return false;
    // Clipped to the bitmap, in 64 bits: a cell may name any size.
    int64_t x = c.x, y = c.y, w = c.width, h = c.height;
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    if (w > d.width - x) w = d.width - x;
    if (h > d.height - y) h = d.height - y;
    if (w <= 0 || h <= 0) return false;
    out = IMG_CELL{c.bitmap, int32_t(x), int32_t(y), int32_t(w), int32_t(h)};
    if (top_down) *top_down = d.top_down;
    return true;
}

void blend_cell(const IMG_CELL& cell, bool top_down, HBITMAP target, int x, int y) {
    Dib s, d;
    if (vz::img::read_dib32(cell.bitmap, &s) || vz::img::read_dib32(target, &d)) return;
    int64_t sx = cell.x, dx = x, w = cell.width;
    if (dx < 0) sx -= dx, w += dx, dx = 0;
    if (w > d.width - dx) w = d.width - dx;
    if (w <= 0 || sx + w > s.width) return;
    GdiFlush();
    guarded([&] {
        for (int32_t r = 0; r < cell.height; ++r) {
            const int64_t dy = int64_t(y) + r;
            if (dy < 0 || dy >= d.height) continue;
            // The cell counts memory rows: its top row is its last one in a
            // bottom-up bitmap.
            const int32_t sm = top_down ? cell.y + r : cell.y + cell.height - 1 - r;
            if (sm < 0 || sm >= s.height) continue;
            over(vz::img::row_at(d, vz::img::memory_row(d, int32_t(dy))) + dx, vz::img::row_at(s, sm) + sx,
                 size_t(w));
        }
        return 0u;
    });
}

void keep_top_rows(IMG_CELL& cell, bool top_down, int32_t rows) {
    if (rows <= 0 || cell.height <= rows) return;
    if (!top_down) cell.y += cell.height - rows;  // the top rows are the last in memory
    cell.height = rows;
}

bool item_cell(const ODC_LIST_ITEM& item, bool selected, IMG_CELL& cell, bool& top_down) {
    const IMG_CELL* p = selected ? item.selected_image : item.image;
    return p && read_cell(p, cell, true, &top_down);
}

void clamp_top(ListArea& l) {
    if (l.count <= l.rows) l.top = 0;
    else if (l.top > l.count - l.rows) l.top = l.count - l.rows;
}

void measure_items(ODC_CONTROL* c) {
    ListArea& l = list_area(c);
    if (l.pending_count) join_pending(c);  // a record drawn without its window
    if (measure_holds(l, l.count)) return;
    l.widest = 0;
    l.text_height = 0;
    Measure m(c);
    for (uint32_t i = 0; i < l.count; ++i) {
        uint32_t width, height;
        m.item(l.items[i], width, height);
        take(l, width, height);
    }
    l.measured = l.count;
    l.measured_items = l.items;
}

bool measure_new_item(ODC_CONTROL* c, ODC_LIST_ITEM& item) {
    ListArea& l = list_area(c);
    // Only a measure that holds for the others is kept up to date; a list
    // that does not draw (redraw off) measures everything when it draws again.
    if (!measure_holds(l, l.count - 1) || (c->flags & ODCF_NOREDRAW)) return true;
    Measure m(c);
    uint32_t width, height;
    if (!m.item(item, width, height)) return false;
    take(l, width, height);
    l.measured = l.count;
    return true;
}

void unmeasure_item(ODC_CONTROL* c, ODC_LIST_ITEM& item) {
    ListArea& l = list_area(c);
    if (!measure_holds(l, l.count)) return;
    Measure m(c);
    uint32_t width, height;
    m.item(item, width, height);
    if (width >= l.widest || height >= l.text_height) measure_all(l);
    else l.measured = l.count - 1;
}

void list_scrollbars(HWND window, ODC_CONTROL* c, bool redraw) {
    const ListArea& l = list_area(c);
    set_bar(window, SB_VERT, l.rows, l.count ? int32_t(l.count - 1) : 0, int32_t(l.top), redraw);
    set_bar(window, SB_HORZ, l.view_width, int32_t(l.widest), l.h_offset, redraw);
}

void render_list(ODC_CONTROL* c) {
    ListArea& l = list_area(c);
    if (l.pending_count) join_pending(c);
    Dib s;
    if (vz::img::read_dib32(c->surface, &s)) return;
    const bool transparent = c->flags & ODCF_TRANSPARENT;
    const uint32_t back = resolve_color(c->back_color);
    const bool disabled = c->flags & ODCF_DISABLED;
    const uint32_t text = ink_of(c);
    const int64_t pitch = l.item_height ? l.item_height : 1;
    int64_t rows = l.top < l.count ? int64_t(l.count - l.top) : 0;
    if (rows > l.rows) rows = l.rows;
    if (rows > (s.height + pitch - 1) / pitch) rows = (s.height + pitch - 1) / pitch;
    // Below the rows: final pixels at once, the back colour or see-through.
    GdiFlush();
    fill_rows(s, rows * pitch, s.height, transparent ? 0u : (pixel(back) | 0xFF000000u));
    c->flags = transparent ? (c->flags & ~kOpaqueSurface) : (c->flags | kOpaqueSurface);
    if (rows == 0) return;
    // Each row is drawn straight into the surface: its fill, the text
    // shifted by the horizontal scroll position and clipped to the row, the
    // alpha pass, then the image blended over it.
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, c->surface);
    SetBkMode(dc, TRANSPARENT);
    const uint32_t light = GetSysColor(COLOR_3DLIGHT), high = GetSysColor(COLOR_HIGHLIGHT),
                   high_text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    const int ty = pitch > l.text_height ? int(pitch - l.text_height) / 2 : 0;
    for (int64_t k = 0; k < rows; ++k) {
        const int64_t y = k * pitch;
        ODC_LIST_ITEM& item = l.items[l.top + uint32_t(k)];
        const bool selected = item.state & 1;
        uint32_t fore = item.item_text_color != ODC_COLOR_KEEP ? item.item_text_color : text;
        uint32_t fill = item.item_back_color != ODC_COLOR_KEEP ? pixel(item.item_back_color)
                        : transparent                          ? kMarker
                                                               : pixel(back);
        if (selected && !(c->flags & (ODCF_NOHIGHLIGHT | ODCF_NOSEL))) {
            fill = pixel(light);
            if (c->flags & ODCF_FOCUS) {
                fill = pixel(high);
                fore = high_text;
            }
        }
        if (disabled) fore = text;
        fill_rows(s, y, y + pitch, fill);
        int x = item.indent + 2 - l.h_offset;
        IMG_CELL cell;
        bool top_down = false;
        const bool image = item_cell(item, selected, cell, top_down);
        const int image_x = x;
        if (image) x += cell.width + 4;
        if (item.text && item_length(item)) {
            SetTextColor(dc, fore & 0x00FFFFFFu);
            const RECT clip = {0, LONG(y), LONG(l.view_width), LONG(y + pitch)};
            UNI_TEXTOUT(dc, x, int(y) + ty, ETO_CLIPPED, &clip, item_info(c, item));
        }
        GdiFlush();
        finish_rows(s, y, y + pitch);
        if (image) {
            const int iy = int64_t(cell.height) < pitch ? int(pitch - cell.height) / 2 : 0;
            keep_top_rows(cell, top_down, int32_t(pitch));  // a taller image stays in its row
            blend_cell(cell, top_down, c->surface, image_x, int(y) + iy);
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
}

}  // namespace vz::odc
