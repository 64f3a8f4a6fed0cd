// The helpers inside a dialog run by the engine: the tooltip the dialog
// record owns and relays to, and the toolbar's tip requests answered through
// the result slot in the dialog's language.
#include <string>

#include "dlgbars_support.h"

using namespace bartest;

namespace {

const uint16_t kButton = 11, kToolbar = 12, kTimer = 1;
const int kOpenCommand = 301;

// What the dialog saw, for the test to check after the run.
struct Seen {
    HWND dialog, tooltip, toolbar;
    DLG_RECORD* record;
    HWND record_tooltip, control_tooltip;
    LRESULT notify_result, dispinfo_answered;
    std::wstring dispinfo_text;
    std::string expected_text;
    bool tooltip_alive_in_destroy;
} g_seen;

HMODULE g_library;
std::vector<uint16_t> g_tip;
const uint16_t* g_tip_address;

uint32_t VZ_CALL on_init(HWND dialog, UINT, WPARAM, LPARAM) {
    g_seen.dialog = dialog;
    DLG_DIALOG_SETQUIT(dialog, 1);
    DLG_DIALOG_SETLNGID(dialog, 0x0407);
    static const DLG_TIP_ENTRY table[] = {{kButton, nullptr, &g_tip_address}, {0, nullptr, nullptr}};
    g_seen.tooltip = DLG_DIALOG_SETTOOLTIP(dialog, table);
    static DLG_CTRL_ENTRY controls[] = {{kButton, 0, nullptr}, {0, 0, nullptr}};
    DLG_CTRL_INIT(dialog, controls);
    g_seen.record = static_cast<DLG_RECORD*>(GetPropA(dialog, DLG_PROP_NAME));
    g_seen.record_tooltip = g_seen.record ? g_seen.record->tooltip : nullptr;
    const auto* control = static_cast<const DLG_CTRL_RECORD*>(GetPropA(GetDlgItem(dialog, kButton), DLG_PROP_NAME));
    g_seen.control_tooltip = control ? control->tooltip : nullptr;

    g_seen.toolbar = GetDlgItem(dialog, kToolbar);
    SendMessageW(g_seen.toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBBUTTON b = {};
    b.idCommand = kOpenCommand;
    b.fsState = TBSTATE_ENABLED;
    b.dwData = RSC_STR_ERROR;  // a string of the library's table
    DLG_TBAR_ADDBUTTONS(g_seen.toolbar, 1, &b);
    SetTimer(dialog, kTimer, 10, nullptr);
    return 1;
}

uint32_t VZ_CALL on_notify(HWND dialog, UINT, WPARAM, LPARAM lp) {
    return DLG_TBAR_NOTIFY(dialog, g_library, reinterpret_cast<NMHDR*>(lp));
}

// Asks the toolbar for a button's tip as its own tooltip would, then ends
// the run.
uint32_t VZ_CALL on_timer(HWND dialog, UINT, WPARAM, LPARAM) {
    KillTimer(dialog, kTimer);
    NMTTDISPINFOW info = {};
    info.hdr.hwndFrom = DLG_TBAR_GETTOOLTIPS(g_seen.toolbar);
    info.hdr.idFrom = kOpenCommand;
    info.hdr.code = UINT(TTN_GETDISPINFOW);
    info.lpszText = info.szText;  // as the tooltip sends it
    SendMessageW(g_seen.toolbar, WM_NOTIFY, kOpenCommand, reinterpret_cast<LPARAM>(&info));
    g_seen.dispinfo_answered = info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKW && info.lpszText[0];
    if (g_seen.dispinfo_answered) g_seen.dispinfo_text = info.lpszText;

    // A request sent straight to the dialog comes back through the result slot.
    char buffer[80] = {};
    NMTBGETINFOTIPA request = {};
    request.hdr.hwndFrom = g_seen.toolbar;
    request.hdr.idFrom = kToolbar;
    request.hdr.code = UINT(TBN_GETINFOTIPA);
    request.pszText = buffer;
    request.cchTextMax = sizeof buffer;
    request.lParam = RSC_STR_ERROR;
    g_seen.notify_result = SendMessageW(dialog, WM_NOTIFY, kToolbar, reinterpret_cast<LPARAM>(&request));
    g_seen.expected_text = buffer;
    DestroyWindow(dialog);
    return 1;
}

uint32_t VZ_CALL on_destroy(HWND, UINT, WPARAM, LPARAM) {
    // The engine's own handler ran first: the record and its tooltip are gone.
    g_seen.tooltip_alive_in_destroy = IsWindow(g_seen.tooltip) != 0;
    return 0;
}

const DLG_MSG_ENTRY kTable[] = {{WM_INITDIALOG, 0, on_init},
                                {WM_NOTIFY, 0, on_notify},
                                {WM_TIMER, 0, on_timer},
                                {WM_DESTROY, 0, on_destroy},
                                {0, 0, nullptr}};

INT_PTR CALLBACK engine_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DLG_PROC_DIALOG(w, m, wp, lp, kTable); }

}  // namespace

// Ends a run whose dialog never ends it itself.
static void CALLBACK end_a_stuck_run(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0xDEAD); }

TEST(BarsInEngineDialog, RecordOwnsTheTooltipAndTipRequestsUseTheDialogsLanguage) {
    g_library = LoadLibraryExA((vztest::build_dir() + "REDURU.EXE").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(g_library, nullptr);
    g_tip = counted(L"Count the lines");
    g_tip_address = g_tip.data();
    g_seen = {};
    const std::vector<uint16_t> t =
        dialog_template({{"BUTTON", BS_PUSHBUTTON, kButton, 4, 30, 50, 14},
                         {"ToolbarWindow32", TBSTYLE_TOOLTIPS | CCS_TOP, kToolbar, 0, 0, 200, 20}});
    // The run ends from its own timer; a thread timer ends a loop that a
    // dialog which never starts it would leave running (exit code 0xDEAD).
    const UINT_PTR dog = SetTimer(nullptr, 0, 10000, end_a_stuck_run);
    const int32_t exit_code = DLG_DIALOG_DO(GetModuleHandleW(nullptr), parent_window(), t.data(), engine_proc, 0, 0);
    KillTimer(nullptr, dog);
    EXPECT_EQ(exit_code, 0);

    ASSERT_NE(g_seen.tooltip, nullptr);
    EXPECT_NE(g_seen.record, nullptr);
    EXPECT_EQ(g_seen.record_tooltip, g_seen.tooltip);
    EXPECT_EQ(g_seen.control_tooltip, g_seen.tooltip);  // relayed to by the subclassed control
    EXPECT_FALSE(g_seen.tooltip_alive_in_destroy);
    EXPECT_FALSE(IsWindow(g_seen.tooltip));

    // The library's "Error" in German.
    char german[RSC_NARROW_ROOM + 2] = {};
    ASSERT_GT(RSC_LOAD_STRING(g_library, RSC_STR_ERROR, german, 0x0407), 0u);
    std::string want;
    for (const char* p = german; *p; ++p)
        if (*p != '&') want += *p;
    EXPECT_EQ(want, "Fehler");
    EXPECT_EQ(g_seen.notify_result, 1);
    EXPECT_EQ(g_seen.expected_text, want);
    // Through the toolbar itself: its tooltip's request became a tip request
    // to the dialog, which answered it.
    EXPECT_TRUE(g_seen.dispinfo_answered);
    std::wstring want_wide(want.begin(), want.end());
    EXPECT_EQ(g_seen.dispinfo_text, want_wide);
    FreeLibrary(g_library);
}
