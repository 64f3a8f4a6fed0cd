// List view helpers: items from entry tables with subitems, columns, finding
// by data and by text, selection walks, item state, colours and font,
// extended styles and the character format. Text goes in the form the
// control asks for (lists_int.h).
#include "core/guard.h"
#include "dlg/lists_int.h"

using vz::bad;
using vz::guarded;
using vz::dlg::by_format;
using vz::dlg::wide_control;

namespace {

// Both forms of an item record share one layout; only the text's type
// differs, and the record is handed on as it is.
static_assert(sizeof(LVITEMA) == sizeof(LVITEMW) && sizeof(LVCOLUMNA) == sizeof(LVCOLUMNW));

LRESULT send(HWND control, UINT message, WPARAM wp = 0, LPARAM lp = 0) {
    return SendMessageW(control, message, wp, lp);
}
LRESULT send(HWND control, UINT message, WPARAM wp, const void* lp) {
    return SendMessageW(control, message, wp, reinterpret_cast<LPARAM>(lp));
}

int32_t count_of(HWND control) { return int32_t(send(control, LVM_GETITEMCOUNT)); }

// Inserts one entry at position (already resolved) and sets its subitems on
// the index the control gave it: a list that sorts itself, or a position
// past the end, puts the item elsewhere than asked.
int32_t add_item(HWND control, bool wide, int32_t position, const DLG_LV_ENTRY& entry,
                 const void* const* subitems) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE | LVIF_NORECOMPUTE;
    if (entry.image != -1) {
        item.mask |= LVIF_IMAGE;
        item.iImage = entry.image;
    }
    if (entry.indent != 0) {
        item.mask |= LVIF_INDENT;
        item.iIndent = entry.indent;
    }
    item.iItem = position;
    item.stateMask = ~0u;
    item.pszText = static_cast<LPWSTR>(const_cast<void*>(entry.text));
    item.lParam = LPARAM(entry.data);
    const int32_t index = int32_t(send(control, wide ? LVM_INSERTITEMW : LVM_INSERTITEMA, 0, &item));
    if (index < 0 || !subitems) return index;
    LVITEMW sub = {};
    sub.mask = LVIF_TEXT | LVIF_NORECOMPUTE;
    for (int32_t i = 0; subitems[i]; ++i) {
        sub.iSubItem = i + 1;
        sub.pszText = static_cast<LPWSTR>(const_cast<void*>(subitems[i]));
        send(control, wide ? LVM_SETITEMTEXTW : LVM_SETITEMTEXTA, WPARAM(index), &sub);
    }
    return index;
}

int32_t load_items(HWND control, int32_t position, const DLG_LV_ENTRY* entries) {
    if (position == -1) {
        send(control, LVM_DELETEALLITEMS);
        position = 0;
    }
    const bool wide = wide_control(control);
    int32_t last = -1;
    for (; entries->text; ++entries, ++position) {
        last = add_item(control, wide, position, *entries, nullptr);
        if (last < 0) break;
    }
    return last;
}

int32_t find(HWND control, int32_t start, const void* record) {
    return int32_t(send(control, by_format(control, LVM_FINDITEMA, LVM_FINDITEMW), WPARAM(start), record));
}

int32_t next_selected(HWND control, int32_t after) {
    return int32_t(send(control, LVM_GETNEXTITEM, WPARAM(after), MAKELPARAM(LVNI_SELECTED, 0)));
}

// The selected items in order; LVNI_SELECTED alone walks by index (with a
// direction flag beside it the walk would follow the items' places on the
// screen and may return one item again and again).
uint32_t selected_items(HWND control, uint32_t capacity, int32_t* indexes) {
    const uint32_t selected = uint32_t(send(control, LVM_GETSELECTEDCOUNT));
    const uint32_t limit = selected < capacity ? selected : capacity;
    uint32_t written = 0;
    for (int32_t at = next_selected(control, -1); at >= 0 && written < limit; at = next_selected(control, at))
        indexes[written++] = at;
    return written;
}

int32_t hit_test(HWND control, LVHITTESTINFO* hit) {
    POINT p = {};
    GetCursorPos(&p);
    ScreenToClient(control, &p);
    hit->pt = p;
    return int32_t(send(control, LVM_SUBITEMHITTEST, 0, hit));
}

// An item record of one field, sent with LVM_GETITEM or LVM_SETITEM.
uint32_t item_field(HWND control, bool set, LVITEMW* item) {
    const UINT message = set ? by_format(control, LVM_SETITEMA, LVM_SETITEMW) : by_format(control, LVM_GETITEMA, LVM_GETITEMW);
    return uint32_t(send(control, message, 0, item));
}

