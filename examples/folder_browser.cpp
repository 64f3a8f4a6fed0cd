// A folder browser: a dialog application on the library's dialog layer.
//
// The window is a dialog run by DLG_DIALOG_DO and written as tables of
// handlers. Its caption is the library's word for "Folder" in the user's
// language and the folder's path, drawn in a font made for that language; its
// menu bar is owner-drawn with the library's images. On the left an
// owner-drawn drive picker and directory list, on the right the folder's
// files in a list view (name, size, last write in the user's date format,
// the library's images), sorted by a click on a column; a toolbar of the
// library's images whose tips are the library's words in the user's
// language, and a status bar with the folder's and the selection's totals.
// The settings dialog's colour picker recolours the file list.
//
// Usage: folder_browser [/test] [/shot FOLDER SECONDS] [START-FOLDER]
//   /test  drives the window by messages as a user would (open a folder,
//          sort, select, pick a colour, go into a folder, go back), prints
//          what the window shows after each step and closes it.
//   /shot  saves the window as folder_browser.bmp in FOLDER and closes it
//          SECONDS later.
// Exit code: the dialog's (0); 1 when a step of /test went wrong.
#include <vezare/vezare.h>
#include <commctrl.h>
#include <stdlib.h>
#include "folder_browser.h"

namespace {

// ---- the application's state ---------------------------------------------------

struct File {
    wchar_t  name[MAX_PATH];
    uint64_t size;
    uint32_t written;  // packed local date-time (date high, time low)
    bool     folder;
};

// A counted wide string as the library's captions and tips take it: a count
// n, then n - 1 characters and the terminator.
struct Counted {
    uint16_t units[MAX_PATH + 64];
    void set(const wchar_t* text) {
        uint16_t n = 0;
        while (text[n] && n + 2u < sizeof units / sizeof units[0]) units[1 + n] = uint16_t(text[n]), ++n;
        units[1 + n] = 0;
        units[0] = uint16_t(n + 1);
    }
};

constexpr int kSortName = 0, kSortSize = 1, kSortWritten = 2;
constexpr uint32_t kHistory = 32;

struct App {
    HMODULE  resources;        // the module carrying the library's resources
    uint32_t language;         // the user's locale word
    HWND     dialog, drives, folders, files, toolbar, status;
    IMG_CELL images[DLG_IL_COMMON_CELLS];
    HIMAGELIST file_images;    // toolbar strip, then folders and drives
    File*    entries;          // MEM_MALLOC (MEM_KIND_HEAP)
    uint32_t count, capacity;
    char     folder[MAX_PATH]; // the folder shown, without a final backslash but for a root
    char     history[kHistory][MAX_PATH];
    uint32_t back;             // folders on the history
    int      sort_column;
    bool     descending;
    uint32_t list_color;       // the file list's background, a colour value
    DLG_MENU_ITEM bar[2], items[5];
    wchar_t  bar_text[2][64], item_text[5][64];  // a layout keeps its text's address
    HMENU    menu;
    Counted  caption;
    bool     testing;
    char     shot_folder[MAX_PATH];
    uint32_t shot_seconds;
};
App g;
HANDLE g_out;

// Formats one line (up to eight arguments) and prints it.
template <typename... Args>
void print(const char* control, Args... args) {
    char text[1024];
    uint32_t length;
    if (CVT_FAOV(text, &length, sizeof...(args), control, args...) == 0) CON_PRINTZ(g_out, text, 1);
}

// Formats into a wide buffer of MAX_PATH characters.
template <typename... Args>
void format_wide(wchar_t* out, const char* control, Args... args) {
    char text[MAX_PATH];
    uint32_t length = 0;
    if (CVT_FAOV(text, &length, sizeof...(args), control, args...) != 0) length = 0;
    text[length < MAX_PATH ? length : MAX_PATH - 1] = 0;
    if (!MultiByteToWideChar(CP_ACP, 0, text, -1, out, MAX_PATH)) out[0] = 0;
}

// One of the library's words in the user's language, as a wide string.
const wchar_t* word(uint32_t id, wchar_t* out, uint32_t room) {
    const uint16_t* counted = RSC_LOAD_STRINGW(g.resources, id, g.language);
    uint32_t n = 0;
    if (counted)
        for (; n < counted[0] && n + 1 < room && counted[1 + n]; ++n) out[n] = wchar_t(counted[1 + n]);
    out[n] = 0;
    return out;
}

// ---- the folder's files ------------------------------------------------------------

bool grow() {
    uint32_t capacity = g.capacity ? g.capacity * 2 : 64;
    auto* bigger = static_cast<File*>(MEM_MALLOC(MEM_KIND_HEAP, 0, capacity * sizeof(File)));
    if (!bigger) return false;
    if (g.count) STR_MEMCOPY(g.entries, bigger, g.count * sizeof(File));
    MEM_MFREE(MEM_KIND_HEAP, g.entries);
    g.entries = bigger;
    g.capacity = capacity;
    return true;
}

// Reads the folder's entries (wide names, so that every name comes through).
uint32_t read_folder(const char* folder) {
    wchar_t pattern[MAX_PATH + 4];
    int n = MultiByteToWideChar(CP_ACP, 0, folder, -1, pattern, MAX_PATH);
    if (n <= 0) return ERROR_INVALID_NAME;
    if (n < 2 || pattern[n - 2] != L'\\') pattern[n - 1] = L'\\', ++n;
    pattern[n - 1] = L'*';
    pattern[n] = 0;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE) return GetLastError();
    g.count = 0;
    uint32_t result = 0;
    do {
        const wchar_t* name = found.cFileName;
        if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
        if (g.count == g.capacity && !grow()) {
            result = ERROR_NOT_ENOUGH_MEMORY;
            break;
        }
        File& f = g.entries[g.count++];
        lstrcpynW(f.name, name, MAX_PATH);
        f.folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        f.size = f.folder ? 0 : uint64_t(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
        FILETIME local;
        WORD date = 0, time = 0;
        FileTimeToLocalFileTime(&found.ftLastWriteTime, &local);
        FileTimeToDosDateTime(&local, &date, &time);
        f.written = uint32_t(date) << 16 | time;
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return result;
}

// Folders first, then by the sort column; names break ties.
int CALLBACK compare(LPARAM a, LPARAM b, LPARAM) {
    const File& x = g.entries[a];
    const File& y = g.entries[b];
    if (x.folder != y.folder) return x.folder ? -1 : 1;
    int order = 0;
    if (g.sort_column == kSortSize) order = x.size < y.size ? -1 : x.size > y.size;
    else if (g.sort_column == kSortWritten) order = x.written < y.written ? -1 : x.written > y.written;
    if (order == 0) order = lstrcmpiW(x.name, y.name);
    return g.descending ? -order : order;
}

void sort_files() { SendMessageW(g.files, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(compare)); }

// The status bar: the folder's totals, then the selection's.
void show_totals() {
    uint32_t files = 0, folders = 0, selected = 0;
    uint64_t bytes = 0, selected_bytes = 0;
    for (uint32_t i = 0; i < g.count; ++i) {
        g.entries[i].folder ? ++folders : ++files;
        bytes += g.entries[i].size;
    }
    int32_t item = -1;
    while ((item = int32_t(SendMessageW(g.files, LVM_GETNEXTITEM, WPARAM(item), LVNI_SELECTED))) >= 0) {
        ++selected;
        selected_bytes += g.entries[DLG_LV_GETITEMDATA(g.files, item)].size;
    }
    wchar_t text[MAX_PATH];
    // "!<" reads the count again for the plural ending.
    format_wide(text, "!UL file!<!1%C%Es%F, !UL folder!<!1%C%Es%F, !UQ bytes", files, folders, &bytes);
    DLG_STSBAR_SETTEXT(g.status, 0, text);
    format_wide(text, "!UL selected, !UQ bytes", selected, &selected_bytes);
    DLG_STSBAR_SETTEXT(g.status, 1, selected ? text : L"");
}

// The caption: the library's word for "Folder" and the folder's path.
void show_caption() {
    wchar_t folder_word[64], text[MAX_PATH + 70];
    word(20043, folder_word, 64);
    int n = lstrlenW(folder_word);
    text[n] = L':';
    text[n + 1] = L' ';
    STR_MEMCOPY(folder_word, text, uint32_t(n) * sizeof(wchar_t));
    if (!MultiByteToWideChar(CP_ACP, 0, g.folder, -1, text + n + 2, MAX_PATH)) text[n + 2] = 0;
    g.caption.set(text);
    DLG_DIALOG_SETCAPTION(g.dialog, g.caption.units);
}

// Shows a folder: the directory list, the files, the caption, the totals.
uint32_t open_folder(const char* folder, bool remember) {
    char path[MAX_PATH];
    uint32_t length = STR_STRLEN(folder);
    if (length == 0 || length >= MAX_PATH - 2) return ERROR_INVALID_NAME;
    STR_STRCPY(path, folder, 0, nullptr);
    if (length > 3 && path[length - 1] == '\\') path[--length] = 0;  // C:\ stays a root
    if (length == 2 && path[1] == ':') path[2] = '\\', path[3] = 0;
    uint32_t result = read_folder(path);
    if (result) return result;
    if (remember && g.folder[0] && lstrcmpiA(g.folder, path) != 0) {
        if (g.back == kHistory) {
            MoveMemory(g.history[0], g.history[1], sizeof g.history - sizeof g.history[0]);
            --g.back;
        }
        STR_STRCPY(g.history[g.back++], g.folder, 0, nullptr);
    }
    STR_STRCPY(g.folder, path, 0, nullptr);
    DLG_TBAR_ENABLE(g.toolbar, IDM_BACK, g.back != 0);

    // The path's components come first, one per depth: the folder itself is
    // the item of the last component.
    DLG_LB_DIRLIST_LOAD(g.folders, path, g.images);
    uint32_t components = 0;
    for (const char* c = path; *c; ++c)
        if (*c != '\\' && (c == path || c[-1] == '\\')) ++components;
    if (components) ODC_LB_SETCURSEL(g.folders, components - 1);
    for (int32_t i = 0; i < ODC_CB_GETCOUNT(g.drives); ++i)
        if (ODC_CB_GETITEMDATA(g.drives, uint32_t(i)) == (path[0] | 0x20) - 'a' + 1) ODC_CB_SETCURSEL(g.drives, i);

    SendMessageW(g.files, WM_SETREDRAW, FALSE, 0);
    DLG_LV_RESET(g.files);
    for (uint32_t i = 0; i < g.count; ++i) {
        const File& f = g.entries[i];
        wchar_t size[MAX_PATH], written[MAX_PATH];
        if (f.folder) size[0] = 0;
        else format_wide(size, "!UQ", &f.size);
        format_wide(written, "!D1", f.written);
        const DLG_LV_ENTRY entry = {f.name, i, f.folder ? 20 + int32_t(DLG_IMG_FOLDER_CLOSED - 40) : 0, 0};
        const void* subitems[] = {size, written, nullptr};
        DLG_LV_ADDITEM(g.files, -1, &entry, subitems);
    }
    sort_files();
    SendMessageW(g.files, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(g.files, nullptr, TRUE);
    show_caption();
    show_totals();
    return 0;
}

// ---- the settings dialog: the file list's colour --------------------------------------

IMG_CELL* g_swatches;
HBITMAP g_swatch_strip;
uint32_t g_picked;

uint32_t VZ_CALL options_init(HWND w, UINT, WPARAM, LPARAM) {
    HWND colors = GetDlgItem(w, IDC_COLORS);
    DLG_CB_FILLCOLOR(colors, g.list_color & 0x80000000u ? 0x00FFFFFFu : g.list_color, &g_swatches, &g_swatch_strip);
    int32_t chosen = 0;
    for (int32_t i = 0; i < ODC_CB_GETCOUNT(colors); ++i)
        if (uint32_t(ODC_CB_GETITEMDATA(colors, uint32_t(i))) == g.list_color) chosen = i;
    if (g.testing) chosen = ODC_CB_FINDSTRING(colors, -1, L"COLOR_INFOBK");
    ODC_CB_SETCURSEL(colors, chosen);
    if (g.testing) PostMessageA(w, WM_COMMAND, IDOK, 0);
    SetWindowLongA(w, DWL_MSGRESULT, TRUE);
    return 1;
}

uint32_t VZ_CALL options_end(HWND w, UINT, WPARAM wp, LPARAM) {
    if (LOWORD(wp) == IDOK) {
        HWND colors = GetDlgItem(w, IDC_COLORS);
        int32_t chosen = ODC_CB_GETCURSEL(colors);
        if (chosen >= 0) g_picked = uint32_t(ODC_CB_GETITEMDATA(colors, uint32_t(chosen)));
    }
    EndDialog(w, LOWORD(wp));
    return 1;
}

uint32_t VZ_CALL options_destroy(HWND, UINT, WPARAM, LPARAM) {
    MEM_MFREE(MEM_KIND_HEAP, g_swatches);
    if (g_swatch_strip) DeleteObject(g_swatch_strip);
    g_swatches = nullptr;
    g_swatch_strip = nullptr;
    return 0;
}

const DLG_MSG_ENTRY kOptionsTable[] = {
    {WM_INITDIALOG, 0, options_init},
    {WM_COMMAND, DLG_SELECTOR(IDOK, DLG_ANY_CODE), options_end},
    {WM_COMMAND, DLG_SELECTOR(IDCANCEL, DLG_ANY_CODE), options_end},
    {WM_DESTROY, 0, options_destroy},
    {0, 0, nullptr},
};
INT_PTR CALLBACK options_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DLG_PROC_DIALOG(w, m, wp, lp, kOptionsTable);
}

// A colour value as the list view takes it: system colours resolved.
COLORREF resolve(uint32_t color) {
    return color & 0x80000000u ? GetSysColor(int(color & 0x7F)) : COLORREF(color);
}

void settings() {
    g_picked = g.list_color;
    if (DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_OPTIONS), g.dialog, options_proc, 0) !=
        IDOK)
        return;
    g.list_color = g_picked;
    DLG_LV_SETCLRFNT(g.files, 0xFFFFFFFFu, resolve(g.list_color), reinterpret_cast<HFONT>(-1));
    InvalidateRect(g.files, nullptr, TRUE);
}

