// Dialog engine: real dialogs from in-memory templates and from the library's
// resources: the record's life, attributes, the default handlers, the dialog
// runner.
#include "dlgengine_support.h"
#include "vztest.h"

#include <commctrl.h>

using namespace dlgtest;

namespace {

using vz::dlg::dialog_record;

// ---- the record's life ----------------------------------------------------------

uint32_t g_at_setfont, g_at_init, g_at_destroy;
// DLG_DIALOG_SETUSERDATA returns 0 when there is no record, so the stored value shows whether the
// record existed at that point.
uint32_t VZ_CALL note_setfont(HWND w, UINT, WPARAM, LPARAM) {
    g_at_setfont = DLG_DIALOG_SETUSERDATA(w, 1);
    return 0;
}
uint32_t VZ_CALL note_init(HWND w, UINT, WPARAM, LPARAM) {
    g_at_init = DLG_DIALOG_SETUSERDATA(w, 0xABCD);
    return 0;
}
uint32_t VZ_CALL note_destroy(HWND w, UINT, WPARAM, LPARAM) {
    // The high bit marks that the record still existed, so 0 means no record and no user data.
    g_at_destroy = DLG_DIALOG_GETUSERDATA(w) | (dialog_record(w) ? 0x80000000u : 0);
    return 0;
}
const DLG_MSG_ENTRY kLifeTable[] = {
    {WM_SETFONT, 0, note_setfont},
    {WM_INITDIALOG, 0, note_init},
    {WM_DESTROY, 0, note_destroy},
    {0, 0, nullptr},
};

TEST(DlgRecord, LivesFromInitDialogUntilDestroy) {
    // 7 marks a handler that never ran, as distinct from one that saw 0.
    g_at_setfont = g_at_init = 7;
    g_at_destroy = 7;
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // No controls. The owner passed in becomes the record's parent.
    HWND d = make_dialog({}, kLifeTable, owner);
    ASSERT_TRUE(d);
    EXPECT_EQ(g_at_setfont, 0u);  // WM_SETFONT comes before the record
    EXPECT_NE(g_at_init, 0u);     // the application's WM_INITDIALOG can use it
    EXPECT_EQ(DLG_DIALOG_GETUSERDATA(d), 0xABCDu);
    DLG_RECORD* r = dialog_record(d);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->parent, owner);
    EXPECT_EQ(DLG_DIALOG_GETPARENT(d), owner);
    DestroyWindow(d);
    EXPECT_EQ(g_at_destroy, 0u);  // gone before the application's WM_DESTROY
    DestroyWindow(owner);
}

