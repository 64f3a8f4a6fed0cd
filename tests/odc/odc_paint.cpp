// Owner-drawn controls as pixels: the surface of each kind and state probed
// (background, ink inside and outside the text box, glyphs, frames, focus,
// see-through pixels), glyphs and shapes against the plain GDI call that
// draws them, image placement and image-button effects, and no GDI objects
// left behind by rendering.
#include <windows.h>

#include <vector>

#include "odc_support.h"
#include "vztest.h"

using namespace odctest;

namespace {

// Reorders a COLORREF (0x00BBGGRR) into the surface's 0xAARRGGBB form with alpha 0xFF; for example
// kBack 0x00C0E0F0 becomes 0xFFF0E0C0.
uint32_t px(uint32_t colorref) {  // 0x00BBGGRR as an opaque pixel
    return 0xFF000000u | (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF);
}

// Pixels of the surface inside (l, t, r, b) that differ from value.
int differing(const ODC_CONTROL* c, int l, int t, int r, int b, uint32_t value) {
    // The rectangle is half-open, [l, r) by [t, b), so an empty or inverted box counts nothing and
    // returns 0.
    int n = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) n += surface_pixel(c, x, y) != value;
    return n;
}

// The leftmost and rightmost columns holding a pixel other than value.
std::pair<int, int> ink_columns(const ODC_CONTROL* c, uint32_t value) {
    // If no pixel differs from value, the result stays at the sentinel pair {1 << 30, -1}.
    int lo = 1 << 30, hi = -1;
    for (int y = 0; y < int(c->height); ++y)
        for (int x = 0; x < int(c->width); ++x)
            if (surface_pixel(c, x, y) != value) {
                lo = x < lo ? x : lo;
                hi = x > hi ? x : hi;
            }
    return {lo, hi};
}

// A top-down 32-bit reference surface drawn with plain GDI calls.
struct Reference : vztest::Dib {
    // Kept because at() indexes the flat bits array by row width.
    int w, h;
    Reference(int width, int height, uint32_t fill) : Dib(width, height, fill), w(width), h(height) {}
    // As the final pass leaves it.
    uint32_t at(int x, int y) {
        // GDI may batch drawing calls, so they are flushed before bits is read.
        GdiFlush();
        const uint32_t v = bits[y * w + x];
        // Fills of 0xFFFFFFFF mark untouched see-through pixels and read back as 0, the surface's
        // transparent value. Any other value gets alpha 0xFF, so reference pixels compare directly
        // with px() values. Callers therefore pass px(colour) & 0x00FFFFFF as an opaque fill.
        return v == 0xFFFFFFFFu ? 0u : (v | 0xFF000000u);
    }
};

// Every pixel of the surface against the reference; the first mismatch.
::testing::AssertionResult same_pixels(const ODC_CONTROL* c, Reference& ref) {
    // Reports only the first mismatching pixel, in hex, instead of failing for every pixel.
    for (int y = 0; y < ref.h; ++y)
        for (int x = 0; x < ref.w; ++x)
            if (surface_pixel(c, x, y) != ref.at(x, y))
                return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") got " << std::hex
                                                     << surface_pixel(c, x, y) << " want " << ref.at(x, y);
    return ::testing::AssertionSuccess();
}

// Both values are COLORREFs; the tests compare against px(kBack) to get the surface form.
const uint32_t kBack = 0x00C0E0F0, kInk = 0x00000000;

// ---- labels and the transparency convention ----------------------------------------------

TEST(OdcPaintLabel, InkInsideTheTextBoxBackgroundElsewhere) {
    HWND w = make(ODC_CLASS_LABEL, WS_VISIBLE, 0, 100, 120, 40);
    ODC_CONTROL* c = rec(w);
    ODC_CTRL_SETCOLOR(w, kInk, kBack);
    ASSERT_EQ(ODC_CTRL_SETTEXT(w, 2, L"Hi"), 1u);
    const auto& t = vz::odc::text_area(c);
    const UNI_TEXTINFO* info = vz::odc::line_info(t.lines, 0);
    const int pitch = int(t.line_pitch);
    // The text box begins after a 2-pixel left margin and is one line pitch tall; some of its
    // pixels must be ink.
    EXPECT_GT(differing(c, 2, 0, 2 + info->width, pitch, px(kBack)), 0);
    // The checked region starts one column past the box's right edge, so the edge column itself is
    // left unchecked.
    EXPECT_EQ(differing(c, 2 + info->width + 1, 0, 120, 40, px(kBack)), 0);  // right of the text
    EXPECT_EQ(differing(c, 0, pitch, 120, 40, px(kBack)), 0);                 // below the only line
    EXPECT_EQ(differing(c, 0, 0, 2, 40, px(kBack)), 0);                       // the left margin
    DestroyWindow(w);
}

