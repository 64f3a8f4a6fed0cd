// The shell's pickers: the open and save dialog with the library's heading
// template, and the folder picker (with buttons that make and delete folders
// on shells that have none).
#include <vezare/htm.h>
#include <vezare/lib.h>
#include <vezare/mem.h>
#include <vezare/odc.h>
#include <vezare/shl.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <string.h>

#include <initializer_list>

#include "core/guard.h"
#include "sys/shl_int.h"

namespace {

constexpr int kTemplateId = 20001;
constexpr int kHeadingLabel = 1;
constexpr int kFileTypeBox = 1136;    // cmb1
constexpr int kFileTypeLabel = 1089;  // stc2
constexpr uint32_t kLibraryFlags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
constexpr DWORD kOfnSize = 76;  // the structure without the places-bar fields

// The face is left to LIB_CREATE_FONT, which picks one for the language.
const LOGFONTA kDialogFont = {0, 0, 0, 0, 400, 0, 0, 0, 0, OUT_TT_ONLY_PRECIS, 0, 0, 0, " "};

bool is_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Everything one file dialog needs, on the caller's stack.
struct FileDialog {
    OPENFILENAMEA ofn;
    SHL_FILE_REQUEST request;
    char file[vz::kShlPath];
    char directory[vz::kShlPath];
    char filter[vz::kShlFilterBytes];
    char ext[vz::kShlExtChars + 1];
    wchar_t* heading;  // heap copy, or null
    uint32_t heading_len;
    bool has_filter;
    HFONT font;
};

FileDialog* dialog_of(const OPENFILENAMEA* ofn) { return reinterpret_cast<FileDialog*>(ofn->lCustData); }

UINT_PTR CALLBACK file_hook(HWND hook, UINT message, WPARAM, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        FileDialog* d = dialog_of(reinterpret_cast<OPENFILENAMEA*>(lparam));
        if (d->heading) {
            HWND label = GetDlgItem(hook, kHeadingLabel);
            ODC_CTRL_SETTEXT(label, d->heading_len, d->heading);
            if (d->font) ODC_CTRL_SETFONT(label, d->font);
        }
        return 1;
    }
    if (message != WM_NOTIFY) return 0;
    auto* n = reinterpret_cast<OFNOTIFYA*>(lparam);
    FileDialog* d = dialog_of(n->lpOFN);
    HWND dialog = GetParent(hook);
    switch (n->hdr.code) {
    case CDN_INITDONE:
        if (!d->has_filter)
            for (int id : {kFileTypeBox, kFileTypeLabel}) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
        LIB_CENTER_WINDOW(dialog);
        return 1;
    case CDN_HELP:
        HTM_HTMLHELP(dialog, d->request.help_directory, d->request.help_file, d->request.help_prefix,
                     d->request.help_topic);
        return 1;
    case CDN_TYPECHANGE: {
        const char* pattern = vz::shl_filter_pattern(d->filter, n->lpOFN->nFilterIndex);
        vz::shl_pattern_ext(pattern ? pattern : "", d->ext);
        SendMessageA(dialog, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(d->ext));
        return 1;
    }
    }
    return 0;
}

// Reads the caller's request into d: texts copied, the filter converted.
// False for a request that cannot be read.
bool take_request(const SHL_FILE_REQUEST* request, FileDialog* d) {
    uint32_t heading_units = 0;
    uint32_t r = vz::guarded([&]() -> uint32_t {
        d->request = *request;
        const SHL_FILE_REQUEST& q = d->request;
        if (vz::bad(q.file)) return VZ_E_PARAM;
        for (const void* p : {(const void*)q.filter, (const void*)q.heading, (const void*)q.directory})
            if (p && vz::bad(p)) return VZ_E_PARAM;
        strncpy(d->file, q.file, vz::kShlPath - 1);
        if (q.directory) {
            if (strlen(q.directory) >= vz::kShlPath) return VZ_E_PARAM;
            strcpy(d->directory, q.directory);
        }
        uint32_t cp = q.language >> 16;
        if (q.filter && q.filter[0] > 1)
            d->has_filter = vz::shl_convert_filter(q.filter + 1, q.filter[0], cp ? cp : CP_ACP, d->filter) > 0;
        if (q.heading && q.heading[0] > 1) heading_units = q.heading[0] - 1;
        return 0;
    });
    if (r) return false;
    if (heading_units) {
        d->heading = static_cast<wchar_t*>(MEM_MALLOC(MEM_KIND_HEAP, 0, heading_units * 2));
        if (!d->heading) return false;
        d->heading_len = heading_units;
        if (vz::guarded([&] { return memcpy(d->heading, d->request.heading + 1, heading_units * 2), 0u; }))
            return false;
    }
    return true;
}

