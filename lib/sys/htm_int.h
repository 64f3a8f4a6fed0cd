// Internal: the HTML family's pieces that its tests reach.
#pragma once
#include <windows.h>
#include <stdint.h>

namespace vz::htm {

// The viewer's entry: HtmlHelpA(owner, path, command, data).
using HelpEntry = HWND(WINAPI*)(HWND, const char*, UINT, DWORD_PTR);

// Where the viewer comes from, and its entry once found (null until the first
// successful load; a failed load is tried again by the next call).
struct HelpViewer {
    const char* module;  // "HHCTRL.OCX"
    const char* entry;   // "HtmlHelpA"
    HelpEntry call;
};
extern HelpViewer help_viewer;

// Loads the viewer's module and looks up its entry; null when either fails.
// The module stays loaded.
HelpEntry load_help_viewer(const HelpViewer& viewer);

// Builds <directory>\<file>::/<prefix><topic & 0xFFFFFF>.HTM and its zero
// into out. Result: 0; 206 (file name too long) when the path and its zero
// would pass HTM_PATH_MAX characters, out then untouched; or the formatter's
// error. Reads each name at most HTM_PATH_MAX characters far.
uint32_t help_path(const char* directory, const char* file, const char* prefix, uint32_t topic, char* out);

// The entity reference of a byte, or null when the byte is copied.
const char* entity_of(uint8_t byte);

// Converts source into destination as HTM_ASC2HTML does; returns the number
// of bytes written before the terminator.
uint32_t to_html(const char* source, char* destination);

}  // namespace vz::htm