TEST(OdcPaintLabel, AlignmentMovesTheInk) {
    static const struct {
        DWORD style;
        // The 120-pixel control keeps 2-pixel margins, leaving 116 pixels for placement.
        int expect_left;  // -1: left margin, 0: centred, 1: right
    } cases[] = {{SS_LEFT, -1}, {SS_CENTER, 0}, {SS_RIGHT, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.style);
        HWND w = make(ODC_CLASS_LABEL, WS_VISIBLE | k.style, 0, 100, 120, 20);
        ODC_CONTROL* c = rec(w);
        ODC_CTRL_SETCOLOR(w, kInk, kBack);
        ODC_CTRL_SETTEXT(w, 3, L"MMM");
        const int tw = vz::odc::line_info(vz::odc::text_area(c).lines, 0)->width;
        const auto [lo, hi] = ink_columns(c, px(kBack));
        // For example, with tw = 30 the centred box starts at 2 + (116 - 30) / 2 = 45 and the
        // right-aligned box at 118 - 30 = 88.
        const int box_left = k.expect_left < 0 ? 2 : k.expect_left == 0 ? 2 + (116 - tw) / 2 : 118 - tw;
        EXPECT_GE(lo, box_left);
        EXPECT_LE(hi, box_left + tw);
        // Without this bound, ink drawn well to the right of the box's start would still satisfy
        // the two checks above.
        EXPECT_LT(lo, box_left + 4);  // ink starts at the box, not far into it
        DestroyWindow(w);
    }
}

TEST(OdcPaintLabel, TransparentShowsThroughWhereNoTextTouched) {
    HWND w = make(ODC_CLASS_LABEL, WS_VISIBLE, WS_EX_TRANSPARENT, 100, 120, 30);
    ODC_CONTROL* c = rec(w);
    ODC_CTRL_SETCOLOR(w, kInk, kBack);
    ODC_CTRL_SETTEXT(w, 4, L"Text");
    int ink = 0, see_through = 0, other = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            const uint32_t p = surface_pixel(c, x, y);
            // A value of 0 is fully see-through, and 0xFF000000 is opaque black ink in kInk's
            // colour.
            if (p == 0) ++see_through;
            else if (p == 0xFF000000u) ++ink;
            else if (p >> 24 != 0xFF || p == px(kBack)) ++other;  // only opaque ink and its smoothed edges
        }
    EXPECT_GT(ink, 0);
    // More than half of the 3600 pixels must stay see-through.
    EXPECT_GT(see_through, 120 * 30 / 2);
    EXPECT_EQ(other, 0);  // text drawn without a background box
    DestroyWindow(w);
}

// ---- push buttons -------------------------------------------------------------------------

