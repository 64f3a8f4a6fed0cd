// The owner-drawn control tests' fixture.
#include "odc_support.h"

#include "vztest.h"

#include <string.h>

#include <string>

namespace odctest {

namespace {

// The library stays started for the whole program: controls live on its heap.
[[maybe_unused]] testing::Environment* const g_started = vztest::keep_library_started();

// Splits a WM_COMMAND into the control id (low word of wp), the notification code (high word) and
// the sender's handle (lp), and appends it to the shared log.
void record(WPARAM wp, LPARAM lp) {
    notes().push_back(Note{LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp)});
}

LRESULT CALLBACK parent_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND) {
        record(wp, lp);
        // WM_COMMAND is logged and answered with 0; everything else goes to DefWindowProcA.
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

INT_PTR CALLBACK dialog_proc(HWND, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND) {
        record(wp, lp);
        return TRUE;
    }
    // Returning TRUE for WM_INITDIALOG lets the dialog manager set the default focus. Every other
    // message apart from WM_COMMAND is left unhandled.
    return m == WM_INITDIALOG;
}

}  // namespace

std::vector<Note>& notes() {
    // One log serves the whole program, shared by parent_proc and dialog_proc. Nothing here clears
    // it, so tests clear it themselves.
    static std::vector<Note> n;
    return n;
}

HWND parent_window() {
    static HWND parent;
    // The parent is made on first use and again if a test destroyed it. The RegisterClassA result
    // is not checked, so a repeated registration leaves the first one in place.
    if (parent && IsWindow(parent)) return parent;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = parent_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "odctest_parent";
    RegisterClassA(&wc);
    parent = CreateWindowExA(0, "odctest_parent", "odc", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                             400, 300, nullptr, nullptr, wc.hInstance, nullptr);
    return parent;
}

HWND make(const char* cls, DWORD style, DWORD ex, uint16_t id, int width, int height, HWND parent) {
    // Every control sits at (10, 10) as a child, and its id travels in the HMENU argument, where
    // Windows takes a child's id.
    return CreateWindowExA(ex, cls, "", WS_CHILD | style, 10, 10, width, height, parent ? parent : parent_window(),
                           reinterpret_cast<HMENU>(uintptr_t(id)), GetModuleHandleA(nullptr), nullptr);
}

HWND make_dialog(const Item* items, size_t count) {
    // t stays alive until CreateDialogIndirectParamA returns, which covers the whole time the
    // template is read.
    const std::vector<uint16_t> t =
        vztest::dialog_template({WS_POPUP | WS_VISIBLE | WS_CAPTION, 200, 150, "odc"}, items, count);
    return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(t.data()),
                                      parent_window(), dialog_proc, 0);
}

namespace {

uint32_t* pixel_at(const ODC_CONTROL* c, int x, int y) {
    DIBSECTION ds = {};
    // Only a DIB section fills a whole DIBSECTION. Any other object, or no surface, yields null.
    if (GetObjectA(c->surface, sizeof ds, &ds) != int(sizeof ds)) return nullptr;
    auto* bits = static_cast<uint8_t*>(ds.dsBm.bmBits);
    // Rows are stored bottom-up, so row y from the top lies at bmHeight - 1 - y. On a 3-row
    // surface, y = 0 is row 2, two strides from the start.
    return reinterpret_cast<uint32_t*>(bits + size_t(ds.dsBm.bmHeight - 1 - y) * ds.dsBm.bmWidthBytes) + x;
}

}  // namespace

uint32_t surface_pixel(const ODC_CONTROL* c, int x, int y) {
    // GdiFlush lets pending drawing reach the bits before the read.
    GdiFlush();
    uint32_t* p = pixel_at(c, x, y);
    // A fixed marker comes back when the surface cannot be read, so the comparison fails instead
    // of faulting.
    return p ? *p : 0xDEADBEEFu;
}

void poke_surface(const ODC_CONTROL* c, int x, int y, uint32_t value) {
    GdiFlush();
    if (uint32_t* p = pixel_at(c, x, y)) *p = value;
}

