// Dialog captions in a font made for the dialog's language: the caption and
// menu fonts, the caption text and its layout, the non-client painters and
// the answer to text requests.
#include <vezare/dlg.h>
#include <vezare/lib.h>

#include "core/guard.h"
#include "dlg/caption_int.h"
#include "dlg/dlg_int.h"
#include "sys/font_int.h"

namespace vz::dlg {

namespace {

// NONCLIENTMETRICSA without the field later systems added: the size every
// system accepts.
constexpr UINT kMetricsSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
static_assert(kMetricsSize == 340, "non-client metrics of the first layout");

constexpr int kMinMenuItemHeight = 18;

// Lays the caption text out in the caption font; a text the layer refuses
// (an empty one, or no font yet) leaves no layout, and no text is drawn.
void layout_caption(DLG_RECORD* r) {
    drop_caption_layout(r);
    uint32_t length = 0;
    while (length < DLG_CAPTION_CHARS - 1 && r->caption[length]) ++length;
    r->caption_layout.size = UNI_TEXTINFO_SIZE;
    if (UNI_ANALYZETEXT(0, r->caption_font, r->caption, length, &r->caption_layout) != 0)
        r->caption_layout = UNI_TEXTINFO{};
}

// A font description of all zeros but the height, TrueType-only output and
// the weight and family of a system font; the face is left to the language.
HFONT make_font(HDC dc, uint32_t language, int height, const LOGFONTA& system) {
    LOGFONTA f = {};
    f.lfHeight = height;
    f.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    f.lfQuality = 0;
    f.lfWeight = system.lfWeight;
    f.lfPitchAndFamily = system.lfPitchAndFamily;
    return vz::create_font(dc, 0, language, f);
}

int text_height(HDC dc) {
    TEXTMETRICA tm = {};
    return GetTextMetricsA(dc, &tm) ? tm.tmHeight : 0;
}

int space_width(HDC dc) {
    ABC abc = {};
    if (GetCharABCWidthsW(dc, L' ', L' ', &abc)) return abc.abcA + int(abc.abcB) + abc.abcC;
    INT width = 0;  // a font without ABC widths (not TrueType) has plain widths
    return GetCharWidth32W(dc, L' ', L' ', &width) ? width : 0;
}

uint32_t init_fonts(HWND window, DLG_RECORD* r) {
    if (r->caption_font) DeleteObject(r->caption_font);
    if (r->menu_font) DeleteObject(r->menu_font);
    r->caption_font = nullptr;
    r->menu_font = nullptr;

    HDC dc = GetWindowDC(window);
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = kMetricsSize;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kMetricsSize, &metrics, 0);
    r->caption_font = make_font(dc, r->language, GetSystemMetrics(SM_CYCAPTION) - 2, metrics.lfCaptionFont);
    r->menu_font = make_font(dc, r->language, GetSystemMetrics(SM_CYMENU) - 2, metrics.lfMenuFont);

    HGDIOBJ old = GetCurrentObject(dc, OBJ_FONT);
    if (r->menu_font) SelectObject(dc, r->menu_font);
    r->menu_space = uint32_t(space_width(dc));
    int item = text_height(dc) + 2;
    r->menu_item_height = uint32_t(item < kMinMenuItemHeight ? kMinMenuItemHeight : item);
    SelectObject(dc, r->caption_font ? static_cast<HGDIOBJ>(r->caption_font) : old);
    r->caption_height = uint32_t(text_height(dc));
    SelectObject(dc, old);
    uint32_t result = uint32_t(ReleaseDC(window, dc));