// ---- the menu bar and the toolbar ----------------------------------------------------------

// The byte a key gives for the first letter of a word, in lower case: the
// dialog's WM_MENUCHAR carries it in the system code page.
uint8_t mnemonic_of(const wchar_t* text) {
    wchar_t letter[2] = {text[0], 0};
    char narrow[4] = {0};
    CharLowerBuffW(letter, 1);
    WideCharToMultiByte(CP_ACP, 0, letter, 1, narrow, sizeof narrow, nullptr, nullptr);
    return uint8_t(narrow[0]);
}

void layout(const wchar_t* text, UNI_TEXTINFO* info) {
    *info = UNI_TEXTINFO{};
    info->size = UNI_TEXTINFO_SIZE;
    if (UNI_ANALYZETEXT(0, DLG_DIALOG_GETMNUFONT(g.dialog), text, uint32_t(lstrlenW(text)), info) != 0)
        *info = UNI_TEXTINFO{};
}

// The menu's words and accelerator texts laid out in the dialog's menu font.
// A layout keeps the addresses of its text and font: the texts live in the
// application's state, and the layouts are made again when the dialog's fonts
// are (a change of the system's metrics).
const wchar_t* const kAccelerators[5] = {L"Ctrl+O", L"Alt+Left", nullptr, L"Alt+F4", nullptr};

