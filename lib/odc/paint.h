// Internal: the renderers of the owner-drawn controls and the text view's
// scrolling, selection and copy.
#pragma once
#include "odc/odc_int.h"

namespace vz::odc {

// ---- rendering ------------------------------------------------------------------
// Renders a record of any kind but the list and the combo box into its
// surface. False for those two kinds, which draw themselves.
bool paint_control(ODC_CONTROL* c);
// The last step of the renderers that draw with device-context calls: the
// marker 0xFFFFFFFF becomes fully transparent 0, every other pixel opaque.
void finish_alpha(HBITMAP surface);
// A colour value as a pixel value 0xFFRRGGBB.
uint32_t pixel_of(uint32_t color_value);

// ---- the text view ------------------------------------------------------------------
// The new first line and horizontal offset for a scroll-bar code; -1 when
// the code changes nothing.
int32_t view_vscroll_target(const ODC_CONTROL* c, uint32_t code, uint32_t thumb);
int32_t view_hscroll_target(const ODC_CONTROL* c, uint32_t code, uint32_t thumb);
// Selects every line (nothing without lines).
void view_select_all(ODC_CONTROL* c);
// The selected lines, each followed by CR LF, then a zero, in a new block of
// the private heap (the caller releases it); null without selection or
// storage. units receives the count without the zero.
wchar_t* view_selected_text(ODC_CONTROL* c, uint32_t* units);
// Puts the selected lines on the clipboard as CF_UNICODETEXT. True when
// they were handed over.
bool view_copy(HWND window, ODC_CONTROL* c);

LRESULT on_view_vscroll(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM lp);
LRESULT on_view_hscroll(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM lp);
LRESULT on_view_keydown(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM lp);
LRESULT on_view_mousewheel(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM lp);
LRESULT on_view_contextmenu(HWND w, ODC_CONTROL* c, WPARAM wp, LPARAM lp);

}  // namespace vz::odc
