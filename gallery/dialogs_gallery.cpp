// The dialog engine at work: one dialog per language (Arabic, Thai, Japanese,
// Russian) with its caption and owner-drawn menus in fonts chosen for the
// language, a background bitmap and coloured subclassed controls, beside the
// library's message dialog (template 20000). The first dialog's File menu is
// opened with its mnemonic, so the bar item shows pressed and the drop-down
// its images, check mark and accelerator texts. Everything runs through
// DLG_DIALOG_DO and DLG_PROC_DIALOG. The screen is saved as dialogs.bmp
// through the library's window capture. Usage: dialogs_gallery <output
// folder> [seconds]: with seconds, the windows stay that long after saving
// (for a screenshot).
#include <vezare/vezare.h>

#include <stdlib.h>
#include <string.h>

#include "gallery_support.h"

namespace {

struct Language {
    uint32_t lcid;
    const wchar_t* caption;
    const wchar_t* native;    // the language's name in itself
    const wchar_t* bar[3];    // File, Edit, Help
    const wchar_t* items[4];  // Open, Save, Word wrap, Exit
};
const Language kLanguages[] = {
    {0x0419, L"Параметры документа", L"Русский", {L"Файл", L"Правка", L"Справка"},
     {L"Открыть…", L"Сохранить", L"Перенос строк", L"Выход"}},
    {0x0401, L"إعدادات المستند", L"العربية", {L"ملف", L"تحرير", L"تعليمات"},
     {L"فتح…", L"حفظ", L"التفاف النص", L"خروج"}},
    {0x041E, L"การตั้งค่าเอกสาร", L"ภาษาไทย", {L"แฟ้ม", L"แก้ไข", L"วิธีใช้"},
     {L"เปิด…", L"บันทึก", L"ตัดคำ", L"ออก"}},
    {0x0411, L"文書の設定", L"日本語", {L"ファイル", L"編集", L"ヘルプ"}, {L"開く…", L"保存", L"折り返し", L"終了"}},
};
constexpr int kLanguageCount = sizeof kLanguages / sizeof kLanguages[0];

const wchar_t* const kAccelerators[4] = {L"Ctrl+O", L"Ctrl+S", nullptr, L"Alt+F4"};
const uint8_t kBarMnemonics[3] = {'f', 'e', 'h'};
const uint8_t kItemMnemonics[4] = {'o', 's', 'w', 'x'};
const int kItemImages[4] = {1, 2, -1, -1};  // cells of the toolbar strip: open, save
constexpr UINT kOpen = 100, kSave = 101, kWrap = 102, kExit = 103;

enum : uint16_t { kStatic = 10, kEdit = 11, kCheck = 12, kButton = 13, kLabel = 14 };

// What one language dialog owns beyond its record.
struct Page {
    const Language* language;
    HWND window;
    DLG_MENU_ITEM bar[3];
    DLG_MENU_ITEM items[4];
    DLG_CTRL_ENTRY controls[6];
};
Page g_pages[kLanguageCount];
HWND g_message;        // template 20000
HBITMAP g_background;  // the dialogs' client background
HBITMAP g_strip;       // the library's toolbar images
IMG_CELL g_cells[20];
const char* g_folder;
DWORD g_linger_ms;
int g_result = 1;

// A counted wide string (count n: n - 1 characters and the terminator).
struct Counted {
    uint16_t units[96];
    explicit Counted(const wchar_t* text) {
        uint16_t n = 0;
        while (text[n] && n < 94) units[1 + n] = uint16_t(text[n]), ++n;
        units[1 + n] = 0;
        units[0] = uint16_t(n + 1);
    }
};

void layout(HFONT font, const wchar_t* text, UNI_TEXTINFO* info) {
    *info = UNI_TEXTINFO{};
    if (!text) return;
    info->size = UNI_TEXTINFO_SIZE;
    if (UNI_ANALYZETEXT(0, font, text, uint32_t(wcslen(text)), info)) *info = UNI_TEXTINFO{};
}

void release(DLG_MENU_ITEM* item) {
    UNI_RELEASE_TEXTINFO(&item->text);
    UNI_RELEASE_TEXTINFO(&item->accelerator);
}

// The owner-drawn menu bar: File (Open, Save, a separator, Word wrap checked,
// Exit), Edit and Help, every item laid out in the dialog's menu font.
HMENU make_menu(Page* p) {
    HFONT font = DLG_DIALOG_GETMNUFONT(p->window);
    HMENU bar = CreateMenu();
    for (int i = 0; i < 3; ++i) {
        DLG_MENU_ITEM& b = p->bar[i];
        b = DLG_MENU_ITEM{};
        b.flags = DLG_MENU_BAR | DLG_MENU_NOIMAGE;
        b.mnemonic = kBarMnemonics[i];
        b.action = MNC_EXECUTE;
        layout(font, p->language->bar[i], &b.text);
        HMENU drop = CreatePopupMenu();
        if (i == 0) {
            for (int k = 0; k < 4; ++k) {
                DLG_MENU_ITEM& it = p->items[k];
                it = DLG_MENU_ITEM{};
                it.mnemonic = kItemMnemonics[k];
                it.action = MNC_EXECUTE;
                it.flags = kItemImages[k] < 0 ? DLG_MENU_NOIMAGE : 0;
                it.image = kItemImages[k] < 0 ? nullptr : &g_cells[kItemImages[k]];
                layout(font, p->language->items[k], &it.text);
                layout(font, kAccelerators[k], &it.accelerator);
                if (k == 3) AppendMenuW(drop, MF_SEPARATOR, 0, nullptr);
                AppendMenuW(drop, MF_OWNERDRAW | (k == 2 ? MF_CHECKED : 0u), kOpen + UINT(k),
                            reinterpret_cast<LPCWSTR>(&it));
            }
        } else {
            AppendMenuW(drop, MF_OWNERDRAW, kExit + 1 + UINT(i), reinterpret_cast<LPCWSTR>(&p->items[0]));
        }
        AppendMenuW(bar, MF_OWNERDRAW | MF_POPUP, UINT_PTR(drop), reinterpret_cast<LPCWSTR>(&b));
    }
    return bar;
}

HWND child(HWND parent, const char* cls, DWORD style, uint16_t id, int x, int y, int w, int h, const char* text) {
    return CreateWindowExA(id == kEdit ? WS_EX_CLIENTEDGE : 0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(UINT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
}

// The controls: system ones subclassed by the engine and coloured through
// their records, owner-drawn ones coloured through their own operations.
void make_controls(Page* p) {
    HWND w = p->window;
    child(w, ODC_CLASS_LABEL, SS_LEFT, kLabel, 10, 8, 316, 46, nullptr);
    child(w, "STATIC", SS_LEFT, kStatic, 10, 64, 150, 22, "Static text");
    child(w, "EDIT", ES_AUTOHSCROLL | WS_BORDER, kEdit, 170, 62, 156, 24, "Edit control");
    child(w, "BUTTON", BS_AUTOCHECKBOX, kCheck, 10, 96, 150, 22, "Check box");
    child(w, ODC_CLASS_BUTTON, BS_PUSHBUTTON | BS_CENTER | WS_BORDER, kButton, 170, 94, 156, 28, nullptr);
    const uint16_t ids[5] = {kStatic, kEdit, kCheck, kButton, kLabel};
    for (int i = 0; i < 5; ++i) p->controls[i] = {ids[i], uint16_t(i >= 3 ? DLG_CTRLF_NOSUBCLASS : 0), nullptr};
    p->controls[5] = {0, 0, nullptr};
    DLG_CTRL_INIT(w, p->controls);

    HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HFONT menu = DLG_DIALOG_GETMNUFONT(w);
    static const DLG_COLOR_ATTR kStaticColors = {RGB(255, 244, 200), RGB(0, 64, 128), nullptr};
    static const DLG_COLOR_ATTR kEditColors = {RGB(0, 96, 96), RGB(255, 255, 255), nullptr};
    static const DLG_COLOR_ATTR kCheckColors = {RGB(232, 232, 255), RGB(128, 0, 0), nullptr};
    DLG_COLOR_ATTR static_colors = kStaticColors, edit_colors = kEditColors, check_colors = kCheckColors;
    static_colors.font = edit_colors.font = check_colors.font = gui;
    const DLG_COLOR_ATTR button_colors = {RGB(40, 110, 190), RGB(255, 255, 255), menu};
    const DLG_COLOR_ATTR label_colors = {RGB(255, 255, 255), RGB(20, 20, 20), menu};
    const DLG_CA_ENTRY attributes[] = {{kStatic, &static_colors}, {kEdit, &edit_colors}, {kCheck, &check_colors},
                                       {kButton, &button_colors}, {kLabel, &label_colors}, {0, nullptr}};
    DLG_SUBCLASS_SETCA(w, attributes);

    wchar_t text[160];
    wcscpy(text, p->language->caption);
    wcscat(text, L"\n");
    wcscat(text, p->language->native);
    ODC_CTRL_SETTEXT(GetDlgItem(w, kLabel), uint32_t(wcslen(text)), text);
    ODC_CTRL_SETTEXT(GetDlgItem(w, kButton), uint32_t(wcslen(p->language->items[1])), p->language->items[1]);
}

// ---- the sequence: open the first dialog's File menu, save, close ------------

void CALLBACK close_all(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EndMenu();
    if (g_message) DestroyWindow(g_message);
    for (int i = kLanguageCount - 1; i >= 0; --i) DestroyWindow(g_pages[i].window);  // the first one quits
}

// Puts a window's capture on the canvas at its place on the screen.
void paste(vzg::Canvas* c, HWND window, POINT origin) {
    RECT r;
    if (!window || !GetWindowRect(window, &r)) return;
    HBITMAP shot = IMG_CAPTUREWINDOW(window, 0);
    if (!shot) return;
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, shot);
    BitBlt(c->dc, r.left - origin.x, r.top - origin.y, r.right - r.left, r.bottom - r.top, src, 0, 0, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(shot);
}

void CALLBACK save_page(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND windows[kLanguageCount + 2];
    int n = 0;
    for (const Page& p : g_pages) windows[n++] = p.window;
    windows[n++] = g_message;
    windows[n++] = FindWindowA("#32768", nullptr);  // the open drop-down
    RECT all = {};
    for (int i = 0; i < n; ++i) {
        RECT r;
        if (windows[i] && IsWindowVisible(windows[i]) && GetWindowRect(windows[i], &r)) UnionRect(&all, &all, &r);
    }
    const int margin = 10;
    const POINT origin = {all.left - margin, all.top - margin};
    vzg::Canvas c;
    if (vzg::canvas_open(&c, all.right - all.left + 2 * margin, all.bottom - all.top + 2 * margin,
                         RGB(236, 236, 236))) {
        for (int i = 0; i < n; ++i)
            if (windows[i] && IsWindowVisible(windows[i])) paste(&c, windows[i], origin);
        GdiFlush();
        for (int i = 0; i < c.width * c.height; ++i) c.bits[i] |= 0xFF000000u;  // a screen is opaque
        g_result = vzg::canvas_save(&c, g_folder, "dialogs") ? 0 : 1;
        vzg::canvas_close(&c);
    }
    SetTimer(nullptr, 0, g_linger_ms + 100, close_all);
}

void CALLBACK open_menu(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    // The capture runs inside the menu's own loop, once the drop-down is up.
    SetTimer(nullptr, 0, 700, save_page);
    // Alt+F: the menu finds File through WM_MENUCHAR, whose answer opens it.
    PostMessageA(g_pages[0].window, WM_SYSCOMMAND, SC_KEYMENU, 'f');
}

// ---- the dialogs' handlers ----------------------------------------------------

uint32_t VZ_CALL on_init(HWND w, UINT, WPARAM, LPARAM param) {
    Page* p = reinterpret_cast<Page*>(param);
    p->window = w;
    DLG_DIALOG_SETLNGID(w, LIB_GET_LNGID(p->language->lcid));
    DLG_INIT_FONTS(w);
    Counted caption(p->language->caption);
    DLG_DIALOG_SETCAPTION(w, caption.units);
    DLG_DIALOG_SETBG(w, g_background);
    DLG_DIALOG_SETMENU(w, 1);
    make_controls(p);
    SetMenu(w, make_menu(p));
    if (p == &g_pages[0]) DLG_DIALOG_SETQUIT(w, 1);
    SetWindowLongA(w, DWL_MSGRESULT, TRUE);
    return 1;
}

uint32_t VZ_CALL on_close(HWND w, UINT, WPARAM, LPARAM) {
    DestroyWindow(w);
    return 1;
}

const DLG_MSG_ENTRY kPageTable[] = {
    {WM_INITDIALOG, 0, on_init},
    {WM_COMMAND, DLG_SELECTOR(IDCANCEL, DLG_ANY_CODE), on_close},
    {WM_COMMAND, DLG_SELECTOR(kExit, DLG_ANY_CODE), on_close},
    {0, 0, nullptr},
};
INT_PTR CALLBACK page_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DLG_PROC_DIALOG(w, m, wp, lp, kPageTable); }

uint32_t VZ_CALL on_message_init(HWND w, UINT, WPARAM, LPARAM) {
    DLG_DIALOG_SETLNGID(w, LIB_GET_LNGID(0x0409));
    DLG_INIT_FONTS(w);
    Counted caption(L"VEZARE: template 20000");
    DLG_DIALOG_SETCAPTION(w, caption.units);
    const wchar_t* text =
        L"The library's message dialog (template 20000) from its\n"
        L"resource module: an owner-drawn label, a default button\n"
        L"and a check box, with a custom caption.";
    ODC_CTRL_SETTEXT(GetDlgItem(w, 1), uint32_t(wcslen(text)), text);
    ODC_CTRL_SETTEXT(GetDlgItem(w, 2), 2, L"OK");
    ODC_CTRL_SETTEXT(GetDlgItem(w, 3), 22, L"Do not show this again");
    ODC_CTRL_SETCHECK(GetDlgItem(w, 3), BST_CHECKED);
    const DLG_COLOR_ATTR button = {RGB(40, 110, 190), RGB(255, 255, 255), nullptr};
    const DLG_CA_ENTRY attributes[] = {{2, &button}, {0, nullptr}};
    DLG_SUBCLASS_SETCA(w, attributes);
    return 0;
}
const DLG_MSG_ENTRY kMessageTable[] = {
    {WM_INITDIALOG, 0, on_message_init},
    {WM_COMMAND, DLG_SELECTOR(IDCANCEL, DLG_ANY_CODE), on_close},
    {0, 0, nullptr},
};
INT_PTR CALLBACK message_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DLG_PROC_DIALOG(w, m, wp, lp, kMessageTable);
}

struct Template {
    DLGTEMPLATE head;
    WORD menu, cls, title;
};

// A light diagonal gradient as the dialogs' background.
HBITMAP make_background(int width, int height) {
    void* bits = nullptr;
    HBITMAP b = IMG_CREATEBMP32(width, height, &bits);
    if (!b) return nullptr;
    auto* px = static_cast<uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int t = (x + (height - 1 - y)) * 255 / (width + height);
            px[y * width + x] = 0xFF000000u | uint32_t(250 - t / 5) << 16 | uint32_t(236 - t / 8) << 8 | uint32_t(200 + t / 5);
        }
    return b;
}

