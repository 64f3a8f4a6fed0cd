// Tooltip helpers: the window, its tools from tables, texts, colours and
// delays, and the tooltip a dialog record owns.
#include <vezare/dlg.h>

#include "dlg/bars_int.h"
#include "dlg/dlg_int.h"

namespace vz::dlg {

namespace {

TTTOOLINFOW tool(HWND window, uintptr_t id) {
    TTTOOLINFOW t = {};
    t.cbSize = kToolSize;
    t.hwnd = window;
    t.uId = id;
    return t;
}

HWND tooltip_create(HWND owner) {
    if (!IsWindow(owner)) return nullptr;
    HINSTANCE module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    HWND tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, owner, nullptr, module, nullptr);
    if (!tooltip) return nullptr;
    RECT r = {};
    GetWindowRect(owner, &r);
    send(tooltip, TTM_SETMAXTIPWIDTH, 0, r.right - r.left);
    return tooltip;
}

uint32_t tooltip_add(HWND tooltip, HWND window, uintptr_t id, const RECT* rect, const wchar_t* text) {
    TTTOOLINFOW t = tool(window, id);
    if (rect)
        t.rect = *rect;
    else
        t.uFlags = TTF_IDISHWND;
    t.lpszText = const_cast<wchar_t*>(text);
    return send(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&t));
}

// The tip text of a table entry: 0 for no text, 1 for a refused address.
const wchar_t* entry_text(const DLG_TIP_ENTRY& e) {
    const wchar_t* refused = reinterpret_cast<const wchar_t*>(1);
    if (!e.tip) return nullptr;
    if (bad(e.tip)) return refused;
    const uint16_t* counted = *e.tip;
    if (!counted) return nullptr;
    return bad(counted) ? refused : counted_text(counted);
}

uint32_t tooltip_load(HWND tooltip, HWND dialog, const DLG_TIP_ENTRY* table) {
    RECT margin = {DLG_TIP_MARGIN, DLG_TIP_MARGIN, DLG_TIP_MARGIN, DLG_TIP_MARGIN};
    send(tooltip, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    for (const DLG_TIP_ENTRY* e = table; e->id; ++e) {
        const wchar_t* text = entry_text(*e);
        if (text && bad(text)) return VZ_E_PARAM;
        if (e->rect) {
            if (bad(e->rect)) return VZ_E_PARAM;
            tooltip_add(tooltip, dialog, e->id, e->rect, text);
        } else {
            HWND control = GetDlgItem(dialog, int(e->id));
            if (!control) return VZ_E_PARAM;
            tooltip_add(tooltip, dialog, reinterpret_cast<uintptr_t>(control), nullptr, text);
        }
    }
    return VZ_OK;
}

}  // namespace

uint32_t tooltip_set_text(HWND window, HWND tooltip, uintptr_t id, const uint16_t* tip) {
    TTTOOLINFOW t = tool(window, id);
    t.lpszText = const_cast<wchar_t*>(counted_text(tip));
    return send(tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&t));
}

}  // namespace vz::dlg

using namespace vz::dlg;
using vz::bad;
using vz::guarded;

/* DLG_TOOLTIP_CREATE: a tooltip window for a window.
 * Arguments: owner window.
 * Result: the tooltip, owned by owner and destroyed with it at the latest;
 *   0 when owner is not a window or no tooltip could be made. */
VZ_EXPORT HWND VZ_CALL DLG_TOOLTIP_CREATE(HWND owner) { return tooltip_create(owner); }

/* DLG_TOOLTIP_ADD: TTM_ADDTOOLW.
 * Arguments: tooltip, window, tool id (a window handle when rect is 0), tool
 *   rectangle in window or 0, wide text or LPSTR_TEXTCALLBACKW.
 * Result: the message's; 0 for a refused rectangle or text; the fault code. */
VZ_EXPORT uint32_t VZ_CALL DLG_TOOLTIP_ADD(HWND tooltip, HWND window, uintptr_t id, const RECT* rect,
                                           const wchar_t* text) {
    if (bad_optional(rect) || bad_optional(text)) return 0;
    return guarded([&] { return tooltip_add(tooltip, window, id, rect, text); });
}

