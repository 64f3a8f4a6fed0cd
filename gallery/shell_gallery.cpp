// The shell's save dialog with the library's heading label above the
// standard controls, for a screenshot taken from outside (scripts/gallery
// does so under Wine's X11 driver): the program opens the dialog, writes
// filedialog.ready into the output folder once it is up, and cancels it after
// the number of seconds of its second argument (default 1).
#include <stdio.h>
#include <string.h>
#include <vezare/vezare.h>

#include <string>


namespace {

const char* g_folder;
int g_ticks, g_hold;

BOOL CALLBACK find_dialog(HWND w, LPARAM out) {
    char cls[16] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (strcmp(cls, "#32770") || !IsWindowVisible(w)) return TRUE;
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
}

void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), find_dialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    ++g_ticks;
    if (g_ticks == 5) {  // up for half a second: laid out and painted
        FILE* f = fopen((std::string(g_folder) + "\\filedialog.ready").c_str(), "w");
        if (f) fclose(f);
    }
    if (g_ticks >= 5 + 10 * g_hold) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: shell_gallery OUTPUT-FOLDER [SECONDS]\n");
        return 2;
    }
    g_folder = argv[1];
    g_hold = argc > 2 ? atoi(argv[2]) : 1;
    // The dialog template travels in VEZARE.DLL, two folders up from here.
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    strcpy(strrchr(path, '\\'), "\\..\\..\\VEZARE.DLL");
    HMODULE dll = LoadLibraryA(path);
    if (!dll) return 1;
    LIB_VEZARE_INIT(dll);
    // Counted strings: the number of units that follow, terminator included.
    static const wchar_t kPairs[] = L"Text files (*.txt)\0*.txt\0Log files (*.log)\0*.log\0";
    std::wstring filter(1, wchar_t(sizeof kPairs / 2));
    filter.append(kPairs, sizeof kPairs / 2);
    std::wstring heading = L"Save the line counts of the tree as";
    heading.insert(heading.begin(), wchar_t(heading.size() + 1));
    heading += L'\0';
    char file[260] = "counts";
    char folder[MAX_PATH];
    GetWindowsDirectoryA(folder, MAX_PATH);
    SHL_FILE_REQUEST request = {1, filter.c_str(), heading.c_str(), file, folder, OFN_HIDEREADONLY, LIB_GET_LNGID(0),
                                nullptr, nullptr, nullptr, 0};
    SetTimer(nullptr, 0, 100, tick);
    SHL_GET_OSFILE(nullptr, &request);
    LIB_VEZARE_UNINIT();
    return g_ticks >= 5 ? 0 : 1;
}
