// The whole job on the platform's printing, where the system has a printer
// that writes to a file: Wine's PostScript driver on a printer whose port is
// a Unix file name. The print dialog is answered by a hook.
#include <gtest/gtest.h>
#include <vezare/vezare.h>
#include <winspool.h>

#include <string.h>

#include <string>

#include "vztest.h"

namespace {

const char kPrinter[] = "VZ Print To File";

// Adds the file printer with Wine's PostScript driver and the generic PPD
// that Wine's spooler carries; false when any of it is missing.
bool add_file_printer(const std::string& unix_path, std::string* why) {
    // Loads the spooler module only to reach its resource of type "PPDFILE" with id 1, which is
    // the generic PPD the driver is given as its data file.
    HMODULE spool = LoadLibraryA("winspool.drv");
    HRSRC found = spool ? FindResourceA(spool, MAKEINTRESOURCEA(1), "PPDFILE") : nullptr;
    // The comma expression stores the reason in why and then returns false, the pattern each
    // failure below uses.
    if (!found) return *why = "no generic PPD in the spooler", false;
    const void* ppd_data = LockResource(LoadResource(spool, found));
    DWORD ppd_size = SizeofResource(spool, found);
    char dir[MAX_PATH];
    DWORD needed = 0;
    // Level 1 asks for the driver folder of the local machine's own environment; the PPD then goes
    // into its "3" subfolder, the version named by cVersion below.
    if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(dir), sizeof dir, &needed))
        return *why = "no printer driver folder", false;
    std::string ppd = std::string(dir) + "\\3";
    // The result is not checked because the folder may already exist; a real failure shows up when
    // the file is created.
    CreateDirectoryA(ppd.c_str(), nullptr);
    ppd += "\\vz_generic.ppd";
    // CREATE_ALWAYS replaces a PPD left by an earlier run.
    HANDLE f = CreateFileA(ppd.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    bool ok = f != INVALID_HANDLE_VALUE && WriteFile(f, ppd_data, ppd_size, &written, nullptr);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    if (!ok) return *why = "cannot write the PPD", false;

    // Level 3 driver record: the PostScript module serves as both driver and config file, and the
    // PPD just written is its data file.
    DRIVER_INFO_3A driver = {};
    driver.cVersion = 3;
    driver.pName = const_cast<char*>("Wine PostScript Driver");
    driver.pDriverPath = const_cast<char*>("wineps.drv");
    driver.pConfigFile = const_cast<char*>("wineps.drv");
    driver.pDataFile = const_cast<char*>(ppd.c_str());
    driver.pDefaultDataType = const_cast<char*>("RAW");
    // APD_COPY_NEW_FILES asks the spooler to copy the named files into place.
    if (!AddPrinterDriverExA(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES))
        return *why = "driver not added: " + std::to_string(GetLastError()), false;

    // The port is the Unix path, so the driver's PostScript output lands in that file rather than
    // on a device.
    PRINTER_INFO_2A info = {};
    info.pPrinterName = const_cast<char*>(kPrinter);
    info.pPortName = const_cast<char*>(unix_path.c_str());
    info.pDriverName = driver.pName;
    info.pPrintProcessor = const_cast<char*>("WinPrint");
    info.pDatatype = const_cast<char*>("RAW");
    // AddPrinterA hands back an open handle; it is closed at once because only the printer's
    // existence matters to the test.
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (!printer) return *why = "printer not added: " + std::to_string(GetLastError()), false;
    ClosePrinter(printer);
    return true;
}

// Deleting needs full access, so the printer is opened with PRINTER_ALL_ACCESS; when no such
// printer exists nothing happens.
void delete_file_printer() {
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSA access = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterA(const_cast<char*>(kPrinter), &printer, &access)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
}

