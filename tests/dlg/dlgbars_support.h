// Shared fixture of the bar, tooltip and small control tests: the library and
// the common controls started once, a parent window that hands WM_NOTIFY and
// WM_DRAWITEM to the test, dialogs from in-memory templates, 32-bit captures.
#pragma once
#include <gtest/gtest.h>
#include <vezare/vezare.h>
#include <vezare/dlg.h>

#include "vztest.h"

#include <string>
#include <vector>

namespace bartest {

// What the test parents do with WM_NOTIFY and WM_DRAWITEM: a hook returns
// the message's answer; without a hook the notification is only recorded.
using NotifyHook = LRESULT (*)(HWND parent, NMHDR* header);
using DrawHook = void (*)(const DRAWITEMSTRUCT* item);
void set_hooks(NotifyHook notify, DrawHook draw);
// Notification codes received since the last clear.
std::vector<int>& notify_codes();

// A visible top-level window with the hooks.
HWND parent_window();
// A common control as a child of parent (default: the parent window).
HWND make(const wchar_t* cls, DWORD style, int width = 200, int height = 24, HWND parent = nullptr,
          uint16_t id = 100);

// A modeless dialog (the hooks answer its WM_NOTIFY through the result
// slot) holding one control per item; ids must be non-zero.
using Item = vztest::DialogItem;
HWND make_dialog(const std::vector<Item>& items = {});
// The in-memory template of such a dialog.
std::vector<uint16_t> dialog_template(const std::vector<Item>& items);

// A width x height 32-bit top-down DIB selected into a memory DC, every
// pixel set to fill (0x00RRGGBB).
struct Capture : vztest::Dib {
    Capture(int w, int h, uint32_t fill) : Dib(w, h, fill) {}
    uint32_t at(int x, int y) const { return bits[size_t(y) * width + x] & 0xFFFFFF; }
    // Has the window paint its client area into the capture.
    void print(HWND window);
};

// A 32-bit DIB section bitmap of one colour (0xAARRGGBB). The caller deletes it.
HBITMAP solid_bitmap(int width, int height, uint32_t argb);

// A counted string (count including the terminator) of text.
using vztest::counted;

// The windows of this thread: leak counts over create/destroy cycles.
uint32_t thread_windows();

// Pumps the queue of this thread for a while (bounded).
inline void pump(DWORD ms = 20) { vztest::pump_for(ms); }

}  // namespace bartest
