// Owner-drawn controls: the renderer of each kind. Every renderer draws into
// the control's 32-bit surface only; WM_PAINT blends the surface onto the
// screen. Renderers that draw with device-context calls fill transparent
// controls with the marker 0xFFFFFFFF first (GDI output leaves the alpha byte
// 0, so it never produces the marker) and finish with finish_alpha.
#include "odc/paint.h"

#include <vezare/alp.h>
#include <vezare/img.h>
#include <vezare/lib.h>

#include "core/guard.h"

namespace vz::odc {

namespace {

constexpr uint32_t kMarker = 0xFFFFFFFFu;

// A memory device context from the library with one bitmap selected; the
// saved state goes back on release.
struct Context {
    LIB_DCTX d = {};
    // A failed allocation forces dc to null, so each renderer's null check returns early and the
    // destructor skips the release; a null bitmap leaves the context's own default selection in
    // place.
    explicit Context(HBITMAP bitmap) {
        if (LIB_DCTX_ALLOC(nullptr, &d) != 0) d.dc = nullptr;
        if (d.dc && bitmap) SelectObject(d.dc, bitmap);
    }
    // Runs at the end of the scope, so a renderer that returns early after a successful allocation
    // still releases the context.
    ~Context() {
        if (d.dc) LIB_DCTX_RELEASE(&d);
    }
    // Copying is deleted so that one allocation is never released twice.
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
};

struct Pixels {
    uint32_t* bits;
    uint32_t count;
};

// Anything that is not a 32-bit section with reachable bits gives {nullptr, 0}, and a zero count
// makes finish_alpha's loop do nothing. The count is width times height, for example 100 by 20
// gives 2000 pixels; 32-bit rows need no padding.
Pixels pixels_of(HBITMAP bitmap) {
    DIBSECTION ds = {};
    if (!bitmap || GetObjectA(bitmap, sizeof ds, &ds) != int(sizeof ds) || ds.dsBm.bmBitsPixel != 32 ||
        !ds.dsBm.bmBits)
        return {nullptr, 0};
    return {static_cast<uint32_t*>(ds.dsBm.bmBits), uint32_t(ds.dsBm.bmWidth) * uint32_t(ds.dsBm.bmHeight)};
}

// The transparency convention's fill: the back colour, or the marker.
void fill(ODC_CONTROL* c) {
    // Transparent controls get the marker, so every pixel no drawing call touches turns fully
    // transparent in finish_alpha; opaque controls get the back colour, which finish_alpha makes
    // opaque.
    IMG_FILLBMP32(c->surface, (c->flags & ODCF_TRANSPARENT) ? kMarker : resolve_color(c->back_color));
}

// Image kinds fill with the opaque back colour, or fully transparent.
void fill_image(ODC_CONTROL* c) {
    // Image kinds do not pass through finish_alpha, so the alpha is set here: 0 when transparent,
    // 0xFF when opaque.
    IMG_FILLBMP32(c->surface, (c->flags & ODCF_TRANSPARENT) ? 0u : (resolve_color(c->back_color) | 0xFF000000u));
}

const UNI_TEXTINFO* first_line(ODC_CONTROL* c) {
    const TextArea& t = text_area(c);
    return (t.lines && t.line_count) ? line_info(t.lines, 0) : nullptr;
}

// analyse_lines zeroes the record of an empty or unanalysable line, so its size is 0 and it fails
// this test.
bool has_text(const UNI_TEXTINFO* info) { return info && info->size == UNI_TEXTINFO_SIZE && info->width >= 0; }

// Labels, push buttons: the lines from top_line, one pitch each, aligned by
// the control's flags and clipped to their row.
void text_block(ODC_CONTROL* c, HDC dc, RECT r, uint32_t pitch) {
    const TextArea& t = text_area(c);
    // A zero pitch would stop y from advancing, so it draws nothing.
    if (!t.lines || pitch == 0) return;
    if (c->flags & ODCF_TRANSPARENT) SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink_of(c));
    SetBkColor(dc, resolve_color(c->back_color));
    const int32_t height = r.bottom - r.top, width = r.right - r.left;
    int32_t y = 0;
    // The cursor starts at top_line and advances with i, so line.length() always belongs to the
    // same line as line_info(t.lines, i); past the end an empty cursor is used and the loop does
    // not run.
    LineCursor line = t.top_line < t.line_count ? line_cursor(t.lines, t.line_count, t.top_line) : LineCursor{};
    for (uint32_t shown = 0, i = t.top_line; i < t.line_count && shown < t.lines_per_page && y < height;
         ++i, ++shown, y += int32_t(pitch), line.next()) {
        const UNI_TEXTINFO* info = line_info(t.lines, i);
        if (line.length() == 0 || !has_text(info)) continue;
        // Centres the text in its row: pitch 20 and text height 14 give dy 3; taller text gets 0
        // and is cut at the row's bottom by the clip.
        int32_t dy = (int32_t(pitch) - info->height) / 2;
        if (dy < 0) dy = 0;
        int32_t dx = 0;
        // Width 100 and line width 60 give dx 20 when centred or 40 when right-aligned; a line
        // wider than the rectangle starts at the left edge.
        if (c->flags & ODCF_CENTER)
            dx = (width - info->width) / 2;
        else if (c->flags & ODCF_RIGHT)
            dx = width - info->width;
        if (dx < 0) dx = 0;
        // Each line is clipped to its own row, so a tall line cannot draw over its neighbours.
        const RECT clip = {r.left, r.top + y, r.right, r.top + y + int32_t(pitch)};
        UNI_TEXTOUT(dc, r.left + dx, r.top + y + dy, ETO_CLIPPED, &clip, info);
    }
}

void paint_label(ODC_CONTROL* c) {
    fill(c);
    Context ctx(c->surface);
    if (!ctx.d.dc) return;
    if (c->font) SelectObject(ctx.d.dc, c->font);
    // A 2-pixel margin on each side; rows are one stored line pitch apart, which analyse_lines
    // sets to the tallest analysed line.
    const RECT r = {2, 0, LONG(c->width) - 2, LONG(c->height)};
    text_block(c, ctx.d.dc, r, text_area(c).line_pitch);
    GdiFlush();
    finish_alpha(c->surface);
}

void paint_push_button(ODC_CONTROL* c) {
    Context ctx(c->surface);
    if (!ctx.d.dc) return;
    if (c->font) SelectObject(ctx.d.dc, c->font);
    fill(c);
    // One pitch of the whole height: only the first line shows, centred.
    const RECT r = {0, 0, LONG(c->width), LONG(c->height)};
    if (text_area(c).lines) text_block(c, ctx.d.dc, r, c->height);
    // DrawFocusRect works by XOR with the current text and background colours, so black and white
    // are set first to fix its dotted pattern; it is inset 2 pixels from the edge.
    if (c->flags & ODCF_FOCUS) {
        const RECT f = {2, 2, LONG(c->width) - 2, LONG(c->height) - 2};
        SetTextColor(ctx.d.dc, 0);
        SetBkColor(ctx.d.dc, 0xFFFFFF);
        DrawFocusRect(ctx.d.dc, &f);
    }
    GdiFlush();
    finish_alpha(c->surface);
}

void paint_check(ODC_CONTROL* c) {
    fill(c);
    Context ctx(c->surface);
    if (!ctx.d.dc) return;
    HDC dc = ctx.d.dc;
    if (c->font) SelectObject(dc, c->font);
    const int32_t width = int32_t(c->width), height = int32_t(c->height);
    // A 16-pixel glyph 2 pixels from the left; a control taller than 15 centres it, for example
    // height 24 gives top 4 and bottom 20.
    RECT glyph = {2, 0, 18, height};
    if (height > 15) {
        glyph.top = (height - 16) / 2;
        glyph.bottom = height - glyph.top;
    }
    // The text starts at 22, which leaves 4 pixels after the glyph ends at 18.
    RECT text = {22, 0, width - 2, height};
    // ODCF_RIGHT mirrors the layout: the glyph sits in the last 16 pixels before a 2-pixel margin,
    // and the text runs from 4 to 20 pixels short of the right edge.
    if (c->flags & ODCF_RIGHT) {
        glyph.left = width - 18;
        glyph.right = width - 2;
        text.left = 4;
        text.right = width - 20;
    }
    const UNI_TEXTINFO* info = first_line(c);
    uint32_t length = 0;
    // Only the length is used, so an empty first line draws no caption and the focus rectangle
    // keeps its full text area.
    if (info) line_text(text_area(c).lines, text_area(c).line_count, 0, &length);
    if (length && has_text(info)) {
        // Text that fits is centred by shrinking the rectangle equally at both ends: height 24
        // with text 16 gives d 4.
        if (info->height <= height) {
            const int32_t d = (height - info->height) / 2;
            text.top += d;
            text.bottom -= d;
        }
        if (info->width < text.right - text.left) {
            // A right-aligned box keeps its text against the glyph.
            if (c->flags & ODCF_RIGHT)
                text.left = text.right - info->width;
            else
                text.right = text.left + info->width;
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ink_of(c));
        UNI_TEXTOUT(dc, text.left, text.top, ETO_CLIPPED, &text, info);
    }
    UINT state;
    // Push-like boxes use the push-button frame, greyed only when disabled; otherwise the kind
    // chooses radio or check, and pressed or disabled greys the glyph.
    if (c->flags & ODCF_PUSHLIKE) {
        state = DFCS_BUTTONPUSH | ((c->flags & ODCF_DISABLED) ? DFCS_INACTIVE : 0u);
    } else {
        state = (c->kind == ODC_KIND_RADIO) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
        if (c->flags & (ODCF_PRESSED | ODCF_DISABLED)) state |= DFCS_INACTIVE;
        if (c->flags & ODCF_CHECKED) state |= DFCS_CHECKED;
    }
    DrawFrameControl(dc, &glyph, DFC_BUTTON, state);
    if (c->flags & ODCF_FOCUS) {
        // The focus rectangle surrounds the text rectangle shrunk above, grown by 1 pixel on each
        // side.
        RECT f = text;
        InflateRect(&f, 1, 1);
        SetTextColor(dc, 0);
        SetBkColor(dc, 0xFFFFFF);
        DrawFocusRect(dc, &f);
    }
    GdiFlush();
    finish_alpha(c->surface);
}

void paint_group(ODC_CONTROL* c) {
    IMG_FILLBMP32(c->surface, kMarker);  // the interior is always see-through
    Context ctx(c->surface);
    if (!ctx.d.dc) return;
    HDC dc = ctx.d.dc;
    if (c->font) SelectObject(dc, c->font);
    const int32_t width = int32_t(c->width), height = int32_t(c->height);
    RECT frame = {0, 0, width, height};
    const UNI_TEXTINFO* info = first_line(c);
    uint32_t length = 0;
    if (info) line_text(text_area(c).lines, text_area(c).line_count, 0, &length);
    const bool text = length && has_text(info);
    RECT caption = {};
    if (text) {
        const int32_t w = info->width;
        caption.left = 4;
        // The caption starts 4 pixels in and its right end is clamped to the control's width.
        caption.right = (width < w + 4) ? width : w + 4;
        // An exact fit of width w + 8 keeps the left position. Otherwise, with width 100 and w 40,
        // centring gives 30 to 70 and right alignment gives 56 to 96.
        if (width != w + 8) {
            if (c->flags & ODCF_CENTER) {
                caption.left = (width - w - 8) / 2 + 4;
                caption.right = caption.left + w;
            } else if (c->flags & ODCF_RIGHT) {
                caption.left = width - w - 4;
                caption.right = width - 4;
            }
        }
        caption.bottom = info->height < height ? info->height : height;
    }
    // The bottom edge is drawn before frame.top moves down, so it always spans the full frame.
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_BOTTOM);
    if (text) {
        // The sides begin at half the caption's height, so the top line passes through its middle;
        // that line is split around the caption with a 1-pixel gap, and each piece is drawn only
        // if it has width.
        frame.top += info->height / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_LEFT | BF_RIGHT);
        RECT left = {0, frame.top, caption.left - 1, frame.bottom};
        RECT right = {caption.right + 1, frame.top, width, frame.bottom};
        if (left.right > left.left) DrawEdge(dc, &left, EDGE_ETCHED, BF_TOP);
        if (right.right > right.left) DrawEdge(dc, &right, EDGE_ETCHED, BF_TOP);
        SetTextColor(dc, ink_of(c));
        SetBkColor(dc, resolve_color(c->back_color));
        const bool transparent = c->flags & ODCF_TRANSPARENT;
        // An opaque caption fills its rectangle with the back colour, covering the marker there; a
        // transparent one leaves the marker showing between the glyphs.
        SetBkMode(dc, transparent ? TRANSPARENT : OPAQUE);
        UNI_TEXTOUT(dc, caption.left, caption.top, transparent ? ETO_CLIPPED : (ETO_CLIPPED | ETO_OPAQUE), &caption,
                    info);
    } else {
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_LEFT | BF_RIGHT | BF_TOP);
    }
    GdiFlush();
    finish_alpha(c->surface);
}

