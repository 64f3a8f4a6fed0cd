// Shell services and temporary file names: folders, links written and read
// back, deletes checked on disk, programs started with and without waiting,
// and the temporary names.
#include <gtest/gtest.h>
#include <vezare/vezare.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>
#include <thread>

#include "shl_support.h"
#include "sys/shl_int.h"
#include "vztest.h"

namespace {

// Used to check results on disk: GetFileAttributesA fails for a missing file or folder, so the
// helper is true for any existing path of either kind.
bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Creates or truncates path and writes text without its terminator, so the default gives a
// one-byte file. ASSERT_NE in a void helper returns only from this helper, and the calling test
// goes on after a failed open.
void write_file(const std::string& path, const char* text = "x") {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD n;
    WriteFile(h, text, DWORD(strlen(text)), &n, nullptr);
    CloseHandle(h);
}

// Clicks Cancel in every dialog box the calling thread activates while it
// lives.
class DialogCloser {
public:
    // The hook is given no module and the current thread id, so it sees only windows activated on
    // the thread that builds the closer. hook_ is declared first, so the hook is in place before
    // the watchdog's timer starts.
    DialogCloser() : hook_(SetWindowsHookExA(WH_CBT, on_cbt, nullptr, GetCurrentThreadId())) {}
    // The destructor body unhooks first, and the watchdog member is destroyed afterwards, so its
    // time-out check runs with the hook already gone.
    ~DialogCloser() { UnhookWindowsHookEx(hook_); }

private:
    // HCBT_ACTIVATE comes just before a window is activated, with that window in wparam. Only the
    // dialog class "#32770" gets a Cancel. The message is posted rather than sent, so the dialog's
    // own message loop handles it after activation ends.
    static LRESULT CALLBACK on_cbt(int code, WPARAM wparam, LPARAM lparam) {
        if (code == HCBT_ACTIVATE) {
            // 32 characters hold "#32770" with room to spare; a longer class name is cut short and
            // cannot match.
            char cls[32] = {};
            GetClassNameA(reinterpret_cast<HWND>(wparam), cls, sizeof cls);
            if (!strcmp(cls, "#32770")) PostMessageA(reinterpret_cast<HWND>(wparam), WM_COMMAND, IDCANCEL, 0);
        }
        // Passing every event on keeps any other hooks on the thread working.
        return CallNextHookEx(nullptr, code, wparam, lparam);
    }
    HHOOK hook_;
    // If a dialog ignores the Cancel, the watchdog posts Cancel and Close after its time-out, and
    // the test then fails in the watchdog's destructor.
    shltest::Watchdog watchdog_;
};

// A scratch folder for one test, removed with everything in it.
class Scratch : public testing::Test {
protected:
    // The folder name holds the process id and the test's name, so parallel runs and different
    // tests get different folders. A leftover from an earlier run is removed first because
    // CreateDirectoryA fails on an existing folder.
    void SetUp() override {
        dir = vztest::temp_dir() + "vz_shl_" + std::to_string(GetCurrentProcessId()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
        vztest::remove_tree(dir);
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr)) << dir;
    }
    // gtest runs TearDown even after a failed test body, so the folder and everything written into
    // it are removed.
    void TearDown() override { vztest::remove_tree(dir); }
    std::string dir;
};

// ---- temporary names ---------------------------------------------------------