HWND header_of(HWND control) { return reinterpret_cast<HWND>(send(control, LVM_GETHEADER)); }

int32_t set_columns(HWND control, const DLG_LV_COLUMN* columns) {
    if (HWND header = header_of(control)) {
        for (LRESULT n = SendMessageW(header, HDM_GETITEMCOUNT, 0, 0); n > 0; --n) send(control, LVM_DELETECOLUMN);
    } else {
        // Without a header the control still keeps its columns: delete
        // until it has none (bounded by the most it can hold).
        for (int i = 0; i < 0x10000 && send(control, LVM_DELETECOLUMN); ++i) {
        }
    }
    const UINT insert = by_format(control, LVM_INSERTCOLUMNA, LVM_INSERTCOLUMNW);
    int32_t result = -1;
    for (int32_t i = 0; columns[i].text; ++i) {
        LVCOLUMNW column = {};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = columns[i].width;
        column.pszText = static_cast<LPWSTR>(const_cast<void*>(columns[i].text));
        column.iSubItem = i;
        result = int32_t(send(control, insert, WPARAM(i), &column));
        if (result < 0) break;
    }
    return result;
}

}  // namespace

/* DLG_LV_ADDITEM: inserts an item from an entry, with subitem texts.
 * Arguments: the list view, the position (-1: at the end), the entry, a
 *   0-ended table of subitem texts (subitems 1, 2, ...) or 0.
 * Result: the new item's index; -1 on failure or for a refused entry or
 *   table. */
VZ_EXPORT int32_t VZ_CALL DLG_LV_ADDITEM(HWND control, int32_t position, const DLG_LV_ENTRY* entry,
                                         const void* const* subitems) {
    if (bad(entry) || (subitems && bad(subitems))) return -1;
    return int32_t(guarded([&] {
        const int32_t at = position == -1 ? count_of(control) : position;
        return add_item(control, wide_control(control), at, *entry, subitems);
    }));
}

/* DLG_LV_LOADITEM: adds the entries of a table at consecutive positions.
 * Arguments: the list view, the first position (-1: delete every item and
 *   start at 0), the 0-ended entry table.
 * Result: the index of the last added item; -1 for an empty or refused
 *   table or when an insert fails. */
VZ_EXPORT int32_t VZ_CALL DLG_LV_LOADITEM(HWND control, int32_t position, const DLG_LV_ENTRY* entries) {
    if (bad(entries)) return -1;
    return int32_t(guarded([&] { return load_items(control, position, entries); }));
}

/* DLG_LV_DELETEITEM: LVM_DELETEITEM. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_DELETEITEM(HWND control, int32_t item) {
    return uint32_t(send(control, LVM_DELETEITEM, WPARAM(item)));
}

/* DLG_LV_RESET: LVM_DELETEALLITEMS. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_RESET(HWND control) { return uint32_t(send(control, LVM_DELETEALLITEMS)); }

/* DLG_LV_FINDITEM: LVM_FINDITEM with the caller's record.
 * Result: the index found, or -1 (also for a refused record). */
VZ_EXPORT int32_t VZ_CALL DLG_LV_FINDITEM(HWND control, int32_t start, const void* record) {
    if (bad(record)) return -1;
    return int32_t(guarded([&] { return find(control, start, record); }));
}

/* DLG_LV_FINDITEMDATA: finds an item by its data, wrapping around when
 * flags has LVFI_WRAP. Result: the index, or -1. */
VZ_EXPORT int32_t VZ_CALL DLG_LV_FINDITEMDATA(HWND control, int32_t start, uint32_t flags, uint32_t data) {
    LVFINDINFOW record = {};
    record.flags = LVFI_PARAM | (flags & LVFI_WRAP);
    record.lParam = LPARAM(data);
    return find(control, start, &record);
}

/* DLG_LV_FINDITEMSTRING: finds an item by its text; of flags only
 * LVFI_PARTIAL and LVFI_WRAP count. Result: the index, or -1. */
VZ_EXPORT int32_t VZ_CALL DLG_LV_FINDITEMSTRING(HWND control, int32_t start, uint32_t flags, const void* text) {
    LVFINDINFOW record = {};
    record.flags = LVFI_STRING | (flags & (LVFI_PARTIAL | LVFI_WRAP));
    record.psz = static_cast<LPCWSTR>(text);
    return int32_t(guarded([&] { return find(control, start, &record); }));
}

/* DLG_LV_GETCURITEM: the item under the mouse.
 * Arguments: the list view, an LVHITTESTINFO that receives the mouse
 *   position in client coordinates and the hit test's answer.
 * Result: the item, or -1 for none or a refused record. */
