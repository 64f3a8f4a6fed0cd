// Helpers for the system's extended combo box. Text goes in the form the
// control asks for (lists_int.h).
#include <vezare/dlg.h>

#include "core/guard.h"
#include "dlg/lists_int.h"

using vz::bad;
using vz::guarded;
using vz::dlg::by_format;

namespace {

static_assert(sizeof(COMBOBOXEXITEMA) == sizeof(COMBOBOXEXITEMW));

LRESULT send(HWND combo, UINT message, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(combo, message, wp, lp); }
LRESULT send(HWND combo, UINT message, WPARAM wp, const void* lp) {
    return SendMessageW(combo, message, wp, reinterpret_cast<LPARAM>(lp));
}

int32_t add_item(HWND combo, int32_t position, const DLG_CBEX_ENTRY& e) {
    COMBOBOXEXITEMW item = {};
    item.mask = CBEIF_TEXT | CBEIF_INDENT | CBEIF_LPARAM;
    if (e.image != -1) item.mask |= CBEIF_IMAGE;
    if (e.selected_image != -1) item.mask |= CBEIF_SELECTEDIMAGE;
    item.iItem = position;
    item.pszText = static_cast<wchar_t*>(const_cast<void*>(e.text));
    item.iImage = e.image;
    item.iSelectedImage = e.selected_image;
    item.iIndent = e.indent;
    item.lParam = LPARAM(e.data);
    return int32_t(send(combo, by_format(combo, CBEM_INSERTITEMA, CBEM_INSERTITEMW), 0, &item));
}

int32_t load_items(HWND combo, HIMAGELIST images, int32_t position, const DLG_CBEX_ENTRY* entries) {
    if (images) send(combo, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    if (position == -1) {
        send(combo, CB_RESETCONTENT);
        position = 0;
    }
    int32_t result = -1;
    for (const DLG_CBEX_ENTRY* e = entries; e->text; ++e) result = add_item(combo, position++, *e);
    return result;
}

// CBEM_GETITEM or CBEM_SETITEM of one item with a mask.
uint32_t item_message(HWND combo, bool set, COMBOBOXEXITEMW* item) {
    UINT m = set ? by_format(combo, CBEM_SETITEMA, CBEM_SETITEMW) : by_format(combo, CBEM_GETITEMA, CBEM_GETITEMW);
    return uint32_t(send(combo, m, 0, item));
}

}  // namespace

/* DLG_CBEX_ADDITEM: inserts an entry at position (-1: at the end).
 * Result: the new index; -1 on failure or for a refused entry. */
VZ_EXPORT int32_t VZ_CALL DLG_CBEX_ADDITEM(HWND combo, int32_t position, const DLG_CBEX_ENTRY* entry) {
    if (bad(entry)) return -1;
    return int32_t(guarded([&] { return uint32_t(add_item(combo, position, *entry)); }));
}

/* DLG_CBEX_LOADITEM: sets the image list (unless 0) and adds a 0-ended
 * table of entries at consecutive positions (-1: clears the box first and
 * starts at 0). Result: the last add's result; -1 for an empty or refused
 * table. */
VZ_EXPORT int32_t VZ_CALL DLG_CBEX_LOADITEM(HWND combo, HIMAGELIST images, int32_t position,
                                            const DLG_CBEX_ENTRY* entries) {
    if (bad(entries)) return -1;
    return int32_t(guarded([&] { return uint32_t(load_items(combo, images, position, entries)); }));
}

/* DLG_CBEX_DELETEITEM: CB_DELETESTRING. Result: the remaining count, or -1. */
VZ_EXPORT int32_t VZ_CALL DLG_CBEX_DELETEITEM(HWND combo, int32_t index) {
    return int32_t(send(combo, CB_DELETESTRING, WPARAM(index)));
}

VZ_EXPORT int32_t VZ_CALL DLG_CBEX_GETCOUNT(HWND combo) { return int32_t(send(combo, CB_GETCOUNT)); }

VZ_EXPORT int32_t VZ_CALL DLG_CBEX_GETCURSEL(HWND combo) { return int32_t(send(combo, CB_GETCURSEL)); }

/* DLG_CBEX_GETCURSELDATA: the data of the selected item; -1 with none. */
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_GETCURSELDATA(HWND combo) {
    int32_t selected = DLG_CBEX_GETCURSEL(combo);
    return selected < 0 ? 0xFFFFFFFFu : DLG_CBEX_GETITEMDATA(combo, selected);
}

VZ_EXPORT HIMAGELIST VZ_CALL DLG_CBEX_GETIMAGELIST(HWND combo) {
    return reinterpret_cast<HIMAGELIST>(send(combo, CBEM_GETIMAGELIST));
}

VZ_EXPORT HIMAGELIST VZ_CALL DLG_CBEX_SETIMAGELIST(HWND combo, HIMAGELIST images) {
    return reinterpret_cast<HIMAGELIST>(send(combo, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)));
}

