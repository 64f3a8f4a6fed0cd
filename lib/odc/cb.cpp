// Owner-drawn combo box: the ODC_CB_ operations, the face, the drop-down
// list window and its mouse and keys, and the combo's message table.
#include <string.h>

#include <vezare/alp.h>
#include <vezare/img.h>

#include "core/guard.h"
#include "odc/lb_int.h"

namespace vz::odc {

int32_t scrolled_top(const ListArea& l, uint32_t code, uint32_t thumb);
bool focus_key(HWND w, WPARAM key);
WPARAM wheel_key(WPARAM wp);

namespace {

constexpr uint32_t kCombo = bit(ODC_KIND_COMBO);
constexpr uint32_t kMarker = 0xFFFFFFFFu;
constexpr UINT kConfirmed = WM_USER + 112;  // re-render the face and report the choice
constexpr DWORD kDropStyle = WS_POPUP | WS_BORDER | WS_VSCROLL;
constexpr DWORD kDropExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

ODC_CONTROL* combo_of(HWND window) { return lookup(window, kCombo); }

template <class F> int32_t guarded_or(int32_t fail, F&& work) {
    int32_t result = fail;
    if (guarded([&] {
            result = work();
            return 0u;
        }) != 0)
        return fail;
    return result;
}

bool valid_index(const ListArea& l, uint32_t index) { return index < l.count; }

// The current item, or null (also when items went away under it).
const ODC_LIST_ITEM* current(ODC_CONTROL* c) {
    const ComboArea& cb = combo_area(c);
    if (cb.cur_sel < 0 || uint32_t(cb.cur_sel) >= cb.list.count) return nullptr;
    return &cb.list.items[cb.cur_sel];
}

// ---- the drop-down ------------------------------------------------------------------

ODC_CONTROL* record_of_drop(HWND drop) {
    auto* c = reinterpret_cast<ODC_CONTROL*>(GetWindowLongPtrA(drop, GWLP_USERDATA));
    return c && c->magic == ODC_MAGIC && c->kind == ODC_KIND_COMBO ? c : nullptr;
}

uint32_t drop_rows(const ComboArea& cb) {
    uint32_t rows = cb.list.count < cb.max_rows ? cb.list.count : cb.max_rows;
    if (cb.list.count == 0) rows = cb.max_rows;
    return rows ? rows : 1;
}

void render_drop(ODC_CONTROL* c) {
    ComboArea& cb = combo_area(c);
    ListArea& l = cb.list;
    if (!cb.drop_surface) return;
    const bool transparent = c->flags & ODCF_TRANSPARENT;
    const uint32_t back = resolve_color(c->back_color);
    IMG_FILLBMP32(cb.drop_surface, transparent ? 0 : (back | 0xFF000000u));
    const uint32_t pitch = l.item_height ? l.item_height : 1;
    const uint32_t width = cb.drop_width ? cb.drop_width : 1;
    HBITMAP row = IMG_CREATEBMP32(int32_t(width), int32_t(pitch), nullptr);
    HDC rdc = CreateCompatibleDC(nullptr), sdc = CreateCompatibleDC(nullptr);
    if (row && rdc && sdc && l.top < l.count) {
        HGDIOBJ old_r = SelectObject(rdc, row), old_s = SelectObject(sdc, cb.drop_surface);
        SetBkMode(rdc, TRANSPARENT);
        const UNI_TEXTINFO* first = item_info(c, l.items[l.top]);
        const int th = first ? first->height : 0;
        const int ty = int(pitch) - th >= 0 ? (int(pitch) - th) / 2 : 0;
        const RECT clip = {0, 0, LONG(width), LONG(pitch)};
        uint32_t rows = l.count - l.top;
        if (rows > l.rows) rows = l.rows;
        for (uint32_t k = 0; k < rows; ++k) {
            const uint32_t index = l.top + k;
            ODC_LIST_ITEM& item = l.items[index];
            const bool hot = int32_t(index) == cb.hot;
            uint32_t fore, fill;
            if (hot) {
                fore = GetSysColor(COLOR_HIGHLIGHTTEXT);
                fill = GetSysColor(COLOR_HIGHLIGHT);
            } else {
                fore = item.item_text_color != ODC_COLOR_KEEP ? item.item_text_color : ink_of(c);
                fill = item.item_back_color != ODC_COLOR_KEEP ? item.item_back_color
                       : transparent                          ? kMarker
                                                              : back;
            }
            IMG_FILLBMP32(row, fill);
            int x = item.indent + 2;
            IMG_CELL cell;
            bool top_down = false;
            const bool image = item_cell(item, hot, cell, top_down);
            int iy = 0;
            if (image) {
                iy = uint32_t(cell.height) < pitch ? int(pitch - uint32_t(cell.height)) / 2 : 0;
                x += cell.width + 4;
            }
            if (item.text && item_length(item)) {
                SetTextColor(rdc, fore & 0x00FFFFFFu);
                UNI_TEXTOUT(rdc, x, ty, ETO_CLIPPED, &clip, item_info(c, item));
            }
            finish_alpha(row);
            // Blended over the finished row, the image keeps its own alpha
            // where the row is see-through and leaves an opaque row opaque.
            if (image) blend_cell(cell, top_down, row, item.indent + 2, iy);
            BitBlt(sdc, 0, int(k * pitch), int(width), int(pitch), rdc, 0, 0, SRCCOPY);
        }
        SelectObject(rdc, old_r);
        SelectObject(sdc, old_s);
    }
    if (rdc) DeleteDC(rdc);
    if (sdc) DeleteDC(sdc);
    if (row) DeleteObject(row);
    GdiFlush();
}

void redraw_drop(ODC_CONTROL* c) {
    ComboArea& cb = combo_area(c);
    render_drop(c);
    HWND drop = cb.drop_window;
    if (!drop) return;
    if (c->flags & ODCF_TRANSPARENT) {
        RECT r;
        GetClientRect(drop, &r);
        MapWindowPoints(drop, cb.parent_window, reinterpret_cast<POINT*>(&r), 2);
        InvalidateRect(cb.parent_window, &r, TRUE);
    }
    InvalidateRect(drop, nullptr, FALSE);
    UpdateWindow(drop);
}

void drop_scrollbar(HWND drop, const ListArea& l) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = l.count ? int(l.count - 1) : 0;
    si.nPage = l.rows;
    si.nPos = int(l.top);
    SetScrollInfo(drop, SB_VERT, &si, TRUE);
}

// Scrolls the least that shows the hot item: up to it, or down until it is
// the last row shown.
void keep_hot_visible(ListArea& l, int32_t hot) {
    if (hot < 0) return;
    const uint32_t h = uint32_t(hot);
    if (h < l.top) l.top = h;
    else if (h - l.top >= l.rows) l.top = h - l.rows + 1;
    clamp_top(l);
}

// The drop-down's screen rectangle: below the combo, or above it when the
// screen ends below.
RECT drop_rect(HWND combo, const ComboArea& cb) {
    RECT face;
    GetWindowRect(combo, &face);
    RECT r = {0, 0, LONG(cb.drop_width), LONG(drop_rows(cb) * cb.list.item_height)};
    AdjustWindowRectEx(&r, kDropStyle, FALSE, kDropExStyle);
    const LONG w = r.right - r.left, h = r.bottom - r.top;
    RECT out = {face.left, face.bottom + 2, face.left + w, face.bottom + 2 + h};
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoA(MonitorFromWindow(combo, MONITOR_DEFAULTTONEAREST), &mi) && out.bottom > mi.rcWork.bottom &&
        face.top - 2 - h >= mi.rcWork.top) {
        out.top = face.top - 2 - h;
        out.bottom = face.top - 2;
    }
    return out;
}