void layout_menu() {
    for (int i = 0; i < 5; ++i) {
        UNI_RELEASE_TEXTINFO(&g.items[i].text);
        UNI_RELEASE_TEXTINFO(&g.items[i].accelerator);
        layout(g.item_text[i], &g.items[i].text);
        if (kAccelerators[i]) layout(kAccelerators[i], &g.items[i].accelerator);
    }
    for (int i = 0; i < 2; ++i) {
        UNI_RELEASE_TEXTINFO(&g.bar[i].text);
        layout(g.bar_text[i], &g.bar[i].text);
    }
}

// File (Open, Back, Settings, Exit) and View (Tooltips, checked), every word
// the library's own in the user's language. The mnemonic of an item is the
// first letter of its word, as the keyboard gives it.
HMENU make_menu() {
    struct Item {
        uint32_t word, command, image;  // image: toolbar cell, or 0xFF for none
    };
    static const Item kItems[5] = {{20013, IDM_OPEN, 1}, {20011, IDM_BACK, 15}, {20039, IDM_SETTINGS, 13},
                                   {20016, IDM_EXIT, 0xFF}, {20027, IDM_TOOLTIPS, 0xFF}};
    const uint32_t bar_words[2] = {20012, 20035};
    HMENU bar = CreateMenu();
    HMENU drops[2] = {CreatePopupMenu(), CreatePopupMenu()};
    for (int i = 0; i < 5; ++i) {
        DLG_MENU_ITEM& it = g.items[i];
        it = DLG_MENU_ITEM{};
        word(kItems[i].word, g.item_text[i], 64);
        it.flags = kItems[i].image == 0xFF ? DLG_MENU_NOIMAGE : 0;
        it.image = kItems[i].image == 0xFF ? nullptr : &g.images[20 + kItems[i].image];
        it.mnemonic = mnemonic_of(g.item_text[i]);
        it.action = MNC_EXECUTE;
        HMENU drop = drops[i < 4 ? 0 : 1];
        if (i == 3) AppendMenuW(drop, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(drop, MF_OWNERDRAW | (i == 4 ? MF_CHECKED : 0u), kItems[i].command,
                    reinterpret_cast<LPCWSTR>(&it));
    }
    for (int i = 0; i < 2; ++i) {
        DLG_MENU_ITEM& b = g.bar[i];
        b = DLG_MENU_ITEM{};
        word(bar_words[i], g.bar_text[i], 64);
        b.flags = DLG_MENU_BAR | DLG_MENU_NOIMAGE;
        b.mnemonic = mnemonic_of(g.bar_text[i]);
        b.action = MNC_EXECUTE;
        AppendMenuW(bar, MF_OWNERDRAW | MF_POPUP, UINT_PTR(drops[i]), reinterpret_cast<LPCWSTR>(&b));
    }
    layout_menu();
    return bar;
}

// Buttons of the library's 16-pixel toolbar images; each button's data is
// the id of its tip among the library's words, which DLG_TBAR_NOTIFY loads in
// the dialog's language.
const TBBUTTON kButtons[] = {
    {1, IDM_OPEN, TBSTATE_ENABLED, BTNS_BUTTON, {0}, 20013, 0},
    {15, IDM_BACK, 0, BTNS_BUTTON, {0}, 20011, 0},
    {0, 0, TBSTATE_ENABLED, BTNS_SEP, {0}, 0, 0},
    {13, IDM_SETTINGS, TBSTATE_ENABLED, BTNS_BUTTON, {0}, 20039, 0},
};

void make_bars() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // An 8-bit toolbar asks for its tips as 8-bit text: string ids will do.
    g.toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                                CCS_TOP, 0, 0, 0, 0, g.dialog, reinterpret_cast<HMENU>(IDC_TOOLBAR), instance, nullptr);
    DLG_TBAR_INIT(g.toolbar, 16, 16);
    DLG_TBAR_SETIMAGELIST(g.toolbar, g.file_images);
    DLG_TBAR_ADDBUTTONS(g.toolbar, sizeof kButtons / sizeof kButtons[0], kButtons);

    // A common control takes its parent's character format, 8-bit for this
    // dialog: the status bar is told to take wide text.
    g.status = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                               g.dialog, reinterpret_cast<HMENU>(IDC_STATUS), instance, nullptr);
    DLG_STSBAR_UNICODE(g.status, 1);
    // The folder's totals in 250 dialog units, the selection's to the right edge.
    const uint16_t totals_width = 250;
    int32_t edges[2] = {0, -1};
    DLG_STSBAR_CALC(g.dialog, &totals_width, edges, 1);
    DLG_STSBAR_INIT(g.status, 2, edges, nullptr, nullptr);
}

