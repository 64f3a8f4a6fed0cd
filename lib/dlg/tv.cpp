// Tree view and header helpers. Text goes in the form the control asks for
// (lists_int.h); the header's table says its form itself.
#include "core/guard.h"
#include "dlg/lists_int.h"

using vz::bad;
using vz::guarded;
using vz::dlg::by_format;

namespace {

static_assert(sizeof(HDITEMA) == 48 && sizeof(HDITEMW) == 48, "header entries are 48 bytes");
static_assert(sizeof(TVITEMA) == sizeof(TVITEMW));

LRESULT send(HWND control, UINT message, WPARAM wp = 0, LPARAM lp = 0) {
    return SendMessageW(control, message, wp, lp);
}
LRESULT send(HWND control, UINT message, WPARAM wp, const void* lp) {
    return SendMessageW(control, message, wp, reinterpret_cast<LPARAM>(lp));
}
LPARAM handle(HTREEITEM item) { return reinterpret_cast<LPARAM>(item); }

uint32_t header_init(HWND control, const HDITEMW* items, bool wide) {
    const UINT insert = wide ? HDM_INSERTITEMW : HDM_INSERTITEMA;
    for (WPARAM at = 0; items[at].mask; ++at) send(control, insert, at, &items[at]);
    return 0;
}

}  // namespace

/* DLG_HDR_COUNT: the number of header items. */
VZ_EXPORT uint32_t VZ_CALL DLG_HDR_COUNT(HWND control) { return uint32_t(send(control, HDM_GETITEMCOUNT)); }

/* DLG_HDR_INIT: inserts the records of a table at positions 0, 1, ...
 * Arguments: the header, the table of HDITEMW (wide not 0) or HDITEMA
 *   records ended by one whose mask is 0, the form.
 * Result: 0 (also for a table below 0x10000, which does nothing). */
VZ_EXPORT uint32_t VZ_CALL DLG_HDR_INIT(HWND control, const void* items, uint32_t wide) {
    if (bad(items)) return 0;
    return guarded([&] { return header_init(control, static_cast<const HDITEMW*>(items), wide != 0); });
}

/* DLG_HDR_UNICODE: sets the header's character format. Result: the
 * previous one. */
VZ_EXPORT uint32_t VZ_CALL DLG_HDR_UNICODE(HWND control, uint32_t wide) {
    return uint32_t(send(control, CCM_SETUNICODEFORMAT, wide));
}

/* DLG_TV_INSERTITEM: TVM_INSERTITEM with the caller's TVINSERTSTRUCT.
 * Result: the new item; 0 on failure or for a refused record. */
VZ_EXPORT HTREEITEM VZ_CALL DLG_TV_INSERTITEM(HWND control, const void* insert) {
    if (bad(insert)) return nullptr;
    return vz::guarded_ptr<_TREEITEM>([&] {
        return reinterpret_cast<HTREEITEM>(send(control, by_format(control, TVM_INSERTITEMA, TVM_INSERTITEMW), 0, insert));
    });
}

/* DLG_TV_DELETEITEM: TVM_DELETEITEM. */
VZ_EXPORT uint32_t VZ_CALL DLG_TV_DELETEITEM(HWND control, HTREEITEM item) {
    return uint32_t(send(control, TVM_DELETEITEM, 0, handle(item)));
}

/* DLG_TV_RESET: deletes every item. */
VZ_EXPORT uint32_t VZ_CALL DLG_TV_RESET(HWND control) { return DLG_TV_DELETEITEM(control, TVI_ROOT); }

/* DLG_TV_EDITLABEL: starts editing an item's label. Result: the edit
 * control, or 0. */
VZ_EXPORT HWND VZ_CALL DLG_TV_EDITLABEL(HWND control, HTREEITEM item) {
    return reinterpret_cast<HWND>(send(control, by_format(control, TVM_EDITLABELA, TVM_EDITLABELW), 0, handle(item)));
}

/* DLG_TV_EXPAND: TVM_EXPAND with the action (TVE_*). */
VZ_EXPORT uint32_t VZ_CALL DLG_TV_EXPAND(HWND control, HTREEITEM item, uint32_t action) {
    return uint32_t(send(control, TVM_EXPAND, action, handle(item)));
}

/* DLG_TV_GETITEM: TVM_GETITEM with the caller's record. Result: the
 * message's; 0 for a refused record. */
VZ_EXPORT uint32_t VZ_CALL DLG_TV_GETITEM(HWND control, void* item) {
    if (bad(item)) return 0;
    return guarded([&] { return uint32_t(send(control, by_format(control, TVM_GETITEMA, TVM_GETITEMW), 0, item)); });
}

/* DLG_TV_SETITEM: TVM_SETITEM with the caller's record. Result: the
 * message's; 0 for a refused record. */
VZ_EXPORT uint32_t VZ_CALL DLG_TV_SETITEM(HWND control, const void* item) {
    if (bad(item)) return 0;
    return guarded([&] { return uint32_t(send(control, by_format(control, TVM_SETITEMA, TVM_SETITEMW), 0, item)); });
}

/* DLG_TV_GETNEXTITEM: the item in a relation (TVGN_*) to another. */
VZ_EXPORT HTREEITEM VZ_CALL DLG_TV_GETNEXTITEM(HWND control, uint32_t relation, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(send(control, TVM_GETNEXTITEM, relation, handle(item)));
}

/* DLG_TV_SELITEM: TVM_SELECTITEM with the action (TVGN_*). */
VZ_EXPORT uint32_t VZ_CALL DLG_TV_SELITEM(HWND control, HTREEITEM item, uint32_t action) {
    return uint32_t(send(control, TVM_SELECTITEM, action, handle(item)));
}

/* DLG_TV_SETIMAGE: sets the image (when image >= 0) and the selected image
 * (when selected >= 0) of an item. */
VZ_EXPORT uint32_t VZ_CALL DLG_TV_SETIMAGE(HWND control, HTREEITEM item, int32_t image, int32_t selected) {
    TVITEMA record = {};
    record.hItem = item;
    if (image >= 0) {
        record.mask |= TVIF_IMAGE;
        record.iImage = image;
    }
    if (selected >= 0) {
        record.mask |= TVIF_SELECTEDIMAGE;
        record.iSelectedImage = selected;
    }
    return uint32_t(send(control, TVM_SETITEMA, 0, &record));
}

/* DLG_TV_GETIMAGELIST: the normal image list. */
VZ_EXPORT HIMAGELIST VZ_CALL DLG_TV_GETIMAGELIST(HWND control) {
    return reinterpret_cast<HIMAGELIST>(send(control, TVM_GETIMAGELIST, TVSIL_NORMAL));
}

/* DLG_TV_SETIMAGELIST: sets the normal image list. Result: the previous one. */
VZ_EXPORT HIMAGELIST VZ_CALL DLG_TV_SETIMAGELIST(HWND control, HIMAGELIST list) {
    return reinterpret_cast<HIMAGELIST>(send(control, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list)));
}

/* DLG_TV_UNICODE: sets the tree view's character format. Result: the
 * previous one. */
VZ_EXPORT uint32_t VZ_CALL DLG_TV_UNICODE(HWND control, uint32_t wide) {
    return uint32_t(send(control, CCM_SETUNICODEFORMAT, wide));
}
