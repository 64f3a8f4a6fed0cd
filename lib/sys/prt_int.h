// Internal: text file printing. The job talks to the printer only through a
// table of printer operations, so the same job runs against the platform's
// printing (the print dialog and a printer device context) or against a
// recording printer that keeps every printed page as a bitmap.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <stdint.h>

namespace vz::prt {

// ---- the printer side -------------------------------------------------------

struct PrinterOps {
    // Lets the user choose a printer with the prepared dialog record. Result:
    // 0 with the record's hDC set (and nCopies, hDevMode, hDevNames as the
    // dialog left them); the common-dialog error; ERROR_CANCELLED when the
    // user cancelled.
    uint32_t (*choose)(void* self, PRINTDLGA* dialog);
    // The physical page in device units.
    SIZE (*physical_size)(void* self, HDC printer);
    // A bitmap of width x height that can be selected into a memory context
    // made compatible with the printer; 0 on failure.
    HBITMAP (*page_bitmap)(void* self, HDC printer, int width, int height);
    // Draws one line of text at (0, y) of the page, clipped to clip.
    BOOL (*draw_line)(void* self, HDC page, int y, const RECT* clip, const wchar_t* text, uint32_t count);
    // Document and page brackets, as StartDocA, StartPage, EndPage, EndDoc
    // and AbortDoc answer.
    int (*start_doc)(void* self, HDC printer, const DOCINFOA* doc);
    BOOL (*start_page)(void* self, HDC printer);
    // Stretches the page surface (width x height) over the physical page.
    BOOL (*put_page)(void* self, HDC printer, HDC page, int width, int height, SIZE physical);
    BOOL (*end_page)(void* self, HDC printer);
    BOOL (*end_doc)(void* self, HDC printer);
    BOOL (*abort_doc)(void* self, HDC printer);
    // Deletes the printer context that choose handed out.
    void (*release)(void* self, HDC printer);
};

struct Printer {
    const PrinterOps* ops;
    void* self;
};

// The platform's printing: PrintDlgA and the printer context it returns.
Printer platform_printer();

// ---- the job ----------------------------------------------------------------

struct PrintJob {
    const char* file;          // the file
    const char* document;      // the document name (the file's name, maybe cut)
    const char* printer_name;  // 0: the dialog's default printer
    uint32_t points;           // 0: the template's height
    LOGFONTA font;             // the font template
    uint32_t columns;          // character cells per line, at least 1
    uint32_t lines;            // lines per page, at least 1
    const volatile uint32_t* cancel;  // 0, or a flag another thread may set
};

// Prints the file as LIB_PRINT_TEXT_FILE does, on the given printer. The job
// record's strings must be readable; the cancel flag is read under a fault
// frame.
uint32_t print_text_file(const Printer& printer, const PrintJob& job);

// One line of text: characters up to the end of the text, a carriage return
// (with a line feed right after it), a bare line feed or a form feed. At most
// columns characters are stored; later ones are dropped. Moves at past the
// line's end and never reads at or beyond end. Result: true when a form feed
// ended the line (and so the page).
bool read_line(const uint8_t*& at, const uint8_t* end, uint8_t* store, uint32_t columns, uint32_t* count);
bool read_line(const wchar_t*& at, const wchar_t* end, wchar_t* store, uint32_t columns, uint32_t* count);

// ---- the recording printer -------------------------------------------------

// Steps of the recording printer that can be made to fail.
enum RecorderStep : uint32_t {
    kStepNone,
    kStepStartDoc,
    kStepStartPage,
    kStepPutPage,
    kStepEndPage,
    kStepEndDoc,
    kStepCount
};

// One printed page: a 32-bit top-down DIB section of the physical page size.
struct RecordedPage {
    HBITMAP bitmap;
    const uint32_t* bits;  // width x height pixels, 0x00RRGGBB
    int width, height;
    uint32_t document;     // 0 for the first document of the job
    uint32_t lines;        // lines drawn on it
};

constexpr uint32_t kRecordedText = 256;

// One drawn line and the start of its text.
struct RecordedLine {
    uint32_t page;   // index into the pages, counted over the whole job
    int y;
    uint32_t count;  // characters drawn (only the first kRecordedText are kept)
    wchar_t text[kRecordedText];
};

// A printer that prints into memory. Zero-initialise it, set what the job
// should meet, run the job on recording_printer(), read what it printed, then
// recorder_clear() it.
struct Recorder {
    // ---- set before the job
    uint32_t choose_error;  // non-zero: the dialog fails with this result
    uint32_t copies;        // what the dialog answers (0: 1)
    SIZE physical;          // physical page; 0 x 0: the page surface's size
    uint32_t fail_step;     // a RecorderStep: its fail_at-th call (from 1) fails
    uint32_t fail_at;       //   and sets the last error to fail_error
    uint32_t fail_error;
    void (*on_line)(void* context, uint32_t line);  // called after each drawn line
    void* line_context;

    // ---- what the job did
    PRINTDLGA dialog;       // the record handed to the dialog
    char device[CCHDEVICENAME];  // the device mode's printer name, if one came
    uint32_t devmode_size;       // its dmSize, and the block's size
    uint32_t devmode_bytes;
    char document_name[MAX_PATH];
    uint32_t documents;
    uint32_t released;      // printer contexts deleted
    char* events;           // one letter per step: D document, P page, S stretch,
    uint32_t event_count;   //   E end page, F end document, A abort, R release
    RecordedPage* pages;
    uint32_t page_count;
    RecordedLine* lines;
    uint32_t line_count;

    // ---- private
    uint32_t calls[kStepCount];
    uint32_t event_room, page_room, line_room;
};

Printer recording_printer(Recorder* recorder);
// Deletes the recorded pages and lists; the settings stay.
void recorder_clear(Recorder* recorder);

}  // namespace vz::prt
