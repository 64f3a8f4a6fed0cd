// Helpers shared by the gallery programs: a 32-bit top-down DIB section to
// draw on, and saving it as a BMP file in the output folder.
#pragma once
#include <windows.h>
#include <stdint.h>

namespace vzg {

struct Canvas {
    HDC      dc;      // memory DC with the section selected
    HBITMAP  bitmap;  // 32-bit DIB section, rows top-down
    HGDIOBJ  old;     // the DC's bitmap before ours
    uint32_t* bits;   // width x height pixels, 0xAARRGGBB
    int      width, height;
};

// A canvas filled with `background` (0x00BBGGRR); false when GDI refuses.
bool canvas_open(Canvas* c, int width, int height, COLORREF background);
void canvas_close(Canvas* c);

// Writes the canvas as <folder>\<name>.bmp (32 bits, alpha kept); `folder` is
// the program's first argument. False on any failure.
bool canvas_save(const Canvas* c, const char* folder, const char* name);

// Draws a caption in the system's GUI font at (x, y), in black.
void label(Canvas* c, int x, int y, const char* text);

// Saves a window as the library's window capture shows it (opaque) as
// <folder>\<name>.bmp. False on any failure.
bool save_window(HWND window, const char* folder, const char* name);

// Dispatches the thread's messages for about ms milliseconds.
void pump(DWORD ms);

// A modeless dialog with a caption and no items (proc makes the controls in
// WM_INITDIALOG), shown, painted and given 300 ms of messages. 0 on failure.
HWND open_dialog(const wchar_t* title, DLGPROC proc);
// Blends a window's client area onto the canvas at (x, y) as WM_PRINTCLIENT
// draws it over what the canvas holds there.
void print_client(Canvas* c, HWND window, int x, int y);

}  // namespace vzg
