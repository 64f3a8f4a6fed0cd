// Dialog framework: subclassed controls (records, the control procedure,
// colours and fonts) and the generic control helpers.
#include <windows.h>
#include <commctrl.h>
#include <vezare/cvt.h>
#include <vezare/lib.h>
#include <vezare/odc.h>

#include "core/guard.h"
#include "dlg/dlg_int.h"

namespace vz::dlg {
namespace {

// The control record's two spare fields keep the background brush made for
// WM_CTLCOLOR* and the colour it was made of: one brush per control, replaced
// when the colour changes, deleted with the record.
HBRUSH brush_of(const DLG_CTRL_RECORD* r) { return reinterpret_cast<HBRUSH>(uintptr_t(r->spare[0])); }

void keep_brush(DLG_CTRL_RECORD* r, HBRUSH brush, COLORREF color) {
    r->spare[0] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(brush));
    r->spare[1] = color;
}

void drop_brush(DLG_CTRL_RECORD* r) {
    if (HBRUSH brush = brush_of(r)) DeleteObject(brush);
    keep_brush(r, nullptr, 0);
}

COLORREF resolve(uint32_t color) {
    return (color & 0x80000000u) ? GetSysColor(static_cast<int>(color & 0x7Fu)) : color;
}

// The control's brush of a colour, made on first use and kept.
HBRUSH brush_for(DLG_CTRL_RECORD* r, COLORREF color) {
    if (brush_of(r) && r->spare[1] == color) return brush_of(r);
    drop_brush(r);
    keep_brush(r, CreateSolidBrush(color), color);
    return brush_of(r);
}

// ---- the control procedure -------------------------------------------------
// Its handlers see the control record as well; all of them return 0, so the
// message goes on to the previous procedure.
typedef uint32_t (*ControlHandler)(HWND, UINT, WPARAM, LPARAM, DLG_CTRL_RECORD*);

uint32_t relay(HWND control, UINT message, WPARAM wparam, LPARAM lparam, DLG_CTRL_RECORD* r) {
    if (r->tooltip) {
        MSG m = {control, message, wparam, lparam, 0, {0, 0}};
        SendMessageA(r->tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
    return 0;
}

uint32_t track_font(HWND, UINT, WPARAM wparam, LPARAM, DLG_CTRL_RECORD* r) {
    r->font = reinterpret_cast<HFONT>(wparam);
    return 0;
}

uint32_t detach(HWND control, UINT, WPARAM, LPARAM, DLG_CTRL_RECORD* r) {
    SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(r->previous));
    RemovePropA(control, DLG_PROP_NAME);
    drop_brush(r);
    free_record(r);
    return 0;
}

const struct {
    UINT           message;
    ControlHandler handler;
} kControlTable[] = {
    {WM_MOUSEMOVE, relay}, {WM_LBUTTONDOWN, relay}, {WM_LBUTTONUP, relay}, {WM_RBUTTONDOWN, relay},
    {WM_RBUTTONUP, relay}, {WM_SETFONT, track_font}, {WM_DESTROY, detach},
};

LRESULT CALLBACK control_proc(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    DLG_CTRL_RECORD* r = control_record(control);
    if (!r) return 0;
    WNDPROC previous = r->previous;  // the record may be gone after the handler
    for (const auto& e : kControlTable) {
        if (e.message != message) continue;
        if (uint32_t result = e.handler(control, message, wparam, lparam, r)) return result;
        break;
    }
    return CallWindowProcA(previous, control, message, wparam, lparam);
}

// Subclasses one control: record first, then the procedure, so the engine's
// procedure never runs without its record. Result: 0 or the system's error.
uint32_t subclass(HWND control, uint16_t flags, HWND tooltip) {
    if (DLG_CTRL_RECORD* r = control_record(control)) {
        // Already ours: subclassing again would make the engine its own
        // previous procedure. Take the new tooltip and flags only.
        r->tooltip = tooltip;
        r->flags = flags;
        return 0;
    }
    auto* r = static_cast<DLG_CTRL_RECORD*>(alloc_record(sizeof(DLG_CTRL_RECORD)));
    if (!r) return ERROR_NOT_ENOUGH_MEMORY;
    r->text_color = DLG_COLOR_NONE;
    r->back_color = DLG_COLOR_NONE;
    r->tooltip = tooltip;
    r->flags = flags;
    r->previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_WNDPROC));
    if (!SetPropA(control, DLG_PROP_NAME, r)) {
        uint32_t error = GetLastError();
        free_record(r);
        return error ? error : ERROR_NOT_ENOUGH_MEMORY;
    }
    if (!SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control_proc))) {
        uint32_t error = GetLastError();
        RemovePropA(control, DLG_PROP_NAME);
        free_record(r);
        return error ? error : ERROR_ACCESS_DENIED;
    }
    return 0;
}

}  // namespace

