// REDURU.EXE end to end: the real program runs on fixture trees made here,
// and its whole standard output and exit code are compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vztest.h"

namespace {

const char kBanner[] = "REDURU - source code/comment counter, by the VEZARE project V1.0\r\n";
const char kUsage[] =
    "REDURU [/D] [/S] [/C] [/A] MATCH\r\n\t/D - Debug mode\r\n\t/S - Recurse sub directories\r\n"
    "\t/C - Scan CPP/C/H files\r\n\t/A - Scan ASM/INC files\r\n\tMATCH - Filename match string\r\n";

struct Counts {
    unsigned files, lines, comments, code;
};

std::string block(const char* label, Counts c) {
    return std::string(label) + " files: " + std::to_string(c.files) + "\r\n\tLines: " + std::to_string(c.lines) +
           "\r\n\tComments: " + std::to_string(c.comments) + "\r\n\tCode: " + std::to_string(c.code) + "\r\n";
}
std::string c_report(Counts c, Counts h) { return block("C/CPP", c) + block("H", h); }
std::string asm_report(Counts a, Counts i) { return block("ASM", a) + block("INC", i); }

struct Result {
    DWORD exit_code;
    std::string out;
};

// Runs REDURU.EXE with the arguments in the folder cwd; collects stdout.
Result run(const std::string& args, const std::string& cwd) {
    std::string exe = vztest::build_dir() + "REDURU.EXE";
    std::string cmd = "REDURU " + args;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE rd, wr;
    EXPECT_TRUE(CreatePipe(&rd, &wr, &sa, 0));
    SetHandleInformation(rd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = wr;
    si.hStdError = wr;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi;
    Result r = {0xFFFFFFFF, {}};
    if (!CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, cwd.c_str(), &si,
                        &pi)) {
        ADD_FAILURE() << "cannot start " << exe << ": " << GetLastError();
        CloseHandle(rd);
        CloseHandle(wr);
        return r;
    }
    CloseHandle(wr);
    char buf[4096];
    DWORD n;
    while (ReadFile(rd, buf, sizeof buf, &n, nullptr) && n) r.out.append(buf, n);
    CloseHandle(rd);
    WaitForSingleObject(pi.hProcess, INFINITE);
    GetExitCodeProcess(pi.hProcess, &r.exit_code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return r;
}

void write_file(const std::string& path, const std::string& data) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD n;
    WriteFile(h, data.data(), DWORD(data.size()), &n, nullptr);
    CloseHandle(h);
}

// The fixture tree, made once for all cases:
//   a.c      CR LF: code, comment, blank, block over two lines  -> 5 lines, 3 comments, 1 code
//   b.cpp    LF only: "x", a block that closes on its line, "y;" -> 3, 1, 2
//   low.c    a lower-case extension still matches: "int q;\n"   -> 1, 0, 1
//   inc.h    "#define X\r\n"                                    -> 1, 0, 1
//   m.asm    ";" comment, code, a COMMENT block closed on its line, code -> 4, 2, 2
//   d.inc    a single character: a line, neither comment nor code -> 1, 0, 0
//   dir.c\   a directory named like a C file (empty)
//   sub\s.c  "int s;\n" -> 1, 0, 1;  sub\deeper\t.h  "// t\n" -> 1, 1, 0
//   other\n.c  "int n;\n" -> 1, 0, 1 (reached only with *.* and /S)
//   link  -> sub, loop -> . (directory links: never entered)
class Reduru : public testing::Test {
protected:
    static std::string root;