uint32_t run_file_dialog(HWND owner, const SHL_FILE_REQUEST* request) {
    FileDialog d = {};
    uint32_t offset = 0;
    if (take_request(request, &d)) {
        OPENFILENAMEA& o = d.ofn;
        o.lStructSize = kOfnSize;
        o.hwndOwner = owner;
        o.hInstance = reinterpret_cast<HINSTANCE>(LIB_GETHQEVRES());
        o.lpTemplateName = MAKEINTRESOURCEA(kTemplateId);
        o.Flags = (d.request.flags & SHL_OSFILE_FLAGS) | kLibraryFlags;
        o.lpfnHook = file_hook;
        o.lCustData = reinterpret_cast<LPARAM>(&d);
        o.lpstrFile = d.file;
        o.nMaxFile = vz::kShlPath;
        if (!d.directory[0]) vz::shl_folder(owner, CSIDL_PERSONAL, d.directory);
        o.lpstrInitialDir = d.directory[0] ? d.directory : nullptr;
        if (d.has_filter) {
            o.lpstrFilter = d.filter;
            o.nFilterIndex = 1;
            // An empty default extension would let the dialog take the
            // filter's own; a pattern without one gives none.
            vz::shl_pattern_ext(vz::shl_filter_pattern(d.filter, 1), d.ext);
            o.lpstrDefExt = d.ext[0] ? d.ext : nullptr;
        }
        d.font = LIB_CREATE_FONT(nullptr, 10, d.request.language, &kDialogFont);
        BOOL chosen = d.request.save ? GetSaveFileNameA(&o) : GetOpenFileNameA(&o);
        if (d.font) DeleteObject(d.font);
        if (chosen) {
            char* out = d.request.file;
            const char* path = d.file;
            if (!vz::guarded([&] { return memcpy(out, path, vz::kShlPath), 0u; })) offset = o.nFileOffset;
        }
    }
    if (d.heading) MEM_MFREE(MEM_KIND_HEAP, d.heading);
    return offset;
}

// ---- the folder picker ----------------------------------------------------

constexpr int kPickerEdit = 14148;
constexpr int kPickerStatus = 14147;
constexpr int kPickerTree = 14145;
const char kPickerProp[] = "VZSHLPICK";

// Tree items the extended picker inserted itself; the shell's dialog knows
// nothing of them and must not see their notifications.
constexpr int kOwnItems = 32;

struct Picker {
    const char* initial;
    bool extended;
    HWND dialog, edit, status, tree, toolbar;
    WNDPROC previous;
    HTREEITEM current;          // the tree's selected item
    HTREEITEM own[kOwnItems];   // our items, their item lists and paths
    LPITEMIDLIST own_list[kOwnItems];
    char own_path[kOwnItems][vz::kShlPath];
    int chosen_own;             // index of our item selected at OK, or -1
};

int own_index(const Picker* p, HTREEITEM item) {
    for (int i = 0; i < kOwnItems; ++i)
        if (item && p->own[i] == item) return i;
    return -1;
}