TEST(OdcPaintButton, OnlyTheFirstLineCentredAndTheFocusRectangle) {
    HWND one = make(ODC_CLASS_BUTTON, WS_VISIBLE | BS_CENTER, 0, 100, 80, 40);
    // A second button with a two-line caption; if every pixel matches the one-line button, then
    // only the first line was drawn.
    HWND two = make(ODC_CLASS_BUTTON, WS_VISIBLE | BS_CENTER, 0, 101, 80, 40);
    ODC_CTRL_SETCOLOR(one, kInk, kBack);
    ODC_CTRL_SETCOLOR(two, kInk, kBack);
    ODC_CTRL_SETTEXT(one, 2, L"Go");
    ODC_CTRL_SETTEXT(two, 7, L"Go\nStop");
    ODC_CONTROL *a = rec(one), *b = rec(two);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) ASSERT_EQ(surface_pixel(a, x, y), surface_pixel(b, x, y)) << x << "," << y;
    // Ink sits in the middle band, not at the top or bottom.
    const int h = vz::odc::line_info(vz::odc::text_area(a).lines, 0)->height;
    // The line is centred vertically; for example h = 16 gives a top of (40 - 16) / 2 = 12, so ink
    // is allowed only in rows 12 to 27.
    EXPECT_EQ(differing(a, 0, 0, 80, (40 - h) / 2, px(kBack)), 0);
    EXPECT_EQ(differing(a, 0, (40 - h) / 2 + h, 80, 40, px(kBack)), 0);
    EXPECT_GT(differing(a, 0, (40 - h) / 2, 80, (40 - h) / 2 + h, px(kBack)), 0);
    const int tw = vz::odc::line_info(vz::odc::text_area(a).lines, 0)->width;
    const auto [lo, hi] = ink_columns(a, px(kBack));
    EXPECT_GE(lo, (80 - tw) / 2);
    EXPECT_LE(hi, (80 - tw) / 2 + tw);
    // Focus: a dotted rectangle on (2, 2, 78, 38).
    EXPECT_EQ(differing(a, 0, 2, 80, 3, px(kBack)), 0);
    // Focus is given by sending WM_SETFOCUS directly, and the surface is read right afterwards, so
    // this message must lead to a repaint.
    SendMessageA(one, WM_SETFOCUS, 0, 0);
    // A dotted line skips pixels, so the checks ask for only more than 10 pixels on the top edge
    // and more than 5 on the left edge, not for a solid run.
    EXPECT_GT(differing(a, 2, 2, 78, 3, px(kBack)), 10);
    EXPECT_GT(differing(a, 2, 2, 3, 38, px(kBack)), 5);
    EXPECT_EQ(differing(a, 0, 0, 80, 2, px(kBack)), 0);
    EXPECT_EQ(differing(a, 0, 0, 2, 40, px(kBack)), 0);
    DestroyWindow(one);
    DestroyWindow(two);
}

// ---- check boxes and radio buttons ----------------------------------------------------------

TEST(OdcPaintCheck, GlyphMatchesTheFrameControlInEveryState) {
    // The glyph is a 16-pixel square, 2 pixels from the left, centred vertically. For height 40
    // that gives rows (40 - 16) / 2 = 12 to 28. At height 10 the rectangle shrinks to the
    // control's height. With BS_RIGHTBUTTON it sits at 80 - 2 - 16 = 62.
    static const struct {
        DWORD style;
        int height;
        uint32_t set_flags;
        RECT glyph;
        UINT state;
    } cases[] = {
        {BS_CHECKBOX, 10, 0, {2, 0, 18, 10}, DFCS_BUTTONCHECK},
        {BS_CHECKBOX, 40, 0, {2, 12, 18, 28}, DFCS_BUTTONCHECK},
        {BS_CHECKBOX, 20, ODCF_CHECKED, {2, 2, 18, 18}, DFCS_BUTTONCHECK | DFCS_CHECKED},
        {BS_CHECKBOX, 20, ODCF_PRESSED, {2, 2, 18, 18}, DFCS_BUTTONCHECK | DFCS_INACTIVE},
        {BS_RADIOBUTTON, 20, ODCF_CHECKED, {2, 2, 18, 18}, DFCS_BUTTONRADIO | DFCS_CHECKED},
        {BS_CHECKBOX | BS_PUSHLIKE, 20, ODCF_CHECKED | ODCF_PRESSED, {2, 2, 18, 18}, DFCS_BUTTONPUSH},
        {BS_CHECKBOX | BS_RIGHTBUTTON | BS_RIGHT, 20, 0, {62, 2, 78, 18}, DFCS_BUTTONCHECK},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const auto& k = cases[i];
        SCOPED_TRACE(i);
        HWND w = make(ODC_CLASS_BUTTON, WS_VISIBLE | k.style, 0, 100, 80, k.height);
        ODC_CONTROL* c = rec(w);
        ODC_CTRL_SETCOLOR(w, kInk, kBack);
        // The state flags are written straight into the record, so the explicit draw below is what
        // renders them.
        c->flags |= k.set_flags;
        ODC_CTRL_DRAW(w);
        Reference ref(80, k.height, px(kBack) & 0x00FFFFFF);
        RECT g = k.glyph;
        // The reference glyph is drawn with the system's own frame-control call on the back
        // colour, and every pixel must match.
        DrawFrameControl(ref.dc, &g, DFC_BUTTON, k.state);
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ(surface_pixel(c, x, y), ref.at(x, y)) << "at " << x << "," << y;
        DestroyWindow(w);
    }
}

