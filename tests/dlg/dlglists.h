// Shared fixture of the list view, tree view, header and image list tests:
// the library started on VEZARE.DLL's resources, a parent window, controls in
// either character format, texts in the form a control takes, and a recorder
// of the messages a control receives.
#pragma once
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <commctrl.h>

#include <deque>
#include <string>
#include <vector>

#include "vztest.h"

namespace dlgtest {

// The two character formats every helper that passes text is run in.
enum Format { kNarrow = 0, kWide = 1 };
inline const char* format_name(Format f) { return f == kWide ? "wide" : "8-bit"; }

// A visible top-level window that answers nothing itself.
HWND parent_window();

// A common control of class cls (WC_LISTVIEWW, ...) as a child of the parent
// window, set to the character format.
HWND make(const wchar_t* cls, DWORD style, Format format, DWORD ex = 0, int width = 300, int height = 200);

// Texts kept alive for the test, in the form a control of a format takes.
class Texts {
public:
    explicit Texts(Format f) : format_(f) {}
    const void* operator()(const wchar_t* text);
    // A buffer of n characters of the format.
    void* buffer(size_t n);
    // A buffer's text as 16-bit text.
    std::wstring read(const void* buffer) const;

private:
    Format format_;
    std::deque<std::wstring> wide_;
    std::deque<std::string> narrow_;
};

// The control's own answers, through the wide messages.
std::wstring item_text(HWND list, int item, int subitem = 0);
std::wstring column_text(HWND list, int column, int* width = nullptr);
std::wstring tree_text(HWND tree, HTREEITEM item);

// One message a recorded control received, with the record it carried.
struct Sent {
    UINT message;
    WPARAM wp;
    LPARAM lp;
    LVITEMW item;       // LVM_INSERTITEM, LVM_SETITEMSTATE, LVM_SETITEMTEXT
    LVFINDINFOW find;   // LVM_FINDITEM
};
// Starts recording what the control receives (until it is destroyed).
void record(HWND control);
std::vector<Sent>& sent();
// The recorded messages with one of the ids.
std::vector<Sent> sent_of(std::initializer_list<UINT> messages);

// Pumps the thread's messages for about ms milliseconds.
inline void pump(DWORD ms) { vztest::pump_for(ms); }

}  // namespace dlgtest