    static void SetUpTestSuite() {
        root = vztest::temp_dir() + "reduru_e2e_" + std::to_string(GetCurrentProcessId());
        vztest::remove_tree(root);
        CreateDirectoryA(root.c_str(), nullptr);
        write_file(root + "\\a.c", "int a;\r\n// c\r\n\r\n/* b\r\n*/\r\n");
        write_file(root + "\\b.cpp", "x\n/* one */\ny;\n");
        write_file(root + "\\low.c", "int q;\n");
        write_file(root + "\\inc.h", "#define X\r\n");
        write_file(root + "\\m.asm", "; c\r\nmov ax,1\r\nCOMMENT ^ x ^\r\nret\r\n");
        write_file(root + "\\d.inc", "x\r\n");
        CreateDirectoryA((root + "\\dir.c").c_str(), nullptr);
        CreateDirectoryA((root + "\\sub").c_str(), nullptr);
        CreateDirectoryA((root + "\\sub\\deeper").c_str(), nullptr);
        write_file(root + "\\sub\\s.c", "int s;\n");
        write_file(root + "\\sub\\deeper\\t.h", "// t\n");
        CreateDirectoryA((root + "\\other").c_str(), nullptr);
        write_file(root + "\\other\\n.c", "int n;\n");
        links = vztest::make_dir_link(root + "\\sub", root + "\\link") &&
                vztest::make_dir_link(root, root + "\\loop");
    }
    static void TearDownTestSuite() { vztest::remove_tree(root); }
    static bool links;
};
std::string Reduru::root;
bool Reduru::links;

TEST_F(Reduru, UsageOnEveryCommandLineError) {
    static const char* const cases[] = {
        "",            // no arguments
        "/C",          // no MATCH
        "/c *.c",      // a lower-case switch
        "/X *.c",      // an unknown switch
        "/C \"*.c",    // an unclosed quote
        "/C *.c /",    // a lone switch character at the end
        "/C /N=",      // the line ends after "="
        "/C -",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        Result r = run(args, root);
        EXPECT_EQ(r.exit_code, 0u);
        EXPECT_EQ(r.out, std::string(kBanner) + kUsage);
    }
}

TEST_F(Reduru, ReportsPerTypeForEachSwitchCombination) {
    const Counts a{1, 5, 3, 1}, b{1, 3, 1, 2}, low{1, 1, 0, 1}, inc_h{1, 1, 0, 1};
    const Counts m{1, 4, 2, 2}, d{1, 1, 0, 0}, s{1, 1, 0, 1}, t{1, 1, 1, 0}, n{1, 1, 0, 1};
    const Counts dir_c{1, 0, 0, 0};  // a directory counted as a file without /S
    auto sum = [](std::initializer_list<Counts> l) {
        Counts r{0, 0, 0, 0};
        for (const Counts& c : l) r = {r.files + c.files, r.lines + c.lines, r.comments + c.comments, r.code + c.code};
        return r;
    };
    const Counts none{0, 0, 0, 0};
    const std::string R = root + "\\";
    static const char* const kNoMatch = "";
    struct Case {
        std::string args;
        std::string want;  // after the banner
    };
    const Case cases[] = {
        {"/C " + R + "*.*", c_report(sum({a, b, low, dir_c}), inc_h)},
        {"/A " + R + "*.*", asm_report(m, d)},
        {"/C /A " + R + "*.*", c_report(sum({a, b, low, dir_c}), inc_h) + asm_report(m, d)},
        {"/A /C " + R + "*.*", c_report(sum({a, b, low, dir_c}), inc_h) + asm_report(m, d)},
        // Recursion: directories are entered, never counted; links are not
        // entered (a loop does not run away, a linked tree is not counted twice).
        {"/S /C " + R + "*.*", c_report(sum({a, b, low, s, n}), sum({inc_h, t}))},
        {"/S /C /A " + R + "*.*", c_report(sum({a, b, low, s, n}), sum({inc_h, t})) + asm_report(m, d)},
        // Only sub-directories whose names match the pattern are walked.
        {"/S /C " + R + "*.c", c_report(sum({a, low}), none)},
        {"/C " + R + "*.c", c_report(sum({a, low, dir_c}), none)},
        {"/C " + R + "nothing.*", c_report(none, none)},
        {"/C " + R + "missing\\*.*", c_report(none, none)},
        {"/D=1 /C " + R + "*.h", c_report(none, inc_h)},                 // a switch with a value is ignored
        {"/C " + R + "*.asm " + R + "*.h", c_report(none, inc_h)},       // the second plain argument is MATCH
        {"/Debug /C " + R + "*.h", R + "INC.H\r\n" + c_report(none, inc_h)},
        {"/D /A " + R + "m.asm", R + "M.ASM\r\n" + asm_report(m, none)},
        {"/S /D /C " + R + "*.h", R + "INC.H\r\n" + c_report(none, inc_h)},
        {std::string("/C ") + kNoMatch, std::string(kUsage)},
    };
    if (!links) GTEST_SKIP() << "directory links cannot be made here";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = run(c.args, root);
        EXPECT_EQ(r.exit_code, 0u);
        EXPECT_EQ(r.out, kBanner + c.want);
    }
}

