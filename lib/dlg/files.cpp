// Ready-made contents for the owner-drawn combo and list boxes: the drive
// picker, the system-colour picker with swatches, the directory list and the
// file list; and two system list box messages.
#include <vezare/dlg.h>
#include <vezare/fio.h>
#include <vezare/img.h>
#include <vezare/lib.h>
#include <vezare/mem.h>
#include <vezare/odc.h>
#include <vezare/str.h>
#include <stdlib.h>
#include <string.h>

#include "core/cvt_int.h"
#include "core/guard.h"
#include "dlg/files_int.h"

using vz::bad;
using vz::guarded;

namespace {

constexpr int32_t kItemIndent = 4;
constexpr uint32_t kNameUnits = 2 * MAX_PATH;  // a name or path component, widened

// ---- drives -----------------------------------------------------------------

bool is_floppy(uint32_t type) {
    return type == LIB_DRIVE_FLOPPY_350 || type == LIB_DRIVE_FLOPPY_525 || type == LIB_DRIVE_FLOPPY_800;
}

uint32_t fill_drives(HWND combo, const IMG_CELL* table) {
    uint32_t added = 0;
    DWORD mask = GetLogicalDrives();
    for (uint32_t bit = 0; bit < 26 && (mask >> bit); ++bit) {
        if (!(mask & (1u << bit))) continue;
        const uint32_t drive = bit + 1;
        const uint32_t type = LIB_GET_DRIVE_TYPE(drive);
        wchar_t text[8 + MAX_PATH + 2] = {wchar_t(L'A' + bit), L':', 0};
        if (!is_floppy(type)) {
            wchar_t root[] = {wchar_t(L'A' + bit), L':', L'\\', 0}, label[MAX_PATH + 1] = {};
            UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
            BOOL got = GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0);
            SetErrorMode(mode);
            // A volume without a label is listed as its letter alone.
            if (got && label[0]) {
                wcscat(text, L" [");
                wcscat(text, label);
                wcscat(text, L"]");
            }
        }
        ODC_COMBO_ITEM item = {};
        item.mask = ODC_CBI_TEXT | ODC_CBI_IMAGE | ODC_CBI_SELIMAGE | ODC_CBI_INDENT | ODC_CBI_DATA;
        item.index = -1;
        item.text = text;
        item.image = item.selected_image = table + vz::dlg::drive_cell(type);
        item.indent = kItemIndent;
        item.data = drive;
        if (ODC_CB_INSERTITEM(combo, &item) >= 0) ++added;
    }
    return added;
}

// ---- colours ------------------------------------------------------------------

struct ColorEntry {
    const wchar_t* name;
    uint32_t color;
};
constexpr uint32_t kSys = 0x80000000u;
const ColorEntry kColors[DLG_COLOR_COUNT] = {
    {nullptr, 0},  // the custom colour
    {L"COLOR_SCROLLBAR", kSys | 0}, {L"COLOR_BACKGROUND", kSys | 1}, {L"COLOR_ACTIVECAPTION", kSys | 2},
    {L"COLOR_INACTIVECAPTION", kSys | 3}, {L"COLOR_MENU", kSys | 4}, {L"COLOR_WINDOW", kSys | 5},
    {L"COLOR_WINDOWFRAME", kSys | 6}, {L"COLOR_MENUTEXT", kSys | 7}, {L"COLOR_WINDOWTEXT", kSys | 8},
    {L"COLOR_CAPTIONTEXT", kSys | 9}, {L"COLOR_ACTIVEBORDER", kSys | 10}, {L"COLOR_INACTIVEBORDER", kSys | 11},
    {L"COLOR_APPWORKSPACE", kSys | 12}, {L"COLOR_HIGHLIGHT", kSys | 13}, {L"COLOR_HIGHLIGHTTEXT", kSys | 14},
    {L"COLOR_BTNFACE", kSys | 15}, {L"COLOR_BTNSHADOW", kSys | 16}, {L"COLOR_GREYTEXT", kSys | 17},
    {L"COLOR_BTNTEXT", kSys | 18}, {L"COLOR_INACTIVECAPTIONTEXT", kSys | 19}, {L"COLOR_BTNHIGHLIGHT", kSys | 20},
    {L"COLOR_3DDKSHADOW", kSys | 21}, {L"COLOR_3DLIGHT", kSys | 22}, {L"COLOR_INFOTEXT", kSys | 23},
    {L"COLOR_INFOBK", kSys | 24}, {L"COLOR_HOTLIGHT", kSys | 26}, {L"COLOR_GRADIENTACTIVECAPTION", kSys | 27},
    {L"COLOR_GRADIENTINACTIVECAPTION", kSys | 28},
};

