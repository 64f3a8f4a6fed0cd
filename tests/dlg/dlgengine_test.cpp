// Dialog engine: dispatch through the default and application tables, the
// selector rules, plain windows over DLG_PROC_WINDOW, start-up.
#include "dlgengine_support.h"

#include <commctrl.h>

using namespace dlgtest;

namespace {

using vz::dlg::selector_matches;

TEST(DlgSelector, MatchesIdAndCodeWithWildcards) {
    static const struct {
        uint32_t selector;
        WPARAM wparam;
        bool match;
    } cases[] = {
        {0, MAKEWPARAM(1, 0), true},             // 0: every parameter
        {0, MAKEWPARAM(77, 1234), true},
        {0xFFFF0001u, MAKEWPARAM(1, 0), true},   // id 1, any code
        {0xFFFF0001u, MAKEWPARAM(1, 0x300), true},
        {0xFFFF0001u, MAKEWPARAM(2, 0x300), false},
        {0x00000001u, MAKEWPARAM(1, 0), true},   // id 1, code 0 only
        {0x00000001u, MAKEWPARAM(1, 5), false},
        {0x00050001u, MAKEWPARAM(1, 5), true},   // id 1, code 5
        {0x00050001u, MAKEWPARAM(1, 6), false},
        {0x00050001u, MAKEWPARAM(2, 5), false},  // another id, same code
        {0x0000FFFFu, MAKEWPARAM(0xFFFF, 0), true},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(selector_matches(cases[i].selector, cases[i].wparam), cases[i].match);
    }
}

// Default rows: handler 0 and 1; application rows: handlers 2 to 5.
const DLG_DEFAULT_ENTRY kDefaults[] = {
    {WM_USER + 1, recorder<0>},
    {WM_USER + 1, recorder<1>},  // never reached: only the first row for a message runs
    {WM_USER + 2, recorder<0>},
    {0, nullptr},
};
const DLG_MSG_ENTRY kApp[] = {
    {WM_COMMAND, 0x00000001u, recorder<2>},
    {WM_COMMAND, 0xFFFF0001u, recorder<3>},
    {WM_COMMAND, 0, recorder<4>},
    {WM_USER + 1, 0, recorder<5>},
    {WM_USER + 2, 0, recorder<5>},
    {WM_USER + 3, 0, recorder<2>},
    {WM_USER + 3, 0, recorder<3>},  // never reached: the first match ends the walk
    {0, 0, nullptr},
};

TEST(DlgProc, DispatchTable) {
    static const struct {
        UINT message;
        WPARAM wparam;
        uint32_t results[6];  // of handlers 0 to 5
        std::vector<int> called;
        uint32_t result;
    } cases[] = {
        {WM_COMMAND, MAKEWPARAM(1, 0), {0, 0, 11, 12, 13, 0}, {2}, 11},
        {WM_COMMAND, MAKEWPARAM(1, BN_DOUBLECLICKED), {0, 0, 11, 12, 13, 0}, {3}, 12},
        {WM_COMMAND, MAKEWPARAM(9, 0), {0, 0, 11, 12, 13, 0}, {4}, 13},
        // The first matching application row decides, even with 0.
        {WM_COMMAND, MAKEWPARAM(1, 0), {0, 0, 0, 12, 13, 0}, {2}, 0},
        {WM_USER + 3, 0, {0, 0, 21, 22, 0, 0}, {2}, 21},
        // A default handler's nonzero result hides the message from the application.
        {WM_USER + 1, 0, {7, 8, 0, 0, 0, 9}, {0}, 7},
        // A zero result goes on to the application table.
        {WM_USER + 1, 0, {0, 8, 0, 0, 0, 9}, {0, 5}, 9},
        {WM_USER + 2, 4, {0, 0, 0, 0, 0, 3}, {0, 5}, 3},
        // No row at all.
        {WM_USER + 9, 0, {1, 1, 1, 1, 1, 1}, {}, 0},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        for (int h = 0; h < 6; ++h) g_results[h] = c.results[h];
        calls().clear();
        EXPECT_EQ(DLG_PROC(nullptr, c.message, c.wparam, 0, kDefaults, kApp), c.result);
        std::vector<int> called;
        for (const Call& k : calls()) {
            called.push_back(k.handler);
            EXPECT_EQ(k.message, c.message);
            EXPECT_EQ(k.wparam, c.wparam);
        }
        EXPECT_EQ(called, c.called);
    }
}

TEST(DlgProc, TablesBelowTheAddressLimitAreNone) {
    g_results[0] = 5;
    g_results[5] = 6;
    calls().clear();
    EXPECT_EQ(DLG_PROC(nullptr, WM_USER + 1, 0, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(DLG_PROC(nullptr, WM_USER + 1, 0, 0, reinterpret_cast<const DLG_DEFAULT_ENTRY*>(0x100), kApp), 6u);
    EXPECT_EQ(DLG_PROC(nullptr, WM_USER + 1, 0, 0, kDefaults, reinterpret_cast<const DLG_MSG_ENTRY*>(0xFFFF)), 5u);
    EXPECT_EQ(calls().size(), 2u);
}

// ---- plain windows ------------------------------------------------------------

const DLG_MSG_ENTRY* g_window_table;
LRESULT CALLBACK window_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DLG_PROC_WINDOW(w, m, wp, lp, g_window_table);
}

HWND make_window(const DLG_MSG_ENTRY* table, const char* title = "before") {
    g_window_table = table;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = window_proc;
    wc.cbWndExtra = 4;  // the result slot
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "dlgengine_window";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

uint32_t g_created_data;
uint32_t VZ_CALL on_create(HWND w, UINT, WPARAM, LPARAM) {
    g_created_data = DLG_DIALOG_SETUSERDATA(w, 0x5151);
    return 0;
}

TEST(DlgProcWindow, RecordFromCreationAndDefaultProcedureBehindZero) {
    // Creation itself needs the default procedure: WM_NCCREATE is in no table.
    const DLG_MSG_ENTRY table[] = {
        {WM_CREATE, 0, on_create},
        {WM_SETTEXT, 0, recorder<2>},
        {WM_SETTINGCHANGE, 0, recorder<3>},
        {0, 0, nullptr},
    };
    g_created_data = 0;
    HWND w = make_window(table);
    ASSERT_TRUE(w);
    EXPECT_EQ(g_created_data, 1u);  // the record already exists in the application's WM_CREATE
    EXPECT_EQ(DLG_DIALOG_GETUSERDATA(w), 0x5151u);

    // A handler that returns 0 lets DefWindowProcA run as well; nonzero stops it.
    calls().clear();
    g_results[2] = 0;
    SetWindowTextA(w, "after");
    char text[16] = {};
    GetWindowTextA(w, text, sizeof text);
    EXPECT_STREQ(text, "after");
    g_results[2] = 1;
    SetWindowTextA(w, "ignored");
    GetWindowTextA(w, text, sizeof text);
    EXPECT_STREQ(text, "after");
    EXPECT_EQ(calls().size(), 2u);

    // The result slot of a window is its first extra value.
    SetWindowLongA(w, 0, 77);
    DLG_PROC_RTN_CREATE(w, WM_CREATE, 0, 0);
    EXPECT_EQ(GetWindowLongA(w, 0), 0);

    // Setting changes other than the non-client metrics stop at the default
    // table; those reach the application.
    calls().clear();
    g_results[3] = 0;
    SendMessageA(w, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    EXPECT_TRUE(calls().empty());
    SendMessageA(w, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].handler, 3);
    DestroyWindow(w);
}

TEST(DlgInit, CommonControlsAndRichEditAreStarted) {
    // The library is started by the test environment: the extended classes are
    // registered and the rich-edit module stays loaded until shut-down.
    HMODULE richedit = GetModuleHandleA("RICHED20.DLL");
    if (!richedit) GTEST_SKIP() << "no rich-edit module on this system";
    WNDCLASSA wc;
    for (const char* cls : {WC_LISTVIEWA, WC_TREEVIEWA, "msctls_progress32", "msctls_updown32", "ComboBoxEx32"}) {
        SCOPED_TRACE(cls);
        EXPECT_TRUE(GetClassInfoA(nullptr, cls, &wc));
    }
    EXPECT_TRUE(GetClassInfoA(nullptr, "RichEdit20A", &wc));
    // A second start keeps the one module reference it holds.
    EXPECT_EQ(DLG_INIT(nullptr), richedit);
}

}  // namespace
