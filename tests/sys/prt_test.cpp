// Text file printing: the line reader, whole jobs run against the recording
// printer (page counts, steps and page pictures), cancelling from another
// thread, failures of each printer step, resources, and the export's own
// checks and dialog.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <string.h>

#include <string>
#include <vector>

#include "sys/prt_int.h"
#include "vztest.h"

namespace {

using vz::prt::Recorder;
using vz::prt::RecordedPage;

// ---- the line reader ------------------------------------------------------------

// Reads every line of text placed right before an inaccessible page, so that
// a read past the end faults. Each line is written as its text, with "|" after
// a line that a form feed ended.
template <class C> std::vector<std::string> read_all(const std::string& text, uint32_t columns) {
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    auto* base = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * si.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old;
    VirtualProtect(base + si.dwPageSize, si.dwPageSize, PAGE_NOACCESS, &old);
    // Places the text so its last character ends exactly at the inaccessible page; for wchar_t
    // this takes twice as many bytes.
    C* at = reinterpret_cast<C*>(base + si.dwPageSize) - text.size();
    // Each byte goes through uint8_t first so bytes of 0x80 and above widen without sign
    // extension.
    for (size_t i = 0; i < text.size(); ++i) at[i] = C(uint8_t(text[i]));
    const C* p = at;
    const C* end = at + text.size();
    // One spare element beyond the column count.
    std::vector<C> store(columns + 1);
    std::vector<std::string> lines;
    // The cap of 100 lines ends the loop if read_line ever stops advancing.
    while (p < end && lines.size() < 100) {
        uint32_t count = 0;
        // read_line moves p past one line, copies up to columns characters into store, sets count,
        // and returns true when a form feed ended the line.
        bool page_end = vz::prt::read_line(p, end, store.data(), columns, &count);
        std::string line;
        for (uint32_t i = 0; i < count; ++i) line += char(store[i]);
        lines.push_back(page_end ? line + "|" : line);
    }
    // The whole text must be consumed, however the last line ended.
    EXPECT_EQ(p, end);
    VirtualFree(base, 0, MEM_RELEASE);
    return lines;
}

TEST(PrintReadLine, LineEndsFormFeedsAndCuts) {
    static const struct {
        const char* text;
        uint32_t columns;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", 80, {"a", "b"}},
        {"one\r\ntwo\r\nthree", 80, {"one", "two", "three"}},  // last line without a break
        {"a\rb", 80, {"a", "b"}},                                // CR before a printable character
        {"a\r", 80, {"a"}},                                       // CR at the very end
        {"\r", 80, {""}},
        {"a\nb\n", 80, {"a", "b"}},                               // bare line feeds
        {"a\r\n\r\nb", 80, {"a", "", "b"}},
        {"a\r\r\nb", 80, {"a", "", "b"}},
        {"a\fb", 80, {"a|", "b"}},
        {"a\r\n\fb\f", 80, {"a", "|", "b|"}},
        {"abcdefgh\r\nxy", 3, {"abc", "xy"}},
        {"abc", 3, {"abc"}},
        {"\t x", 80, {"\t x"}},
    };
    // Each case is read as narrow bytes and again as wide characters, and both must give the same
    // lines.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read_all<uint8_t>(cases[i].text, cases[i].columns), cases[i].lines);
        EXPECT_EQ(read_all<wchar_t>(cases[i].text, cases[i].columns), cases[i].lines);
    }
}

// ---- jobs on the recording printer ---------------------------------------------

std::string g_dir;

// The per-process folder is made on the first call; CREATE_ALWAYS truncates a file of the same
// name, so reused names hold only the newest bytes, and empty bytes leave a zero-length file.
std::string write_file(const char* name, const std::string& bytes) {
    if (g_dir.empty()) {
        g_dir = vztest::temp_dir() + "vz_prt_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(g_dir.c_str(), nullptr);
    }
    std::string path = g_dir + name;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    if (!bytes.empty()) WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(h);
    return path;
}

