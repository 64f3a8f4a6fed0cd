// Drive, colour, directory and file lists on the owner-drawn controls, the
// system list box helpers and the extended combo box helpers, over a folder
// tree made here with known names (ASCII and not), sizes and attributes.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <string>
#include <vector>

#include "dlg/files_int.h"
#include "vztest.h"

namespace {

// Starts the library with the resources from the DLL and the extended common control classes;
// WC_COMBOBOXEXA controls in the tests below rely on them being registered.
[[maybe_unused]] testing::Environment* const g_started =
    vztest::keep_library_started(vztest::Resources::dll, ICC_USEREX_CLASSES);

// The common image table and a parent window, set up once the library has
// started and released before it stops.
class Fixture : public testing::Environment {
public:
    // Any result from DLG_IL_COMMON_INIT other than 0 stops the set-up, and the parent window is
    // then never made.
    void SetUp() override {
        ASSERT_EQ(DLG_IL_COMMON_INIT(DLG_IL_DRIVES, table), 0u);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "dlgfiles_parent";
        RegisterClassA(&wc);
        // The parent is visible and 500 by 500 pixels, so every 240-pixel-wide child control fits
        // inside it.
        parent = CreateWindowExA(0, wc.lpszClassName, "files", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 500,
                                 nullptr, nullptr, wc.hInstance, nullptr);
    }
    // The parent goes first, taking any child still alive with it, and the cells are released
    // after that.
    void TearDown() override {
        DestroyWindow(parent);
        DLG_IL_COMMON_UNINIT(table);
    }
    HWND parent = nullptr;
    // Filled by DLG_IL_COMMON_INIT; tests address cells by their number, e.g. g->table + 40 for
    // directory components and g->table + 41 for subfolders.
    IMG_CELL table[DLG_IL_COMMON_CELLS] = {};
};
// gtest owns the environment once it is added, sets environments up in the order they were added
// and tears them down in reverse order.
Fixture* const g = static_cast<Fixture*>(testing::AddGlobalTestEnvironment(new Fixture));

// A control as a child of the test window, destroyed with the scope.
struct Window {
    HWND w;
    // Every control is a visible child at 10,10 in the parent, 240 pixels wide; only the height
    // differs.
    Window(const char* cls, DWORD style, int height = 200)
        : w(CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 240, height, g->parent, nullptr,
                            GetModuleHandleA(nullptr), nullptr)) {}
    // A test may null w itself after destroying the window early, as the leak loop does, so the
    // window is gone before its strip is deleted.
    ~Window() { DestroyWindow(w); }
    operator HWND() const { return w; }
};

// Returns the item's text, or "(none)" when the getter reports a negative result, e.g. an index
// past the end, so the comparison fails with a readable value.
std::wstring list_text(HWND list, int i) {
    wchar_t buf[600];
    return ODC_LB_GETTEXT_LEN(list, i, buf, 600) >= 0 ? buf : L"(none)";
}

// Same as list_text for the item list of an owner-drawn combo box.
std::wstring combo_text(HWND combo, int i) {
    wchar_t buf[600];
    return ODC_CB_GETLBTEXT_LEN(combo, i, buf, 600) >= 0 ? buf : L"(none)";
}

// Converts with the ANSI code page, in which the narrow test names such as \xDC are written; the
// output is capped at 600 wide characters.
std::wstring widen(const std::string& s) {
    wchar_t buf[600];
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, buf, 600);
    return buf;
}

// ---- drives -------------------------------------------------------------------

TEST(DlgDrive, TypesPickTheirCells) {
    // Each drive type maps to one cell of the common table. 800 shares the cell of 525, and any
    // type with no row of its own, such as 1234, falls to the cell of DRIVE_UNKNOWN and
    // DRIVE_NO_ROOT_DIR.
    static const struct {
        uint32_t type, cell;
    } cases[] = {{DRIVE_REMOVABLE, 43}, {DRIVE_FIXED, 44}, {DRIVE_REMOTE, 46}, {DRIVE_CDROM, 45}, {DRIVE_RAMDISK, 47},
                 {350, 48}, {525, 49}, {800, 49}, {DRIVE_UNKNOWN, 42}, {DRIVE_NO_ROOT_DIR, 42}, {1234, 42}};
    for (const auto& c : cases) EXPECT_EQ(vz::dlg::drive_cell(c.type), c.cell) << c.type;
}