TEST(TempName, BuildsNameInFolderAndRefusesWhatDoesNotFit) {
    // Used only by the last case: "C:\" plus the remaining 247 'a's makes a 250-character folder.
    // Adding "\", "TMP", eight digits, "." and "txt" gives 266 characters, far beyond 260.
    const std::string f250(250, 'a');
    // Sizes count the terminator. "C:\Docs\TMP00C0FFEE.txt" has 23 characters, so 24 fits and 23
    // is refused. "markdown" needs 20 + 8 + 1 = 29, and an empty extension needs 21, which keeps
    // the dot.
    static const struct {
        const char* folder;
        uint32_t size;
        const char* ext;
        uint32_t result;
        const char* expected;
    } cases[] = {
        {"C:\\Docs", 260, "txt", 0, "C:\\Docs\\TMP00C0FFEE.txt"},
        {"C:\\Docs\\", 260, "txt", 0, "C:\\Docs\\TMP00C0FFEE.txt"},  // no second backslash
        {"C:\\Docs", 24, "txt", 0, "C:\\Docs\\TMP00C0FFEE.txt"},     // exactly fits
        {"C:\\Docs", 23, "txt", 111, nullptr},
        {"C:\\Docs", 28, "markdown", 111, nullptr},  // a long extension is counted
        {"C:\\Docs", 29, "markdown", 0, "C:\\Docs\\TMP00C0FFEE.markdown"},
        {"C:\\Docs", 21, "", 0, "C:\\Docs\\TMP00C0FFEE."},
        {nullptr, 260, "txt", 111, nullptr},  // a folder of 250 characters
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        // Filled with '#' to show which bytes the call wrote. After a refusal the first byte must
        // still be '#', and in every case nothing from index size onward may change.
        char out[300];
        memset(out, '#', sizeof out);
        // A null folder in the table selects the 250-character folder built above.
        std::string folder = c.folder ? c.folder : "C:\\" + f250.substr(3);
        // The number passed is written as eight upper-case hex digits with a leading zero,
        // 00C0FFEE, so the exact names can be spelled out in the table.
        ASSERT_EQ(vz::temp_name_in(folder.c_str(), out, c.size, c.ext, 0x00C0FFEE), c.result);
        if (c.expected) EXPECT_STREQ(out, c.expected);
        else EXPECT_EQ(out[0], '#');
        // Nothing past the size.
        for (size_t k = c.size; k < sizeof out; ++k) ASSERT_EQ(out[k], '#') << k;
    }
}

// Returns the folder from vz::shl_temp_folder with a trailing backslash added if it lacks one. The
// exports' names can then be compared against it as a plain prefix.
std::string temp_folder() {
    char f[MAX_PATH];
    EXPECT_EQ(vz::shl_temp_folder(f), 0u);
    std::string s = f;
    if (!s.empty() && s.back() != '\\') s += '\\';
    return s;
}

TEST(TempName, ExportNamesFileInDocumentsOrTemporaryFolder) {
    char out[MAX_PATH];
    ASSERT_EQ(LIB_TEMP_FILENAME(out, sizeof out, "log"), 0u);
    std::string s = out, folder = temp_folder();
    // The name must lie directly in that folder. The rest must be "TMP", eight hex digits and
    // ".log", which is 3 + 8 + 4 = 15 characters.
    ASSERT_EQ(s.substr(0, folder.size()), folder);
    std::string name = s.substr(folder.size());
    ASSERT_EQ(name.size(), 15u) << name;
    EXPECT_EQ(name.substr(0, 3), "TMP");
    EXPECT_EQ(name.substr(11), ".log");
    for (char c : name.substr(3, 8)) EXPECT_TRUE(isdigit(c) || (c >= 'A' && c <= 'F')) << name;
    // LIB_TEMP_FILENAME only builds a name. LIB_UNIQUE_FILENAME, tested below, creates the file.
    EXPECT_FALSE(exists(s));  // only a name

    memset(out, '#', sizeof out);
    // folder.size() + 14 has room for the 15-character name but not its terminator. The call is
    // refused with 111 and the buffer is not touched.
    EXPECT_EQ(LIB_TEMP_FILENAME(out, uint32_t(folder.size() + 14), "log"), 111u);
    EXPECT_EQ(out[0], '#');
    // A null extension and the low bogus pointer 8 give 87. An unreadable extension gives a code
    // of its own, VZ_E_FAULT.
    EXPECT_EQ(LIB_TEMP_FILENAME(out, sizeof out, nullptr), 87u);
    EXPECT_EQ(LIB_TEMP_FILENAME(reinterpret_cast<char*>(8), 260, "txt"), 87u);
    EXPECT_EQ(LIB_TEMP_FILENAME(out, sizeof out, static_cast<const char*>(vztest::unreadable_address())),
              VZ_E_FAULT);
}