int32_t fill_colors(HWND combo, uint32_t custom, IMG_CELL** cells_out, HBITMAP* bitmap_out) {
    *cells_out = nullptr;
    *bitmap_out = nullptr;
    LIB_DCTX dc = {};
    if (LIB_DCTX_ALLOC(nullptr, &dc)) return ERROR_NOT_ENOUGH_MEMORY;
    int32_t result = 0;
    if (ODC_CB_INITSTORAGE(combo, DLG_COLOR_COUNT) < 0) result = -1;
    auto* cells = result ? nullptr
                         : static_cast<IMG_CELL*>(MEM_MALLOC(MEM_KIND_HEAP, 0, DLG_COLOR_COUNT * sizeof(IMG_CELL)));
    if (!result && !cells) result = ERROR_NOT_ENOUGH_MEMORY;
    void* bits = nullptr;
    SetLastError(0);
    HBITMAP strip = result ? nullptr : IMG_CREATEBMP32(DLG_COLOR_COUNT * DLG_SWATCH_SIZE, DLG_SWATCH_SIZE, &bits);
    if (!result && !strip) {
        DWORD e = GetLastError();
        result = e ? int32_t(e) : ERROR_NOT_ENOUGH_MEMORY;
    }
    if (!result) {
        *cells_out = cells;
        *bitmap_out = strip;
        HGDIOBJ old = SelectObject(dc.dc, strip);
        // Each picker's own text, with room for the terminator it is read by.
        wchar_t custom_text[10];
        vz::dlg::color_text(custom, custom_text);
        for (uint32_t i = 0; i < DLG_COLOR_COUNT; ++i) {
            const bool own = i == 0;
            int32_t index = ODC_CB_ADDSTRING(combo, own ? custom_text : kColors[i].name);
            if (index < 0) {
                result = -1;
                break;
            }
            const uint32_t color = own ? custom : kColors[i].color;
            ODC_CB_SETITEMDATA(combo, uint32_t(index), color);
            COLORREF shown = (color & kSys) ? GetSysColor(int(color & ~kSys)) : COLORREF(color);
            RECT r = {LONG(i * DLG_SWATCH_SIZE), 0, LONG((i + 1) * DLG_SWATCH_SIZE), LONG(DLG_SWATCH_SIZE)};
            HBRUSH brush = CreateSolidBrush(shown);
            FillRect(dc.dc, &r, brush);
            DeleteObject(brush);
            cells[i] = {strip, int32_t(i * DLG_SWATCH_SIZE), 0, int32_t(DLG_SWATCH_SIZE), int32_t(DLG_SWATCH_SIZE)};
            const IMG_CELL* pair[2] = {&cells[i], &cells[i]};
            ODC_CB_SETITEMIMAGE(combo, uint32_t(index), pair);
            ODC_CB_SETITEMINDENT(combo, uint32_t(index), kItemIndent);
        }
        SelectObject(dc.dc, old);
        GdiFlush();
        if (!result) IMG_PREMUL32(strip);  // GDI leaves alpha 0: every swatch pixel becomes opaque
    }
    LIB_DCTX_RELEASE(&dc);
    return result;
}

// ---- directory and file lists ----------------------------------------------

// The items of a list emptied before the first add, counted as they are
// added: an unsorted list answers an add with the new count, a sorted one
// with the new item's index, which is always below the count.
struct Items {
    HWND list;
    int32_t count;
};

