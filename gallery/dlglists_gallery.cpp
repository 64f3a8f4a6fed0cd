// The list view, tree view and header helpers in a dialog: a report view
// filled from entry and column tables with the shared images and several
// items selected, a tree of folders and drives from the shared table's
// images, and a header made from a table. Saved as dlglists.bmp through the
// library's window capture. Usage: dlglists_gallery <output folder> [seconds]:
// with seconds, the dialog stays on screen that long after saving (for a
// screenshot).
#include <vezare/vezare.h>

#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "gallery_support.h"

namespace {

IMG_CELL g_table[DLG_IL_COMMON_CELLS];
HIMAGELIST g_small, g_folders;

// The shared images: the toolbar strip with the folders and drives behind
// it for the list view (cells 0-19, then 40-49 as 20-29); the folders and
// drives alone for the tree.
bool make_images() {
    if (DLG_IL_COMMON_INIT(DLG_IL_TOOLBAR | DLG_IL_DRIVES, g_table)) return false;
    if (DLG_IL_CREATECOMMON(g_table, g_table[40].bitmap, 10, &g_small)) return false;
    const DLG_IL_DESC folders = {16, 16, ILC_COLOR32 | ILC_MASK, 1, {{0, g_table[40].bitmap}}};
    return DLG_IL_CREATE(&folders, &g_folders) == 0;
}

HWND child(HWND dlg, const wchar_t* cls, DWORD style, int x, int y, int w, int h, DWORD ex = WS_EX_CLIENTEDGE) {
    return CreateWindowExW(ex, cls, L"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, dlg, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

void make_list(HWND dlg) {
    HWND lv = child(dlg, WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS, 10, 10, 430, 214);
    DLG_LV_UNICODE(lv, 1);
    DLG_LV_SETEXTEND(lv, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES,
                     LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES);
    DLG_LV_SETIMAGELIST(lv, g_small, LVSIL_SMALL);
    const DLG_LV_COLUMN columns[] = {{L"Name", 170}, {L"Kind", 110}, {L"Size", 120}, {nullptr, 0}};
    DLG_LV_SETCOL(lv, columns);
    const struct {
        const wchar_t *name, *kind, *size;
        int image;
    } rows[] = {
        {L"Documents", L"Folder", L"", 21},          {L"Local disk (C:)", L"Fixed disk", L"118 GB", 24},
        {L"Backup (D:)", L"Removable", L"29 GB", 23}, {L"Disc (E:)", L"CD-ROM", L"650 MB", 25},
        {L"Shared (N:)", L"Network", L"2 TB", 26},    {L"report.txt", L"Text", L"12 KB", 0},
        {L"notes.txt", L"Text", L"3 KB", 0},          {L"archive", L"Folder", L"", 21},
        {L"printout", L"Print job", L"96 KB", 8},     {L"settings", L"Options", L"1 KB", 13},
    };
    for (const auto& r : rows) {
        const void* subitems[] = {r.kind, r.size, nullptr};
        const DLG_LV_ENTRY entry = {r.name, 0, r.image, 0};
        DLG_LV_ADDITEM(lv, -1, &entry, subitems);
    }
    DLG_LV_SETITEMIMAGE(lv, 5, 1, 9);  // an image in a subitem too
    for (int selected : {1, 3, 4, 7}) DLG_LV_SETITEMSTATE(lv, selected, 1, -1);
    DLG_LV_SETITEMSTATE(lv, 4, -1, 1);
    SetFocus(lv);
}

HTREEITEM tree_item(HWND tv, HTREEITEM parent, const wchar_t* text, int image, int selected) {
    TVINSERTSTRUCTW ins = {};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<LPWSTR>(text);
    HTREEITEM item = DLG_TV_INSERTITEM(tv, &ins);
    DLG_TV_SETIMAGE(tv, item, image, selected);
    return item;
}

void make_tree(HWND dlg) {
    HWND tv = child(dlg, WC_TREEVIEWW, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 450,
                    10, 200, 244);
    DLG_TV_UNICODE(tv, 1);
    DLG_TV_SETIMAGELIST(tv, g_folders);
    // Folder and drive images of the shared table, counted from cell 40.
    HTREEITEM c = tree_item(tv, TVI_ROOT, L"Local disk (C:)", 4, 4);
    HTREEITEM users = tree_item(tv, c, L"Users", 1, 0);
    tree_item(tv, users, L"Public", 1, 0);
    HTREEITEM docs = tree_item(tv, users, L"Documents", 1, 0);
    tree_item(tv, docs, L"Letters", 1, 0);
    tree_item(tv, c, L"Windows", 1, 0);
    tree_item(tv, TVI_ROOT, L"Floppy (A:)", 8, 8);
    tree_item(tv, TVI_ROOT, L"Backup (D:)", 3, 3);
    tree_item(tv, TVI_ROOT, L"Disc (E:)", 5, 5);
    tree_item(tv, TVI_ROOT, L"Shared (N:)", 6, 6);
    tree_item(tv, TVI_ROOT, L"RAM disk (R:)", 7, 7);
    DLG_TV_EXPAND(tv, c, TVE_EXPAND);
    DLG_TV_EXPAND(tv, users, TVE_EXPAND);
    DLG_TV_SELITEM(tv, docs, TVGN_CARET);
}

void make_header(HWND dlg) {
    HWND hdr = child(dlg, WC_HEADERW, HDS_HORZ | HDS_BUTTONS, 10, 232, 430, 22, 0);
    SendMessageW(hdr, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    HDITEMW items[5] = {};
    const wchar_t* names[] = {L"Header: Name", L"Type", L"Modified", L"Size"};
    const int widths[] = {150, 80, 120, 80};
    for (int i = 0; i < 4; ++i) {
        items[i].mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        items[i].pszText = const_cast<LPWSTR>(names[i]);
        items[i].cxy = widths[i];
        items[i].fmt = (i == 3 ? HDF_RIGHT : HDF_LEFT) | HDF_STRING;
    }
    DLG_HDR_INIT(hdr, items, 1);
}

INT_PTR CALLBACK dialog_proc(HWND dlg, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: {
        RECT r = {0, 0, 660, 264};
        AdjustWindowRectEx(&r, DWORD(GetWindowLongW(dlg, GWL_STYLE)), FALSE, 0);
        SetWindowPos(dlg, nullptr, 20, 20, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
        make_list(dlg);
        make_tree(dlg);
        make_header(dlg);
        return FALSE;
    }
    case WM_CLOSE:
        DestroyWindow(dlg);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    // The library's images are among the products' resources: start on them.
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (char* slash = strrchr(path, '\\')) strcpy(slash + 1, "..\\..\\VEZARE.DLL");
    HMODULE resources = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!resources) return 1;
    LIB_VEZARE_INIT(resources);
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    if (!make_images()) return 1;
    HWND dlg = vzg::open_dialog(L"List view, tree view, header", dialog_proc);
    if (!dlg) return 1;

    const int result = vzg::save_window(dlg, argv[1], "dlglists") ? 0 : 1;
    if (argc > 2) vzg::pump(DWORD(atoi(argv[2])) * 1000);
    DestroyWindow(dlg);
    DLG_IL_DESTROY(g_small);
    DLG_IL_DESTROY(g_folders);
    DLG_IL_COMMON_UNINIT(g_table);
    LIB_VEZARE_UNINIT();
    FreeLibrary(resources);
    return result;
}
