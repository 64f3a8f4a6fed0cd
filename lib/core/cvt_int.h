// Internal: the digit writers and number readers behind the CVT_ exports, for
// other library code (the formatter, the command line, the console) to call
// directly without the export's address checks and fault frame.
//
// Writers put their text at out, terminate nothing and return the end of what
// they wrote. Readers take the position and the remaining count by reference
// and leave both past what they consumed. Every function has an 8-bit and a
// 16-bit form; 16-bit readers treat a unit above 255 as a non-digit.
#pragma once
#include <stdint.h>

namespace vz {

// Longest texts the writers produce, in characters.
constexpr unsigned kDec32Max = 11;  // "-2147483648"
constexpr unsigned kDec64Max = 20;  // "-9223372036854775808"

// Unsigned decimal of a 32-bit value, no leading zeros ("0" for zero).
char*    put_dec32(char* out, uint32_t value);
wchar_t* put_dec32(wchar_t* out, uint32_t value);
// Signed decimal: "-" and the magnitude for negatives.
char*    put_dec32s(char* out, int32_t value);
wchar_t* put_dec32s(wchar_t* out, int32_t value);
// Unsigned and signed decimal of a 64-bit value, every magnitude exact.
char*    put_dec64u(char* out, uint64_t value);
wchar_t* put_dec64u(wchar_t* out, uint64_t value);
char*    put_dec64(char* out, int64_t value);
wchar_t* put_dec64(wchar_t* out, int64_t value);
// Exactly digits decimal digits of value, leading zeros kept; digits is at
// least the value's own length and at most 10.
char*    put_dec_fixed(char* out, uint32_t value, unsigned digits);
wchar_t* put_dec_fixed(wchar_t* out, uint32_t value, unsigned digits);
// digits upper-case hexadecimal digits of value (leading zeros kept), 1 to 16.
char*    put_hex(char* out, uint64_t value, unsigned digits);
wchar_t* put_hex(wchar_t* out, uint64_t value, unsigned digits);

// Optional "-", then decimal digits; the value wraps modulo 2^32 and the "-"
// negates it. Reads nothing (and returns 0) unless a digit comes first,
// after the "-" if there is one.
uint32_t read_dec(const char*& pos, uint32_t& count);
uint32_t read_dec(const wchar_t*& pos, uint32_t& count);
// Hexadecimal digits 0-9 and upper-case A-F; the value keeps the last eight.
uint32_t read_hex(const char*& pos, uint32_t& count);
uint32_t read_hex(const wchar_t*& pos, uint32_t& count);

// Optional "-", then decimal digits within count characters, exact; a
// magnitude beyond the signed 64-bit range gives 0x8000000000000000.
int64_t read_dec64(const char* text, uint32_t count);
int64_t read_dec64(const wchar_t* text, uint32_t count);

// A real in plain decimal notation with the given separator: optional "-",
// digits, at most one separator, digits; the text ends at the first other
// character. No exponent form.
double read_real(const char* text, uint32_t separator);
double read_real(const wchar_t* text, uint32_t separator);

// Nearest integer, ties to even; out of range or not a number gives the
// platform's integer indefinite (0x80000000, 0x8000000000000000).
int32_t round_i32(double value);
int64_t round_i64(double value);

}  // namespace vz
