// Dialog framework: the dialog record's life and the attribute calls.
#include <vezare/img.h>

#include "dlg/dlg_int.h"

namespace vz::dlg {

uint32_t g_refuse_allocs;  // zero: nothing refused

void* alloc_record(uint32_t size) {
    if (g_refuse_allocs) {
        --g_refuse_allocs;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
}

void free_record(void* record) {
    if (record) HeapFree(GetProcessHeap(), 0, record);
}

// The owner of a top-level window, the parent of a child window.
static HWND owner_of(HWND window) {
    return (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : GetWindow(window, GW_OWNER);
}

DLG_RECORD* attach_dialog_record(HWND window) {
    auto* record = static_cast<DLG_RECORD*>(alloc_record(sizeof(DLG_RECORD)));
    if (!record) return nullptr;
    record->parent = owner_of(window);
    if (!SetPropA(window, DLG_PROP_NAME, record)) {
        free_record(record);
        return nullptr;
    }
    return record;
}

uint32_t release_dialog_record(HWND window) {
    auto* record = dialog_record(window);
    RemovePropA(window, DLG_PROP_NAME);
    if (!record) return 0;
    // Owned windows may already be gone by now.
    if (record->tooltip && IsWindow(record->tooltip)) DestroyWindow(record->tooltip);
    if (record->menu_font) DeleteObject(record->menu_font);
    if (record->caption_font) DeleteObject(record->caption_font);
    drop_caption_layout(record);
    uint32_t flags = record->flags;
    free_record(record);
    return flags;
}

}  // namespace vz::dlg

using namespace vz::dlg;

/* DLG_PROC_RTN_SUBCLASS: gives a dialog (WM_INITDIALOG) or a window
 * (WM_CREATE) its zero-filled record and records the owner. A window whose
 * record cannot be made runs without one. Result: 0, so the application's own
 * handler runs next. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_SUBCLASS(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // A second creation message must not orphan the first record.
    if (!dialog_record(window)) attach_dialog_record(window);
    return 0;
}

/* DLG_PROC_RTN_CREATE: DLG_PROC_RTN_SUBCLASS for application tables; also
 * sets the result slot to 0. Result: 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_CREATE(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    DLG_PROC_RTN_SUBCLASS(window, message, wparam, lparam);
    store_result(window, 0);
    return 0;
}

/* DLG_PROC_RTN_DESTROY: detaches the record and frees it with its tooltip
 * window, fonts and caption layout; with the quit flag, posts the quit
 * message with exit code 0. Result: 0, so the application's WM_DESTROY
 * handler runs next (and finds no record). */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_DESTROY(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (release_dialog_record(window) & DLGF_QUIT) PostQuitMessage(0);
    return 0;
}

/* DLG_PROC_RTN_ERASEBKGRND: with the background flag, draws the stored bitmap
 * unscaled at the client origin into the given device context (result slot
 * 1; 0 without a bitmap). Result: 1 with the flag (the background counts as
 * erased), else 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_ERASEBKGRND(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    DLG_RECORD* record = dialog_record(window);
    if (!record || !(record->flags & DLGF_BKGND)) return 0;
    uint32_t drawn = 0;
    if (record->background) {
        RECT client;
        GetClientRect(window, &client);
        IMG_DRAWBMP(reinterpret_cast<HDC>(wparam), &client, record->background, 1);
        drawn = 1;
    }
    store_result(window, drawn);
    return 1;
}

/* ---- attributes: each does nothing and answers 0 without a record ---------- */

// A record field, or 0 without record.
template <class T> static T field(HWND dialog, T DLG_RECORD::*member) {
    DLG_RECORD* r = dialog_record(dialog);
    return r ? r->*member : T();
}

// Stores a record field. Result: nonzero when stored.
static uint32_t store(HWND dialog, uint32_t DLG_RECORD::*member, uint32_t value) {
    DLG_RECORD* r = dialog_record(dialog);
    if (!r) return 0;
    r->*member = value;
    return 1;
}

/* DLG_DIALOG_GETUSERDATA: the application's user data, or 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_GETUSERDATA(HWND dialog) { return field(dialog, &DLG_RECORD::user_data); }

/* DLG_DIALOG_SETUSERDATA: stores the user data. Result: nonzero when stored. */
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_SETUSERDATA(HWND dialog, uint32_t data) {
    return store(dialog, &DLG_RECORD::user_data, data);
}

/* DLG_DIALOG_GETFLAGS: the record's DLGF_ flags, or 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_GETFLAGS(HWND dialog) { return field(dialog, &DLG_RECORD::flags); }

/* DLG_DIALOG_GETLNGID: the language the fonts are made for, or 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_GETLNGID(HWND dialog) { return field(dialog, &DLG_RECORD::language); }

/* DLG_DIALOG_SETLNGID: stores the language; the fonts follow with
 * DLG_INIT_FONTS. Result: nonzero when stored. */
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_SETLNGID(HWND dialog, uint32_t language) {
    return store(dialog, &DLG_RECORD::language, language);
}

/* DLG_DIALOG_GETCAPFONT: the caption font (owned by the dialog), or 0. */
VZ_EXPORT HFONT VZ_CALL DLG_DIALOG_GETCAPFONT(HWND dialog) { return field(dialog, &DLG_RECORD::caption_font); }

/* DLG_DIALOG_GETMNUFONT: the menu font (owned by the dialog), or 0. */
VZ_EXPORT HFONT VZ_CALL DLG_DIALOG_GETMNUFONT(HWND dialog) { return field(dialog, &DLG_RECORD::menu_font); }

/* DLG_DIALOG_GETMNUHGT: the owner-drawn menu item height, or 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_GETMNUHGT(HWND dialog) { return field(dialog, &DLG_RECORD::menu_item_height); }

/* DLG_DIALOG_GETMNUSPCL: the width of a space in the menu font, or 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_GETMNUSPCL(HWND dialog) { return field(dialog, &DLG_RECORD::menu_space); }

/* DLG_DIALOG_GETPARENT: the window's current owner (a child window's parent),
 * read from the window; no record needed. */
VZ_EXPORT HWND VZ_CALL DLG_DIALOG_GETPARENT(HWND dialog) { return owner_of(dialog); }

static uint32_t set_flag(HWND dialog, uint32_t flag, bool on) {
    DLG_RECORD* r = dialog_record(dialog);
    if (!r) return 0;
    r->flags = on ? r->flags | flag : r->flags & ~flag;
    return 1;
}

/* DLG_DIALOG_SETQUIT: sets (nonzero) or clears the quit flag: destroying the
 * dialog then ends its thread's message loop. Result: nonzero when stored. */
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_SETQUIT(HWND dialog, uint32_t on) { return set_flag(dialog, DLGF_QUIT, on); }

/* DLG_DIALOG_SETMENU: switches the owner-drawn menu handlers on (nonzero) or
 * off. Result: nonzero when stored. */
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_SETMENU(HWND dialog, uint32_t on) { return set_flag(dialog, DLGF_MENU, on); }

/* DLG_DIALOG_SETBG: stores the background bitmap and turns the bitmap
 * background on, or off for 0. Result: the bitmap stored before, or 0. The
 * caller keeps ownership of both bitmaps. */
VZ_EXPORT HBITMAP VZ_CALL DLG_DIALOG_SETBG(HWND dialog, HBITMAP bitmap) {
    DLG_RECORD* r = dialog_record(dialog);
    if (!r) return nullptr;
    HBITMAP before = r->background;
    r->background = bitmap;
    r->flags = bitmap ? r->flags | DLGF_BKGND : r->flags & ~DLGF_BKGND;
    return before;
}