// Centring without scaling along one axis: the longer side gives way.
void centre_axis(int32_t& src_start, int32_t& src_len, LONG& dst_start, LONG& dst_end) {
    // With dst 100 and src 60 the destination moves in by 20 and becomes 60 long; with src 150 and
    // dst 100 the source moves in by 25 and becomes 100 long; equal lengths change nothing.
    const int32_t dst_len = dst_end - dst_start;
    if (dst_len > src_len) {
        dst_start += (dst_len - src_len) / 2;
        dst_end = dst_start + src_len;
    } else if (src_len > dst_len) {
        src_start += (src_len - dst_len) / 2;
        src_len = dst_len;
    }
}

void centre(IMG_CELL& src, RECT& dst) {
    // The axes are independent, so an image can be cropped along one axis and padded along the
    // other.
    centre_axis(src.x, src.width, dst.left, dst.right);
    centre_axis(src.y, src.height, dst.top, dst.bottom);
}

void paint_image_label(ODC_CONTROL* c) {
    fill_image(c);
    // The caller's cell is read (and clipped to its bitmap) before a device
    // context is taken: a cell that went away draws nothing and leaves
    // nothing behind.
    IMG_CELL src;
    bool top_down = false;
    if (!read_cell(c->label_image, src, false, &top_down)) return;
    Context ctx(c->surface);
    if (!ctx.d.dc) return;
    RECT dst = {0, 0, LONG(c->width), LONG(c->height)};
    // ODCF_CENTER wins over ODCF_AUTO; with neither, the whole cell is stretched over the whole
    // control.
    if (c->flags & ODCF_CENTER) {
        centre(src, dst);
    } else if (c->flags & ODCF_AUTO) {
        // Real size: clipped, anchored at the top left (the cell counts
        // memory rows, so a bottom-up image keeps its last ones).
        if (src.width < dst.right) dst.right = src.width;
        if (src.height < dst.bottom) dst.bottom = src.height;
        // The source width equals the destination width, so the copy is not scaled horizontally.
        src.width = dst.right;
        keep_top_rows(src, top_down, dst.bottom);
    }
    IMG_STRETCHDIB_BMP(&src, ctx.d.dc, &dst);
    GdiFlush();
    if (!(c->flags & ODCF_TRANSPARENT)) ALP_FIXEDCOLOR(c->surface, pixel_of(c->back_color));
}