TEST(DlgRecord, AttributesStoreAndAnswerZeroWithoutRecord) {
    HWND d = make_dialog({}, nullptr);
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(d && plain);
    DLG_RECORD* r = dialog_record(d);
    ASSERT_TRUE(r);
    // These values are only read back. They are reset to null before destroy, because destroy
    // releases the fonts the record holds.
    r->menu_font = reinterpret_cast<HFONT>(0x1111);  // read back only, removed below
    r->caption_font = reinterpret_cast<HFONT>(0x2222);
    r->menu_item_height = 19;
    r->menu_space = 4;

    EXPECT_NE(DLG_DIALOG_SETLNGID(d, 0x0419), 0u);
    EXPECT_NE(DLG_DIALOG_SETQUIT(d, 1), 0u);
    EXPECT_NE(DLG_DIALOG_SETMENU(d, 5), 0u);  // any nonzero sets
    // Value 5 set the menu flag like 1 would. The language id is not among the flags.
    EXPECT_EQ(DLG_DIALOG_GETFLAGS(d), DLGF_QUIT | DLGF_MENU);
    // 0 clears only the quit bit, and the call still returns nonzero.
    EXPECT_NE(DLG_DIALOG_SETQUIT(d, 0), 0u);
    EXPECT_EQ(DLG_DIALOG_GETFLAGS(d), DLGF_MENU);
    EXPECT_EQ(DLG_DIALOG_GETLNGID(d), 0x0419u);
    EXPECT_EQ(DLG_DIALOG_GETMNUFONT(d), reinterpret_cast<HFONT>(0x1111));
    EXPECT_EQ(DLG_DIALOG_GETCAPFONT(d), reinterpret_cast<HFONT>(0x2222));
    EXPECT_EQ(DLG_DIALOG_GETMNUHGT(d), 19u);
    EXPECT_EQ(DLG_DIALOG_GETMNUSPCL(d), 4u);
    r->menu_font = nullptr;
    r->caption_font = nullptr;

    // A window without record: every setter does nothing, every getter says 0.
    for (HWND w : {plain, static_cast<HWND>(nullptr)}) {
        EXPECT_EQ(DLG_DIALOG_SETUSERDATA(w, 1), 0u);
        EXPECT_EQ(DLG_DIALOG_GETUSERDATA(w), 0u);
        EXPECT_EQ(DLG_DIALOG_SETLNGID(w, 1), 0u);
        EXPECT_EQ(DLG_DIALOG_GETLNGID(w), 0u);
        EXPECT_EQ(DLG_DIALOG_SETQUIT(w, 1), 0u);
        EXPECT_EQ(DLG_DIALOG_SETMENU(w, 1), 0u);
        EXPECT_EQ(DLG_DIALOG_GETFLAGS(w), 0u);
        EXPECT_EQ(DLG_DIALOG_SETBG(w, reinterpret_cast<HBITMAP>(0x1234)), nullptr);
        EXPECT_EQ(DLG_DIALOG_GETCAPFONT(w), nullptr);
        EXPECT_EQ(DLG_DIALOG_GETMNUFONT(w), nullptr);
        EXPECT_EQ(DLG_DIALOG_GETMNUHGT(w), 0u);
        EXPECT_EQ(DLG_DIALOG_GETMNUSPCL(w), 0u);
    }
    // A property value below 0x10000 is no record.
    SetPropA(plain, DLG_PROP_NAME, reinterpret_cast<HANDLE>(0x8000));
    EXPECT_EQ(DLG_DIALOG_SETUSERDATA(plain, 1), 0u);
    // The property is removed before DestroyWindow.
    RemovePropA(plain, DLG_PROP_NAME);
    DestroyWindow(plain);
    DestroyWindow(d);
}

