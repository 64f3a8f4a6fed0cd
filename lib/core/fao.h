// Internal: the formatter's pieces that other parts of the library plug into
// or share.
#pragma once
#include <stdint.h>

namespace vz {

// ---- date directives ------------------------------------------------------
// "!D1" to "!D6" are parsed and their arguments taken by the formatter; the
// text comes from the date and time family through fao_date_writer, which
// holds the family's writer from the start. While none is installed a date
// directive fails with 87.

// One date directive as the formatter hands it on.
struct FaoDate {
    uint32_t which;        // the qualifier digit, 1 to 6
    uint32_t argument;     // packed date-time, or with "@" the address of a SYSTEMTIME
    bool indirect;         // "@" was given
    uint32_t picture;      // "!D5", "!D6": the address of the 8-bit picture; else 0
    uint32_t locale_word;  // the call's locale word (locale id low, ANSI code page high)
};

// Writes the 8-bit date or time text and its terminating zero at out, at most
// cap bytes in all (cap 0: the caller guarantees the room). Returns the bytes
// written, terminator included; 0 writes nothing and the call goes on. The
// writer may call the formatter again: every call keeps its state in its own
// frame.
using FaoDateWriter = uint32_t (*)(const FaoDate& date, char* out, uint32_t cap);
extern FaoDateWriter fao_date_writer;
namespace dtr {
// The date and time family's writer (lib/sys/dtr_fao.cpp).
uint32_t fao_date_text(const FaoDate& date, char* out, uint32_t cap);
}  // namespace dtr

// ---- real numbers -------------------------------------------------------
// The text of a real number ("!RS", "!RD"): significant digits available (7
// or 16) and the precision (0: as many as the significant digits allow).
// Writes at most kFaoRealMax characters; returns how many.
constexpr uint32_t kFaoRealMax = 1500;
uint32_t fao_real(char* out, double v, uint32_t significant, int32_t precision);

}  // namespace vz
