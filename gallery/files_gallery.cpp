// Drive, colour, directory and file lists: the drive picker and the colour
// picker with their drop-down lists open, the directory list of the Windows
// folder with its subfolders, and the file list of the same folder, each put
// on the canvas from its own surface. Writes files.bmp.
#include <stdio.h>
#include <string.h>
#include <vezare/vezare.h>

#include "gallery_support.h"
#include "odc/odc_int.h"

namespace {

// A control's (or drop-down's) client area on the canvas at (x, y), framed.
void print_at(vzg::Canvas* c, HWND window, int x, int y) {
    vzg::print_client(c, window, x, y);
    RECT r;
    GetClientRect(window, &r);
    RECT f = {x - 1, y - 1, x + r.right + 1, y + r.bottom + 1};
    HBRUSH b = CreateSolidBrush(RGB(100, 100, 100));
    FrameRect(c->dc, &f, b);
    DeleteObject(b);
}

// The combo at (x, y) of the canvas, then its drop-down open below it.
void print_open(vzg::Canvas* c, HWND combo, int x, int y) {
    print_at(c, combo, x, y);
    ODC_CB_SHOWDROPDOWN(combo, 1);
    HWND drop = vz::odc::combo_area(reinterpret_cast<ODC_CONTROL*>(GetWindowLongA(combo, 4))).drop_window;
    RECT r;
    GetClientRect(combo, &r);
    if (drop) print_at(c, drop, x, y + r.bottom + 1);
    else vzg::label(c, x, y + 40, "the drop-down did not open");
    ODC_CB_SHOWDROPDOWN(combo, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: files_gallery OUTPUT-FOLDER\n");
        return 2;
    }
    // The library's images travel in VEZARE.DLL, two folders up from here.
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    strcpy(strrchr(path, '\\'), "\\..\\..\\VEZARE.DLL");
    HMODULE dll = LoadLibraryA(path);
    if (!dll) {
        fprintf(stderr, "files_gallery: %s cannot be loaded\n", path);
        return 1;
    }
    LIB_VEZARE_INIT(dll);
    IMG_CELL table[DLG_IL_COMMON_CELLS];
    if (DLG_IL_COMMON_INIT(DLG_IL_DRIVES, table)) return 1;
    HINSTANCE inst = GetModuleHandleA(nullptr);
    HWND dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 760, 470, nullptr, nullptr, inst,
                                  nullptr);
    LOGFONTA lf = {};
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    strcpy(lf.lfFaceName, "Liberation Sans");
    HFONT font = LIB_CREATE_FONT(nullptr, 0, 0, &lf);
    auto make = [&](const char* cls, DWORD style, int x, int y, int w, int h) {
        HWND win = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog, nullptr, inst, nullptr);
        SendMessageA(win, WM_SETFONT, WPARAM(font), 0);
        return win;
    };

    HWND drives = make(ODC_CLASS_COMBO, WS_BORDER, 16, 36, 170, 200);
    ODC_CB_SETITEMHEIGHT(drives, 20);
    SetWindowPos(drives, nullptr, 0, 0, 170, 22, SWP_NOMOVE | SWP_NOZORDER);
    DLG_CB_DRIVE(drives, table);
    ODC_CB_SETCURSEL(drives, 0);

    HWND colours = make(ODC_CLASS_COMBO, WS_BORDER, 202, 36, 230, 300);
    ODC_CB_SETITEMHEIGHT(colours, 18);
    SetWindowPos(colours, nullptr, 0, 0, 230, 22, SWP_NOMOVE | SWP_NOZORDER);
    IMG_CELL* swatches = nullptr;
    HBITMAP strip = nullptr;
    DLG_CB_FILLCOLOR(colours, 0x00FF8000, &swatches, &strip);
    ODC_CB_SETCURSEL(colours, 0);

    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    HWND dirs = make(ODC_CLASS_LIST, WS_VSCROLL, 448, 36, 140, 420);
    ODC_LB_SETITEMHEIGHT(dirs, 18);
    DLG_LB_DIRLIST_LOAD(dirs, windows, table);
    ODC_LB_SETCURSEL(dirs, 1);
    HWND files = make(ODC_CLASS_LIST, WS_VSCROLL, 604, 36, 140, 420);
    ODC_LB_SETITEMHEIGHT(files, 18);
    DLG_LB_FILELIST_LOAD(files, windows, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_READONLY);
    ODC_LB_SETCURSEL(files, 2);

    vzg::Canvas c;
    if (!vzg::canvas_open(&c, 760, 470, GetSysColor(COLOR_BTNFACE))) return 1;
    vzg::label(&c, 16, 12, "drive picker, open");
    vzg::label(&c, 202, 12, "colour picker (custom 00FF8000), open");
    vzg::label(&c, 448, 12, "directory list");
    vzg::label(&c, 604, 12, "file list");
    print_open(&c, drives, 16, 36);
    print_open(&c, colours, 202, 36);
    print_at(&c, dirs, 448, 36);
    print_at(&c, files, 604, 36);
    GdiFlush();
    for (int k = 0; k < c.width * c.height; ++k) c.bits[k] |= 0xFF000000u;
    const bool ok = vzg::canvas_save(&c, argv[1], "files");
    vzg::canvas_close(&c);
    DestroyWindow(dialog);
    MEM_MFREE(MEM_KIND_HEAP, swatches);
    DeleteObject(strip);
    DeleteObject(font);
    DLG_IL_COMMON_UNINIT(table);
    LIB_VEZARE_UNINIT();
    return ok ? 0 : 1;
}