void open_drop(HWND combo, ODC_CONTROL* c) {
    ComboArea& cb = combo_area(c);
    if (cb.drop_window) return;  // one drop-down at a time
    ListArea& l = cb.list;
    l.top = 0;
    cb.hot = cb.cur_sel >= 0 && uint32_t(cb.cur_sel) < l.count ? cb.cur_sel : (l.count ? 0 : -1);
    cb.drop_width = c->width;
    const RECT r = drop_rect(combo, cb);
    HWND drop = CreateWindowExA(kDropExStyle, ODC_CLASS_DROPDOWN, "", kDropStyle, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, combo, nullptr,
                                reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(combo, GWLP_HINSTANCE)), c);
    if (!drop) return;
    cb.drop_window = drop;
    RECT client;
    GetClientRect(drop, &client);
    l.rows = client.bottom / (l.item_height ? l.item_height : 1);
    if (l.rows == 0) l.rows = 1;
    keep_hot_visible(l, cb.hot);
    render_drop(c);
    drop_scrollbar(drop, l);
    BOOL animate = FALSE;
    SystemParametersInfoA(SPI_GETCOMBOBOXANIMATION, 0, &animate, 0);
    if ((c->flags & ODCF_TRANSPARENT) || !animate) ShowWindow(drop, SW_SHOWNOACTIVATE);
    else AnimateWindow(drop, 150, AW_VER_POSITIVE);
    c->flags |= ODCF_CHECKED;
    SetCapture(drop);
}

void confirm(HWND drop, ODC_CONTROL* c) {
    ComboArea& cb = combo_area(c);
    HWND combo = cb.combo_window;
    cb.cur_sel = cb.hot;
    // A receiver that destroys the combo destroys the drop-down with it.
    if ((c->flags & ODCF_NOTIFY) && !notify(combo, c, CBN_SELCHANGE)) return;
    DestroyWindow(drop);
    SendMessageA(combo, kConfirmed, 0, reinterpret_cast<LPARAM>(combo));
}

// The hot item after a key of the open list (a page for Page Up and Page
// Down, the ends for Home and End), or -1 for another key.
int32_t moved_hot(const ComboArea& cb, WPARAM key) {
    const int64_t count = cb.list.count, page = cb.list.rows ? cb.list.rows : 1;
    int64_t hot = cb.hot < 0 ? -1 : cb.hot;
    switch (key) {
    case VK_UP: hot = hot < 0 ? 0 : hot - 1; break;
    case VK_DOWN: hot = hot + 1; break;
    case VK_PRIOR: hot = hot < 0 ? 0 : hot - page; break;
    case VK_NEXT: hot = hot + page; break;
    case VK_HOME: hot = 0; break;
    case VK_END: hot = count - 1; break;
    default: return -1;
    }
    return int32_t(hot < 0 ? 0 : (hot >= count ? count - 1 : hot));
}

void hot_track(ODC_CONTROL* c, LPARAM lp) {
    ComboArea& cb = combo_area(c);
    if (cb.list.count == 0) return;
    const int y = short(HIWORD(lp));
    if (y < 0) return;
    const uint32_t index = uint32_t(y) / (cb.list.item_height ? cb.list.item_height : 1) + cb.list.top;
    if (index >= cb.list.count || int32_t(index) == cb.hot) return;
    cb.hot = int32_t(index);
    redraw_drop(c);
}

bool in_client(HWND drop, LPARAM lp) {
    RECT r;
    GetClientRect(drop, &r);
    const POINT p = {short(LOWORD(lp)), short(HIWORD(lp))};
    return PtInRect(&r, p);
}

