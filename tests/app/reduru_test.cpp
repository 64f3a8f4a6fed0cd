// REDURU.EXE end to end: the real program runs on fixture trees made here,
// and its whole standard output and exit code are compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "counter.h"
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
    std::string out;  // standard output
    std::string err;  // standard error
};

std::string read_back(HANDLE h) {
    std::string s(GetFileSize(h, nullptr), '\0');
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    DWORD n = 0;
    ReadFile(h, s.data(), DWORD(s.size()), &n, nullptr);
    s.resize(n);
    return s;
}

// A scratch file that goes away when closed.
HANDLE scratch(const char* tag) {
    static int serial = 0;
    std::string path = vztest::temp_dir() + "reduru_" + tag + "_" + std::to_string(GetCurrentProcessId()) + "_" +
                       std::to_string(++serial) + ".txt";
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                           CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    return h;
}

// Runs REDURU.EXE with the arguments in the folder cwd; collects its standard
// output (a pipe) and its standard error (a file) apart.
Result run(const std::string& args, const std::string& cwd) {
    std::string exe = vztest::build_dir() + "REDURU.EXE";
    std::string cmd = "REDURU " + args;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE rd, wr;
    EXPECT_TRUE(CreatePipe(&rd, &wr, &sa, 0));
    SetHandleInformation(rd, HANDLE_FLAG_INHERIT, 0);
    HANDLE err = scratch("err");
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = wr;
    si.hStdError = err;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi;
    Result r = {0xFFFFFFFF, {}, {}};
    if (!CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, cwd.c_str(), &si,
                        &pi)) {
        ADD_FAILURE() << "cannot start " << exe << ": " << GetLastError();
        CloseHandle(rd);
        CloseHandle(wr);
        CloseHandle(err);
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
    r.err = read_back(err);
    CloseHandle(err);
    return r;
}

void write_file(const std::string& path, const std::string& data) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD n;
    WriteFile(h, data.data(), DWORD(data.size()), &n, nullptr);
    CloseHandle(h);
}

void write_file_w(const std::wstring& path, const std::string& data) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n;
    WriteFile(h, data.data(), DWORD(data.size()), &n, nullptr);
    CloseHandle(h);
}

std::wstring widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The counter's run in this process with a given number of reader threads
// (1: the walker counts every file itself), or of counting threads for the
// files an opener thread opens (split), the walker listing the folders the
// opener opens where it can (across); its whole output, and its error output
// in err when asked.
std::string run_here(const std::string& args, uint32_t readers, bool split = false, std::string* err = nullptr,
                     bool across = false) {
    HANDLE out = scratch("out"), errors = scratch("errors");
    std::string cmd = "REDURU " + args;
    src_run_readers(out, errors, cmd.c_str(), readers, split, across);
    std::string text = read_back(out);
    if (err) *err = read_back(errors);
    CloseHandle(out);
    CloseHandle(errors);
    return text;
}

// The lines of a text, sorted (threads name failed files in any order).
std::vector<std::string> sorted_lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t e = text.find("\r\n", at);
        if (e == std::string::npos) e = text.size();
        lines.push_back(text.substr(at, e - at));
        at = e + 2;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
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
//   real/   text files as editors save them (see RealWorldFilesCount)
class Reduru : public testing::Test {
protected:
    static std::string root;

