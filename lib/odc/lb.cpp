// Owner-drawn list box: the ODC_LB_ operations, its mouse, keyboard and
// scrolling, and the message table that maps the list-box messages onto them.
#include <string.h>

#include "core/guard.h"
#include "odc/lb_int.h"

namespace vz::odc {

namespace {

constexpr uint32_t kList = bit(ODC_KIND_LIST);

ODC_CONTROL* list_of(HWND window) { return lookup(window, kList); }

// Runs work under a fault frame; a fault gives fail instead.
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

// ---- scrolling ---------------------------------------------------------------------

int32_t clamp0(int64_t v) { return v < 0 ? 0 : int32_t(v); }

}  // namespace

// New top of a list for a vertical scroll code; also the combo's drop-down.
int32_t scrolled_top(const ListArea& l, uint32_t code, uint32_t thumb) {
    const int64_t top = l.top, rows = l.rows, count = l.count;
    switch (code) {
    case SB_LINEUP: return clamp0(top ? top - 1 : 0);
    case SB_LINEDOWN: return clamp0(top + 1 <= count - rows ? top + 1 : top);
    case SB_PAGEUP: return clamp0(top - rows);
    case SB_PAGEDOWN: return clamp0(top + rows < count - rows ? top + rows : count - rows);
    case SB_THUMBPOSITION: case SB_THUMBTRACK:  // within the items as well
        return clamp0(int64_t(thumb) < count - rows ? int64_t(thumb) : count - rows);
    case SB_TOP: return 0;
    case SB_BOTTOM: return clamp0(count - rows);
    }
    return -1;  // nothing to do
}

namespace {

LRESULT on_vscroll(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM) {
    ListArea& l = list_area(c);
    const int32_t top = scrolled_top(l, LOWORD(wp), HIWORD(wp));
    if (top < 0) return 0;
    l.top = uint32_t(top);
    SCROLLINFO si = {sizeof si, SIF_POS, 0, 0, 0, top, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    update(w, c);
    return 0;
}

LRESULT on_hscroll(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM) {
    ListArea& l = list_area(c);
    const int64_t off = l.h_offset, width = l.view_width, widest = l.widest;
    int64_t to;
    switch (LOWORD(wp)) {
    case SB_LINELEFT: if (off == 0) return 0; to = off - width / 8; break;
    case SB_LINERIGHT: to = off + width / 8 < widest - width ? off + width / 8 : widest - width; break;
    case SB_PAGELEFT: if (off == 0) return 0; to = off - width; break;
    case SB_PAGERIGHT: to = off + width < widest - width ? off + width : widest - width; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: to = HIWORD(wp); break;
    case SB_LEFT: to = 0; break;
    case SB_RIGHT: to = widest - width; break;
    default: return 0;
    }
    l.h_offset = clamp0(to);
    SCROLLINFO si = {sizeof si, SIF_POS, 0, 0, 0, l.h_offset, 0};
    SetScrollInfo(w, SB_HORZ, &si, TRUE);
    update(w, c);
    return 0;
}

}  // namespace

// Tab, left and right move the focus between the dialog's tab stops. True
// when key was one of them.
bool focus_key(HWND w, WPARAM key) {
    if (key != VK_TAB && key != VK_LEFT && key != VK_RIGHT) return false;
    const bool back = key == VK_LEFT || (key == VK_TAB && GetKeyState(VK_SHIFT) < 0);
    if (HWND next = GetNextDlgTabItem(GetParent(w), w, back)) SetFocus(next);
    return true;
}

namespace {

LRESULT on_keydown(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM) {
    if (focus_key(w, wp)) return 0;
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
    if ((c->flags & ODCF_NOTIFY) && !notify(w, c, EN_VSCROLL)) return 0;
    return on_vscroll(w, c, code, 0);
}

}  // namespace

// The wheel as keys: a page with the middle button held, else a line.
WPARAM wheel_key(WPARAM wp) {
    const bool down = short(HIWORD(wp)) < 0;
    if (LOWORD(wp) & MK_MBUTTON) return down ? VK_NEXT : VK_PRIOR;
    return down ? VK_DOWN : VK_UP;
}

namespace {

LRESULT on_mousewheel(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) {
    SendMessageA(w, WM_KEYDOWN, wheel_key(wp), 0);
    return 0;
}

LRESULT on_lbuttondown(HWND w, ODC_CONTROL* c, WPARAM, LPARAM lp) {
    if (!take_focus(w, c)) return 0;
    ListArea& l = list_area(c);
    if ((c->flags & ODCF_NOSEL) || !l.items) return 0;
    int32_t y = lp < 0 ? 0 : int32_t(HIWORD(lp));
    if (c->height && y > int32_t(c->height) - 1) y = int32_t(c->height) - 1;
    const uint32_t index = uint32_t(y) / (l.item_height ? l.item_height : 1) + l.top;
    if (index < l.count) {
        if (c->flags & ODCF_MULTISEL) ODC_LB_SETSEL(w, !(l.items[index].state & 1), index);
        else ODC_LB_SETCURSEL(w, index);
    }
    if (!take_focus(w, c)) return 0;
    update(w, c);
    if (c->flags & ODCF_NOTIFY) notify(w, c, LBN_SELCHANGE);
    return 0;
}

LRESULT on_lbuttondblclk(HWND w, ODC_CONTROL* c, WPARAM, LPARAM) {
    if (!(c->flags & ODCF_NOSEL) && (c->flags & ODCF_NOTIFY)) notify(w, c, LBN_DBLCLK);
    return 0;
}

// ---- messages onto operations --------------------------------------------------------

#define TXT(lp) reinterpret_cast<const wchar_t*>(lp)
LRESULT m_add(HWND w, ODC_CONTROL*, WPARAM, LPARAM lp) { return ODC_LB_ADDSTRING(w, TXT(lp)); }
LRESULT m_insert(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) { return ODC_LB_INSERTSTRING(w, int32_t(wp), TXT(lp)); }
LRESULT m_delete(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_LB_DELETESTRING(w, uint32_t(wp)); }
LRESULT m_reset(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_LB_RESETCONTENT(w), 0; }
LRESULT m_initstorage(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_LB_INITSTORAGE(w, uint32_t(wp)); }
LRESULT m_count(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_LB_GETCOUNT(w); }
LRESULT m_gettext(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_LB_GETTEXT(w, uint32_t(wp), reinterpret_cast<wchar_t*>(lp));
}
LRESULT m_textlen(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_LB_GETTEXTLEN(w, uint32_t(wp)); }
LRESULT m_getdata(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_LB_GETITEMDATA(w, uint32_t(wp)); }
LRESULT m_setdata(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_LB_SETITEMDATA(w, uint32_t(wp), uint32_t(lp));
}
LRESULT m_getheight(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_LB_GETITEMHEIGHT(w); }
LRESULT m_setheight(HWND w, ODC_CONTROL*, WPARAM, LPARAM lp) { return ODC_LB_SETITEMHEIGHT(w, uint32_t(lp)); }
LRESULT m_itemrect(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_LB_GETITEMRECT(w, uint32_t(wp), reinterpret_cast<RECT*>(lp));
}
LRESULT m_getimage(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return reinterpret_cast<LRESULT>(ODC_LB_GETITEMIMAGE(w, uint32_t(wp), uint32_t(lp)));
}
LRESULT m_setimage(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_LB_SETITEMIMAGE(w, uint32_t(wp), reinterpret_cast<const IMG_CELL* const*>(lp));
}
LRESULT m_getindent(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_LB_GETITEMINDENT(w, uint32_t(wp)); }
LRESULT m_setindent(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_LB_SETITEMINDENT(w, uint32_t(wp), int32_t(lp));
}
LRESULT m_gettop(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_LB_GETTOPINDEX(w); }
LRESULT m_settop(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_LB_SETTOPINDEX(w, uint32_t(wp)); }
LRESULT m_getcursel(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_LB_GETCURSEL(w); }
LRESULT m_setcursel(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_LB_SETCURSEL(w, uint32_t(wp)); }
LRESULT m_getsel(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_LB_GETSEL(w, uint32_t(wp)); }
LRESULT m_setsel(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) { return ODC_LB_SETSEL(w, uint32_t(wp), uint32_t(lp)); }
LRESULT m_selcount(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_LB_GETSELCOUNT(w); }
LRESULT m_selitems(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_LB_GETSELITEMS(w, uint32_t(wp), reinterpret_cast<int32_t*>(lp));
}
LRESULT m_selrange(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_LB_SELITEMRANGEEX(w, uint32_t(wp), uint32_t(lp));
}
LRESULT m_find(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) { return ODC_LB_FINDSTRING(w, int32_t(wp), TXT(lp)); }
LRESULT m_findexact(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) {
    return ODC_LB_FINDSTRINGEXACT(w, int32_t(wp), uint32_t(lp));
}
LRESULT m_select(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM lp) { return ODC_LB_SELECTSTRING(w, int32_t(wp), TXT(lp)); }
LRESULT m_getlocale(HWND w, ODC_CONTROL*, WPARAM, LPARAM) { return ODC_LB_GETLOCALE(w); }
LRESULT m_setlocale(HWND w, ODC_CONTROL*, WPARAM wp, LPARAM) { return ODC_LB_SETLOCALE(w, uint32_t(wp)); }
#undef TXT

const Message kListOwn[] = {
    {LB_ADDSTRING, m_add},
    {LB_INSERTSTRING, m_insert},
    {LB_DELETESTRING, m_delete},
    {LB_RESETCONTENT, m_reset},
    {LB_INITSTORAGE, m_initstorage},
    {LB_GETCOUNT, m_count},
    {LB_GETTEXT, m_gettext},
    {LB_GETTEXTLEN, m_textlen},
    {LB_GETITEMDATA, m_getdata},
    {LB_SETITEMDATA, m_setdata},
    {LB_GETITEMHEIGHT, m_getheight},
    {LB_SETITEMHEIGHT, m_setheight},
    {LB_GETITEMRECT, m_itemrect},
    {ODCM_GETITEMIMAGE, m_getimage},
    {ODCM_SETITEMIMAGE, m_setimage},
    {ODCM_GETITEMINDENT, m_getindent},
    {ODCM_SETITEMINDENT, m_setindent},
    {LB_GETTOPINDEX, m_gettop},
    {LB_SETTOPINDEX, m_settop},
    {LB_GETCURSEL, m_getcursel},
    {LB_SETCURSEL, m_setcursel},
    {LB_GETSEL, m_getsel},
    {LB_SETSEL, m_setsel},
    {LB_GETSELCOUNT, m_selcount},
    {LB_GETSELITEMS, m_selitems},
    {LB_SELITEMRANGEEX, m_selrange},
    {LB_FINDSTRING, m_find},
    {LB_FINDSTRINGEXACT, m_findexact},
    {LB_SELECTSTRING, m_select},
    {LB_GETLOCALE, m_getlocale},
    {LB_SETLOCALE, m_setlocale},
    {WM_LBUTTONDOWN, on_lbuttondown},
    {WM_LBUTTONDBLCLK, on_lbuttondblclk},
    {WM_KEYDOWN, on_keydown},
    {WM_MOUSEWHEEL, on_mousewheel},
    {WM_VSCROLL, on_vscroll},
    {WM_HSCROLL, on_hscroll},
    {0, nullptr},
};

}  // namespace

extern const Message kComboOwn[];

const Message* own_table(uint32_t kind) {
    if (kind == ODC_KIND_LIST) return kListOwn;
    if (kind == ODC_KIND_COMBO) return kComboOwn;
    return nullptr;
}

}  // namespace vz::odc

using namespace vz::odc;
using vz::bad;

/* ODC_LB_ADDSTRING: adds a copy of a text; a sorted list puts it in order.
 * Result: the new item's index in a sorted list, the new count in an
 *   unsorted one; -2 for a refused text or window, no storage, a text of
 *   more than 65535 units or one that cannot be laid out. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_ADDSTRING(HWND window, const wchar_t* text) {
    if (bad(text)) return LB_ERRSPACE;
    ODC_CONTROL* c = find_record(window, bit(ODC_KIND_LIST));  // waiting adds stay waiting
    if (!c) return LB_ERRSPACE;
    const int32_t r = items_add(window, c, text);
    if (r < 0) return r;
    update_later(window, c);  // one render for a run of adds, before the next paint
    return list_area(c).sort_order ? r : int32_t(list_area(c).count);
}

/* ODC_LB_INSERTSTRING: inserts a copy of a text at index (below the count;
 * -1 adds). Never sorted. Result: the new count; -2 for a bad index, a
 * refused text or window, or no storage. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_INSERTSTRING(HWND window, int32_t index, const wchar_t* text) {
    if (index == -1) return ODC_LB_ADDSTRING(window, text);
    if (bad(text)) return LB_ERRSPACE;
    ODC_CONTROL* c = list_of(window);
    if (!c || !valid_index(list_area(c), uint32_t(index))) return LB_ERRSPACE;
    const int32_t r = items_insert(c, uint32_t(index), text);
    if (r < 0) return r;
    update_later(window, c);
    return int32_t(list_area(c).count);
}

/* ODC_LB_DELETESTRING: removes an item. Result: the new count; -1 for a bad
 * index or window. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_DELETESTRING(HWND window, uint32_t index) {
    ODC_CONTROL* c = list_of(window);
    if (!c || !valid_index(list_area(c), index)) return LB_ERR;
    items_delete(c, index);
    update(window, c);
    return int32_t(list_area(c).count);
}

/* ODC_LB_RESETCONTENT: removes every item; the array stays. */
VZ_EXPORT void VZ_CALL ODC_LB_RESETCONTENT(HWND window) {
    ODC_CONTROL* c = list_of(window);
    if (!c) return;
    items_clear(c);
    update(window, c);
}

/* ODC_LB_INITSTORAGE: discards every item and installs an empty array for
 * capacity items (none for 0). Result: the capacity; -2 for a window that is
 * not a list or no storage (nothing changes then). */
VZ_EXPORT int32_t VZ_CALL ODC_LB_INITSTORAGE(HWND window, uint32_t capacity) {
    ODC_CONTROL* c = list_of(window);
    if (!c || !items_init(c, capacity)) return LB_ERRSPACE;
    return int32_t(capacity);
}

/* ODC_LB_GETCOUNT: the number of items; 0 for a window that is not a list. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_GETCOUNT(HWND window) {
    ODC_CONTROL* c = list_of(window);
    return c ? int32_t(list_area(c).count) : 0;
}

namespace vz::odc {

int32_t copy_item_text(ODC_CONTROL* c, uint32_t index, wchar_t* buffer, uint32_t limit) {
    const ListArea& l = list_area(c);
    if (bad(buffer) || !valid_index(l, index) || !l.items[index].text) return LB_ERR;
    const ODC_LIST_ITEM& item = l.items[index];
    uint32_t n = item_length(item);
    if (limit && n > limit - 1) n = limit - 1;
    return guarded_or(LB_ERR, [&] {
        memcpy(buffer, item_chars(item), size_t(n) * 2);
        buffer[n] = 0;
        return int32_t(n);
    });
}

int32_t item_text_length(ODC_CONTROL* c, uint32_t index) {
    if (!c || !valid_index(list_area(c), index) || !list_area(c).items[index].text) return LB_ERR;
    return int32_t(item_length(list_area(c).items[index]));
}

int32_t item_data(ODC_CONTROL* c, uint32_t index) {
    if (!c || !valid_index(list_area(c), index)) return LB_ERR;
    return int32_t(list_area(c).items[index].data);
}

int32_t set_item_data(ODC_CONTROL* c, uint32_t index, uint32_t data) {
    if (!c || !valid_index(list_area(c), index)) return LB_ERR;
    list_area(c).items[index].data = data;
    return 0;
}

const IMG_CELL* item_image(ODC_CONTROL* c, uint32_t index, uint32_t which) {
    if (!c || !valid_index(list_area(c), index)) return reinterpret_cast<const IMG_CELL*>(-1);
    const ODC_LIST_ITEM& item = list_area(c).items[index];
    return which ? item.selected_image : item.image;
}

int32_t set_item_image(HWND window, ODC_CONTROL* c, uint32_t index, const IMG_CELL* const* pair) {
    if (bad(pair) || !c || !valid_index(list_area(c), index)) return LB_ERR;
    const IMG_CELL* cells[2];
    if (guarded_or(LB_ERR, [&] { return cells[0] = pair[0], cells[1] = pair[1], 0; }) != 0) return LB_ERR;
    ODC_LIST_ITEM& item = list_area(c).items[index];
    const IMG_CELL* keep = reinterpret_cast<const IMG_CELL*>(-1);
    for (int k = 0; k < 2; ++k) {
        if (cells[k] == keep) continue;
        if (cells[k] && bad(cells[k])) {
            if (k == 1) update(window, c);
            return LB_ERR;
        }
        (k ? item.selected_image : item.image) = cells[k];
        measure_all(list_area(c));
    }
    update(window, c);
    return 0;
}

int32_t item_indent(ODC_CONTROL* c, uint32_t index) {
    if (!c || !valid_index(list_area(c), index)) return LB_ERR;
    return list_area(c).items[index].indent;
}

int32_t set_item_indent(HWND window, ODC_CONTROL* c, uint32_t index, int32_t indent, bool render) {
    if (!c || !valid_index(list_area(c), index)) return LB_ERR;
    const int32_t old = list_area(c).items[index].indent;
    list_area(c).items[index].indent = indent;
    measure_all(list_area(c));
    if (render) update(window, c);
    return old;
}

int32_t find_text_from(ODC_CONTROL* c, int32_t start, const wchar_t* text) {
    if (bad(text) || !c || (start >= 0 && uint32_t(start) >= list_area(c).count)) return LB_ERR;
    return guarded_or(LB_ERR, [&] { return find_text(c, start, text); });
}

int32_t find_data_from(ODC_CONTROL* c, int32_t start, uint32_t data) {
    if (!c || (start >= 0 && uint32_t(start) >= list_area(c).count)) return LB_ERR;
    return find_data(c, start, data);
}

int32_t get_locale(ODC_CONTROL* c) { return c ? int32_t(locale_answer(list_area(c).locale)) : LB_ERR; }

int32_t set_locale(ODC_CONTROL* c, uint32_t locale) {
    if (!c) return LB_ERR;
    ListArea& l = list_area(c);
    const uint32_t old = locale_answer(l.locale);
    l.locale = resolve_locale(locale_argument(locale));
    l.ordered = 0;  // the order may differ under the new locale
    return int32_t(old);
}

}  // namespace vz::odc

/* ODC_LB_GETTEXT: copies an item's text and its zero. Result: the length; -1
 * for a refused buffer, a bad index or a fault. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_GETTEXT(HWND window, uint32_t index, wchar_t* buffer) {
    ODC_CONTROL* c = list_of(window);
    return c ? copy_item_text(c, index, buffer, 0) : LB_ERR;
}

/* ODC_LB_GETTEXT_LEN: copies at most length - 1 units of an item's text and
 * a zero. Result: the units copied; -1 for a refused buffer, a length of 0,
 * a bad index or a fault. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_GETTEXT_LEN(HWND window, uint32_t index, wchar_t* buffer, uint32_t length) {
    ODC_CONTROL* c = list_of(window);
    if (!c || length == 0) return LB_ERR;
    return copy_item_text(c, index, buffer, length);
}

/* ODC_LB_GETTEXTLEN: an item's length in units, or -1. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_GETTEXTLEN(HWND window, uint32_t index) {
    return item_text_length(list_of(window), index);
}

/* ODC_LB_GETITEMDATA: an item's data, or -1. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_GETITEMDATA(HWND window, uint32_t index) {
    return item_data(list_of(window), index);
}

/* ODC_LB_SETITEMDATA: stores an item's data. Result: 0, or -1. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_SETITEMDATA(HWND window, uint32_t index, uint32_t data) {
    return set_item_data(list_of(window), index, data);
}

/* ODC_LB_GETITEMHEIGHT: the row pitch; 0 for a window that is not a list. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_GETITEMHEIGHT(HWND window) {
    ODC_CONTROL* c = list_of(window);
    return c ? int32_t(list_area(c).item_height) : 0;
}

/* ODC_LB_SETITEMHEIGHT: the row pitch (not 0). Result: 0, or -1. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_SETITEMHEIGHT(HWND window, uint32_t height) {
    ODC_CONTROL* c = list_of(window);
    if (!c || height == 0) return LB_ERR;
    list_area(c).item_height = height;
    list_layout(c);
    update(window, c);
    return 0;
}

/* ODC_LB_GETITEMRECT: the client rectangle of a row from the top item to the
 * one after the last visible row. Result: 0; -1 for another index or a
 * refused rectangle. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_GETITEMRECT(HWND window, uint32_t index, RECT* rect) {
    ODC_CONTROL* c = list_of(window);
    if (!c || bad(rect)) return LB_ERR;
    const ListArea& l = list_area(c);
    if (index < l.top || uint64_t(index) > uint64_t(l.top) + l.rows) return LB_ERR;
    const LONG y = LONG((index - l.top) * l.item_height);
    const RECT r = {0, y, LONG(c->width), LONG(y + l.item_height)};
    return guarded_or(LB_ERR, [&] { return *rect = r, 0; });
}

/* ODC_LB_GETITEMIMAGE: an item's selected image cell (which nonzero) or
 * normal one (null when none). Result: the cell; -1 for a bad index. */
VZ_EXPORT const IMG_CELL* VZ_CALL ODC_LB_GETITEMIMAGE(HWND window, uint32_t index, uint32_t which) {
    return item_image(list_of(window), index, which);
}

/* ODC_LB_SETITEMIMAGE: an item's normal and selected image cells from a pair
 * of pointers: -1 keeps one, 0 removes it, another value below 0x10000 is
 * refused (a normal image stored before stays). The cells are not copied.
 * Result: 0; -1 for a refused pair, window or index. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_SETITEMIMAGE(HWND window, uint32_t index, const IMG_CELL* const* pair) {
    if (bad(pair)) return LB_ERR;
    return set_item_image(window, list_of(window), index, pair);
}

/* ODC_LB_GETITEMINDENT: an item's indent in pixels, or -1. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_GETITEMINDENT(HWND window, uint32_t index) {
    return item_indent(list_of(window), index);
}

/* ODC_LB_SETITEMINDENT: an item's indent. Result: the previous one, or -1. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_SETITEMINDENT(HWND window, uint32_t index, int32_t indent) {
    return set_item_indent(window, list_of(window), index, indent, true);
}

/* ODC_LB_GETTOPINDEX: the first visible item; 0 for a window that is not a list. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_GETTOPINDEX(HWND window) {
    ODC_CONTROL* c = list_of(window);
    return c ? int32_t(list_area(c).top) : 0;
}

/* ODC_LB_SETTOPINDEX: scrolls so that index is the first visible item, as far
 * as the items reach. Result: 0; -1 for an empty list or another window. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_SETTOPINDEX(HWND window, uint32_t index) {
    ODC_CONTROL* c = list_of(window);
    if (!c || list_area(c).count == 0) return LB_ERR;
    ListArea& l = list_area(c);
    if (l.rows < l.count) l.top = index < l.count - l.rows ? index : l.count - l.rows;
    else l.top = 0;
    update(window, c);
    return 0;
}

/* ODC_LB_GETCURSEL: single-selection lists: the lowest selected index; -1
 * for multiple-selection lists, empty lists and no selection. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_GETCURSEL(HWND window) {
    ODC_CONTROL* c = list_of(window);
    if (!c || (c->flags & ODCF_MULTISEL)) return LB_ERR;
    const ListArea& l = list_area(c);
    for (uint32_t i = 0; i < l.count; ++i)
        if (l.items[i].state & 1) return int32_t(i);
    return LB_ERR;
}

/* ODC_LB_SETCURSEL: single-selection lists: selects index alone. Result: the
 * index; -1 (nothing changes) for multiple selection or an index not below
 * the count (-1 included). */
VZ_EXPORT int32_t VZ_CALL ODC_LB_SETCURSEL(HWND window, uint32_t index) {
    ODC_CONTROL* c = list_of(window);
    if (!c || (c->flags & ODCF_MULTISEL) || !valid_index(list_area(c), index)) return LB_ERR;
    ListArea& l = list_area(c);
    for (uint32_t i = 0; i < l.count; ++i) l.items[i].state &= ~1u;
    l.items[index].state |= 1;
    update(window, c);
    return int32_t(index);
}

/* ODC_LB_GETSEL: 1 when an item is selected, 0 when not, -1 for a bad index. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_GETSEL(HWND window, uint32_t index) {
    ODC_CONTROL* c = list_of(window);
    if (!c || !valid_index(list_area(c), index)) return LB_ERR;
    return int32_t(list_area(c).items[index].state & 1);
}

/* ODC_LB_SETSEL: selects (select nonzero) or deselects one item, the others
 * unchanged, in either mode. Result: 0, or -1 for a bad index. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_SETSEL(HWND window, uint32_t select, uint32_t index) {
    ODC_CONTROL* c = list_of(window);
    if (!c || !valid_index(list_area(c), index)) return LB_ERR;
    uint32_t& state = list_area(c).items[index].state;
    state = select ? (state | 1) : (state & ~1u);
    update(window, c);
    return 0;
}

/* ODC_LB_GETSELCOUNT: multiple-selection lists: the selected items; else -1. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_GETSELCOUNT(HWND window) {
    ODC_CONTROL* c = list_of(window);
    if (!c || !(c->flags & ODCF_MULTISEL)) return LB_ERR;
    const ListArea& l = list_area(c);
    int32_t n = 0;
    for (uint32_t i = 0; i < l.count; ++i) n += int32_t(l.items[i].state & 1);
    return n;
}

/* ODC_LB_GETSELITEMS: multiple-selection lists: writes up to maximum
 * selected indexes in ascending order. Result: how many; -1 for a refused
 * buffer, a maximum of 0, single selection or a fault. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_GETSELITEMS(HWND window, uint32_t maximum, int32_t* buffer) {
    if (bad(buffer) || maximum == 0) return LB_ERR;
    ODC_CONTROL* c = list_of(window);
    if (!c || !(c->flags & ODCF_MULTISEL)) return LB_ERR;
    const ListArea& l = list_area(c);
    return guarded_or(LB_ERR, [&] {
        int32_t n = 0;
        for (uint32_t i = 0; i < l.count && uint32_t(n) < maximum; ++i)
            if (l.items[i].state & 1) buffer[n++] = int32_t(i);
        return n;
    });
}

/* ODC_LB_SELITEMRANGEEX: multiple-selection lists: selects first..last, or
 * deselects last..first when last is below first. Result: 0; -1 for single
 * selection, an empty list or an end beyond the items. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_SELITEMRANGEEX(HWND window, uint32_t first, uint32_t last) {
    ODC_CONTROL* c = list_of(window);
    if (!c || !(c->flags & ODCF_MULTISEL)) return LB_ERR;
    ListArea& l = list_area(c);
    if (!valid_index(l, first) || !valid_index(l, last)) return LB_ERR;
    if (last < first) {
        for (uint32_t i = last; i <= first; ++i) l.items[i].state &= ~1u;
    } else {
        for (uint32_t i = first; i <= last; ++i) l.items[i].state |= 1;
    }
    update(window, c);
    return 0;
}

/* ODC_LB_FINDSTRING: the first item from start (inclusive; -1 is 0) on,
 * wrapping, whose text is the given text exactly (case and length
 * included). Result: its index; -1 for a refused text, an empty list, a
 * start beyond the items or no match. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_FINDSTRING(HWND window, int32_t start, const wchar_t* text) {
    if (bad(text)) return LB_ERR;
    return find_text_from(list_of(window), start, text);
}

/* ODC_LB_FINDSTRINGEXACT: the same search over the item data. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_FINDSTRINGEXACT(HWND window, int32_t start, uint32_t data) {
    return find_data_from(list_of(window), start, data);
}

/* ODC_LB_SELECTSTRING: ODC_LB_FINDSTRING, then selects the item found (other
 * selections stay). Result: its index, or -1. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_SELECTSTRING(HWND window, int32_t start, const wchar_t* text) {
    const int32_t i = ODC_LB_FINDSTRING(window, start, text);
    if (i >= 0) ODC_LB_SETSEL(window, 1, uint32_t(i));
    return i;
}

/* ODC_LB_GETLOCALE: the sublanguage in the high and the primary language in
 * the low 16 bits; -1 for a window that is not a list. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_GETLOCALE(HWND window) { return get_locale(list_of(window)); }

/* ODC_LB_SETLOCALE: the locale for comparisons from the primary language
 * (low word) and sublanguage (high word); one not installed gives the
 * user's default. The items are not sorted again. Result: the previous
 * locale as ODC_LB_GETLOCALE gives it; -1 for a window that is not a list. */
VZ_EXPORT int32_t VZ_CALL ODC_LB_SETLOCALE(HWND window, uint32_t locale) {
    return set_locale(list_of(window), locale);
}

/* ODC_LB_SORT: sorts the items with a caller's comparison, which receives a
 * COMPAREITEMSTRUCT (ODT_LISTBOX, the id, the window, the current indexes and
 * data of both items). Nothing for a null comparison or fewer than two
 * items; not rendered, top unchanged. Result: 0; -1 for a window that is not
 * a list, a fault in the comparison, a comparison that destroys the list or
 * changes its items, or no storage for the work copy (the items then stay
 * as they were). */
VZ_EXPORT int32_t VZ_CALL ODC_LB_SORT(HWND window, ODC_COMPARE comparison) {
    ODC_CONTROL* c = list_of(window);
    if (!c) return LB_ERR;
    return sort_by(window, c, reinterpret_cast<CompareFn>(comparison), ODT_LISTBOX) ? 0 : LB_ERR;
}