    // The caption's layout names the caption font: the old one is gone.
    if (layout_valid(r->caption_layout)) layout_caption(r);
    if (r->tooltip) result = DLG_CTRL_SETFONT(r->tooltip, r->menu_font);
    return result;
}

// The number of caption characters a counted string gives: count - 1 (a
// count of 0 is the empty caption), at most 78.
uint32_t caption_length(uint16_t count) {
    uint32_t n = count ? count - 1u : 0u;
    return n < DLG_CAPTION_CHARS - 1 ? n : DLG_CAPTION_CHARS - 1;
}

uint32_t set_caption(HWND window, DLG_RECORD* r, const uint16_t* caption) {
    WCHAR text[DLG_CAPTION_CHARS] = {};
    const bool given = !vz::bad(caption);
    if (given) {
        // Read the caller's string first: a bad one leaves the caption as it was.
        if (vz::guarded([&] {
                uint32_t n = caption_length(caption[0]);
                for (uint32_t i = 0; i < n; ++i) text[i] = caption[1 + i];
                return 0u;
            }))
            return 0;
    }
    drop_caption_layout(r);
    r->flags &= ~DLGF_CAPTION;
    if (!given) return 0;
    r->flags |= DLGF_CAPTION;
    memcpy(r->caption, text, sizeof text);
    layout_caption(r);
    return uint32_t(SetWindowPos(window, nullptr, 0, 0, 0, 0,
                                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED));
}

// The caption painters: the system paints the frame for this message while
// text requests answer a blank, then the caption goes on top.
uint32_t paint_frame(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    DLG_RECORD* r = dialog_record(window);
    if (!r || !(r->flags & DLGF_CAPTION)) return 0;
    r->flags |= DLGF_NCPAINT;
    DefWindowProcA(window, message, wparam, lparam);
    r = dialog_record(window);  // the frame painting may have run anything
    if (!r) return 1;
    r->flags &= ~DLGF_NCPAINT;
    if (!IsWindowVisible(window)) return 1;
    // WM_NCACTIVATE says which state it paints; any other frame paint shows
    // the window's current state.
    bool active;
    if (message == WM_NCACTIVATE) {
        active = wparam != 0;
    } else {
        WINDOWINFO info = {};
        info.cbSize = sizeof info;
        active = GetWindowInfo(window, &info) && info.dwWindowStatus == WS_ACTIVECAPTION;
    }
    if (HDC dc = GetWindowDC(window)) {
        caption_paint(window, *r, dc, active);
        ReleaseDC(window, dc);
    }
    return 1;
}

// Converts the caption into the system code page, at most size bytes with
// the terminator, never splitting a character. Result: the bytes without
// terminator.
uint32_t caption_text_a(const DLG_RECORD& r, char* buffer, uint32_t size) {
    if (size == 0) return 0;
    int units = 0;
    while (units < int(DLG_CAPTION_CHARS - 1) && r.caption[units]) ++units;
    char text[DLG_CAPTION_CHARS * 4];
    int bytes = 0;
    // The longest prefix of whole characters that fits before the terminator.
    for (int n = units; n > 0; --n) {
        bytes = WideCharToMultiByte(CP_ACP, 0, r.caption, n, text, sizeof text, nullptr, nullptr);
        if (bytes > 0 && uint32_t(bytes) < size) break;
        bytes = 0;
    }
    memcpy(buffer, text, size_t(bytes));
    buffer[bytes] = 0;
    return uint32_t(bytes);
}

// The same for a Unicode window, whose text requests carry a buffer of size
// UTF-16 units: the caption as it is, cut to fit.
uint32_t caption_text_w(const DLG_RECORD& r, wchar_t* buffer, uint32_t size) {
    if (size == 0) return 0;
    uint32_t units = 0;
    while (units < DLG_CAPTION_CHARS - 1 && units + 1 < size && r.caption[units]) ++units;
    memcpy(buffer, r.caption, units * sizeof(wchar_t));
    buffer[units] = 0;
    return units;
}

// Answers a text request into a buffer of size bytes (units for a Unicode
// window): a blank while the system paints the frame, else the caption.
uint32_t answer_text(HWND window, const DLG_RECORD& r, void* buffer, uint32_t size) {
    const bool wide = IsWindowUnicode(window);
    if (!(r.flags & DLGF_NCPAINT))
        return wide ? caption_text_w(r, static_cast<wchar_t*>(buffer), size)
                    : caption_text_a(r, static_cast<char*>(buffer), size);
    if (size == 0) return 0;
    const uint32_t copied = size > 1 ? 1 : 0;
    if (wide) {
        auto* w = static_cast<wchar_t*>(buffer);
        if (copied) w[0] = L' ';
        w[copied] = 0;
    } else {
        auto* a = static_cast<char*>(buffer);
        if (copied) a[0] = ' ';
        a[copied] = 0;
    }
    return copied;
}

}  // namespace

CaptionLayout caption_layout(HWND window, const DLG_RECORD& record) {
    CaptionLayout l = {};
    RECT window_rect = {};
    GetWindowRect(window, &window_rect);
    const LONG width = window_rect.right - window_rect.left;
    const DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
    const DWORD ex_style = DWORD(GetWindowLongA(window, GWL_EXSTYLE));
    const int caption = GetSystemMetrics(SM_CYCAPTION);

    // The bar as the system places it: inside the frame, one caption high
    // less the line under it.
    RECT frame = {};
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    const LONG side = -frame.left, top = -frame.top - ((style & WS_CAPTION) == WS_CAPTION ? caption : 0);
    l.bar = RECT{side, top, width - side, top + caption - 1};

    // The title ends before the caption buttons: close, then maximise and
    // minimise (or help).
    l.title = l.bar;
    if (style & WS_SYSMENU) {
        l.title.right -= caption - 1;
        if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) l.title.right -= 2 * (GetSystemMetrics(SM_CXSIZE) + 1);
        else if (ex_style & WS_EX_CONTEXTHELP) l.title.right -= GetSystemMetrics(SM_CXSIZE) + 1;
    }

    const int frame_x = GetSystemMetrics(SM_CXDLGFRAME), frame_y = GetSystemMetrics(SM_CYDLGFRAME);
    l.text.left = frame_x + 4;
    l.text.right = width - frame_x - 4 * GetSystemMetrics(SM_CXSMSIZE);
    if ((style & WS_SYSMENU) || SendMessageA(window, WM_GETICON, ICON_SMALL, 0))
        l.text.left += GetSystemMetrics(SM_CXSMICON);
    // Centred in the bar; a text taller than the bar starts at its top.
    const int spare = caption - int(record.caption_height);
    l.text.top = frame_y + (spare > 0 ? spare / 2 : 0);
    l.text.bottom = l.text.top + caption;
    return l;
}