TEST(OdcPaintCheck, TextBesideTheGlyphAndItsFocusRectangle) {
    HWND w = make(ODC_CLASS_BUTTON, WS_VISIBLE | BS_AUTOCHECKBOX, 0, 100, 100, 24);
    ODC_CONTROL* c = rec(w);
    ODC_CTRL_SETCOLOR(w, kInk, kBack);
    ODC_CTRL_SETTEXT(w, 2, L"On");
    const UNI_TEXTINFO* info = vz::odc::line_info(vz::odc::text_area(c).lines, 0);
    // The text is centred vertically in the 24-pixel control and starts at x = 22, after the
    // 16-pixel glyph at 2 and a gap.
    const int top = (24 - info->height) / 2;
    EXPECT_GT(differing(c, 22, top, 22 + info->width, top + info->height, px(kBack)), 0);
    // Columns 18 to 20 lie between the glyph's right edge and the text and must stay background.
    EXPECT_EQ(differing(c, 18, 0, 21, 24, px(kBack)), 0);  // the gap before the text
    EXPECT_EQ(differing(c, 22 + info->width + 2, 0, 100, 24, px(kBack)), 0);
    SendMessageA(w, WM_SETFOCUS, 0, 0);
    // Grown by 1 around the text rectangle, shrunk to the text's width.
    EXPECT_GT(differing(c, 21, top - 1, 22 + info->width + 1, top, px(kBack)), 2);
    // Past text width + 2 the focus frame must not reach, so the area stays background with focus.
    EXPECT_EQ(differing(c, 22 + info->width + 2, 0, 100, 24, px(kBack)), 0);
    DestroyWindow(w);
}

// ---- group boxes --------------------------------------------------------------------------

TEST(OdcPaintGroup, InteriorAlwaysSeeThroughFrameAndCaption) {
    HWND w = make(ODC_CLASS_BUTTON, WS_VISIBLE | BS_GROUPBOX, 0, 100, 120, 60);
    ODC_CONTROL* c = rec(w);
    ODC_CTRL_SETCOLOR(w, kInk, kBack);
    // The interior is see-through even though opaque colours were set and WS_EX_TRANSPARENT was
    // not given.
    EXPECT_EQ(surface_pixel(c, 60, 30), 0u);  // opaque colours, see-through interior
    EXPECT_EQ(surface_pixel(c, 60, 59) >> 24, 0xFFu);  // bottom edge
    EXPECT_EQ(surface_pixel(c, 0, 30) >> 24, 0xFFu);   // left edge
    EXPECT_EQ(surface_pixel(c, 60, 0) >> 24, 0xFFu);   // top edge without a caption
    ODC_CTRL_SETTEXT(w, 5, L"Group");
    const UNI_TEXTINFO* info = vz::odc::line_info(vz::odc::text_area(c).lines, 0);
    EXPECT_EQ(surface_pixel(c, 60, 30), 0u);
    // The caption box is painted opaque in the back colour and holds ink.
    EXPECT_EQ(surface_pixel(c, 4, 0), px(kBack));
    EXPECT_GT(differing(c, 4, 0, 4 + info->width, info->height, px(kBack)), 0);
    // With a caption, the top line moves down to half the caption's height, so row 0 beside the
    // caption becomes see-through.
    EXPECT_EQ(surface_pixel(c, 60, info->height / 2) >> 24, 0xFFu);  // top edge beside the caption
    EXPECT_EQ(surface_pixel(c, 60, 0), 0u);                          // above it
    DestroyWindow(w);
}

// ---- shapes ---------------------------------------------------------------------------------