// The files of a folder whose names start with prefix.
int count_files(const std::string& folder, const std::string& prefix) {
    WIN32_FIND_DATAA f;
    // folder must end with a backslash, as temp_folder's result does. The count is zero when
    // nothing matches, because FindFirstFileA then fails.
    HANDLE h = FindFirstFileA((folder + prefix + "*").c_str(), &f);
    int n = 0;
    if (h == INVALID_HANDLE_VALUE) return 0;
    do ++n;
    while (FindNextFileA(h, &f));
    FindClose(h);
    return n;
}

// Only the first three characters of the prefix "VZQueue" appear in the name made. Files starting
// with "VZQ" are counted before and after each call, so leftovers from other runs do not matter.
TEST(TempName, UniqueNameMakesFileOrLeavesNothingWhenTooSmall) {
    std::string folder = temp_folder();
    int before = count_files(folder, "VZQ");
    char out[MAX_PATH];
    ASSERT_EQ(LIB_UNIQUE_FILENAME(out, sizeof out, "VZQueue"), 0u);
    std::string made = out;
    EXPECT_EQ(made.substr(0, folder.size() + 3), folder + "VZQ");  // three characters of the prefix
    EXPECT_TRUE(exists(made));
    // before + 1 shows that exactly one file was created by the call.
    EXPECT_EQ(count_files(folder, "VZQ"), before + 1);
    DeleteFileA(made.c_str());

    char small[300];
    memset(small, '#', sizeof small);
    // made.size() leaves no room for the terminator of a name that long, so the call is refused.
    // The buffer stays all '#', and the count back at before shows that any file made during the
    // attempt was deleted again.
    EXPECT_EQ(LIB_UNIQUE_FILENAME(small, uint32_t(made.size()), "VZQ"), 111u);
    for (char c : small) ASSERT_EQ(c, '#');
    EXPECT_EQ(count_files(folder, "VZQ"), before);  // the file made was removed
    // A null prefix and the bogus output pointer 100 are both refused with 87.
    EXPECT_EQ(LIB_UNIQUE_FILENAME(out, sizeof out, nullptr), 87u);
    EXPECT_EQ(LIB_UNIQUE_FILENAME(reinterpret_cast<char*>(100), 260, "VZQ"), 87u);
}

// ---- folders -----------------------------------------------------------------

TEST(ShlFolder, KnownFolderGivesItsPathUnknownOneAnError) {
    char path[MAX_PATH];
    // The path is compared case-insensitively with GetWindowsDirectoryA, since the two may spell
    // the folder in different letter case.
    ASSERT_EQ(SHL_GET_FOLDER(nullptr, CSIDL_WINDOWS, path), 0u);
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    EXPECT_EQ(lstrcmpiA(path, windows), 0) << path;

    // A folder number the platform does not know fails, with or without a
    // last error of its own; the output stays as it was.
    memset(path, '#', sizeof path);
    SetLastError(0);
    EXPECT_NE(SHL_GET_FOLDER(nullptr, 0x7E, path), 0u);
    EXPECT_EQ(path[0], '#');
    // The low bogus output pointer 4 is refused with 87 rather than written to.
    EXPECT_EQ(SHL_GET_FOLDER(nullptr, CSIDL_WINDOWS, reinterpret_cast<char*>(4)), 87u);
}

TEST(ShlFolder, QuickLaunchIsBelowApplicationData) {
    char appdata[MAX_PATH], quick[MAX_PATH];
    ASSERT_EQ(SHL_GET_FOLDER(nullptr, CSIDL_APPDATA, appdata), 0u);
    ASSERT_EQ(SHL_GET_QUICKLAUNCH(quick), 0u);
    // The expected path is the application-data folder plus the fixed subpath, with no trailing
    // backslash.
    EXPECT_EQ(std::string(quick), std::string(appdata) + "\\Microsoft\\Internet Explorer\\Quick Launch");
    EXPECT_EQ(SHL_GET_QUICKLAUNCH(nullptr), 87u);
}

