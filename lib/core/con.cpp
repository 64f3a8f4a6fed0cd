// Console: standard handles, output, line input, colours, cursor, clearing
// and the one-line list control.
#include <vezare/con.h>
#include <vezare/lib.h>
#include <vezare/mem.h>
#include <vezare/str.h>
#include <string.h>

#include "cvt_int.h"
#include "guard.h"
#include "scan.h"

using vz::bad;
using vz::guarded;

namespace {

const uint32_t kInputMax = 80;         // bytes one CON_INPUTS reads at most
const uint32_t kReverseChunk = 2000;   // cells CON_REVERSETEXT handles per pass
const WORD kScanEnter = 28, kScanLeft = 75, kScanRight = 77;

COORD coord(uint32_t xy) { return COORD{SHORT(xy & 0xFFFF), SHORT(xy >> 16)}; }

uint32_t failed() {
    uint32_t e = GetLastError();
    return e ? e : uint32_t(ERROR_GEN_FAILURE);
}

uint32_t write_bytes(HANDLE out, const void* p, uint32_t n) {
    DWORD put;
    return WriteFile(out, p, n, &put, nullptr) ? 0u : failed();
}

uint32_t print(HANDLE out, const char* text, uint32_t count, uint32_t newline) {
    uint32_t r = write_bytes(out, text, count);
    if (r == 0 && newline) r = write_bytes(out, "\r\n", 2);
    return r;
}

// The NT family: any of the platform codes from NT 5.0 on.
bool nt_family() { return (LIB_GETOSVERSION() & 0x1F80000u) != 0; }

// Writes a block of units that already ends in its CR LF, if any.
uint32_t write_units(HANDLE out, const wchar_t* block, uint32_t units) {
    DWORD mode, put;
    if (nt_family()) {
        // A console takes the characters themselves; files and pipes get the
        // UTF-16 units unconverted.
        if (GetConsoleMode(out, &mode)) return WriteConsoleW(out, block, units, &put, nullptr) ? 0u : failed();
        return write_bytes(out, block, units * 2);
    }
    char* text = static_cast<char*>(MEM_MALLOC(MEM_KIND_HEAP, 0, units * 2 + 1));
    if (!text) return ERROR_NOT_ENOUGH_MEMORY;
    int n = units ? WideCharToMultiByte(CP_ACP, 0, block, int(units), text, int(units * 2), nullptr, nullptr) : 0;
    uint32_t r = n || !units ? write_bytes(out, text, uint32_t(n)) : failed();
    MEM_MFREE(MEM_KIND_HEAP, text);
    return r;
}

uint32_t print_w(HANDLE out, const wchar_t* text, uint32_t count, uint32_t newline) {
    if (count > 0x3FFFFFF0u) return VZ_E_PARAM;  // the block size would not fit 32 bits
    wchar_t* block = static_cast<wchar_t*>(MEM_MALLOC(MEM_KIND_HEAP, 0, (count + 2) * 2));
    if (!block) return ERROR_NOT_ENOUGH_MEMORY;
    // Only the copy touches the caller's text; the block is freed on every path.
    uint32_t r = guarded([&] {
        memcpy(block, text, count * 2);
        return 0u;
    });
    if (r == 0) {
        uint32_t units = count;
        if (newline) {
            block[units++] = L'\r';
            block[units++] = L'\n';
        }
        r = write_units(out, block, units);
    }
    MEM_MFREE(MEM_KIND_HEAP, block);
    return r;
}

BOOL reverse_text(HANDLE out, uint32_t xy, uint32_t count) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info)) return FALSE;
    const uint32_t width = uint32_t(info.dwSize.X);
    uint32_t at = (xy >> 16) * width + (xy & 0xFFFF);
    WORD cells[kReverseChunk];
    BOOL ok = TRUE;
    // Counts beyond one screen go in passes of a screen each.
    while (count && ok) {
        uint32_t n = count < kReverseChunk ? count : kReverseChunk;
        COORD c{SHORT(at % width), SHORT(at / width)};
        DWORD got = 0, put;
        if (!ReadConsoleOutputAttribute(out, cells, n, c, &got) || got == 0) return FALSE;
        for (DWORD i = 0; i < got; ++i) cells[i] = WORD((cells[i] & 0xFF00) | (cells[i] & 0x0F) << 4 | (cells[i] & 0xF0) >> 4);
        ok = WriteConsoleOutputAttribute(out, cells, got, c, &put);
        if (got < n) break;  // the end of the buffer
        at += n;
        count -= n;
    }
    return ok;
}

