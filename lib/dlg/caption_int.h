// Inside the dialog framework: the custom caption's geometry and painter,
// reachable by the tests on a device context of their own.
#pragma once
#include <vezare/dlg.h>

namespace vz::dlg {

// Where the system draws a caption bar and its title in window coordinates
// (origin at the window's top-left corner).
struct CaptionLayout {
    RECT bar;    // the caption bar, buttons included
    RECT title;  // the part of the bar the system's title may cover (left of the buttons)
    RECT text;   // the custom caption's rectangle; text.left/top is where it is drawn
};
CaptionLayout caption_layout(HWND window, const DLG_RECORD& record);

// Paints the custom caption into dc, a device context of the whole window:
// the title part of the bar without the system's text, then the caption
// text in the active or inactive caption text colour. Nothing without a
// valid caption layout.
void caption_paint(HWND window, const DLG_RECORD& record, HDC dc, bool active);

}  // namespace vz::dlg
