// Internal: the calendar arithmetic and the translation of a date or time
// picture into a control string of the formatter with its argument list.
// The exports in dtr.cpp and dtr_text.cpp are shells around these; the
// formatter's date directives use format_bounded.
#pragma once
#include <windows.h>
#include <stddef.h>
#include <stdint.h>

namespace vz::dtr {

// ---- calendar ---------------------------------------------------------------
bool leap(int32_t year);
// Days from 0001-01-01 (day 0) in the proleptic Gregorian calendar; the month
// is 1-12, the day any value (it simply counts on).
int64_t day_number(int64_t year, uint32_t month, int64_t day);
// The inverse: year, month 1-12 and day 1-31 of a day number.
void civil(int64_t number, int64_t* year, uint32_t* month, uint32_t* day);
// wDayOfWeek of a date of 1700-2699 (0 Sunday); month 1-12.
uint32_t day_of_week(uint32_t year, uint32_t month, uint32_t day);

// Split a packed date / time into a record (only the fields they name).
void split_date(uint32_t date, SYSTEMTIME* st);
void split_time(uint32_t time, SYSTEMTIME* st);
// The record of a packed date-time (date high): both halves split and, for a
// month of 1-12, the day of the week set, so that pictures may name the day.
SYSTEMTIME record_of(uint32_t datetime);
// The current local time.
SYSTEMTIME now();

// ---- locale texts -----------------------------------------------------------
// Where the translation gets its pictures and names: the platform's locale
// information unless a test puts its own in. Same contract as GetLocaleInfoA:
// characters written with the terminator, 0 on failure.
using LocaleInfoFn = int (*)(LCID locale, LCTYPE item, char* buf, int capacity);
int platform_locale_info(LCID locale, LCTYPE item, char* buf, int capacity);

// ---- translation ------------------------------------------------------------
constexpr size_t kControlMax = 31;  // characters of control string
constexpr size_t kArgsMax = 8;      // arguments
constexpr size_t kNameMax = 32;     // a name or time marker with its terminator
constexpr size_t kPictureMax = 32;  // a locale's picture with its terminator
// The longest text a translation can produce: each directive turns at least
// three control characters into at most a name.
constexpr size_t kTextMax = kControlMax + kArgsMax * (kNameMax - 1 - 3) + 1;
static_assert(kTextMax <= 256, "DTR_TEXT_MAX");

enum class Picture { date, time };

// A translated picture: the formatter's argument block (count, address of the
// control string, arguments) and the storage its text arguments point into.
struct Translation {
    uint32_t block[2 + kArgsMax];
    char control[kControlMax + 1];
    char names[kArgsMax][kNameMax];
    uint32_t longest;  // the most text the formatter can write, terminator not counted
    uint32_t count() const { return block[0]; }
    uint32_t arg(size_t i) const { return block[2 + i]; }
};

// Which picture a kind uses and how it is read; item is 0 for the caller's.
struct Kind {
    LCTYPE item;
    Picture as;
};
Kind kind_of(uint32_t kind);

// Builds the control string and arguments of a picture for a record; the
// code page decides which bytes of a date picture lead a double-byte pair.
void translate(const char* picture, Picture as, const SYSTEMTIME& st, LCID locale, UINT code_page,
               LocaleInfoFn info, Translation* out);

// The ANSI code page of a locale (the one its texts come in); 0 when unknown.
UINT locale_code_page(LCID locale, LocaleInfoFn info);

// The whole text worker: fetches the picture of a kind (or takes the caller's),
// translates it, formats it and writes at most capacity bytes (terminator
// included, a double-byte pair never split) to out. Result: bytes written
// with the terminator; 0 when formatting failed or capacity is 0.
uint32_t format_bounded(uint32_t kind, const SYSTEMTIME& st, const char* picture, LCID locale,
                        char* out, size_t capacity, LocaleInfoFn info = platform_locale_info);

// Copies at most capacity - 1 bytes of text and a terminator, never ending on
// the lead byte of a pair of the code page. Result: bytes with the terminator.
uint32_t copy_cut(const char* text, size_t length, char* out, size_t capacity, UINT code_page);

// The locale of a locale word, and the code page of its UTF-16 conversion.
inline LCID locale_of(uint32_t word) { return LCID(word & 0xFFFF); }
inline UINT code_page_of(uint32_t word) { return UINT(word >> 16); }

// The locale item of the full name of a day of the week; 0 above 6.
LCTYPE day_name_item(uint32_t day_of_week);

// The full day name of a day of the week (0 Sunday) into capacity bytes.
// Result: as GetLocaleInfoA; 0 for a day above 6.
uint32_t day_name(uint32_t day_of_week, LCID locale, char* out, uint32_t capacity);

// Converts narrow text of a code page to UTF-16 (length -1: through its
// terminator), without the flags when the code page refuses them. Result:
// units written, 0 on failure.
uint32_t widen(const char* text, int length, wchar_t* out, uint32_t capacity, UINT code_page, DWORD flags);

// ---- fault frame ------------------------------------------------------------
// Runs f() under the fault frame; a fault makes the result on_fault instead of
// the exception code (the date operations answer a fault like a refusal).
template <class F> uint32_t guarded_or(uint32_t on_fault, F&& f);

}  // namespace vz::dtr

#include "../core/guard.h"

template <class F> uint32_t vz::dtr::guarded_or(uint32_t on_fault, F&& f) {
    uint32_t result = on_fault;
    uint32_t fault = vz::guarded([&] {
        result = static_cast<uint32_t>(f());
        return 0u;
    });
    return fault ? on_fault : result;
}