uint32_t blank(HANDLE out, COORD from, uint32_t cells) {
    DWORD done;
    if (!FillConsoleOutputAttribute(out, 0, cells, from, &done)) return failed();
    if (!FillConsoleOutputCharacterA(out, ' ', cells, from, &done)) return failed();
    return 0;
}

uint32_t cls(HANDLE out) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info)) return failed();
    uint32_t r = blank(out, COORD{0, 0}, uint32_t(info.dwSize.X) * uint32_t(info.dwSize.Y));
    if (r) return r;
    if (!SetConsoleCursorPosition(out, COORD{0, 0})) return failed();
    return SetConsoleTextAttribute(out, 7) ? 0u : failed();
}

uint32_t erase_eol(HANDLE out) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info)) return failed();
    return blank(out, info.dwCursorPosition, uint32_t(info.dwSize.X - info.dwCursorPosition.X));
}

// ---- the list control -------------------------------------------------------

struct ListView {
    HANDLE out;
    const CON_LIST* list;
    uint32_t widest;
};

void show_item(const ListView& v, uint32_t index) {
    static const char spaces[] = "                                                                ";
    const uint8_t* text = v.list->items[index].text;
    SetConsoleCursorPosition(v.out, coord(v.list->item_pos));
    print(v.out, reinterpret_cast<const char*>(text + 1), text[0], 0);
    // A shorter item erases what a longer one left behind.
    for (uint32_t pad = v.widest - text[0]; pad;) {
        uint32_t n = pad < sizeof spaces - 1 ? pad : uint32_t(sizeof spaces - 1);
        print(v.out, spaces, n, 0);
        pad -= n;
    }
}

int32_t list_box(HANDLE console, HANDLE in, const CON_LIST* list, uint32_t index, uint32_t wait) {
    ListView v{console, list, 0};
    for (uint32_t i = 0; i < list->count; ++i)
        if (list->items[i].text[0] > v.widest) v.widest = list->items[i].text[0];
    if (list->title) {
        SetConsoleCursorPosition(console, coord(list->title_pos));
        SetConsoleTextAttribute(console, WORD(list->title_color));
        print(console, reinterpret_cast<const char*>(list->title + 1), list->title[0], 0);
    }
    SetConsoleTextAttribute(console, WORD(list->item_color));
    show_item(v, index);
    if (!wait) return 0;
    for (;;) {
        INPUT_RECORD event;
        DWORD got = 0;
        if (!ReadConsoleInputA(in, &event, 1, &got) || got == 0) return -1;
        if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown) continue;
        WORD scan = event.Event.KeyEvent.wVirtualScanCode;
        if (scan == kScanEnter) return int32_t(list->items[index].value);
        if (scan == kScanLeft && index > 0) show_item(v, --index);
        if (scan == kScanRight && index + 1 < list->count) show_item(v, ++index);
    }
}

// Checks the record and every text it names before anything is shown.
bool list_ok(const CON_LIST* list, uint32_t first) {
    if (list->count == 0 || first >= list->count || list->count > 0x0FFFFFFFu) return false;
    if (list->title && bad(list->title)) return false;
    for (uint32_t i = 0; i < list->count; ++i)
        if (bad(list->items[i].text)) return false;
    return true;
}

}  // namespace

/* ---- standard handles ----------------------------------------------------------- */

/* CON_STDIN / CON_STDOUT / CON_STDERR: the process's standard handles.
 * Result: the handle (GetStdHandle with -10, -11, -12). */
VZ_EXPORT HANDLE VZ_CALL CON_STDIN(void) { return GetStdHandle(STD_INPUT_HANDLE); }
VZ_EXPORT HANDLE VZ_CALL CON_STDOUT(void) { return GetStdHandle(STD_OUTPUT_HANDLE); }
VZ_EXPORT HANDLE VZ_CALL CON_STDERR(void) { return GetStdHandle(STD_ERROR_HANDLE); }