    static void SetUpTestSuite() {
        // The desktop's process starts with the first program that needs it
        // and keeps the Unix descriptors of the one that started it: started
        // by a counter run, it would hold that run's output pipe open. This
        // process starts it first.
        GetDesktopWindow();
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
        // Files as editors and other systems save them; each is the same
        // kind of text as a.c: 5 lines, 3 comments, 1 code unless noted.
        const std::string real = root + "\\real";
        CreateDirectoryA(real.c_str(), nullptr);
        const std::string text = "// caf\xC3\xA9\r\nint x;\r\n\r\n/* a\r\n b */\r\n";
        write_file(real + "\\utf8.c", text);
        write_file(real + "\\mark8.c", "\xEF\xBB\xBF" + text);
        std::string u16 = "\xFF\xFE";
        for (wchar_t c : std::wstring(L"// caf\u00e9\r\nint x;\r\n\r\n/* a\r\n b */\r\n")) {
            u16 += char(c & 0xFF);
            u16 += char(c >> 8);
        }
        write_file(real + "\\mark16.c", u16);
        write_file(real + "\\cr.c", "x;\r// c\r\r\ry;\r");              // 5, 1, 2
        write_file(real + "\\lfcr.c", "a;\n\r// b\n\r");                  // 4, 1, 1
        write_file(real + "\\zero.c", std::string("a;\0x\nb;\r\n", 9));   // 2, 0, 2
        write_file_w(widen(real) + L"\\\u65e5\u672c.c", "int j;\r\n// j\r\n");  // 2, 1, 1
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
    const Counts real{7, 28, 12, 9};  // the folder "real"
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
        {"/S /C " + R + "*.*", c_report(sum({a, b, low, s, n, real}), sum({inc_h, t}))},
        {"/S /C /A " + R + "*.*", c_report(sum({a, b, low, s, n, real}), sum({inc_h, t})) + asm_report(m, d)},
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
    const std::string want = std::string(kBanner) + c_report({1, 1, 0, 1}, {1, 1, 1, 0});
    EXPECT_EQ(r.out, want);
    // The folders listed across, from the current directory as "", as the
    // drive's current directory and through a relative path.
    char was[MAX_PATH];
    ASSERT_TRUE(GetCurrentDirectoryA(MAX_PATH, was));
    ASSERT_TRUE(SetCurrentDirectoryA((root + "\\sub").c_str()));
    for (const std::string& match : {std::string("*.*"), root.substr(0, 2) + "*", std::string("../sub/*.*")})
        EXPECT_EQ(run_here("/C /S " + match, 2, true, nullptr, true), want) << match;
    SetCurrentDirectoryA(was);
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

// A file that cannot be opened counts as a file with no lines, as before, and
// is named on the standard error stream with the reason; the standard output
// and the exit code are those of a run without the report. Every way of
// spreading the work names the same files.
TEST_F(Reduru, UnopenableFilesAreNamedOnStandardError) {
    std::string dir = root + "\\locked";
    CreateDirectoryA(dir.c_str(), nullptr);
    CreateDirectoryA((dir + "\\folder.c").c_str(), nullptr);
    write_file(dir + "\\open.c", "int open;\r\n");
    write_file(dir + "\\held.c", "int held;\r\nint more;\r\n");
    // Held open without sharing: the counter cannot open it.
    HANDLE held = CreateFileA((dir + "\\held.c").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string args = "/C " + dir + "\\*.c";
    Result r = run(args, root);
    const std::string want = std::string(kBanner) + c_report({3, 1, 0, 1}, {0, 0, 0, 0});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, want);
    struct Way {
        const char* name;
        uint32_t threads;
        bool split, across;
    };
    for (const Way& way : {Way{"the program", 0, false, false}, Way{"serial", 1, false, false},
                           Way{"readers", 3, false, false}, Way{"split", 2, true, false},
                           Way{"across", 2, true, true}}) {
        SCOPED_TRACE(way.name);
        const std::string every = "/C " + dir + "\\*.*";  // a pattern the walk across takes
        std::string err = r.err;
        if (way.threads) EXPECT_EQ(run_here(way.across ? every : args, way.threads, way.split, &err, way.across), want);
        std::vector<std::string> lines = sorted_lines(err);
        ASSERT_EQ(lines.size(), 2u) << err;
        const std::string prefixes[] = {"REDURU: cannot open " + dir + "\\folder.c: ",
                                        "REDURU: cannot open " + dir + "\\held.c: "};
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(lines[i].compare(0, prefixes[i].size(), prefixes[i]), 0) << lines[i];
            EXPECT_GT(lines[i].size(), prefixes[i].size()) << "a reason follows the name";
        }
    }
    CloseHandle(held);
}

// A file that opens but cannot be read (its bytes locked by another handle)
// is named as unreadable and counts with no lines.
TEST_F(Reduru, UnreadableFileIsNamedOnStandardError) {
    std::string dir = root + "\\ranged";
    CreateDirectoryA(dir.c_str(), nullptr);
    write_file(dir + "\\ranged.c", "int ranged;\r\n");
    HANDLE ranged = CreateFileA((dir + "\\ranged.c").c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(ranged, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(LockFile(ranged, 0, 0, 100, 0));
    HANDLE probe = CreateFileA((dir + "\\ranged.c").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    char byte;
    DWORD got = 0;
    const bool lock_holds = !ReadFile(probe, &byte, 1, &got, nullptr);
    CloseHandle(probe);
    if (!lock_holds) {
        CloseHandle(ranged);
        GTEST_SKIP() << "a locked range does not stop reads here";
    }
    Result r = run("/C " + dir + "\\*.c", root);
    CloseHandle(ranged);
    EXPECT_EQ(r.out, std::string(kBanner) + c_report({1, 0, 0, 0}, {0, 0, 0, 0}));
    const std::string prefix = "REDURU: cannot read " + dir + "\\ranged.c: ";
    EXPECT_EQ(r.err.compare(0, prefix.size(), prefix), 0) << r.err;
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
    const std::string want = std::string(kBanner) + c_report({expected, expected, 0, expected}, {0, 0, 0, 0});
    EXPECT_EQ(r.out, want);
    EXPECT_EQ(run_here("/S /C " + dir + "\\*.*", 2, true, nullptr, true), want) << "walking across";
}

TEST_F(Reduru, RealWorldFilesCount) {
    // UTF-8 with and without a mark and UTF-16 with a mark count alike; CR
    // alone, LF CR and an embedded zero byte each end or hold lines once; a
    // name the ANSI code page cannot hold is found and read (and echoed as
    // that code page shows it).
    const std::string dir = root + "\\real";
    Result r = run("/D /C " + dir + "\\*.c", root);
    EXPECT_EQ(r.exit_code, 0u);
    char cjk[16] = {};
    WideCharToMultiByte(CP_ACP, 0, L"\u65e5\u672c.C", -1, cjk, sizeof cjk, nullptr, nullptr);
    std::vector<std::string> want_echo;
    for (const char* name : {"UTF8.C", "MARK8.C", "MARK16.C", "CR.C", "LFCR.C", "ZERO.C", static_cast<const char*>(cjk)})
        want_echo.push_back(dir + "\\" + name);
    std::vector<std::string> echo;
    size_t at = sizeof kBanner - 1;
    ASSERT_EQ(r.out.compare(0, at, kBanner), 0) << r.out;
    for (size_t i = 0; i < want_echo.size(); ++i) {
        size_t e = r.out.find("\r\n", at);
        ASSERT_NE(e, std::string::npos) << r.out;
        echo.push_back(r.out.substr(at, e - at));
        at = e + 2;
    }
    std::sort(echo.begin(), echo.end());
    std::sort(want_echo.begin(), want_echo.end());
    EXPECT_EQ(echo, want_echo);
    EXPECT_EQ(r.out.substr(at), c_report({7, 28, 12, 9}, {0, 0, 0, 0}));

    // One file at a time, against its own counts.
    const struct {
        const char* name;
        Counts want;
    } files[] = {
        {"utf8.c", {1, 5, 3, 1}}, {"mark8.c", {1, 5, 3, 1}}, {"mark16.c", {1, 5, 3, 1}}, {"cr.c", {1, 5, 1, 2}},
        {"lfcr.c", {1, 4, 1, 1}}, {"zero.c", {1, 2, 0, 2}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(run("/C " + dir + "\\" + f.name, root).out, kBanner + c_report(f.want, {0, 0, 0, 0}));
    }
}

TEST_F(Reduru, SlashSeparatesFoldersInMatch) {
    std::string slashed = root;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const Counts none{0, 0, 0, 0};
    const struct {
        std::string args;
        std::string want;
    } cases[] = {
        {"/D /C " + slashed + "/sub/*.c", root + "\\sub\\S.C\r\n" + c_report({1, 1, 0, 1}, none)},
        {"/D /C sub/*.c", "sub\\S.C\r\n" + c_report({1, 1, 0, 1}, none)},
        {"/S /C sub/*.*", c_report({1, 1, 0, 1}, {1, 1, 1, 0})},
        {"/D /C " + root.substr(0, 2) + "/" + slashed.substr(3) + "/sub/deeper/*.h",
         root + "\\sub\\deeper\\T.H\r\n" + c_report(none, {1, 1, 1, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = run(c.args, root);
        EXPECT_EQ(r.out, kBanner + c.want);
    }
}

TEST(ReduruPaths, DeviceNamedFilesAreOpenedByLiteralPaths) {
    wchar_t cwd[MAX_PATH];
    DWORD n = GetCurrentDirectoryW(MAX_PATH, cwd);
    std::wstring here(cwd, n);
    if (here.back() != L'\\') here += L'\\';
    const struct {
        const wchar_t* folder;
        std::wstring want;
    } cases[] = {
        {L"C:\\src\\", L"\\\\?\\C:\\src\\aux.c"},
        {L"C:/src/x/../", L"\\\\?\\C:\\src\\aux.c"},
        {L"\\\\server\\share\\dir\\", L"\\\\?\\UNC\\server\\share\\dir\\aux.c"},
        {L"//server/share/", L"\\\\?\\UNC\\server\\share\\aux.c"},
        {L"\\\\?\\C:\\src\\", L"\\\\?\\C:\\src\\aux.c"},
        {L"\\\\?\\UNC\\server\\share\\", L"\\\\?\\UNC\\server\\share\\aux.c"},
        {L"", L"\\\\?\\" + here + L"aux.c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "folder " << std::string(c.folder, c.folder + lstrlenW(c.folder)));
        wchar_t out[SRC_LITERAL_PATH];
        ASSERT_TRUE(src_literal_path(out, c.folder, L"aux.c"));
        EXPECT_TRUE(c.want == out) << std::string(out, out + lstrlenW(out));
    }
}

// The counter with reader threads, or with counting threads for the files an
// opener opens (the walker searching folders or listing them across), gives
// the output of the walker counting every file itself: the same totals and
// the /D echo in the same order, over the fixture trees and over a folder of
// many files of every kind (more than the rings of jobs hold, in it and below
// it, and a file larger than one reading piece).
TEST_F(Reduru, ReaderThreadsMatchTheSerialRun) {
    const std::string many = root + "\\many";
    CreateDirectoryA(many.c_str(), nullptr);
    const char* const kinds[] = {"int a;\r\n// b\r\n", "/*\n x\n*/ y;\n", "\xEF\xBB\xBFz;\r\r", "", "; c\r\nmov\r\n"};
    const char* const exts[] = {"c", "h", "cpp", "asm", "inc"};
    for (int i = 0; i < 300; ++i)
        write_file(many + "\\f" + std::to_string(i) + "." + exts[i % 5], kinds[(i / 5) % 5]);
    std::string big;
    while (big.size() <= SRC_PIECE + 1000) big += "int big;\r\n/* b */\r\n";
    write_file(many + "\\big.c", big);
    // More folders than the walk across opens ahead, some with nothing to
    // count, and folders holding more files than the ring.
    for (int i = 0; i < 40; ++i) {
        const std::string d = many + "\\d" + std::to_string(i);
        CreateDirectoryA(d.c_str(), nullptr);
        CreateDirectoryA((d + "\\e").c_str(), nullptr);
        if (i % 3) write_file(d + "\\e\\f.c", kinds[i % 5]);
        for (int k = 0; k < (i % 10 == 0 ? 300 : i % 4); ++k)
            write_file(d + "\\g" + std::to_string(k) + ".h", kinds[k % 5]);
    }
    const std::string R = root + "\\";
    const std::string cases[] = {
        "/D /S /C /A " + R + "*.*",
        "/S /C " + R + "*.*",
        "/D /C /A " + many + "\\*.*",
        "/D /S /A " + R + "*.c",
        "/S /C /A " + many + "\\*",
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        std::string serial_err, err;
        const std::string serial = run_here(args, 1, false, &serial_err);
        for (uint32_t readers : {2u, 3u, 4u}) {
            EXPECT_EQ(run_here(args, readers, false, &err), serial) << readers << " readers";
            EXPECT_EQ(sorted_lines(err), sorted_lines(serial_err)) << readers << " readers";
        }
        for (uint32_t counters : {1u, 2u, 3u}) {
            EXPECT_EQ(run_here(args, counters, true, &err), serial) << counters << " counting threads";
            EXPECT_EQ(sorted_lines(err), sorted_lines(serial_err)) << counters << " counting threads";
            EXPECT_EQ(run_here(args, counters, true, &err, true), serial) << counters << " walking across";
            EXPECT_EQ(sorted_lines(err), sorted_lines(serial_err)) << counters << " walking across";
        }
    }
    // And the serial counts are the known ones: per kind and extension.
    const std::string out = run_here("/C /A " + many + "\\*.*", 1);
    Counts c{0, 0, 0, 0}, h{0, 0, 0, 0}, a{0, 0, 0, 0}, inc{0, 0, 0, 0};
    const Counts per_kind_c[] = {{1, 2, 1, 1}, {1, 3, 2, 1}, {1, 2, 0, 1}, {1, 0, 0, 0}, {1, 2, 0, 2}};
    const Counts per_kind_asm[] = {{1, 2, 0, 2}, {1, 3, 0, 2}, {1, 2, 0, 1}, {1, 0, 0, 0}, {1, 2, 1, 1}};
    for (int i = 0; i < 300; ++i) {
        Counts& r = i % 5 == 0 || i % 5 == 2 ? c : i % 5 == 1 ? h : i % 5 == 3 ? a : inc;
        const Counts& k = i % 5 < 3 ? per_kind_c[(i / 5) % 5] : per_kind_asm[(i / 5) % 5];
        r = {r.files + k.files, r.lines + k.lines, r.comments + k.comments, r.code + k.code};
    }
    const unsigned big_lines = unsigned(big.size() / 19 * 2);
    c = {c.files + 1, c.lines + big_lines, c.comments + big_lines / 2, c.code + big_lines / 2};
    EXPECT_EQ(out, kBanner + c_report(c, h) + asm_report(a, inc));
}

// The processor the counter opens files on: only one where the same calls cost at
// most half of what they cost from every other processor.
TEST(ReduruThreads, CheapestProcessor) {
    struct Case {
        std::vector<uint64_t> cost;
        int want;
    };
    const Case cases[] = {
        {{}, -1},
        {{100}, -1},                      // one processor: nothing to choose
        {{100, 100}, -1},                 // no difference, as on a plain system
        {{100, 130}, -1},                 // noise
        {{100, 199}, -1},                 // not twice
        {{100, 200}, 0},
        {{900, 100}, 1},
        {{900, 100, 150, 800}, -1},       // a second processor nearly as cheap
        {{900, 100, 250, 800}, 1},
        {{0, 5}, -1},                     // too fast to tell
        {{~uint64_t(0), 1000}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(src_cheapest_processor(c.cost.data(), uint32_t(c.cost.size())), c.want) << testing::PrintToString(c.cost);
}

}  // namespace
