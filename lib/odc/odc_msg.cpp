// Owner-drawn controls: the message handlers and the message table of each
// kind; the press, release and key state machine of buttons, check boxes and
// radio buttons; focus and notifications.
#include <vezare/img.h>

#include "odc/odc_int.h"
#include "odc/paint.h"

namespace vz::odc {

namespace {

// ---- every kind -------------------------------------------------------------------

LRESULT on_paint(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    if (HDC dc = BeginPaint(w, &ps)) {
        // BeginPaint hands over only the invalid rectangle, so just that part of the surface is
        // blended; blend_surface renders any pending update first, which is where the render
        // deferred by on_size finally happens.
        blend_surface(c, dc, 0, 0, &ps.rcPaint);
        EndPaint(w, &ps);
    }
    return 0;
}

LRESULT on_printclient(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM lp) {
    // Only a request that includes the client area draws anything; frames drawn by on_ncpaint are
    // not part of this image.
    if (lp & PRF_CLIENT) {
        RECT r = {};
        GetClientRect(w, &r);
        // No part rectangle is passed, so the whole surface goes to the caller's device context;
        // GetClientRect's left and top are zero, so it lands at that context's origin.
        blend_surface(c, reinterpret_cast<HDC>(wp), r.left, r.top);
    }
    return 0;
}

// Nonzero reports the background as erased, so the default erase never paints over the surface
// before WM_PAINT blends it across the client area.
LRESULT on_erasebkgnd(HWND, ODC_CONTROL*, WPARAM, LPARAM) { return 1; }

LRESULT on_size(HWND w, ODC_CONTROL* c, WPARAM, LPARAM lp) {
    // LOWORD and HIWORD of lParam are the new client width and height.
    c->width = LOWORD(lp);
    c->height = HIWORD(lp);
    // The old bitmap is swapped out for null before it is deleted, so c->surface never names a
    // deleted bitmap; blend_surface returns early on a null surface.
    if (HBITMAP old = static_cast<HBITMAP>(InterlockedExchangePointer(reinterpret_cast<void**>(&c->surface), nullptr)))
        DeleteObject(old);
    c->surface = create_surface(c->width, c->height);
    // The new surface is rendered before it is first shown or read, not now:
    // a window being created or laid out may change again before that.
    update_later(w, c);
    return 0;
}

// Lists and combo boxes also lay their rows out again; the combo box keeps a
// second image of its own size.
LRESULT on_size_list(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM lp) {
    c->width = LOWORD(lp);
    c->height = HIWORD(lp);
    // The size is stored before list_layout so the rows are laid out for the new size; on_size
    // stores the same values again.
    list_layout(c);
    if (c->kind == ODC_KIND_COMBO) {
        ComboArea& cb = combo_area(c);
        // Only an existing drop image is replaced, and a zero side becomes 1 so the bitmap is
        // never empty: a 0 by 20 resize gives a 1 by 20 image.
        if (cb.drop_surface) {
            DeleteObject(cb.drop_surface);
            cb.drop_surface =
                IMG_CREATEBMP32(int32_t(c->width ? c->width : 1), int32_t(c->height ? c->height : 1), nullptr);
        }
    }
    // The main surface is then replaced and its render scheduled as for every other kind.
    return on_size(w, c, wp, lp);
}

// A disabled control draws its text and frame in the grey-text colour.
LRESULT on_enable(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM) {
    const uint32_t old = c->flags;
    // A nonzero wParam means enabled. Comparing with the old flags means a repeated enable or
    // disable renders nothing.
    c->flags = wp ? (old & ~ODCF_DISABLED) : (old | ODCF_DISABLED);
    if (c->flags != old) update(w, c);
    return 0;
}

LRESULT on_showwindow(HWND, ODC_CONTROL* c, WPARAM wp, LPARAM) {
    // Only the flag changes, with no render; ODC_MOUSEMOVE's hit test and ODC_FOCUS read this same
    // flag.
    c->flags = wp ? (c->flags | ODCF_VISIBLE) : (c->flags & ~ODCF_VISIBLE);
    return 0;
}

// The platform shows a window created visible only after its creation, and
// SetWindowPos shows and hides without WM_SHOWWINDOW: the flag follows both.
LRESULT on_windowposchanged(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM lp) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
    if (pos->flags & SWP_SHOWWINDOW) c->flags |= ODCF_VISIBLE;
    if (pos->flags & SWP_HIDEWINDOW) c->flags &= ~ODCF_VISIBLE;
    // DefWindowProcA sends WM_SIZE and WM_MOVE from this message; without it, on_size would not
    // run for resizes made through SetWindowPos.
    return DefWindowProcA(w, WM_WINDOWPOSCHANGED, wp, lp);
}

LRESULT on_stylechanged(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) {
    // The style is read back from the window rather than from the message, and translate_style
    // folds it into the flags for this kind.
    const uint32_t style = uint32_t(GetWindowLongA(w, GWL_STYLE));
    c->flags = translate_style(c->kind, c->flags, style, uint32_t(GetWindowLongA(w, GWL_EXSTYLE)));
    // Only list kinds keep a sort order, which is derived again from the new style.
    if (bit(c->kind) & kListKinds) list_area(c).sort_order = sort_order_of(c->kind, style);
    update(w, c);
    return 0;
}

LRESULT on_syscolorchange(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) {
    // Re-renders only when either colour has its top bit set; other colours are left as they were
    // on a system colour change.
    if ((c->text_color | c->back_color) & 0x80000000u) update(w, c);
    return 0;
}

// These handlers pass wParam and lParam on to the exported ODC_CTRL_ functions, which take the
// window handle, so a message and a direct call go through the same code; the record argument is
// unused.
LRESULT on_setredraw(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CTRL_SETREDRAW(w, uint32_t(wp)); }
LRESULT on_setfont(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) {
    return ODC_CTRL_SETFONT(w, reinterpret_cast<HFONT>(wp));
}
// WM_NCDESTROY is the last message a window receives, so the record is released here.
LRESULT on_ncdestroy(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) { return destroy(w, c); }
LRESULT on_setcolor(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_CTRL_SETCOLOR(w, uint32_t(wp), uint32_t(lp));
}
LRESULT on_settext(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_CTRL_SETTEXT(w, uint32_t(wp), reinterpret_cast<const wchar_t*>(lp));
}
LRESULT on_setshape(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_CTRL_SETSHAPE(w, uint32_t(wp), int32_t(lp));
}
LRESULT on_setopacity(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CTRL_SETOPACITY(w, uint32_t(wp)); }
LRESULT on_setsort(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) {
    // The setter's result is dropped; the message always answers 0.
    ODC_CTRL_SETSORT(w, int32_t(wp));
    return 0;
}
LRESULT on_setitemcolor(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_CTRL_SETITEMCOLOR(w, uint32_t(wp), reinterpret_cast<const uint32_t*>(lp));
}
LRESULT on_seteffects(HWND w, ODC_CONTROL*, WPARAM, LPARAM lp) {
    return ODC_CTRL_SETEFFECTS(w, reinterpret_cast<const ODC_EFFECTS*>(lp));
}
LRESULT on_setimage(HWND w, ODC_CONTROL*, WPARAM, LPARAM lp) {
    return ODC_CTRL_SETIMAGE(w, reinterpret_cast<const IMG_CELL*>(lp));
}

LRESULT on_getdlgcode(HWND, ODC_CONTROL* c, WPARAM, LPARAM) {
    // Tells the dialog manager how each kind behaves: push and image buttons as default or
    // non-default buttons for Enter, radio buttons for group arrow keys, and views, lists and
    // combo boxes keep the arrow keys; any other kind answers DLGC_STATIC.
    switch (c->kind) {
    case ODC_KIND_IMAGE_BUTTON: case ODC_KIND_PUSH_BUTTON:
        return (c->flags & ODCF_DEFAULT) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
    case ODC_KIND_RADIO: return DLGC_RADIOBUTTON;
    case ODC_KIND_CHECK: return DLGC_BUTTON | DLGC_WANTCHARS;
    case ODC_KIND_VIEW: return DLGC_WANTARROWS;
    case ODC_KIND_LIST: case ODC_KIND_COMBO: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    return DLGC_STATIC;
}

// ---- focus ---------------------------------------------------------------------------

// Focus-gain code by kind; the loss code follows it.
uint32_t focus_code(uint32_t kind) {
    // The loss code is the gain code plus one: BN_SETFOCUS 6 gives BN_KILLFOCUS 7, LBN_SETFOCUS 4
    // gives 5, CBN_SETFOCUS 3 gives 4.
    switch (kind) {
    case ODC_KIND_LIST: return LBN_SETFOCUS;
    case ODC_KIND_COMBO: return CBN_SETFOCUS;
    }
    return BN_SETFOCUS;
}

}  // namespace

bool take_focus(HWND w, ODC_CONTROL* c) {
    // A focused control needs nothing. Otherwise the parent dialog is asked to move the focus here
    // (lParam 1 means wParam is the window), which also updates its default button.
    if (c->flags & ODCF_FOCUS) return true;
    SendMessageA(GetParent(w), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(w), 1);
    // Handlers run during the send may destroy the control; false tells the caller that w and c
    // must no longer be touched.
    return alive(w, c);
}

namespace {

LRESULT on_setfocus(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) {
    // The flag is set before the render so the focus shows in the new image; the parent is
    // notified only when the control has ODCF_NOTIFY.
    c->flags |= ODCF_FOCUS;
    update(w, c);
    if (c->flags & ODCF_NOTIFY) notify(w, c, focus_code(c->kind));
    return 0;
}

LRESULT on_killfocus(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) {
    // Capture taken by a press or a drag is given up with the focus.
    if (c->flags & ODCF_CAPTURE) {
        c->flags &= ~ODCF_CAPTURE;
        ReleaseCapture();
    }
    // A press in progress ends with the focus: nothing would release it later.
    c->flags &= ~(ODCF_FOCUS | ODCF_PRESSED);
    update(w, c);
    if (c->flags & ODCF_NOTIFY) notify(w, c, focus_code(c->kind) + 1);
    return 0;
}


// ---- buttons, check boxes and radio buttons ----------------------------------------

bool inside(const ODC_CONTROL* c, LPARAM lp) {
    const RECT r = {0, 0, LONG(c->width), LONG(c->height)};
    // The short casts keep negative coordinates from a captured mouse negative: x of -5 arrives as
    // 0xFFFB and stays -5, outside. PtInRect excludes the right and bottom edges.
    const POINT p = {short(LOWORD(lp)), short(HIWORD(lp))};
    return PtInRect(&r, p);
}

// Flips the check state; a checked automatic radio button unchecks the
// other members of its dialog group.
void toggle(HWND w, ODC_CONTROL* c) {
    c->flags ^= ODCF_CHECKED;
    update(w, c);
    // Only a checked automatic radio button touches the others; unchecking one leaves its group as
    // it is.
    if (c->kind != ODC_KIND_RADIO || !(c->flags & ODCF_AUTO) || !(c->flags & ODCF_CHECKED)) return;
    HWND parent = GetParent(w);
    HWND first = nullptr;
    // The walk goes forward through the group and stops on returning to w, or on coming back to
    // the first sibling it visited when it cycles without reaching w. Every other member is sent
    // BM_SETCHECK unchecked.
    for (HWND next = GetNextDlgGroupItem(parent, w, FALSE); next && next != w && next != first;
         next = GetNextDlgGroupItem(parent, next, FALSE)) {
        if (!first) first = next;  // a walk that never comes back stops at its own start
        SendMessageA(next, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

LRESULT on_lbuttondown(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) {
    // Capture is taken at once so the button-up arrives here even if the mouse leaves the control.
    SetCapture(w);
    c->flags |= ODCF_PRESSED | ODCF_CAPTURE;
    // If take_focus reports the control gone, c is not touched again.
    if (!take_focus(w, c)) return 0;
    update(w, c);
    return 0;
}

LRESULT on_mousemove(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM lp) {
    // Only a drag with the left button held matters; capture is taken when the drag did not start
    // with a press here.
    if (!(wp & MK_LBUTTON)) return 0;
    if (!(c->flags & ODCF_CAPTURE)) {
        c->flags |= ODCF_CAPTURE;
        SetCapture(w);
    }
    const uint32_t old = c->flags;
    // The pressed look follows whether the mouse is over the control, rendering only on a change.
    c->flags = inside(c, lp) ? (old | ODCF_PRESSED) : (old & ~ODCF_PRESSED);
    if (c->flags != old) update(w, c);
    return 0;
}

LRESULT on_lbuttonup(HWND w, ODC_CONTROL* c, WPARAM, LPARAM lp) {
    // The hit test is made before the flags are cleared.
    const bool in = inside(c, lp);
    const bool captured = c->flags & ODCF_CAPTURE;
    c->flags &= ~(ODCF_PRESSED | ODCF_CAPTURE);
    if (captured) ReleaseCapture();
    if (in) {
        // A radio button goes through toggle, which also clears its automatic group; the other
        // kinds flip the check and take the default look.
        if (c->kind == ODC_KIND_RADIO) {
            toggle(w, c);
        } else {
            c->flags ^= ODCF_CHECKED;
            c->flags |= ODCF_DEFAULT;
        }
        if (!take_focus(w, c)) return 0;
    }
    update(w, c);
    // BN_CLICKED follows the render; a release outside the control only clears the press.
    if (in) notify(w, c, BN_CLICKED);
    return 0;
}

// Space and Enter both press and release a button from the keyboard.
bool press_key(WPARAM key) { return key == VK_SPACE || key == VK_RETURN; }

LRESULT on_keydown(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM) {
    // Auto-repeated key-downs are ignored once the control shows pressed.
    if (!press_key(wp) || (c->flags & ODCF_PRESSED)) return 0;
    c->flags |= ODCF_PRESSED;
    update(w, c);
    return 0;
}

LRESULT on_keyup(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM) {
    if (!press_key(wp)) return 0;
    // The release clears the press and flips the check in one step; the render after the
    // notification depends on notify's result.
    c->flags = (c->flags & ~ODCF_PRESSED) ^ ODCF_CHECKED;
    if (notify(w, c, BN_CLICKED)) update(w, c);
    return 0;
}

LRESULT on_click_button(HWND w, ODC_CONTROL*, WPARAM, LPARAM) {
    // lParam 0 is the point (0,0), which inside() accepts unless the width or height is zero, so
    // the release counts as a click with focus and BN_CLICKED.
    SendMessageA(w, WM_LBUTTONDOWN, 0, 0);
    SendMessageA(w, WM_LBUTTONUP, 0, 0);
    return 0;
}

LRESULT on_click_check(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) {
    // Unlike a button's click, this only flips the check: no focus change and no BN_CLICKED.
    toggle(w, c);
    return 0;
}

LRESULT on_getcheck(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_CTRL_GETCHECK(w); }
LRESULT on_setcheck(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CTRL_SETCHECK(w, uint32_t(wp)); }
LRESULT on_getstate(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_CTRL_GETSTATE(w); }
LRESULT on_setstate(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CTRL_SETSTATE(w, uint32_t(wp)); }

LRESULT on_setstyle(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM lp) {
    // Bit 0 of wParam sets or clears the default look; a nonzero lParam asks for a render.
    c->flags = (wp & 1) ? (c->flags | ODCF_DEFAULT) : (c->flags & ~ODCF_DEFAULT);
    if (lp) update(w, c);
    return 0;
}

// Frames of push and image buttons in the non-client area.
LRESULT on_ncpaint(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) {
    if (!(c->flags & (ODCF_THIN_FRAME | ODCF_SUNKEN_FRAME))) return 0;
    // A window DC starts at the window's top-left, so the window rectangle is moved to (0,0)
    // before drawing.
    HDC dc = GetWindowDC(w);
    if (!dc) return 0;
    RECT r;
    GetWindowRect(w, &r);
    OffsetRect(&r, -r.left, -r.top);
    // The edge is sunken while pressed and raised otherwise; a default button also gets a
    // one-pixel frame over its outermost pixels, grey when disabled.
    if (c->flags & ODCF_SUNKEN_FRAME) DrawEdge(dc, &r, (c->flags & ODCF_PRESSED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const int frame = (c->flags & ODCF_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWFRAME;
    if (c->flags & ODCF_DEFAULT) FrameRect(dc, &r, GetSysColorBrush(frame));
    ReleaseDC(w, dc);
    return 0;
}

// ---- labels ----------------------------------------------------------------------------

LRESULT on_label_click(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) {
    // Groups share this table but never send click notifications.
    if (c->kind != ODC_KIND_GROUP && (c->flags & ODCF_NOTIFY)) notify(w, c, STN_CLICKED);
    return 0;
}

LRESULT on_label_dblclk(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) {
    if (c->kind != ODC_KIND_GROUP && (c->flags & ODCF_NOTIFY)) notify(w, c, STN_DBLCLK);
    return 0;
}

// ---- view and list -----------------------------------------------------------------------

LRESULT on_nclbuttondown(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM lp) {
    // A click on the non-client area, such as a scroll bar, first moves the focus here; default
    // handling then tracks the click.
    if (!(c->flags & ODCF_FOCUS)) SetFocus(w);
    return DefWindowProcA(w, WM_NCLBUTTONDOWN, wp, lp);
}

// Activates the window without discarding the click.
LRESULT on_mouseactivate(HWND, ODC_CONTROL*, WPARAM, LPARAM) { return MA_ACTIVATE; }

// A click clears the view's selection; a double click selects every line.
LRESULT on_view_lbuttondown(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) {
    TextArea& t = text_area(c);
    // A click clears the selection even when take_focus reports the control gone, but renders only
    // when it is still there.
    t.sel_first = t.sel_last = 0;
    if (take_focus(w, c)) update(w, c);
    return 0;
}

LRESULT on_view_dblclk(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) {
    TextArea& t = text_area(c);
    // Lines count from 1 and 0,0 is the cleared state: five lines give a selection of 1 to 5. An
    // empty view keeps its selection.
    if (t.line_count == 0) return 0;
    t.sel_first = 1;
    t.sel_last = t.line_count;
    update(w, c);
    return 0;
}

// ---- the tables ------------------------------------------------------------------------

#define ODC_COMMON                                                                                     \
    {WM_PAINT, on_paint}, {WM_PRINTCLIENT, on_printclient}, {WM_ERASEBKGND, on_erasebkgnd},          \
        {WM_GETDLGCODE, on_getdlgcode}, {WM_SETREDRAW, on_setredraw}, {WM_NCDESTROY, on_ncdestroy}, \
        {ODCM_SETOPACITY, on_setopacity}, {WM_SHOWWINDOW, on_showwindow},                             \
        {WM_WINDOWPOSCHANGED, on_windowposchanged}, {WM_ENABLE, on_enable}

// Push and image buttons: the only table with WM_NCPAINT and BM_SETSTYLE, so only these kinds draw
// non-client frames and switch the default look. Each table ends with a zero entry.
const Message kButtonTable[] = {  // kinds 1 and 6
    ODC_COMMON,
    {WM_SIZE, on_size},
    {WM_STYLECHANGED, on_stylechanged},
    {WM_SYSCOLORCHANGE, on_syscolorchange},
    {WM_SETFONT, on_setfont},
    {WM_NCPAINT, on_ncpaint},
    {WM_SETFOCUS, on_setfocus},
    {WM_KILLFOCUS, on_killfocus},
    {WM_LBUTTONDOWN, on_lbuttondown},
    {WM_MOUSEMOVE, on_mousemove},
    {WM_LBUTTONUP, on_lbuttonup},
    {WM_KEYDOWN, on_keydown},
    {WM_KEYUP, on_keyup},
    {BM_GETCHECK, on_getcheck},
    {BM_GETSTATE, on_getstate},
    {BM_SETSTATE, on_setstate},
    {BM_SETSTYLE, on_setstyle},
    {WM_USER + 4, on_setstyle},
    {BM_CLICK, on_click_button},
    {BM_SETIMAGE, on_setimage},
    {ODCM_SETCOLOR, on_setcolor},
    {ODCM_SETTEXT, on_settext},
    {ODCM_SETEFFECTS, on_seteffects},
    {0, nullptr},
};

// Check boxes and radio buttons have no WM_MOUSEMOVE entry, so their pressed look does not follow
// a drag, and their BM_CLICK toggles without notifying.
const Message kCheckTable[] = {  // kinds 3 and 4
    ODC_COMMON,
    {WM_SIZE, on_size},
    {WM_STYLECHANGED, on_stylechanged},
    {WM_SYSCOLORCHANGE, on_syscolorchange},
    {WM_SETFONT, on_setfont},
    {WM_SETFOCUS, on_setfocus},
    {WM_KILLFOCUS, on_killfocus},
    {WM_LBUTTONDOWN, on_lbuttondown},
    {WM_LBUTTONUP, on_lbuttonup},
    {WM_KEYDOWN, on_keydown},
    {WM_KEYUP, on_keyup},
    {BM_GETCHECK, on_getcheck},
    {WM_USER, on_getcheck},
    {BM_SETCHECK, on_setcheck},
    {BM_GETSTATE, on_getstate},
    {BM_SETSTATE, on_setstate},
    {BM_CLICK, on_click_check},
    {WM_USER + 5, on_click_check},
    {ODCM_SETCOLOR, on_setcolor},
    {ODCM_SETTEXT, on_settext},
    {0, nullptr},
};

// Labels and groups take no focus or key messages; a click only notifies.
const Message kLabelTable[] = {  // kinds 2 and 5
    ODC_COMMON,
    {WM_SIZE, on_size},
    {WM_STYLECHANGED, on_stylechanged},
    {WM_SYSCOLORCHANGE, on_syscolorchange},
    {WM_SETFONT, on_setfont},
    {WM_LBUTTONDOWN, on_label_click},
    {WM_LBUTTONDBLCLK, on_label_dblclk},
    {ODCM_SETCOLOR, on_setcolor},
    {ODCM_SETTEXT, on_settext},
    {0, nullptr},
};

// The image label takes an image through STM_SETIMAGE and has no font.
const Message kImageLabelTable[] = {  // kind 11
    ODC_COMMON,
    {WM_SIZE, on_size},
    {WM_STYLECHANGED, on_stylechanged},
    {WM_SYSCOLORCHANGE, on_syscolorchange},
    {WM_LBUTTONDOWN, on_label_click},
    {WM_LBUTTONDBLCLK, on_label_dblclk},
    {STM_SETIMAGE, on_setimage},
    {0, nullptr},
};

// The text view is the only kind with scroll, wheel and context-menu handlers.
const Message kViewTable[] = {  // kind 7
    ODC_COMMON,
    {WM_SIZE, on_size},
    {WM_STYLECHANGED, on_stylechanged},
    {WM_SYSCOLORCHANGE, on_syscolorchange},
    {WM_SETFONT, on_setfont},
    {WM_SETFOCUS, on_setfocus},
    {WM_KILLFOCUS, on_killfocus},
    {WM_LBUTTONDOWN, on_view_lbuttondown},
    {WM_LBUTTONDBLCLK, on_view_dblclk},
    {WM_VSCROLL, on_view_vscroll},
    {WM_HSCROLL, on_view_hscroll},
    {WM_KEYDOWN, on_view_keydown},
    {WM_MOUSEWHEEL, on_view_mousewheel},
    {WM_CONTEXTMENU, on_view_contextmenu},
    {WM_NCLBUTTONDOWN, on_nclbuttondown},
    {WM_MOUSEACTIVATE, on_mouseactivate},
    {ODCM_SETCOLOR, on_setcolor},
    {ODCM_SETTEXT, on_settext},
    {0, nullptr},
};

// Shapes take only colour and shape changes beyond the common messages, with no style or
// system-colour handling.
const Message kShapeTable[] = {  // kind 8
    ODC_COMMON,
    {WM_SIZE, on_size},
    {ODCM_SETCOLOR, on_setcolor},
    {ODCM_SETSHAPE, on_setshape},
    {0, nullptr},
};

// The list lays its rows out again on WM_SIZE and has no mouse-button entries of its own.
const Message kListTable[] = {  // kind 10
    ODC_COMMON,
    {WM_SIZE, on_size_list},
    {WM_STYLECHANGED, on_stylechanged},
    {WM_SYSCOLORCHANGE, on_syscolorchange},
    {WM_SETFONT, on_setfont},
    {WM_SETFOCUS, on_setfocus},
    {WM_KILLFOCUS, on_killfocus},
    {WM_NCLBUTTONDOWN, on_nclbuttondown},
    {WM_MOUSEACTIVATE, on_mouseactivate},
    {ODCM_SETCOLOR, on_setcolor},
    {ODCM_SETSORT, on_setsort},
    {ODCM_SETITEMCOLOR, on_setitemcolor},
    {0, nullptr},
};

// Like the list, but without colour setting or the non-client click and activation handling.
const Message kComboTable[] = {  // kind 12
    ODC_COMMON,
    {WM_SIZE, on_size_list},
    {WM_STYLECHANGED, on_stylechanged},
    {WM_SYSCOLORCHANGE, on_syscolorchange},
    {WM_SETFONT, on_setfont},
    {WM_SETFOCUS, on_setfocus},
    {WM_KILLFOCUS, on_killfocus},
    {ODCM_SETSORT, on_setsort},
    {ODCM_SETITEMCOLOR, on_setitemcolor},
    {0, nullptr},
};

#undef ODC_COMMON

}  // namespace

const Message* table_of(uint32_t kind) {
    // Kind 0, kind 9 and any kind above 12 have no table and get null.
    switch (kind) {
    case ODC_KIND_IMAGE_BUTTON: case ODC_KIND_PUSH_BUTTON: return kButtonTable;
    case ODC_KIND_RADIO: case ODC_KIND_CHECK: return kCheckTable;
    case ODC_KIND_LABEL: case ODC_KIND_GROUP: return kLabelTable;
    case ODC_KIND_IMAGE_LABEL: return kImageLabelTable;
    case ODC_KIND_VIEW: return kViewTable;
    case ODC_KIND_SHAPE: return kShapeTable;
    case ODC_KIND_LIST: return kListTable;
    case ODC_KIND_COMBO: return kComboTable;
    }
    return nullptr;
}

}  // namespace vz::odc
