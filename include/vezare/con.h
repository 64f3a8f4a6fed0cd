/* VEZARE CON_: standard handles, text output and line input, colours, cursor
 * moves, clearing and a one-line selection control.
 *
 * Plain output and input work on any handle WriteFile and ReadFile accept
 * (consoles, files, pipes); the positioned and coloured operations need a
 * console screen buffer. Coordinates are packed: column in the low 16 bits,
 * row in the high 16 bits (CON_XY). Colours are character attributes: low
 * nibble foreground, high nibble background. */
#ifndef VEZARE_CON_H
#define VEZARE_CON_H
#include "base.h"

#define CON_XY(x, y) ((uint32_t)(uint16_t)(x) | (uint32_t)(uint16_t)(y) << 16)

/* Length-prefixed console text: the first byte is the number of characters
 * that follow. */

/* One choice of CON_LIST_BOX. */
typedef struct CON_LIST_ITEM {
    uint32_t       value;  /* returned when the item is selected */
    const uint8_t* text;   /* length-prefixed text               */
} CON_LIST_ITEM;

/* List record of CON_LIST_BOX: a header, then count items. */
typedef struct CON_LIST {
    const uint8_t* title;        /* length-prefixed title, or 0 for none */
    uint32_t       title_pos;    /* packed coordinate                    */
    uint32_t       title_color;  /* attribute                            */
    uint32_t       item_pos;     /* where the current item is shown      */
    uint32_t       item_color;   /* attribute                            */
    uint32_t       count;        /* number of items that follow          */
    CON_LIST_ITEM  items[1];     /* count items                          */
} CON_LIST;
#ifdef __cplusplus
static_assert(sizeof(CON_LIST_ITEM) == 8, "list item layout");
static_assert(offsetof(CON_LIST, items) == 24, "list record layout");
#endif

/* ---- standard handles --------------------------------------------------- */
VZ_EXPORT HANDLE   VZ_CALL CON_STDIN(void);
VZ_EXPORT HANDLE   VZ_CALL CON_STDOUT(void);
VZ_EXPORT HANDLE   VZ_CALL CON_STDERR(void);

/* ---- output ------------------------------------------------------------- */
/* Writes count bytes; a non-zero newline then writes CR LF.
 * Result: 0 or the Win32 error of the failing write. */
VZ_EXPORT uint32_t VZ_CALL CON_PRINT(HANDLE out, const char* text, uint32_t count, uint32_t newline);
/* CON_PRINT of a zero-terminated text. */
VZ_EXPORT uint32_t VZ_CALL CON_PRINTZ(HANDLE out, const char* text, uint32_t newline);
/* Writes count 16-bit units, then CR LF when newline is non-zero. On the NT
 * family a console shows the characters and any other handle receives the
 * UTF-16 units as they are; elsewhere the text is converted to the ANSI code
 * page. Result: 0 or the Win32 error. */
VZ_EXPORT uint32_t VZ_CALL CON_PRINTW(HANDLE out, const wchar_t* text, uint32_t count, uint32_t newline);
/* CON_PRINTW of a zero-terminated text. */
VZ_EXPORT uint32_t VZ_CALL CON_PRINTZW(HANDLE out, const wchar_t* text, uint32_t newline);

/* ---- input -------------------------------------------------------------- */
/* Prints the length-prefixed prompt (if not 0) without a line end, then reads
 * once, at most 80 bytes, into buffer. Result: the platform's success flag. */
VZ_EXPORT BOOL     VZ_CALL CON_INPUTS(HANDLE in, HANDLE out, const uint8_t* prompt, char* buffer, DWORD* read);
/* CON_INPUTS into its own 80-byte buffer, then the decimal number at its
 * start (optional "-"). Result: the number, 0 when there is no digit. */
VZ_EXPORT int32_t  VZ_CALL CON_INPUTL(HANDLE in, HANDLE out, const uint8_t* prompt);

/* ---- screen buffer -------------------------------------------------------- */
/* Sets the attribute of text written from now on. Result: the platform's flag. */
VZ_EXPORT BOOL     VZ_CALL CON_TEXTCOLOR(HANDLE out, uint32_t attribute);
/* Swaps foreground and background of count cells from a coordinate.
 * Result: the platform's flag. */
VZ_EXPORT BOOL     VZ_CALL CON_REVERSETEXT(HANDLE out, uint32_t xy, uint32_t count);
/* Moves the cursor. Result: the platform's flag. */
VZ_EXPORT BOOL     VZ_CALL CON_SETCURSOR(HANDLE out, uint32_t xy);
/* Clears the whole buffer (spaces, attribute 0), moves the cursor to 0,0 and
 * sets the text colour to 7. Result: 0 or the Win32 error. */
VZ_EXPORT uint32_t VZ_CALL CON_CLS(HANDLE out);
/* Clears from the cursor to the end of its row (spaces, attribute 0); the
 * cursor stays. Result: 0 or the Win32 error. */
VZ_EXPORT uint32_t VZ_CALL CON_ERASEEOL(HANDLE out);
/* Shows the items of a list record one at a time at the item position,
 * starting with item first; with wait set, left and right arrows move and
 * Enter selects. Result: the selected item's value; 0 when wait is 0; -1 when
 * reading input fails or the record is refused. */
VZ_EXPORT int32_t  VZ_CALL CON_LIST_BOX(HANDLE console, const CON_LIST* list, uint32_t first, uint32_t wait);

#endif
