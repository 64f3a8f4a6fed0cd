/*
 * Small services for the tests: the build folder found from the running program's path, a reserved
 * address range that faults on any access, Wine detection, the export names of a PE file read
 * straight from its bytes, the temp folder, counted strings, and removal of scratch trees and
 * directory links. Under Wine, remove_tree and make_dir_link fall back on Unix programs. unix_path
 * maps a Windows path through Wine's kernel32 export, and run_unix starts /bin/rm or /bin/ln.
 * run_unix then polls the file system until the result shows, because the process handle does not
 * mark the program's end. under_wine decides which path each helper takes.
 */
#include "vztest.h"

#include <fstream>
#include <iterator>

namespace vztest {

std::string build_dir() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    // For example, "C:\b\build\tests\t.exe" first loses the file name and then "tests", leaving
    // "C:\b\build\".
    s.resize(s.find_last_of("\\/"));          // .../build/tests
    s.resize(s.find_last_of("\\/") + 1);      // .../build/
    return s;
}

void* unreadable_address() {
    // A function-local static, reserved once per process and never committed or released, so every
    // call returns the same 64 KiB range.
    static void* region = VirtualAlloc(nullptr, 0x10000, MEM_RESERVE, PAGE_NOACCESS);
    return region;
}

bool under_wine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    // ntdll exports wine_get_version only under Wine.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::vector<std::string> pe_export_names(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    auto u32 = [&](size_t at) -> uint32_t {
        // A read past the end of the data gives 0, so a short or damaged file yields an empty or
        // short list rather than a read out of bounds.
        return at + 4 <= d.size() ? uint32_t(d[at]) | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24 : 0;
    };
    auto u16 = [&](size_t at) -> uint32_t { return at + 2 <= d.size() ? uint32_t(d[at] | d[at + 1] << 8) : 0; };
    if (d.size() < 0x40) return names;
    // The word at 0x3C locates the PE signature, and the file header follows its four bytes. So
    // the section count sits at +6, the optional header size at +20 and the optional header itself
    // at +24.
    size_t pe = u32(0x3C);
    size_t sections = u16(pe + 6), opt_size = u16(pe + 20), opt = pe + 24;
    uint32_t export_rva = u32(opt + 96);  // data directory 0 of a PE32 optional header
    size_t table = opt + opt_size;
    auto offset = [&](uint32_t rva) -> size_t {
        for (size_t i = 0; i < sections; ++i) {
            size_t s = table + i * 40;
            uint32_t va = u32(s + 12), size = u32(s + 16), raw = u32(s + 20);
            // Section headers are 40 bytes each, with the virtual address at +12, the raw size at
            // +16 and the raw offset at +20. An RVA inside a section maps to its file offset; an
            // RVA in no section maps to 0.
            if (rva >= va && rva < va + size) return raw + (rva - va);
        }
        return 0;
    };
    size_t dir = offset(export_rva);
    if (!export_rva || !dir) return names;
    // In the export directory, +24 holds the number of names and +32 the RVA of the name table,
    // which holds one 4-byte name RVA per export.
    uint32_t count = u32(dir + 24);
    size_t name_table = offset(u32(dir + 32));
    for (uint32_t i = 0; i < count; ++i) {
        size_t at = offset(u32(name_table + 4 * i));
        std::string n;
        while (at < d.size() && d[at]) n += char(d[at++]);
        names.push_back(n);
    }
    return names;
}

std::string temp_dir() {
    char path[MAX_PATH];
    DWORD n = GetTempPathA(MAX_PATH, path);
    // GetTempPathA's count leaves out the terminator, and the path it gives ends with a backslash.
    return std::string(path, n);
}

namespace {

// The Unix path of a Windows path, through Wine's own kernel32 export.
std::string unix_path(const std::string& path) {
    using Fn = char*(WINAPI*)(LPCWSTR);
    auto fn = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!fn) return {};
    std::wstring w(path.begin(), path.end());
    char* u = fn(w.c_str());
    if (!u) return {};
    std::string s(u);
    // The string comes from the process heap and is freed here after copying.
    HeapFree(GetProcessHeap(), 0, u);
    return s;
}

// Starts a Unix program under Wine (Wine runs Unix programs directly), then
// waits until done() holds: the handle of a Unix process does not wait for
// its end. False when it cannot start or done() never holds.
template <class Done> bool run_unix(const char* program, std::string args, Done done) {
    std::string cmd = std::string(program) + " " + args;
    // "/bin/rm" becomes "Z:\bin\rm", the Unix root seen through drive Z. The command line keeps
    // the Unix name as its first word.
    std::string exe = std::string("Z:") + program;
    for (char& c : exe)
        if (c == '/') c = '\\';
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    // Waits at most 10 seconds, then polls done() up to 200 times at 25 ms intervals, about 5
    // seconds.
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    for (int i = 0; i < 200; ++i) {
        if (done()) return true;
        Sleep(25);
    }
    return false;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

void remove_tree_w(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring p = dir + L"\\" + name;
            const DWORD attributes = fd.dwFileAttributes;
            // Only real folders are recursed into. A directory link goes to the delete below, so
            // its target is never entered.
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                remove_tree_w(p);
                continue;
            }
            // Read-only is cleared first because DeleteFileW refuses a read-only file.
            if (attributes & FILE_ATTRIBUTE_READONLY)
                SetFileAttributesW(p.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
            if (!DeleteFileW(p.c_str())) RemoveDirectoryW(p.c_str());  // a directory link
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    // The folder's own attributes, read-only included, are cleared before removal;
    // RemoveDirectoryW removes it only once it is empty.
    SetFileAttributesW(dir.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(dir.c_str());
}

}  // namespace

void remove_tree(const std::string& dir) {
    std::string d = dir;
    while (d.size() > 3 && (d.back() == '\\' || d.back() == '/')) d.pop_back();
    remove_tree_w(L"\\\\?\\" + std::wstring(d.begin(), d.end()));
    // Wine removes no link made on the Unix side; rm does, without following it.
    auto gone = [&] { return GetFileAttributesA(d.c_str()) == INVALID_FILE_ATTRIBUTES; };
    if (!gone() && under_wine()) {
        std::string u = unix_path(d);
        if (!u.empty()) run_unix("/bin/rm", "-rf " + quoted(u), gone);
    }
}

}  // namespace vztest

namespace vztest {

bool make_dir_link(const std::string& target, const std::string& link) {
    if (!under_wine()) return CreateSymbolicLinkA(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) != 0;
    // Wine's own CreateSymbolicLink makes nothing: /bin/ln makes the link.
    std::string from = unix_path(target);
    size_t slash = link.find_last_of('\\');
    std::string to = unix_path(link.substr(0, slash)) + "/" + link.substr(slash + 1);
    // `to` is the parent folder's Unix path, then "/", then the leaf name. The slash and leaf
    // together are link.size() − slash characters, so a size no larger than that means the parent
    // could not be mapped.
    if (from.empty() || to.size() <= link.size() - slash) return false;
    // -n replaces a link left from an earlier run instead of linking inside it.
    return run_unix("/bin/ln", "-sfn " + quoted(from) + " " + quoted(to),
                    [&] { return GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

}  // namespace vztest

namespace vztest {

std::vector<uint16_t> counted(const std::wstring& text) {
    // L"ab" gives {3, 'a', 'b', 0}: the count includes the terminator.
    std::vector<uint16_t> s{uint16_t(text.size() + 1)};
    for (wchar_t c : text) s.push_back(uint16_t(c));
    s.push_back(0);
    return s;
}

}  // namespace vztest
