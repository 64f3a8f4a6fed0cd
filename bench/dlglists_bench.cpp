// Filling a report-view list view with DLG_LV_LOADITEM and DLG_LV_ADDITEM
// against a plain LVM_INSERTITEM / LVM_SETITEMTEXT loop, on the same control
// (three columns, redrawing off as callers fill long lists), at 10,000 and
// 100,000 entries. The list is emptied before each fill outside the timing;
// library and baseline rounds alternate and the best of each counts. Prints
// times and ratios (lower is better).
#include <vezare/vezare.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "bench.h"

namespace {

// The top-level window that hosts the list view; main destroys it after the list view.
HWND g_parent;

// Holds a row's texts and the two views of those texts that the library calls take. The views
// point into names, sizes and dates, so those vectors are completely filled before any pointer is
// taken.
struct Rows {
    std::vector<std::wstring> names, sizes, dates;
    std::vector<DLG_LV_ENTRY> entries;  // 0-ended
    // Row i's slots start at 3 * i: its size text, its date text, then a null that ends the run.
    std::vector<const void*> subitems;  // {size, date, 0} per row
};

// Name numbers are (i * 7919) % n. 7919 shares no factor with 10,000 or 100,000, so the names are
// every number from 0 to n-1 exactly once, in scrambled order. For n = 10,000, row 1 is
// file007919.txt.
Rows rows(int n) {
    Rows r;
    r.names.reserve(size_t(n));
    r.sizes.reserve(size_t(n));
    r.dates.reserve(size_t(n));
    wchar_t text[64];
    for (int i = 0; i < n; ++i) {
        swprintf(text, 64, L"file%06d.txt", (i * 7919) % n);
        r.names.push_back(text);
        // The size is (i * 37) % 9000; for example, i = 300 gives 11100 % 9000 = 2100, which
        // becomes "2100 KB".
        swprintf(text, 64, L"%d KB", (i * 37) % 9000);
        r.sizes.push_back(text);
        // The month runs from 1 to 12 and the day from 1 to 28, so every date is real; for
        // example, i = 13 gives 2024-02-14.
        swprintf(text, 64, L"2024-%02d-%02d", 1 + i % 12, 1 + i % 28);
        r.dates.push_back(text);
    }
    // This is a second pass: all strings are already stored, so the c_str pointers taken here
    // point into their final storage.
    for (int i = 0; i < n; ++i) {
        r.entries.push_back({r.names[size_t(i)].c_str(), uint32_t(i), -1, 0});
        r.subitems.push_back(r.sizes[size_t(i)].c_str());
        r.subitems.push_back(r.dates[size_t(i)].c_str());
        r.subitems.push_back(nullptr);
    }
    // The terminating entry has null text and follows the n real entries.
    r.entries.push_back({nullptr, 0, 0, 0});
    return r;
}

// This is the baseline for one row. One insert carries the name and the row number as lParam. When
// subitems is set, two more messages set columns 1 and 2 on the index the insert returned.
void plain_insert(HWND w, int i, const Rows& r, bool subitems) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    item.pszText = const_cast<LPWSTR>(r.names[size_t(i)].c_str());
    item.lParam = i;
    const int at = int(SendMessageW(w, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (!subitems) return;
    LVITEMW sub = {};
    sub.iSubItem = 1;
    sub.pszText = const_cast<LPWSTR>(r.sizes[size_t(i)].c_str());
    SendMessageW(w, LVM_SETITEMTEXTW, at, reinterpret_cast<LPARAM>(&sub));
    sub.iSubItem = 2;
    sub.pszText = const_cast<LPWSTR>(r.dates[size_t(i)].c_str());
    SendMessageW(w, LVM_SETITEMTEXTW, at, reinterpret_cast<LPARAM>(&sub));
}

// Times f and g, each on the emptied control, alternating, best of rounds.
template <class F, class G> void compare(const char* name, HWND w, int n, F&& f, G&& g, int rounds) {
    // Both bests start huge, so the first round always replaces them.
    double tf = 1e30, tg = 1e30;
    for (int round = 0; round < rounds; ++round) {
        // The list is emptied before each side, and the emptying is not timed.
        SendMessageW(w, LVM_DELETEALLITEMS, 0, 0);
        double t0 = bench::now_seconds();
        f();
        double t = bench::now_seconds() - t0;
        if (t < tf) tf = t;
        // A short fill is only reported. Its time still counts toward the best.
        if (SendMessageW(w, LVM_GETITEMCOUNT, 0, 0) != n) printf("  library fill short\n");
        SendMessageW(w, LVM_DELETEALLITEMS, 0, 0);
        t0 = bench::now_seconds();
        g();
        t = bench::now_seconds() - t0;
        if (t < tg) tg = t;
        if (SendMessageW(w, LVM_GETITEMCOUNT, 0, 0) != n) printf("  baseline fill short\n");
    }
    // The ratio is library over baseline; for example, 12 ms against 16 ms prints 0.75.
    printf("%-44s %10.1f ms %10.1f ms %8.2f\n", name, tf * 1e3, tg * 1e3, tf / tg);
    fflush(stdout);
}

void run(HWND w, int n) {
    const Rows r = rows(n);
    // 100,000 rows take 3 rounds, and 10,000 rows take 9.
    const int rounds = n > 10000 ? 3 : 9;
    char name[80];
    snprintf(name, sizeof name, "LOADITEM %d entries", n);
    // The result goes through bench::keep so the call is not dropped.
    compare(
        name, w, n, [&] { bench::keep(uintptr_t(DLG_LV_LOADITEM(w, -1, r.entries.data()))); },
        [&] {
            for (int i = 0; i < n; ++i) plain_insert(w, i, r, false);
        },
        rounds);
    snprintf(name, sizeof name, "LOADITEM %d + SETITEMTEXT of 2 subitems", n);
    compare(
        name, w, n,
        [&] {
            // The subitem loop addresses rows 0 to n-1 by number, so it relies on LOADITEM placing
            // entry i at row i.
            DLG_LV_LOADITEM(w, -1, r.entries.data());
            for (int i = 0; i < n; ++i) {
                DLG_LV_SETITEMTEXT(w, i, 1, r.sizes[size_t(i)].c_str());
                DLG_LV_SETITEMTEXT(w, i, 2, r.dates[size_t(i)].c_str());
            }
        },
        [&] {
            for (int i = 0; i < n; ++i) plain_insert(w, i, r, true);
        },
        rounds);
    snprintf(name, sizeof name, "ADDITEM %d with 2 subitems", n);
    compare(
        name, w, n,
        [&] {
            // Each call gets one entry and that row's three-slot run of subitem texts.
            for (int i = 0; i < n; ++i) DLG_LV_ADDITEM(w, i, &r.entries[size_t(i)], &r.subitems[size_t(i) * 3]);
        },
        [&] {
            for (int i = 0; i < n; ++i) plain_insert(w, i, r, true);
        },
        rounds);
}

}  // namespace

int main() {
    // The library is started before any DLG_ call.
    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    // This registers the list view class that WC_LISTVIEWW names.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    g_parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 500, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    HWND w = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 480, 460, g_parent,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    // The control is switched to wide-character notifications to match the W messages.
    SendMessageW(w, CCM_SETUNICODEFORMAT, TRUE, 0);
    // The column table ends with a null title.
    const DLG_LV_COLUMN columns[] = {{L"Name", 200}, {L"Size", 100}, {L"Date", 120}, {nullptr, 0}};
    DLG_LV_SETCOL(w, columns);
    // Redrawing is switched off once here and stays off for every case in both runs.
    SendMessageW(w, WM_SETREDRAW, FALSE, 0);
    printf("list view fills: the library's helpers against a plain message loop, same control\n%-44s %13s %13s %8s\n",
           "case", "library", "baseline", "ratio");
    run(w, 10000);
    run(w, 100000);
    // The child is destroyed before its parent, and the library is stopped last.
    DestroyWindow(w);
    DestroyWindow(g_parent);
    LIB_VEZARE_UNINIT();
    return 0;
}
