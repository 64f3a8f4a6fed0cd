// The dialog engine tests' fixture.
#include "dlgengine_support.h"

#include "vztest.h"

#include <commctrl.h>

namespace dlgtest {

namespace {

// The library stays started for the whole program.
[[maybe_unused]] testing::Environment* const g_started = vztest::keep_library_started();

// Window procedure of the relay recorder: it copies the MSG that a TTM_RELAYEVENT's lparam points
// to into relayed(), so tests can compare the events later. It answers 0 for those, and every
// other message, creation included, goes to DefWindowProcA.
LRESULT CALLBACK relay_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == TTM_RELAYEVENT) {
        relayed().push_back(*reinterpret_cast<const MSG*>(lp));
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

// Adds one for w to the uint32_t whose address counter carries, then calls itself for each window
// that EnumChildWindows reports under w; returning TRUE lets every enumeration run to its end.
BOOL CALLBACK count_window(HWND w, LPARAM counter) {
    ++*reinterpret_cast<uint32_t*>(counter);
    EnumChildWindows(w, count_window, counter);
    return TRUE;
}

}  // namespace

// dialog_proc reads this on every message, and make_dialog stores it before creating the dialog,
// so the table is in place for the very first messages of creation.
const DLG_MSG_ENTRY* g_table;
uint32_t g_results[8];

// A zero style picks a visible popup with caption and system menu; the frame is always 200 by 120
// dialog units.
std::vector<uint16_t> dialog_template(const std::vector<Item>& items, DWORD style) {
    const vztest::DialogFrame frame = {style ? style : WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 200, 120,
                                       "dlgengine"};
    return vztest::dialog_template(frame, items.data(), items.size());
}

INT_PTR CALLBACK dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return DLG_PROC_DIALOG(window, message, wparam, lparam, g_table);
}

// The template vector t only has to live through CreateDialogIndirectParamA, which builds the
// dialog from it before returning.
HWND make_dialog(const std::vector<Item>& items, const DLG_MSG_ENTRY* table, HWND owner) {
    g_table = table;
    std::vector<uint16_t> t = dialog_template(items);
    return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), owner,
                                      dialog_proc, 0);
}

// Function-local statics are built on first use, so recorders can push into them before any test
// has cleared them.
std::vector<Call>& calls() {
    static std::vector<Call> c;
    return c;
}

std::vector<MSG>& relayed() {
    static std::vector<MSG> r;
    return r;
}

HWND relay_recorder() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = relay_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "dlgengine_relay";
    RegisterClassA(&wc);  // a second registration fails harmlessly
    return CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
}

// GetGuiResources gives 0 when it cannot count; only then are the thread's windows counted through
// count_window.
uint32_t user_object_count() {
    if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)) return n;
    uint32_t n = 0;
    EnumThreadWindows(GetCurrentThreadId(), count_window, reinterpret_cast<LPARAM>(&n));
    return n;
}

}  // namespace dlgtest