/* DLG_CBEX_GETITEM: CBEM_GETITEM with the caller's record. Result: the
 * message's; 0 for a refused record. */
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_GETITEM(HWND combo, void* item) {
    if (bad(item)) return 0;
    return guarded([&] { return item_message(combo, false, static_cast<COMBOBOXEXITEMW*>(item)); });
}

/* DLG_CBEX_SETITEM: CBEM_SETITEM with the caller's record. Result: the
 * message's; 0 for a refused record. */
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_SETITEM(HWND combo, const void* item) {
    if (bad(item)) return 0;
    return guarded([&] {
        return item_message(combo, true, static_cast<COMBOBOXEXITEMW*>(const_cast<void*>(item)));
    });
}

/* DLG_CBEX_GETITEMDATA: an item's data; -1 for a bad index. */
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_GETITEMDATA(HWND combo, int32_t index) {
    COMBOBOXEXITEMW item = {};
    item.mask = CBEIF_LPARAM;
    item.iItem = index;
    return item_message(combo, false, &item) ? uint32_t(item.lParam) : 0xFFFFFFFFu;
}

/* DLG_CBEX_SETITEMDATA: sets an item's data. Result: the message's. */
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_SETITEMDATA(HWND combo, int32_t index, uint32_t data) {
    COMBOBOXEXITEMW item = {};
    item.mask = CBEIF_LPARAM;
    item.iItem = index;
    item.lParam = LPARAM(data);
    return item_message(combo, true, &item);
}

/* DLG_CBEX_GETITEMTEXT: an item's text into buffer (size units of the
 * control's form). Result: the message's; 0 for a refused buffer. */
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_GETITEMTEXT(HWND combo, int32_t index, void* buffer, uint32_t size) {
    if (bad(buffer)) return 0;
    COMBOBOXEXITEMW item = {};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = static_cast<wchar_t*>(buffer);
    item.cchTextMax = int(size);
    return guarded([&] { return item_message(combo, false, &item); });
}

/* DLG_CBEX_SETITEMTEXT: sets an item's text. Result: the message's; 0 for a
 * refused text. */
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_SETITEMTEXT(HWND combo, int32_t index, const void* text) {
    if (bad(text)) return 0;
    COMBOBOXEXITEMW item = {};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = static_cast<wchar_t*>(const_cast<void*>(text));
    return guarded([&] { return item_message(combo, true, &item); });
}

VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_RESET(HWND combo) { return uint32_t(send(combo, CB_RESETCONTENT)); }

/* DLG_CBEX_SELECTSTRING: CB_SELECTSTRING after start. Result: the index, or
 * -1 (also for a refused text). */
VZ_EXPORT int32_t VZ_CALL DLG_CBEX_SELECTSTRING(HWND combo, int32_t start, const void* text) {
    if (bad(text)) return -1;
    return int32_t(guarded([&] { return uint32_t(send(combo, CB_SELECTSTRING, WPARAM(start), text)); }));
}

VZ_EXPORT int32_t VZ_CALL DLG_CBEX_SETCURSEL(HWND combo, int32_t index) {
    return int32_t(send(combo, CB_SETCURSEL, WPARAM(index)));
}

VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_UNICODE(HWND combo, uint32_t wide) {
    return uint32_t(send(combo, CCM_SETUNICODEFORMAT, wide));
}
