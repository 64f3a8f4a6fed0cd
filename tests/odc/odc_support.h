// Shared fixture of the owner-drawn control tests: the library started once,
// a parent window and a dialog that record the notifications they receive,
// controls made in code or from a dialog template, surface probes.
#pragma once
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <functional>
#include <vector>

#include "odc/odc_int.h"
#include "vztest.h"

namespace odctest {

// The list and combo parts of a record, as the list tests read them.
using vz::odc::combo_area;
using vz::odc::ComboArea;
using vz::odc::list_area;
using vz::odc::ListArea;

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
using Item = vztest::DialogItem;
HWND make_dialog(const Item* items, size_t count);

inline ODC_CONTROL* rec(HWND w) { return reinterpret_cast<ODC_CONTROL*>(GetWindowLongA(w, 4)); }

// A pixel of a record's surface as 0xAARRGGBB (x, y from the top).
uint32_t surface_pixel(const ODC_CONTROL* c, int x, int y);
// Writes a pixel of the surface (to see whether it is rendered again).
void poke_surface(const ODC_CONTROL* c, int x, int y, uint32_t value);

// Busy blocks on the controls' private heap.
uint32_t heap_blocks();

// A parent that destroys the control which sends it the notification code
// (WM_COMMAND) and at once makes a newcomer of the same class and style in
// its place: the newcomer's record is likely to take the freed one's memory,
// so a control that goes on with its record after the notification shows up
// as a newcomer changed by itself.
// The pixel a trap marks its newcomer's surface with.
constexpr uint32_t kUntouched = 0x12345678u;
struct Trap {
    uint16_t code;       // the notification that destroys its sender
    HWND parent;         // the trap window (the controls' parent)
    HWND newcomer;       // made when the trap went off, else null
};
Trap& trap(uint16_t code);
// A control of class cls as a child of the trap window.
HWND make_trapped(const char* cls, DWORD style, int width = 120, int height = 100);
// One case of a receiver that destroys the control: its class and style,
// the set-up (the trap not yet armed), the notification whose receiver
// destroys it and what makes the control send it.
struct TrapCase {
    const char* name;
    const char* cls;
    DWORD style;
    std::function<void(HWND)> setup;
    uint16_t code;
    std::function<void(HWND)> act;
};
// Runs each case: the control must be gone, and the newcomer made in its
// place must be as it was made (check looks at its kind's own state).
void expect_work_ends(const std::vector<TrapCase>& cases, int width, int height,
                      const std::function<void(ODC_CONTROL*)>& check);

}  // namespace odctest
