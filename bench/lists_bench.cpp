// The owner-drawn list box against the system list box (LBS_HASSTRINGS |
// LBS_SORT) at 1,000 and 100,000 items, in the same run: adding into a
// sorted list, getting an unsorted fill into order (the library sorts once;
// the system list sorts as it adds), finding texts, and a full repaint
// scrolled to the middle. Both lists fill with redrawing switched off, as
// callers fill long lists. The repaint is timed twice: the rows rendered into
// the control's surface, and the whole step that also blends the surface
// onto the screen. Last, 20,000 sorted adds into visible lists with redrawing
// on, each list then brought on the screen once. Prints times and ratios
// (lower is better).
#include <vezare/vezare.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "bench.h"

namespace {

HWND g_parent;

std::vector<std::wstring> words(int n) {
    static const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz\u00E4\u00F6\u00E9ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const uint32_t letters = sizeof kLetters / sizeof kLetters[0] - 1;
    uint32_t state = 7;
    std::vector<std::wstring> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        std::wstring w;
        for (int k = 0; k < 8; ++k) w += kLetters[LIB_RANDOM(&state, letters)];
        out.push_back(w);
    }
    return out;
}

HWND ours(DWORD style) {
    HWND w = CreateWindowExA(0, ODC_CLASS_LIST, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 0, 0, 300, 400,
                             g_parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    ODC_CTRL_SETREDRAW(w, 0);
    return w;
}

HWND system_list(DWORD style, bool redraw = false) {
    HWND w = CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_HASSTRINGS | style, 0, 0,
                             300, 400, g_parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!redraw) SendMessageW(w, WM_SETREDRAW, FALSE, 0);
    return w;
}

// Sorted adds into visible lists that draw as they go: each add keeps the
// list's layout and scroll bars up to date; the screen is brought up to date
// at the end, once.
void redraw_on(int n) {
    const std::vector<std::wstring> texts = words(n);
    char name[64];
    snprintf(name, sizeof name, "%d sorted adds, redraw on", n);
    bench::compare(
        name,
        [&] {
            HWND w = CreateWindowExA(0, ODC_CLASS_LIST, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_SORT, 0, 0, 300,
                                     400, g_parent, nullptr, GetModuleHandleA(nullptr), nullptr);
            for (const auto& t : texts) ODC_LB_ADDSTRING(w, t.c_str());
            UpdateWindow(w);
            DestroyWindow(w);
        },
        [&] {
            HWND w = system_list(LBS_SORT, true);
            for (const auto& t : texts) SendMessageW(w, LB_ADDSTRING, 0, LPARAM(t.c_str()));
            UpdateWindow(w);
            DestroyWindow(w);
        },
        1, 1);
}

void run(int n) {
    const std::vector<std::wstring> texts = words(n);
    // The machine is shared: short cases take the best of many rounds.
    const int rounds = n > 10000 ? 1 : 15;
    char name[64];

    snprintf(name, sizeof name, "add %d into a sorted list", n);
    bench::compare(
        name,
        [&] {
            HWND w = ours(LBS_SORT);
            for (const auto& t : texts) ODC_LB_ADDSTRING(w, t.c_str());
            DestroyWindow(w);
        },
        [&] {
            HWND w = system_list(LBS_SORT);
            for (const auto& t : texts) SendMessageW(w, LB_ADDSTRING, 0, LPARAM(t.c_str()));
            DestroyWindow(w);
        },
        1, rounds);

    snprintf(name, sizeof name, "%d in order (fill + one sort)", n);
    bench::compare(
        name,
        [&] {
            HWND w = ours(0);
            for (const auto& t : texts) ODC_LB_ADDSTRING(w, t.c_str());
            ODC_CTRL_SETSORT(w, 1);
            DestroyWindow(w);
        },
        [&] {
            HWND w = system_list(LBS_SORT);
            for (const auto& t : texts) SendMessageW(w, LB_ADDSTRING, 0, LPARAM(t.c_str()));
            DestroyWindow(w);
        },
        1, rounds);

    // Searches and a repaint on filled lists.
    HWND a = ours(LBS_SORT), b = system_list(LBS_SORT);
    for (const auto& t : texts) {
        ODC_LB_ADDSTRING(a, t.c_str());
        SendMessageW(b, LB_ADDSTRING, 0, LPARAM(t.c_str()));
    }
    snprintf(name, sizeof name, "find 100 texts among %d", n);
    bench::compare(
        name,
        [&] {
            for (int i = 0; i < 100; ++i) bench::keep(uintptr_t(ODC_LB_FINDSTRING(a, -1, texts[size_t(i) * 7919 % texts.size()].c_str())));
        },
        [&] {
            for (int i = 0; i < 100; ++i)
                bench::keep(uintptr_t(SendMessageW(b, LB_FINDSTRINGEXACT, WPARAM(-1),
                                                   LPARAM(texts[size_t(i) * 7919 % texts.size()].c_str()))));
        },
        1, rounds);

    ODC_CTRL_SETREDRAW(a, 1);
    SendMessageW(b, WM_SETREDRAW, TRUE, 0);
    ODC_LB_SETTOPINDEX(a, uint32_t(n / 2));
    SendMessageW(b, LB_SETTOPINDEX, WPARAM(n / 2), 0);
    snprintf(name, sizeof name, "rows of %d rendered into the surface", n);
    ODC_CONTROL* record = reinterpret_cast<ODC_CONTROL*>(GetWindowLongA(a, 4));
    bench::compare(
        name, [&] { ODC_DRAW_CTRL(record); },
        [&] {
            InvalidateRect(b, nullptr, TRUE);
            UpdateWindow(b);
        },
        20, 15);
    snprintf(name, sizeof name, "full repaint of %d (render, blend)", n);
    bench::compare(
        name, [&] { ODC_CTRL_DRAW(a); },
        [&] {
            InvalidateRect(b, nullptr, TRUE);
            UpdateWindow(b);
        },
        20, 15);
    DestroyWindow(a);
    DestroyWindow(b);
}

}  // namespace

int main() {
    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    g_parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 500, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    bench::header("owner-drawn list box against the system list box");
    run(1000);
    run(100000);
    redraw_on(20000);
    DestroyWindow(g_parent);
    LIB_VEZARE_UNINIT();
    return 0;
}
