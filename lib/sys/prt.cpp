// Text file printing: each page is drawn as lines of text into a bitmap of a
// fixed number of character cells and then stretched over the physical page
// of the printer chosen in the print dialog.
#include <vezare/fio.h>
#include <vezare/lib.h>
#include <vezare/mem.h>

#include "core/fio_int.h"
#include "core/guard.h"
#include "prt_int.h"

using vz::bad;
using vz::guarded;

namespace vz::prt {

namespace {

static_assert(sizeof(PRINTDLGA) == 66, "the print dialog record of 32-bit programs");

// The device mode handed to the dialog: the first layout, whose size every
// printer driver accepts.
constexpr uint32_t kDevModeSize = 148;
static_assert(offsetof(DEVMODEA, dmPanningWidth) == kDevModeSize, "device mode of the first layout");

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

template <class C>
bool read_line_of(const C*& at, const C* end, C* store, uint32_t columns, uint32_t* count) {
    const C* p = at;
    uint32_t n = 0;
    bool page_end = false;
    while (p < end) {
        uint32_t c = uint32_t(*p++);
        if (c == 13) {
            // A line feed right after belongs to this line end; anything else
            // starts the next line.
            if (p < end && uint32_t(*p) == 10) ++p;
            break;
        }
        if (c == 10) break;
        if (c == 12) {
            page_end = true;
            break;
        }
        if (n < columns) store[n++] = C(c);
    }
    at = p;
    *count = n;
    return page_end;
}

// ---- the platform's printing ------------------------------------------------

uint32_t choose_platform(void*, PRINTDLGA* dialog) {
    if (PrintDlgA(dialog)) return 0;
    uint32_t e = CommDlgExtendedError();
    // The dialog reports a cancel by the user as no error at all.
    return e ? e : ERROR_CANCELLED;
}

SIZE physical_platform(void*, HDC printer) {
    return SIZE{GetDeviceCaps(printer, PHYSICALWIDTH), GetDeviceCaps(printer, PHYSICALHEIGHT)};
}

HBITMAP bitmap_platform(void*, HDC printer, int width, int height) {
    return CreateCompatibleBitmap(printer, width, height);
}

BOOL draw_platform(void*, HDC page, int y, const RECT* clip, const wchar_t* text, uint32_t count) {
    return ExtTextOutW(page, 0, y, ETO_CLIPPED, clip, text, count, nullptr);
}

int start_doc_platform(void*, HDC printer, const DOCINFOA* doc) { return StartDocA(printer, doc); }
BOOL start_page_platform(void*, HDC printer) { return StartPage(printer) > 0; }
BOOL put_page_platform(void*, HDC printer, HDC page, int width, int height, SIZE physical) {
    return StretchBlt(printer, 0, 0, physical.cx, physical.cy, page, 0, 0, width, height, SRCCOPY);
}
BOOL end_page_platform(void*, HDC printer) { return EndPage(printer) > 0; }
BOOL end_doc_platform(void*, HDC printer) { return EndDoc(printer) > 0; }
BOOL abort_doc_platform(void*, HDC printer) { return AbortDoc(printer) > 0; }
void release_platform(void*, HDC printer) { DeleteDC(printer); }

const PrinterOps kPlatformOps = {choose_platform,    physical_platform,   bitmap_platform,  draw_platform,
                                 start_doc_platform, start_page_platform, put_page_platform, end_page_platform,
                                 end_doc_platform,   abort_doc_platform,  release_platform};

// ---- the job ------------------------------------------------------------------

// Everything a job holds; released in one place whatever the job's outcome.
struct JobState {
    const Printer* printer;
    void* file_buffer;
    void* line_buffer;      // columns UTF-16 units, then columns bytes of 8-bit text
    HGLOBAL devmode;
    PRINTDLGA dialog;
    LIB_DCTX page;          // the memory context of the page surface
    HFONT font;
    HBITMAP bitmap;
    int job_id;             // StartDocA's answer while a document is open
};

void release_job(JobState& s) {
    const PrinterOps& ops = *s.printer->ops;
    if (s.job_id > 0) ops.abort_doc(s.printer->self, s.dialog.hDC);
    // Releasing the memory context selects its own font and bitmap back, so
    // ours are free to be deleted.
    if (s.page.dc) LIB_DCTX_RELEASE(&s.page);
    if (s.bitmap) DeleteObject(s.bitmap);
    if (s.font) DeleteObject(s.font);
    if (s.dialog.hDC) ops.release(s.printer->self, s.dialog.hDC);
    // The dialog may have replaced the device mode it was given.
    if (s.dialog.hDevMode) GlobalFree(s.dialog.hDevMode);
    else if (s.devmode) GlobalFree(s.devmode);
    if (s.dialog.hDevNames) GlobalFree(s.dialog.hDevNames);
    MEM_MFREE(MEM_KIND_HEAP, s.line_buffer);
    MEM_MFREE(MEM_KIND_HEAP, s.file_buffer);
}

// A movable, zeroed device mode naming the printer (cut to the room of the
// name field).
HGLOBAL devmode_for(const char* name) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kDevModeSize);
    auto* dm = h ? static_cast<DEVMODEA*>(GlobalLock(h)) : nullptr;
    if (!dm) {
        if (h) GlobalFree(h);
        return nullptr;
    }
    dm->dmSize = kDevModeSize;
    for (uint32_t i = 0; i < CCHDEVICENAME - 1 && name[i]; ++i) dm->dmDeviceName[i] = BYTE(name[i]);
    GlobalUnlock(h);
    return h;
}