TEST(DlgDrive, EveryDriveWithItsImageLabelAndNumber) {
    // A label outside ASCII on C: (restored afterwards): it must come through
    // whole, not byte by byte.
    wchar_t old_label[MAX_PATH + 1] = {};
    // The old label is read first so it can be put back; if the read fails old_label stays empty.
    GetVolumeInformationW(L"C:\\", old_label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0);
    wchar_t now[MAX_PATH + 1] = {};
    // relabelled is true only when the new label was set and reading it back gives the same
    // string; without the right to relabel C: the test goes on with the current label.
    const bool relabelled = SetVolumeLabelW(L"C:\\", L"SYST\u00c8M") &&
                            GetVolumeInformationW(L"C:\\", now, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) &&
                            wcscmp(now, L"SYST\u00c8M") == 0;
    Window combo(ODC_CLASS_COMBO, 0);
    // The result is the number of items added, which must equal the number of drives in the mask.
    uint32_t added = DLG_CB_DRIVE(combo, g->table);
    // The label only matters while the list is filled, so C: gets its old label back right after
    // DLG_CB_DRIVE.
    if (relabelled) SetVolumeLabelW(L"C:\\", old_label);
    else printf("note: C: keeps no new label here; the label text is checked as the platform reads it\n");

    // Bit b of the mask is drive b + 1: bit 0 is A: as drive 1 and bit 2 is C: as drive 3, the
    // numbering that the item data uses.
    DWORD mask = GetLogicalDrives();
    std::vector<uint32_t> drives;
    for (uint32_t b = 0; b < 26; ++b)
        if (mask & (1u << b)) drives.push_back(b + 1);
    ASSERT_EQ(added, drives.size());
    ASSERT_EQ(ODC_CB_GETCOUNT(combo), int32_t(drives.size()));
    for (size_t i = 0; i < drives.size(); ++i) {
        const uint32_t d = drives[i];
        SCOPED_TRACE(d);
        std::wstring text = combo_text(combo, int(i));
        // The item starts with the drive's letter and a colon, e.g. d = 3 gives "C:".
        std::wstring letter = {wchar_t(L'A' + d - 1), L':'};
        EXPECT_EQ(text.substr(0, 2), letter);
        if (d == 3 && relabelled) EXPECT_EQ(text, L"C: [SYST\u00c8M]");
        wchar_t root[] = {wchar_t(L'A' + d - 1), L':', L'\\', 0}, label[MAX_PATH + 1] = {};
        // Types from 350 up count as floppy: their label is not read, so such an item shows the
        // letter alone.
        const bool floppy = LIB_GET_DRIVE_TYPE(d) >= 350;
        // Other drives show "letter [label]" when the volume answers with a non-empty label, and
        // the letter alone otherwise.
        if (!floppy && GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) &&
            label[0])
            EXPECT_EQ(text, letter + L" [" + label + L"]");
        else
            EXPECT_EQ(text, letter);
        // The item data is the 1-based drive number, the same value that LIB_GET_DRIVE_TYPE takes.
        EXPECT_EQ(uint32_t(ODC_CB_GETITEMDATA(combo, uint32_t(i))), d);
        // Both image slots point at the one cell that drive_cell picks for the drive's type, and
        // every drive item is indented by 4.
        const IMG_CELL* cell = g->table + vz::dlg::drive_cell(LIB_GET_DRIVE_TYPE(d));
        EXPECT_EQ(ODC_CB_GETITEMIMAGE(combo, uint32_t(i), 0), cell);
        EXPECT_EQ(ODC_CB_GETITEMIMAGE(combo, uint32_t(i), 1), cell);
        EXPECT_EQ(ODC_CB_GETITEMINDENT(combo, uint32_t(i)), 4);
    }
    // An image table pointer as low as 0x20 is refused: nothing is added and 0 comes back.
    EXPECT_EQ(DLG_CB_DRIVE(combo, reinterpret_cast<const IMG_CELL*>(0x20)), 0u);
}

// ---- colours ---------------------------------------------------------------------