bool is_directory(const char* path) {
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

void set_buttons(Picker* p, bool enable) {
    if (!p->toolbar) return;
    LPARAM state = enable ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE;
    for (int cmd : {vz::kShlCmdDelete, vz::kShlCmdNewFolder}) SendMessageA(p->toolbar, TB_SETSTATE, cmd, state);
}

void show_status(Picker* p, const char* path, bool folder) {
    SendMessageA(p->dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
    if (p->extended) set_buttons(p, folder);
}

void make_toolbar(Picker* p) {
    p->toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                                 WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE |
                                     CCS_NODIVIDER | CCS_NOPARENTALIGN,
                                 0, 0, 0, 0, p->dialog, reinterpret_cast<HMENU>(vz::kShlToolbarId),
                                 GetModuleHandleA(nullptr), nullptr);
    if (!p->toolbar) return;
    SendMessageA(p->toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(p->toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));
    TBADDBITMAP bitmap = {HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    SendMessageA(p->toolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&bitmap));
    TBBUTTON buttons[2] = {};
    buttons[0].iBitmap = STD_DELETE;
    buttons[0].idCommand = vz::kShlCmdDelete;
    buttons[1].iBitmap = STD_FILENEW;
    buttons[1].idCommand = vz::kShlCmdNewFolder;
    for (TBBUTTON& b : buttons) b.fsState = TBSTATE_ENABLED, b.fsStyle = TBSTYLE_BUTTON;
    SendMessageA(p->toolbar, TB_ADDBUTTONSA, 2, reinterpret_cast<LPARAM>(buttons));
    RECT at = {60, 166, 0, 0};
    MapDialogRect(p->dialog, &at);
    DWORD size = DWORD(SendMessageA(p->toolbar, TB_GETBUTTONSIZE, 0, 0));
    SetWindowPos(p->toolbar, nullptr, at.left, at.top, 2 * LOWORD(size) + 4, HIWORD(size) + 4,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The current folder: the status text.
void current_folder(Picker* p, char* path) {
    path[0] = 0;
    GetWindowTextA(p->status, path, vz::kShlPath);
}

void delete_folder(Picker* p) {
    char path[vz::kShlPath + 1] = {};
    current_folder(p, path);
    if (!path[0] || !is_directory(path) || !p->current) return;
    path[strlen(path) + 1] = 0;  // the list of one path ends with two zeros
    if (vz::shl_delete_list(p->dialog, path, FOF_ALLOWUNDO) != 0 || is_directory(path)) return;
    HTREEITEM item = p->current;
    HTREEITEM parent = TreeView_GetParent(p->tree, item);
    // The parent takes the selection, not whichever neighbour the tree picks.
    if (parent) TreeView_SelectItem(p->tree, parent);
    TreeView_DeleteItem(p->tree, item);
    if (parent && !TreeView_GetChild(p->tree, parent)) {
        TVITEMA tv = {};
        tv.mask = TVIF_CHILDREN;
        tv.hItem = parent;
        tv.cChildren = 0;
        SendMessageA(p->tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    }
}

void new_folder(Picker* p) {
    char path[vz::kShlPath], name[vz::kShlPath] = {};
    current_folder(p, path);
    GetWindowTextA(p->edit, name, vz::kShlPath);
    size_t n = strlen(path), m = strlen(name);
    if (!n || !m || !p->current) return;
    bool separator = path[n - 1] != '\\';
    if (n + separator + m >= vz::kShlPath) return;
    if (separator) path[n++] = '\\';
    memcpy(path + n, name, m + 1);
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES || !CreateDirectoryA(path, nullptr)) return;
    int slot = own_index(p, nullptr);
    for (int i = 0; i < kOwnItems && slot < 0; ++i)
        if (!p->own[i]) slot = i;
    if (slot < 0) return;
    LPITEMIDLIST list = ILCreateFromPathA(path);
    TVITEMA parent = {};
    parent.mask = TVIF_CHILDREN;
    parent.hItem = p->current;
    parent.cChildren = 1;
    SendMessageA(p->tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&parent));
    TVINSERTSTRUCTA ins = {};
    ins.hParent = p->current;
    ins.hInsertAfter = TVI_SORT;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    ins.item.pszText = name;
    ins.item.iImage = 3;
    ins.item.iSelectedImage = 4;
    ins.item.cChildren = 0;
    ins.item.lParam = reinterpret_cast<LPARAM>(list);
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageA(p->tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
    if (!item) {
        if (list) ILFree(list);
        return;
    }
    p->own[slot] = item;
    p->own_list[slot] = list;
    strcpy(p->own_path[slot], path);
    TreeView_Expand(p->tree, p->current, TVE_EXPAND);
    TreeView_SelectItem(p->tree, item);
    SetFocus(p->tree);
}

// Tree notifications about our own items are answered here: the shell's
// dialog would take their item data for its own.
bool own_notification(Picker* p, NMHDR* h, LRESULT* answer) {
    if (h->hwndFrom != p->tree) return false;
    auto* tv = reinterpret_cast<NMTREEVIEWA*>(h);  // the A and W records agree up to the items' text
    *answer = 0;
    switch (h->code) {
    case TVN_SELCHANGEDA: case TVN_SELCHANGEDW: {
        p->current = tv->itemNew.hItem;
        int i = own_index(p, tv->itemNew.hItem);
        if (i < 0) return false;
        show_status(p, p->own_path[i], true);
        return true;
    }
    case TVN_SELCHANGINGA: case TVN_SELCHANGINGW:
    case TVN_ITEMEXPANDINGA: case TVN_ITEMEXPANDINGW:
        return own_index(p, tv->itemNew.hItem) >= 0;
    case TVN_DELETEITEMA: case TVN_DELETEITEMW: {
        int i = own_index(p, tv->itemOld.hItem);
        if (i < 0) return false;
        if (p->own_list[i]) ILFree(p->own_list[i]);
        p->own[i] = nullptr;
        p->own_list[i] = nullptr;
        if (p->current == tv->itemOld.hItem) p->current = nullptr;
        return true;
    }
    case TVN_GETDISPINFOA: case TVN_GETDISPINFOW:
        return own_index(p, reinterpret_cast<NMTVDISPINFOA*>(h)->item.hItem) >= 0;
    }
    return false;
}

LRESULT CALLBACK picker_subclass(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* p = static_cast<Picker*>(GetPropA(dialog, kPickerProp));
    if (!p) return DefWindowProcA(dialog, message, wparam, lparam);
    WNDPROC previous = p->previous;
    switch (message) {
    case WM_NOTIFY: {
        LRESULT answer;
        // The window procedure's result is the notification's answer.
        if (own_notification(p, reinterpret_cast<NMHDR*>(lparam), &answer)) return answer;
        break;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == vz::kShlCmdDelete) return delete_folder(p), 0;
        if (LOWORD(wparam) == vz::kShlCmdNewFolder) return new_folder(p), 0;
        if (LOWORD(wparam) == IDOK) p->chosen_own = own_index(p, p->current);
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(dialog, kPickerProp);
        break;
    }
    return CallWindowProcA(previous, dialog, message, wparam, lparam);
}

int CALLBACK picker_callback(HWND dialog, UINT message, LPARAM lparam, LPARAM data) {
    auto* p = reinterpret_cast<Picker*>(data);
    if (message == BFFM_INITIALIZED) {
        p->dialog = dialog;
        LIB_CENTER_WINDOW(dialog);
        if (p->initial[0]) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(p->initial));
        if (p->extended) {
            p->edit = GetDlgItem(dialog, kPickerEdit);
            p->status = GetDlgItem(dialog, kPickerStatus);
            p->tree = GetDlgItem(dialog, kPickerTree);
            p->current = p->tree ? TreeView_GetSelection(p->tree) : nullptr;
            make_toolbar(p);
            SetPropA(dialog, kPickerProp, p);
            p->previous = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(picker_subclass)));
        }
    } else if (message == BFFM_SELCHANGED) {
        char path[MAX_PATH] = {};
        bool folder = lparam && SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lparam), path) && path[0];
        if (folder) show_status(p, path, is_directory(path));
        else if (p->extended) set_buttons(p, false);
    }
    return 0;
}


}  // namespace