// Whether the cancel flag is set; *fault receives the fault code when the
// flag cannot be read (which stops the job too).
bool cancelled(const volatile uint32_t* flag, uint32_t* fault) {
    if (!flag) return false;
    uint32_t value = 0;
    *fault = guarded([&] {
        value = *flag;
        return 0u;
    });
    return *fault || value;
}

// Runs the copies once everything is prepared. Result as print_text_file.
uint32_t run_copies(JobState& s, const PrintJob& job, const void* text, uint32_t units, bool wide, int cell_width,
                    int cell_height, SIZE physical) {
    const PrinterOps& ops = *s.printer->ops;
    void* self = s.printer->self;
    HDC printer = s.dialog.hDC;
    HDC page = s.page.dc;
    const int width = int(job.columns) * cell_width, height = int(job.lines) * cell_height;
    const RECT whole = {0, 0, width, height};
    auto* line = static_cast<wchar_t*>(s.line_buffer);
    auto* bytes = reinterpret_cast<uint8_t*>(line + job.columns);
    const uint32_t copies = s.dialog.nCopies ? s.dialog.nCopies : 1;

    DOCINFOA doc = {};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = job.document;
    for (uint32_t copy = 0; copy < copies; ++copy) {
        s.job_id = ops.start_doc(self, printer, &doc);
        if (s.job_id <= 0) {
            s.job_id = 0;
            return 0xFFFFFFFFu;
        }
        const uint8_t* at8 = static_cast<const uint8_t*>(text);
        const wchar_t* at16 = static_cast<const wchar_t*>(text);
        const uint8_t* end8 = at8 + units;
        const wchar_t* end16 = at16 + units;
        auto more = [&] { return wide ? at16 < end16 : at8 < end8; };
        do {
            if (!ops.start_page(self, printer)) return vz::last_error();
            FillRect(page, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            int y = 0;
            bool page_end = false;
            for (uint32_t drawn = 0; drawn < job.lines && !page_end && more(); ++drawn) {
                uint32_t fault = 0;
                if (cancelled(job.cancel, &fault)) {
                    // The document stays open: the clean-up aborts it.
                    return fault ? fault : uint32_t(s.job_id);
                }
                uint32_t count = 0;
                if (wide) {
                    page_end = read_line(at16, end16, line, job.columns, &count);
                } else {
                    page_end = read_line(at8, end8, bytes, job.columns, &count);
                    // 8-bit text is in the system's ANSI code page; no byte gives
                    // more than one unit.
                    if (count) count = uint32_t(MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(bytes),
                                                                    int(count), line, int(job.columns)));
                }
                ops.draw_line(self, page, y, &whole, line, count);
                y += cell_height;
            }
            // A page that filled up just before a form feed ends there: the
            // form feed would otherwise end an empty page of its own.
            if (!page_end) {
                if (wide && at16 < end16 && *at16 == 12) ++at16;
                else if (!wide && at8 < end8 && *at8 == 12) ++at8;
            }
            if (!ops.put_page(self, printer, page, width, height, physical)) return vz::last_error();
            if (!ops.end_page(self, printer)) return vz::last_error();
        } while (more());
        int id = s.job_id;
        s.job_id = 0;
        if (!ops.end_doc(self, printer)) {
            s.job_id = id;
            return vz::last_error();
        }
    }
    return 0;
}

}  // namespace

bool read_line(const uint8_t*& at, const uint8_t* end, uint8_t* store, uint32_t columns, uint32_t* count) {
    return read_line_of(at, end, store, columns, count);
}
bool read_line(const wchar_t*& at, const wchar_t* end, wchar_t* store, uint32_t columns, uint32_t* count) {
    return read_line_of(at, end, store, columns, count);
}

Printer platform_printer() { return Printer{&kPlatformOps, nullptr}; }