uint32_t pixel(HBITMAP bitmap, int x, int y) {
    DIBSECTION ds;
    // Anything that is not a DIB section gives a value that no argb() result can equal, since argb
    // always sets the top byte to FF.
    if (GetObjectA(bitmap, sizeof ds, &ds) != sizeof ds) return 0xDEADBEEF;
    // The rows are stored bottom-up (positive height), so row y lies at bmHeight - 1 - y; e.g.
    // with height 14, y 0 is the last stored row. Pixels are read as 32-bit values.
    const auto* row = static_cast<const uint8_t*>(ds.dsBm.bmBits) + size_t(ds.dsBm.bmHeight - 1 - y) * ds.dsBm.bmWidthBytes;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// Moves a COLORREF, whose red is in the low byte, into the strip's 0xAARRGGBB layout with full
// alpha: 0x00FF8000 gives 0xFF0080FF.
uint32_t argb(COLORREF c) { return 0xFF000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }

TEST(DlgColor, CustomAndSystemColoursWithSwatches) {
    Window combo(ODC_CLASS_COMBO, 0);
    IMG_CELL* cells = nullptr;
    HBITMAP strip = nullptr;
    // On success DLG_CB_FILLCOLOR returns 0 and hands back a cell array and a strip bitmap, both
    // owned by the caller and freed at the end of the test.
    ASSERT_EQ(DLG_CB_FILLCOLOR(combo, 0x00FF8000, &cells, &strip), 0);
    ASSERT_TRUE(cells && strip);
    // 29 items: the custom colour first, then 28 system colours.
    ASSERT_EQ(ODC_CB_GETCOUNT(combo), 29);
    // The custom colour shows as its eight hex digits followed by H.
    EXPECT_EQ(combo_text(combo, 0), L"00FF8000H");
    EXPECT_EQ(uint32_t(ODC_CB_GETITEMDATA(combo, 0)), 0x00FF8000u);
    EXPECT_EQ(combo_text(combo, 6), L"COLOR_WINDOW");
    // System colour items carry 0x80000000 plus the colour index, here 5 for COLOR_WINDOW.
    EXPECT_EQ(uint32_t(ODC_CB_GETITEMDATA(combo, 6)), 0x80000005u);
    EXPECT_EQ(combo_text(combo, 25), L"COLOR_INFOBK");
    EXPECT_EQ(combo_text(combo, 26), L"COLOR_HOTLIGHT");  // index 25 has no entry
    EXPECT_EQ(uint32_t(ODC_CB_GETITEMDATA(combo, 26)), 0x8000001Au);
    EXPECT_EQ(combo_text(combo, 28), L"COLOR_GRADIENTINACTIVECAPTION");
    for (uint32_t i = 0; i < 29; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i].bitmap, strip);
        // All cells lie side by side in one strip, 14 by 14 pixels each: cell i starts at x = 14 *
        // i, e.g. cell 2 at x = 28.
        EXPECT_EQ(cells[i].x, int32_t(14 * i));
        EXPECT_EQ(cells[i].y, 0);
        EXPECT_EQ(cells[i].width, 14);
        EXPECT_EQ(cells[i].height, 14);
        EXPECT_EQ(ODC_CB_GETITEMIMAGE(combo, i, 0), &cells[i]);
        EXPECT_EQ(ODC_CB_GETITEMINDENT(combo, i), 4);
        const uint32_t data = uint32_t(ODC_CB_GETITEMDATA(combo, i));
        // For a system colour the low byte is the index handed to GetSysColor; any other data is
        // the COLORREF itself.
        const uint32_t want = argb(data & 0x80000000u ? GetSysColor(int(data & 0xFF)) : data);
        // Top-left, centre and bottom-right pixel of each swatch are checked, so the whole 14 by
        // 14 square must carry the colour.
        for (int p : {0, 7, 13}) EXPECT_EQ(pixel(strip, int(14 * i) + p, p), want) << p;
    }
    EXPECT_EQ(pixel(strip, 3, 3), 0xFF0080FFu);  // 00FF8000: blue FF, green 80, red 00
    // The cells come from the library heap and go back through MEM_MFREE with the heap kind; the
    // strip is a GDI object and goes through DeleteObject.
    MEM_MFREE(MEM_KIND_HEAP, cells);
    DeleteObject(strip);
}