uint32_t init_controls(HWND dialog, DLG_CTRL_ENTRY* table) {
    DLG_RECORD* record = dialog_record(dialog);
    if (!record) return 0;
    for (DLG_CTRL_ENTRY* e = table; e->id; ++e) {
        HWND control = GetDlgItem(dialog, e->id);
        e->window = control;
        if (!control || (e->flags & DLG_CTRLF_NOSUBCLASS)) continue;
        if (uint32_t error = subclass(control, e->flags, record->tooltip)) return error;
    }
    return 0;
}

// One colour attribute entry on a subclassed system control.
static void set_attributes(HWND control, DLG_CTRL_RECORD* r, const DLG_COLOR_ATTR& a) {
    bool repaint = false;
    if (a.text_color != DLG_COLOR_NONE && a.text_color != r->text_color) {
        r->text_color = a.text_color;
        repaint = true;
    }
    if (a.back_color != DLG_COLOR_NONE && a.back_color != r->back_color) {
        r->back_color = a.back_color;
        drop_brush(r);
        repaint = true;
    }
    if (a.font && a.font != r->font && LIB_VALIDATE_FONT(a.font)) {
        DLG_CTRL_SETFONT(control, a.font);  // repaints
        repaint = false;
    }
    if (repaint) DLG_CTRL_DRAW(control);
}

uint32_t set_color_attributes(HWND dialog, const DLG_CA_ENTRY* table) {
    for (const DLG_CA_ENTRY* e = table; e->id; ++e) {
        const DLG_COLOR_ATTR* a = e->attr;
        if (bad(a)) continue;
        HWND control = GetDlgItem(dialog, static_cast<int>(e->id));
        if (!control) continue;
        if (ODC_CTRL_ISODC(control)) {
            ODC_CTRL_SETCOLOR(control, a->text_color, a->back_color);
            if (a->font) ODC_CTRL_SETFONT(control, a->font);  // 0 keeps the control's font
        } else if (DLG_CTRL_RECORD* r = control_record(control)) {
            set_attributes(control, r, *a);
        }
    }
    return 0;
}

uint32_t control_color(HWND window, HDC dc, HWND control) {
    DLG_CTRL_RECORD* r = control_record(control);
    if (!r) return 0;
    if (r->font) SelectObject(dc, r->font);
    if (r->text_color != DLG_COLOR_NONE) SetTextColor(dc, resolve(r->text_color));
    HBRUSH brush = nullptr;
    if (r->back_color != DLG_COLOR_NONE) {
        COLORREF back = resolve(r->back_color);
        SetBkColor(dc, back);
        brush = brush_for(r, back);
    }
    uint32_t result = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(brush));
    store_result(window, result);
    return result;
}

uint32_t load_texts(const DLG_TEXT_ENTRY* table) {
    for (const DLG_TEXT_ENTRY* e = table; e->window; ++e) {
        if (bad(e->text)) continue;
        const wchar_t* s = *e->text;
        if (bad(s)) continue;
        uint32_t count = static_cast<uint16_t>(s[0]);
        if (count == 0) continue;  // no room for even the terminator: nothing to read
        ODC_CTRL_SETTEXT(*e->window, count - 1, s + 1);
    }
    return 0;
}

}  // namespace vz::dlg

using namespace vz::dlg;
using vz::bad;

/* DLG_PROC_RTN_CTLCOLOR: a colour message of a subclassed control (lParam):
 * selects the control's font and sets its text and background colours into
 * the device context (wParam). Result (also in the result slot): the
 * control's brush of its background colour, kept by the control; 0 without
 * a background colour or control record. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_CTLCOLOR(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return control_color(window, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
}

/* DLG_CTRL_INIT: looks each control of the table up by id, stores its handle
 * (0 if missing) and subclasses it unless the entry says not to.
 * Arguments: the dialog, the control table (ended by id 0).
 * Result: 0, also when the dialog has no record (nothing done); 87 for a
 * refused table; the system's error when a record cannot be made (the
 * controls before it stay subclassed); the fault's code for a bad table. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_INIT(HWND dialog, DLG_CTRL_ENTRY* table) {
    if (bad(table)) return VZ_E_PARAM;
    return vz::guarded([&] { return init_controls(dialog, table); });
}

/* DLG_SUBCLASS_SETCA: gives the table's controls their colours and fonts.
 * Arguments: the dialog, the colour attribute table (ended by id 0).
 * Result: 0; 87 for a refused table; 1 when a fault ends the walk early. */
VZ_EXPORT uint32_t VZ_CALL DLG_SUBCLASS_SETCA(HWND dialog, const DLG_CA_ENTRY* table) {
    if (bad(table)) return VZ_E_PARAM;
    return vz::guarded([&] { return set_color_attributes(dialog, table); }) == 0 ? 0 : 1;
}

/* ---- control helpers ------------------------------------------------------- */

/* DLG_CTRL_DRAW: invalidates the whole control with erasing. Result:
 * InvalidateRect's. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_DRAW(HWND control) { return InvalidateRect(control, nullptr, TRUE); }

/* DLG_CTRL_DRAW_HNDTAB: DLG_CTRL_DRAW for every entry's window until an entry
 * whose id and flags are 0. Result: 0; 87 for a refused table; the fault's
 * code for a bad one. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_DRAW_HNDTAB(const DLG_CTRL_ENTRY* table) {
    if (bad(table)) return VZ_E_PARAM;
    return vz::guarded([&] {
        for (const DLG_CTRL_ENTRY* e = table; e->id || e->flags; ++e) DLG_CTRL_DRAW(e->window);
        return 0u;
    });
}

/* DLG_CTRL_ENABLE: EnableWindow's result (nonzero: was disabled). */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_ENABLE(HWND control, uint32_t enable) { return EnableWindow(control, enable != 0); }