void drop_vscroll(HWND drop, ODC_CONTROL* c, uint32_t code, uint32_t thumb) {
    ListArea& l = combo_area(c).list;
    const int32_t top = scrolled_top(l, code, thumb);
    if (top < 0) return;
    l.top = uint32_t(top);
    SCROLLINFO si = {sizeof si, SIF_POS, 0, 0, 0, top, 0};
    SetScrollInfo(drop, SB_VERT, &si, TRUE);
    redraw_drop(c);
}

void blend_to(ODC_CONTROL* c, HBITMAP surface, HDC dc, const RECT& r) {
    ALP_ALPHABLEND(dc, 0, 0, r.right, r.bottom, surface, 0, 0, r.right, r.bottom, c->opacity);
}

}  // namespace

bool dropdown_message(HWND drop, UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    *result = 0;
    if (message == WM_CREATE) {
        auto* c = static_cast<ODC_CONTROL*>(reinterpret_cast<const CREATESTRUCTA*>(lp)->lpCreateParams);
        SetWindowLongPtrA(drop, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(c));
        if (c) {
            ComboArea& cb = combo_area(c);
            RECT r;
            GetClientRect(drop, &r);
            if (cb.drop_surface) DeleteObject(cb.drop_surface);
            cb.drop_surface = IMG_CREATEBMP32(r.right > 0 ? r.right : 1, r.bottom > 0 ? r.bottom : 1, nullptr);
        }
        return true;
    }
    ODC_CONTROL* c = record_of_drop(drop);
    if (!c) return false;
    ComboArea& cb = combo_area(c);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(drop, &ps)) {
            RECT r;
            GetClientRect(drop, &r);
            if (cb.drop_surface) blend_to(c, cb.drop_surface, dc, r);
            EndPaint(drop, &ps);
        }
        return true;
    }
    case WM_PRINTCLIENT: {
        RECT r;
        GetClientRect(drop, &r);
        if (cb.drop_surface) blend_to(c, cb.drop_surface, reinterpret_cast<HDC>(wp), r);
        return true;
    }
    case WM_ERASEBKGND: *result = 1; return true;
    case WM_MOUSEMOVE:
        if (in_client(drop, lp)) hot_track(c, lp);
        return true;
    case WM_LBUTTONDOWN: {
        if (in_client(drop, lp)) {
            hot_track(c, lp);
            return true;
        }
        RECT r;
        GetClientRect(drop, &r);
        const int x = short(LOWORD(lp)), y = short(HIWORD(lp));
        if (x > r.right && x <= r.right + GetSystemMetrics(SM_CYVSCROLL) && y >= 0 && y < r.bottom) {
            POINT p = {x, y};
            ClientToScreen(drop, &p);
            ReleaseCapture();
            SendMessageA(drop, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(p.x, p.y));
            if (IsWindow(drop)) SetCapture(drop);
        }
        return true;
    }
    case WM_LBUTTONUP:
        if (in_client(drop, lp)) confirm(drop, c);
        else ODC_CB_SHOWDROPDOWN(cb.combo_window, 0);
        return true;
    case WM_KEYDOWN: case WM_SYSKEYDOWN: {
        if (wp == VK_ESCAPE || wp == VK_F4) {
            DestroyWindow(drop);
            return true;
        }
        if (wp == VK_RETURN) {
            confirm(drop, c);
            return true;
        }
        if (cb.list.count == 0) return true;
        const int32_t hot = moved_hot(cb, wp);
        if (hot < 0) return message == WM_KEYDOWN;
        if ((c->flags & ODCF_NOTIFY) && !notify(cb.combo_window, c, EN_VSCROLL)) return true;
        // The keys move the hot item, which Enter chooses; the list follows it.
        cb.hot = hot;
        keep_hot_visible(cb.list, hot);
        drop_scrollbar(drop, cb.list);
        redraw_drop(c);
        return true;
    }
    case WM_VSCROLL:
        drop_vscroll(drop, c, LOWORD(wp), HIWORD(wp));
        return true;
    case WM_SIZE:
        cb.drop_width = LOWORD(lp);
        if (cb.drop_surface) DeleteObject(cb.drop_surface);
        cb.drop_surface = IMG_CREATEBMP32(LOWORD(lp) ? LOWORD(lp) : 1, HIWORD(lp) ? HIWORD(lp) : 1, nullptr);
        redraw_drop(c);
        return true;
    case WM_MOUSEACTIVATE: *result = MA_NOACTIVATE; return true;
    case WM_CLOSE: DestroyWindow(drop); return true;
    case WM_NCDESTROY:
        if (GetCapture() == drop) ReleaseCapture();
        c->flags &= ~ODCF_CHECKED;
        cb.drop_window = nullptr;
        if (cb.drop_surface) DeleteObject(cb.drop_surface);
        cb.drop_surface = nullptr;
        SetWindowLongPtrA(drop, GWLP_USERDATA, 0);
        *result = DefWindowProcA(drop, message, wp, lp);
        return true;
    }
    return false;
}

// ---- the face ----------------------------------------------------------------------------

