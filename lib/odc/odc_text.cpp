// Owner-drawn controls: a control's text split into stored lines, each
// analysed once with the control's font.
#include <string.h>

#include "odc/odc_int.h"

namespace vz::odc {

namespace {

constexpr uint32_t kLongestLine = 0xFFFF;  // a line's length is a 16-bit field

// Walks text as the stored lines see it. on_unit(line, unit) receives each
// unit of a line, on_break(line) each line end; either returns false to
// stop. Returns the number of lines begun, with a last line that has units
// but no break counted.
template <class Unit, class Break>
uint32_t walk(const wchar_t* text, uint32_t length, Unit on_unit, Break on_break) {
    uint32_t line = 0, units = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const wchar_t u = text[i];
        if (u == L'\r' || u == L'\n') {
            if (u == L'\r' && i + 1 < length && text[i + 1] == L'\n') ++i;  // CR LF is one break
            if (!on_break(line)) return line + 1;
            ++line;
            units = 0;
            continue;
        }
        if (units == kLongestLine) {  // a very long line goes on in the next one
            if (!on_break(line)) return line + 1;
            ++line;
            units = 0;
        }
        if (!on_unit(line, u)) return line + 1;
        ++units;
    }
    return units ? line + 1 : line;
}

struct LineHead {
    uint16_t length;  // the units follow
};

}  // namespace

LineCount count_lines(const wchar_t* text, uint32_t length) {
    LineCount n = {0, 0};
    n.lines = walk(text, length, [&](uint32_t, wchar_t) { return ++n.chars, true; }, [](uint32_t) { return true; });
    return n;
}

UNI_TEXTINFO* line_info(void* block, uint32_t i) { return static_cast<UNI_TEXTINFO*>(block) + i; }

LineCursor line_cursor(void* block, uint32_t line_count, uint32_t i) {
    LineCursor at = {reinterpret_cast<const uint8_t*>(line_info(block, line_count))};
    for (uint32_t k = 0; k < i; ++k) at.next();
    return at;
}

const wchar_t* line_text(void* block, uint32_t line_count, uint32_t i, uint32_t* length) {
    const LineCursor at = line_cursor(block, line_count, i);
    *length = at.length();
    return at.text();
}

void* split_lines(const wchar_t* text, uint32_t length, LineCount count) {
    // Counted in 64 bits: a text of many short lines needs far more room
    // than its own size, beyond what 32 bits hold.
    const uint64_t bytes = uint64_t(count.lines) * (sizeof(UNI_TEXTINFO) + 2) + uint64_t(count.chars) * 2;
    if (bytes > 0x7FFFFFFFu) return nullptr;
    auto* block = static_cast<uint8_t*>(alloc_zero(size_t(bytes)));
    if (!block) return nullptr;
    uint8_t* head = reinterpret_cast<uint8_t*>(line_info(block, count.lines));  // the first line's length
    uint16_t units = 0;
    walk(
        text, length,
        [&](uint32_t, wchar_t u) {
            if (u == 0) return false;  // the text ends early; the remaining lines stay empty
            memcpy(head + 2 + 2u * units, &u, 2);
            ++units;
            return true;
        },
        [&](uint32_t line) {
            memcpy(head, &units, 2);
            if (line + 1 >= count.lines) return false;  // a break after the last counted line
            head += 2 + 2u * units;
            units = 0;
            return true;
        });
    memcpy(head, &units, 2);
    return block;
}

void analyse_lines(ODC_CONTROL* c) {
    TextArea& t = text_area(c);
    t.widest = 0;
    const uint8_t* next = reinterpret_cast<const uint8_t*>(line_info(t.lines, t.line_count));
    for (uint32_t i = 0; i < t.line_count; ++i) {
        UNI_TEXTINFO* info = line_info(t.lines, i);
        UNI_RELEASE_TEXTINFO(info);
        uint16_t n;
        memcpy(&n, next, 2);
        const wchar_t* units = reinterpret_cast<const wchar_t*>(next + 2);
        next += 2 + 2u * n;  // the lines follow each other
        memset(info, 0, sizeof *info);
        info->size = UNI_TEXTINFO_SIZE;
        // Empty lines and lines that cannot be analysed keep a zero record and
        // stay out of the maxima.
        if (!n || !c->font || UNI_ANALYZETEXT(0, c->font, units, n, info) != 0) {
            memset(info, 0, sizeof *info);
            continue;
        }
        if (info->width > 0 && uint32_t(info->width) > t.widest) t.widest = uint32_t(info->width);
        if (info->height > 0 && uint32_t(info->height) > t.text_height) t.text_height = uint32_t(info->height);
    }
    t.line_pitch = t.text_height;
}

void free_lines(ODC_CONTROL* c) {
    TextArea& t = text_area(c);
    void* block = InterlockedExchangePointer(&t.lines, nullptr);
    const uint32_t n = t.line_count;
    t.line_count = 0;
    if (!block) return;
    for (uint32_t i = 0; i < n; ++i) UNI_RELEASE_TEXTINFO(line_info(block, i));
    release(block);
}

uint32_t set_text(ODC_CONTROL* c, uint32_t length, const wchar_t* text) {
    const LineCount count = count_lines(text, length);  // reads the whole text before anything changes
    free_lines(c);
    if (count.lines == 0) return 0;
    void* block = split_lines(text, length, count);
    if (!block) return 0;
    TextArea& t = text_area(c);
    t.lines = block;
    t.line_count = count.lines;
    analyse_lines(c);
    return 1;
}

}  // namespace vz::odc