void caption_paint(HWND window, const DLG_RECORD& record, HDC dc, bool active) {
    if (!layout_valid(record.caption_layout)) return;
    const CaptionLayout l = caption_layout(window, record);
    const int saved = SaveDC(dc);
    // The system's frame painter takes the title from the window itself, so
    // its text may be under the bar: paint the title part again without it,
    // with the window's icon where the system puts one.
    const DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
    const DWORD ex_style = DWORD(GetWindowLongA(window, GWL_EXSTYLE));
    BOOL gradient = FALSE;
    SystemParametersInfoA(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
    UINT flags = (active ? DC_ACTIVE : 0u) | (gradient ? DC_GRADIENT : 0u);
    if ((style & WS_SYSMENU) && !(ex_style & WS_EX_TOOLWINDOW)) flags |= DC_ICON;
    IntersectClipRect(dc, l.title.left, l.title.top, l.title.right, l.title.bottom);
    DrawCaption(window, dc, &l.bar, flags);

    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    SetBkMode(dc, TRANSPARENT);
    const UNI_TEXTINFO layout = record.caption_layout;
    vz::guarded([&] { return UNI_TEXTOUT(dc, l.text.left, l.text.top, ETO_CLIPPED, &l.text, &layout); });
    RestoreDC(dc, saved);
}

}  // namespace vz::dlg

using namespace vz::dlg;

/* DLG_INIT_FONTS: rebuilds the caption and menu fonts of a dialog for its
 *   language and measures them.
 * Arguments: the dialog.
 * The fonts are the dialog's (deleted with its record). A custom caption is
 *   laid out again in the new caption font.
 * Result: 0 without dialog record; the tooltip's WM_SETFONT result when the
 *   dialog has a tooltip window, else the release of the window's device
 *   context (1). */
VZ_EXPORT uint32_t VZ_CALL DLG_INIT_FONTS(HWND dialog) {
    DLG_RECORD* r = dialog_record(dialog);
    return r ? init_fonts(dialog, r) : 0;
}

/* DLG_DIALOG_SETCAPTION: sets or removes the custom caption.
 * Arguments: the dialog; a counted wide string (count n, then n characters
 *   ending with the terminator; count 0 is the empty caption), or 0 (any
 *   value below 0x10000) to remove it. At most 78 characters are kept.
 * Result: the frame redraw's result (nonzero on success); 0 without dialog
 *   record, after a removal (no redraw is asked for), or when the string
 *   cannot be read (the caption is then unchanged). */
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_SETCAPTION(HWND dialog, const uint16_t* caption) {
    DLG_RECORD* r = dialog_record(dialog);
    return r ? set_caption(dialog, r, caption) : 0;
}

/* DLG_PROC_RTN_NCPAINT: WM_NCPAINT of a dialog with a custom caption: the
 *   system's frame with an empty title, then the caption in the colour of the
 *   window's state.
 * Result: 1; 0 without custom caption (the message goes on). */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_NCPAINT(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return paint_frame(window, message, wparam, lparam);
}

/* DLG_PROC_RTN_NCACTIVATE: WM_NCACTIVATE of a dialog with a custom caption:
 *   the frame for the state wparam names, then the caption in that state's
 *   colour; 1 goes to the result slot.
 * Result: 1; 0 without custom caption. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_NCACTIVATE(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    uint32_t handled = paint_frame(window, message, wparam, lparam);
    if (handled) store_result(window, 1);
    return handled;
}

/* DLG_PROC_RTN_GETTEXT: WM_GETTEXT of a dialog with a custom caption.
 * Arguments: wparam the buffer's size in bytes (in UTF-16 units for a
 *   Unicode window), lparam the buffer.
 * While the system paints the frame the answer is " "; otherwise the caption
 *   in the system code page (as it is for a Unicode window). Only what the
 *   size allows is written (a size of 1 gets the terminator alone, a size of
 *   0 nothing); the bytes (units) copied without terminator go to the result
 *   slot.
 * Result: 1; 0 without custom caption, for a buffer below 0x10000 or one
 *   that cannot be written (the system then answers). */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_GETTEXT(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    DLG_RECORD* r = dialog_record(window);
    if (!r || !(r->flags & DLGF_CAPTION)) return 0;
    void* buffer = reinterpret_cast<void*>(lparam);
    const uint32_t size = uint32_t(wparam);
    if (size && vz::bad_block(buffer, size, IsWindowUnicode(window) ? 2 : 1)) return 0;
    uint32_t copied = 0;
    if (vz::guarded([&] { return (copied = answer_text(window, *r, buffer, size)), 0u; })) return 0;
    store_result(window, copied);
    return 1;
}
