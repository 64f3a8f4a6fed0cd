// Line classification: counts the blank, comment and code lines of one
// C-family or assembly source file into the counter record of its type.
#pragma once
#include <windows.h>
#include <stdint.h>

// One per file type; the driver zeroes them before the scan. Counters wrap.
struct SRC_COUNTER {
    uint32_t files;     // files handed to a classifier, also those that failed to load
    uint32_t lines;     // all lines, blank ones included
    uint32_t comments;  // comment lines
    uint32_t code;      // code lines
};
static_assert(sizeof(SRC_COUNTER) == 16, "four 32-bit counters");

// Option flags of the counter.
enum : uint32_t {
    SRC_DEBUG = 1,       // /D: echo each counted file's path
    SRC_RECURSE = 2,     // /S
    SRC_HAVE_MATCH = 4,  // a MATCH argument is present
    SRC_SCAN_C = 8,      // /C
    SRC_SCAN_ASM = 16,   // /A
};

// The counter's global state that the classifiers read: its option flags and
// its standard-output handle. The driver sets both before the scan.
extern uint32_t src_options;
extern HANDLE src_output;

// Counts one file: loads it, walks its lines and adds to the record (files
// + 1 even when the file cannot be loaded). With SRC_DEBUG the path is
// printed first, with a line end.
void SRC_COUNT_C(const char* path, SRC_COUNTER* counter);
void SRC_COUNT_ASM(const char* path, SRC_COUNTER* counter);

enum SrcLanguage { SRC_C, SRC_ASM };

// The work of both: counts the file at path; the debug echo shows the path as
// shown (the counter opens a file under its name as found on disk and shows
// it upper-cased).
void src_count_file(SrcLanguage language, const char* path, const char* shown, SRC_COUNTER* counter);

// The line work of both, over a buffer as FIO_FILELOAD hands it out (size
// bytes and a zero byte after them). The buffer is consumed: lines are
// terminated and edited in place. Adds lines, comments and code, not files.
void src_count_lines(SrcLanguage language, char* data, uint32_t size, SRC_COUNTER* counter);