// Adds an 8-bit name with its data, images and indent. Result: the index.
int32_t add_item(Items& items, const char* name, uint32_t data, const IMG_CELL* cell) {
    wchar_t wide[kNameUnits];
    if (!MultiByteToWideChar(CP_ACP, 0, name, -1, wide, kNameUnits)) return -1;
    HWND list = items.list;
    int32_t index = ODC_LB_ADDSTRING(list, wide);
    if (index < 0) return index;
    if (++items.count == index) --index;
    ODC_LB_SETITEMDATA(list, uint32_t(index), data);
    if (cell) {
        const IMG_CELL* pair[2] = {cell, cell};
        ODC_LB_SETITEMIMAGE(list, uint32_t(index), pair);
    }
    ODC_LB_SETITEMINDENT(list, uint32_t(index), int32_t(data * DLG_DIR_INDENT + kItemIndent));
    return index;
}

// The names an enumeration found, each kept after its sort key: the lists
// are sorted here once, by keys made with the same locale and flags as the
// comparison, instead of fetching two item texts for every comparison.
class Names {
public:
    ~Names() {
        if (bytes_) HeapFree(GetProcessHeap(), 0, bytes_);
        if (at_) HeapFree(GetProcessHeap(), 0, at_);
    }
    void add(const char* name) {
        const uint32_t name_len = uint32_t(strlen(name)) + 1;
        const int key_len = LCMapStringA(0, LCMAP_SORTKEY | NORM_IGNORECASE, name, -1, nullptr, 0);
        if (key_len <= 0 || !reserve(uint32_t(key_len) + name_len)) return;
        LCMapStringA(0, LCMAP_SORTKEY | NORM_IGNORECASE, name, -1, bytes_ + used_, key_len);
        bytes_[used_ + uint32_t(key_len) - 1] = 0;
        at_[count_++] = used_;
        used_ += uint32_t(key_len);
        memcpy(bytes_ + used_, name, name_len);
        used_ += name_len;
    }
    // Sorts by key, equal keys by their bytes.
    void sort() {
        if (count_ < 2) return;
        g_sorting = bytes_;
        qsort(at_, count_, sizeof *at_, [](const void* a, const void* b) {
            const char* ka = g_sorting + *static_cast<const uint32_t*>(a);
            const char* kb = g_sorting + *static_cast<const uint32_t*>(b);
            int r = strcmp(ka, kb);
            return r ? r : strcmp(ka + strlen(ka) + 1, kb + strlen(kb) + 1);
        });
    }
    uint32_t count() const { return count_; }
    const char* name(uint32_t i) const {
        const char* key = bytes_ + at_[i];
        return key + strlen(key) + 1;
    }

private:
    static void* grow(void* block, uint32_t size) {
        return block ? HeapReAlloc(GetProcessHeap(), 0, block, size) : HeapAlloc(GetProcessHeap(), 0, size);
    }
    bool reserve(uint32_t bytes) {
        if (count_ == at_cap_) {
            uint32_t cap = at_cap_ ? at_cap_ * 2 : 256;
            void* p = grow(at_, cap * 4);
            if (!p) return false;
            at_ = static_cast<uint32_t*>(p);
            at_cap_ = cap;
        }
        if (used_ + bytes > cap_) {
            uint32_t cap = cap_ ? cap_ * 2 : 16384;
            while (cap < used_ + bytes) cap *= 2;
            void* p = grow(bytes_, cap);
            if (!p) return false;
            bytes_ = static_cast<char*>(p);
            cap_ = cap;
        }
        return true;
    }
    static inline thread_local const char* g_sorting = nullptr;
    char* bytes_ = nullptr;
    uint32_t used_ = 0, cap_ = 0;
    uint32_t* at_ = nullptr;
    uint32_t count_ = 0, at_cap_ = 0;
};

// The names of the list being sorted by by_depth_and_name, by index, when
// they could be read before the sort.
thread_local const Names* g_listed = nullptr;

// An item's text as 8-bit text of the ANSI code page (empty when it has
// none); out holds 2 * kNameUnits bytes.
void narrowed_text(HWND list, uint32_t index, char* out) {
    wchar_t wide[kNameUnits];
    if (ODC_LB_GETTEXT_LEN(list, index, wide, kNameUnits) < 0) wide[0] = 0;
    if (!WideCharToMultiByte(CP_ACP, 0, wide, -1, out, int(2 * kNameUnits), nullptr, nullptr)) out[0] = 0;
}