void paint_image_button(ODC_CONTROL* c) {
    const ImageButtonArea& a = image_area(c);
    if (!a.image.bitmap) return;
    fill_image(c);
    // The effects work on this new bitmap, not on the stored image; it is deleted at the end once
    // it exists.
    HBITMAP work = IMG_STRETCHDIB(a.image.bitmap, a.image.width, a.image.height);
    if (!work) return;
    const ODC_EFFECTS& fx = a.effects;
    const uint32_t flags = c->flags;
    const auto* outline = static_cast<const uint8_t*>(fx.outline_parameters);
    const auto* shadow = static_cast<const uint8_t*>(fx.shadow_parameters);
    // Focus lightens first and then outlines. The pressed outline applies only without focus, so
    // the focus outline takes precedence. The shadow applies only when not pressed.
    if (flags & ODCF_FOCUS) {
        if (fx.effects & ODC_FX_LIGHTEN) IMG_APPLY_LD(work, fx.amount);
        if ((fx.effects & ODC_FX_FOCUS_OUTLINE) && outline)
            IMG_APPLY_OUTLINE(work, outline, pixel_of(fx.focus_outline));
    }
    if (flags & ODCF_PRESSED) {
        if (fx.effects & ODC_FX_INVERSE) IMG_APPLY_INVERSE(work);
        if (!(flags & ODCF_FOCUS) && (fx.effects & ODC_FX_PRESSED_OUTLINE) && outline)
            IMG_APPLY_OUTLINE(work, outline, pixel_of(fx.pressed_outline));
    } else if ((fx.effects & ODC_FX_SHADOW) && shadow) {
        IMG_APPLY_DROPSHADOW(work, shadow);
    }
    IMG_CELL src = {work, 0, 0, a.image.width, a.image.height};
    RECT dst = {0, 0, LONG(c->width), LONG(c->height)};
    if (flags & ODCF_CENTER) centre(src, dst);
    if (!(flags & ODCF_TRANSPARENT)) ALP_FIXEDCOLOR(work, pixel_of(c->back_color));
    {
        Context ctx(c->surface);
        if (ctx.d.dc) {
            IMG_STRETCHDIB_BMP(&src, ctx.d.dc, &dst);
            GdiFlush();
        }
    }
    DeleteObject(work);
}