TEST(OdcPaintShape, EveryFormAndParameterAsTheGdiCallDrawsIt) {
    static const struct {
        int w, h;
        int32_t form, bkmode, pen_style, pen_width, brush, rop2;
        bool transparent;
    } cases[] = {
        {100, 40, -1, TRANSPARENT, PS_SOLID, 1, 0, R2_COPYPEN, false},
        {100, 40, 0, TRANSPARENT, PS_SOLID, 3, 0, R2_COPYPEN, false},
        {100, 40, 1, OPAQUE, PS_DASH, 1, HS_DIAGCROSS, R2_COPYPEN, false},
        {60, 90, 2, TRANSPARENT, PS_SOLID, 2, HS_CROSS, R2_COPYPEN, true},
        {100, 40, 3, TRANSPARENT, PS_INSIDEFRAME, 4, 0, R2_NOTCOPYPEN, false},
        {100, 40, 4, OPAQUE, PS_SOLID, 1, HS_HORIZONTAL, R2_COPYPEN, false},
        {100, 40, 5, TRANSPARENT, PS_SOLID, 1, 0, R2_COPYPEN, false},
        {100, 40, 5, TRANSPARENT, PS_DOT, 1, 0, R2_COPYPEN, true},
    };
    // pen, brush, gap and back are four distinct COLORREFs, so a pixel drawn with the wrong one
    // shows up as a mismatch.
    const uint32_t pen = 0x00102030, brush = 0x0030C060, gap = 0x00F0F000, back = 0x00404040;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const auto& k = cases[i];
        SCOPED_TRACE(i);
        HWND w = make(ODC_CLASS_SHAPE, WS_VISIBLE, k.transparent ? WS_EX_TRANSPARENT : 0, 100, k.w, k.h);
        ODC_CONTROL* c = rec(w);
        // Redraw is switched off while the nine parameters are set, so the pixels read later come
        // from the render triggered when redraw is switched back on.
        SendMessageA(w, WM_SETREDRAW, FALSE, 0);
        // ODC_COLOR_KEEP leaves the fore colour as it is and changes only the back colour.
        ODC_CTRL_SETCOLOR(w, ODC_COLOR_KEEP, back);
        // The array position is the SETSHAPE parameter index, in this order: form, background
        // mode, gap colour, pen style, pen colour, pen width, hatch style, brush colour, raster
        // operation.
        const int32_t values[9] = {k.form, k.bkmode, int32_t(gap), k.pen_style, int32_t(pen), k.pen_width,
                                   k.brush, int32_t(brush), k.rop2};
        for (uint32_t p = 0; p < 9; ++p) ASSERT_EQ(ODC_CTRL_SETSHAPE(w, p, values[p]), 0u) << p;
        SendMessageA(w, WM_SETREDRAW, TRUE, 0);

        // Transparent controls start from 0xFFFFFFFF, so pixels the GDI call never touches read
        // back as 0, like the surface's see-through pixels.
        Reference ref(k.w, k.h, k.transparent ? 0xFFFFFFFFu : (px(back) & 0x00FFFFFF));
        SetROP2(ref.dc, k.rop2);
        SetBkMode(ref.dc, k.bkmode);
        SetBkColor(ref.dc, gap);
        // A hatch value of 0 selects a solid brush; otherwise it is a hatch style, and the gap
        // colour and background mode fill the spaces between the hatch lines.
        HBRUSH b = k.brush ? CreateHatchBrush(k.brush, brush) : CreateSolidBrush(brush);
        HPEN p = CreatePen(k.pen_style, k.pen_width, pen);
        HGDIOBJ ob = SelectObject(ref.dc, b), op = SelectObject(ref.dc, p);
        // s is the shorter side, and dx, dy centre an s by s square; for example 100 x 40 gives s
        // = 40, dx = 30, dy = 0.
        const int s = k.w < k.h ? k.w : k.h, dx = (k.w - s) / 2, dy = (k.h - s) / 2;
        switch (k.form) {
        // Form -1 is a diagonal line, 0 and 1 rectangles, 2 and 3 ellipses, 4 and 5 rounded
        // rectangles. Each odd form fits the shape into the centred square, and each even form
        // uses the whole control.
        case -1: MoveToEx(ref.dc, 0, 0, nullptr); LineTo(ref.dc, k.w, k.h); break;
        case 0: Rectangle(ref.dc, 0, 0, k.w, k.h); break;
        case 1: Rectangle(ref.dc, dx, dy, dx + s, dy + s); break;
        case 2: Ellipse(ref.dc, 0, 0, k.w, k.h); break;
        case 3: Ellipse(ref.dc, dx, dy, dx + s, dy + s); break;
        case 4: RoundRect(ref.dc, 0, 0, k.w, k.h, k.w / 2, k.h / 2); break;
        case 5: RoundRect(ref.dc, dx, dy, dx + s, dy + s, s / 2, s / 2); break;
        }
        // The original objects are selected back before the pen and brush are deleted, so neither
        // is still selected in the DC when it is freed.
        SelectObject(ref.dc, op);
        SelectObject(ref.dc, ob);
        DeleteObject(p);
        DeleteObject(b);
        EXPECT_TRUE(same_pixels(c, ref));
        DestroyWindow(w);
    }
}