// The depth-then-name order of the directory list; the file list's items all
// have data 0, so the same comparison orders them by name: names compare
// without case as 8-bit text under the user's locale, an empty one first.
// The names come from g_listed when it was filled, else from the list.
int32_t VZ_CALL by_depth_and_name(const COMPAREITEMSTRUCT* items) {
    if (items->itemData1 != items->itemData2) return items->itemData1 < items->itemData2 ? -1 : 1;
    char read_a[2 * kNameUnits], read_b[2 * kNameUnits];
    const char* a = read_a;
    const char* b = read_b;
    if (g_listed) {
        a = g_listed->name(items->itemID1);
        b = g_listed->name(items->itemID2);
    } else {
        narrowed_text(items->hwndItem, items->itemID1, read_a);
        narrowed_text(items->hwndItem, items->itemID2, read_b);
    }
    if (!a[0] || !b[0]) return (a[0] != 0) - (b[0] != 0);
    const int r = CompareStringA(0, NORM_IGNORECASE, a, -1, b, -1);
    return r == CSTR_LESS_THAN ? -1 : r == CSTR_GREATER_THAN ? 1 : 0;
}

// Puts a list that sorts by itself (its items added in the directory list's
// order) back into that order. The sort compares about n log n pairs of
// items: their names are read from the list once, here, instead of twice
// for every pair (without room for them, through the list after all).
void sort_by_depth_and_name(HWND list) {
    Names listed;
    const uint32_t count = uint32_t(ODC_LB_GETCOUNT(list));
    for (uint32_t i = 0; i < count; ++i) {
        char name[2 * kNameUnits];
        narrowed_text(list, i, name);
        listed.add(name);
    }
    if (listed.count() == count) g_listed = &listed;
    ODC_LB_SORT(list, by_depth_and_name);
    g_listed = nullptr;
}

struct Found {
    Names names;
    uint32_t mask;  // attributes of which an entry needs one
};

int32_t VZ_CALL collect(WIN32_FIND_DATAA* entry, void* context) {
    auto* f = static_cast<Found*>(context);
    if ((entry->dwFileAttributes & f->mask) && entry->cFileName[0] != '.') f->names.add(entry->cFileName);
    return 0;
}

// Adds the sorted names, through items with their data, image and indent
// (without: the names alone); a list that sorts by itself (LBS_SORT) is put
// back into this order afterwards.
void add_sorted(HWND list, Names& names, uint32_t depth, const IMG_CELL* cell, Items* items) {
    names.sort();
    for (uint32_t i = 0; i < names.count(); ++i) {
        if (items) {
            add_item(*items, names.name(i), depth, cell);
            continue;
        }
        wchar_t wide[kNameUnits];
        if (MultiByteToWideChar(CP_ACP, 0, names.name(i), -1, wide, kNameUnits)) ODC_LB_ADDSTRING(list, wide);
    }
    if (GetWindowLongA(list, GWL_STYLE) & LBS_SORT) sort_by_depth_and_name(list);
}

// pattern = path + "\*.*" (only "*.*" after a trailing backslash). False when
// it does not fit kPatternBytes.
constexpr size_t kPatternBytes = MAX_PATH;
bool make_pattern(const char* path, size_t n, char* pattern) {
    const bool separator = n == 0 || path[n - 1] != '\\';
    if (n + separator + 4 > kPatternBytes) return false;
    memcpy(pattern, path, n);
    strcpy(pattern + n, separator ? "\\*.*" : "*.*");
    return true;
}

uint32_t load_dirs(HWND list, const char* path, const IMG_CELL* table) {
    char pattern[kPatternBytes];
    if (!make_pattern(path, strlen(path), pattern)) return VZ_E_PARAM;
    // Each item's data, image and indent would otherwise render the list.
    ODC_CTRL_SETREDRAW(list, 0);
    ODC_LB_RESETCONTENT(list);
    Items items = {list, 0};
    // One item per component up to the first empty one.
    uint32_t depth = 0;
    for (const char* p = path; *p;) {
        const char* end = strchr(p, '\\');
        size_t n = end ? size_t(end - p) : strlen(p);
        if (n == 0) break;
        char component[MAX_PATH];
        memcpy(component, p, n);
        component[n] = 0;
        add_item(items, component, depth++, table + DLG_IMG_FOLDER_OPEN);
        if (!end) break;
        p = end + 1;
    }
    Found f = {{}, FILE_ATTRIBUTE_DIRECTORY};
    FIO_FINDENUM(pattern, collect, &f);
    add_sorted(list, f.names, depth, table + DLG_IMG_FOLDER_CLOSED, &items);
    ODC_CTRL_SETREDRAW(list, 1);
    return ODC_CTRL_DRAW(list);
}