TEST(DlgColor, TwoPickersShowTheirOwnCustomTextAndNothingLeaks) {
    IMG_CELL* cells[2] = {};
    HBITMAP strips[2] = {};
    {
        Window a(ODC_CLASS_COMBO, 0), b(ODC_CLASS_COMBO, 0);
        // Each call yields its own cells and strip, so two pickers with different custom colours
        // each keep their own first item text.
        ASSERT_EQ(DLG_CB_FILLCOLOR(a, 0x00000001, &cells[0], &strips[0]), 0);
        ASSERT_EQ(DLG_CB_FILLCOLOR(b, 0x00ABCDEF, &cells[1], &strips[1]), 0);
        EXPECT_EQ(combo_text(a, 0), L"00000001H");
        EXPECT_EQ(combo_text(b, 0), L"00ABCDEFH");
    }
    // Freed only after the block has destroyed both windows.
    for (int i = 0; i < 2; ++i) MEM_MFREE(MEM_KIND_HEAP, cells[i]), DeleteObject(strips[i]);

    IMG_CELL* c = nullptr;
    HBITMAP s = nullptr;
    // A null combo box with an output pointer below the address limit is refused with 87.
    EXPECT_EQ(DLG_CB_FILLCOLOR(nullptr, 0, reinterpret_cast<IMG_CELL**>(0x10), &s), 87);
    // Not a combo box: the storage cannot be prepared; nothing is handed out.
    EXPECT_EQ(DLG_CB_FILLCOLOR(g->parent, 0, &c, &s), -1);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(s, nullptr);

    // Any GDI object that a fill creates and does not hand back would raise this count over the 50
    // fill-and-free rounds.
    const uint32_t gdi = vztest::gdi_object_count();
    for (int i = 0; i < 50; ++i) {
        Window combo(ODC_CLASS_COMBO, 0);
        ASSERT_EQ(DLG_CB_FILLCOLOR(combo, uint32_t(i), &c, &s), 0);
        // The window is destroyed before its strip is deleted, and w is nulled so the destructor
        // does not destroy it a second time.
        DestroyWindow(combo.w);
        combo.w = nullptr;
        MEM_MFREE(MEM_KIND_HEAP, c);
        DeleteObject(s);
    }
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
}

// ---- directory and file lists -----------------------------------------------------

