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

// The counter's global state that the classifiers read: its option flags, its
// standard-output handle and the handle files that cannot be counted are
// named on (none: they are not named). The driver sets them before the scan
// and no one writes them during it, so reader threads may read them.
extern uint32_t src_options;
extern HANDLE src_output;
extern HANDLE src_errors;

// Counts one file: reads it, walks its lines and adds to the record (files
// + 1 even when the file cannot be read). With SRC_DEBUG the path is
// printed first, with a line end.
void SRC_COUNT_C(const char* path, SRC_COUNTER* counter);
void SRC_COUNT_ASM(const char* path, SRC_COUNTER* counter);

enum SrcLanguage { SRC_C, SRC_ASM };

// The longest path of a file the walk hands over, in characters: a folder and
// a name, with the prefix that opens a file named like a device as a file.
const uint32_t SRC_LITERAL_PATH = 2 * MAX_PATH + 16;

// The work of both: counts the file at path (8-bit, ANSI code page); the
// debug echo shows the path as shown.
void src_count_file(SrcLanguage language, const char* path, const char* shown, SRC_COUNTER* counter);

// ---- reading files ----------------------------------------------------------
//
// A file is read in pieces into a buffer that is reused from file to file and
// grown only for a larger piece. The first request asks for the expected size
// + 1 bytes (at most a piece), so that a short read proves the end of a file
// read in one call; a file larger than one piece, or one that grew since its
// size was taken, is read on in further requests. Lines are classified as
// their bytes go by, so a line may be cut by a piece's end anywhere and may be
// of any length: a reader holds at most one piece whatever the file. Text
// starting with a UTF-8 byte-order mark is counted after the mark; text
// starting with a UTF-16 mark (either byte order) is turned into UTF-8 as it
// is read, so it counts as its UTF-8 form does.

// The largest request, and so the file data one reader holds.
const uint32_t SRC_PIECE = 4u << 20;

// A reader's buffers. Zero-initialise; release with src_buffers_free.
struct SrcBuffers {
    char* text;  // bytes being classified (the file's, or UTF-8 made from UTF-16)
    uint32_t text_size;
    char* raw;  // UTF-16 bytes before they are turned into UTF-8
    uint32_t raw_size;
};
void src_buffers_free(SrcBuffers* buffers);

// Where a file's bytes come from. read stores up to want bytes at buffer and
// their number at got. Result: 0, or the error of the read. Fewer bytes than
// asked for mean the end of the data.
struct SrcSource {
    uint32_t (*read)(void* context, void* buffer, uint32_t want, uint32_t* got);
    void* context;
};

// Counts the lines of one file's bytes into lines, comments and code of
// counts (files is not touched). size is the expected size, piece the largest
// request (at least 4). Result: 0, or the error of a read that failed (or
// ERROR_NOT_ENOUGH_MEMORY); counts then hold a part of the file, which the
// caller drops.
uint32_t src_count_source(SrcLanguage language, const SrcSource& source, uint64_t size, uint32_t piece,
                          SrcBuffers* buffers, SRC_COUNTER* counts);

// Opens the file at path (wide; as found by the walk) and counts it into
// counter: files + 1, and its lines, comments and code when it could be
// read whole; otherwise it is named on src_errors with the reason. size is
// the size the walk found.
void src_count_wide(SrcLanguage language, const wchar_t* path, uint64_t size, SrcBuffers* buffers,
                    SRC_COUNTER* counter);

// Opens a file found by the walk for reading, as src_count_wide does.
HANDLE src_open(const wchar_t* path);
// The error of a src_open that failed (never 0).
uint32_t src_open_error();

// Counts an open file from its current position into counter: its lines,
// comments and code when it could be read whole, otherwise nothing (files is
// not touched). Result: 0 or the error.
uint32_t src_count_handle(SrcLanguage language, HANDLE file, uint64_t size, SrcBuffers* buffers,
                          SRC_COUNTER* counter);

// Names a file that cannot be counted on src_errors, with what failed ("open",
// "read") and the system's text for the error, as one line:
// "REDURU: cannot open <path>: <text>". Lines of several threads do not mix.
void src_report_failure(const char* path, const char* what, uint32_t error);
void src_report_failure_w(const wchar_t* path, const char* what, uint32_t error);

// The line work over 8-bit text held in memory (a UTF-8 mark at its start is
// skipped). Adds lines, comments and code, not files; data is not changed.
void src_count_lines(SrcLanguage language, const char* data, uint32_t size, SRC_COUNTER* counter);
