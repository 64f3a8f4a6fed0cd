// Printed pages of a sample text file, as the recording printer received
// them: print-page1 (80 columns by 40 lines, a line longer than 80 columns
// cut, a form feed ending the page) and print-page2, each framed on a grey
// desk so the page's edge shows.
#include <stdio.h>
#include <string.h>

#include "gallery_support.h"
#include "sys/prt_int.h"

namespace {

// The text tries the page rules its own lines name: a line past 80 columns, a lone CR and a lone
// LF each ending a line, Latin-1 bytes, a form feed splitting the pages and a last line with no
// break.
const char kSample[] =
    "PRINTING SAMPLE - page 1 of 2\r\n"
    "\r\n"
    "/* Each page is drawn as lines of text into a bitmap of 80 x 40 cells */\r\n"
    "int main(void)\r\n"
    "{\r\n"
    "    return 0;\r\n"
    "}\r\n"
    "\r\n"
    "0        1         2         3         4         5         6         7         8\r\n"
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890\r\n"
    "This line is longer than the eighty columns of the page, so whatever follows column 80 is CUT OFF HERE\r\n"
    "Latin-1 letters: caf\xE9, na\xEFve, \xC5ngstr\xF6m, \xA9 2024\r\n"
    "A carriage return alone\rstill starts a new line.\r\n"
    "Unix line ends\nwork as well.\r\n"
    "\r\n"
    "The next line is the last of page 1 (a form feed follows).\r\n"
    "\f"
    "PRINTING SAMPLE - page 2 of 2\r\n"
    "\r\n"
    "A last line without a line break.";

bool write_sample(const char* path) {
    FILE* f = fopen(path, "wb");
    if (!f) return false;
    // sizeof kSample - 1 leaves out the literal's terminating NUL, and binary mode keeps every CR
    // and LF byte as written.
    bool ok = fwrite(kSample, sizeof kSample - 1, 1, f) == 1;
    return fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    char path[MAX_PATH];
    GetTempPathA(sizeof path, path);
    strcat(path, "vz_print_sample.txt");
    if (!write_sample(path)) return 1;

    vz::prt::Recorder rec = {};
    vz::prt::PrintJob job = {};
    job.file = path;
    job.document = path;
    job.points = 10;
    strcpy(job.font.lfFaceName, "Courier New");
    job.font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    job.columns = 80;
    job.lines = 40;
    // Pages land in rec rather than on a device; the temp file is deleted straight after the job
    // whether or not it succeeded, and a nonzero result or no pages ends the run with rec cleared.
    uint32_t r = vz::prt::print_text_file(vz::prt::recording_printer(&rec), job);
    DeleteFileA(path);
    if (r != 0 || rec.page_count == 0) {
        fprintf(stderr, "print_gallery: job result %u, %u pages\n", r, rec.page_count);
        vz::prt::recorder_clear(&rec);
        return 1;
    }
    int status = 0;
    const int margin = 16;
    for (uint32_t i = 0; i < rec.page_count; ++i) {
        const vz::prt::RecordedPage& page = rec.pages[i];
        vzg::Canvas c;
        // Each page sits in a grey canvas 16 pixels larger on every side: a 600 x 800 page gives a
        // 632 x 832 canvas, with page pixel (x, y) at (x + 16, y + 16) and alpha forced opaque.
        if (!vzg::canvas_open(&c, page.width + 2 * margin, page.height + 2 * margin, RGB(128, 128, 128))) {
            status = 1;
            break;
        }
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x)
                c.bits[(y + margin) * c.width + x + margin] = 0xFF000000u | page.bits[y * page.width + x];
        char name[32];
        snprintf(name, sizeof name, "print-page%u", i + 1);
        // A failed save sets status 1 but the remaining pages are still written; a failed canvas
        // stops the loop.
        if (!vzg::canvas_save(&c, argv[1], name)) status = 1;
        vzg::canvas_close(&c);
    }
    vz::prt::recorder_clear(&rec);
    return status;
}