TEST(OdcPaintShape, RoundedSquareOnAWideControl) {
    HWND w = make(ODC_CLASS_SHAPE, WS_VISIBLE, WS_EX_TRANSPARENT, 100, 100, 40);
    // Only the form is set; every other parameter keeps its default.
    ODC_CTRL_SETSHAPE(w, ODC_SHAPE_FORM, 5);
    const auto [lo, hi] = ink_columns(rec(w), 0);
    // Form 5 on 100 x 40 gives the square x = 30 to 70, and RoundRect excludes the right edge, so
    // ink ends at column 69.
    EXPECT_EQ(lo, 30);
    EXPECT_EQ(hi, 69);
    // The corner radius is s / 2 = 20, so the square's corner pixel stays see-through while the
    // middle of its left side is drawn.
    EXPECT_EQ(surface_pixel(rec(w), 30, 0), 0u);    // the corner is rounded off
    EXPECT_NE(surface_pixel(rec(w), 30, 20), 0u);   // the left side
    DestroyWindow(w);
}

// ---- images ----------------------------------------------------------------------------------

// A 20 x 10 opaque image: left half red, right half blue (top-down rows).
struct Picture {
    HBITMAP bmp;
    IMG_CELL cell;
    Picture() {
        uint32_t* bits = nullptr;
        bmp = vztest::solid_dib(20, 10, 0, &bits, false);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) bits[y * 20 + x] = x < 10 ? 0xFFFF0000u : 0xFF0000FFu;
        cell = {bmp, 0, 0, 20, 10};
    }
    // Each test declares the Picture before its windows and destroys those windows before this
    // destructor deletes the bitmap.
    ~Picture() { DeleteObject(bmp); }
};

TEST(OdcPaintImage, LabelStretchedCentredOrRealSize) {
    Picture pic;
    static const struct {
        DWORD style;
        DWORD ex;
        struct Probe { int x, y; uint32_t want; } probes[4];
    } cases[] = {
        // stretched over 40 x 40
        {SS_BITMAP, 0, {{0, 0, 0xFFFF0000}, {19, 39, 0xFFFF0000}, {20, 0, 0xFF0000FF}, {39, 39, 0xFF0000FF}}},
        // centred, unscaled: (10, 15)-(30, 25), back colour around
        {SS_BITMAP | SS_CENTERIMAGE, 0, {{10, 15, 0xFFFF0000}, {29, 24, 0xFF0000FF}, {9, 20, 0xFF808080}, {20, 14, 0xFF808080}}},
        // real size at the top left
        {SS_BITMAP | SS_REALSIZEIMAGE, 0, {{0, 0, 0xFFFF0000}, {19, 9, 0xFF0000FF}, {20, 5, 0xFF808080}, {5, 10, 0xFF808080}}},
        // transparent: nothing but the image
        {SS_BITMAP | SS_CENTERIMAGE, WS_EX_TRANSPARENT, {{10, 15, 0xFFFF0000}, {29, 24, 0xFF0000FF}, {9, 20, 0}, {0, 0, 0}}},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        HWND w = make(ODC_CLASS_LABEL, WS_VISIBLE | cases[i].style, cases[i].ex, 100, 40, 40);
        // The back colour 0x00808080 is expected to appear as 0xFF808080 around an image that does
        // not fill the control.
        ODC_CTRL_SETCOLOR(w, ODC_COLOR_KEEP, 0x00808080);
        ASSERT_EQ(ODC_CTRL_SETIMAGE(w, &pic.cell), 1u);
        for (const auto& p : cases[i].probes)
            EXPECT_EQ(surface_pixel(rec(w), p.x, p.y), p.want) << p.x << "," << p.y;
        DestroyWindow(w);
    }
}

TEST(OdcPaintImage, CentringCropsALargerImageAroundItsMiddle) {
    Picture pic;
    HWND w = make(ODC_CLASS_LABEL, WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, 0, 100, 6, 4);
    ODC_CTRL_SETIMAGE(w, &pic.cell);
    // Source x 7..13 around the middle: three red columns, then three blue.
    EXPECT_EQ(surface_pixel(rec(w), 2, 1), 0xFFFF0000u);
    EXPECT_EQ(surface_pixel(rec(w), 3, 1), 0xFF0000FFu);
    DestroyWindow(w);
}

