// The file and directory lists against the system list box on the same
// folders: DLG_LB_FILELIST_LOAD on a folder of 10,000 files against LB_DIR
// into a sorted system list box, and DLG_LB_DIRLIST_LOAD on a folder of
// 10,000 subfolders against DlgDirList (which lists the subfolders and the
// drives). Both fill with redrawing switched off and end with the list
// shown; the directory list also into an owner-drawn list that sorts by
// itself. Prints times and ratios (lower is better).
#include <vezare/vezare.h>

#include <stdio.h>

#include <string>

#include "bench.h"

namespace {

HWND g_parent;

// A folder with count files or subfolders of eight-letter names.
std::string make_folder(const char* name, int count, bool folders) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string dir = std::string(temp) + name;
    CreateDirectoryA(dir.c_str(), nullptr);
    uint32_t state = 11;
    for (int i = 0; i < count; ++i) {
        char n[16];
        for (int k = 0; k < 8; ++k) n[k] = char((k == 0 ? 'A' : 'a') + LIB_RANDOM(&state, 26));
        snprintf(n + 8, sizeof n - 8, "%04d", i);
        std::string p = dir + "\\" + n;
        if (folders) {
            CreateDirectoryA(p.c_str(), nullptr);
        } else {
            HANDLE h = CreateFileA((p + ".txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        }
    }
    return dir;
}

// Fills a system list box with redrawing off, then shows it. Result: the
// number of items.
template <class F> int32_t shown(HWND list, F&& fill) {
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    fill();
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    UpdateWindow(list);
    return int32_t(SendMessageA(list, LB_GETCOUNT, 0, 0));
}

HWND make(const char* cls, DWORD style) {
    return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 0, 0, 300, 400, g_parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int main() {
    HMODULE dll = LoadLibraryA("VEZARE.DLL");
    LIB_VEZARE_INIT(dll ? dll : GetModuleHandleA(nullptr));
    IMG_CELL table[DLG_IL_COMMON_CELLS];
    DLG_IL_COMMON_INIT(DLG_IL_DRIVES, table);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "dlgfiles_bench";
    RegisterClassA(&wc);
    g_parent = CreateWindowExA(0, wc.lpszClassName, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 500, nullptr,
                               nullptr, wc.hInstance, nullptr);
    const std::string files = make_folder("vz_bench_files", 10000, false);
    const std::string dirs = make_folder("vz_bench_dirs", 10000, true);

    bench::header("file and directory lists (10,000 entries)");
    HWND ours = make(ODC_CLASS_LIST, 0), theirs = make("LISTBOX", LBS_SORT | LBS_HASSTRINGS);
    int32_t a = 0, b = 0;
    const std::string pattern = files + "\\*.*";
    bench::compare(
        "DLG_LB_FILELIST_LOAD / LB_DIR", [&] { DLG_LB_FILELIST_LOAD(ours, files.c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL); a = ODC_LB_GETCOUNT(ours); },
        [&] {
            b = shown(theirs, [&] {
                SendMessageA(theirs, LB_RESETCONTENT, 0, 0);
                SendMessageA(theirs, LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(pattern.c_str()));
            });
        },
        1, 3);
    printf("  items: %d (library), %d (system)\n", a, b);

    // DlgDirList needs a dialog-like parent and the list's id.
    DestroyWindow(theirs);
    theirs = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_SORT | LBS_HASSTRINGS, 0, 0,
                             300, 400, g_parent, reinterpret_cast<HMENU>(101), GetModuleHandleA(nullptr), nullptr);
    char dir_pattern[MAX_PATH];
    // The same folders also into an owner-drawn list that sorts by itself:
    // the directory list puts its items back into the order of the path and
    // the names with the caller's comparison.
    HWND sorting = make(ODC_CLASS_LIST, LBS_SORT);
    const struct {
        const char* name;
        HWND list;
    } dir_cases[] = {{"DLG_LB_DIRLIST_LOAD / DlgDirList", ours},
                     {"DLG_LB_DIRLIST_LOAD (LBS_SORT) / DlgDirList", sorting}};
    for (const auto& k : dir_cases) {
        bench::compare(
            k.name,
            [&] {
                DLG_LB_DIRLIST_LOAD(k.list, dirs.c_str(), table);
                a = ODC_LB_GETCOUNT(k.list);
            },
            [&] {
                b = shown(theirs, [&] {
                    snprintf(dir_pattern, sizeof dir_pattern, "%s\\*.*", dirs.c_str());
                    DlgDirListA(g_parent, dir_pattern, 101, 0, DDL_DIRECTORY | DDL_EXCLUSIVE | DDL_DRIVES);
                });
            },
            1, 3);
        printf("  items: %d (library), %d (system)\n", a, b);
    }

    DestroyWindow(sorting);
    DestroyWindow(ours);
    DestroyWindow(theirs);
    DestroyWindow(g_parent);
    DLG_IL_COMMON_UNINIT(table);
    LIB_VEZARE_UNINIT();
    return 0;
}
