// Stand-ins for the few platform calls the parsers make, so that their plain
// code runs natively under the sanitizers. The fuzz targets steer them
// through the settings below.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace fz {

// The user's default locale (GetUserDefaultLCID) and the answers of the
// locale information: the ANSI code page follows the locale (932 for 0x0411,
// 936 for 0x0804, 949 for 0x0412, 950 for 0x0404, 1252 otherwise). Texts
// asked for by item come from the table set here (a null table: fixed
// English words).
void set_user_locale(uint32_t lcid);
using LocaleText = const char* (*)(uint32_t item);
void set_locale_texts(LocaleText texts);

// The ANSI code page the locale information reports for a locale.
uint32_t code_page_of_locale(uint32_t lcid);

// The one resource FindResourceA finds, whatever is asked for: the bytes are
// handed out in place, as a loaded module's resources are.
void set_resource(const void* data, uint32_t size);

// Lead bytes of the double-byte code pages 932, 936, 949 and 950.
bool lead_byte(uint32_t code_page, uint8_t b);

// Maps pairs of pages at a fixed address, the second of each pair
// inaccessible (native.cpp). A fault on them is a finding even inside the
// library's fault frame, which otherwise turns a fault at an address the
// caller handed in into its result, as on the platform.
void map_guarded(uintptr_t at, uint32_t pairs, uint32_t page);

// A block of bytes (a multiple of page) with an inaccessible page after it;
// a fault on that page is a finding too.
uint8_t* map_tail(size_t bytes, uint32_t page);

}  // namespace fz
