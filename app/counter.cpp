// The counter's driver. One run: banner, command line, MATCH, the directory
// walk (optionally into sub-directories), the per-type report, or the usage
// text on any command-line error.
#include "counter.h"

#include <vezare/vezare.h>
#include <shlwapi.h>

namespace {

const char kBanner[] = "REDURU - source code/comment counter, by the VEZARE project V1.0";
const char kUsage[] =
    "REDURU [/D] [/S] [/C] [/A] MATCH\r\n"
    "\t/D - Debug mode\r\n"
    "\t/S - Recurse sub directories\r\n"
    "\t/C - Scan CPP/C/H files\r\n"
    "\t/A - Scan ASM/INC files\r\n"
    "\tMATCH - Filename match string\r\n";

enum Record { REC_C, REC_H, REC_ASM, REC_INC, REC_COUNT };

struct ReportRow {
    const char* label;  // formatter control string for the files line
    Record record;
    uint32_t option;
};
const ReportRow kReport[] = {
    {"C/CPP files: !UL!\\", REC_C, SRC_SCAN_C},
    {"H files: !UL!\\", REC_H, SRC_SCAN_C},
    {"ASM files: !UL!\\", REC_ASM, SRC_SCAN_ASM},
    {"INC files: !UL!\\", REC_INC, SRC_SCAN_ASM},
};

struct Extension {
    const char* text;  // upper case, without the dot
    Record record;
    SrcLanguage language;
    uint32_t option;
};
const Extension kExtensions[] = {
    {"C", REC_C, SRC_C, SRC_SCAN_C},
    {"CPP", REC_C, SRC_C, SRC_SCAN_C},
    {"H", REC_H, SRC_C, SRC_SCAN_C},
    {"ASM", REC_ASM, SRC_ASM, SRC_SCAN_ASM},
    {"INC", REC_INC, SRC_ASM, SRC_SCAN_ASM},
};

// The state of one run.
struct Run {
    SRC_COUNTER records[REC_COUNT];
    char pattern[MAX_PATH];  // the file-name part of MATCH
};

// The context of one directory's enumeration: the prefix that turns an
// entry's name into its path ("" for the current directory, "X:" for the
// current directory of a drive, otherwise a directory and a backslash).
struct Walk {
    Run* run;
    const char* prefix;
    uint32_t prefix_len;
};

bool equal(const char* a, const char* b) {
    return STR_STRCMP(&a, &b) == 0;
}

// Joins head (n bytes) and tail into out (MAX_PATH bytes). False, and nothing
// usable in out, when the result would not fit: such a path is skipped rather
// than cut into a different one.
bool join(char* out, const char* head, uint32_t n, const char* tail) {
    uint32_t m = STR_STRLEN(tail);
    if (n + m + 1 > MAX_PATH) return false;
    STR_MEMCOPY(head, out, n);
    STR_MEMCOPY(tail, out + n, m + 1);
    return true;
}

void enum_dir(Run* run, const char* prefix, uint32_t prefix_len);

// Whether an upper-cased file name is one of the reserved device names (with
// any extension): opened as it stands, "AUX.H" would be the AUX device, not
// the file.
bool device_name(const char* upper) {
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    uint32_t n = 0;
    while (upper[n] && upper[n] != '.') ++n;
    if (n == 3) {
        for (const char* d : kDevices)
            if (upper[0] == d[0] && upper[1] == d[1] && upper[2] == d[2]) return true;
    } else if (n == 4 && upper[3] >= '1' && upper[3] <= '9') {
        return (upper[0] == 'C' && upper[1] == 'O' && upper[2] == 'M') ||
               (upper[0] == 'L' && upper[1] == 'P' && upper[2] == 'T');
    }
    return false;
}

// The path that opens the file itself when its name is a device name: the
// full path of its folder behind "\\?\", which turns off the device names.
bool literal_path(char* out, const Walk* walk, const char* name) {
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(walk->prefix_len ? walk->prefix : ".", MAX_PATH, full, nullptr);
    if (n == 0 || n + 2 > MAX_PATH) return false;
    if (full[n - 1] != '\\') {
        full[n++] = '\\';
        full[n] = 0;
    }
    char folder[MAX_PATH];
    return join(folder, "\\\\?\\", 4, full) && join(out, folder, n + 4, name);
}

int32_t VZ_CALL file_callback(WIN32_FIND_DATAA* entry, void* context) {
    const Walk* walk = static_cast<const Walk*>(context);
    const char* name = entry->cFileName;
    const bool is_dir = (entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if ((src_options & SRC_RECURSE) && is_dir) {
        // A leading dot covers "." and ".." and hidden directories. A linked
        // directory (a reparse point) is not entered: a link loop cannot make
        // the walk endless, and a linked tree is not counted twice.
        if (name[0] == '.' || (entry->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return 0;
        char sub[MAX_PATH];
        if (!join(sub, walk->prefix, walk->prefix_len, name)) return 0;
        uint32_t n = STR_STRLEN(sub);
        if (n + 2 > MAX_PATH) return 0;
        sub[n] = '\\';
        sub[n + 1] = 0;
        enum_dir(walk->run, sub, n + 1);
        return 0;
    }
    // The extension test and the echo use the upper-cased name; the file is
    // opened under its name as found, which matters where names are
    // case-sensitive.
    char upper[MAX_PATH];
    STR_MEMCOPY(name, upper, STR_STRLEN(name) + 1);
    STR_EDIT(upper, EDIT_UPPERCASE);
    const char* dot = PathFindExtensionA(upper);
    if (*dot != '.') return 0;
    for (const Extension& e : kExtensions) {
        if (!(src_options & e.option) || !equal(dot + 1, e.text)) continue;
        char path[MAX_PATH], shown[MAX_PATH];
        if (!join(path, walk->prefix, walk->prefix_len, name) || !join(shown, walk->prefix, walk->prefix_len, upper))
            return 0;
        if (device_name(upper) && !literal_path(path, walk, name)) return 0;
        src_count_file(e.language, path, shown, &walk->run->records[e.record]);
        return 0;
    }
    return 0;
}

// Enumerates prefix + pattern; the result of the search is not looked at (a
// directory that cannot be searched counts nothing).
void enum_dir(Run* run, const char* prefix, uint32_t prefix_len) {
    char search[MAX_PATH];
    if (!join(search, prefix, prefix_len, run->pattern)) return;
    Walk walk = {run, prefix, prefix_len};
    FIO_FINDENUM(search, file_callback, &walk);
}

void report(HANDLE out, const Run& run) {
    static const char* const kLines[] = {"!TLines: !UL!\\", "!TComments: !UL!\\", "!TCode: !UL!\\"};
    for (const ReportRow& row : kReport) {
        if (!(src_options & row.option)) continue;
        const SRC_COUNTER& r = run.records[row.record];
        const uint32_t values[] = {r.files, r.lines, r.comments, r.code};
        char line[64];
        uint32_t len;
        for (int i = 0; i < 4; ++i) {
            if (CVT_FAOV(line, &len, 1, i == 0 ? row.label : kLines[i - 1], values[i]) == 0)
                CON_PRINTZ(out, line, 0);
        }
    }
}

// Splits MATCH into the walk's prefix (written to prefix, MAX_PATH bytes) and
// the pattern. Without a backslash the search runs in the current directory
// (of the drive, when MATCH starts with a drive letter and a colon). False
// when a part does not fit.
bool split_match(const char* match, char* prefix, uint32_t* prefix_len, char* pattern) {
    uint32_t n = STR_STRLEN(match);
    if (n >= MAX_PATH) return false;
    char dir[MAX_PATH];
    LIB_PARSE_FN(match, dir, pattern);
    if (STR_BINSTR(match, n, '\\')) {
        uint32_t d = STR_STRLEN(dir);
        STR_MEMCOPY(dir, prefix, d);
        prefix[d] = '\\';
        prefix[d + 1] = 0;
        *prefix_len = d + 1;
    } else if (n >= 2 && match[1] == ':') {
        prefix[0] = match[0];
        prefix[1] = ':';
        prefix[2] = 0;
        *prefix_len = 2;
        STR_MEMCOPY(match + 2, pattern, n - 1);
    } else {
        prefix[0] = 0;
        *prefix_len = 0;
    }
    return true;
}

}  // namespace

uint32_t SRC_PARSE_SWITCHES(const uint8_t* records, char* match, uint32_t match_size) {
    src_options = 0;
    uint32_t result = 0;
    for (const uint8_t* p = records;;) {
        uint8_t type = *p++;
        const char* text = reinterpret_cast<const char*>(p);
        switch (type) {
        case 0: return result;
        case 1:  // the program
            p += STR_STRLEN(text) + 1;
            break;
        case 2:  // a switch: its first letter counts, case-sensitively
            switch (text[0]) {
            case 'D': src_options |= SRC_DEBUG; break;
            case 'S': src_options |= SRC_RECURSE; break;
            case 'C': src_options |= SRC_SCAN_C; break;
            case 'A': src_options |= SRC_SCAN_ASM; break;
            default: return VZ_E_PARAM;
            }
            p += STR_STRLEN(text) + 1;
            break;
        case 3:  // a switch with a number: ignored
            p += STR_STRLEN(text) + 1 + 4;
            break;
        case 4:  // a switch with a text: ignored
            p += STR_STRLEN(text) + 1;
            p += STR_STRLEN(reinterpret_cast<const char*>(p)) + 1;
            break;
        case 5: {  // MATCH; a later one replaces an earlier one
            uint32_t n = STR_STRLEN(text);
            src_options |= SRC_HAVE_MATCH;
            result = 0;
            if (n >= match_size) {
                result = VZ_E_PARAM;  // too long for any path: refused, never cut
                n = 0;
            }
            STR_MEMCOPY(text, match, n);
            match[n] = 0;
            p += STR_STRLEN(text) + 1;
            break;
        }
        default:  // an unknown type byte is skipped by itself
            break;
        }
    }
}

uint32_t src_run(HANDLE out, const char* command_line) {
    src_output = out;
    CON_PRINTZ(out, kBanner, 1);

    // The record stream is never longer than four bytes per character of the
    // line plus four, so a buffer of that size cannot overflow.
    uint32_t line_len = STR_STRLEN(command_line);
    uint8_t* records = static_cast<uint8_t*>(MEM_MALLOC(MEM_KIND_HEAP, 0, 4 * line_len + 8));
    Run* run = static_cast<Run*>(MEM_MALLOC(MEM_KIND_HEAP, HEAP_ZERO_MEMORY, sizeof(Run)));
    char match[MAX_PATH];
    bool usage = !records || !run || LIB_PARSECMDSW(command_line, records) != 0 ||
                 SRC_PARSE_SWITCHES(records, match, MAX_PATH) != 0 || !(src_options & SRC_HAVE_MATCH);
    if (usage) {
        CON_PRINTZ(out, kUsage, 0);
    } else {
        char prefix[MAX_PATH];
        uint32_t prefix_len;
        if (split_match(match, prefix, &prefix_len, run->pattern)) enum_dir(run, prefix, prefix_len);
        report(out, *run);
    }
    MEM_MFREE(MEM_KIND_HEAP, run);
    MEM_MFREE(MEM_KIND_HEAP, records);
    return 0;
}