// ---- the window as a picture (/shot) ------------------------------------------------------------

void save_window(HWND w, const char* folder) {
    // The library's capture of the whole window, read back as 32-bit rows.
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HBITMAP shot = IMG_CAPTUREWINDOW(w, 0);
    if (!shot) return;
    BITMAP bm = {};
    GetObjectA(shot, sizeof bm, &bm);
    BITMAPINFOHEADER head = {sizeof(BITMAPINFOHEADER), bm.bmWidth, bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const uint32_t pixels = uint32_t(bm.bmWidth) * uint32_t(bm.bmHeight) * 4;
    void* bits = MEM_MALLOC(MEM_KIND_HEAP, 0, pixels);
    HDC screen = GetDC(nullptr);
    bool read = bits && GetDIBits(screen, shot, 0, UINT(bm.bmHeight), bits, reinterpret_cast<BITMAPINFO*>(&head),
                                  DIB_RGB_COLORS) == bm.bmHeight;
    ReleaseDC(nullptr, screen);
    DeleteObject(shot);
    char path[MAX_PATH];
    STR_STRCPY(path, folder, 0, nullptr);
    STR_STRCAT(path, "\\folder_browser.bmp");
    HANDLE file = read ? FIO_FCREATE(path, FIO_READWRITE) : INVALID_HANDLE_VALUE;
    if (read && !FIO_FAILED(file)) {
        const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
        BITMAPFILEHEADER file_head = {0x4D42, offset + pixels, 0, 0, offset};
        FIO_FWRITE(&file_head, sizeof file_head, file);
        FIO_FWRITE(&head, sizeof head, file);
        FIO_FWRITE(bits, pixels, file);
        FIO_FCLOSE(file);
    }
    MEM_MFREE(MEM_KIND_HEAP, bits);
}

void CALLBACK close_later(HWND w, UINT, UINT_PTR id, DWORD) {
    KillTimer(w, id);
    PostMessageA(g.dialog, WM_CLOSE, 0, 0);
}

void CALLBACK shot(HWND w, UINT, UINT_PTR id, DWORD) {
    KillTimer(w, id);
    save_window(g.dialog, g.shot_folder);
    SetTimer(w, 2, g.shot_seconds * 1000 + 100, close_later);
}

// ---- the window's handlers ------------------------------------------------------------------

uint32_t VZ_CALL on_init(HWND w, UINT, WPARAM, LPARAM param) {
    g.dialog = w;
    g.drives = GetDlgItem(w, IDC_DRIVES);
    g.folders = GetDlgItem(w, IDC_FOLDERS);
    g.files = GetDlgItem(w, IDC_FILES);
    DLG_DIALOG_SETQUIT(w, 1);
    DLG_DIALOG_SETLNGID(w, g.language);
    DLG_INIT_FONTS(w);
    DLG_DIALOG_SETMENU(w, 1);
    DLG_IL_COMMON_INIT(DLG_IL_ALL & ~DLG_IL_LARGE, g.images);
    DLG_IL_CREATECOMMON(g.images, g.images[40].bitmap, 10, &g.file_images);
    make_bars();
    SetMenu(w, g.menu = make_menu());

    // The owner-drawn lists draw in the dialog's font.
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0));
    ODC_CTRL_SETFONT(g.drives, font);
    ODC_CTRL_SETFONT(g.folders, font);
    DLG_CB_DRIVE(g.drives, g.images);

    DLG_LV_UNICODE(g.files, 1);
    DLG_LV_SETEXTEND(g.files, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    DLG_LV_SETIMAGELIST(g.files, g.file_images, LVSIL_SMALL);
    const DLG_LV_COLUMN columns[] = {{L"Name", 220}, {L"Size", 90}, {L"Written", 110}, {nullptr, 0}};
    DLG_LV_SETCOL(g.files, columns);

    // Tips over the drive picker and the directory list in the dialog's
    // tooltip window; the engine's subclassing relays the mouse to it.
    static const uint16_t* drive_tip;
    static const uint16_t* folder_tip;
    drive_tip = RSC_LOAD_STRINGW(g.resources, 20032, g.language);   // "Select"
    folder_tip = RSC_LOAD_STRINGW(g.resources, 20023, g.language);  // "Select Directory"
    const DLG_TIP_ENTRY tips[] = {{IDC_DRIVES, nullptr, &drive_tip}, {IDC_FOLDERS, nullptr, &folder_tip}, {0, nullptr, nullptr}};
    DLG_DIALOG_SETTOOLTIP(w, tips);
    static DLG_CTRL_ENTRY controls[] = {{IDC_DRIVES, 0, nullptr}, {IDC_FOLDERS, 0, nullptr}, {0, 0, nullptr}};
    DLG_CTRL_INIT(w, controls);
    const char* start = reinterpret_cast<const char*>(param);
    char documents[MAX_PATH];
    if (!start || !*start) start = SHL_GET_FOLDER(w, 5 /* CSIDL_PERSONAL */, documents) == 0 ? documents : "C:\\";
    if (open_folder(start, false) != 0) open_folder("C:\\", false);
    // What a user would do, once the window is up.
    if (g.testing) PostMessageA(w, WM_APP, 0, 0);
    if (g.shot_folder[0]) SetTimer(w, 1, 800, shot);
    SetWindowLongA(w, DWL_MSGRESULT, TRUE);
    return 1;
}