HMODULE load_resources() {
    // The products sit two folders above the gallery programs.
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    for (int up = 0; up < 3 && n; --n)
        if (path[n - 1] == '\\' && ++up == 3) break;
    strcpy(path + n, "VEZARE.DLL");
    return LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    g_folder = argv[1];
    g_linger_ms = argc > 2 ? DWORD(atoi(argv[2])) * 1000 : 0;
    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    HMODULE resources = load_resources();
    if (!resources || RSC_LOADALPHA(resources, MAKEINTRESOURCEA(20001), 0, &g_strip) || !g_strip) return 1;
    for (int i = 0; i < 20; ++i) g_cells[i] = {g_strip, i * 16, 0, 16, 16};
    g_background = make_background(360, 200);

    // The library's message dialog, then three language dialogs made here and
    // the first one run with DLG_DIALOG_DO, whose loop serves them all.
    g_message = CreateDialogParamA(resources, MAKEINTRESOURCEA(20000), nullptr, message_proc, 0);
    static Template t = {};
    t.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.head.cx = 100;
    t.head.cy = 60;
    for (int i = 0; i < kLanguageCount; ++i) g_pages[i].language = &kLanguages[i];
    for (int i = 1; i < kLanguageCount; ++i)
        CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &t.head, nullptr, page_proc, LPARAM(&g_pages[i]));

    // Russian and Arabic, Thai and Japanese, then the message dialog.
    struct Place {
        int page;  // -1: the message dialog
        int x, y;
    };
    const Place places[] = {{1, 370, 10}, {2, 10, 250}, {3, 370, 250}, {-1, 10, 490}};
    for (const Place& pl : places) {
        HWND w = pl.page < 0 ? g_message : g_pages[pl.page].window;
        if (!w) continue;
        SetWindowPos(w, nullptr, pl.x, pl.y, pl.page < 0 ? 0 : 350, pl.page < 0 ? 0 : 230,
                     SWP_NOZORDER | SWP_NOACTIVATE | (pl.page < 0 ? SWP_NOSIZE : 0u));
        ShowWindow(w, SW_SHOWNOACTIVATE);
    }
    SetTimer(nullptr, 0, 800, open_menu);
    // The first page places itself from its own WM_INITDIALOG through this hook.
    struct First {
        static uint32_t VZ_CALL init(HWND w, UINT m, WPARAM wp, LPARAM lp) {
            on_init(w, m, wp, lp);
            SetWindowPos(w, nullptr, 10, 10, 350, 230, SWP_NOZORDER);
            return 1;
        }
    };
    static const DLG_MSG_ENTRY first_table[] = {
        {WM_INITDIALOG, 0, First::init},
        {WM_COMMAND, DLG_SELECTOR(IDCANCEL, DLG_ANY_CODE), on_close},
        {WM_COMMAND, DLG_SELECTOR(kExit, DLG_ANY_CODE), on_close},
        {0, 0, nullptr},
    };
    struct FirstProc {
        static INT_PTR CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
            return DLG_PROC_DIALOG(w, m, wp, lp, first_table);
        }
    };
    const int32_t code = DLG_DIALOG_DO(GetModuleHandleA(nullptr), nullptr, &t.head, FirstProc::proc,
                                       LPARAM(&g_pages[0]), nullptr);
    if (code != 0) g_result = 1;

    for (Page& p : g_pages) {
        for (DLG_MENU_ITEM& it : p.bar) release(&it);
        for (DLG_MENU_ITEM& it : p.items) release(&it);
    }
    DeleteObject(g_background);
    DeleteObject(g_strip);
    FreeLibrary(resources);
    LIB_VEZARE_UNINIT();
    return g_result;
}
