// The formatter's date directives "!D1" to "!D6": the record and picture of a
// directive, and its text written by the date family.
#include <vezare/dtr.h>

#include "../core/fao.h"
#include "dtr_picture.h"

namespace vz::dtr {

// Writes the text of one date directive at out: at most cap bytes with the
// terminator, or DTR_TEXT_MAX when cap is 0. Result: bytes written with the
// terminator; 0 (nothing written) for a refused record or picture address. A
// fault reading them is left to the formatter's own frame.
uint32_t fao_date_text(const vz::FaoDate& d, char* out, uint32_t cap) {
    // Picture kind by directive: 1 short date, 2 long date, 3 the locale's
    // time, 4 a fixed 24-hour time, 5 and 6 the caller's date or time picture.
    static const uint32_t kKind[7] = {0, DTR_PIC_SHORTDATE, DTR_PIC_LONGDATE, DTR_PIC_TIME,
                                      DTR_PIC_TIMEPIC, DTR_PIC_DATE, DTR_PIC_TIMEPIC};
    if (d.which < 1 || d.which > 6) return 0;
    SYSTEMTIME own;
    const SYSTEMTIME* st = &own;
    if (d.indirect) {
        st = reinterpret_cast<const SYSTEMTIME*>(uintptr_t(d.argument));
        if (bad(st)) return 0;
    } else {
        own = record_of(d.argument);
    }
    const char* picture = nullptr;
    if (d.which == 4) {
        picture = "HH:mm:ss";
    } else if (d.which >= 5) {
        picture = reinterpret_cast<const char*>(uintptr_t(d.picture));
        if (bad(picture)) return 0;
    }
    return format_bounded(kKind[d.which], *st, picture, LOCALE_USER_DEFAULT, out, cap ? cap : DTR_TEXT_MAX);
}

}  // namespace vz::dtr