// The toolbar and status bar keep to the dialog's edges.
uint32_t VZ_CALL on_size(HWND, UINT, WPARAM, LPARAM) {
    SendMessageW(g.toolbar, TB_AUTOSIZE, 0, 0);
    SendMessageW(g.status, WM_SIZE, 0, 0);
    return 0;
}

uint32_t VZ_CALL on_open(HWND w, UINT, WPARAM, LPARAM) {
    wchar_t title[64];
    char path[MAX_PATH], narrow[128];
    word(20023, title, 64);  // "Select Directory"
    if (!WideCharToMultiByte(CP_ACP, 0, title, -1, narrow, sizeof narrow, nullptr, nullptr)) narrow[0] = 0;
    if (SHL_GETDIR(w, narrow, path, g.folder) == 0) open_folder(path, true);
    return 1;
}

uint32_t VZ_CALL on_back(HWND, UINT, WPARAM, LPARAM) {
    if (g.back == 0) return 1;
    char previous[MAX_PATH];
    STR_STRCPY(previous, g.history[--g.back], 0, nullptr);
    open_folder(previous, false);
    DLG_TBAR_ENABLE(g.toolbar, IDM_BACK, g.back != 0);
    return 1;
}

uint32_t VZ_CALL on_settings(HWND, UINT, WPARAM, LPARAM) {
    settings();
    return 1;
}

