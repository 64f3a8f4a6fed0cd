// The recording printer: a printer that keeps every page it is given as a
// 32-bit bitmap, and every step of the job as a letter, for programs that
// want to see a job's pages without paper (the tests and the gallery).
#include "prt_int.h"

namespace vz::prt {

namespace {

// Appends one item to a list on the process heap, growing it by doubling.
template <class T> bool push(T*& items, uint32_t& count, uint32_t& room, const T& item) {
    if (count == room) {
        uint32_t more = room ? room * 2 : 16;
        void* p = items ? HeapReAlloc(GetProcessHeap(), 0, items, more * sizeof(T))
                        : HeapAlloc(GetProcessHeap(), 0, more * sizeof(T));
        if (!p) return false;
        items = static_cast<T*>(p);
        room = more;
    }
    items[count++] = item;
    return true;
}

Recorder& of(void* self) { return *static_cast<Recorder*>(self); }

void event(Recorder& r, char letter) { push(r.events, r.event_count, r.event_room, letter); }

// Counts a call of a step; false (with the last error set) when it is the one
// that should fail.
bool step_ok(Recorder& r, RecorderStep step) {
    if (++r.calls[step] == r.fail_at && r.fail_step == step) {
        SetLastError(r.fail_error);
        return false;
    }
    return true;
}

uint32_t choose(void* self, PRINTDLGA* dialog) {
    Recorder& r = of(self);
    r.dialog = *dialog;
    if (dialog->hDevMode) {
        r.devmode_bytes = uint32_t(GlobalSize(dialog->hDevMode));
        if (auto* dm = static_cast<const DEVMODEA*>(GlobalLock(dialog->hDevMode))) {
            r.devmode_size = dm->dmSize;
            memcpy(r.device, dm->dmDeviceName, CCHDEVICENAME);
            GlobalUnlock(dialog->hDevMode);
        }
    }
    if (r.choose_error) return r.choose_error;
    // A display context stands in for the printer's: fonts, memory contexts
    // and compatible bitmaps are made from it as from a printer's.
    dialog->hDC = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (!dialog->hDC) return ERROR_NOT_ENOUGH_MEMORY;
    dialog->nCopies = WORD(r.copies ? r.copies : 1);
    // The dialog hands back the printer's names; the job frees them.
    dialog->hDevNames = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + 8);
    return 0;
}

SIZE physical_size(void* self, HDC) { return of(self).physical; }

HBITMAP page_bitmap(void*, HDC printer, int width, int height) {
    return CreateCompatibleBitmap(printer, width, height);
}

BOOL draw_line(void* self, HDC page, int y, const RECT* clip, const wchar_t* text, uint32_t count) {
    Recorder& r = of(self);
    BOOL ok = ExtTextOutW(page, 0, y, ETO_CLIPPED, clip, text, count, nullptr);
    RecordedLine line = {};
    line.page = r.page_count;  // the page being drawn is recorded when it is put
    line.y = y;
    line.count = count;
    for (uint32_t i = 0; i < count && i < kRecordedText; ++i) line.text[i] = text[i];
    push(r.lines, r.line_count, r.line_room, line);
    if (r.on_line) r.on_line(r.line_context, r.line_count - 1);
    return ok;
}

int start_doc(void* self, HDC, const DOCINFOA* doc) {
    Recorder& r = of(self);
    event(r, 'D');
    if (!step_ok(r, kStepStartDoc)) return -1;
    lstrcpynA(r.document_name, doc->lpszDocName ? doc->lpszDocName : "", MAX_PATH);
    return int(100 + ++r.documents);
}

BOOL start_page(void* self, HDC) {
    Recorder& r = of(self);
    event(r, 'P');
    return step_ok(r, kStepStartPage);
}

BOOL put_page(void* self, HDC, HDC page, int width, int height, SIZE physical) {
    Recorder& r = of(self);
    event(r, 'S');
    if (!step_ok(r, kStepPutPage)) return FALSE;
    if (physical.cx <= 0 || physical.cy <= 0) physical = SIZE{width, height};
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = physical.cx;
    bi.bmiHeader.biHeight = -physical.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    RecordedPage rec = {};
    rec.bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!rec.bitmap) return FALSE;
    HDC dc = CreateCompatibleDC(page);
    HGDIOBJ old = dc ? SelectObject(dc, rec.bitmap) : nullptr;
    BOOL ok = old && StretchBlt(dc, 0, 0, physical.cx, physical.cy, page, 0, 0, width, height, SRCCOPY);
    if (old) SelectObject(dc, old);
    if (dc) DeleteDC(dc);
    GdiFlush();
    rec.bits = static_cast<const uint32_t*>(bits);
    rec.width = physical.cx;
    rec.height = physical.cy;
    rec.document = r.documents - 1;
    for (uint32_t i = r.line_count; i > 0 && r.lines[i - 1].page == r.page_count; --i) ++rec.lines;
    if (!ok || !push(r.pages, r.page_count, r.page_room, rec)) {
        DeleteObject(rec.bitmap);
        return FALSE;
    }
    return TRUE;
}

BOOL end_page(void* self, HDC) {
    Recorder& r = of(self);
    event(r, 'E');
    return step_ok(r, kStepEndPage);
}

BOOL end_doc(void* self, HDC) {
    Recorder& r = of(self);
    event(r, 'F');
    return step_ok(r, kStepEndDoc);
}

BOOL abort_doc(void* self, HDC) {
    event(of(self), 'A');
    return TRUE;
}

void release(void* self, HDC printer) {
    Recorder& r = of(self);
    event(r, 'R');
    ++r.released;
    DeleteDC(printer);
}

const PrinterOps kRecorderOps = {choose,    physical_size, page_bitmap, draw_line, start_doc, start_page,
                                 put_page,  end_page,      end_doc,     abort_doc, release};

}  // namespace

Printer recording_printer(Recorder* recorder) { return Printer{&kRecorderOps, recorder}; }

void recorder_clear(Recorder* r) {
    for (uint32_t i = 0; i < r->page_count; ++i) DeleteObject(r->pages[i].bitmap);
    if (r->pages) HeapFree(GetProcessHeap(), 0, r->pages);
    if (r->lines) HeapFree(GetProcessHeap(), 0, r->lines);
    if (r->events) HeapFree(GetProcessHeap(), 0, r->events);
    r->pages = nullptr;
    r->lines = nullptr;
    r->events = nullptr;
    r->page_count = r->page_room = r->line_count = r->line_room = r->event_count = r->event_room = 0;
    r->documents = r->released = 0;
    r->devmode_size = r->devmode_bytes = 0;
    r->device[0] = r->document_name[0] = 0;
    r->dialog = PRINTDLGA{};
    for (uint32_t& c : r->calls) c = 0;
}

}  // namespace vz::prt