void paint_shape(ODC_CONTROL* c) {
    Context ctx(c->surface);
    if (!ctx.d.dc) return;
    HDC dc = ctx.d.dc;
    const int32_t* p = shape_area(c).parameter;
    // The raster operation is saved here and restored at the end.
    const int old_rop = SetROP2(dc, p[ODC_SHAPE_ROP2]);
    fill(c);
    SetBkMode(dc, p[ODC_SHAPE_BKMODE]);
    SetBkColor(dc, resolve_color(uint32_t(p[ODC_SHAPE_BKCOLOR])));
    LOGBRUSH lb = {};
    // A nonzero brush parameter both selects hatching and is the hatch index; zero means a solid
    // brush.
    lb.lbStyle = p[ODC_SHAPE_BRUSH] ? BS_HATCHED : BS_SOLID;
    lb.lbColor = resolve_color(uint32_t(p[ODC_SHAPE_BRUSHCOLOR]));
    lb.lbHatch = ULONG_PTR(p[ODC_SHAPE_BRUSH]);
    HBRUSH brush = CreateBrushIndirect(&lb);
    HPEN pen = CreatePen(p[ODC_SHAPE_PENSTYLE], p[ODC_SHAPE_PENWIDTH], resolve_color(uint32_t(p[ODC_SHAPE_PENCOLOR])));
    // The pen and brush are selected only if they were created; otherwise the context's defaults
    // draw.
    HGDIOBJ old_brush = brush ? SelectObject(dc, brush) : nullptr;
    HGDIOBJ old_pen = pen ? SelectObject(dc, pen) : nullptr;
    const int32_t w = int32_t(c->width), h = int32_t(c->height);
    // s is the shorter side and dx, dy centre a square: w 100 and h 40 give s 40, dx 30, dy 0.
    const int32_t s = w < h ? w : h, dx = (w - s) / 2, dy = (h - s) / 2;
    // Forms -1 to 5 are the diagonal, rectangle, square, ellipse, circle, rounded rectangle and
    // rounded square; the rounded forms use corner ellipses half the shape's size, and any other
    // value draws only the fill.
    switch (p[ODC_SHAPE_FORM]) {
    case -1: MoveToEx(dc, 0, 0, nullptr); LineTo(dc, w, h); break;
    case 0: Rectangle(dc, 0, 0, w, h); break;
    case 1: Rectangle(dc, dx, dy, dx + s, dy + s); break;
    case 2: Ellipse(dc, 0, 0, w, h); break;
    case 3: Ellipse(dc, dx, dy, dx + s, dy + s); break;
    case 4: RoundRect(dc, 0, 0, w, h, w / 2, h / 2); break;
    case 5: RoundRect(dc, dx, dy, dx + s, dy + s, s / 2, s / 2); break;
    }
    GdiFlush();
    finish_alpha(c->surface);
    // The old objects go back before DeleteObject, because GDI objects must not be deleted while
    // selected.
    SetROP2(dc, old_rop);
    if (old_pen) SelectObject(dc, old_pen);
    if (old_brush) SelectObject(dc, old_brush);
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
}

