/* VEZARE UNI_: Unicode text. Character maps of TrueType fonts, glyph lookup,
 * coverage counts per Unicode block, UTF-16 and UTF-32 conversion. */
#ifndef VEZARE_UNI_H
#define VEZARE_UNI_H
#include "base.h"

/* Font record filled by UNI_LOADFONT: eight 32-bit fields. The map is a block
 * of the process heap (MEM_MALLOC kind 0) owned by whoever owns the record;
 * there is no release function, the owner frees it with MEM_MFREE(0, map). */
typedef struct UNI_FONT {
    uint32_t key;          /* checksum of the font's "cmap" table: equal keys, same font */
    uint32_t format;       /* character-map subtable format loaded: 12, 4 or 0           */
    void*    map;          /* that subtable in host byte order; null when none           */
    uint32_t first_char;   /* OS/2 usFirstCharIndex, zero-extended                        */
    uint32_t ranges[4];    /* OS/2 ulUnicodeRange1-4: bit n set, the font claims range n  */
} UNI_FONT;

/* Counter vectors of UNI_FONTCPCOUNT and UNI_TEXTCPCOUNT: one 32-bit slot per
 * Unicode block counter, and a last slot for code points in no block. */
#define UNI_COUNTERS      189u
#define UNI_NO_BLOCK_SLOT 188u

/* UNI_GETGLYPHINDEX: the font has no mapping for the code point. */
#define UNI_NO_GLYPH 0xFFFFFFFFu

/* ---- font tables ---------------------------------------------------------- */
/* Loads the character map (format 12, else 4, else 0, from a Windows
 * platform subtable) and the OS/2 range bits of the font selected into dc.
 * The record is cleared first and stays cleared on failure. Result: 0; 87
 * for a null argument, a font without "cmap" or without a usable subtable; 8
 * when memory runs out; the platform's error when the font cannot be read. */
VZ_EXPORT uint32_t VZ_CALL UNI_LOADFONT(HDC dc, UNI_FONT* font);
/* Looks up the glyph of a code point. Result: 0 with the glyph stored (glyph
 * 0 is a mapping too); UNI_NO_GLYPH (-1) when the font does not map it; 87 for
 * a null argument or a record without map. */
VZ_EXPORT uint32_t VZ_CALL UNI_GETGLYPHINDEX(const UNI_FONT* font, uint32_t code_point, uint32_t* glyph);

/* ---- coverage counts ------------------------------------------------------ */
/* Counts the code points the font maps, per Unicode block. *vector receives a
 * new zeroed vector of UNI_COUNTERS slots as soon as it exists; the caller
 * frees it with MEM_MFREE(0, ...), also when the result is an error. Result:
 * 0; 87 for a null argument, a record without map, an unknown format or a
 * format 12 map without groups; 8 when the vector cannot be allocated. A
 * format 12 code point that an earlier group already covered is not counted
 * again: the total is at most 0x110000. */
VZ_EXPORT uint32_t VZ_CALL UNI_FONTCPCOUNT(const UNI_FONT* font, uint32_t** vector, uint32_t* total);
/* Counts the code points of a UTF-16 text per Unicode block into the caller's
 * vector of UNI_COUNTERS slots, which is cleared first. Unpaired surrogates
 * are skipped. Result: 0; 87 for a null argument or length 0; 13 when the text
 * holds no code point (the vector is then left alone). */
VZ_EXPORT uint32_t VZ_CALL UNI_TEXTCPCOUNT(const wchar_t* text, uint32_t units, uint32_t* counters);

/* ---- UTF-16 and UTF-32 ------------------------------------------------------ */
/* Converts units UTF-16 units; unpaired surrogates are dropped, U+0000 is
 * converted like any unit. The destination holds up to units values. Result:
 * the values written; 0 for a refused address. */
VZ_EXPORT uint32_t VZ_CALL UNI_UTF16TOUTF32(const wchar_t* src, uint32_t* dst, uint32_t units);
/* Converts count UTF-32 values; values above 0xFFFF become surrogate pairs,
 * values above 0x10FFFF become U+FFFD, surrogate values pass unchanged. The
 * destination holds up to 2 x count units. Result: the units written; 0 for a
 * refused address. */
VZ_EXPORT uint32_t VZ_CALL UNI_UTF32TOUTF16(const uint32_t* src, wchar_t* dst, uint32_t count);

#endif
