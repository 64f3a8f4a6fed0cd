// Shared helpers for the library's tests.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace vztest {

// Folder of the built products (REDURU.EXE, VEZARE.DLL), with a trailing backslash.
std::string build_dir();

// A region of address space that is reserved but not readable: any access
// faults. Lies above 65535, so the library's address check lets it through.
void* unreadable_address();

// Whether the tests run under Wine (for skips where Wine differs from Windows).
bool under_wine();

// Reads the names of a PE file's export table.
std::vector<std::string> pe_export_names(const std::string& path);

// The system's folder for temporary files, with a trailing backslash.
std::string temp_dir();

// Removes a scratch folder and everything in it, read-only files and long
// paths included, without following directory links (a link is removed, not
// what it points at). A trailing backslash is allowed.
void remove_tree(const std::string& dir);

}  // namespace vztest

namespace vztest {

// Makes link a symbolic link to the directory target. Under Wine the link is
// made on the Unix side (Wine shows it as a reparse point). False when no
// link can be made here.
bool make_dir_link(const std::string& target, const std::string& link);

}  // namespace vztest

namespace vztest {

// The process's GDI objects and kernel handles, for leak tests: counted
// before and after many cycles, they must agree. Where the platform's own
// counters (GetGuiResources, GetProcessHandleCount) answer 0, as under Wine,
// the GDI handle table and the system's handle list are counted instead.
uint32_t gdi_object_count();
uint32_t handle_count();

}  // namespace vztest

namespace testing {
class Environment;
}

namespace vztest {

// Where the started library takes its resources from.
enum class Resources { program, dll };

// Starts the library before the program's first test and stops it after the
// last, on the test program's own resources or on those of VEZARE.DLL (loaded
// from the build folder and freed after the stop). Where classes is not 0
// (ICC_* flags), those common control classes are registered after the start.
// Called from the initialiser of a namespace-scope object, once a program.
testing::Environment* keep_library_started(Resources from = Resources::program, DWORD classes = 0);

}  // namespace vztest

namespace vztest {

// One control of an in-memory dialog template: its class, style (WS_CHILD
// and WS_VISIBLE are added), id, place and size in dialog units, and title.
struct DialogItem {
    const char* cls;
    DWORD style;
    uint16_t id;
    short x, y, cx, cy;
    const char* text = "";
};

// The dialog around the items: its style (DS_SETFONT is added: 8-point
// "MS Shell Dlg"), size in dialog units and caption; no menu, the standard
// dialog class.
struct DialogFrame {
    DWORD style;
    short cx, cy;
    const char* caption;
};

// A DLGTEMPLATE with its items, as 16-bit units (ready for
// CreateDialogIndirectParam).
std::vector<uint16_t> dialog_template(const DialogFrame& frame, const DialogItem* items, size_t count);

}  // namespace vztest

namespace vztest {

// Any bitmap read back as 32-bit pixels (0xAARRGGBB), rows bottom-up as
// GetDIBits gives them; empty when the handle is not a bitmap.
std::vector<uint32_t> read32(HBITMAP bitmap);

}  // namespace vztest

namespace vztest {

// Dispatches this thread's queued messages (8-bit form) until the queue is
// empty, at most a few thousand, so that a window that keeps posting cannot
// hold a test; WM_QUIT is taken off the queue and dropped.
void pump();
// Pumps this thread's queue (wide form) for about ms milliseconds, timers
// included.
void pump_for(DWORD ms);

}  // namespace vztest

namespace vztest {

// A counted wide string as the library's string tables hold it: the count
// (the characters and the terminator), the characters, the terminator.
std::vector<uint16_t> counted(const std::wstring& text);

}  // namespace vztest

namespace vztest {

// A width x height 32-bit DIB section of one pixel value (0xAARRGGBB),
// rows top-down unless asked otherwise; bits, where given, receives its
// pixels. The caller deletes it.
HBITMAP solid_dib(int width, int height, uint32_t fill, uint32_t** bits = nullptr, bool top_down = true);

// Such a section selected into a memory context of its own, released with
// the object: a surface to draw on and to read back. Pixels are read from
// bits directly, so drawing must be flushed (GdiFlush) before they are read.
class Dib {
public:
    Dib(int width, int height, uint32_t fill = 0, bool top_down = true);
    ~Dib();
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;
    // The pixel at (x, y), y from the top whatever the row order.
    uint32_t& pixel(int x, int y) { return bits[size_t(top_down ? y : height - 1 - y) * size_t(width) + size_t(x)]; }
    uint32_t pixel(int x, int y) const {
        return bits[size_t(top_down ? y : height - 1 - y) * size_t(width) + size_t(x)];
    }

    int width, height;
    bool top_down;
    uint32_t* bits = nullptr;
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;  // what the context held before the section
};

}  // namespace vztest
