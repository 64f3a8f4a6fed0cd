// The bar tests' fixture.
#include "dlgbars_support.h"

namespace bartest {

namespace {

// Built once at program start as a test environment, so the library stays started for every test
// here; only its construction matters, hence maybe_unused.
[[maybe_unused]] testing::Environment* const g_started =
    vztest::keep_library_started(vztest::Resources::program, 0x5FBF);

NotifyHook g_notify;
DrawHook g_draw;

// Records every WM_NOTIFY code before any hook runs, so tests can check the codes even with no
// hook; a hook's return value becomes the notification's answer.
LRESULT CALLBACK parent_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NOTIFY) {
        auto* h = reinterpret_cast<NMHDR*>(lp);
        notify_codes().push_back(int(h->code));
        if (g_notify) return g_notify(w, h);
    }
    // A draw hook, when set, paints the owner-drawn item, and TRUE tells the control it was drawn.
    if (m == WM_DRAWITEM && g_draw) {
        g_draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    }
    return DefWindowProcW(w, m, wp, lp);
}

// Like parent_proc for dialogs, but a nonzero hook result becomes TRUE; WM_INITDIALOG returns TRUE
// and every other message FALSE.
INT_PTR CALLBACK dialog_proc(HWND w, UINT m, WPARAM, LPARAM lp) {
    if (m == WM_NOTIFY) {
        auto* h = reinterpret_cast<NMHDR*>(lp);
        notify_codes().push_back(int(h->code));
        if (g_notify) return g_notify(w, h) != 0;
    }
    return m == WM_INITDIALOG;
}

}  // namespace

void set_hooks(NotifyHook notify, DrawHook draw) {
    g_notify = notify;
    g_draw = draw;
}

// A function-local static, so the list exists before any test or window proc first uses it.
std::vector<int>& notify_codes() {
    static std::vector<int> codes;
    return codes;
}

// Reuses the parent while it is still a window and builds a new one if a test destroyed it.
HWND parent_window() {
    static HWND parent;
    if (parent && IsWindow(parent)) return parent;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = parent_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"bartest_parent";
    RegisterClassW(&wc);
    parent = CreateWindowExW(0, L"bartest_parent", L"bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                             0, 500, 300, nullptr, nullptr, wc.hInstance, nullptr);
    return parent;
}

// Children sit at (10, 10) under the given parent, or the shared one if none is given; the id
// travels in the menu-handle argument.
HWND make(const wchar_t* cls, DWORD style, int width, int height, HWND parent, uint16_t id) {
    return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 10, 10, width, height,
                           parent ? parent : parent_window(), reinterpret_cast<HMENU>(uintptr_t(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

std::vector<uint16_t> dialog_template(const std::vector<Item>& items) {
    return vztest::dialog_template({WS_POPUP | WS_VISIBLE | WS_CAPTION, 240, 150, "bars"}, items.data(), items.size());
}

HWND make_dialog(const std::vector<Item>& items) {
    const std::vector<uint16_t> t = dialog_template(items);
    return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(t.data()),
                                      parent_window(), dialog_proc, 0);
}

void Capture::print(HWND window) {
    // Asks the window to paint its client area, background included, into the capture's DC, then
    // flushes so its pixels can be read at once.
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    GdiFlush();
}

HBITMAP solid_bitmap(int width, int height, uint32_t argb) {
    void* bits = nullptr;
    HBITMAP b = IMG_CREATEBMP32(width, height, &bits);
    // Fills every 32-bit pixel with the same ARGB value; if creation fails the loop is skipped and
    // null is returned.
    for (int i = 0; b && i < width * height; ++i) static_cast<uint32_t*>(bits)[i] = argb;
    return b;
}

namespace {
BOOL CALLBACK count_window(HWND, LPARAM n) {
    ++*reinterpret_cast<uint32_t*>(n);
    return TRUE;
}
}  // namespace

// Counts the top-level windows this thread owns.
uint32_t thread_windows() {
    uint32_t n = 0;
    EnumThreadWindows(GetCurrentThreadId(), count_window, reinterpret_cast<LPARAM>(&n));
    return n;
}

}  // namespace bartest
