// Command lines: the typed record stream, in-place argument arrays, path
// splitting and tab-separated field records.
#include <vezare/lib.h>
#include <vezare/str.h>
#include <string.h>

#include "cvt_int.h"
#include "guard.h"
#include "scan.h"

using vz::bad;
using vz::guarded;

namespace {

bool is_quote(char c) { return c == '"' || c == '\''; }

// Appends records to the caller's stream.
struct Stream {
    uint8_t* out;
    void byte(uint32_t b) { *out++ = uint8_t(b); }
    void text(const char* p, const char* end) {
        memmove(out, p, size_t(end - p));
        out += end - p;
        *out++ = 0;
    }
    void value(uint32_t v) {
        for (int i = 0; i < 4; ++i) *out++ = uint8_t(v >> (8 * i));
    }
};

// Rule quoted: p is on the opening quote; the text runs to the same quote,
// which is skipped. False when it is missing.
bool quoted(const char*& p, const char* end, Stream& s) {
    const char q = *p++;
    const char* close = reinterpret_cast<const char*>(vz::scan_byte(p, size_t(end - p), uint8_t(q)));
    if (!close) return false;
    s.text(p, close);
    p = close + 1;
    return true;
}

// Rule word: a quoted word, or everything up to the next space.
bool word(const char*& p, const char* end, Stream& s) {
    if (p < end && is_quote(*p)) return quoted(p, end, s);
    const char* space = reinterpret_cast<const char*>(vz::scan_byte(p, size_t(end - p), ' '));
    const char* stop = space ? space : end;
    s.text(p, stop);
    p = stop;
    return true;
}

const char* skip_spaces(const char* p, const char* end) {
    while (p < end && *p == ' ') ++p;
    return p;
}

uint32_t parse_switches(const char* line, uint8_t* out) {
    const char* p = line;
    const char* end = line + vz::scan_strlen(line);
    Stream s{out};
    s.byte(CMD_PROGRAM);
    if (!word(p, end, s)) return CMD_E_QUOTE;
    for (;;) {
        p = skip_spaces(p, end);
        if (p == end) break;
        if (*p != '-' && *p != '/') {
            s.byte(CMD_ARGUMENT);
            if (!word(p, end, s)) return CMD_E_QUOTE;
            continue;
        }
        if (++p == end) return CMD_E_SWITCH;
        const char* name = p;
        while (p < end && *p != ' ' && *p != '=') ++p;
        const char* name_end = p;
        p = skip_spaces(p, end);
        bool valued = p < end && *p == '=';
        if (valued) {
            if (++p == end) return CMD_E_EQUALS;
            p = skip_spaces(p, end);
        }
        if (!valued || p == end) {  // "=" and only spaces: a plain switch too
            s.byte(CMD_SWITCH);
            s.text(name, name_end);
            continue;
        }
        if (is_quote(*p)) {
            s.byte(CMD_SWITCH_STRING);
            s.text(name, name_end);
            if (!quoted(p, end, s)) return CMD_E_QUOTE;
            continue;
        }
        // A number ends at its first non-digit, which starts the next record.
        uint32_t left = uint32_t(end - p);
        const char* value = p;
        uint32_t v = *p == '0' ? vz::read_hex(p, left) : vz::read_dec(p, left);
        s.byte(CMD_SWITCH_NUMBER);
        s.text(name, name_end);
        s.value(v);
        // A value without a digit ("-" alone included) is 0, and its text is a
        // plain argument: a leading "-" must not turn it into a switch.
        if (p == value) {
            s.byte(CMD_ARGUMENT);
            word(p, end, s);
        }
    }
    s.byte(CMD_END);
    return 0;
}

uint32_t split_args(char* text, uint32_t* count, char** args) {
    const uint32_t capacity = *count;
    uint32_t n = 0;
    if (capacity) {
        char* p = text;
        char* end = text + vz::scan_strlen(text);
        for (;;) {
            char delimiter = ' ';
            if (p < end && is_quote(*p)) delimiter = *p++;
            args[n++] = p;
            char* at = reinterpret_cast<char*>(const_cast<uint8_t*>(vz::scan_byte(p, size_t(end - p), uint8_t(delimiter))));
            if (!at) break;  // the entry runs to the end of the text
            *at = 0;
            p = at + 1;
            if (n == capacity || p >= end) break;
            while (p < end && *p == ' ') ++p;
            if (p == end) break;
        }
    }
    *count = n;
    return 0;
}

uint32_t split_path(const char* path, char* directory, char* name) {
    size_t len = vz::scan_strlen(path);
    size_t cut = len;
    while (cut && path[cut - 1] != '\\') --cut;
    // cut is the length of the directory plus its backslash, 0 without one.
    size_t dir_len = cut ? cut - 1 : 0;
    memcpy(directory, path, dir_len);
    directory[dir_len] = 0;
    memcpy(name, path + cut, len - cut + 1);
    return 0;
}

size_t text_length(const char* s) { return STR_STRLEN(s); }
size_t text_length(const wchar_t* s) { return STR_STRLENW(s); }

// Field records: each field is a lead character, its content and a tab.
template <class C> int32_t parse_fields(const C* text, int32_t* numbers, C** strings) {
    const bool wide = sizeof(C) > 1;
    const C* p = text;
    const C* end = text + text_length(text);
    int32_t record = 0;
    uint32_t next_number = 0, next_string = 0;
    for (;;) {
        const C lead = *p;
        if (lead == 0) return record;
        ++p;
        if (lead == C('*') || lead == C('%')) {
            uint32_t left = uint32_t(end - p);
            uint32_t v = vz::read_dec(p, left);
            if (*p == C('\t')) ++p;
            else if (!(wide && *p == 0)) return -1;  // the 8-bit form wants the tab
            if (lead == C('*')) {
                if (v == 0) return -1;
                record = int32_t(v);
            } else {
                if (bad(numbers)) return -1;
                numbers[next_number++] = int32_t(v);
            }
        } else if (lead == C('$')) {
            const C* stop = p;
            while (stop < end && *stop != C('\t')) ++stop;
            if (bad(strings) || bad(strings[next_string])) return -2;
            C* out = strings[next_string++];
            size_t n = size_t(stop - p);
            if (wide) *out++ = C(n + 1);  // counted string
            memcpy(out, p, n * sizeof(C));
            out[n] = 0;
            p = stop < end ? stop + 1 : stop;
        } else {
            return -1;
        }
    }
}

}  // namespace

