// Inside the dialog framework: what the bar, tooltip and small control
// helpers share.
#pragma once
#include <vezare/dlg.h>

#include "core/guard.h"
#include "dlg/lists_int.h"

namespace vz::dlg {

// A control message's answer as the helpers return it.
inline uint32_t send(HWND control, UINT message, WPARAM w = 0, LPARAM l = 0) {
    return static_cast<uint32_t>(SendMessageW(control, message, w, l));
}

// The characters of a counted string (after its 16-bit count).
inline const wchar_t* counted_text(const uint16_t* counted) {
    return reinterpret_cast<const wchar_t*>(counted + 1);
}

// An address that may be 0 but is otherwise checked like any other.
inline bool bad_optional(const volatile void* p) { return p && bad(p); }

// Sends a message whose lParam is an address the control reads or writes:
// a refused address gives refused, a fault inside the control its code.
inline uint32_t send_pointer(HWND control, UINT message, WPARAM w, const volatile void* p,
                             uint32_t refused = 0) {
    if (bad(p)) return refused;
    return guarded([&] { return send(control, message, w, reinterpret_cast<LPARAM>(p)); });
}

// The tool record of the tooltip messages (the size the control has taken
// since tools carry their own data field).
constexpr UINT kToolSize = 44;
static_assert(sizeof(TTTOOLINFOW) >= kToolSize, "tool record");

uint32_t tooltip_set_text(HWND window, HWND tooltip, uintptr_t id, const uint16_t* tip);

}  // namespace vz::dlg
