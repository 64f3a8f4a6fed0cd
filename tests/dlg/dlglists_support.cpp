// The list view, tree view, header and image list tests' fixture.
#include "dlglists.h"

#include "vztest.h"

namespace dlgtest {

namespace {

// The library stays started for the whole program on the resources of
// VEZARE.DLL (the test program carries none).
[[maybe_unused]] testing::Environment* const g_started =
    vztest::keep_library_started(vztest::Resources::dll, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES);

// The parent window, made by the first test that needs it and destroyed
// after the last test, before the library stops.
class Parent : public testing::Environment {
public:
    // Resetting the handle lets parent_window make a fresh window if a later caller asks for one
    // after this teardown.
    void TearDown() override {
        if (window) DestroyWindow(window);
        window = nullptr;
    }
    HWND window = nullptr;
};
// AddGlobalTestEnvironment returns the pointer it was given, so the cast only restores the derived
// type; parent_window reaches the shared window through it.
Parent* const g_parent = static_cast<Parent*>(testing::AddGlobalTestEnvironment(new Parent));

const wchar_t kPrevious[] = L"dlgtest.previous";

// Installed by record in place of a control's own procedure. LVM_INSERTITEM, SETITEMSTATE and
// SETITEMTEXT copy the LVITEMW that lp points to, and LVM_FINDITEM copies the LVFINDINFOW, so the
// fields can be checked after the caller's record is gone. The A forms are copied through the W
// structures, which have the same layout apart from the character type their pointers name. Every
// message is forwarded, so the control behaves as it would unrecorded.
LRESULT CALLBACK recording_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // Read before the switch because WM_NCDESTROY removes the property but the message must still
    // be forwarded to this procedure.
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(w, kPrevious));
    Sent s = {m, wp, lp, {}, {}};
    switch (m) {
    case LVM_INSERTITEMA: case LVM_INSERTITEMW: case LVM_SETITEMSTATE: case LVM_SETITEMTEXTA: case LVM_SETITEMTEXTW:
        s.item = *reinterpret_cast<const LVITEMW*>(lp);
        sent().push_back(s);
        break;
    case LVM_FINDITEMA: case LVM_FINDITEMW:
        s.find = *reinterpret_cast<const LVFINDINFOW*>(lp);
        sent().push_back(s);
        break;
    case WM_NCDESTROY:
        // The original procedure and the property are restored and removed here, and the message
        // still reaches the original procedure below.
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropW(w, kPrevious);
        break;
    default:
        // Any other message in the 256 codes from LVM_FIRST is logged with only its message and
        // parameters; messages outside that range are not logged.
        if (m >= LVM_FIRST && m < LVM_FIRST + 0x100) sent().push_back(s);
    }
    return CallWindowProcW(previous, w, m, wp, lp);
}

}  // namespace

// If the class is already registered, RegisterClassW fails, but the existing registration still
// serves CreateWindowExW.
HWND parent_window() {
    if (!g_parent->window) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"dlgtest_parent";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassW(&wc);
        g_parent->window = CreateWindowExW(0, wc.lpszClassName, L"lists", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                             500, 400, nullptr, nullptr, wc.hInstance, nullptr);
    }
    return g_parent->window;
}

HWND make(const wchar_t* cls, DWORD style, Format format, DWORD ex, int width, int height) {
    HWND w = CreateWindowExW(ex, cls, L"", WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent_window(),
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    // A nonzero wParam puts the control in the wide format, so each test fixes the control's
    // character form here; nothing is sent if creation failed.
    if (w) SendMessageW(w, CCM_SETUNICODEFORMAT, format == kWide, 0);
    return w;
}

// A null text stays null. Otherwise the text is stored in the object in the chosen form, and the
// stored copy's pointer is returned.
const void* Texts::operator()(const wchar_t* text) {
    if (!text) return nullptr;
    if (format_ == kWide) return wide_.emplace_back(text).c_str();
    std::string s;
    // Each wchar_t is truncated to a char, so L'A' (0x41) becomes 'A'.
    for (const wchar_t* p = text; *p; ++p) s.push_back(char(*p));  // the tests' texts are ASCII
    return narrow_.emplace_back(std::move(s)).c_str();
}

// The n characters are a nonzero filler rather than zeros, so a control that writes nothing does
// not leave a valid empty string; the string's own terminator follows them.
void* Texts::buffer(size_t n) {
    if (format_ == kWide) return wide_.emplace_back(n, L'\x2222').data();
    return narrow_.emplace_back(n, '\x22').data();
}

std::wstring Texts::read(const void* buffer) const {
    if (format_ == kWide) return static_cast<const wchar_t*>(buffer);
    std::wstring s;
    // The byte goes through uint8_t so a value such as 0xE9 becomes L'\xE9' instead of
    // sign-extending.
    for (const char* p = static_cast<const char*>(buffer); *p; ++p) s.push_back(wchar_t(uint8_t(*p)));
    return s;
}

// Always reads through the W message, whatever the control's format. The zeroed 256-character
// buffer yields an empty string if nothing is written, since the message's result is ignored.
std::wstring item_text(HWND list, int item, int subitem) {
    wchar_t buffer[256] = {};
    LVITEMW record = {};
    record.iSubItem = subitem;
    record.pszText = buffer;
    record.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&record));
    return buffer;
}

std::wstring column_text(HWND list, int column, int* width) {
    wchar_t buffer[256] = {};
    LVCOLUMNW record = {};
    record.mask = LVCF_TEXT | LVCF_WIDTH;
    record.pszText = buffer;
    record.cchTextMax = 256;
    // On failure this returns the marker text and leaves *width untouched; width may be null.
    if (!SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&record))) return L"<none>";
    if (width) *width = record.cx;
    return buffer;
}

std::wstring tree_text(HWND tree, HTREEITEM item) {
    wchar_t buffer[256] = {};
    TVITEMW record = {};
    record.mask = TVIF_TEXT | TVIF_HANDLE;
    record.hItem = item;
    record.pszText = buffer;
    record.cchTextMax = 256;
    if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record))) return L"<none>";
    return buffer;
}

// Call once per control. A second call would save recording_proc itself as the previous procedure.
// The log is cleared, so it holds only messages sent after subclassing.
void record(HWND control) {
    SetPropW(control, kPrevious, reinterpret_cast<HANDLE>(GetWindowLongPtrW(control, GWLP_WNDPROC)));
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recording_proc));
    sent().clear();
}

// One log is shared by every recorded control, and only record clears it.
std::vector<Sent>& sent() {
    static std::vector<Sent> s;
    return s;
}

// Results keep the log's order, not the order of messages. A message listed twice adds each
// matching entry twice.
std::vector<Sent> sent_of(std::initializer_list<UINT> messages) {
    std::vector<Sent> out;
    for (const Sent& s : sent())
        for (UINT m : messages)
            if (s.message == m) out.push_back(s);
    return out;
}

}  // namespace dlgtest