/* ---- output ------------------------------------------------------------------------ */

/* CON_PRINT: writes bytes to a handle, then CR LF when asked.
 * Arguments: handle, text, byte count, new-line flag (any non-zero value).
 * Result: 0, 87 for a refused text, or the Win32 error of the failing write. */
VZ_EXPORT uint32_t VZ_CALL CON_PRINT(HANDLE out, const char* text, uint32_t count, uint32_t newline) {
    if (vz::bad_block(text, count)) return VZ_E_PARAM;
    return guarded([&] { return print(out, text, count, newline); });
}

/* CON_PRINTZ: CON_PRINT of a zero-terminated text.
 * Arguments: handle, text, new-line flag. Result: as CON_PRINT. */
VZ_EXPORT uint32_t VZ_CALL CON_PRINTZ(HANDLE out, const char* text, uint32_t newline) {
    if (bad(text)) return VZ_E_PARAM;
    return guarded([&] { return print(out, text, uint32_t(vz::scan_strlen(text)), newline); });
}

/* CON_PRINTW: writes 16-bit text, then CR LF when asked. The units are copied
 * into a block of count + 2 units with the line end appended. On the NT family
 * a console handle shows the characters and any other handle receives the
 * block's bytes unconverted (UTF-16LE); on other platforms the block is
 * converted to the ANSI code page first.
 * Arguments: handle, text, unit count, new-line flag.
 * Result: 0, 87 for a refused text, 8 when no block can be had, or the Win32
 *   error of the failing write. Temporary blocks are freed on every path. */
VZ_EXPORT uint32_t VZ_CALL CON_PRINTW(HANDLE out, const wchar_t* text, uint32_t count, uint32_t newline) {
    if (vz::bad_block(text, count, 2)) return VZ_E_PARAM;
    return print_w(out, text, count, newline);
}

/* CON_PRINTZW: CON_PRINTW of a zero-terminated text.
 * Arguments: handle, text, new-line flag. Result: as CON_PRINTW. */
VZ_EXPORT uint32_t VZ_CALL CON_PRINTZW(HANDLE out, const wchar_t* text, uint32_t newline) {
    if (bad(text)) return VZ_E_PARAM;
    // No text in a 32-bit process is 0xC0000005 units long: that is a fault.
    uint32_t n = STR_STRLENW(text);
    return n == VZ_E_FAULT ? n : print_w(out, text, n, newline);
}

/* ---- input ---------------------------------------------------------------------------- */

/* CON_INPUTS: prints a prompt, then reads one line's worth of input.
 * Arguments: input handle, output handle, length-prefixed prompt or 0,
 *   buffer of at least 80 bytes, address that receives the bytes read.
 * Result: the platform's success flag of the one ReadFile of at most 80 bytes;
 *   FALSE with last error 87 for a refused address, or with the exception
 *   code as last error after a fault. */
VZ_EXPORT BOOL VZ_CALL CON_INPUTS(HANDLE in, HANDLE out, const uint8_t* prompt, char* buffer, DWORD* read) {
    if ((prompt && bad(prompt)) || bad(buffer) || bad(read)) {
        SetLastError(VZ_E_PARAM);
        return FALSE;
    }
    uint32_t r = guarded([&] {
        if (prompt) print(out, reinterpret_cast<const char*>(prompt + 1), prompt[0], 0);
        *read = 0;
        return uint32_t(ReadFile(in, buffer, kInputMax, read, nullptr) ? TRUE : FALSE);
    });
    if (r > TRUE) {  // a fault: a flag result cannot carry its code, the last error does
        SetLastError(r);
        return FALSE;
    }
    return BOOL(r);
}

/* CON_INPUTL: reads a decimal number after a prompt.
 * Arguments: input handle, output handle, length-prefixed prompt or 0.
 * Result: the number at the start of the input (optional "-", then digits up
 *   to the first other character; wraps modulo 2^32), 0 when there is no
 *   digit or the read fails. */
