// Command lines and tokens: the input as a line for the record stream, as a
// text split in place into words, as a path, and as tab-ended field records
// of both widths, each in a block of exactly its length and with outputs of
// exactly the size each operation's contract promises.
#include <vezare/lib.h>
#include <stdlib.h>
#include <string.h>

namespace {

char* text_copy(const uint8_t* data, size_t n) {
    auto* s = static_cast<char*>(malloc(n + 1));
    memcpy(s, data, n);
    s[n] = 0;
    return s;
}

// Walks a complete record stream; every record must lie within limit bytes.
void walk_records(const uint8_t* r, size_t limit) {
    size_t at = 0;
    for (;;) {
        if (at >= limit) abort();
        uint8_t type = r[at++];
        if (type == CMD_END) return;
        if (type < CMD_PROGRAM || type > CMD_ARGUMENT) abort();
        size_t n = strnlen(reinterpret_cast<const char*>(r + at), limit - at);
        at += n + 1;
        if (type == CMD_SWITCH_NUMBER) at += 4;
        else if (type == CMD_SWITCH_STRING) at += strnlen(reinterpret_cast<const char*>(r + at), limit - at) + 1;
        if (at > limit) abort();
    }
}

template <class C> void tokens(const C* text, size_t n) {
    // As many number slots and string buffers as the fields can ask for.
    size_t percents = 0, dollars = 0;
    for (size_t i = 0; i < n; ++i) {
        percents += text[i] == C('%');
        dollars += text[i] == C('$');
    }
    auto* numbers = static_cast<int32_t*>(malloc(4 * (percents ? percents : 1)));
    auto** strings = static_cast<C**>(malloc(sizeof(C*) * (dollars ? dollars : 1)));
    for (size_t i = 0; i < dollars; ++i) strings[i] = static_cast<C*>(malloc(sizeof(C) * (n + 2)));
    if constexpr (sizeof(C) == 1) LIB_PARSE_TOKEN(text, numbers, strings);
    else LIB_PARSE_TOKENW(text, numbers, strings);
    for (size_t i = 0; i < dollars; ++i) free(strings[i]);
    free(strings);
    free(numbers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    size_t n = strnlen(reinterpret_cast<const char*>(data), size);

    char* line = text_copy(data, n);
    auto* records = static_cast<uint8_t*>(malloc(4 * n + 4));
    if (LIB_PARSECMDSW(line, records) == 0) walk_records(records, 4 * n + 4);
    free(records);

    // Words in place; the capacity comes from the input's last byte.
    uint32_t capacity = size ? data[size - 1] % 64 : 0, count = capacity;
    auto** args = static_cast<char**>(malloc(sizeof(char*) * (capacity ? capacity : 1)));
    if (LIB_PARSECMDSTR(line, &count, args) != 0 || count > capacity) abort();
    for (uint32_t i = 0; i < count; ++i)
        if (args[i] < line || args[i] > line + n) abort();
    free(args);
    free(line);

    line = text_copy(data, n);
    char* directory = static_cast<char*>(malloc(n + 1));
    char* name = static_cast<char*>(malloc(n + 1));
    LIB_PARSE_FN(line, directory, name);
    free(name);
    free(directory);

    tokens(line, n);
    free(line);

    // The 16-bit forms: pairs of bytes as units.
    size_t units = size / 2;
    auto* wide = static_cast<wchar_t*>(malloc(2 * (units + 1)));
    memcpy(wide, data, 2 * units);
    wide[units] = 0;
    size_t wn = 0;
    while (wide[wn]) ++wn;
    tokens(wide, wn);
    free(wide);
    return 0;
}