TEST(OdcPaintImage, ButtonEffectsByState) {
    Picture pic;
    HWND w = make(ODC_CLASS_BUTTON, WS_VISIBLE | BS_BITMAP, 0, 100, 20, 10);
    ODC_CONTROL* c = rec(w);
    ASSERT_EQ(ODC_CTRL_SETIMAGE(w, &pic.cell), 1u);
    EXPECT_EQ(surface_pixel(c, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(surface_pixel(c, 15, 5), 0xFF0000FFu);
    // Being static, the array is zero-filled, so only the 20 bytes set below mark pixels; 200
    // bytes is 20 x 10, one byte per pixel.
    static uint8_t mask[200];
    for (int x = 0; x < 20; ++x) mask[x] = 1;  // first memory row: the bottom row
    // Judging by the expected pixels, 0x0000FF00 is the pressed outline colour, 0x00FFFFFF the
    // focus outline colour, and mask the outline mask; -20 darkens by 20 percent.
    ODC_EFFECTS fx = {ODC_FX_INVERSE | ODC_FX_LIGHTEN | ODC_FX_FOCUS_OUTLINE | ODC_FX_PRESSED_OUTLINE, -20,
                      0x0000FF00, 0x00FFFFFF, nullptr, mask};
    ASSERT_EQ(ODC_CTRL_SETEFFECTS(w, &fx), 0u);
    static const struct {
        uint32_t flags;
        uint32_t top_left, bottom_left;
    } cases[] = {
        {0, 0xFFFF0000, 0xFFFF0000},
        {ODCF_PRESSED, 0xFF00FFFF, 0xFF00FF00},             // inverse, pressed outline
        {ODCF_FOCUS, 0xFFCC0000, 0xFFFFFFFF},               // darker by 20 % of 255, focus outline
        {ODCF_FOCUS | ODCF_PRESSED, 0xFF33FFFF, 0xFF000000},  // both; the outline inverted
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.flags);
        // Only the focus and pressed bits are replaced, so other flags such as the image state
        // survive between cases.
        c->flags = (c->flags & ~(ODCF_FOCUS | ODCF_PRESSED)) | k.flags;
        ODC_CTRL_DRAW(w);
        EXPECT_EQ(surface_pixel(c, 0, 0), k.top_left);
        EXPECT_EQ(surface_pixel(c, 0, 9), k.bottom_left);
    }
    // The shadow bit without its mask draws the plain image.
    c->flags &= ~(ODCF_FOCUS | ODCF_PRESSED);
    // The effects are written straight into the image area, bypassing SETEFFECTS. With a null
    // shadow mask, the shadow bit changes nothing and no outline is drawn.
    vz::odc::image_area(c).effects = {ODC_FX_SHADOW, 0, 0, 0, nullptr, nullptr};
    ODC_CTRL_DRAW(w);
    EXPECT_EQ(surface_pixel(c, 0, 9), 0xFFFF0000u);
    DestroyWindow(w);
}

TEST(OdcPaintImage, ButtonShadowFillsTransparentPixelsOnly) {
    // A 4 x 2 image whose right half is transparent.
    uint32_t* bits = nullptr;
    HBITMAP bmp = vztest::solid_dib(4, 2, 0, &bits, false);
    // Columns 0 and 1 are opaque green, and columns 2 and 3 are 0, which reads as see-through.
    for (int i = 0; i < 8; ++i) bits[i] = (i % 4) < 2 ? 0xFF00FF00u : 0u;
    IMG_CELL cell = {bmp, 0, 0, 4, 2};
    static const uint8_t mask[8] = {255, 255, 255, 255, 255, 255, 255, 255};
    HWND w = make(ODC_CLASS_BUTTON, WS_VISIBLE | BS_BITMAP, WS_EX_TRANSPARENT, 100, 4, 2);
    ODC_CTRL_SETIMAGE(w, &cell);
    EXPECT_EQ(surface_pixel(rec(w), 3, 0), 0u);
    // Here the mask sits in the shadow field and the outline mask is null, which is the reverse of
    // the previous test.
    ODC_EFFECTS fx = {ODC_FX_SHADOW, 0, 0, 0, mask, nullptr};
    ODC_CTRL_SETEFFECTS(w, &fx);
    ODC_CTRL_DRAW(w);
    EXPECT_EQ(surface_pixel(rec(w), 0, 0), 0xFF00FF00u);
    // The shadow turns the see-through pixel into opaque black and leaves the opaque green pixel
    // unchanged.
    EXPECT_EQ(surface_pixel(rec(w), 3, 0), 0xFF000000u);
    rec(w)->flags |= ODCF_PRESSED;  // no shadow while pressed
    ODC_CTRL_DRAW(w);
    EXPECT_EQ(surface_pixel(rec(w), 3, 0), 0u);
    DestroyWindow(w);
    // The bitmap is deleted only after the window that used it is destroyed.
    DeleteObject(bmp);
}

// ---- the screen --------------------------------------------------------------------------------

TEST(OdcPaintScreen, TransparentLabelBlendsItsInkOverTheParent) {
    HWND w = make(ODC_CLASS_LABEL, WS_VISIBLE, WS_EX_TRANSPARENT, 100, 60, 20);
    // The ink is pure red (COLORREF 0x000000FF), and the label's back colour does not appear
    // because the label is transparent.
    ODC_CTRL_SETCOLOR(w, 0x000000FF, kBack);
    ODC_CTRL_SETTEXT(w, 3, L"WWW");
    ODC_CTRL_SETOPACITY(w, 128);
    vztest::Dib print(60, 20, 0x00FFFFFF);
    const uint32_t* px32 = print.bits;
    // WM_PRINTCLIENT renders the label onto a white DIB, the way it would be composited over its
    // parent.
    SendMessageA(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(print.dc), PRF_CLIENT);
    GdiFlush();
    int white = 0, pink = 0, other = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        const uint32_t v = px32[i] & 0x00FFFFFF;
        if (v == 0x00FFFFFF) ++white;
        else if ((v >> 16) != 0xFF || ((v >> 8) & 0xFF) != (v & 0xFF)) ++other;  // only red ink over white
        else if ((v & 0xFF) >= 0x7D && (v & 0xFF) <= 0x81) ++pink;
    }
    EXPECT_GT(white, 60 * 20 / 2);  // the parent shows through
    EXPECT_GT(pink, 0);             // red ink at half opacity over white
    EXPECT_EQ(other, 0);
    DestroyWindow(w);
}

