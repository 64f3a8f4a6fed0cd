// Inside the list view, tree view and header helpers: the character format
// of a common control.
#pragma once
#include <vezare/dlg.h>

namespace vz::dlg {

// Whether the control takes the wide forms of its text messages.
inline bool wide_control(HWND control) { return SendMessageW(control, CCM_GETUNICODEFORMAT, 0, 0) != 0; }

// The 8-bit or the wide form of a message, by the control's format.
inline UINT by_format(HWND control, UINT narrow, UINT wide) { return wide_control(control) ? wide : narrow; }

}  // namespace vz::dlg