uint32_t load_files(HWND list, const char* folder, uint32_t mask) {
    ODC_CTRL_SETREDRAW(list, 0);
    ODC_LB_RESETCONTENT(list);
    if (folder && folder[0]) {
        char pattern[kPatternBytes];
        make_pattern(folder, strnlen(folder, 255), pattern);  // 255 + 4 always fits
        Found f = {{}, mask};
        FIO_FINDENUM(pattern, collect, &f);
        add_sorted(list, f.names, 0, nullptr, nullptr);
    }
    ODC_CTRL_SETREDRAW(list, 1);
    return ODC_CTRL_DRAW(list);
}

int32_t selected_dir(HWND list, char* buffer, uint32_t size) {
    if (size) buffer[0] = 0;
    int32_t selected = ODC_LB_GETCURSEL(list);
    if (selected < 0 || size == 0) return selected;
    const uint32_t depth = uint32_t(ODC_LB_GETITEMDATA(list, uint32_t(selected)));
    uint32_t used = 0;
    for (int32_t i = 0; i <= selected; ++i) {
        if (i != selected && uint32_t(ODC_LB_GETITEMDATA(list, uint32_t(i))) >= depth) continue;
        wchar_t wide[kNameUnits];
        char narrow[2 * kNameUnits + 2];
        if (ODC_LB_GETTEXT_LEN(list, uint32_t(i), wide, kNameUnits) < 0) wide[0] = 0;
        int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow - 1, nullptr, nullptr);
        n = n > 0 ? n - 1 : 0;
        narrow[n++] = '\\';
        for (int k = 0; k < n; ++k) {
            if (used + 1 >= size) {  // the last byte is the terminator's
                buffer[size - 1] = 0;
                return selected;
            }
            buffer[used++] = narrow[k];
        }
    }
    buffer[used ? used - 1 : 0] = 0;  // the last backslash
    return selected;
}

}  // namespace

namespace vz::dlg {

uint32_t drive_cell(uint32_t type) {
    switch (type) {
    case DRIVE_REMOVABLE: return DLG_IMG_DRIVE_REMOVABLE;
    case DRIVE_FIXED: return DLG_IMG_DRIVE_FIXED;
    case DRIVE_REMOTE: return DLG_IMG_DRIVE_REMOTE;
    case DRIVE_CDROM: return DLG_IMG_DRIVE_CDROM;
    case DRIVE_RAMDISK: return DLG_IMG_DRIVE_RAMDISK;
    case LIB_DRIVE_FLOPPY_350: return DLG_IMG_FLOPPY_35;
    case LIB_DRIVE_FLOPPY_525: case LIB_DRIVE_FLOPPY_800: return DLG_IMG_FLOPPY_OTHER;
    }
    return DLG_IMG_DRIVE_UNKNOWN;
}

void color_text(uint32_t color, wchar_t* text) {
    wchar_t* end = vz::put_hex(text, color, 8);
    end[0] = L'H';
    end[1] = 0;
}

}  // namespace vz::dlg

/* DLG_CB_DRIVE: the drive picker.
 * Arguments: an owner-drawn combo box, the shared image table (cells 42-49).
 * Result: the number of drives added; 0 for a refused table. */
VZ_EXPORT uint32_t VZ_CALL DLG_CB_DRIVE(HWND combo, const IMG_CELL* table) {
    if (bad(table)) return 0;
    return fill_drives(combo, table);
}

/* DLG_CB_FILLCOLOR: the colour picker.
 * Arguments: an owner-drawn combo box, the custom colour (0x00BBGGRR), outs
 *   for the cell array and the swatch bitmap.
 * Result: 0; 87 for a refused out; -1 when the combo's storage cannot be
 *   prepared or an item cannot be added; the system's error code when memory
 *   or the bitmap cannot be had. The caller frees the cells (MEM_MFREE with
 *   MEM_KIND_HEAP) and deletes the bitmap, whatever the result. */
