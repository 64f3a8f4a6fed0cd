// Internal: text conversion pieces shared by the string conversions and the
// formatter.
#pragma once
#include <stdint.h>

#include "guard.h"

namespace vz {

// MultiByteToWideChar with flags, run again without them when the code page
// refuses flags (UTF-8, GB 18030 and others). Result: as MultiByteToWideChar.
int to_wide(uint32_t code_page, uint32_t flags, const char* src, int n, wchar_t* dst, int cap);

// Converts n 16-bit units to 8-bit text with a code page and WideCharToMultiByte
// flags, keeping as many whole characters as fit in cap bytes (a surrogate pair
// is never split). No terminator is written. Result: the bytes written; 0 when
// nothing converts (an unknown code page, for example).
uint32_t narrow_bounded(uint32_t code_page, uint32_t flags, const wchar_t* src, uint32_t n, char* dst,
                        uint32_t cap);

// Writes the text of a 16-byte GUID: the 32-bit field as 8 upper-case hex
// digits, "-", the two 16-bit fields as 4 digits each followed by "-", then
// the eight final bytes in byte order as 16 digits, with a "-" after the
// first two of them when tail_dash is set; inside braces when braces is set.
// Nothing is terminated. Result: the position after the text.
char* guid_text(char* out, const uint8_t* guid, bool braces, bool tail_dash);
wchar_t* guid_text(wchar_t* out, const uint8_t* guid, bool braces, bool tail_dash);

// Turns a buffer whose text starts at its second unit into a counted string:
// the first unit becomes the units of text plus one, a zero unit follows the
// text. Result: 0, or 87 when the text is too long to be counted in 16 bits.
uint32_t make_counted(wchar_t* buffer, uint32_t text_bytes);

// A heap-0 block that lives for the duration of one piece of work: the work
// runs under its own fault frame, so the block is released whether it ends
// normally or by a fault. Result: the work's result, the fault code, or 8 when
// the block cannot be had.
void* heap_block(uint32_t bytes);
void heap_release(void* block);
template <class F> uint32_t with_block(uint32_t bytes, F&& work) {
    void* block = heap_block(bytes ? bytes : 1);
    if (!block) return 8;  // ERROR_NOT_ENOUGH_MEMORY
    uint32_t r = guarded([&] { return work(block); });
    heap_release(block);
    return r;
}

}  // namespace vz
