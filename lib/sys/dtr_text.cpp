// Locale names of the date family and the conversion of its narrow texts to
// UTF-16.
#include <vezare/dtr.h>

#include "../core/strcvt.h"
#include "dtr_picture.h"

using vz::bad;
using vz::dtr::guarded_or;

namespace vz::dtr {

uint32_t day_name(uint32_t day_of_week, LCID locale, char* out, uint32_t capacity) {
    LCTYPE item = day_name_item(day_of_week);
    if (!item) return 0;
    int n = GetLocaleInfoA(locale, item, out, int(capacity));
    return n > 0 ? uint32_t(n) : 0;
}

uint32_t widen(const char* text, int length, wchar_t* out, uint32_t capacity, UINT code_page, DWORD flags) {
    int n = vz::to_wide(code_page, flags, text, length, out, int(capacity));
    return n > 0 ? uint32_t(n) : 0;
}

}  // namespace vz::dtr

using namespace vz::dtr;

/* DTR_FMT_DAY / DTR_FMT_DAYEX: the full day name of wDayOfWeek.
 * Arguments: the record, the text buffer, its capacity in characters, and
 *   for EX the locale word (the user's default locale otherwise).
 * Result: characters written with the terminator (with capacity 0: the size
 *   needed); 0 on failure, for a day of the week above 6 or a refused or
 *   faulting address. */
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_DAYEX(const SYSTEMTIME* st, char* out, uint32_t capacity, uint32_t locale) {
    if (bad(st) || bad(out)) return 0;
    return guarded_or(0, [&] { return day_name(st->wDayOfWeek, locale_of(locale), out, capacity); });
}
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_DAY(const SYSTEMTIME* st, char* out, uint32_t capacity) {
    return DTR_FMT_DAYEX(st, out, capacity, LOCALE_USER_DEFAULT);
}

/* DTR_FMT_DAYEXW: the full day name of wDayOfWeek in UTF-16.
 * Arguments: the record, the UTF-16 buffer, its capacity in units, the locale
 *   word (its high half: the code page of the conversion).
 * Result: units written with the terminator (with capacity 0: the units
 *   needed); 0 on failure or for a refused or faulting address. */
VZ_EXPORT uint32_t VZ_CALL DTR_FMT_DAYEXW(const SYSTEMTIME* st, wchar_t* out, uint32_t capacity, uint32_t locale) {
    if (bad(st) || bad(out)) return 0;
    return guarded_or(0, [&]() -> uint32_t {
        char narrow[kNameMax];
        if (!day_name(st->wDayOfWeek, locale_of(locale), narrow, sizeof narrow)) return 0;
        return widen(narrow, -1, out, capacity, code_page_of(locale), MB_COMPOSITE);
    });
}