// ---- links -----------------------------------------------------------------

struct LinkRead {
    std::string target, arguments, directory, icon, description;
    int icon_index = -1;
};

// Reads a .lnk back through the platform's shell link object, so the test checks what the shell
// sees. Each field is filled only when its getter succeeds; otherwise it keeps its default, an
// empty string or -1 for icon_index. COM must already be initialised on the calling thread.
LinkRead read_link(const std::string& path) {
    LinkRead r;
    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                               reinterpret_cast<void**>(&link)), S_OK);
    if (!link) return r;
    // IPersistFile::Load takes a wide path. Copying each char into a wchar_t widens ASCII
    // characters correctly.
    std::wstring wide(path.begin(), path.end());
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(wide.c_str(), STGM_READ))) {
        char buf[1024];
        // SLGP_RAWPATH returns the target as stored, without expanding environment variables.
        if (SUCCEEDED(link->GetPath(buf, sizeof buf, nullptr, SLGP_RAWPATH))) r.target = buf;
        if (SUCCEEDED(link->GetArguments(buf, sizeof buf))) r.arguments = buf;
        if (SUCCEEDED(link->GetWorkingDirectory(buf, sizeof buf))) r.directory = buf;
        if (SUCCEEDED(link->GetIconLocation(buf, sizeof buf, &r.icon_index))) r.icon = buf;
        if (SUCCEEDED(link->GetDescription(buf, sizeof buf))) r.description = buf;
    }
    // file is released only when QueryInterface gave one; link was checked non-null above.
    if (file) file->Release();
    link->Release();
    return r;
}

TEST_F(Scratch, LinkWrittenAndReadBackThroughLinkObject) {
    std::string target = dir + "\\target.txt", lnk = dir + "\\target.lnk";
    write_file(target);
    // The fields in order, as the read-back below confirms: show command, link path, target,
    // arguments, working directory, icon file, icon index, description.
    SHL_LINK request = {SW_SHOWMAXIMIZED, lnk.c_str(), target.c_str(), "/a /b", dir.c_str(),
                        "C:\\windows\\system32\\shell32.dll", 3, "a test link"};
    ASSERT_EQ(SHL_CREATE_LINK(0, &request), 0u);
    ASSERT_TRUE(exists(lnk));
    // The show command is read from the file's header (offset 0x3C): Wine's
    // link object loads it as SW_SHOWNORMAL whatever the file says.
    unsigned char header[0x4C] = {};
    FILE* f = fopen(lnk.c_str(), "rb");
    ASSERT_TRUE(f);
    EXPECT_EQ(fread(header, 1, sizeof header, f), sizeof header);
    fclose(f);
    // header[0] must be 0x4C, the header's own size, before the show-command byte is trusted as
    // part of a link header.
    EXPECT_EQ(header[0], 0x4C);
    EXPECT_EQ(header[0x3C], SW_SHOWMAXIMIZED);
    // COM is set up only around read_link. SHL_CREATE_LINK ran above on a thread without COM, so
    // the export must start COM itself.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    LinkRead r = read_link(lnk);
    CoUninitialize();
    // Paths are compared case-insensitively, because the link object may return them in a
    // different letter case.
    EXPECT_EQ(lstrcmpiA(r.target.c_str(), target.c_str()), 0) << r.target;
    EXPECT_EQ(r.arguments, "/a /b");
    EXPECT_EQ(lstrcmpiA(r.directory.c_str(), dir.c_str()), 0) << r.directory;
    EXPECT_EQ(lstrcmpiA(r.icon.c_str(), "C:\\windows\\system32\\shell32.dll"), 0) << r.icon;
    EXPECT_EQ(r.icon_index, 3);
    EXPECT_EQ(r.description, "a test link");
}