VZ_EXPORT int32_t VZ_CALL DLG_LV_GETCURITEM(HWND control, void* hit) {
    if (bad(hit)) return -1;
    return int32_t(guarded([&] { return hit_test(control, static_cast<LVHITTESTINFO*>(hit)); }));
}

/* DLG_LV_GETCURSEL: the first selected item, or -1. */
VZ_EXPORT int32_t VZ_CALL DLG_LV_GETCURSEL(HWND control) { return next_selected(control, -1); }

/* DLG_LV_GETCURSELDATA: the data of the first selected item, or -1 when
 * none is selected. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_GETCURSELDATA(HWND control) {
    const int32_t at = next_selected(control, -1);
    return at < 0 ? 0xFFFFFFFFu : DLG_LV_GETITEMDATA(control, at);
}

/* DLG_LV_GETSELITEMS: the indexes of the selected items, in order.
 * Arguments: the list view, the array's capacity, the array.
 * Result: the number of indexes written; 0 for a refused array. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_GETSELITEMS(HWND control, uint32_t capacity, int32_t* indexes) {
    if (capacity == 0 || vz::bad_block(indexes, capacity, sizeof(int32_t))) return 0;
    return guarded([&] { return selected_items(control, capacity, indexes); });
}

/* DLG_LV_ISSELECTED: 1 when the item is selected, else 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_ISSELECTED(HWND control, int32_t item) {
    return (send(control, LVM_GETITEMSTATE, WPARAM(item), LVIS_SELECTED) & LVIS_SELECTED) ? 1u : 0u;
}

/* DLG_LV_GETHEADER: the list view's header control, or 0. */
VZ_EXPORT HWND VZ_CALL DLG_LV_GETHEADER(HWND control) { return header_of(control); }

/* DLG_LV_GETIMAGELIST: the image list of a kind (LVSIL_*). */
VZ_EXPORT HIMAGELIST VZ_CALL DLG_LV_GETIMAGELIST(HWND control, uint32_t which) {
    return reinterpret_cast<HIMAGELIST>(send(control, LVM_GETIMAGELIST, which));
}

/* DLG_LV_SETIMAGELIST: sets the image list of a kind (LVSIL_*).
 * Result: the previous one. */
VZ_EXPORT HIMAGELIST VZ_CALL DLG_LV_SETIMAGELIST(HWND control, HIMAGELIST list, uint32_t which) {
    return reinterpret_cast<HIMAGELIST>(send(control, LVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(list)));
}