namespace {

// There is one trap for the program. g_made keeps what make_trapped built, so trap_proc can make a
// newcomer of the same class, style and size.
Trap g_trap;
struct Made {
    std::string cls;
    DWORD style;
    int width, height;
} g_made;

LRESULT CALLBACK trap_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // The trap fires only for the armed code, only from a control (lp set), and only once until
    // trap() clears newcomer again.
    if (m == WM_COMMAND && HIWORD(wp) == g_trap.code && lp && !g_trap.newcomer) {
        DestroyWindow(reinterpret_cast<HWND>(lp));
        // The newcomer takes id 100 on the same parent, like the control it replaces.
        HWND n = make(g_made.cls.c_str(), g_made.style, 0, 100, g_made.width, g_made.height, w);
        g_trap.newcomer = n;
        // A list newcomer has items, so that a scroll meant for the old
        // control would move it; every newcomer has a marked pixel, which
        // only a render meant for the old control overwrites.
        if (g_made.cls == ODC_CLASS_LIST)
            for (int i = 0; i < 40; ++i) ODC_LB_ADDSTRING(n, L"newcomer");
        // Pixel (0, 0) carries the marker that expect_work_ends later requires to be still there.
        if (ODC_CONTROL* r = rec(n)) poke_surface(r, 0, 0, kUntouched);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

}  // namespace

Trap& trap(uint16_t code) {
    // The trap window is made once, and again if it was destroyed.
    if (!g_trap.parent || !IsWindow(g_trap.parent)) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = trap_proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "odctest_trap";
        RegisterClassA(&wc);
        g_trap.parent = CreateWindowExA(0, "odctest_trap", "trap", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                        nullptr, nullptr, wc.hInstance, nullptr);
    }
    // Re-arming destroys the previous newcomer, so each case starts with only its own control on
    // the trap window.
    if (g_trap.newcomer && IsWindow(g_trap.newcomer)) DestroyWindow(g_trap.newcomer);
    g_trap.newcomer = nullptr;
    g_trap.code = code;
    return g_trap;
}

HWND make_trapped(const char* cls, DWORD style, int width, int height) {
    // The spec is stored before the control is made, so a trap firing during its life can copy it.
    g_made = Made{cls, style, width, height};
    return make(cls, style, 0, 100, width, height, g_trap.parent);
}

void expect_work_ends(const std::vector<TrapCase>& cases, int width, int height,
                      const std::function<void(ODC_CONTROL*)>& check) {
    for (const TrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The trap holds code 0 through the set-up, and the case's own code is set only once setup
        // has run.
        Trap& t = trap(0);
        HWND w = make_trapped(c.cls, WS_VISIBLE | c.style, width, height);
        ASSERT_TRUE(w);
        c.setup(w);
        t.code = c.code;
        c.act(w);
        // The sender must be gone, and the newcomer in its place must have no pressed or checked
        // state and its marker intact.
        EXPECT_FALSE(IsWindow(w));
        ASSERT_TRUE(t.newcomer);
        ODC_CONTROL* n = rec(t.newcomer);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->magic, ODC_MAGIC);
        EXPECT_EQ(n->flags & (ODCF_PRESSED | ODCF_CHECKED), 0u);
        EXPECT_EQ(surface_pixel(n, 0, 0), kUntouched);  // not rendered for the old control
        check(n);
    }
    // Removes the last case's newcomer before returning.
    trap(0);
}

uint32_t heap_blocks() {
    // A stopped library has no heap, which counts as 0 blocks.
    HANDLE h = vz::odc::heap();
    if (!h) return 0;
    uint32_t n = 0;
    PROCESS_HEAP_ENTRY e = {};
    // HeapLock keeps the walk consistent. Only busy entries are counted, so free blocks and region
    // entries are ignored.
    HeapLock(h);
    while (HeapWalk(h, &e))
        if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++n;
    HeapUnlock(h);
    return n;
}

}  // namespace odctest