TEST_F(Scratch, LinkRequestsWithoutTargetOrPathAreRefused) {
    std::string lnk = dir + "\\none.lnk";
    SHL_LINK no_target = {SW_SHOWNORMAL, lnk.c_str(), nullptr, nullptr, nullptr, nullptr, 0, nullptr};
    SHL_LINK empty_target = {SW_SHOWNORMAL, lnk.c_str(), "", nullptr, nullptr, nullptr, 0, nullptr};
    SHL_LINK empty_path = {SW_SHOWNORMAL, "", "C:\\windows", nullptr, nullptr, nullptr, 0, nullptr};
    SHL_LINK bad_text = {SW_SHOWNORMAL, lnk.c_str(), "C:\\windows", nullptr, nullptr, nullptr, 0,
                         static_cast<const char*>(vztest::unreadable_address())};
    // Each refusal gives 87: a missing or empty target, an empty link path, or an unreadable
    // description. The two bogus request pointers below are refused the same way, and the final
    // check shows no link file was written.
    for (const SHL_LINK* r : {&no_target, &empty_target, &empty_path, &bad_text}) EXPECT_EQ(SHL_CREATE_LINK(0, r), 87u);
    EXPECT_EQ(SHL_CREATE_LINK(0, reinterpret_cast<const SHL_LINK*>(0x100)), 87u);
    EXPECT_EQ(SHL_CREATE_LINK(0, static_cast<const SHL_LINK*>(vztest::unreadable_address())), 87u);
    EXPECT_FALSE(exists(lnk));
}

TEST_F(Scratch, LinkLeavesCallersComApartmentAlone) {
    // A thread already in the multi-threaded apartment: the link's own
    // initialisation fails, so it must not uninitialise the caller's.
    std::string target = dir + "\\t.txt", lnk = dir + "\\t.lnk";
    write_file(target);
    // Both start at values the thread must overwrite, so the checks fail if the thread body never
    // ran.
    HRESULT again = E_FAIL;
    uint32_t result = 1;
    std::thread([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        SHL_LINK request = {SW_SHOWNORMAL, lnk.c_str(), target.c_str(), nullptr, nullptr, nullptr, 0, nullptr};
        result = SHL_CREATE_LINK(0, &request);
        again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);  // S_FALSE: still initialised
        // The second initialisation gets its own CoUninitialize, and the first one is balanced
        // after it.
        if (SUCCEEDED(again)) CoUninitialize();
        CoUninitialize();
    }).join();
    EXPECT_EQ(result, 0u);
    // S_FALSE shows the apartment outlived SHL_CREATE_LINK. Had the export uninitialised it, the
    // second CoInitializeEx would have returned S_OK.
    EXPECT_EQ(again, S_FALSE);
    EXPECT_TRUE(exists(lnk));
}

// ---- deletes -------------------------------------------------------------------

TEST_F(Scratch, DeleteRemovesFilesAndFoldersAndRefusesLongPaths) {
    std::string file = dir + "\\gone.txt", sub = dir + "\\sub";
    write_file(file);
    ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
    write_file(sub + "\\inner.txt");
    // These flags turn off confirmation, progress and error windows, so the call cannot block on a
    // dialog.
    EXPECT_EQ(SHL_DELETE(nullptr, file.c_str(), FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI), 0u);
    EXPECT_FALSE(exists(file));
    // A folder that still holds a file is removed in one call.
    EXPECT_EQ(SHL_DELETE(nullptr, sub.c_str(), FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI), 0u);
    EXPECT_FALSE(exists(sub));

    std::string keep = dir + "\\keep.txt";
    write_file(keep);
    std::string long_path = keep + std::string(260, '\0');
    long_path.replace(0, keep.size(), keep);
    // dir, a backslash and 260 - dir.size() 'k's make 261 characters. With a 40-character dir that
    // is 40 + 1 + 220, one more than 260.
    std::string too_long = dir + "\\" + std::string(260 - dir.size(), 'k');  // 261 characters
    ASSERT_EQ(too_long.size(), 261u);
    EXPECT_EQ(SHL_DELETE(nullptr, too_long.c_str(), FOF_NOCONFIRMATION), 87u);
    EXPECT_EQ(SHL_DELETE(nullptr, "", FOF_NOCONFIRMATION), 87u);
    EXPECT_EQ(SHL_DELETE(nullptr, reinterpret_cast<const char*>(0x200), FOF_NOCONFIRMATION), 87u);
    // keep shows that none of the three refused calls touched the folder.
    EXPECT_TRUE(exists(keep));
}