VZ_EXPORT int32_t VZ_CALL DLG_CB_FILLCOLOR(HWND combo, uint32_t custom, IMG_CELL** cells, HBITMAP* bitmap) {
    if (bad(cells) || bad(bitmap)) return VZ_E_PARAM;
    IMG_CELL* c = nullptr;
    HBITMAP b = nullptr;
    int32_t r = fill_colors(combo, custom, &c, &b);
    uint32_t f = guarded([&] { return *cells = c, *bitmap = b, 0u; });
    return f ? int32_t(f) : r;
}

/* DLG_LB_DIRLIST_LOAD: the directory list.
 * Arguments: an owner-drawn list box, an 8-bit path or a drive number 1-26,
 *   the shared image table (cells 40 and 41).
 * Result: the repaint result (1); 87 for a refused table or path, drive 0,
 *   or a path too long to search in. */
VZ_EXPORT uint32_t VZ_CALL DLG_LB_DIRLIST_LOAD(HWND list, const char* path, const IMG_CELL* table) {
    const uintptr_t value = reinterpret_cast<uintptr_t>(path);
    if (bad(table) || value == 0) return VZ_E_PARAM;
    char root[] = "?:\\";
    if (value <= 26) {
        root[0] = char('A' + value - 1);
        path = root;
    } else if (bad(path)) {
        return VZ_E_PARAM;
    }
    char copy[kPatternBytes];
    uint32_t r = guarded([&]() -> uint32_t {
        size_t n = strnlen(path, kPatternBytes);
        if (n >= kPatternBytes) return VZ_E_PARAM;
        memcpy(copy, path, n + 1);
        return 0;
    });
    return r ? r : load_dirs(list, copy, table);
}

/* DLG_LB_DIRLIST_GETDIR: the path of the directory list's selected item.
 * Arguments: the list, an 8-bit buffer, its size in bytes.
 * Result: the selected index; -1 with no selection or a refused buffer. */
VZ_EXPORT int32_t VZ_CALL DLG_LB_DIRLIST_GETDIR(HWND list, char* buffer, uint32_t size) {
    if (vz::bad_block(buffer, size)) return -1;
    return int32_t(guarded([&] { return uint32_t(selected_dir(list, buffer, size)); }));
}

/* DLG_LB_FILELIST_LOAD: the file list.
 * Arguments: an owner-drawn list box, the 8-bit folder (0 or empty: clear
 *   only), the attribute mask (FILE_ATTRIBUTE_ bits; a name is listed when
 *   its attributes share one).
 * Result: the repaint result (1); 87 for a refused folder. */
VZ_EXPORT uint32_t VZ_CALL DLG_LB_FILELIST_LOAD(HWND list, const char* folder, uint32_t mask) {
    if (folder && bad(folder)) return VZ_E_PARAM;
    char copy[256] = {};
    if (folder) {
        uint32_t r = guarded([&] { return strncpy(copy, folder, 255), 0u; });
        if (r) return r;
    }
    return load_files(list, copy, mask);
}

/* DLG_LB_FILELIST_GETFILE: the selected name of the file list.
 * Arguments: the list, a 16-bit buffer, its size in units.
 * Result: the ODC_LB_GETTEXT_LEN result; -1 with no selection. */
VZ_EXPORT int32_t VZ_CALL DLG_LB_FILELIST_GETFILE(HWND list, wchar_t* buffer, uint32_t size) {
    int32_t selected = ODC_LB_GETCURSEL(list);
    if (selected < 0) return -1;
    return ODC_LB_GETTEXT_LEN(list, uint32_t(selected), buffer, size);
}

/* DLG_LB_GETCOUNT: LB_GETCOUNT of a system list box. */
VZ_EXPORT int32_t VZ_CALL DLG_LB_GETCOUNT(HWND list) { return int32_t(SendMessageA(list, LB_GETCOUNT, 0, 0)); }

/* DLG_LB_RESET: LB_RESETCONTENT of a system list box. */
VZ_EXPORT int32_t VZ_CALL DLG_LB_RESET(HWND list) { return int32_t(SendMessageA(list, LB_RESETCONTENT, 0, 0)); }
