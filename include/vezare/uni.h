/* VEZARE UNI_: Unicode text. Character maps of TrueType fonts, glyph lookup,
 * coverage counts per Unicode block, UTF-16 and UTF-32 conversion. */
#ifndef VEZARE_UNI_H
#define VEZARE_UNI_H
#include "base.h"
#include <usp10.h>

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

/* ---- text analysis and output ------------------------------------------------ */
/* A font run of a shaped text-information record: eight 32-bit fields. The
 * starts are byte offsets into the record's arrays. */
typedef struct UNI_RUN {
    uint32_t font;           /* index into the LOGFONTA table at the block's start */
    uint32_t glyph_start;    /* into glyphs (2 bytes a glyph)                      */
    uint32_t advance_start;  /* into advances (4 bytes a glyph)                    */
    uint32_t offset_start;   /* into offsets (8 bytes a glyph)                     */
    uint32_t glyph_count;
    uint32_t item_start;     /* into items (8 bytes an item)                       */
    uint32_t item_count;
    int32_t  width;          /* sum of the run's ABC widths                        */
} UNI_RUN;

/* Text-information record: 15 fields of 32 bits. The caller allocates it and
 * sets size to UNI_TEXTINFO_SIZE before every operation; UNI_ANALYZETEXT fills
 * it, UNI_TEXTOUT draws it, UNI_RELEASE_TEXTINFO frees what it owns. */
typedef struct UNI_TEXTINFO {
    uint32_t       size;       /* UNI_TEXTINFO_SIZE                                     */
    uint32_t       shaped;     /* 0 simple, 1 shaped                                    */
    uint32_t       run_count;  /* shaped: font runs                                     */
    int32_t        height;     /* text height: the extent's (simple), the tallest run's */
    int32_t        width;      /* text width: the extent's (simple), the ABC widths'    */
    void*          block;      /* shaped: the one block holding the arrays below        */
    UNI_RUN*       runs;       /* shaped: run records in logical order                  */
    SCRIPT_ITEM*   items;      /* shaped: the items of every run                        */
    WORD*          glyphs;     /* shaped: glyph indexes                                 */
    int*           advances;   /* shaped: one advance width per glyph                   */
    uint32_t*      visual;     /* shaped: logical run number per visual position        */
    GOFFSET*       offsets;    /* shaped: one offset per glyph                          */
    const wchar_t* text;       /* simple: the caller's text (not copied)                */
    uint32_t       length;     /* simple: its length in units                           */
    HFONT          font;       /* simple: the caller's font (not copied)                */
} UNI_TEXTINFO;
#define UNI_TEXTINFO_SIZE 60u

/* Capacities of one shaped analysis. */
#define UNI_MAX_UNITS  256u
#define UNI_MAX_FONTS  256u
#define UNI_MAX_RUNS   256u
#define UNI_MAX_ITEMS  384u
#define UNI_MAX_GLYPHS 256u

/* Loads the script engine (USP10.DLL) when the component flags name it; the
 * library's start-up calls it. Result: the engine module, or 0 (every text
 * then takes the simple path). */
VZ_EXPORT HMODULE  VZ_CALL UNI_INIT(void);
/* Frees the script engine and forgets it; the library's shut-down calls it. */
VZ_EXPORT void     VZ_CALL UNI_UNINIT(void);
/* Measures a UTF-16 text in a font into a record. Without the engine, or for
 * a text without complex script whose every character the font shows (and
 * without force), the record is simple: it refers to the caller's text and
 * font, which must outlive its drawing; a simple text may be of any length.
 * Otherwise it is shaped: runs of one font and one bidirectional embedding
 * level each (a run is cut where the font or the level changes, so that
 * every run reads in one direction), fallback fonts for characters the font
 * lacks, shaped, placed, the items of each run laid out in visual order and
 * the runs ordered by their levels, in one block the record owns. The first
 * font record names the face the platform chose for the caller's font.
 * Result: 0; 87 for a bad argument or a size field other than 60; 122 for a
 * text that needs shaping and exceeds a capacity (more than UNI_MAX_UNITS
 * units, or more than UNI_MAX_GLYPHS glyphs once shaped); the fault code when
 * the text, the record or the platform's font code faults; the engine's or
 * platform's error (the record is then released). A high surrogate at the
 * end of the text is left out. A record that holds a block must be released
 * before it is analysed again. */
VZ_EXPORT uint32_t VZ_CALL UNI_ANALYZETEXT(uint32_t force_shaping, HFONT font, const wchar_t* text, uint32_t length,
                                           UNI_TEXTINFO* info);
/* Draws a record at the reference point (x, y) with ExtTextOut options and an
 * optional clipping rectangle. A shaped record is placed as one text by its
 * width and the context's text alignment (TA_LEFT, TA_RIGHT, TA_CENTER,
 * TA_UPDATECP as for ExtTextOut), its runs drawn left to right in visual
 * order; ETO_OPAQUE fills the rectangle once, before the runs. Result: 0; 87
 * for a bad argument or a shaped record without runs (also a released one);
 * 6 when a shaped record meets a library without engine; the first engine or
 * platform error. */
VZ_EXPORT uint32_t VZ_CALL UNI_TEXTOUT(HDC dc, int32_t x, int32_t y, uint32_t options, const RECT* clip,
                                       const UNI_TEXTINFO* info);
/* Frees the block of a shaped record and clears its array fields; anything
 * else is left alone. Releasing twice is harmless. */
VZ_EXPORT void     VZ_CALL UNI_RELEASE_TEXTINFO(UNI_TEXTINFO* info);

#endif