// Presses OK in the print dialog.
HHOOK g_hook;
// Counts every window activated on the hooked thread, not only print dialogs.
int g_dialogs;
// HCBT_ACTIVATE arrives before a window becomes active, with the window in w; OK is posted rather
// than sent so the dialog handles it once it is running its own message loop.
LRESULT CALLBACK press_ok(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_ACTIVATE) {
        ++g_dialogs;
        PostMessageA(reinterpret_cast<HWND>(w), WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(g_hook, code, w, l);
}

// Shares read and write so the file can be read while the spooler may still hold it; a missing
// file gives an empty string, and reading goes on in 64 KiB pieces until ReadFile reports zero
// bytes.
std::string read_all(const std::string& path) {
    std::string data;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (f == INVALID_HANDLE_VALUE) return data;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got) data.append(buffer, got);
    CloseHandle(f);
    return data;
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches count: "aa" occurs 3
    // times in "aaaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(PrintPlatform, TwoPagesOnAFilePrinter) {
    // The printer is built from Wine's driver and spooler resources, so the test cannot run
    // elsewhere.
    if (!vztest::under_wine()) GTEST_SKIP() << "the file printer is made with Wine's PostScript driver";
    using UnixName = char*(CDECL*)(const wchar_t*);
    // Wine's kernel32 exports this entry to map a DOS path to a Unix one; the string it returns is
    // freed with HeapFree on the process heap below.
    auto unix_name = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("KERNEL32.DLL"), "wine_get_unix_file_name")));
    ASSERT_NE(unix_name, nullptr);

    // The process id keeps the folders of runs side by side apart.
    const std::string dir = vztest::temp_dir() + "vz_prtfile_" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::string out = dir + "out.ps", text = dir + "two pages.txt";
    std::wstring wide_out(out.begin(), out.end());
    char* unix_out = unix_name(wide_out.c_str());
    ASSERT_NE(unix_out, nullptr);
    std::string port = unix_out;
    HeapFree(GetProcessHeap(), 0, unix_out);

    // Removes a printer left by an earlier run so that AddPrinterA does not fail on the name.
    delete_file_printer();
    std::string why;
    // A missing piece makes the test skip, not fail, after removing the folder.
    if (!add_file_printer(port, &why)) {
        vztest::remove_tree(dir);
        GTEST_SKIP() << "no file printer: " << why;
    }
    HANDLE f = CreateFileA(text.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // The form feed starts the second page; the write leaves out the terminating zero.
    const char body[] = "first page\r\n\fsecond page";
    DWORD written = 0;
    WriteFile(f, body, sizeof body - 1, &written, nullptr);
    CloseHandle(f);

    LOGFONTA lf = {};
    strcpy(lf.lfFaceName, "Courier New");
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    // The hook is bound to this thread, on which the export shows its dialog.
    g_hook = SetWindowsHookExA(WH_CBT, press_ok, nullptr, GetCurrentThreadId());
    // The first job also loads the dialog and the driver, which keep objects
    // of their own; the second must leave the counts as it found them.
    EXPECT_EQ(LIB_PRINT_TEXT_FILE(text.c_str(), kPrinter, 10, &lf, 80, 60, nullptr), 0u);
    // Counts are taken after the first job, whose dialog and driver keep objects of their own.
    const uint32_t gdi = vztest::gdi_object_count(), handles = vztest::handle_count();
    EXPECT_EQ(LIB_PRINT_TEXT_FILE(text.c_str(), kPrinter, 10, &lf, 80, 60, nullptr), 0u);
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
    EXPECT_EQ(vztest::handle_count(), handles);
    UnhookWindowsHookEx(g_hook);
    // At least 2, because the hook counts every activated window, not just one per job.
    EXPECT_GE(g_dialogs, 2) << "the print dialog is shown for each job";

    // The spooler writes the job when the document ends.
    std::string ps;
    // Polls up to 50 times, 100 ms apart, so about five seconds, until "%%EOF" shows the spooler
    // finished the file; Sleep sits in the loop step so it runs after each read.
    for (int i = 0; i < 50 && ps.find("%%EOF") == std::string::npos; ++i, Sleep(100)) ps = read_all(out);
    EXPECT_EQ(ps.compare(0, 4, "%!PS"), 0) << ps.substr(0, 40);
    // The export names the document after the text file's path.
    EXPECT_NE(ps.find("%%Title: " + text), std::string::npos) << "the document is named after the file";
    // One "%%Page: " comment and one "showpage" per page: the form feed made exactly two.
    EXPECT_EQ(occurrences(ps, "%%Page: "), 2u);
    EXPECT_EQ(occurrences(ps, "showpage"), 2u);

    delete_file_printer();
    vztest::remove_tree(dir);
}

}  // namespace
