// The file dialog and the folder picker, opened here and driven from a timer
// that the dialog's own modal loop runs; a watchdog closes anything left.
#include <gtest/gtest.h>
#include <vezare/vezare.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <shlobj.h>

#include <functional>
#include <string>
#include <thread>

#include "odc/odc_int.h"
#include "shl_support.h"
#include "sys/shl_int.h"
#include "vztest.h"

namespace {

// The library runs with VEZARE.DLL as its resource module, which carries the
// dialog template 20001.
[[maybe_unused]] testing::Environment* const kLibrary = vztest::keep_library_started(vztest::Resources::dll);

// Runs a step against the thread's top-level dialog once it is up (polled
// from a thread timer, which every modal loop dispatches); the watchdog
// cancels whatever is still open after its time-out.
class Driver {
public:
    using Step = std::function<void(HWND dialog)>;
    using Ready = std::function<bool(HWND dialog)>;
    explicit Driver(Step step, Ready ready = nullptr) : step_(std::move(step)), ready_(std::move(ready)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 100, on_timer);
        thread_ = GetCurrentThreadId();
    }
    ~Driver() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
        EXPECT_TRUE(ran_) << "the dialog never came up";
    }

private:
    static BOOL CALLBACK find_dialog(HWND w, LPARAM out) {
        char cls[16] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (strcmp(cls, "#32770") || !IsWindowVisible(w)) return TRUE;
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
    }
    static void CALLBACK on_timer(HWND, UINT, UINT_PTR, DWORD) {
        Driver* d = current_;
        if (!d || d->ran_) return;
        HWND dialog = nullptr;
        EnumThreadWindows(d->thread_, find_dialog, reinterpret_cast<LPARAM>(&dialog));
        // The dialog must have been up for a few ticks: it finishes setting
        // itself up after it shows.
        if (!dialog || ++d->seen_ < 3 || (d->ready_ && !d->ready_(dialog))) return;
        d->ran_ = true;
        d->step_(dialog);
    }
    static inline Driver* current_ = nullptr;
    Step step_;
    Ready ready_;
    UINT_PTR timer_;
    DWORD thread_;
    int seen_ = 0;
    bool ran_ = false;
    shltest::Watchdog watchdog_{60000};  // pickers come up slowly on a busy machine
};

// A counted wide string: the count of the units after it, terminator included.
std::wstring counted(const std::wstring& units) {
    std::wstring s(1, wchar_t(units.size() + 1));
    s += units;
    s += L'\0';
    return s;
}

// The text the owner-drawn label shows.
std::wstring label_text(HWND label) {
    auto* c = reinterpret_cast<ODC_CONTROL*>(GetWindowLongA(label, 4));
    if (!c || c->magic != ODC_MAGIC) return L"(no control)";
    auto& t = vz::odc::text_area(c);
    if (!t.lines || !t.line_count) return L"";
    uint32_t n = 0;
    const wchar_t* s = vz::odc::line_text(t.lines, t.line_count, 0, &n);
    return std::wstring(s, n);
}

// The template's child dialog inside the file dialog.
HWND template_child(HWND dialog) {
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char cls[16] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (!strcmp(cls, "#32770")) return w;
    }
    return nullptr;
}

void set_file_name(HWND dialog, const char* name) {
    for (int id : {1148, 1152})  // the name box (cmb13) or, in older dialogs, its edit (edt1)
        SendMessageA(dialog, CDM_SETCONTROLTEXT, id, reinterpret_cast<LPARAM>(name));
}