TEST(DlgRecord, DestroyReleasesWhatTheRecordOwns) {
    HWND d = make_dialog({}, nullptr);
    ASSERT_TRUE(d);
    DLG_RECORD* r = dialog_record(d);
    ASSERT_TRUE(r);
    HFONT menu = CreateFontA(12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HFONT caption = CreateFontA(14, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HWND tooltip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, d, nullptr, nullptr, nullptr);
    ASSERT_TRUE(menu && caption && tooltip);
    r->menu_font = menu;
    r->caption_font = caption;
    r->tooltip = tooltip;
    static const wchar_t text[] = L"caption";
    // The size field is set before UNI_ANALYZETEXT fills the layout kept in the record.
    r->caption_layout.size = UNI_TEXTINFO_SIZE;
    // 7 is the length of "caption" without the terminator.
    ASSERT_EQ(UNI_ANALYZETEXT(0, caption, text, 7, &r->caption_layout), 0u);
    // With the quit flag set, destroy posts WM_QUIT.
    DLG_DIALOG_SETQUIT(d, 1);
    DestroyWindow(d);
    EXPECT_EQ(GetObjectType(menu), 0u);
    EXPECT_EQ(GetObjectType(caption), 0u);
    EXPECT_FALSE(IsWindow(tooltip));
    EXPECT_EQ(GetPropA(d, DLG_PROP_NAME), nullptr);
    // The quit flag posts the quit message with exit code 0.
    MSG m;
    // PM_REMOVE takes the WM_QUIT out so it cannot end a later message loop.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, 0u);
    // Without it, no quit message.
    d = make_dialog({}, nullptr);
    DestroyWindow(d);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

uint32_t g_init_ran;
uint32_t VZ_CALL init_without_record(HWND w, UINT, WPARAM, LPARAM) {
    // 1 + 0 when the call finds no record, so 1 shows the handler ran and the setter did nothing.
    g_init_ran = 1 + DLG_DIALOG_SETUSERDATA(w, 5);
    return 0;
}

TEST(DlgRecord, DialogWithoutRecordStillRuns) {
    const DLG_MSG_ENTRY table[] = {{WM_INITDIALOG, 0, init_without_record}, {0, 0, nullptr}};
    g_init_ran = 0;
    // The refused allocation leaves the dialog without a record. The flag is cleared right after
    // creation.
    vz::dlg::g_refuse_allocs = 1;
    HWND d = make_dialog({{"Edit", WS_BORDER, 10, 4, 4, 60, 12}}, table);
    vz::dlg::g_refuse_allocs = 0;
    ASSERT_TRUE(d);
    EXPECT_EQ(g_init_ran, 1u);  // the application's handler ran; the attribute call did nothing
    EXPECT_EQ(GetPropA(d, DLG_PROP_NAME), nullptr);
    EXPECT_EQ(DLG_DIALOG_SETBG(d, reinterpret_cast<HBITMAP>(0x4444)), nullptr);
    EXPECT_EQ(DLG_DIALOG_GETFLAGS(d), 0u);
    // Controls cannot be subclassed without the dialog's record: nothing done.
    DLG_CTRL_ENTRY controls[] = {{10, 0, reinterpret_cast<HWND>(0x55)}, {0, 0, nullptr}};
    EXPECT_EQ(DLG_CTRL_INIT(d, controls), 0u);
    EXPECT_EQ(controls[0].window, reinterpret_cast<HWND>(0x55));
    // Messages still flow through the default handlers.
    SendMessageA(d, WM_ERASEBKGND, 0, 0);
    SendMessageA(d, WM_SYSCOLORCHANGE, 0, 0);
    // DestroyWindow succeeding shows the dialog still works after both default handlers ran.
    EXPECT_TRUE(DestroyWindow(d));
}

// ---- the default handlers ------------------------------------------------------

// A 32-bit top-down DIB section filled with one colour (0x00RRGGBB).
using vztest::solid_dib;

TEST(DlgHandlers, BackgroundBitmapErasesAndHidesTheMessage) {
    const DLG_MSG_ENTRY table[] = {{WM_ERASEBKGND, 0, recorder<2>}, {0, 0, nullptr}};
    HWND d = make_dialog({}, table);
    ASSERT_TRUE(d);
    // The target is white and larger than both bitmaps, so pixels outside the painted area stay
    // white.
    HBITMAP first = solid_dib(8, 8, 0x00112233);
    HBITMAP second = solid_dib(20, 10, 0x00C08040);
    uint32_t* pixels = nullptr;
    HBITMAP target = solid_dib(40, 30, 0x00FFFFFF, &pixels);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target);

    EXPECT_EQ(DLG_DIALOG_SETBG(d, first), nullptr);
    // Each call returns the bitmap set before it.
    EXPECT_EQ(DLG_DIALOG_SETBG(d, second), first);  // the previous bitmap comes back
    EXPECT_TRUE(DLG_DIALOG_GETFLAGS(d) & DLGF_BKGND);
    calls().clear();
    g_results[2] = 0;
    // Returns 1, so the background counts as erased.
    EXPECT_EQ(SendMessageA(d, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    // Flushes queued GDI drawing before the DIB's pixels are read directly.
    GdiFlush();
    EXPECT_TRUE(calls().empty());  // hidden from the application
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x00C08040u);             // unscaled at the client origin
    // Row 9, column 19 is the last pixel of the 20x10 bitmap.
    EXPECT_EQ(pixels[9 * 40 + 19] & 0xFFFFFF, 0x00C08040u);
    EXPECT_EQ(pixels[9 * 40 + 20] & 0xFFFFFF, 0x00FFFFFFu);   // not stretched to the client
    EXPECT_EQ(pixels[10 * 40] & 0xFFFFFF, 0x00FFFFFFu);

    // 0 turns the bitmap background off and returns the bitmap set before.
    EXPECT_EQ(DLG_DIALOG_SETBG(d, nullptr), second);
    EXPECT_FALSE(DLG_DIALOG_GETFLAGS(d) & DLGF_BKGND);
    // With the bitmap off, WM_ERASEBKGND reaches the application again.
    SendMessageA(d, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].message, UINT(WM_ERASEBKGND));

    DestroyWindow(d);
    // The caller keeps its bitmaps.
    EXPECT_EQ(GetObjectType(first), DWORD(OBJ_BITMAP));
    EXPECT_EQ(GetObjectType(second), DWORD(OBJ_BITMAP));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
    DeleteObject(second);
    DeleteObject(first);
}

int g_syscolor_seen;
WNDPROC g_static_proc;
// Subclass procedure for all three statics. Since they share the STATIC class, chaining to the
// procedure saved from inner works for each.
LRESULT CALLBACK count_syscolor(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_SYSCOLORCHANGE && wp == 0 && lp == 0) ++g_syscolor_seen;
    return CallWindowProcA(g_static_proc, w, m, wp, lp);
}

