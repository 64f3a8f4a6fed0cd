// Owner-drawn controls: the multi-line text view's scrolling by scroll bar,
// keyboard and wheel, its whole-line selection, the context menu and the
// copy to the clipboard.
#include <string.h>

#include "odc/paint.h"

namespace vz::odc {

namespace {

// The command ids are returned through TPM_RETURNCMD, where 0 means the menu was dismissed, so
// both must be nonzero.
constexpr uint32_t kCmdSelectAll = 1, kCmdCopy = 2;
// Used only as string ids passed to LoadStringA.
constexpr uint32_t kShellSelectAll = 4171, kShellCopy = 4145;

int32_t at_least_0(int32_t v) { return v < 0 ? 0 : v; }
int32_t smaller(int32_t a, int32_t b) { return a < b ? a : b; }

// False when the control is gone after the notification.
bool notify_scroll(HWND w, ODC_CONTROL* c) { return !(c->flags & ODCF_NOTIFY) || notify(w, c, EN_VSCROLL); }

// Only the position changes; TRUE redraws the bar.
void set_pos(HWND w, int bar, int32_t pos) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(w, bar, &si, TRUE);
}

// A target of -1 leaves everything as it is; otherwise top_line changes before update repaints.
void vscroll(HWND w, ODC_CONTROL* c, uint32_t code, uint32_t thumb) {
    const int32_t top = view_vscroll_target(c, code, thumb);
    if (top < 0) return;
    text_area(c).top_line = uint32_t(top);
    set_pos(w, SB_VERT, top);
    update(w, c);
}

// The menu entry texts come from the system's shell module where it is
// loaded; otherwise the view's own.
void entry_text(UINT id, const char* fallback, char* text) {
    text[0] = 0;
    if (HMODULE shell = GetModuleHandleA("SHELL32.DLL")) LoadStringA(shell, id, text, 260);
    // Both copies fit the 261-character buffers that the menu passes in.
    if (!text[0]) lstrcpynA(text, fallback, 261);
}

}  // namespace

// With 50 lines, 10 rows and top 38, a line down gives 39 because 39 <= 40, and a page down gives
// min(48, 40) = 40. With fewer lines than rows, a page down gives 0. The thumb keeps only its low
// 16 bits.
int32_t view_vscroll_target(const ODC_CONTROL* c, uint32_t code, uint32_t thumb) {
    const TextArea& t = text_area(const_cast<ODC_CONTROL*>(c));
    const int32_t top = int32_t(t.top_line), rows = int32_t(t.lines_per_page), count = int32_t(t.line_count);
    switch (code) {
    case SB_LINEUP: return top == 0 ? -1 : top - 1;
    case SB_LINEDOWN: return top + 1 <= count - rows ? top + 1 : -1;
    case SB_PAGEUP: return at_least_0(top - rows);
    case SB_PAGEDOWN: return at_least_0(smaller(top + rows, count - rows));
    case SB_THUMBPOSITION: case SB_THUMBTRACK: return int32_t(thumb & 0xFFFF);
    case SB_TOP: return 0;
    case SB_BOTTOM: return at_least_0(count - rows);
    }
    return -1;
}

// One step is an eighth of the view's width: with width 160, widest 500 and offset 300, a line
// right gives 320 and a page right gives min(460, 340) = 340.
int32_t view_hscroll_target(const ODC_CONTROL* c, uint32_t code, uint32_t thumb) {
    const TextArea& t = text_area(const_cast<ODC_CONTROL*>(c));
    const int32_t off = t.h_offset, w = int32_t(t.view_width), widest = int32_t(t.widest);
    switch (code) {
    case SB_LINELEFT: return off == 0 ? -1 : at_least_0(off - w / 8);
    case SB_LINERIGHT: return at_least_0(smaller(off + w / 8, widest - w));
    case SB_PAGELEFT: return off == 0 ? -1 : at_least_0(off - w);
    case SB_PAGERIGHT: return at_least_0(smaller(off + w, widest - w));
    case SB_THUMBPOSITION: case SB_THUMBTRACK: return int32_t(thumb & 0xFFFF);
    case SB_LEFT: return 0;
    case SB_RIGHT: return at_least_0(widest - w);
    }
    return -1;
}

void view_select_all(ODC_CONTROL* c) {
    TextArea& t = text_area(c);
    if (t.line_count == 0) return;
    // Selection bounds are 1-based, so selecting everything spans 1 to line_count.
    t.sel_first = 1;
    t.sel_last = t.line_count;
}

wchar_t* view_selected_text(ODC_CONTROL* c, uint32_t* units) {
    *units = 0;
    const TextArea& t = text_area(c);
    if (!t.sel_first || !t.lines || t.sel_first > t.sel_last) return nullptr;
    // A selection past the last line is clamped to it.
    const uint32_t last = t.sel_last < t.line_count ? t.sel_last : t.line_count;
    if (t.sel_first > last) return nullptr;
    // Two walks from the first selected line: one to size the text, one to copy it.
    const LineCursor first = line_cursor(t.lines, t.line_count, t.sel_first - 1);
    uint64_t total = 0;
    LineCursor line = first;
    // Each line adds 2 units for CR LF; the limit keeps the byte size in range.
    for (uint32_t i = t.sel_first - 1; i < last; ++i, line.next()) total += line.length() + 2;
    if (total >= 0x3FFFFFFFu) return nullptr;
    // One unit beyond total holds the terminating zero.
    auto* text = static_cast<wchar_t*>(alloc_zero(size_t(total + 1) * sizeof(wchar_t)));
    if (!text) return nullptr;
    wchar_t* out = text;
    line = first;
    for (uint32_t i = t.sel_first - 1; i < last; ++i, line.next()) {
        memcpy(out, line.text(), line.length() * sizeof(wchar_t));
        out += line.length();
        *out++ = L'\r';
        *out++ = L'\n';
    }
    *units = uint32_t(total);
    return text;
}