// ---- resources ------------------------------------------------------------------------------------

TEST(OdcPaintLeaks, RenderingEveryKindManyTimesKeepsNoObjects) {
    Picture pic;
    struct K { const char* cls; DWORD style; DWORD ex; };
    // Eight kinds are covered, including a scrolling view, a shape and both image controls. Each
    // gets text and an image whether or not it shows them.
    const K kinds[] = {{ODC_CLASS_LABEL, 0, 0}, {ODC_CLASS_BUTTON, 0, 0}, {ODC_CLASS_BUTTON, BS_CHECKBOX, 0},
                       {ODC_CLASS_BUTTON, BS_GROUPBOX, 0}, {ODC_CLASS_VIEW, WS_VSCROLL, 0},
                       {ODC_CLASS_SHAPE, 0, 0}, {ODC_CLASS_LABEL, SS_BITMAP, 0},
                       {ODC_CLASS_BUTTON, BS_BITMAP, WS_EX_TRANSPARENT}};
    std::vector<HWND> windows;
    for (const auto& k : kinds) {
        HWND w = make(k.cls, WS_VISIBLE | k.style, k.ex);
        ODC_CTRL_SETTEXT(w, 5, L"a\nbcd");
        ODC_CTRL_SETIMAGE(w, &pic.cell);
        windows.push_back(w);
    }
    // The baseline is counted after one draw of every window, so objects a first draw leaves in
    // place are included in it.
    for (HWND w : windows) ODC_CTRL_DRAW(w);
    const uint32_t gdi = vztest::gdi_object_count();
    for (int i = 0; i < 200; ++i)
        for (HWND w : windows) {
            // Toggling both bits together alternates each window between two flag states, over 200
            // x 8 = 1600 draws in total.
            rec(w)->flags ^= ODCF_FOCUS | ODCF_PRESSED;
            ODC_CTRL_DRAW(w);
        }
    // The GDI object count must be exactly what it was before the loop.
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
    for (HWND w : windows) DestroyWindow(w);
}

}  // namespace