uint32_t print_text_file(const Printer& printer, const PrintJob& job) {
    if (job.columns == 0 || job.lines == 0 || job.columns > 0x10000 || job.lines > 0x10000) return VZ_E_PARAM;
    JobState s = {};
    s.printer = &printer;
    const PrinterOps& ops = *printer.ops;
    uint32_t r = 0;
    do {
        // 1. The text, 8-bit or UTF-16 (after its byte-order mark).
        uint32_t size = 0;
        r = FIO_FILELOAD(job.file, &s.file_buffer, &size);
        if (r) break;
        void* text = s.file_buffer;
        uint32_t units = size;
        const bool wide = FIO_FILEUNICODE(&text, &units) == 0;

        // 2. The printer.
        s.dialog.lStructSize = sizeof s.dialog;
        s.dialog.Flags = PD_RETURNDC;
        s.dialog.nFromPage = 1;
        s.dialog.nToPage = 1;
        s.dialog.nCopies = 1;
        s.dialog.hInstance = GetModuleHandleA(nullptr);
        if (job.printer_name) {
            s.devmode = devmode_for(job.printer_name);
            if (!s.devmode) {
                r = ERROR_NOT_ENOUGH_MEMORY;
                break;
            }
            s.dialog.hDevMode = s.devmode;
        }
        r = ops.choose(printer.self, &s.dialog);
        if (r) break;
        const SIZE physical = ops.physical_size(printer.self, s.dialog.hDC);

        // 3. The page surface: columns x lines cells of the font's average
        //    character, in a memory context compatible with the printer.
        r = LIB_DCTX_ALLOC(s.dialog.hDC, &s.page);
        if (r) break;
        s.font = LIB_CREATE_FONT(s.dialog.hDC, job.points, 0, &job.font);
        if (!s.font) {
            r = vz::last_error();
            break;
        }
        SelectObject(s.page.dc, s.font);
        SetTextColor(s.page.dc, GetSysColor(COLOR_WINDOWTEXT));
        SIZE extent;
        if (!GetTextExtentPoint32A(s.page.dc, kAlphabet, int(sizeof kAlphabet - 1), &extent)) {
            r = vz::last_error();
            break;
        }
        const int cell_width = (extent.cx / 26 + 1) / 2, cell_height = extent.cy;
        const uint64_t width = uint64_t(job.columns) * uint32_t(cell_width);
        const uint64_t height = uint64_t(job.lines) * uint32_t(cell_height);
        if (cell_width <= 0 || cell_height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
            r = VZ_E_PARAM;
            break;
        }
        s.bitmap = ops.page_bitmap(printer.self, s.dialog.hDC, int(width), int(height));
        if (!s.bitmap || !SelectObject(s.page.dc, s.bitmap)) {
            r = s.bitmap ? vz::last_error() : ERROR_NOT_ENOUGH_MEMORY;
            break;
        }
        s.line_buffer = MEM_MALLOC(MEM_KIND_HEAP, 0, job.columns * 3);
        if (!s.line_buffer) {
            r = ERROR_NOT_ENOUGH_MEMORY;
            break;
        }

        // 4. to 8. The copies, pages and lines.
        r = run_copies(s, job, text, units, wide, cell_width, cell_height, physical);
    } while (false);
    release_job(s);
    return r;
}

}  // namespace vz::prt

/* LIB_PRINT_TEXT_FILE: prints a text file (8-bit in the ANSI code page, or
 *   UTF-16 with its byte-order mark) on a printer chosen in the print dialog.
 *   Each page is drawn as up to lines lines of at most columns characters
 *   (longer lines are cut; there is no wrapping) into a bitmap of that many
 *   cells of the font's average character, which is stretched over the whole
 *   physical page. CR LF, CR or LF end a line, a form feed also the page;
 *   a form feed right after a page that filled up ends that page, so that
 *   no empty page follows it.
 * Arguments: file name (also the document name), printer name to preselect
 *   or 0, point size (0: the template's height), LOGFONTA template, columns
 *   per line, lines per page (both 1 to 65536), address of a cancel flag or
 *   0: the flag is read before every line and another thread may set it.
 * Result: 0 when every copy was printed; 87 for a refused argument; the error
 *   of FIO_FILELOAD; the common-dialog error when the dialog fails, 1223 when
 *   the user cancels it; 0xFFFFFFFF when a document cannot be started; the
 *   last error when a page or document cannot be ended; when the flag stops
 *   the job, StartDocA's job identifier (the document is aborted). Everything
 *   the job took is released on every path. */
VZ_EXPORT uint32_t VZ_CALL LIB_PRINT_TEXT_FILE(const char* file, const char* printer_name, uint32_t points,
                                               const LOGFONTA* font, uint32_t columns, uint32_t lines,
                                               const volatile uint32_t* cancel) {
    if (bad(file) || bad(font) || (printer_name && bad(printer_name)) || (cancel && bad(cancel)))
        return VZ_E_PARAM;
    vz::prt::PrintJob job = {};
    char document[MAX_PATH];
    char device[CCHDEVICENAME];
    // The caller's texts and template are copied first, under the fault
    // frame; the job itself holds resources and runs outside it.
    uint32_t r = guarded([&] {
        uint32_t n = 0;
        for (; n < MAX_PATH - 1 && file[n]; ++n) document[n] = file[n];
        document[n] = 0;
        if (printer_name) {
            n = 0;
            for (; n < CCHDEVICENAME - 1 && printer_name[n]; ++n) device[n] = printer_name[n];
            device[n] = 0;
        }
        job.font = *font;
        if (cancel) (void)*cancel;
        return 0u;
    });
    if (r) return r;
    job.file = file;
    job.document = document;
    job.printer_name = printer_name ? device : nullptr;
    job.points = points;
    job.columns = columns;
    job.lines = lines;
    job.cancel = cancel;
    return vz::prt::print_text_file(vz::prt::platform_printer(), job);
}
