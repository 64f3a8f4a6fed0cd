// Shared fixture of the owner-drawn control tests: the library started once,
// a parent window and a dialog that record the notifications they receive,
// controls made in code or from a dialog template, surface probes.
#pragma once
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <vector>

#include "odc/odc_int.h"

namespace odctest {

// One WM_COMMAND received by a parent.
struct Note {
    uint16_t id;
    uint16_t code;
    HWND from;
    bool operator==(const Note&) const = default;
};
// Everything the test parents received since the last clear.
std::vector<Note>& notes();

// A visible top-level window that records WM_COMMAND and answers nothing
// else itself.
HWND parent_window();
// A control of class cls as a child of parent (default: the parent window).
HWND make(const char* cls, DWORD style, DWORD ex = 0, uint16_t id = 100, int width = 80, int height = 24,
          HWND parent = nullptr);

// A modeless dialog built from an in-memory template: one control per item.
struct Item {
    const char* cls;
    DWORD style;
    uint16_t id;
    short x, y, cx, cy;
};
HWND make_dialog(const Item* items, size_t count);

inline ODC_CONTROL* rec(HWND w) { return reinterpret_cast<ODC_CONTROL*>(GetWindowLongA(w, 4)); }

// A pixel of a record's surface as 0xAARRGGBB (x, y from the top).
uint32_t surface_pixel(const ODC_CONTROL* c, int x, int y);
// Writes a pixel of the surface (to see whether it is rendered again).
void poke_surface(const ODC_CONTROL* c, int x, int y, uint32_t value);

// Busy blocks on the controls' private heap.
uint32_t heap_blocks();

}  // namespace odctest