bool view_copy(HWND window, ODC_CONTROL* c) {
    uint32_t units = 0;
    wchar_t* text = view_selected_text(c, &units);
    if (!text) return false;
    bool done = false;
    // The byte count includes the terminating zero.
    const size_t bytes = (units + 1) * sizeof(wchar_t);
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes)) {
        if (void* p = GlobalLock(block)) {
            memcpy(p, text, bytes);
            GlobalUnlock(block);
            if (OpenClipboard(window)) {
                EmptyClipboard();
                // On success the clipboard owns the block, so it is freed only on failure.
                done = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
                CloseClipboard();
            }
        }
        if (!done) GlobalFree(block);  // the clipboard did not take it
    }
    // The heap copy is released on every path once it exists.
    release(text);
    return done;
}

LRESULT on_view_vscroll(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM) {
    const uint32_t code = LOWORD(wp);
    if (code > SB_BOTTOM) return 0;  // the end of a scroll, not a scroll
    vscroll(w, c, code, HIWORD(wp));
    notify_scroll(w, c);
    return 0;
}

LRESULT on_view_hscroll(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM) {
    const int32_t off = view_hscroll_target(c, LOWORD(wp), HIWORD(wp));
    if (off < 0) return 0;
    text_area(c).h_offset = off;
    set_pos(w, SB_HORZ, off);
    update(w, c);
    return 0;
}

LRESULT on_view_keydown(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM) {
    HWND parent = GetParent(w);
    switch (wp) {
    case VK_TAB:
        // Tab moves focus backwards with Shift held; Left and Right also move focus, so the arrows
        // never scroll horizontally.
        if (HWND next = GetNextDlgTabItem(parent, w, GetKeyState(VK_SHIFT) < 0)) SetFocus(next);
        return 0;
    case VK_RIGHT: case VK_LEFT:
        if (HWND next = GetNextDlgTabItem(parent, w, wp == VK_LEFT)) SetFocus(next);
        return 0;
    }
    // Control+A selects every line, Control+C copies the selection.
    if (GetKeyState(VK_CONTROL) < 0 && (wp == 'A' || wp == 'C')) {
        if (wp == 'A') {
            view_select_all(c);
            update(w, c);
        } else {
            view_copy(w, c);
        }
        return 0;
    }
    // The scroll keys act only when the window has a scroll-bar style.
    if (!(GetWindowLongA(w, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL))) return 0;
    uint32_t code;
    switch (wp) {
    case VK_DOWN: code = SB_LINEDOWN; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return 0;
    }
    // Here the notification comes before the scroll, and a control gone after it is not scrolled.
    if (notify_scroll(w, c)) vscroll(w, c, code, 0);
    return 0;
}

LRESULT on_view_mousewheel(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM lp) {
    // Holding the middle button turns a wheel step into a page; the sign of the high word gives
    // the direction, and each message moves one step whatever the delta.
    const bool page = LOWORD(wp) & MK_MBUTTON;
    const bool down = short(HIWORD(wp)) < 0;
    const WPARAM key = page ? (down ? VK_NEXT : VK_PRIOR) : (down ? VK_DOWN : VK_UP);
    return on_view_keydown(w, c, key, lp);
}

LRESULT on_view_contextmenu(HWND w, ODC_CONTROL* c, WPARAM, LPARAM lp) {
    SetFocus(w);
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    char select_text[261], copy_text[261];
    entry_text(kShellSelectAll, "Select &All", select_text);
    entry_text(kShellCopy, "&Copy", copy_text);
    const TextArea& t = text_area(c);
    AppendMenuA(menu, MF_STRING, kCmdSelectAll, select_text);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // Copy is greyed when nothing is selected.
    AppendMenuA(menu, MF_STRING | (t.sel_first ? 0u : MF_GRAYED), kCmdCopy, copy_text);
    // The coordinates are signed, because a screen point can be negative on multi-monitor
    // desktops.
    POINT at = {short(LOWORD(lp)), short(HIWORD(lp))};
    if (lp == -1) {
        // From the keyboard: at the view's top left rather than off screen.
        at = {0, 0};
        ClientToScreen(w, &at);
    }
    // With TPM_RETURNCMD the chosen id comes back instead of a WM_COMMAND; a dismissal returns 0,
    // which matches neither command.
    const uint32_t cmd = uint32_t(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y,
                                                   w, nullptr));
    DestroyMenu(menu);
    if (cmd == kCmdSelectAll) {
        view_select_all(c);
        update(w, c);
    } else if (cmd == kCmdCopy) {
        view_copy(w, c);
    }
    return 0;
}

}  // namespace vz::odc