namespace vz {

void shl_pattern_ext(const char* pattern, char* ext) {
    ext[0] = 0;
    const char* star = pattern ? strstr(pattern, "*.") : nullptr;
    if (!star) return;
    uint32_t n = 0;
    for (const char* c = star + 2; is_alnum(*c) && n < kShlExtChars; ++c) ext[n++] = *c;
    ext[n] = 0;
}

uint32_t shl_convert_filter(const wchar_t* units, uint32_t count, uint32_t code_page, char* out) {
    uint32_t used = 0, pairs = 0, at = 0;
    for (;;) {
        // One pair: two zero-ended strings within count units, the first not empty.
        uint32_t d = at;
        while (d < count && units[d]) ++d;
        if (d >= count || d == at) break;
        uint32_t p = d + 1;
        while (p < count && units[p]) ++p;
        if (p >= count) break;
        char pair[2 * kShlFilterBytes];
        int a = WideCharToMultiByte(code_page, 0, units + at, int(d - at), pair, kShlFilterBytes, nullptr, nullptr);
        int b = WideCharToMultiByte(code_page, 0, units + d + 1, int(p - d - 1), pair + a + 1, kShlFilterBytes,
                                    nullptr, nullptr);
        if (a <= 0 || b <= 0) break;
        pair[a] = 0;
        uint32_t size = uint32_t(a + 1 + b + 1);
        if (used + size + 1 > kShlFilterBytes) break;  // the final zero must fit too
        memcpy(out + used, pair, size - 1);
        out[used + size - 1] = 0;
        used += size;
        ++pairs;
        at = p + 1;
    }
    out[used] = 0;
    if (used == 0) out[1] = 0;
    return pairs;
}

const char* shl_filter_pattern(const char* filter, uint32_t index) {
    if (!index) return nullptr;
    for (uint32_t i = 1; *filter; ++i) {
        const char* pattern = filter + strlen(filter) + 1;
        if (i == index) return pattern;
        filter = pattern + strlen(pattern) + 1;
    }
    return nullptr;
}

uint32_t shl_browse(HWND owner, const char* title, char* path, const char* directory, bool extended) {
    Picker p = {};
    p.extended = extended;
    p.chosen_own = -1;
    char documents[kShlPath] = {};
    if (!directory && shl_folder(owner, CSIDL_PERSONAL, documents) == 0) directory = documents;
    p.initial = directory ? directory : "";
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    char display[kShlPath];
    info.pszDisplayName = display;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    info.lpfn = picker_callback;
    info.lParam = reinterpret_cast<LPARAM>(&p);
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    uint32_t result = 1;
    if (chosen) {
        char found[kShlPath] = {};
        if (p.chosen_own >= 0) strcpy(found, p.own_path[p.chosen_own]);
        else SHGetPathFromIDListA(chosen, found);
        if (found[0]) {
            memcpy(path, found, strlen(found) + 1);
            result = 0;
        }
        CoTaskMemFree(chosen);
    }
    for (LPITEMIDLIST list : p.own_list)
        if (list) ILFree(list);
    return result;
}

}  // namespace vz