class Pickers : public testing::Test {
protected:
    void SetUp() override {
        dir = vztest::temp_dir() + "vz_pick_" + std::to_string(GetCurrentProcessId()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
        vztest::remove_tree(dir);
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
    }
    void TearDown() override { vztest::remove_tree(dir); }
    std::string dir;
};

struct Seen {
    std::wstring heading;
    bool type_box_visible = false, type_label_visible = false;
    bool centred = false;
};

void look(HWND dialog, Seen* seen) {
    if (HWND child = template_child(dialog)) seen->heading = label_text(GetDlgItem(child, 1));
    seen->type_box_visible = IsWindowVisible(GetDlgItem(dialog, 1136));
    seen->type_label_visible = IsWindowVisible(GetDlgItem(dialog, 1089));
    RECT r;
    GetWindowRect(dialog, &r);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    seen->centred = abs(cx - GetSystemMetrics(SM_CXSCREEN) / 2) <= 1 && abs(cy - GetSystemMetrics(SM_CYSCREEN) / 2) <= 1;
}

TEST_F(Pickers, SaveDialogTakesExtensionOfSelectedFilter) {
    const std::wstring filter = counted(std::wstring(L"Text files (*.txt)\0*.txt\0Log files\0*.log;*.old\0", 47));
    const std::wstring heading = counted(L"Where shall it go?");
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        char file[260] = "report";
        SHL_FILE_REQUEST request = {1, filter.c_str(), heading.c_str(), file, dir.c_str(), OFN_HIDEREADONLY, 0,
                                    nullptr, nullptr, nullptr, 0};
        Seen seen;
        uint32_t offset;
        {
            Driver driver([&](HWND dialog) {
                look(dialog, &seen);
                if (type == 1) {  // the second file type: its pattern's extension
                    HWND box = GetDlgItem(dialog, 1136);
                    SendMessageA(box, CB_SETCURSEL, 1, 0);
                    // What a choice with the mouse tells the dialog.
                    for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
                        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1136, code), reinterpret_cast<LPARAM>(box));
                }
                set_file_name(dialog, "report");
                PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            });
            offset = SHL_GET_OSFILE(nullptr, &request);
        }
        std::string expected = dir + (type ? "\\report.log" : "\\report.txt");
        EXPECT_EQ(lstrcmpiA(file, expected.c_str()), 0) << file;
        EXPECT_EQ(offset, dir.size() + 1);
        EXPECT_EQ(seen.heading, L"Where shall it go?");
        EXPECT_TRUE(seen.type_box_visible);
        EXPECT_TRUE(seen.type_label_visible);
        EXPECT_TRUE(seen.centred);
    }
}

