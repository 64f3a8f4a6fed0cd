// Locale words for the targets that format dates: English, or Japanese in
// code page 932 (double-byte names and pictures whose trail bytes look like
// picture letters and "!").
#pragma once
#include <windows.h>

#include "platform.h"

namespace fz {

inline const char* japanese_text(uint32_t item) {
    switch (item) {
    case LOCALE_SSHORTDATE: return "yyyy/MM/dd";
    case LOCALE_SLONGDATE: return "yyyy\x94N'M\x8c\x8e'd\x93\xfa dddd";  // trail bytes N, d
    case LOCALE_STIMEFORMAT: return "H:mm:ss";
    case LOCALE_STIME: return ":";
    case LOCALE_S1159: return "\x8c\xdf\x91O";      // AM
    case LOCALE_S2359: return "\x8c\xdf\x8c\xe3";   // PM
    }
    if (item >= LOCALE_SDAYNAME1 && item <= LOCALE_SDAYNAME7) return "\x96\xd8\x97j\x93\xfa";  // trail j
    if (item >= LOCALE_SMONTHNAME1 && item <= LOCALE_SMONTHNAME12) return "9\x8c\x8e";
    if (item >= LOCALE_SABBREVMONTHNAME1 && item <= LOCALE_SABBREVMONTHNAME12) return "9";
    return nullptr;
}

// Selects one of the locales by a number: 0 English (no table), 1 Japanese.
inline void choose_locale(uint32_t which) {
    if (which & 1) {
        set_user_locale(0x0411);
        set_locale_texts(japanese_text);
    } else {
        set_user_locale(0x0409);
        set_locale_texts(nullptr);
    }
}

}  // namespace fz