// Removes the folder once after all tests, as the files are shared across tests.
class PrintEnvironment : public ::testing::Environment {
    void TearDown() override {
        if (!g_dir.empty()) vztest::remove_tree(g_dir);
    }
};
// Registered during static initialisation; gtest takes ownership of the environment.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new PrintEnvironment);

LOGFONTA mono() {
    LOGFONTA lf = {};
    strcpy(lf.lfFaceName, "Courier New");
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    return lf;
}

// Defaults: 80 columns and 10 lines per page, no cancel flag, no named printer.
struct Job {
    std::string path;
    uint32_t columns = 80, lines = 10;
    const volatile uint32_t* cancel = nullptr;
    const char* printer = nullptr;
};

// The document name given to the printer is the file path itself, which the recorder's
// document_name is checked against.
uint32_t run(Recorder& rec, const Job& j) {
    vz::prt::PrintJob job = {};
    job.file = j.path.c_str();
    job.document = j.path.c_str();
    job.printer_name = j.printer;
    job.points = 10;
    job.font = mono();
    job.columns = j.columns;
    job.lines = j.lines;
    job.cancel = j.cancel;
    return vz::prt::print_text_file(vz::prt::recording_printer(&rec), job);
}

// Each recorded step is one character; a recorder with no events gives an empty string.
std::string events(const Recorder& r) { return std::string(r.events ? r.events : "", r.event_count); }

// The recorder keeps at most kRecordedText characters per line, so the count is clamped to that.
std::wstring line_text(const Recorder& r, uint32_t i) {
    return std::wstring(r.lines[i].text, r.lines[i].count < vz::prt::kRecordedText ? r.lines[i].count
                                                                                    : vz::prt::kRecordedText);
}

// Only the low 24 colour bits are compared; the top byte is ignored.
bool white(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xFFFFFF; }

// Whether any pixel of rows [top, bottom) of a page is not white.
bool ink_in(const RecordedPage& p, int top, int bottom, int left = 0, int right = -1) {
    // A negative right means the full page width.
    if (right < 0) right = p.width;
    // Rows stop at the page height, so bottom may lie past the page.
    for (int y = top; y < bottom && y < p.height; ++y)
        for (int x = left; x < right; ++x)
            if (!white(p.bits[y * p.width + x])) return true;
    return false;
}

// Each letter is one recorded step; the failure cases pair D, P, S, E and F with kStepStartDoc,
// kStepStartPage, kStepPutPage, kStepEndPage and kStepEndDoc, A marks an abort and R the release.
// For "full pages", 5 lines at 2 per page give pages of 2, 2 and 1, hence three "PSE".
TEST(PrintJob, PageCountsStepsAndLines) {
    const std::string long_line(100, 'x');
    static const struct {
        const char* name;
        std::string bytes;
        uint32_t copies, lines_per_page;
        const char* steps;
        std::vector<uint32_t> lines_on_pages;
    } cases[] = {
        {"three lines", "one\r\ntwo\r\nthree\r\n", 1, 10, "DPSEFR", {3}},
        {"form feed after line 2", "one\r\ntwo\r\n\fthree\r\n", 1, 10, "DPSEPSEFR", {3, 1}},
        {"form feed at the very end", "one\r\ntwo\f", 1, 10, "DPSEFR", {2}},
        {"last line without a break", "one\r\ntwo", 1, 10, "DPSEFR", {2}},
        {"full pages", "1\r\n2\r\n3\r\n4\r\n5\r\n", 1, 2, "DPSEPSEPSEFR", {2, 2, 1}},
        {"exactly one full page", "1\r\n2\r\n", 1, 2, "DPSEFR", {2}},
        // A page that fills just before a form feed ends there: no empty page.
        {"full page, then a form feed", "1\r\n2\r\n\f3\r\n", 1, 2, "DPSEPSEFR", {2, 1}},
        {"full page, form feed at the end", "1\r\n2\r\n\f", 1, 2, "DPSEFR", {2}},
        {"full page, two form feeds", "1\r\n2\r\n\f\f3", 1, 2, "DPSEPSEPSEFR", {2, 1, 1}},
        {"full page, UTF-16 form feed", std::string("\xFF\xFE" "1\0\n\0\f\0" "2\0", 10), 1, 1, "DPSEPSEFR", {1, 1}},
        {"empty file, one copy", "", 1, 10, "DPSEFR", {0}},
        {"empty file, two copies", "", 2, 10, "DPSEFDPSEFR", {0, 0}},
        {"two copies", "a\r\nb\fc", 2, 10, "DPSEPSEFDPSEPSEFR", {2, 1, 2, 1}},
        {"UTF-16", std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10), 1, 10, "DPSEFR", {2}},
    };
    // Each case gets a fresh recorder and rewrites job.txt.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder rec = {};
        rec.copies = c.copies;
        Job j;
        j.path = write_file("job.txt", c.bytes);
        j.lines = c.lines_per_page;
        ASSERT_EQ(run(rec, j), 0u);
        EXPECT_EQ(events(rec), c.steps);
        ASSERT_EQ(rec.page_count, c.lines_on_pages.size());
        for (uint32_t i = 0; i < rec.page_count; ++i) EXPECT_EQ(rec.pages[i].lines, c.lines_on_pages[i]) << i;
        // One document per copy, and each copy repeats every page.
        EXPECT_EQ(rec.documents, c.copies);
        // The printer is released once per job, whatever the copy count.
        EXPECT_EQ(rec.released, 1u);
        EXPECT_EQ(std::string(rec.document_name), j.path);
        // Frees what the recorder allocated while recording.
        vz::prt::recorder_clear(&rec);
    }
}