uint32_t VZ_CALL on_tooltips(HWND, UINT, WPARAM, LPARAM) {
    HMENU view = GetSubMenu(g.menu, 1);
    bool on = !(GetMenuState(view, IDM_TOOLTIPS, MF_BYCOMMAND) & MF_CHECKED);
    CheckMenuItem(view, IDM_TOOLTIPS, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    DLG_TOOLTIP_ENABLE(DLG_TBAR_GETTOOLTIPS(g.toolbar), on);
    return 1;
}

// The system's metrics changed and the engine made the dialog's fonts anew:
// the menu's layouts follow them (the caption's are the engine's own).
uint32_t VZ_CALL on_metrics(HWND w, UINT, WPARAM, LPARAM) {
    layout_menu();
    DrawMenuBar(w);
    return 0;
}

uint32_t VZ_CALL on_close(HWND w, UINT, WPARAM, LPARAM) {
    DestroyWindow(w);
    return 1;
}

// A drive picked: its root.
uint32_t VZ_CALL on_drive(HWND, UINT, WPARAM, LPARAM) {
    int32_t chosen = ODC_CB_GETCURSEL(g.drives);
    if (chosen < 0) return 1;
    char root[4] = {char('A' + ODC_CB_GETITEMDATA(g.drives, uint32_t(chosen)) - 1), ':', '\\', 0};
    if (root[0] != (g.folder[0] & ~0x20)) open_folder(root, true);
    return 1;
}

// A folder of the directory list opened (double click or Enter).
uint32_t VZ_CALL on_folder(HWND, UINT, WPARAM, LPARAM) {
    char path[MAX_PATH];
    if (DLG_LB_DIRLIST_GETDIR(g.folders, path, sizeof path) >= 0) open_folder(path, true);
    return 1;
}

uint32_t VZ_CALL on_notify(HWND w, UINT, WPARAM, LPARAM lp) {
    auto* header = reinterpret_cast<NMHDR*>(lp);
    if (header->hwndFrom == g.toolbar) return DLG_TBAR_NOTIFY(w, g.resources, header);
    if (header->hwndFrom != g.files) return 0;
    if (header->code == LVN_COLUMNCLICK) {
        int column = reinterpret_cast<NMLISTVIEW*>(lp)->iSubItem;
        g.descending = column == g.sort_column ? !g.descending : column != kSortName;
        g.sort_column = column;
        sort_files();
    } else if (header->code == LVN_ITEMCHANGED) {
        if (reinterpret_cast<NMLISTVIEW*>(lp)->uChanged & LVIF_STATE) show_totals();
    } else if (header->code == NM_DBLCLK) {
        int32_t item = DLG_LV_GETCURSEL(g.files);
        if (item >= 0 && g.entries[DLG_LV_GETITEMDATA(g.files, item)].folder) {
            char path[MAX_PATH], name[MAX_PATH];
            const File& f = g.entries[DLG_LV_GETITEMDATA(g.files, item)];
            if (WideCharToMultiByte(CP_ACP, 0, f.name, -1, name, MAX_PATH, nullptr, nullptr) &&
                STR_STRLEN(g.folder) + STR_STRLEN(name) + 2 < MAX_PATH) {
                STR_STRCPY(path, g.folder, 0, nullptr);
                if (path[STR_STRLEN(path) - 1] != '\\') STR_STRCAT(path, "\\");
                STR_STRCAT(path, name);
                open_folder(path, true);
            }
        }
    }
    return 0;
}

uint32_t VZ_CALL on_destroy(HWND, UINT, WPARAM, LPARAM) {
    for (DLG_MENU_ITEM& it : g.items) UNI_RELEASE_TEXTINFO(&it.text), UNI_RELEASE_TEXTINFO(&it.accelerator);
    for (DLG_MENU_ITEM& it : g.bar) UNI_RELEASE_TEXTINFO(&it.text);
    DLG_IL_DESTROY(g.file_images);
    DLG_IL_COMMON_UNINIT(g.images);
    return 0;
}

// ---- what a user does, as messages (/test) -------------------------------------------------------

int g_failures;

void expect(bool ok, const char* what) {
    if (!ok) {
        ++g_failures;
        print("FAILED: !AZ", what);
    }
}

// Prints the file list as the window shows it, top to bottom.
void print_files(const char* heading) {
    char line[1024] = {0};
    uint32_t at = 0;
    for (uint32_t i = 0; i < DLG_LV_GETITEMCOUNT(g.files) && at < sizeof line - MAX_PATH; ++i) {
        wchar_t name[MAX_PATH];
        DLG_LV_GETITEMTEXT(g.files, int32_t(i), 0, name, MAX_PATH);
        if (i) line[at++] = ',', line[at++] = ' ';
        at += uint32_t(WideCharToMultiByte(CP_ACP, 0, name, -1, line + at, MAX_PATH, nullptr, nullptr)) - 1;
    }
    line[at] = 0;
    print("!AZ: !AZ", heading, line);
}

// Prints a row of the file list with its columns.
void print_row(int32_t item) {
    char line[3][MAX_PATH];
    for (int column = 0; column < 3; ++column) {
        wchar_t text[MAX_PATH] = {0};
        DLG_LV_GETITEMTEXT(g.files, item, column, text, MAX_PATH);
        WideCharToMultiByte(CP_ACP, 0, text, -1, line[column], MAX_PATH, nullptr, nullptr);
    }
    print("row: !AZ | !AZ | !AZ", line[0], line[1], line[2]);
}

void print_status() {
    for (uint32_t part = 0; part < 2; ++part) {
        wchar_t text[MAX_PATH] = {0};
        char narrow[MAX_PATH];
        SendMessageW(g.status, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text));
        WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, MAX_PATH, nullptr, nullptr);
        print("status !UL: !AZ", part, narrow);
    }
}