VZ_EXPORT int32_t VZ_CALL CON_INPUTL(HANDLE in, HANDLE out, const uint8_t* prompt) {
    char buffer[kInputMax];
    DWORD n = 0;
    if (CON_INPUTS(in, out, prompt, buffer, &n) != TRUE) return 0;
    const char* pos = buffer;
    uint32_t count = n < kInputMax ? n : kInputMax;
    return int32_t(vz::read_dec(pos, count));
}

/* ---- screen buffer ---------------------------------------------------------------------- */

/* CON_TEXTCOLOR: sets the attribute of text written from now on.
 * Arguments: screen buffer, attribute. Result: the platform's flag. */
VZ_EXPORT BOOL VZ_CALL CON_TEXTCOLOR(HANDLE out, uint32_t attribute) {
    return SetConsoleTextAttribute(out, WORD(attribute));
}

/* CON_REVERSETEXT: swaps the foreground and background nibbles of count cells
 * from a coordinate, running on across rows; counts beyond one 80 by 25
 * screen (2000 cells) are done a screen at a time.
 * Arguments: screen buffer, packed coordinate, cell count.
 * Result: the platform's flag (FALSE when the cells cannot be read). */
VZ_EXPORT BOOL VZ_CALL CON_REVERSETEXT(HANDLE out, uint32_t xy, uint32_t count) {
    return reverse_text(out, xy, count);
}

/* CON_SETCURSOR: moves the cursor.
 * Arguments: screen buffer, packed coordinate. Result: the platform's flag. */
VZ_EXPORT BOOL VZ_CALL CON_SETCURSOR(HANDLE out, uint32_t xy) {
    return SetConsoleCursorPosition(out, coord(xy));
}

/* CON_CLS: clears the whole screen buffer: a space with attribute 0 in every
 * cell, the cursor at 0,0, text colour 7.
 * Arguments: screen buffer. Result: 0 or the Win32 error. */
VZ_EXPORT uint32_t VZ_CALL CON_CLS(HANDLE out) { return cls(out); }

/* CON_ERASEEOL: a space with attribute 0 in every cell from the cursor to the
 * end of its row; the cursor stays.
 * Arguments: screen buffer. Result: 0 or the Win32 error. */
VZ_EXPORT uint32_t VZ_CALL CON_ERASEEOL(HANDLE out) { return erase_eol(out); }

/* CON_LIST_BOX: a one-line selection control. The title (if any) is printed at
 * its position in its colour; the current item is printed at the item
 * position in the item colour, padded with spaces to the longest item. With
 * wait set, key-down events are read: left and right arrows (scan codes 75
 * and 77) move within the list, Enter (28) selects; other input is ignored.
 * Echo (console mode bit 4) is off while the control runs; pending input is
 * flushed and the mode restored at the end.
 * Arguments: console screen buffer for the output (input comes from the same
 *   handle when it is a console input handle, else from the console's input
 *   buffer), list record, index of the item shown first, wait flag.
 * Result: the selected item's value; 0 when wait is 0; -1 when reading input
 *   fails, or when the record is refused (an address below 65536, no items,
 *   the first index beyond them). */
VZ_EXPORT int32_t VZ_CALL CON_LIST_BOX(HANDLE console, const CON_LIST* list, uint32_t first, uint32_t wait) {
    if (bad(list)) return -1;
    uint32_t ok = guarded([&] { return uint32_t(list_ok(list, first)); });
    if (ok != 1) return -1;
    // A screen buffer cannot be read for key events: those come from the
    // input buffer of the console it belongs to.
    DWORD pending;
    HANDLE in = console;
    bool own_input = !GetNumberOfConsoleInputEvents(console, &pending);
    if (own_input)
        in = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    bool have_mode = GetConsoleMode(in, &mode);
    if (have_mode) SetConsoleMode(in, mode & ~DWORD(ENABLE_ECHO_INPUT));
    int32_t r = int32_t(guarded([&] { return uint32_t(list_box(console, in, list, first, wait)); }));
    FlushConsoleInputBuffer(in);
    if (have_mode) SetConsoleMode(in, mode);
    if (own_input && in != INVALID_HANDLE_VALUE) CloseHandle(in);
    return r;
}