TEST(PrintJob, LongLinesAreCutToTheColumns) {
    Recorder rec = {};
    std::string text(100, 'x');
    // Letters A to Z repeat so a wrong cut shows up as wrong characters, not just a wrong length.
    for (int i = 0; i < 100; ++i) text[i] = char('A' + i % 26);
    Job j;
    j.path = write_file("cut.txt", text + "\r\nshort");
    ASSERT_EQ(run(rec, j), 0u);
    ASSERT_EQ(rec.line_count, 2u);
    // The default 80 columns keep the first 80 characters; the other 20 are dropped and "short"
    // still comes as the second line.
    std::wstring want(text.begin(), text.begin() + 80);
    EXPECT_EQ(line_text(rec, 0), want);
    EXPECT_EQ(line_text(rec, 1), L"short");
    vz::prt::recorder_clear(&rec);
}

TEST(PrintJob, EightBitTextInTheAnsiCodePage) {
    // 0x80, 0x93 and 0x94 map to the euro sign and curly quotes only in code page 1252.
    if (GetACP() != 1252) GTEST_SKIP() << "the expected characters are those of code page 1252";
    Recorder rec = {};
    Job j;
    j.path = write_file("ansi.txt", "caf\xE9 \x80 \x93q\x94");
    ASSERT_EQ(run(rec, j), 0u);
    ASSERT_EQ(rec.line_count, 1u);
    EXPECT_EQ(line_text(rec, 0), L"caf\u00E9 \u20AC \u201Cq\u201D");
    vz::prt::recorder_clear(&rec);
}