void click_column(int column) {
    NMLISTVIEW click = {};
    click.hdr = {g.files, UINT_PTR(IDC_FILES), UINT(LVN_COLUMNCLICK)};
    click.iItem = -1;
    click.iSubItem = column;
    SendMessageW(g.dialog, WM_NOTIFY, IDC_FILES, reinterpret_cast<LPARAM>(&click));
}

uint32_t VZ_CALL run_test(HWND w, UINT, WPARAM, LPARAM) {
    // The caption, as the system would ask for it.
    char caption[MAX_PATH];
    GetWindowTextA(w, caption, MAX_PATH);
    print("caption: !AZ", caption);
    print_files("files");
    print_status();

    click_column(kSortSize);
    print_files("by size");
    click_column(kSortSize);
    print_files("by size, again");
    click_column(kSortName);
    print_files("by name");

    int32_t first_file = -1;
    for (uint32_t i = 0; i < DLG_LV_GETITEMCOUNT(g.files); ++i)
        if (!g.entries[DLG_LV_GETITEMDATA(g.files, int32_t(i))].folder) {
            first_file = int32_t(i);
            break;
        }
    print_row(first_file);
    DLG_LV_SETITEMSTATE(g.files, -1, 1, -1);  // select all, as Ctrl+A does
    print_status();
    DLG_LV_SETITEMSTATE(g.files, -1, 0, -1);
    DLG_LV_SETITEMSTATE(g.files, first_file, 1, 1);
    print_status();

    on_settings(w, WM_COMMAND, IDM_SETTINGS, 0);
    COLORREF background = COLORREF(SendMessageW(g.files, LVM_GETBKCOLOR, 0, 0));
    expect(background == GetSysColor(COLOR_INFOBK), "the settings' colour is the list's background");
    print("list colour: !AZ", background == GetSysColor(COLOR_INFOBK) ? "COLOR_INFOBK" : "other");

    // Into the first subfolder by the directory list: the last item.
    int32_t last = ODC_LB_GETCOUNT(g.folders) - 1;
    ODC_LB_SETCURSEL(g.folders, uint32_t(last));
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDC_FOLDERS, LBN_DBLCLK), reinterpret_cast<LPARAM>(g.folders));
    GetWindowTextA(w, caption, MAX_PATH);
    print("caption: !AZ", caption);
    print_files("files");
    print_status();

    SendMessageA(w, WM_COMMAND, IDM_BACK, 0);
    GetWindowTextA(w, caption, MAX_PATH);
    print("back: !AZ", caption);
    expect(!(SendMessageW(g.toolbar, TB_GETSTATE, IDM_BACK, 0) & TBSTATE_ENABLED), "nothing to go back to");

    // The toolbar's tip in the user's language, as the toolbar asks for it.
    char tip[80] = {0};
    NMTBGETINFOTIPA request = {};
    request.hdr = {g.toolbar, IDC_TOOLBAR, UINT(TBN_GETINFOTIPA)};
    request.pszText = tip;
    request.cchTextMax = sizeof tip;
    request.iItem = IDM_SETTINGS;
    request.lParam = 20039;
    SendMessageA(w, WM_NOTIFY, IDC_TOOLBAR, reinterpret_cast<LPARAM>(&request));
    print("tip: !AZ", tip);

    PostMessageA(w, WM_CLOSE, 0, 0);
    return 1;
}

