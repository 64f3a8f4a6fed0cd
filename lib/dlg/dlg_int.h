// Inside the dialog framework: reaching a window's record, making and
// releasing records, and the message-result slot.
#pragma once
#include <vezare/dlg.h>
#include <vezare/uni.h>

namespace vz::dlg {

// The window's record behind the property, or null. A property value below
// 0x10000 is no record.
inline void* window_prop(HWND window) {
    HANDLE value = GetPropA(window, DLG_PROP_NAME);
    return reinterpret_cast<uintptr_t>(value) < VZ_MIN_ADDRESS ? nullptr : value;
}

// The dialog record of a dialog or window the engine looks after, or null.
inline DLG_RECORD* dialog_record(HWND window) {
    return static_cast<DLG_RECORD*>(window_prop(window));
}

// The control record of a control subclassed by the engine, or null.
inline DLG_CTRL_RECORD* control_record(HWND control) {
    return static_cast<DLG_CTRL_RECORD*>(window_prop(control));
}

// Writes a handled message's result into the window's result slot: window
// long 0, which is DWLP_MSGRESULT of a dialog and the first extra value of a
// plain window (a window without extra bytes has no slot: nothing happens).
inline void store_result(HWND window, uint32_t value) {
    SetWindowLongA(window, 0, static_cast<LONG>(value));
}

// A text-information record holds a layout while its size field is 60.
inline bool layout_valid(const UNI_TEXTINFO& info) { return info.size == UNI_TEXTINFO_SIZE; }

// Releases the record's caption layout, if it holds one, and marks it
// invalid.
inline void drop_caption_layout(DLG_RECORD* record) {
    if (layout_valid(record->caption_layout)) UNI_RELEASE_TEXTINFO(&record->caption_layout);
    record->caption_layout.size = 0;
}

// Records of both kinds: zero-filled blocks of the process heap.
void* alloc_record(uint32_t size);
void free_record(void* record);

// Makes a zero-filled dialog record, attaches it to the window and records the
// owner. Returns null (nothing attached, nothing kept) when the record cannot
// be allocated or attached; the window then runs without one.
DLG_RECORD* attach_dialog_record(HWND window);

// Detaches the window's dialog record and releases it with everything it owns
// (tooltip window, menu and caption fonts, caption layout). Returns the flags
// the record held, 0 when there was none.
uint32_t release_dialog_record(HWND window);

// The two default tables, for dialogs (the record made at WM_INITDIALOG) and
// for plain windows (at WM_CREATE).
extern const DLG_DEFAULT_ENTRY kDialogDefaults[];
extern const DLG_DEFAULT_ENTRY kWindowDefaults[];

// Whether an application table selector matches a message's wParam.
bool selector_matches(uint32_t selector, WPARAM wparam);

// Refuses the next `count` record allocations (tests of the out-of-memory
// paths); 0 in normal running.
extern uint32_t g_refuse_allocs;

}  // namespace vz::dlg