/* DLG_LV_GETITEM: LVM_GETITEM with the caller's record. Result: the
 * message's; 0 for a refused record. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_GETITEM(HWND control, void* item) {
    if (bad(item)) return 0;
    return guarded([&] { return uint32_t(send(control, by_format(control, LVM_GETITEMA, LVM_GETITEMW), 0, item)); });
}

/* DLG_LV_SETITEM: LVM_SETITEM with the caller's record. Result: the
 * message's; 0 for a refused record. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_SETITEM(HWND control, const void* item) {
    if (bad(item)) return 0;
    return guarded([&] { return uint32_t(send(control, by_format(control, LVM_SETITEMA, LVM_SETITEMW), 0, item)); });
}

/* DLG_LV_GETITEMCOUNT: the number of items. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_GETITEMCOUNT(HWND control) { return uint32_t(count_of(control)); }

/* DLG_LV_GETITEMDATA: an item's data; 0 when there is no such item. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_GETITEMDATA(HWND control, int32_t item) {
    LVITEMW record = {};
    record.mask = LVIF_PARAM;
    record.iItem = item;
    return item_field(control, false, &record) ? uint32_t(record.lParam) : 0u;
}

/* DLG_LV_SETITEMDATA: sets an item's data. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_SETITEMDATA(HWND control, int32_t item, uint32_t data) {
    LVITEMW record = {};
    record.mask = LVIF_PARAM;
    record.iItem = item;
    record.lParam = LPARAM(data);
    return item_field(control, true, &record);
}

/* DLG_LV_GETITEMTEXT: copies an item's or subitem's text.
 * Arguments: the list view, item, subitem, the buffer (8-bit or 16-bit by
 *   the control's format), its size in characters with the zero.
 * Result: LVM_GETITEM's; 0 for a refused buffer. The buffer always ends
 *   with a zero. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_GETITEMTEXT(HWND control, int32_t item, int32_t subitem, void* buffer,
                                              uint32_t size) {
    if (bad(buffer)) return 0;
    LVITEMW record = {};
    record.mask = LVIF_TEXT;
    record.iItem = item;
    record.iSubItem = subitem;
    record.pszText = static_cast<LPWSTR>(buffer);
    record.cchTextMax = int(size);
    return guarded([&] {
        const bool wide = wide_control(control);
        if (vz::bad_block(buffer, size, wide ? 2 : 1)) return 0u;
        const uint32_t r = uint32_t(send(control, wide ? LVM_GETITEMW : LVM_GETITEMA, 0, &record));
        // A text cut to the buffer ends with its zero, whatever the control
        // left in the last unit.
        if (size) {
            if (wide)
                static_cast<wchar_t*>(buffer)[size - 1] = 0;
            else
                static_cast<char*>(buffer)[size - 1] = 0;
        }
        return r;
    });
}

/* DLG_LV_SETITEMTEXT: LVM_SETITEMTEXT for an item or subitem. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_SETITEMTEXT(HWND control, int32_t item, int32_t subitem, const void* text) {
    LVITEMW record = {};
    record.mask = LVIF_TEXT;
    record.iSubItem = subitem;
    record.pszText = static_cast<LPWSTR>(const_cast<void*>(text));
    return guarded([&] {
        return uint32_t(send(control, by_format(control, LVM_SETITEMTEXTA, LVM_SETITEMTEXTW), WPARAM(item), &record));
    });
}

/* DLG_LV_SETITEMIMAGE: sets the image of an item or subitem. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_SETITEMIMAGE(HWND control, int32_t item, int32_t subitem, int32_t image) {
    LVITEMW record = {};
    record.mask = LVIF_IMAGE;
    record.iItem = item;
    record.iSubItem = subitem;
    record.iImage = image;
    return item_field(control, true, &record);
}

/* DLG_LV_SETITEMSTATE: selects or focuses an item, or clears either.
 * Arguments: the list view, the item (-1 every item), selected and focused:
 *   -1 leave, 0 clear, other set. Only what is not left enters the mask. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_SETITEMSTATE(HWND control, int32_t item, int32_t selected, int32_t focused) {
    LVITEMW record = {};
    if (selected != -1) {
        record.stateMask |= LVIS_SELECTED;
        if (selected) record.state |= LVIS_SELECTED;
    }
    if (focused != -1) {
        record.stateMask |= LVIS_FOCUSED;
        if (focused) record.state |= LVIS_FOCUSED;
    }
    return uint32_t(send(control, LVM_SETITEMSTATE, WPARAM(item), &record));
}

/* DLG_LV_SETCLRFNT: font, text colour and background of a list view; each
 * -1 is left as it is. The background is that of the control and of the
 * texts alike. */
VZ_EXPORT void VZ_CALL DLG_LV_SETCLRFNT(HWND control, uint32_t text_color, uint32_t back_color, HFONT font) {
    if (font != reinterpret_cast<HFONT>(-1)) send(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
    if (text_color != 0xFFFFFFFFu) send(control, LVM_SETTEXTCOLOR, 0, LPARAM(text_color));
    if (back_color != 0xFFFFFFFFu) {
        send(control, LVM_SETBKCOLOR, 0, LPARAM(back_color));
        send(control, LVM_SETTEXTBKCOLOR, 0, LPARAM(back_color));
    }
}

/* DLG_LV_SETCOL: replaces every column with those of a table.
 * Arguments: the list view, the 0-ended column table.
 * Result: the last insert's (-1 when one fails); -1 for an empty table or a
 *   refused one (which deletes nothing). */
VZ_EXPORT int32_t VZ_CALL DLG_LV_SETCOL(HWND control, const DLG_LV_COLUMN* columns) {
    if (bad(columns)) return -1;
    return int32_t(guarded([&] { return set_columns(control, columns); }));
}

/* DLG_LV_SETEXTEND: LVM_SETEXTENDEDLISTVIEWSTYLE. Result: the previous
 * extended styles. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_SETEXTEND(HWND control, uint32_t mask, uint32_t styles) {
    return uint32_t(send(control, LVM_SETEXTENDEDLISTVIEWSTYLE, mask, LPARAM(styles)));
}

/* DLG_LV_SETVISIBLE: scrolls an item wholly into view. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_SETVISIBLE(HWND control, int32_t item) {
    return uint32_t(send(control, LVM_ENSUREVISIBLE, WPARAM(item), LPARAM(FALSE)));
}

/* DLG_LV_UNICODE: sets the character format of the list view and of its
 * header. Result: DLG_HDR_UNICODE's, or 0 without a header. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_UNICODE(HWND control, uint32_t wide) {
    send(control, CCM_SETUNICODEFORMAT, wide);
    HWND header = header_of(control);
    return header ? DLG_HDR_UNICODE(header, wide) : 0u;
}