// The view: each visible line drawn into a row buffer as wide as the widest
// line and copied from the horizontal scroll position.
void paint_view(ODC_CONTROL* c) {
    fill(c);
    const TextArea& t = text_area(c);
    Context ctx(c->surface);
    if (!ctx.d.dc) return;
    if (t.lines && t.line_count && t.line_pitch) {
        // The buffer also covers the visible window past the widest line, so
        // a selected row is highlighted across the whole view.
        int32_t row_width = int32_t(t.widest) + 2;
        // widest 300 gives 302, but an offset of 250 with a view 200 wide needs 450.
        if (t.h_offset + int32_t(t.view_width) > row_width) row_width = t.h_offset + int32_t(t.view_width);
        const int32_t pitch = int32_t(t.line_pitch);
        HBITMAP row = IMG_CREATEBMP32(row_width, pitch + 2, nullptr);
        if (row) {
            Context rc(row);
            if (rc.d.dc) {
                if (c->font) SelectObject(rc.d.dc, c->font);
                SetBkMode(rc.d.dc, TRANSPARENT);
                const bool focus = c->flags & ODCF_FOCUS;
                const uint32_t text = ink_of(c), back = resolve_color(c->back_color);
                // The text starts 2 pixels in and is clipped to the widest line's span.
                const RECT clip = {2, 2, LONG(t.widest) + 2, pitch + 2};
                int32_t y = 0;
                LineCursor line =
                    t.top_line < t.line_count ? line_cursor(t.lines, t.line_count, t.top_line) : LineCursor{};
                for (uint32_t n = 0, i = t.top_line; i < t.line_count && n < t.lines_per_page;
                     ++i, ++n, y += pitch, line.next()) {
                    // sel_first and sel_last are 1-based and 0 means no selection: a selection of
                    // 3 to 5 covers indices 2 to 4.
                    const bool selected = t.sel_first && i + 1 >= t.sel_first && i + 1 <= t.sel_last;
                    uint32_t ink = text, paper = back;
                    if (selected) {
                        // With focus the selection takes the highlight colours; without focus it
                        // keeps the ink on a 3D-light background.
                        paper = GetSysColor(focus ? COLOR_HIGHLIGHT : COLOR_3DLIGHT);
                        if (focus) ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
                    }
                    // Each row is refilled so that nothing of the previous line remains.
                    IMG_FILLBMP32(row, paper);
                    const UNI_TEXTINFO* info = line_info(t.lines, i);
                    if (line.length() && has_text(info)) {
                        SetTextColor(rc.d.dc, ink);
                        UNI_TEXTOUT(rc.d.dc, 2, (pitch - int32_t(t.text_height)) / 2, ETO_CLIPPED, &clip, info);
                    }
                    // The flush makes sure the text has reached the row bitmap before BitBlt reads
                    // it.
                    GdiFlush();
                    // Horizontal scrolling is only the source offset h_offset; each row lands one
                    // pitch below the last.
                    BitBlt(ctx.d.dc, 0, y, int32_t(t.view_width), pitch, rc.d.dc, t.h_offset, 0, SRCCOPY);
                }
            }
        }
        // The row's context has already ended, so the bitmap is no longer selected when it is
        // deleted.
        if (row) DeleteObject(row);
    }
    GdiFlush();
    finish_alpha(c->surface);
}

}  // namespace