// The page pictures: lines at the top of the page, one cell band each, and
// white everywhere else; the page surface stretched over the physical page.
TEST(PrintJob, PagePictures) {
    Recorder rec = {};
    Job j;
    j.path = write_file("pic.txt", "HHHH\r\nHHHH\r\nHHHH\r\n\fHH");
    j.columns = 20;
    j.lines = 8;
    ASSERT_EQ(run(rec, j), 0u);
    ASSERT_EQ(rec.page_count, 2u);
    const RecordedPage& p = rec.pages[0];
    // The page splits into 20 column cells by 8 line cells, each w by h pixels.
    const int w = p.width / 20, h = p.height / 8;
    ASSERT_GT(w, 3);
    ASSERT_GT(h, 5);
    // The page size is an exact multiple of the cells, so cell edges fall on whole pixels.
    EXPECT_EQ(p.width % 20, 0);
    EXPECT_EQ(p.height % 8, 0);
    for (int band = 0; band < 3; ++band) {
        SCOPED_TRACE(band);
        // Four "H"s ink the first 4 cells; from cell 5 on the band must be white, leaving cell 4
        // as a margin for glyph overhang.
        EXPECT_TRUE(ink_in(p, band * h, (band + 1) * h, 0, 4 * w));
        EXPECT_FALSE(ink_in(p, band * h, (band + 1) * h, 5 * w)) << "ink right of the text";
    }
    EXPECT_FALSE(ink_in(p, 3 * h, p.height)) << "ink below the third line";
    // Page 2: one line of two characters.
    EXPECT_TRUE(ink_in(rec.pages[1], 0, h, 0, 2 * w));
    EXPECT_FALSE(ink_in(rec.pages[1], 0, h, 3 * w));
    EXPECT_FALSE(ink_in(rec.pages[1], h, rec.pages[1].height));
    // Text colour: the window-text colour (black on the default scheme).
    bool found = false;
    // Looks in the first band for a pixel whose low 24 bits are all zero.
    for (int i = 0; i < p.width * h && !found; ++i) found = (p.bits[i] & 0xFFFFFF) == 0;
    EXPECT_TRUE(found) << "no window-text coloured pixel";

    // The same page on a physical page twice as large: everything doubles.
    Recorder big = {};
    // The recorder's physical size sets the surface the page is stretched over.
    big.physical = SIZE{p.width * 2, p.height * 2};
    ASSERT_EQ(run(big, j), 0u);
    const RecordedPage& q = big.pages[0];
    ASSERT_EQ(q.width, p.width * 2);
    // Each cell is now 2w by 2h, so the third line lies in rows 4h to 6h and four characters end
    // by 8w.
    EXPECT_TRUE(ink_in(q, 4 * h, 6 * h, 0, 8 * w));
    EXPECT_FALSE(ink_in(q, 6 * h, q.height));
    // Nothing from 10w on, the edge of five doubled cells.
    EXPECT_FALSE(ink_in(q, 0, q.height, 10 * w));
    vz::prt::recorder_clear(&big);
    vz::prt::recorder_clear(&rec);
}

TEST(PrintJob, EmptyFileGivesBlankPages) {
    Recorder rec = {};
    rec.copies = 2;
    Job j;
    j.path = write_file("empty.txt", "");
    ASSERT_EQ(run(rec, j), 0u);
    ASSERT_EQ(rec.page_count, 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        // Each copy's single blank page records which document, counted from 0, it belongs to.
        EXPECT_EQ(rec.pages[i].document, i);
        EXPECT_FALSE(ink_in(rec.pages[i], 0, rec.pages[i].height)) << i;
    }
    vz::prt::recorder_clear(&rec);
}