const DLG_MSG_ENTRY kTable[] = {
    {WM_INITDIALOG, 0, on_init},
    {WM_SIZE, 0, on_size},
    {WM_NOTIFY, 0, on_notify},
    {WM_SETTINGCHANGE, 0, on_metrics},
    {WM_COMMAND, DLG_SELECTOR(IDM_OPEN, DLG_ANY_CODE), on_open},
    {WM_COMMAND, DLG_SELECTOR(IDM_BACK, DLG_ANY_CODE), on_back},
    {WM_COMMAND, DLG_SELECTOR(IDM_SETTINGS, DLG_ANY_CODE), on_settings},
    {WM_COMMAND, DLG_SELECTOR(IDM_TOOLTIPS, DLG_ANY_CODE), on_tooltips},
    {WM_COMMAND, DLG_SELECTOR(IDM_EXIT, DLG_ANY_CODE), on_close},
    {WM_COMMAND, DLG_SELECTOR(IDCANCEL, DLG_ANY_CODE), on_close},
    {WM_COMMAND, DLG_SELECTOR(IDC_DRIVES, CBN_SELCHANGE), on_drive},
    {WM_COMMAND, DLG_SELECTOR(IDC_FOLDERS, LBN_DBLCLK), on_folder},
    {WM_APP, 0, run_test},
    {WM_DESTROY, 0, on_destroy},
    {0, 0, nullptr},
};
INT_PTR CALLBACK browser_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DLG_PROC_DIALOG(w, m, wp, lp, kTable); }

}  // namespace

int main(int argc, char** argv) {
    g_out = CON_STDOUT();
    HMODULE dll = GetModuleHandleA("VEZARE.DLL");
    LIB_VEZARE_INIT(dll ? dll : GetModuleHandleA(nullptr));
    g.resources = LIB_GETHQEVRES();
    g.language = LIB_GET_LNGID(0);
    g.list_color = 0x80000000u | COLOR_WINDOW;
    const char* start = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (lstrcmpiA(argv[i], "/test") == 0) g.testing = true;
        else if (lstrcmpiA(argv[i], "/shot") == 0 && i + 2 < argc) {
            lstrcpynA(g.shot_folder, argv[++i], MAX_PATH - 24);
            g.shot_seconds = uint32_t(atoi(argv[++i]));
        } else start = argv[i];
    }
    // Alt+Left goes back, Ctrl+O opens, before the dialog's own keys.
    ACCEL keys[2] = {{FALT | FVIRTKEY, VK_LEFT, IDM_BACK}, {FCONTROL | FVIRTKEY, 'O', IDM_OPEN}};
    HACCEL accelerators = CreateAcceleratorTableA(keys, 2);
    int32_t code = DLG_DIALOG_DO(GetModuleHandleA(nullptr), nullptr, MAKEINTRESOURCEA(IDD_BROWSER), browser_proc,
                                 reinterpret_cast<LPARAM>(start), accelerators);
    DestroyAcceleratorTable(accelerators);
    MEM_MFREE(MEM_KIND_HEAP, g.entries);
    LIB_VEZARE_UNINIT();
    if (code != 0) print("the window ended with !SL", code);
    return code != 0 || g_failures ? 1 : 0;
}