/* LIB_PARSECMDSW: parses a command line into the typed record stream.
 * Only the space separates words. The first word is the program (CMD_PROGRAM).
 * A word starting with "-" or "/" is a switch: its name runs to a space, "="
 * or the end; "=" and a value make CMD_SWITCH_NUMBER (hexadecimal when the
 * value starts with "0", else decimal with an optional "-"; the number ends
 * at its first non-digit, which starts the next record; a value without a
 * digit gives 0 and a CMD_ARGUMENT of its text) or, for a quoted
 * value, CMD_SWITCH_STRING; without a value it is CMD_SWITCH. Other words are
 * CMD_ARGUMENT. A word or value in double or single quotes is stored without
 * them. The stream ends with CMD_END.
 * Arguments: zero-terminated line, output (4 × the line's length + 4 bytes
 *   always suffice).
 * Result: 0; CMD_E_QUOTE, CMD_E_SWITCH or CMD_E_EQUALS (the stream is then
 *   incomplete); 87 for a refused address. */
VZ_EXPORT uint32_t VZ_CALL LIB_PARSECMDSW(const char* line, uint8_t* records) {
    if (bad(line) || bad(records)) return VZ_E_PARAM;
    return guarded([&] { return parse_switches(line, records); });
}

/* LIB_PARSECMDSTR: splits a text in place into an array of words. A word that
 * starts with a double or single quote runs to the same quote character (the
 * quotes are not part of it), any other word to the next space; each end is
 * overwritten with a zero byte. Leading spaces give an empty first word, an
 * empty text one empty word.
 * Arguments: text (modified), address of the count (in: capacity of the
 *   array; out: words stored), array of string pointers.
 * Result: 0, 87 for a refused address, or the fault code. */
VZ_EXPORT uint32_t VZ_CALL LIB_PARSECMDSTR(char* text, uint32_t* count, char** args) {
    if (bad(text) || bad(count) || bad(args)) return VZ_E_PARAM;
    return guarded([&] { return split_args(text, count, args); });
}

/* LIB_PARSECMD: LIB_PARSECMDSTR on the process command line
 * (GetCommandLineA), which is modified in place: later calls of
 * GetCommandLineA see only its first word.
 * Arguments: address of the count, array. Result: as LIB_PARSECMDSTR. */
VZ_EXPORT uint32_t VZ_CALL LIB_PARSECMD(uint32_t* count, char** args) {
    return LIB_PARSECMDSTR(GetCommandLineA(), count, args);
}

/* LIB_PARSE_FN: splits a path at its last backslash ("/" and ":" are
 * ordinary characters).
 * Arguments: path, directory output (everything before the backslash), name
 *   output (everything after it); without a backslash the directory is empty
 *   and the name is the whole path. The outputs must not overlap the path.
 * Result: 0, 87 for a refused address, or the fault code. */
VZ_EXPORT uint32_t VZ_CALL LIB_PARSE_FN(const char* path, char* directory, char* name) {
    if (bad(path) || bad(directory) || bad(name)) return VZ_E_PARAM;
    return guarded([&] { return split_path(path, directory, name); });
}

/* LIB_PARSE_TOKEN: reads a record of tab-ended fields. "*" and a decimal
 * number (optional "-") give the record value, which must not be 0; "%" and a
 * decimal number fill the next number slot; "$" and text up to the tab or
 * the end fill the next string buffer, zero-terminated. Every number must be
 * followed by a tab.
 * Arguments: text, array of 32-bit number slots, array of string buffer
 *   addresses (either array may be 0 when no field needs it).
 * Result: the record value at the end of the text (0 without a "*" field);
 *   -1 for a malformed record (another lead character, a record value of 0,
 *   a number without its tab, a refused text or number array); -2 for a
 *   missing string buffer. Slots filled before an error stay filled. */
VZ_EXPORT int32_t VZ_CALL LIB_PARSE_TOKEN(const char* text, int32_t* numbers, char** strings) {
    if (bad(text)) return -1;
    return int32_t(guarded([&] { return uint32_t(parse_fields(text, numbers, strings)); }));
}

/* LIB_PARSE_TOKENW: LIB_PARSE_TOKEN over 16-bit text; a number may also end
 * the text without a tab. String buffers receive counted strings: the first
 * unit holds the number of characters plus one, then the characters and a
 * zero unit.
 * Arguments and result: as LIB_PARSE_TOKEN. */
VZ_EXPORT int32_t VZ_CALL LIB_PARSE_TOKENW(const wchar_t* text, int32_t* numbers, wchar_t** strings) {
    if (bad(text)) return -1;
    return int32_t(guarded([&] { return uint32_t(parse_fields(text, numbers, strings)); }));
}