/* DLG_CTRL_VISIBLE: shows (nonzero) or hides the control; ShowWindow's result. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_VISIBLE(HWND control, uint32_t show) {
    return ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

static uint32_t send(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    return static_cast<uint32_t>(SendMessageA(control, message, wparam, lparam));
}

/* DLG_CTRL_SETFONT: WM_SETFONT with redrawing. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_SETFONT(HWND control, HFONT font) {
    return send(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

/* DLG_CTRL_SETTEXT: WM_SETTEXT (0 for no text). Result: the message's; 0 for
 * a refused address. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_SETTEXT(HWND control, const char* text) {
    if (text && bad(text)) return 0;
    return send(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

/* DLG_CTRL_GETTEXT: WM_GETTEXT into buffer of size bytes. Result: the
 * characters copied; 0 for a refused buffer. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_GETTEXT(HWND control, char* buffer, uint32_t size) {
    if (vz::bad_block(buffer, size)) return 0;
    return send(control, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer));
}

/* DLG_CTRL_GETTEXTLEN: WM_GETTEXTLENGTH. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_GETTEXTLEN(HWND control) { return send(control, WM_GETTEXTLENGTH, 0, 0); }

/* DLG_CTRL_GETINT: the control's first 15 characters read as a decimal
 * number with an optional "-" (0 without digits). */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_GETINT(HWND control) {
    char text[16] = {};
    const char* pos = text;
    uint32_t count = send(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    if (count >= sizeof text) count = sizeof text - 1;
    return CVT_ASCDEC(&pos, &count);
}

/* DLG_CTRL_SETINT: sets the value as signed decimal text; WM_SETTEXT's result. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_SETINT(HWND control, int32_t value) {
    char text[12];
    char* pos = text;
    CVT_DECA32S(value, &pos);
    *pos = 0;
    return send(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

/* DLG_CTRL_LOADTEXT: sets the text of each entry's control with
 * ODC_CTRL_SETTEXT from a counted string (count n: n - 1 units after it).
 * Entries without a text variable, with a null string or a count of 0 are
 * skipped. Result: 0; 87 for a refused table; the fault's code for an
 * unreadable entry (the entries before it are done). */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_LOADTEXT(const DLG_TEXT_ENTRY* table) {
    if (bad(table)) return VZ_E_PARAM;
    return vz::guarded([&] { return load_texts(table); });
}

/* DLG_CTRL_GETLINE: EM_GETLINE of a line into buffer, which holds capacity
 * bytes; the capacity (at most 65535) goes into its first two bytes as the
 * message asks. Result: the characters copied; 0 for a refused buffer or a
 * capacity below 2 (nothing written). */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_GETLINE(HWND control, char* buffer, uint32_t capacity, uint32_t line) {
    if (capacity < 2 || vz::bad_block(buffer, capacity)) return 0;
    uint16_t room = capacity > 0xFFFFu ? 0xFFFFu : static_cast<uint16_t>(capacity);
    if (vz::guarded([&] { return *reinterpret_cast<volatile uint16_t*>(buffer) = room, 0u; }) != 0) return 0;
    return send(control, EM_GETLINE, line, reinterpret_cast<LPARAM>(buffer));
}

/* DLG_CTRL_LINECOUNT: EM_GETLINECOUNT. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_LINECOUNT(HWND control) { return send(control, EM_GETLINECOUNT, 0, 0); }

/* DLG_CTRL_LINEINDEX: EM_LINEINDEX (-1 for the caret's line). */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_LINEINDEX(HWND control, int32_t line) {
    return send(control, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
}

/* DLG_CTRL_SETLIMIT: EM_LIMITTEXT. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_SETLIMIT(HWND control, uint32_t limit) {
    return send(control, EM_LIMITTEXT, limit, 0);
}

/* DLG_CTRL_SETSEL: EM_SETSEL from start to end. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_SETSEL(HWND control, int32_t start, int32_t end) {
    return send(control, EM_SETSEL, static_cast<WPARAM>(start), end);
}

/* DLG_CTRL_REPLACESEL: EM_REPLACESEL with the undo flag. Result: the
 * message's; 0 for a refused text. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_REPLACESEL(HWND control, uint32_t undo, const char* text) {
    if (bad(text)) return 0;
    return send(control, EM_REPLACESEL, undo, reinterpret_cast<LPARAM>(text));
}

/* DLG_CTRL_SETIMAGE: STM_SETIMAGE. Result: the image set before. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_SETIMAGE(HWND control, uint32_t type, HANDLE image) {
    return send(control, STM_SETIMAGE, type, reinterpret_cast<LPARAM>(image));
}