class Tree : public testing::Test {
protected:
    // The folder name carries the process id so parallel runs do not collide, and remove_tree
    // clears anything left by an earlier run.
    void SetUp() override {
        dir = vztest::temp_dir() + "vz_files_" + std::to_string(GetCurrentProcessId());
        vztest::remove_tree(dir);
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
        // Ü and ï are in the ANSI code page the tests run with (1252).
        for (const char* d : {"gamma", "alpha", "Beta", "\xDCn\xEF" "code", ".dot"})
            ASSERT_TRUE(CreateDirectoryA((dir + "\\" + d).c_str(), nullptr)) << d;
        // Names beginning with a dot (the .dot folder and .profile) never appear in the lists
        // below, and hidden.dat and ro.txt show up only under masks that include their attributes.
        struct {
            const char* name;
            DWORD attributes;
            int size;
        } files[] = {{"b.txt", FILE_ATTRIBUTE_ARCHIVE, 10}, {"A.txt", FILE_ATTRIBUTE_ARCHIVE, 0},
                     {"hidden.dat", FILE_ATTRIBUTE_HIDDEN, 300}, {"ro.txt", FILE_ATTRIBUTE_READONLY, 5},
                     {".profile", FILE_ATTRIBUTE_ARCHIVE, 1}};
        for (const auto& f : files) {
            std::string p = dir + "\\" + f.name;
            // Each file is created plain and filled, and its attributes are set only after the
            // handle is closed.
            HANDLE h = CreateFileA(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(h, INVALID_HANDLE_VALUE);
            std::string bytes(size_t(f.size), 'x');
            DWORD n;
            WriteFile(h, bytes.data(), DWORD(bytes.size()), &n, nullptr);
            CloseHandle(h);
            ASSERT_TRUE(SetFileAttributesA(p.c_str(), f.attributes));
        }
    }
    void TearDown() override {
        // The read-only attribute is removed first; a read-only file cannot be deleted, and
        // remove_tree would leave it behind.
        SetFileAttributesA((dir + "\\ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
        vztest::remove_tree(dir);
    }
    // The components of dir (C:, users, ...).
    std::vector<std::string> components() const {
        std::vector<std::string> parts;
        size_t at = 0;
        while (at <= dir.size()) {
            size_t end = dir.find('\\', at);
            if (end == std::string::npos) end = dir.size();
            parts.push_back(dir.substr(at, end - at));
            at = end + 1;
        }
        return parts;
    }
    std::string dir;
};

TEST_F(Tree, DirectoryListHasComponentsThenSortedSubfolders) {
    Window list(ODC_CLASS_LIST, WS_VSCROLL);
    for (std::string path : {dir, dir + "\\"}) {  // a trailing backslash changes nothing
        SCOPED_TRACE(path);
        // A successful load returns 1.
        ASSERT_EQ(DLG_LB_DIRLIST_LOAD(list, path.c_str(), g->table), 1u);
        auto parts = components();
        const uint32_t n = uint32_t(parts.size());
        // One item per path component, then the four visible subfolders; .dot is left out.
        ASSERT_EQ(ODC_LB_GETCOUNT(list), int32_t(n + 4));
        for (uint32_t i = 0; i < n; ++i) {
            EXPECT_EQ(list_text(list, int(i)), widen(parts[i]));
            // A component's data is its depth, 0 for C:, and its indent is depth * 8 + 4, e.g.
            // depth 2 gives 20.
            EXPECT_EQ(ODC_LB_GETITEMDATA(list, i), int32_t(i));
            EXPECT_EQ(ODC_LB_GETITEMINDENT(list, i), int32_t(i * 8 + 4));
            EXPECT_EQ(ODC_LB_GETITEMIMAGE(list, i, 0), g->table + 40);
        }
        const wchar_t* subfolders[] = {L"alpha", L"Beta", L"gamma", L"\u00dcn\u00efcode"};
        for (uint32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(list_text(list, int(n + k)), subfolders[k]);
            // Subfolders all carry depth n, one more than the last component's n - 1, and use
            // image slot 1 with cell 41.
            EXPECT_EQ(ODC_LB_GETITEMDATA(list, n + k), int32_t(n));
            EXPECT_EQ(ODC_LB_GETITEMINDENT(list, n + k), int32_t(n * 8 + 4));
            EXPECT_EQ(ODC_LB_GETITEMIMAGE(list, n + k, 1), g->table + 41);
        }
    }
}

TEST_F(Tree, ListsThatSortThemselvesGetTheSameOrder) {
    Window plain(ODC_CLASS_LIST, WS_VSCROLL), sorted(ODC_CLASS_LIST, WS_VSCROLL | LBS_SORT);
    // A list with LBS_SORT must not reorder what the loader inserts, or the depths stored as item
    // data would no longer follow their items.
    for (HWND list : {plain.w, sorted.w}) ASSERT_EQ(DLG_LB_DIRLIST_LOAD(list, dir.c_str(), g->table), 1u);
    ASSERT_EQ(ODC_LB_GETCOUNT(sorted), ODC_LB_GETCOUNT(plain));
    for (int i = 0; i < ODC_LB_GETCOUNT(plain); ++i) {
        EXPECT_EQ(list_text(sorted, i), list_text(plain, i)) << i;
        EXPECT_EQ(ODC_LB_GETITEMDATA(sorted, uint32_t(i)), ODC_LB_GETITEMDATA(plain, uint32_t(i))) << i;
    }
    // With the directory mask the file list holds the subfolders, and both lists must give them in
    // the same order.
    for (HWND list : {plain.w, sorted.w}) ASSERT_EQ(DLG_LB_FILELIST_LOAD(list, dir.c_str(), FILE_ATTRIBUTE_DIRECTORY), 1u);
    for (int i = 0; i < ODC_LB_GETCOUNT(plain); ++i) EXPECT_EQ(list_text(sorted, i), list_text(plain, i)) << i;
}

TEST_F(Tree, SelectedDirectoryGivesAPathThatOpens) {
    Window list(ODC_CLASS_LIST, WS_VSCROLL);
    ASSERT_EQ(DLG_LB_DIRLIST_LOAD(list, dir.c_str(), g->table), 1u);
    const int32_t n = int32_t(components().size());
    char path[MAX_PATH];
    // With no selection the result is -1 and the buffer is left holding an empty string.
    EXPECT_EQ(DLG_LB_DIRLIST_GETDIR(list, path, sizeof path), -1);  // nothing selected yet
    EXPECT_STREQ(path, "");

    // Index n + 3 is the fourth subfolder in the sorted order.
    ASSERT_EQ(ODC_LB_SETCURSEL(list, uint32_t(n + 3)), n + 3);  // Ünïcode
    EXPECT_EQ(DLG_LB_DIRLIST_GETDIR(list, path, sizeof path), n + 3);
    // The path is built from the components up to the selected item, joined by backslashes, in the
    // ANSI code page, so it opens as a real folder.
    EXPECT_EQ(std::string(path), dir + "\\\xDCn\xEF" "code");
    EXPECT_EQ(GetFileAttributesA(path), DWORD(FILE_ATTRIBUTE_DIRECTORY));

    ODC_LB_SETCURSEL(list, 0);
    EXPECT_EQ(DLG_LB_DIRLIST_GETDIR(list, path, sizeof path), 0);
    // Item 0 gives the drive alone, "C:", with no backslash.
    EXPECT_STREQ(path, "C:");

    ODC_LB_SETCURSEL(list, 1);  // "users": a 4-byte buffer holds C:\ and the terminator
    char small[8];
    memset(small, '#', sizeof small);
    // The index comes back even though the path is cut; only the 4 bytes given are written, so
    // byte 4 keeps its '#'.
    EXPECT_EQ(DLG_LB_DIRLIST_GETDIR(list, small, 4), 1);
    EXPECT_STREQ(small, "C:\\");
    EXPECT_EQ(small[4], '#');
    memset(small, '#', sizeof small);
    EXPECT_EQ(DLG_LB_DIRLIST_GETDIR(list, small, 0), 1);  // size 0 writes nothing
    EXPECT_EQ(small[0], '#');
    // An output buffer pointer of 0x10 is refused with -1.
    EXPECT_EQ(DLG_LB_DIRLIST_GETDIR(list, reinterpret_cast<char*>(0x10), 8), -1);
}

TEST_F(Tree, DriveNumbersAndBadPaths) {
    Window list(ODC_CLASS_LIST, WS_VSCROLL);
    // A path value below the address limit is taken as a drive number: 3 lists C:, then C:'s
    // subfolders at depth 1.
    ASSERT_EQ(DLG_LB_DIRLIST_LOAD(list, reinterpret_cast<const char*>(3), g->table), 1u);
    ASSERT_GT(ODC_LB_GETCOUNT(list), 1);
    EXPECT_EQ(list_text(list, 0), L"C:");
    EXPECT_EQ(ODC_LB_GETITEMDATA(list, 1), 1);
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);

    // The Windows folder: C: and Windows, then its subfolders at depth 2.
    std::string with_slash = std::string(windows) + "\\";
    ASSERT_EQ(DLG_LB_DIRLIST_LOAD(list, with_slash.c_str(), g->table), 1u);
    ASSERT_GT(ODC_LB_GETCOUNT(list), 3);
    // windows + 3 skips the three characters "C:\", so item 1 must be the Windows folder's own
    // name.
    EXPECT_EQ(list_text(list, 1), widen(std::string(windows + 3)));
    bool system32 = false;
    for (int i = 2; i < ODC_LB_GETCOUNT(list); ++i) {
        // Every item from 2 on is a subfolder at depth 2, and each neighbouring pair must be in
        // non-decreasing STR_CMPUNICODE order.
        EXPECT_EQ(ODC_LB_GETITEMDATA(list, uint32_t(i)), 2);
        if (i > 2) EXPECT_LE(STR_CMPUNICODE(list_text(list, i - 1).c_str(), list_text(list, i).c_str(), -1, -1, 0, 0), 0)
            << i;
        system32 |= lstrcmpiW(list_text(list, i).c_str(), L"system32") == 0;
    }
    EXPECT_TRUE(system32);

    const int32_t before = ODC_LB_GETCOUNT(list);
    // 303 characters, longer than MAX_PATH, so the load is refused with 87.
    std::string too_long = "C:\\" + std::string(300, 'x');
    EXPECT_EQ(DLG_LB_DIRLIST_LOAD(list, too_long.c_str(), g->table), 87u);
    EXPECT_EQ(DLG_LB_DIRLIST_LOAD(list, nullptr, g->table), 87u);  // drive 0
    // An image table pointer of 0x100 is refused just like a bad path.
    EXPECT_EQ(DLG_LB_DIRLIST_LOAD(list, "C:\\", reinterpret_cast<const IMG_CELL*>(0x100)), 87u);
    EXPECT_EQ(ODC_LB_GETCOUNT(list), before);  // a refused call leaves the list alone
}

TEST_F(Tree, FileListByAttributeMask) {
    Window list(ODC_CLASS_LIST, WS_VSCROLL);
    static const struct {
        uint32_t mask;
        std::vector<std::wstring> names;
    } cases[] = {
        // Wine reports the archive bit on every file, so it goes with the others.
        {FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY,
         {L"A.txt", L"b.txt", L"hidden.dat", L"ro.txt"}},
        {FILE_ATTRIBUTE_HIDDEN, {L"hidden.dat"}},
        {FILE_ATTRIBUTE_READONLY, {L"ro.txt"}},
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY, {L"alpha", L"Beta", L"gamma", L"ro.txt", L"\u00dcn\u00efcode"}},
        {FILE_ATTRIBUTE_DIRECTORY, {L"alpha", L"Beta", L"gamma", L"\u00dcn\u00efcode"}},
        {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // The folder is given here with a trailing backslash and below without one; both forms
        // load.
        ASSERT_EQ(DLG_LB_FILELIST_LOAD(list, (dir + "\\").c_str(), c.mask), 1u);
        ASSERT_EQ(ODC_LB_GETCOUNT(list), int32_t(c.names.size()));
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(list_text(list, int(i)), c.names[i]);
    }
    ASSERT_EQ(DLG_LB_FILELIST_LOAD(list, dir.c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN), 1u);
    wchar_t name[32];
    // With no selection the result is -1.
    EXPECT_EQ(DLG_LB_FILELIST_GETFILE(list, name, 32), -1);
    ODC_LB_SETCURSEL(list, 1);
    // Item 1 is b.txt, since A.txt sorts first; the result is the length in characters, 5.
    EXPECT_EQ(DLG_LB_FILELIST_GETFILE(list, name, 32), 5);
    EXPECT_STREQ(name, L"b.txt");
    // A size of 3 holds 2 characters and the terminator, and the result is the 2 characters
    // copied.
    EXPECT_EQ(DLG_LB_FILELIST_GETFILE(list, name, 3), 2);  // cut to the size
    EXPECT_STREQ(name, L"b.");
    // No folder: the list is only cleared.
    ASSERT_EQ(DLG_LB_FILELIST_LOAD(list, nullptr, FILE_ATTRIBUTE_ARCHIVE), 1u);
    EXPECT_EQ(ODC_LB_GETCOUNT(list), 0);
    // A folder pointer of 0x99 is refused with 87.
    EXPECT_EQ(DLG_LB_FILELIST_LOAD(list, reinterpret_cast<const char*>(0x99), 0x20), 87u);
}

TEST_F(Tree, SystemListBoxHelpers) {
    Window list("LISTBOX", LBS_SORT);
    std::string pattern = dir + "\\*.txt";
    // A standard LISTBOX, filled here by LB_DIR with the three .txt files, so the DLG_LB_ helpers
    // are checked on a list the library did not fill.
    SendMessageA(list, LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(pattern.c_str()));
    EXPECT_EQ(DLG_LB_GETCOUNT(list), 3);  // A.txt, b.txt, ro.txt
    DLG_LB_RESET(list);
    EXPECT_EQ(DLG_LB_GETCOUNT(list), 0);
}

// ---- extended combo box ---------------------------------------------------------

TEST(DlgCbex, ItemsInBothCharacterFormats) {
    // Runs once in the ANSI format and once in the wide format; DLG_CBEX_UNICODE switches the
    // control, and every text passed in or read back must then be in that format.
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        Window combo(WC_COMBOBOXEXA, CBS_DROPDOWNLIST);
        DLG_CBEX_UNICODE(combo, wide);
        EXPECT_EQ(SendMessageA(combo, CCM_GETUNICODEFORMAT, 0, 0) != 0, wide);
        const void* t1 = wide ? static_cast<const void*>(L"one") : "one";
        const void* t2 = wide ? static_cast<const void*>(L"two") : "two";
        const void* t3 = wide ? static_cast<const void*>(L"three") : "three";
        // Each entry holds text, data, image, selected image and indent, as the checks on item 1
        // show; the empty entry ends the table.
        const DLG_CBEX_ENTRY entries[] = {{t1, 11, -1, -1, 0}, {t2, 22, 1, 2, 3}, {t3, 33, 4, -1, 1}, {}};
        // The load returns the last index it inserted, 2; with index -1 the items are cleared
        // first, so a second load still leaves 3 items.
        EXPECT_EQ(DLG_CBEX_LOADITEM(combo, nullptr, -1, entries), 2);
        EXPECT_EQ(DLG_CBEX_GETCOUNT(combo), 3);
        EXPECT_EQ(DLG_CBEX_LOADITEM(combo, nullptr, -1, entries), 2);  // -1 clears first
        EXPECT_EQ(DLG_CBEX_GETCOUNT(combo), 3);

        COMBOBOXEXITEMW item = {};
        wchar_t text[16] = {};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT | CBEIF_LPARAM;
        item.iItem = 1;
        item.pszText = text;
        item.cchTextMax = 16;
        ASSERT_TRUE(DLG_CBEX_GETITEM(combo, &item));
        EXPECT_EQ(item.iImage, 1);
        EXPECT_EQ(item.iSelectedImage, 2);
        EXPECT_EQ(item.iIndent, 3);
        EXPECT_EQ(item.lParam, 22);
        // In the ANSI format the control writes narrow text into the wide buffer, so it is read
        // back as char.
        if (wide) EXPECT_STREQ(text, L"two");
        else EXPECT_STREQ(reinterpret_cast<char*>(text), "two");

        EXPECT_EQ(DLG_CBEX_GETITEMDATA(combo, 2), 33u);
        EXPECT_TRUE(DLG_CBEX_SETITEMDATA(combo, 2, 77));
        EXPECT_EQ(DLG_CBEX_GETITEMDATA(combo, 2), 77u);
        const void* renamed = wide ? static_cast<const void*>(L"drei") : "drei";
        EXPECT_TRUE(DLG_CBEX_SETITEMTEXT(combo, 2, renamed));
        char buf[32] = {};
        // The size is 16 characters; buf has 32 bytes, enough for 16 wide characters.
        EXPECT_TRUE(DLG_CBEX_GETITEMTEXT(combo, 2, buf, 16));
        if (wide) EXPECT_STREQ(reinterpret_cast<wchar_t*>(buf), L"drei");
        else EXPECT_STREQ(buf, "drei");

        EXPECT_EQ(DLG_CBEX_GETCURSEL(combo), -1);
        // With no selection the data reads as 0xFFFFFFFF.
        EXPECT_EQ(DLG_CBEX_GETCURSELDATA(combo), 0xFFFFFFFFu);
        EXPECT_EQ(DLG_CBEX_SETCURSEL(combo, 1), 1);
        EXPECT_EQ(DLG_CBEX_GETCURSELDATA(combo), 22u);
        // Deleting returns the number of items left, 2.
        EXPECT_EQ(DLG_CBEX_DELETEITEM(combo, 0), 2);
        // Index -1 appends, and the result is the new item's index, 2.
        EXPECT_EQ(DLG_CBEX_ADDITEM(combo, -1, &entries[0]), 2);
        // An entry pointer of 0x44 is refused with -1.
        EXPECT_EQ(DLG_CBEX_ADDITEM(combo, 0, reinterpret_cast<const DLG_CBEX_ENTRY*>(0x44)), -1);
        // A table whose first entry is already the terminator adds nothing and returns -1.
        EXPECT_EQ(DLG_CBEX_LOADITEM(combo, nullptr, 0, &entries[3]), -1);  // an empty table

        HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 0);
        // Setting returns the previous image list, which is null at first.
        EXPECT_EQ(DLG_CBEX_SETIMAGELIST(combo, images), nullptr);
        EXPECT_EQ(DLG_CBEX_GETIMAGELIST(combo), images);
        DLG_CBEX_RESET(combo);
        EXPECT_EQ(DLG_CBEX_GETCOUNT(combo), 0);
        // The image list is detached before ImageList_Destroy, so the control never keeps a
        // destroyed list.
        DLG_CBEX_SETIMAGELIST(combo, nullptr);
        ImageList_Destroy(images);
    }
}