TEST(DlgHandlers, SystemColourChangeReachesEveryDescendant) {
    const DLG_MSG_ENTRY table[] = {{WM_SYSCOLORCHANGE, 0, recorder<2>}, {0, 0, nullptr}};
    HWND d = make_dialog({{"Static", 0, 10, 4, 4, 60, 40}, {"Static", 0, 11, 4, 50, 60, 12}}, table);
    ASSERT_TRUE(d);
    HWND outer = GetDlgItem(d, 10);
    // Inner is a child of outer, not of the dialog. Reaching it shows the message goes to all
    // descendants, not only direct children.
    HWND inner = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, outer, nullptr, nullptr, nullptr);
    g_static_proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(inner, GWLP_WNDPROC));
    for (HWND w : {outer, GetDlgItem(d, 11), inner})
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(count_syscolor));
    g_syscolor_seen = 0;
    calls().clear();
    g_results[2] = 0;
    SendMessageA(d, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(g_syscolor_seen, 3);     // both children and the grandchild
    EXPECT_EQ(calls().size(), 1u);     // and the application still sees it
    DestroyWindow(d);
}

TEST(DlgHandlers, NonClientMetricsChangeRebuildsTheFonts) {
    const DLG_MSG_ENTRY table[] = {{WM_SETTINGCHANGE, 0, recorder<2>}, {0, 0, nullptr}};
    HWND d = make_dialog({}, table);
    ASSERT_TRUE(d);
    ASSERT_EQ(DLG_DIALOG_GETCAPFONT(d), nullptr);
    calls().clear();
    g_results[2] = 0;
    // Any setting other than non-client metrics is ignored and not passed on.
    SendMessageA(d, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    EXPECT_EQ(DLG_DIALOG_GETCAPFONT(d), nullptr);  // other changes: nothing, and hidden
    EXPECT_TRUE(calls().empty());
    SendMessageA(d, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    EXPECT_EQ(GetObjectType(DLG_DIALOG_GETCAPFONT(d)), DWORD(OBJ_FONT));
    EXPECT_EQ(GetObjectType(DLG_DIALOG_GETMNUFONT(d)), DWORD(OBJ_FONT));
    // The menu item height is at least 18 after the rebuild.
    EXPECT_GE(DLG_DIALOG_GETMNUHGT(d), 18u);
    EXPECT_EQ(calls().size(), 1u);  // and the application sees it
    DestroyWindow(d);
}

// ---- the dialog runner ---------------------------------------------------------

int32_t g_quit_code;  // posted by the application's WM_DESTROY handler, -1: none
// Sets the quit flag and posts WM_CLOSE, which is handled once the runner's loop starts.
uint32_t VZ_CALL runner_init(HWND w, UINT, WPARAM, LPARAM) {
    DLG_DIALOG_SETQUIT(w, 1);
    PostMessageA(w, WM_CLOSE, 0, 0);
    return 0;
}
int g_focus_at_close;
// Records which control had focus, destroys the dialog, and returns 1 as handled.
uint32_t VZ_CALL runner_close(HWND w, UINT, WPARAM, LPARAM) {
    g_focus_at_close = GetDlgCtrlID(GetFocus());
    DestroyWindow(w);
    return 1;
}
uint32_t VZ_CALL runner_destroy(HWND, UINT, WPARAM, LPARAM) {
    // When it posts a code, the test expects that code, not the 0 from the quit flag.
    if (g_quit_code >= 0) PostQuitMessage(g_quit_code);
    return 0;
}
const DLG_MSG_ENTRY kRunnerTable[] = {
    {WM_INITDIALOG, 0, runner_init},
    {WM_CLOSE, 0, runner_close},
    {WM_DESTROY, 0, runner_destroy},
    {0, 0, nullptr},
};

// Ends any loop that a fault in the engine would leave running.
void CALLBACK watchdog(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0x0DEAD); }

TEST(DlgDialogDo, PostedCloseEndsTheLoopWithItsExitCode) {
    std::vector<uint16_t> t = dialog_template({{"Edit", WS_BORDER | WS_TABSTOP, 10, 4, 4, 60, 12}});
    // A 10-second thread timer. If the loop never ends, watchdog posts a quit so the test cannot
    // hang.
    UINT_PTR dog = SetTimer(nullptr, 0, 10000, watchdog);
    for (int32_t code : {-1, 0, 42}) {
        SCOPED_TRACE(code);
        g_quit_code = code;
        g_table = kRunnerTable;
        // -1: the handler posts nothing, so 0 from the quit flag; 0 gives 0; 42 gives 42.
        int32_t expected = code < 0 ? 0 : code;  // the quit flag alone posts exit code 0
        EXPECT_EQ(DLG_DIALOG_DO(GetModuleHandleA(nullptr), nullptr, t.data(), dialog_proc, 0, nullptr), expected);
    }
    KillTimer(nullptr, dog);
}

TEST(DlgDialogDo, DialogThatCannotBeMadeGivesMinusOne) {
    g_table = kRunnerTable;
    HINSTANCE self = GetModuleHandleA(nullptr);
    // A missing resource id and an unreadable template both give -1, and no WM_QUIT is left
    // behind.
    EXPECT_EQ(DLG_DIALOG_DO(self, nullptr, MAKEINTRESOURCEA(4321), dialog_proc, 0, nullptr), -1);
    EXPECT_EQ(DLG_DIALOG_DO(self, nullptr, vztest::unreadable_address(), dialog_proc, 0, nullptr), -1);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// Template 20000 of the library's resources, run from the resource module.
HWND g_resource_dialog;
// Class names of controls 1 to 3, read during WM_INITDIALOG.
char g_classes[3][32];
// Records the dialog and the control classes, then closes through runner_init.
uint32_t VZ_CALL resource_init(HWND w, UINT, WPARAM, LPARAM) {
    g_resource_dialog = w;
    for (int id = 1; id <= 3; ++id) GetClassNameA(GetDlgItem(w, id), g_classes[id - 1], sizeof g_classes[0]);
    return runner_init(w, 0, 0, 0);
}

TEST(DlgDialogDo, RunsTemplate20000FromTheResourceModule) {
    // Loaded as a data file, so only its resources are used.
    HMODULE library = LoadLibraryExA((vztest::build_dir() + "VEZARE.DLL").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(library);
    const DLG_MSG_ENTRY table[] = {
        {WM_INITDIALOG, 0, resource_init}, {WM_CLOSE, 0, runner_close}, {0, 0, nullptr}};
    g_table = table;
    g_resource_dialog = nullptr;
    memset(g_classes, 0, sizeof g_classes);
    UINT_PTR dog = SetTimer(nullptr, 0, 10000, watchdog);
    // 0 comes from the quit flag set in runner_init.
    EXPECT_EQ(DLG_DIALOG_DO(library, nullptr, MAKEINTRESOURCEA(20000), dialog_proc, 0, nullptr), 0);
    KillTimer(nullptr, dog);
    EXPECT_TRUE(g_resource_dialog);
    EXPECT_FALSE(IsWindow(g_resource_dialog));
    EXPECT_STREQ(g_classes[0], ODC_CLASS_LABEL);
    EXPECT_STREQ(g_classes[1], ODC_CLASS_BUTTON);
    EXPECT_STREQ(g_classes[2], ODC_CLASS_BUTTON);
    FreeLibrary(library);
}

// Accelerators come before the dialog's own keys: Tab is both an accelerator
// (command 900) and the dialog's focus key.
std::vector<uint16_t> g_commands;
uint32_t VZ_CALL accel_init(HWND w, UINT, WPARAM, LPARAM) {
    DLG_DIALOG_SETQUIT(w, 1);
    SetFocus(GetDlgItem(w, 10));
    PostMessageA(GetDlgItem(w, 10), WM_KEYDOWN, VK_TAB, 0x000F0001);
    PostMessageA(GetDlgItem(w, 10), WM_KEYDOWN, VK_F5, 0x003F0001);
    PostMessageA(w, WM_CLOSE, 0, 0);
    return 1;  // focus set here
}
uint32_t VZ_CALL accel_command(HWND w, UINT, WPARAM wp, LPARAM) {
    g_commands.push_back(LOWORD(wp));
    return 1;
}

TEST(DlgDialogDo, AcceleratorsComeBeforeDialogKeys) {
    std::vector<uint16_t> t = dialog_template({{"Edit", WS_BORDER | WS_TABSTOP, 10, 4, 4, 60, 12},
                                               {"Edit", WS_BORDER | WS_TABSTOP, 11, 4, 20, 60, 12}});
    // Tab maps to command 900 and F5 to 901.
    ACCEL keys[] = {{FVIRTKEY, VK_TAB, 900}, {FVIRTKEY, VK_F5, 901}};
    HACCEL table = CreateAcceleratorTableA(keys, 2);
    // DLG_ANY_CODE matches the command id whatever the notification code is.
    const DLG_MSG_ENTRY app[] = {{WM_INITDIALOG, 0, accel_init},
                                 {WM_COMMAND, DLG_SELECTOR(900, DLG_ANY_CODE), accel_command},
                                 {WM_COMMAND, DLG_SELECTOR(901, DLG_ANY_CODE), accel_command},
                                 {WM_CLOSE, 0, runner_close},
                                 {0, 0, nullptr}};
    UINT_PTR dog = SetTimer(nullptr, 0, 10000, watchdog);
    for (bool with_table : {true, false}) {
        SCOPED_TRACE(with_table);
        g_table = app;
        g_commands.clear();
        // The accelerator table is the last argument; null runs the loop without one.
        EXPECT_EQ(DLG_DIALOG_DO(GetModuleHandleA(nullptr), nullptr, t.data(), dialog_proc, 0,
                                with_table ? table : nullptr),
                  0);
        if (with_table) {
            // Tab became command 900 and did not move the focus.
            EXPECT_EQ(g_commands, (std::vector<uint16_t>{900, 901}));
            EXPECT_EQ(g_focus_at_close, 10);
        } else {
            EXPECT_TRUE(g_commands.empty());
            EXPECT_EQ(g_focus_at_close, 11);  // the dialog's own Tab handling
        }
    }
    KillTimer(nullptr, dog);
    DestroyAcceleratorTable(table);
}

}  // namespace