TEST_F(Pickers, AllFilesPatternAddsNoExtension) {
    const std::wstring filter = counted(std::wstring(L"All files (*.*)\0*.*\0", 20));
    char file[260] = "";
    SHL_FILE_REQUEST request = {1, filter.c_str(), nullptr, file, dir.c_str(), 0, 0, nullptr, nullptr, nullptr, 0};
    uint32_t offset;
    {
        Driver driver([](HWND dialog) {
            set_file_name(dialog, "notes");
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        offset = SHL_GET_OSFILE(nullptr, &request);
    }
    EXPECT_EQ(lstrcmpiA(file, (dir + "\\notes").c_str()), 0) << file;
    EXPECT_EQ(offset, dir.size() + 1);
}

TEST_F(Pickers, OpenDialogWithoutFilterHidesTypeControlsAndAddsNoExtension) {
    std::string existing = dir + "\\plain";
    HANDLE h = CreateFileA(existing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    char file[260] = "";
    SHL_FILE_REQUEST request = {0, nullptr, nullptr, file, dir.c_str(), OFN_FILEMUSTEXIST, 0,
                                nullptr, nullptr, nullptr, 0};
    Seen seen;
    uint32_t offset;
    {
        Driver driver([&](HWND dialog) {
            look(dialog, &seen);
            set_file_name(dialog, "plain");
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        offset = SHL_GET_OSFILE(nullptr, &request);
    }
    EXPECT_EQ(lstrcmpiA(file, existing.c_str()), 0) << file;
    EXPECT_EQ(offset, dir.size() + 1);
    EXPECT_FALSE(seen.type_box_visible);
    EXPECT_FALSE(seen.type_label_visible);
    EXPECT_EQ(seen.heading, L"");
}

TEST_F(Pickers, CancelledDialogGivesZeroAndLeavesTheBuffer) {
    char file[260] = "untouched";
    // The caller's OFN_SHOWHELP is taken: the Help button shows.
    SHL_FILE_REQUEST request = {0, nullptr, nullptr, file, dir.c_str(), OFN_SHOWHELP, 0,
                                "C:\\help", "help.chm", "topic", 7};
    uint32_t offset;
    bool help = false;
    {
        Driver driver([&](HWND dialog) {
            help = IsWindowVisible(GetDlgItem(dialog, pshHelp));
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        offset = SHL_GET_OSFILE(nullptr, &request);
    }
    EXPECT_TRUE(help);
    EXPECT_EQ(offset, 0u);
    EXPECT_STREQ(file, "untouched");
    EXPECT_EQ(SHL_GET_OSFILE(nullptr, reinterpret_cast<const SHL_FILE_REQUEST*>(0x40)), 0u);
    SHL_FILE_REQUEST no_file = {0, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, 0};
    EXPECT_EQ(SHL_GET_OSFILE(nullptr, &no_file), 0u);
}

TEST_F(Pickers, DialogsLeaveNoObjectsBehind) {
    const std::wstring heading = counted(L"Counted");
    char file[260] = "";
    SHL_FILE_REQUEST request = {0, nullptr, heading.c_str(), file, dir.c_str(), 0, 0, nullptr, nullptr, nullptr, 0};
    auto cycle = [&] {
        Driver driver([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_EQ(SHL_GET_OSFILE(nullptr, &request), 0u);
    };
    // The first dialogs load what the platform keeps for later ones.
    for (int i = 0; i < 2; ++i) cycle();
    const uint32_t gdi = vztest::gdi_object_count(), handles = vztest::handle_count();
    constexpr int kDialogs = 12;
    for (int i = 0; i < kDialogs; ++i) cycle();
    // A closed dialog's helper threads may still be ending on a busy machine:
    // give their handles up to two seconds to go before counting.
    for (int wait = 0; wait < 40 && (vztest::handle_count() != handles || vztest::gdi_object_count() != gdi); ++wait)
        Sleep(50);
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
    // Wine's shell opens one handle of its own on a later dialog now and then
    // (seen in fresh prefixes under load) and keeps it; what a dialog leaked
    // would come back once per dialog.
    EXPECT_LT(int32_t(vztest::handle_count() - handles), kDialogs / 2);
}

TEST(ShlFilter, PairsAreKeptWholeAndExtensionsComeFromPatterns) {
    // 20 pairs of 20 bytes do not fit 260: only whole pairs are kept.
    std::wstring units;
    for (int i = 0; i < 20; ++i) {  // "Type A files", "*.tax": 19 bytes a pair
        units += L"Type ";
        units += wchar_t(L'A' + i);
        units += L" files";
        units += L'\0';
        units += L"*.t";
        units += wchar_t(L'a' + i);
        units += L'x';
        units += L'\0';
    }
    char out[vz::kShlFilterBytes + 8];
    memset(out, '#', sizeof out);
    uint32_t pairs = vz::shl_convert_filter(units.c_str(), uint32_t(units.size() + 1), CP_ACP, out);
    EXPECT_EQ(pairs, 13u);  // 13 x 19 bytes + the final zero
    EXPECT_STREQ(vz::shl_filter_pattern(out, 13), "*.tmx");
    EXPECT_EQ(vz::shl_filter_pattern(out, 14), nullptr);
    const char* end = vz::shl_filter_pattern(out, 13) + 6;
    EXPECT_EQ(end[0], 0);  // two zeros end the list
    EXPECT_EQ(out[vz::kShlFilterBytes], '#');

    static const struct {
        const char* pattern;
        const char* ext;
    } cases[] = {{"*.txt", "txt"}, {"*.*", ""}, {"*.c;*.h", "c"}, {"*.markdown", "markdown"},
                 {"report", ""}, {"a.b*.jpeg", "jpeg"}, {"*.t-x", "t"}};
    for (const auto& c : cases) {
        char ext[vz::kShlExtChars + 1];
        vz::shl_pattern_ext(c.pattern, ext);
        EXPECT_STREQ(ext, c.ext) << c.pattern;
    }
}

// ---- the folder picker ----------------------------------------------------

// Ready once the picker shows folder as its status text: it has moved there.
std::string g_last_status;  // for the failure message
Driver::Ready at_folder(const std::string& folder) {
    return [folder](HWND dialog) {
        char status[MAX_PATH] = {};
        GetDlgItemTextA(dialog, 14147, status, MAX_PATH);
        g_last_status = status;
        return lstrcmpiA(status, folder.c_str()) == 0;
    };
}

TEST_F(Pickers, FolderPickerReturnsTheInitialFolder) {
    char path[260] = "";
    uint32_t r;
    {
        Driver driver([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); }, at_folder(dir));
        r = SHL_GETDIR(nullptr, "Pick one", path, dir.c_str());
    }
    EXPECT_EQ(r, 0u) << "the picker showed " << g_last_status;
    EXPECT_EQ(lstrcmpiA(path, dir.c_str()), 0) << path;
    {
        Driver driver([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_EQ(SHL_GETDIR(nullptr, nullptr, path, dir.c_str()), 1u);
    }
    EXPECT_EQ(SHL_GETDIR(nullptr, nullptr, reinterpret_cast<char*>(0x30), nullptr), 1u);
}

// Clicks Yes in every dialog box that comes up.
LRESULT CALLBACK answer_yes(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE) {
        char cls[16] = {};
        GetClassNameA(reinterpret_cast<HWND>(wparam), cls, sizeof cls);
        if (!strcmp(cls, "#32770")) PostMessageA(reinterpret_cast<HWND>(wparam), WM_COMMAND, IDYES, 0);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// The extended picker is the one shells before version 5 get; called directly
// here, its buttons make a folder below the selection and delete it again.
TEST_F(Pickers, ExtendedPickerMakesAndDeletesFolders) {
    std::string made = dir + "\\Fresh";
    bool toolbar = false, created = false, deleted = false;
    char selected[260] = {};
    char path[260] = "";
    uint32_t r;
    {
        Driver driver([&](HWND dialog) {
            HWND bar = GetDlgItem(dialog, vz::kShlToolbarId);
            toolbar = bar && SendMessageA(bar, TB_BUTTONCOUNT, 0, 0) == 2;
            SetDlgItemTextA(dialog, 14148, "Fresh");
            SendMessageA(dialog, WM_COMMAND, vz::kShlCmdNewFolder, 0);
            created = GetFileAttributesA(made.c_str()) == FILE_ATTRIBUTE_DIRECTORY;
            HWND tree = GetDlgItem(dialog, 14145);
            TVITEMA item = {};
            item.mask = TVIF_TEXT;
            item.hItem = TreeView_GetSelection(tree);
            item.pszText = selected;
            item.cchTextMax = sizeof selected;
            SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
            // The shell asks before it deletes to the recycle bin: yes.
            HHOOK hook = SetWindowsHookExA(WH_CBT, answer_yes, nullptr, GetCurrentThreadId());
            SendMessageA(dialog, WM_COMMAND, vz::kShlCmdDelete, 0);
            UnhookWindowsHookEx(hook);
            deleted = GetFileAttributesA(made.c_str()) == INVALID_FILE_ATTRIBUTES;
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        }, at_folder(dir));
        r = vz::shl_browse(nullptr, "Folders", path, dir.c_str(), true);
    }
    EXPECT_TRUE(toolbar);
    EXPECT_TRUE(created);
    EXPECT_STREQ(selected, "Fresh");
    EXPECT_TRUE(deleted);
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(lstrcmpiA(path, dir.c_str()), 0) << path;
}

}  // namespace
