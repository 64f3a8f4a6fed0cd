// Inside the dialog framework: reaching a window's record.
#pragma once
#include <vezare/dlg.h>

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

}  // namespace vz::dlg