/* SHL_GET_OSFILE: runs the open or save dialog of a request with the
 *   library's template 20001: the heading in its owner-drawn label, the
 *   dialog centred, the file-type controls hidden without a filter, the
 *   default extension following the selected filter's pattern, the Help
 *   button opening the request's help topic.
 * Arguments: owner window, the file-dialog request.
 * Result: the offset of the file name in the path written to the request's
 *   file buffer; 0 when cancelled, failed, or for a refused request. */
VZ_EXPORT uint32_t VZ_CALL SHL_GET_OSFILE(HWND owner, const SHL_FILE_REQUEST* request) {
    if (vz::bad(request)) return 0;
    return run_file_dialog(owner, request);
}

/* SHL_GETDIR: runs the folder picker.
 * Arguments: owner window, title (or 0), path output (260 bytes), initial
 *   directory (0: the documents folder).
 * Result: 0 when a folder was chosen (its path is in the output); 1 when none
 *   was, or for a refused argument. */
VZ_EXPORT uint32_t VZ_CALL SHL_GETDIR(HWND owner, const char* title, char* path, const char* directory) {
    if (vz::bad_block(path, vz::kShlPath)) return 1;
    for (const char* optional : {title, directory})
        if (optional && vz::bad(optional)) return 1;
    char copy[vz::kShlPath] = {}, heading[vz::kShlPath] = {}, out[vz::kShlPath] = {};
    uint32_t r = vz::guarded([&]() -> uint32_t {
        if (directory) {
            if (strlen(directory) >= vz::kShlPath) return VZ_E_PARAM;
            strcpy(copy, directory);
        }
        if (title) strncpy(heading, title, vz::kShlPath - 1);
        return 0;
    });
    if (r) return 1;
    // The extended callback adds what shells before version 5 lack (the
    // start-up's component probe read the shell's version once).
    bool extended = !(LIB_GETCOMPONENTS() & LIB_COMPONENT_SHELL5);
    if (vz::shl_browse(owner, title ? heading : nullptr, out, directory ? copy : nullptr, extended)) return 1;
    return vz::guarded([&] { return memcpy(path, out, strlen(out) + 1), 0u; }) ? 1u : 0u;
}