void render_combo(ODC_CONTROL* c) {
    ComboArea& cb = combo_area(c);
    const bool focused = c->flags & ODCF_FOCUS;
    const bool transparent = c->flags & ODCF_TRANSPARENT;
    const uint32_t back = focused ? GetSysColor(COLOR_HIGHLIGHT) : transparent ? kMarker : resolve_color(c->back_color);
    IMG_FILLBMP32(c->surface, back);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, c->surface);
    SetBkMode(dc, TRANSPARENT);
    const uint32_t pitch = cb.list.item_height;
    // The caller's cell is read before any device context is taken: a cell
    // that went away is no image, and nothing is left behind.
    IMG_CELL image;
    bool has_image = false, top_down = false;
    int image_x = 0, image_y = 0;
    if (ODC_LIST_ITEM* item = const_cast<ODC_LIST_ITEM*>(current(c))) {
        int x = item->indent + 2;
        if (!(cb.ext_style & 1) && item_cell(*item, false, image, top_down)) {
            has_image = true;
            image_x = x;
            image_y = uint32_t(image.height) < pitch ? int(pitch - uint32_t(image.height)) / 2 : 0;
            keep_top_rows(image, top_down, int32_t(pitch));
            if (!(cb.ext_style & 2)) x = item->indent + image.width + 6;
        }
        uint32_t fore = item->item_text_color != ODC_COLOR_KEEP ? item->item_text_color : ink_of(c);
        if (focused) fore = GetSysColor(COLOR_HIGHLIGHTTEXT);
        if (c->flags & ODCF_DISABLED) fore = ink_of(c);
        const UNI_TEXTINFO* info = item_info(c, *item);
        const int th = info ? info->height : 0;
        const int t = th < int(pitch) ? (int(pitch) - th) / 2 : 0;
        const RECT clip = {0, t, LONG(c->width) - 20, LONG(pitch) - t};
        if (item_length(*item)) {
            SetTextColor(dc, fore & 0x00FFFFFFu);
            UNI_TEXTOUT(dc, x, t, ETO_CLIPPED, &clip, info);
        }
    }
    if (HBITMAP arrow = (c->flags & ODCF_PRESSED) ? g_module.arrow_pressed : g_module.arrow) {
        if (HDC adc = CreateCompatibleDC(nullptr)) {
            HGDIOBJ a_old = SelectObject(adc, arrow);
            BITMAP bm = {};
            GetObjectA(arrow, sizeof bm, &bm);
            StretchBlt(dc, int(c->width) - 16, 0, 16, int(c->height), adc, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
            SelectObject(adc, a_old);
            DeleteDC(adc);
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    finish_alpha(c->surface);
    if (has_image) blend_cell(image, top_down, c->surface, image_x, image_y);
}

namespace {

// ---- the combo's own messages ---------------------------------------------------------

LRESULT on_keydown(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM lp) {
    if (focus_key(w, wp)) return 0;
    ComboArea& cb = combo_area(c);
    if (cb.drop_window) {
        PostMessageA(cb.drop_window, WM_KEYDOWN, wp, lp);
        return 0;
    }
    const bool extended = c->flags & ODCF_DEFAULT;
    if ((extended && wp == VK_DOWN) || (!extended && wp == VK_F4)) ODC_CB_SHOWDROPDOWN(w, 1);
    return 0;
}

LRESULT on_mousewheel(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM) { return on_keydown(w, c, wheel_key(wp), 0); }

LRESULT on_lbuttonup(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) {
    if (!take_focus(w, c)) return 0;
    if (!combo_area(c).drop_window) ODC_CB_SHOWDROPDOWN(w, 1);
    return 0;
}

LRESULT on_killfocus(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM lp) {
    if (combo_area(c).drop_window && (ODC_CB_SHOWDROPDOWN(w, 0) < 0 || !alive(w, c))) return 0;
    // Then the step every control takes when it loses the focus.
    for (const Message* m = table_of(c->kind); m && m->message; ++m)
        if (m->message == WM_KILLFOCUS) return m->handler(w, c, wp, lp);
    return 0;
}

LRESULT on_confirmed(HWND w, ODC_CONTROL* c, WPARAM, LPARAM lp) {
    update(w, c);
    if (c->flags & ODCF_NOTIFY)
        SendMessageA(c->notify_window, WM_COMMAND, MAKEWPARAM(c->id, CBN_SELENDOK), lp);
    return 0;
}

#define TXT(lp) reinterpret_cast<const wchar_t*>(lp)
#define IDX uint32_t(wp)
LRESULT m_add(HWND w, ODC_CONTROL*, WPARAM, LPARAM lp) { return ODC_CB_ADDSTRING(w, TXT(lp)); }
LRESULT m_insert(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) { return ODC_CB_INSERTSTRING(w, int32_t(wp), TXT(lp)); }
LRESULT m_insertitem(HWND w, ODC_CONTROL*, WPARAM, LPARAM lp) {
    return ODC_CB_INSERTITEM(w, reinterpret_cast<const ODC_COMBO_ITEM*>(lp));
}
LRESULT m_getitem(HWND w, ODC_CONTROL*, WPARAM, LPARAM lp) {
    return ODC_CB_GETITEM(w, reinterpret_cast<ODC_COMBO_ITEM*>(lp));
}
LRESULT m_setitem(HWND w, ODC_CONTROL*, WPARAM, LPARAM lp) {
    return ODC_CB_SETITEM(w, reinterpret_cast<const ODC_COMBO_ITEM*>(lp));
}
LRESULT m_delete(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CB_DELETESTRING(w, IDX); }
LRESULT m_reset(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_CB_RESETCONTENT(w); }
LRESULT m_initstorage(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CB_INITSTORAGE(w, IDX); }
LRESULT m_count(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_CB_GETCOUNT(w); }
LRESULT m_getcursel(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_CB_GETCURSEL(w); }
LRESULT m_setcursel(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CB_SETCURSEL(w, int32_t(wp)); }
LRESULT m_select(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) { return ODC_CB_SELECTSTRING(w, int32_t(wp), TXT(lp)); }
LRESULT m_find(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) { return ODC_CB_FINDSTRING(w, int32_t(wp), TXT(lp)); }
LRESULT m_findexact(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_CB_FINDSTRINGEXACT(w, int32_t(wp), uint32_t(lp));
}
LRESULT m_gettext(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_CB_GETLBTEXT(w, IDX, reinterpret_cast<wchar_t*>(lp));
}
LRESULT m_textlen(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CB_GETLBTEXTLEN(w, IDX); }
LRESULT m_getdata(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CB_GETITEMDATA(w, IDX); }
LRESULT m_setdata(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) { return ODC_CB_SETITEMDATA(w, IDX, uint32_t(lp)); }
LRESULT m_getimage(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return reinterpret_cast<LRESULT>(ODC_CB_GETITEMIMAGE(w, IDX, uint32_t(lp)));
}
LRESULT m_setimage(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_CB_SETITEMIMAGE(w, IDX, reinterpret_cast<const IMG_CELL* const*>(lp));
}
LRESULT m_getindent(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CB_GETITEMINDENT(w, IDX); }
LRESULT m_setindent(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_CB_SETITEMINDENT(w, IDX, int32_t(lp));
}
LRESULT m_getheight(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_CB_GETITEMHEIGHT(w); }
LRESULT m_setheight(HWND w, ODC_CONTROL*, WPARAM, LPARAM lp) { return ODC_CB_SETITEMHEIGHT(w, uint32_t(lp)); }
LRESULT m_gettop(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_CB_GETTOPINDEX(w); }
LRESULT m_settop(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CB_SETTOPINDEX(w, IDX); }
LRESULT m_getlocale(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_CB_GETLOCALE(w); }
LRESULT m_setlocale(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CB_SETLOCALE(w, IDX); }
LRESULT m_dropped(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_CB_GETDROPPEDSTATE(w); }
LRESULT m_droprect(HWND w, ODC_CONTROL*, WPARAM, LPARAM lp) {
    return ODC_CB_GETDROPPEDCONTROLRECT(w, reinterpret_cast<RECT*>(lp));
}
LRESULT m_getwidth(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_CB_GETDROPPEDWIDTH(w); }
LRESULT m_setwidth(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CB_SETDROPPEDWIDTH(w, IDX); }
LRESULT m_getext(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_CB_GETEXTENDEDUI(w); }
LRESULT m_setext(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CB_SETEXTENDEDUI(w, IDX); }
LRESULT m_getexstyle(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_CB_GETEXTENDEDSTYLE(w); }
LRESULT m_setexstyle(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_CB_SETEXTENDEDSTYLE(w, IDX, uint32_t(lp));
}
LRESULT m_show(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_CB_SHOWDROPDOWN(w, IDX); }
#undef TXT
#undef IDX

}  // namespace

extern const Message kComboOwn[] = {
    {CB_ADDSTRING, m_add},
    {CB_INSERTSTRING, m_insert},
    {WM_USER + 1, m_insertitem},
    {WM_USER + 4, m_getitem},
    {WM_USER + 5, m_setitem},
    {WM_USER + 9, m_getexstyle},
    {WM_USER + 14, m_setexstyle},
    {CB_DELETESTRING, m_delete},
    {CB_RESETCONTENT, m_reset},
    {CB_INITSTORAGE, m_initstorage},
    {CB_GETCOUNT, m_count},
    {CB_GETCURSEL, m_getcursel},
    {CB_SETCURSEL, m_setcursel},
    {CB_SELECTSTRING, m_select},
    {CB_FINDSTRING, m_find},
    {CB_FINDSTRINGEXACT, m_findexact},
    {CB_GETLBTEXT, m_gettext},
    {CB_GETLBTEXTLEN, m_textlen},
    {CB_GETITEMDATA, m_getdata},
    {CB_SETITEMDATA, m_setdata},
    {ODCM_GETITEMIMAGE, m_getimage},
    {ODCM_SETITEMIMAGE, m_setimage},
    {ODCM_GETITEMINDENT, m_getindent},
    {ODCM_SETITEMINDENT, m_setindent},
    {CB_GETITEMHEIGHT, m_getheight},
    {CB_SETITEMHEIGHT, m_setheight},
    {CB_GETTOPINDEX, m_gettop},
    {CB_SETTOPINDEX, m_settop},
    {CB_GETLOCALE, m_getlocale},
    {CB_SETLOCALE, m_setlocale},
    {CB_GETDROPPEDSTATE, m_dropped},
    {CB_GETDROPPEDCONTROLRECT, m_droprect},
    {CB_GETDROPPEDWIDTH, m_getwidth},
    {CB_SETDROPPEDWIDTH, m_setwidth},
    {CB_GETEXTENDEDUI, m_getext},
    {CB_SETEXTENDEDUI, m_setext},
    {CB_SHOWDROPDOWN, m_show},
    {kConfirmed, on_confirmed},
    {WM_KEYDOWN, on_keydown},
    {WM_MOUSEWHEEL, on_mousewheel},
    {WM_LBUTTONUP, on_lbuttonup},
    {WM_KILLFOCUS, on_killfocus},
    {0, nullptr},
};

}  // namespace vz::odc

using namespace vz::odc;
using vz::bad;

/* ODC_CB_ADDSTRING: adds a copy of a text, in order when the combo sorts.
 * Not rendered. Result: the new item's index; -2 for a refused text or
 * window, no storage or a text that cannot be laid out. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_ADDSTRING(HWND window, const wchar_t* text) {
    if (bad(text)) return CB_ERRSPACE;
    ODC_CONTROL* c = combo_of(window);
    if (!c) return CB_ERRSPACE;
    return items_add(window, c, text);
}

/* ODC_CB_INSERTSTRING: inserts a copy of a text at index (below the count;
 * -1 adds). Not rendered. Result: the index; -2 for a refused text, window
 * or index, or no storage. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_INSERTSTRING(HWND window, int32_t index, const wchar_t* text) {
    if (bad(text)) return CB_ERRSPACE;
    if (index == -1) return ODC_CB_ADDSTRING(window, text);
    ODC_CONTROL* c = combo_of(window);
    if (!c || !valid_index(list_area(c), uint32_t(index))) return CB_ERRSPACE;
    return items_insert(c, uint32_t(index), text);
}

namespace vz::odc {
namespace {

void set_described(ODC_LIST_ITEM& item, const ODC_COMBO_ITEM& d, bool inserting) {
    if (d.mask & ODC_CBI_IMAGE) item.image = d.image;
    else if (inserting) item.image = nullptr;
    if (d.mask & ODC_CBI_SELIMAGE) item.selected_image = d.selected_image;
    else if (inserting) item.selected_image = nullptr;
    if (d.mask & ODC_CBI_INDENT) item.indent = d.indent;
    if (d.mask & ODC_CBI_DATA) item.data = d.data;
}

}  // namespace
}  // namespace vz::odc

/* ODC_CB_INSERTITEM: inserts an item described by a record (text required;
 * images, indent and data by the mask) at its index (-1 adds).
 * Result: the new index; -1 for a refused record or text, a missing text
 * bit, a window of another kind or a fault; -2 when it cannot be stored. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_INSERTITEM(HWND window, const ODC_COMBO_ITEM* item) {
    if (bad(item)) return CB_ERR;
    ODC_CONTROL* c = combo_of(window);
    if (!c) return CB_ERR;
    ODC_COMBO_ITEM d;
    if (guarded_or(CB_ERR, [&] { return d = *item, 0; }) != 0) return CB_ERR;
    if (!(d.mask & ODC_CBI_TEXT) || bad(d.text)) return CB_ERR;
    const int32_t i = ODC_CB_INSERTSTRING(window, d.index, d.text);
    if (i < 0) return i;
    set_described(list_area(c).items[i], d, true);
    measure_all(list_area(c));
    return i;
}

/* ODC_CB_GETITEM: fills a record from the item at its index (-1: the current
 * one, written back; 0 when there is none): images, indent and data by the
 * mask; with the text bit and a buffer of at least 2 units, up to size - 1
 * units of the text and a zero. Result: 1; 0 for a refused record, window or
 * index, or a fault. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETITEM(HWND window, ODC_COMBO_ITEM* item) {
    if (bad(item)) return 0;
    ODC_CONTROL* c = combo_of(window);
    if (!c) return 0;
    const ComboArea& cb = combo_area(c);
    return guarded_or(0, [&] {
        int32_t index = item->index;
        if (index == -1) {
            index = cb.cur_sel >= 0 ? cb.cur_sel : 0;
            item->index = index;
        }
        if (!valid_index(cb.list, uint32_t(index))) return 0;
        const ODC_LIST_ITEM& it = cb.list.items[index];
        if (item->mask & ODC_CBI_IMAGE) item->image = it.image;
        if (item->mask & ODC_CBI_SELIMAGE) item->selected_image = it.selected_image;
        if (item->mask & ODC_CBI_INDENT) item->indent = it.indent;
        if (item->mask & ODC_CBI_DATA) item->data = it.data;
        if ((item->mask & ODC_CBI_TEXT) && item->text_max >= 2 && !bad(item->text) &&
            item->text != reinterpret_cast<wchar_t*>(-1))
            copy_item_text(c, uint32_t(index), item->text, uint32_t(item->text_max));
        return 1;
    });
}

/* ODC_CB_SETITEM: changes the item at the record's index: images, indent,
 * data and (text bit) its text. Not rendered. Result: 0; -1 for a refused
 * record, window or index, the text bit with a refused text pointer, a
 * fault or no storage (the item is unchanged). */
VZ_EXPORT int32_t VZ_CALL ODC_CB_SETITEM(HWND window, const ODC_COMBO_ITEM* item) {
    if (bad(item)) return CB_ERR;
    ODC_CONTROL* c = combo_of(window);
    if (!c) return CB_ERR;
    ODC_COMBO_ITEM d;
    if (guarded_or(CB_ERR, [&] { return d = *item, 0; }) != 0) return CB_ERR;
    ListArea& l = list_area(c);
    if (!valid_index(l, uint32_t(d.index))) return CB_ERR;
    ODC_LIST_ITEM& it = l.items[d.index];
    if ((d.mask & ODC_CBI_TEXT) && bad(d.text)) return CB_ERR;  // nothing changes
    if (d.mask & ODC_CBI_TEXT) {
        wchar_t* copy = copy_text(d.text);
        if (!copy) return CB_ERR;
        wchar_t* old = it.text;
        it.text = copy;
        if (!analyse_item(c, it)) {
            it.text = old;
            analyse_item(c, it);
            release(copy);
            return CB_ERR;
        }
        release(old);
        l.ordered = 0;
    }
    set_described(it, d, false);
    measure_all(l);
    return 0;
}

/* ODC_CB_DELETESTRING: removes an item. Result: the new count; -1 for a bad
 * index. A current item beyond the end is forgotten. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_DELETESTRING(HWND window, uint32_t index) {
    ODC_CONTROL* c = combo_of(window);
    if (!c || !valid_index(list_area(c), index)) return CB_ERR;
    items_delete(c, index);
    ComboArea& cb = combo_area(c);
    if (cb.cur_sel >= 0 && uint32_t(cb.cur_sel) >= cb.list.count) cb.cur_sel = -1;
    update(window, c);
    return int32_t(cb.list.count);
}

/* ODC_CB_RESETCONTENT: removes every item and the current one. Result: 0;
 * -1 for a window that is not a combo. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_RESETCONTENT(HWND window) {
    ODC_CONTROL* c = combo_of(window);
    if (!c) return CB_ERR;
    items_clear(c);
    combo_area(c).cur_sel = -1;
    update(window, c);
    return 0;
}

/* ODC_CB_INITSTORAGE: as ODC_LB_INITSTORAGE; the current item is forgotten. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_INITSTORAGE(HWND window, uint32_t capacity) {
    ODC_CONTROL* c = combo_of(window);
    if (!c || !items_init(c, capacity)) return CB_ERRSPACE;
    combo_area(c).cur_sel = -1;
    return int32_t(capacity);
}

/* ODC_CB_GETCOUNT: the number of items; -1 for a window that is not a combo. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETCOUNT(HWND window) {
    ODC_CONTROL* c = combo_of(window);
    return c ? int32_t(list_area(c).count) : CB_ERR;
}

/* ODC_CB_GETCURSEL: the current item, -1 for none or another window. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETCURSEL(HWND window) {
    ODC_CONTROL* c = combo_of(window);
    return c && current(c) ? combo_area(c).cur_sel : CB_ERR;
}

/* ODC_CB_SETCURSEL: makes index the current item (-1: none). Result: the
 * index; -1 for an empty list or an index beyond the items. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_SETCURSEL(HWND window, int32_t index) {
    ODC_CONTROL* c = combo_of(window);
    if (!c || list_area(c).count == 0 || (index != -1 && !valid_index(list_area(c), uint32_t(index)))) return CB_ERR;
    combo_area(c).cur_sel = index;
    update(window, c);
    return index;
}

/* ODC_CB_FINDSTRING: the exact-text search of ODC_LB_FINDSTRING. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_FINDSTRING(HWND window, int32_t start, const wchar_t* text) {
    if (bad(text)) return CB_ERR;
    return find_text_from(combo_of(window), start, text);
}

/* ODC_CB_SELECTSTRING: the exact-text search; the item found becomes the
 * current one. Result: its index, or -1. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_SELECTSTRING(HWND window, int32_t start, const wchar_t* text) {
    const int32_t i = ODC_CB_FINDSTRING(window, start, text);
    if (i < 0) return CB_ERR;
    ODC_CONTROL* c = combo_of(window);
    combo_area(c).cur_sel = i;
    update(window, c);
    return i;
}

/* ODC_CB_FINDSTRINGEXACT: the item-data search of ODC_LB_FINDSTRINGEXACT. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_FINDSTRINGEXACT(HWND window, int32_t start, uint32_t data) {
    return find_data_from(combo_of(window), start, data);
}

/* ODC_CB_GETLBTEXT: copies an item's text and its zero. Result: the length;
 * -1 for a refused buffer, a bad index or a fault. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETLBTEXT(HWND window, uint32_t index, wchar_t* buffer) {
    ODC_CONTROL* c = combo_of(window);
    return c ? copy_item_text(c, index, buffer, 0) : CB_ERR;
}

/* ODC_CB_GETLBTEXT_LEN: at most size - 1 units and a zero. Result: the units
 * copied; -1 for a refused buffer, a size of 0 or a bad index. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETLBTEXT_LEN(HWND window, uint32_t index, wchar_t* buffer, uint32_t size) {
    ODC_CONTROL* c = combo_of(window);
    if (!c || size == 0) return CB_ERR;
    return copy_item_text(c, index, buffer, size);
}

/* ODC_CB_GETLBTEXTLEN: an item's length, or -1. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETLBTEXTLEN(HWND window, uint32_t index) {
    return item_text_length(combo_of(window), index);
}

/* ODC_CB_GETITEMDATA: an item's data, or -1. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETITEMDATA(HWND window, uint32_t index) {
    return item_data(combo_of(window), index);
}

/* ODC_CB_SETITEMDATA: stores an item's data. Result: 0, or -1. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_SETITEMDATA(HWND window, uint32_t index, uint32_t data) {
    return set_item_data(combo_of(window), index, data);
}

/* ODC_CB_GETITEMIMAGE: an item's selected (which nonzero) or normal image
 * cell. Result: the cell (null when none); -1 for a bad index. */
VZ_EXPORT const IMG_CELL* VZ_CALL ODC_CB_GETITEMIMAGE(HWND window, uint32_t index, uint32_t which) {
    return item_image(combo_of(window), index, which);
}

/* ODC_CB_SETITEMIMAGE: an item's normal and selected image cells from a pair
 * of pointers, as ODC_LB_SETITEMIMAGE: -1 keeps one, 0 removes it, another
 * value below 0x10000 is refused (a normal image stored before stays). The
 * cells are not copied. Result: 0; -1 for a refused pair, window or index. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_SETITEMIMAGE(HWND window, uint32_t index, const IMG_CELL* const* pair) {
    if (bad(pair)) return CB_ERR;
    return set_item_image(window, combo_of(window), index, pair);
}

/* ODC_CB_GETITEMINDENT: an item's indent, or -1. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETITEMINDENT(HWND window, uint32_t index) {
    return item_indent(combo_of(window), index);
}

/* ODC_CB_SETITEMINDENT: an item's indent (not rendered). Result: the previous
 * one, or -1. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_SETITEMINDENT(HWND window, uint32_t index, int32_t indent) {
    return set_item_indent(window, combo_of(window), index, indent, false);
}

/* ODC_CB_GETITEMHEIGHT: the row pitch; -1 for a window that is not a combo. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETITEMHEIGHT(HWND window) {
    ODC_CONTROL* c = combo_of(window);
    return c ? int32_t(list_area(c).item_height) : CB_ERR;
}

/* ODC_CB_SETITEMHEIGHT: stores the row pitch (not 0) without a new layout.
 * Result: 0, or -1. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_SETITEMHEIGHT(HWND window, uint32_t height) {
    ODC_CONTROL* c = combo_of(window);
    if (!c || height == 0) return CB_ERR;
    list_area(c).item_height = height;
    return 0;
}

/* ODC_CB_GETTOPINDEX: the first row of the drop-down; -1 for another window. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETTOPINDEX(HWND window) {
    ODC_CONTROL* c = combo_of(window);
    return c ? int32_t(list_area(c).top) : CB_ERR;
}

/* ODC_CB_SETTOPINDEX: changes nothing (the drop-down starts at its top).
 * Result: 0; -1 for a window that is not a combo. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_SETTOPINDEX(HWND window, uint32_t) { return combo_of(window) ? 0 : CB_ERR; }

/* ODC_CB_GETLOCALE / ODC_CB_SETLOCALE: as the list versions. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETLOCALE(HWND window) { return get_locale(combo_of(window)); }
VZ_EXPORT int32_t VZ_CALL ODC_CB_SETLOCALE(HWND window, uint32_t locale) {
    return set_locale(combo_of(window), locale);
}

/* ODC_CB_GETDROPPEDSTATE: 1 while the drop-down is open, else 0; -1 for a
 * window that is not a combo. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETDROPPEDSTATE(HWND window) {
    ODC_CONTROL* c = combo_of(window);
    if (!c) return CB_ERR;
    return (c->flags & ODCF_CHECKED) ? 1 : 0;
}

/* ODC_CB_GETDROPPEDCONTROLRECT: the screen rectangle a drop-down of the
 * combo's maximum rows takes below it. Result: 0; -1 for a refused
 * rectangle or a window that is not a combo. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETDROPPEDCONTROLRECT(HWND window, RECT* rect) {
    if (bad(rect)) return CB_ERR;
    ODC_CONTROL* c = combo_of(window);
    if (!c) return CB_ERR;
    const ComboArea& cb = combo_area(c);
    RECT face;
    GetWindowRect(window, &face);
    const RECT r = {face.left, face.bottom + 2, face.right,
                    LONG(face.bottom + 2 + int32_t(cb.max_rows * cb.list.item_height))};
    return guarded_or(CB_ERR, [&] { return *rect = r, 0; });
}

/* ODC_CB_GETDROPPEDWIDTH: the combo's client width (the drop-down's). */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETDROPPEDWIDTH(HWND window) {
    ODC_CONTROL* c = combo_of(window);
    return c ? int32_t(c->width) : CB_ERR;
}

/* ODC_CB_SETDROPPEDWIDTH: the drop-down is always as wide as the combo: stores
 * nothing. Result: the combo's client width; -1 for another window. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_SETDROPPEDWIDTH(HWND window, uint32_t) {
    ODC_CONTROL* c = combo_of(window);
    return c ? int32_t(c->width) : CB_ERR;
}

/* ODC_CB_GETEXTENDEDUI: 1 when the extended user interface is on (the down
 * arrow opens the list, F4 does not), else 0; -1 for another window. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETEXTENDEDUI(HWND window) {
    ODC_CONTROL* c = combo_of(window);
    if (!c) return CB_ERR;
    return (c->flags & ODCF_DEFAULT) ? 1 : 0;
}

/* ODC_CB_SETEXTENDEDUI: switches the extended user interface. Result: 0; -1
 * for another window. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_SETEXTENDEDUI(HWND window, uint32_t flag) {
    ODC_CONTROL* c = combo_of(window);
    if (!c) return CB_ERR;
    c->flags = flag ? (c->flags | ODCF_DEFAULT) : (c->flags & ~ODCF_DEFAULT);
    return 0;
}

/* ODC_CB_GETEXTENDEDSTYLE: the extended style bits (ODC_CBES_). */
VZ_EXPORT int32_t VZ_CALL ODC_CB_GETEXTENDEDSTYLE(HWND window) {
    ODC_CONTROL* c = combo_of(window);
    return c ? int32_t(combo_area(c).ext_style) : CB_ERR;
}

/* ODC_CB_SETEXTENDEDSTYLE: replaces the bits of mask by those of style.
 * Result: the previous style; -1 for another window. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_SETEXTENDEDSTYLE(HWND window, uint32_t mask, uint32_t style) {
    ODC_CONTROL* c = combo_of(window);
    if (!c) return CB_ERR;
    ComboArea& cb = combo_area(c);
    const uint32_t old = cb.ext_style;
    cb.ext_style = (old & ~mask) | (style & mask);
    update(window, c);
    return int32_t(old);
}

/* ODC_CB_SHOWDROPDOWN: opens (show nonzero) or closes the drop-down list,
 * telling the notify window first (CBN_DROPDOWN, CBN_CLOSEUP). A second
 * opening while one is open shows no second list. Result: 1; -1 for a window
 * that is not a combo, or one that the notification's receiver destroyed. */
VZ_EXPORT int32_t VZ_CALL ODC_CB_SHOWDROPDOWN(HWND window, uint32_t show) {
    ODC_CONTROL* c = combo_of(window);
    if (!c) return CB_ERR;
    ComboArea& cb = combo_area(c);
    if ((c->flags & ODCF_NOTIFY) && !notify(window, c, show ? CBN_DROPDOWN : CBN_CLOSEUP)) return CB_ERR;
    if (show) {
        c->flags |= ODCF_PRESSED;
        update(window, c);
        cb.combo_window = window;
        open_drop(window, c);
        c->flags &= ~ODCF_PRESSED;
        update(window, c);
    } else if (cb.drop_window) {
        DestroyWindow(cb.drop_window);
    }
    return 1;
}

/* ODC_CB_SORT: sorts the items with a caller's comparison (ODT_COMBOBOX
 * blocks). Not rendered. Result: 0; -1 for a null comparison, a window that
 * is not a combo, an empty list, a fault in the comparison or one that
 * destroys the combo or changes its items (the items then stay as they were). */
VZ_EXPORT int32_t VZ_CALL ODC_CB_SORT(HWND window, ODC_COMPARE comparison) {
    ODC_CONTROL* c = combo_of(window);
    if (!c || !comparison || list_area(c).count == 0) return CB_ERR;
    return sort_by(window, c, reinterpret_cast<CompareFn>(comparison), ODT_COMBOBOX) ? 0 : CB_ERR;
}