TEST_F(Reduru, MatchWithoutBackslashSearchesTheCurrentDirectory) {
    Result r = run("/C /D *.c", root + "\\sub");
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, std::string(kBanner) + "S.C\r\n" + c_report({1, 1, 0, 1}, {0, 0, 0, 0}));
    r = run("/C /S *.*", root + "\\sub");
    EXPECT_EQ(r.out, std::string(kBanner) + c_report({1, 1, 0, 1}, {1, 1, 1, 0}));
}

TEST_F(Reduru, FilesNamedLikeDevicesAreCountedAsFiles) {
    // "aux.h" and "com1.c" opened as they stand would be the devices AUX and
    // COM1; the counter opens the files themselves.
    std::string dir = root + "\\dev";
    CreateDirectoryA(dir.c_str(), nullptr);
    for (const char* name : {"aux.h", "com1.c", "nul.c"}) {
        std::string path = "\\\\?\\" + dir + "\\" + name;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << name << " " << GetLastError();
        DWORD n;
        WriteFile(h, "int x;\r\n// y\r\n", 14, &n, nullptr);
        CloseHandle(h);
    }
    Result r = run("/C " + dir + "\\*.*", root);
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, std::string(kBanner) + c_report({2, 4, 2, 2}, {1, 2, 1, 1}));
}

TEST_F(Reduru, UnreadableFileCountsAsAFileWithNoLines) {
    std::string dir = root + "\\locked";
    CreateDirectoryA(dir.c_str(), nullptr);
    write_file(dir + "\\open.c", "int open;\r\n");
    write_file(dir + "\\held.c", "int held;\r\nint more;\r\n");
    // Held open without sharing: the counter cannot open it.
    HANDLE h = CreateFileA((dir + "\\held.c").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    Result r = run("/C " + dir + "\\*.c", root);
    CloseHandle(h);
    EXPECT_EQ(r.out, std::string(kBanner) + c_report({2, 1, 0, 1}, {0, 0, 0, 0}));
}

TEST_F(Reduru, PathsLongerThanTheBuffersAreSkippedAndTheWalkGoesOn) {
    // A chain of folders whose paths pass 260 characters, with a file at every
    // level; only those whose whole path fits are counted.
    std::string dir = root + "\\deep";
    std::wstring wdir = L"\\\\?\\" + std::wstring(dir.begin(), dir.end());
    CreateDirectoryW(wdir.c_str(), nullptr);
    const std::string seg(40, 'd');
    unsigned expected = 0;
    std::string path = dir;
    std::wstring wpath = wdir;
    for (int level = 0; level < 8; ++level) {
        std::string file = path + "\\f.c";
        std::wstring wfile = wpath + L"\\f.c";
        HANDLE h = CreateFileW(wfile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << level;
        DWORD n;
        WriteFile(h, "x;\r\n", 4, &n, nullptr);
        CloseHandle(h);
        if (file.size() < MAX_PATH) ++expected;
        path += "\\" + seg;
        wpath += L"\\" + std::wstring(seg.begin(), seg.end());
        ASSERT_TRUE(CreateDirectoryW(wpath.c_str(), nullptr)) << level << " " << GetLastError();
    }
    ASSERT_GT(path.size(), 300u);
    ASSERT_GT(expected, 2u);
    Result r = run("/S /C " + dir + "\\*.*", root);
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, std::string(kBanner) + c_report({expected, expected, 0, expected}, {0, 0, 0, 0}));
}

}  // namespace