TEST(PrintJob, DialogRecordAndNamedPrinter) {
    Recorder rec = {};
    Job j;
    j.path = write_file("d.txt", "x");
    ASSERT_EQ(run(rec, j), 0u);
    EXPECT_EQ(rec.dialog.lStructSize, 66u);
    // PD_RETURNDC is the only flag set.
    EXPECT_EQ(rec.dialog.Flags, DWORD(PD_RETURNDC));
    EXPECT_EQ(rec.dialog.nFromPage, 1);
    EXPECT_EQ(rec.dialog.nToPage, 1);
    EXPECT_EQ(rec.dialog.nMinPage, 0);
    EXPECT_EQ(rec.dialog.nMaxPage, 0);
    EXPECT_EQ(rec.dialog.nCopies, 1);
    EXPECT_EQ(rec.dialog.hDevMode, nullptr);
    // The dialog's instance is the executable's module.
    EXPECT_EQ(rec.dialog.hInstance, GetModuleHandleA(nullptr));
    vz::prt::recorder_clear(&rec);

    static const struct {
        const char* name;
        const char* device;
    } names[] = {
        {"Office Laser", "Office Laser"},
        // Longer names are cut to the name field, terminator included.
        {"A printer with a name longer than the field holds", "A printer with a name longer th"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        // Naming a printer makes the job hand the dialog a DEVMODE of its own.
        j.printer = n.name;
        ASSERT_EQ(run(rec, j), 0u);
        EXPECT_NE(rec.dialog.hDevMode, nullptr);
        EXPECT_EQ(rec.devmode_size, 148u);
        EXPECT_GE(rec.devmode_bytes, 148u);
        EXPECT_STREQ(rec.device, n.device);
        vz::prt::recorder_clear(&rec);
    }
}

// ---- cancelling -----------------------------------------------------------------

struct CancelDance {
    HANDLE at_line;   // the job reached the line
    HANDLE flag_set;  // the other thread set the flag
    uint32_t line;    // the line after which the other thread cancels
    volatile uint32_t flag;
};

// Runs on the job's thread after each drawn line; at the chosen line it signals the other thread
// and blocks until the flag is set, so the flag is certainly set before the next line is checked.
// The 10 s wait keeps a broken job from hanging the test.
void on_line(void* context, uint32_t line) {
    auto* d = static_cast<CancelDance*>(context);
    if (line != d->line) return;
    SetEvent(d->at_line);
    WaitForSingleObject(d->flag_set, 10000);
}

DWORD WINAPI canceller(void* context) {
    auto* d = static_cast<CancelDance*>(context);
    // Waits for the job to reach the line, then sets the flag and wakes the job.
    if (WaitForSingleObject(d->at_line, 10000) != WAIT_OBJECT_0) return 1;
    d->flag = 1;
    SetEvent(d->flag_set);
    return 0;
}

TEST(PrintCancel, AnotherThreadStopsTheJobBeforeTheNextLine) {
    std::string text;
    // 30 lines at 5 per page, so stop_after 0, 4 and 12 cancel inside the first page, on its last
    // line, and inside the third page.
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
    for (uint32_t stop_after : {0u, 4u, 12u}) {
        SCOPED_TRACE(stop_after);
        // Auto-reset events, each used once per run.
        CancelDance d = {CreateEventA(nullptr, FALSE, FALSE, nullptr), CreateEventA(nullptr, FALSE, FALSE, nullptr),
                         stop_after, 0};
        Recorder rec = {};
        rec.on_line = on_line;
        rec.line_context = &d;
        Job j;
        j.path = write_file("cancel.txt", text);
        j.lines = 5;
        j.cancel = &d.flag;
        HANDLE thread = CreateThread(nullptr, 0, canceller, &d, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        uint32_t r = run(rec, j);
        WaitForSingleObject(thread, 10000);
        CloseHandle(thread);
        CloseHandle(d.at_line);
        CloseHandle(d.flag_set);
        // A cancelled job reports 101.
        EXPECT_EQ(r, 101u) << "the job identifier";
        EXPECT_EQ(rec.line_count, stop_after + 1) << "lines drawn after the flag was set";
        // Pages already finished stay; the open page and document are not
        // ended but aborted.
        std::string steps;
        // Full pages before the cancel each add "PSE": stop_after 12 draws 13 lines, two full
        // pages, then the third page is started and aborted, giving "DPSEPSEPAR".
        for (uint32_t p = 0; p < (stop_after + 1) / 5; ++p) steps += "PSE";
        EXPECT_EQ(events(rec), "D" + steps + "PAR");
        vz::prt::recorder_clear(&rec);
    }
}

TEST(PrintCancel, SetFlagStopsBeforeTheFirstLine) {
    Recorder rec = {};
    volatile uint32_t flag = 1;
    Job j;
    j.path = write_file("c.txt", "a\r\nb");
    j.cancel = &flag;
    EXPECT_EQ(run(rec, j), 101u);
    EXPECT_EQ(rec.line_count, 0u);
    // The document and first page are started before the flag is checked, then aborted with no
    // line drawn.
    EXPECT_EQ(events(rec), "DPAR");
    vz::prt::recorder_clear(&rec);
}

// ---- failures -------------------------------------------------------------------

TEST(PrintFailures, EachPrinterStep) {
    static const struct {
        const char* name;
        uint32_t step, at;
        uint32_t result;
        const char* steps;
    } cases[] = {
        {"document refused", vz::prt::kStepStartDoc, 1, 0xFFFFFFFFu, "DR"},
        {"second copy refused", vz::prt::kStepStartDoc, 2, 0xFFFFFFFFu, "DPSEPSEFDR"},
        {"page refused", vz::prt::kStepStartPage, 2, 1234, "DPSEPAR"},
        {"page not stretched", vz::prt::kStepPutPage, 1, 1234, "DPSAR"},
        {"page not ended", vz::prt::kStepEndPage, 1, 1234, "DPSEAR"},
        {"document not ended", vz::prt::kStepEndDoc, 1, 1234, "DPSEPSEFAR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder rec = {};
        rec.copies = 2;
        rec.fail_step = c.step;
        rec.fail_at = c.at;
        rec.fail_error = 1234;
        Job j;
        j.path = write_file("f.txt", "a\fb");
        EXPECT_EQ(run(rec, j), c.result);
        EXPECT_EQ(events(rec), c.steps);
        // Every failure path still releases the printer exactly once.
        EXPECT_EQ(rec.released, 1u);
        vz::prt::recorder_clear(&rec);
    }
}

TEST(PrintFailures, FileAndDialog) {
    Recorder rec = {};
    Job j;
    write_file("x.txt", "x");  // makes the folder
    j.path = g_dir + "no such file.txt";
    // The file is loaded before the dialog, so a missing file shows no dialog.
    EXPECT_EQ(run(rec, j), uint32_t(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(rec.dialog.lStructSize, 0u) << "no dialog for a file that cannot be loaded";

    j.path = write_file("x.txt", "x");
    // Errors from the printer choice come back unchanged and no printer step is taken.
    for (uint32_t error : {uint32_t(PDERR_NODEFAULTPRN), uint32_t(ERROR_CANCELLED)}) {
        rec.choose_error = error;
        EXPECT_EQ(run(rec, j), error);
        EXPECT_EQ(events(rec), "");
        vz::prt::recorder_clear(&rec);
    }
    rec.choose_error = 0;
    j.columns = 0;
    // Zero columns or zero lines return 87, ERROR_INVALID_PARAMETER, before any dialog.
    EXPECT_EQ(run(rec, j), 87u);
    j.columns = 80;
    j.lines = 0;
    EXPECT_EQ(run(rec, j), 87u);
    EXPECT_EQ(rec.dialog.lStructSize, 0u);
}

// Every path of a job releases what it took: GDI objects and handles agree
// before and after many jobs that end in every way.
TEST(PrintResources, NoLeaksOnAnyPath) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "some text\r\n";
    const std::string path = write_file("leak.txt", text);
    auto one_round = [&] {
        // Variants: 0 plain, 1 named printer, 2 dialog cancelled, 3 second page end fails, 4
        // document start fails, 5 cancel flag already set.
        for (uint32_t variant = 0; variant < 6; ++variant) {
            Recorder rec = {};
            volatile uint32_t flag = variant == 5;
            Job j;
            j.path = path;
            j.lines = 5;
            j.printer = variant == 1 ? "Named" : nullptr;
            j.cancel = &flag;
            if (variant == 2) rec.choose_error = ERROR_CANCELLED;
            if (variant == 3) rec.fail_step = vz::prt::kStepEndPage, rec.fail_at = 2, rec.fail_error = 5;
            if (variant == 4) rec.fail_step = vz::prt::kStepStartDoc, rec.fail_at = 1, rec.fail_error = 5;
            run(rec, j);
            vz::prt::recorder_clear(&rec);
        }
    };
    // The first round absorbs one-time allocations so the counts below compare like with like.
    one_round();  // first-use allocations of the platform
    const uint32_t gdi = vztest::gdi_object_count(), handles = vztest::handle_count();
    for (int i = 0; i < 20; ++i) one_round();
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
    EXPECT_EQ(vztest::handle_count(), handles);
}

// ---- the export ----------------------------------------------------------------

TEST(PrintExport, RefusedArguments) {
    const LOGFONTA lf = mono();
    const std::string path = write_file("e.txt", "x");
    // Addresses this low are refused with 87 before any read, as are 4 and 0xFFFC below.
    const char* low = reinterpret_cast<const char*>(0x8000);
    EXPECT_EQ(LIB_PRINT_TEXT_FILE(low, nullptr, 10, &lf, 80, 60, nullptr), 87u);
    EXPECT_EQ(LIB_PRINT_TEXT_FILE(path.c_str(), low, 10, &lf, 80, 60, nullptr), 87u);
    EXPECT_EQ(LIB_PRINT_TEXT_FILE(path.c_str(), nullptr, 10, reinterpret_cast<const LOGFONTA*>(4), 80, 60, nullptr),
              87u);
    EXPECT_EQ(LIB_PRINT_TEXT_FILE(path.c_str(), nullptr, 10, &lf, 80, 60, reinterpret_cast<uint32_t*>(0xFFFC)),
              87u);
    EXPECT_EQ(LIB_PRINT_TEXT_FILE(path.c_str(), nullptr, 10, &lf, 0, 60, nullptr), 87u);
    EXPECT_EQ(LIB_PRINT_TEXT_FILE(path.c_str(), nullptr, 10, &lf, 80, 0, nullptr), 87u);
    auto* unreadable = static_cast<const LOGFONTA*>(vztest::unreadable_address());
    // An address that passes the low-address check but cannot be read gives VZ_E_FAULT instead.
    EXPECT_EQ(LIB_PRINT_TEXT_FILE(path.c_str(), nullptr, 10, unreadable, 80, 60, nullptr), VZ_E_FAULT);
    EXPECT_EQ(LIB_PRINT_TEXT_FILE((g_dir + "missing.txt").c_str(), nullptr, 10, &lf, 80, 60, nullptr),
              uint32_t(ERROR_FILE_NOT_FOUND));
}

// Cancels the print dialog as soon as it is shown.
HHOOK g_hook;
// Titles of activated windows, each followed by ";".
std::string g_shown;
LRESULT CALLBACK cancel_dialogs(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_ACTIVATE) {
        char title[128] = "";
        GetWindowTextA(reinterpret_cast<HWND>(w), title, sizeof title);
        g_shown += std::string(title) + ";";
        // Cancel is posted so the dialog handles it from its own loop.
        PostMessageA(reinterpret_cast<HWND>(w), WM_COMMAND, IDCANCEL, 0);
    }
    return CallNextHookEx(g_hook, code, w, l);
}

// The platform's dialog, cancelled by the user: ERROR_CANCELLED, never
// success. With no printer installed Windows fails with its own error.
TEST(PrintExport, PlatformDialog) {
    const LOGFONTA lf = mono();
    const std::string path = write_file("p.txt", "x");
    DWORD needed = 0, count = 0;
    // Called with no buffer only to learn the size needed; zero means no printer is installed.
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &count);
    g_hook = SetWindowsHookExA(WH_CBT, cancel_dialogs, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_hook, nullptr);
    uint32_t r = LIB_PRINT_TEXT_FILE(path.c_str(), nullptr, 10, &lf, 80, 60, nullptr);
    UnhookWindowsHookEx(g_hook);
    if (needed == 0 && !vztest::under_wine()) {
        // Windows warns that no printer is installed, then fails.
        EXPECT_EQ(r, uint32_t(PDERR_NODEFAULTPRN));
    } else {
        // Wine shows the dialog with an empty printer list even then.
        EXPECT_NE(g_shown.find("Print"), std::string::npos) << g_shown;
        EXPECT_EQ(r, uint32_t(ERROR_CANCELLED));
    }
}

}  // namespace