uint32_t pixel_of(uint32_t color_value) {
    const uint32_t rgb = resolve_color(color_value);
    // Swaps the low and third bytes and sets the alpha byte: a resolved 0x00332211 becomes
    // 0xFF112233.
    return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

void finish_alpha(HBITMAP surface) {
    GdiFlush();  // GDI's drawing must have reached the pixels
    const Pixels px = pixels_of(surface);
    // Every other pixel keeps its colour bytes with alpha forced to 0xFF; a surface that is not a
    // 32-bit section is left untouched.
    for (uint32_t i = 0; i < px.count; ++i)
        px.bits[i] = (px.bits[i] == kMarker) ? 0u : (px.bits[i] | 0xFF000000u);
}

bool paint_control(ODC_CONTROL* c) {
    switch (c->kind) {
    case ODC_KIND_IMAGE_BUTTON: paint_image_button(c); return true;
    case ODC_KIND_LABEL: paint_label(c); return true;
    // Radio and check share one renderer, which picks the glyph by kind; a kind not listed returns
    // false.
    case ODC_KIND_RADIO: case ODC_KIND_CHECK: paint_check(c); return true;
    case ODC_KIND_GROUP: paint_group(c); return true;
    case ODC_KIND_PUSH_BUTTON: paint_push_button(c); return true;
    case ODC_KIND_VIEW: paint_view(c); return true;
    case ODC_KIND_SHAPE: paint_shape(c); return true;
    case ODC_KIND_IMAGE_LABEL: paint_image_label(c); return true;
    }
    return false;
}

}  // namespace vz::odc
