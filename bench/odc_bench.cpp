// Owner-drawn controls: re-rendering and painting a window of 50 controls
// (push buttons, check boxes, radio buttons, labels and group boxes) against
// the same window made of the system's own controls, in the same run.
#include <vezare/vezare.h>

#include "bench.h"

namespace {

constexpr int kControls = 50;

struct Kind {
    const char* odc;
    const char* system;
    DWORD style;
};
const Kind kKinds[] = {
    {ODC_CLASS_BUTTON, "BUTTON", BS_PUSHBUTTON | BS_CENTER},
    {ODC_CLASS_BUTTON, "BUTTON", BS_AUTOCHECKBOX},
    {ODC_CLASS_BUTTON, "BUTTON", BS_AUTORADIOBUTTON},
    {ODC_CLASS_LABEL, "STATIC", SS_LEFT},
    {ODC_CLASS_BUTTON, "BUTTON", BS_GROUPBOX},
};

HWND make_parent() {
    return CreateWindowExA(0, "STATIC", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

void fill(HWND parent, HWND* out, bool odc) {
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (int i = 0; i < kControls; ++i) {
        const Kind& k = kKinds[i % 5];
        out[i] = CreateWindowExA(0, odc ? k.odc : k.system, odc ? "" : "Control text",
                                 WS_CHILD | WS_VISIBLE | k.style, (i % 5) * 120, (i / 5) * 40, 110, 34, parent,
                                 reinterpret_cast<HMENU>(uintptr_t(100 + i)), GetModuleHandleA(nullptr), nullptr);
        SendMessageA(out[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        if (odc) ODC_CTRL_SETTEXT(out[i], 12, L"Control text");
    }
}

}  // namespace

int main() {
    LIB_VEZARE_INIT(GetModuleHandleW(nullptr));
    HWND own = make_parent(), sys = make_parent();
    HWND a[kControls], b[kControls];
    fill(own, a, true);
    fill(sys, b, false);
    bench::header("owner-drawn controls: a window of 50 controls");
    // Each control renders into its surface and is put on the screen; the
    // system's controls repaint themselves.
    bench::compare(
        "re-render and paint 50 controls",
        [&] {
            for (HWND w : a) ODC_CTRL_DRAW(w);
        },
        [&] {
            for (HWND w : b) RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        },
        20, 15);
    bench::compare(
        "paint only (the window updated)",
        [&] { RedrawWindow(own, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW); },
        [&] { RedrawWindow(sys, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW); },
        20, 15);
    DestroyWindow(own);
    DestroyWindow(sys);
    LIB_VEZARE_UNINIT();
    return 0;
}