TEST_F(Scratch, CancelledConfirmationIsReportedAndKeepsTheFolder) {
    std::string sub = dir + "\\asked";
    ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
    uint32_t r;
    {
        // FOF_ALLOWUNDO without FOF_NOCONFIRMATION makes the shell ask before recycling. The
        // closer is scoped so its hook and watchdog end right after the call.
        DialogCloser closer;  // answers the shell's question with Cancel
        r = SHL_DELETE(nullptr, sub.c_str(), FOF_ALLOWUNDO);
    }
    EXPECT_TRUE(exists(sub));
    // A cancelled operation is reported as 1, not 0, and the folder stays.
    EXPECT_EQ(r, 1u);
}

TEST_F(Scratch, DeleteToRecycleBin) {
    std::string sub = dir + "\\binned";
    ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
    write_file(sub + "\\a.txt");
    // With FOF_ALLOWUNDO the folder goes to the recycle bin. The test checks only that it left its
    // place, and TearDown does not empty the bin.
    uint32_t r = SHL_DELETE(nullptr, sub.c_str(), FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI);
    EXPECT_EQ(r, 0u);
    EXPECT_FALSE(exists(sub));
}

// ---- program starts --------------------------------------------------------------

TEST_F(Scratch, ExecuteWithAndWithoutWaiting) {
    std::string flag = dir + "\\waited.txt";
    // The redirect target is quoted so a scratch path with spaces stays one argument.
    std::string args = "/c echo done>\"" + flag + "\"";
    // The last argument 1 waits for the program to end, so the flag file must exist as soon as the
    // call returns.
    ASSERT_EQ(SHL_EXECUTE(nullptr, "open", "cmd.exe", args.c_str(), dir.c_str(), 1), 0u);
    EXPECT_TRUE(exists(flag));  // the program has ended when the call returns

    std::string later = dir + "\\later.txt";
    args = "/c echo done>\"" + later + "\"";
    ASSERT_EQ(SHL_EXECUTE(nullptr, nullptr, "cmd.exe", args.c_str(), nullptr, 0), 0u);
    // Without waiting, the file appears later, so the test polls up to 300 × 50 ms = 15 s.
    for (int i = 0; i < 300 && !exists(later); ++i) Sleep(50);
    EXPECT_TRUE(exists(later));

    std::string missing = dir + "\\missing.exe";
    // Without waiting, a missing program fails with no dialog, so no closer is needed here.
    EXPECT_NE(SHL_EXECUTE(nullptr, nullptr, missing.c_str(), nullptr, nullptr, 0), 0u);
    {
        // Started with waiting, the shell reports the failure in a message box too.
        DialogCloser closer;
        EXPECT_NE(SHL_EXECUTE(nullptr, nullptr, missing.c_str(), nullptr, nullptr, 1), 0u);
    }
    // A null program gives 87, and so does the bogus verb pointer 0x10.
    EXPECT_EQ(SHL_EXECUTE(nullptr, nullptr, nullptr, nullptr, nullptr, 0), 87u);
    EXPECT_EQ(SHL_EXECUTE(nullptr, reinterpret_cast<const char*>(0x10), "cmd.exe", nullptr, nullptr, 0), 87u);
}

}  // namespace
