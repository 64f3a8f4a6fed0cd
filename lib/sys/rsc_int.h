// Internal: the resource family's plain work, for its exports and the tests.
// The readers of resource layouts take the data and its size and never read
// outside them, whatever the data holds.
#pragma once
#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#include "core/guard.h"

namespace vz::rsc {

// Runs work that yields an address under a fault frame: its result, or null
// after a fault (a fault code is no address to hand out).
template <class T, class F> inline T* guarded_or_null(F&& f) {
    T* result = nullptr;
    if (guarded([&] {
            result = f();
            return 0u;
        }))
        return nullptr;
    return result;
}

// A resource's bytes in place.
struct Data {
    const uint8_t* at;
    uint32_t size;
};

// The languages tried for a request, in order, each once: the language
// itself, its primary language with the default sublanguage, its primary
// language with the neutral sublanguage, English (United States), and always
// last the neutral 0 (which the platform answers with its own choice when the
// module has no neutral resource). Language 0 tries only 0. Result: how many.
constexpr int kSearchLanguages = 5;
int search_order(uint32_t language, uint16_t order[kSearchLanguages]);

// The resource of the first language of the search order that the module
// has, or null (the last error then says why).
HRSRC search(HMODULE module, const char* name, uint32_t language, const char* type);

// search() and the data of what it found; false when missing.
bool find(HMODULE module, const char* name, uint32_t language, const char* type, Data* data);

// The counted string at position index (0-15) of a string block: its count
// unit, or null when the string is empty or does not lie within the block.
const uint16_t* string_in_block(const uint8_t* block, size_t size, uint32_t index);

// String id of the module as a counted string in place, or null.
const uint16_t* load_string_w(HMODULE module, uint32_t id, uint32_t language);

// Converts n UTF-16 units to narrow text in code page cp into out, at most
// room bytes; a text that does not fit is cut at a character boundary.
// Result: bytes written (0 also when the code page cannot convert).
uint32_t to_narrow(const uint16_t* text, uint32_t n, uint32_t cp, char* out, uint32_t room);

// Converts bytes of narrow text in code page cp (with the conversion flags)
// into out, at most room units; a text that does not fit is cut without
// splitting a surrogate pair. Result: units written, or 0.
uint32_t to_wide(const char* text, uint32_t bytes, uint32_t cp, uint32_t flags, uint16_t* out, uint32_t room);

// Message id in a message-table resource: the entry's text, its length in
// bytes and its flags. False when no block holds the id or the table's
// counts, offsets or lengths point outside it.
bool find_message(const uint8_t* table, size_t size, uint32_t id, const uint8_t** text, uint32_t* bytes,
                  uint32_t* flags);

// RSC_GETMESSAGEW's work (output is writable for capacity units).
uint32_t get_message(HMODULE module, uint32_t id, uint16_t* output, uint32_t capacity, uint32_t language);

// Whether a dialog template (standard or extended form) holds its header and
// all the controls its count names within size bytes.
bool dialog_fits(const uint8_t* dialog, size_t size);

// Whether an image of an icon group (a PNG, or a header, colour table and
// both masks of a device-independent bitmap) lies within size bytes.
bool icon_image_fits(const uint8_t* image, size_t size);

// The resource id of the image of icon group name that best fits the size,
// or 0 when the group is missing or damaged.
uint32_t icon_choice(HMODULE module, const char* name, uint32_t width, uint32_t height);

}  // namespace vz::rsc