/* DLG_TOOLTIP_LOAD: the tools of a dialog from a table.
 * Arguments: tooltip, dialog, table ended by id 0.
 * Result: 0; 87 for a zero argument, a window that is none, a refused table
 *   or entry address, or a missing control (the tools before it stay); the
 *   fault code. */
VZ_EXPORT uint32_t VZ_CALL DLG_TOOLTIP_LOAD(HWND tooltip, HWND dialog, const DLG_TIP_ENTRY* table) {
    if (!tooltip || !dialog || bad(table) || !IsWindow(tooltip) || !IsWindow(dialog)) return VZ_E_PARAM;
    return guarded([&] { return tooltip_load(tooltip, dialog, table); });
}

/* DLG_DIALOG_SETTOOLTIP: a tooltip window for a dialog, owned by its record.
 * Arguments: dialog, tooltip table or 0.
 * Result: the tooltip; 0 when none could be made. The record destroys it
 *   with the dialog; a tooltip the record held before is destroyed now.
 *   Without a record the dialog window is its only owner. */
VZ_EXPORT HWND VZ_CALL DLG_DIALOG_SETTOOLTIP(HWND dialog, const DLG_TIP_ENTRY* table) {
    HWND tooltip = tooltip_create(dialog);
    if (!tooltip) return nullptr;
    if (DLG_RECORD* record = dialog_record(dialog)) {
        HWND before = record->tooltip;
        record->tooltip = tooltip;
        if (before && IsWindow(before)) DestroyWindow(before);
    }
    if (table) DLG_TOOLTIP_LOAD(tooltip, dialog, table);
    return tooltip;
}

/* DLG_TOOLTIP_SETTEXT: TTM_UPDATETIPTEXTW.
 * Arguments: window and id of the tool, tooltip, counted string.
 * Result: the message's; 0 for a refused string; the fault code. */
VZ_EXPORT uint32_t VZ_CALL DLG_TOOLTIP_SETTEXT(HWND window, HWND tooltip, uintptr_t id, const uint16_t* tip) {
    if (bad(tip)) return 0;
    return guarded([&] { return tooltip_set_text(window, tooltip, id, tip); });
}

/* DLG_TOOLTIP_GETTEXT: TTM_GETTEXTW.
 * Arguments: window and id of the tool, tooltip, buffer of 80 wide
 *   characters or more.
 * Result: the message's; 0 for a refused buffer; the fault code. */
VZ_EXPORT uint32_t VZ_CALL DLG_TOOLTIP_GETTEXT(HWND window, HWND tooltip, uintptr_t id, wchar_t* buffer) {
    if (bad(buffer)) return 0;
    return guarded([&] {
        TTTOOLINFOW t = tool(window, id);
        t.lpszText = buffer;
        return send(tooltip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&t));
    });
}

/* DLG_TOOLTIP_ENABLE: TTM_ACTIVATE. Arguments: tooltip, flag. */
VZ_EXPORT uint32_t VZ_CALL DLG_TOOLTIP_ENABLE(HWND tooltip, uint32_t enable) {
    return send(tooltip, TTM_ACTIVATE, enable ? TRUE : FALSE);
}

/* DLG_TOOLTIP_SETCOLOR: TTM_SETTIPBKCOLOR (background non-zero) or
 * TTM_SETTIPTEXTCOLOR. Arguments: tooltip, flag, colour (0x00BBGGRR). */
VZ_EXPORT uint32_t VZ_CALL DLG_TOOLTIP_SETCOLOR(HWND tooltip, uint32_t background, COLORREF color) {
    return send(tooltip, background ? TTM_SETTIPBKCOLOR : TTM_SETTIPTEXTCOLOR, color);
}

/* DLG_TOOLTIP_SETTIMER: TTM_SETDELAYTIME. Arguments: tooltip, TTDT_* delay,
 * milliseconds. */
VZ_EXPORT uint32_t VZ_CALL DLG_TOOLTIP_SETTIMER(HWND tooltip, uint32_t which, int32_t time) {
    return send(tooltip, TTM_SETDELAYTIME, which, time);
}