// The masks the helper asks the control for, recorded by a subclass.
std::vector<UINT>& masks() {
    static std::vector<UINT> m;
    return m;
}
WNDPROC g_previous = nullptr;
// Records the mask of each insert in either character format, then hands every message on to the
// procedure that was there before.
LRESULT CALLBACK record_insert(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == CBEM_INSERTITEMA || m == CBEM_INSERTITEMW) masks().push_back(reinterpret_cast<COMBOBOXEXITEMW*>(lp)->mask);
    return CallWindowProcA(g_previous, w, m, wp, lp);
}

TEST(DlgCbex, AddItemMaskFollowsTheEntry) {
    Window combo(WC_COMBOBOXEXA, CBS_DROPDOWNLIST);
    DLG_CBEX_UNICODE(combo, 1);
    // Subclassed after the format switch, so only the inserts below are recorded; the old
    // procedure is put back before the window is destroyed.
    g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(combo, GWLP_WNDPROC, LONG_PTR(record_insert)));
    masks().clear();
    const DLG_CBEX_ENTRY entries[] = {
        {L"plain", 5, -1, -1, 2}, {L"image", 6, 0, -1, 0}, {L"selected", 7, -1, 3, 0}, {L"both", 8, 1, 1, 0}};
    for (const auto& e : entries) DLG_CBEX_ADDITEM(combo, -1, &e);
    // Every entry gives 0x31; an image other than -1 adds 2 and a selected image other than -1
    // adds 4, so "both" gives 0x37, whatever the indent.
    EXPECT_EQ(masks(), (std::vector<UINT>{0x31, 0x33, 0x35, 0x37}));
    SetWindowLongPtrA(combo, GWLP_WNDPROC, LONG_PTR(g_previous));
    EXPECT_EQ(DLG_CBEX_GETITEMDATA(combo, 0), 5u);
    // A text pointer of 0x10 is refused with -1.
    EXPECT_EQ(DLG_CBEX_SELECTSTRING(combo, -1, reinterpret_cast<const void*>(0x10)), -1);
    if (vztest::under_wine()) GTEST_SKIP() << "Wine's extended combo box selects no item by its text";
    // "ima" is only the start of "image", and the item it selects is index 1, which becomes the
    // current selection.
    EXPECT_EQ(DLG_CBEX_SELECTSTRING(combo, -1, L"ima"), 1);
    EXPECT_EQ(DLG_CBEX_GETCURSEL(combo), 1);
}

}  // namespace
