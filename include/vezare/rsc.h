/* VEZARE RSC_: resources of a module, found with a language fallback, and
 * the library's message texts (LIB_GETERRMSGW). */
#ifndef VEZARE_RSC_H
#define VEZARE_RSC_H
#include "base.h"

/* ---- languages -------------------------------------------------------------
 * Every lookup that takes a language L tries, in this order and until one is
 * present, each identifier once: L; its primary language with the default
 * sublanguage, (L & 0x3FF) | 0x400; its primary language with the neutral
 * sublanguage, L & 0x3FF (not for the neutral primary language); 0x0409
 * (English, United States); and last the neutral language 0, which the
 * platform answers with the module's neutral resource or its own choice. A request for language 0 is the last step alone. Where a
 * language argument is a locale word (RSC_LOAD_STRING), its low 16 bits are
 * the language and its high 16 bits the code page of the narrow text. */

/* The library's own string table: ids 20001 to 20054 in 35 languages, each
 * stored with its terminating zero counted in ("Ok" has the count 3). */
#define RSC_STR_FIRST     20001u
#define RSC_STR_LAST      20054u
#define RSC_STR_OK        20001u
#define RSC_STR_ERROR     20008u
#define RSC_STR_WEBSITE   20028u  /* menu label of the project's web site      */
#define RSC_STR_WEBADDR   20241u  /* the web address, neutral language only     */
#define RSC_NARROW_ROOM   260u    /* bytes of text RSC_LOAD_STRING writes at most */

/* Message-table entries: the text's form. */
#define RSC_MSG_NARROW    0u
#define RSC_MSG_WIDE      1u

/* String-table list of RSC_LOAD_STRINGW_TABLE, RSC_LOAD_STRING_TABLE and
 * RSC_UNLOAD_STRING_TABLE; an id of 0 ends the list. */
typedef struct RSC_STRING_ENTRY {
    uint32_t id;
    void**   text;     /* receives the counted string or the narrow copy */
} RSC_STRING_ENTRY;

/* Image list of RSC_LOADIMG and RSC_UNLOADIMG; an id of 0 ends the list. */
typedef struct RSC_IMAGE_ENTRY {
    uint16_t id;
    uint16_t type;     /* IMAGE_BITMAP, IMAGE_ICON, IMAGE_CURSOR             */
    uint16_t width;
    uint16_t height;
    uint32_t flags;    /* LoadImage flags; RSC_IMG_ALPHA asks for alpha      */
    HANDLE*  handle;   /* receives the image, or 0                           */
} RSC_IMAGE_ENTRY;
#define RSC_IMG_ALPHA 0x80000000u

/* Alpha list (RSC_LOADALPHA_TABLE, RSC_UNLOADALPHA_TABLE) and data list
 * (RSC_GET_RCDATA_TABLE): a name or id of 0 ends the list. */
typedef struct RSC_NAMED_ENTRY {
    const char* name;
    void**      out;   /* receives the bitmap or the data address            */
} RSC_NAMED_ENTRY;

#ifdef __cplusplus
static_assert(sizeof(RSC_STRING_ENTRY) == 8, "string-table list layout");
static_assert(sizeof(RSC_IMAGE_ENTRY) == 16, "image list layout");
static_assert(sizeof(RSC_NAMED_ENTRY) == 8, "alpha and data list layout");
#endif

/* ---- finding -------------------------------------------------------------- */
/* The resource of the first language present in the search order, or 0. */
VZ_EXPORT HRSRC    VZ_CALL RSC_SEARCH_RESOURCE(HMODULE module, const char* name, uint32_t language,
                                               const char* type);

/* ---- strings ---------------------------------------------------------------- */
/* The counted string (a 16-bit count, then that many UTF-16 units, not
 * terminated beyond its count) inside the loaded resource: read-only, valid
 * while the module is loaded. Result: its address; 0 when the string is
 * missing, empty, or does not lie within its block. */
VZ_EXPORT const uint16_t* VZ_CALL RSC_LOAD_STRINGW(HMODULE module, uint32_t id, uint32_t language);
/* Converts string id to narrow text with the code page of the locale word
 * (0: the system ANSI code page) into output, which holds RSC_NARROW_ROOM
 * bytes and two more for the two zero bytes put behind the text. A text too
 * long for the room is cut at a character boundary. Result: bytes written
 * (the stored terminating zero counts); 0, and output starting with a zero
 * byte, when the string is missing or the address is refused. */
VZ_EXPORT uint32_t VZ_CALL RSC_LOAD_STRING(HMODULE module, uint32_t id, char* output, uint32_t word);
/* Fills each entry's pointer with RSC_LOAD_STRINGW's result. Result: 0; 87
 * for a refused list. */
VZ_EXPORT uint32_t VZ_CALL RSC_LOAD_STRINGW_TABLE(HMODULE module, RSC_STRING_ENTRY* list, uint32_t language);
/* Fills each entry's pointer with a new zero-terminated narrow copy (system
 * ANSI code page) from MEM_MALLOC kind 0; a missing string gives an empty
 * text, a failed allocation 0. Free them with RSC_UNLOAD_STRING_TABLE.
 * Result: 0; 87 for a refused list. */
VZ_EXPORT uint32_t VZ_CALL RSC_LOAD_STRING_TABLE(HMODULE module, RSC_STRING_ENTRY* list, uint32_t language);
/* Frees every pointer of the list with MEM_MFREE kind 0 and sets it to 0.
 * Result: 0; 87 for a refused list. */
VZ_EXPORT uint32_t VZ_CALL RSC_UNLOAD_STRING_TABLE(RSC_STRING_ENTRY* list);

/* ---- messages ----------------------------------------------------------------
 * A counted wide text is a 16-bit count, the units and a terminating zero; the
 * count includes the terminator. */
/* Message id from message table 1 as a counted wide text in output, which
 * holds capacity units in all (count and terminator included); nothing is
 * written beyond them, and a longer text is cut. Trailing zero, carriage-return
 * and line-feed units are removed. Result: the count written (units + 1); 0
 * when the table or the id is missing, the table is damaged, or capacity is
 * below 2. */
VZ_EXPORT uint32_t VZ_CALL RSC_GETMESSAGEW(HMODULE module, uint32_t id, uint16_t* output, uint32_t capacity,
                                           uint32_t language);
/* A message as a counted wide text in output (260 units). Without a module:
 * the system's text. With one: its message table; when that has no text, the
 * library's word "Error" in the language, ": " and the id in 8 hexadecimal
 * digits. Result: the count stored in front of the text (units + 1); 0 when
 * nothing was found or the address is refused. */
VZ_EXPORT uint32_t VZ_CALL LIB_GETERRMSGW(HMODULE module, uint16_t* output, uint32_t id, uint32_t language);

/* ---- version ------------------------------------------------------------------- */
/* The file version of the module's version resource 1: version[0] the most,
 * version[1] the least significant half. Result: 0; the last error when there
 * is no version resource; 13 when it is damaged; 87 for a refused address. */
VZ_EXPORT uint32_t VZ_CALL RSC_GETVERSION(HMODULE module, uint32_t* version);

/* ---- raw data --------------------------------------------------------------------- */
/* A copy of RCDATA name with two zero bytes behind it, from MEM_MALLOC kind 1:
 * movable when global is non-zero, fixed otherwise; the caller frees it with
 * MEM_MFREE(1, ...). *memory receives it too, *size the resource's size.
 * Result: the memory; 0 when missing, on a failed allocation or a refused
 * address. */
VZ_EXPORT HGLOBAL  VZ_CALL RSC_LOAD_RCDATA(HMODULE module, const char* name, HGLOBAL* memory, uint32_t* size,
                                           uint32_t global, uint32_t language);
/* The RCDATA in place (read-only, valid while the module is loaded); size,
 * when not 0, receives its size. Result: the address, or 0. */
VZ_EXPORT const void* VZ_CALL RSC_GET_RCDATA(HMODULE module, const char* name, uint32_t language,
                                             uint32_t* size);
/* RSC_GET_RCDATA for every entry of the list (0 for a missing one).
 * Result: 0; 87 for a refused list. */
VZ_EXPORT uint32_t VZ_CALL RSC_GET_RCDATA_TABLE(HMODULE module, uint32_t language, RSC_NAMED_ENTRY* list);

/* ---- images ---------------------------------------------------------------------- */
/* The image of icon group name that best fits width x height, made at that
 * size. Result: the icon (DestroyIcon), or 0. */
VZ_EXPORT HICON    VZ_CALL RSC_LOAD_ICON(HMODULE module, const char* name, uint32_t width, uint32_t height);
/* Loads each image of the list with LoadImageA; with RSC_IMG_ALPHA a loaded
 * bitmap is replaced by a 32-bit bitmap with alpha made by IMG_CONVERTALPHA
 * (the colour key is the first pixel with LR_LOADTRANSPARENT, magenta
 * otherwise). Result: 0; 87 for a refused list. */
VZ_EXPORT uint32_t VZ_CALL RSC_LOADIMG(HMODULE module, RSC_IMAGE_ENTRY* list);
/* Destroys the images of the list (icons with DestroyIcon, cursors with
 * DestroyCursor, the rest with DeleteObject) and sets the handles to 0.
 * Result: 0; 87 for a refused list. */
VZ_EXPORT uint32_t VZ_CALL RSC_UNLOADIMG(RSC_IMAGE_ENTRY* list);
/* Decodes the compressed bitmap RCDATA name into a new 32-bit bitmap in
 * *bitmap (deleted by the caller with DeleteObject; 0 on failure). Result: 0;
 * 13 when the data is not a compressed bitmap or is shorter than its pixels
 * need; the last error otherwise; 87 for a refused address. */
VZ_EXPORT uint32_t VZ_CALL RSC_LOADALPHA(HMODULE module, const char* name, uint32_t language, HBITMAP* bitmap);
/* Decodes the picture file (PNG, JPEG, GIF, BMP, ...) held in RCDATA name
 * with IMG_IMGTOHBMP into *bitmap (its out argument). Result: IMG_IMGTOHBMP's
 * result; the last error when the resource is missing or cannot be copied. */
VZ_EXPORT uint32_t VZ_CALL RSC_LOADIMAGE(HMODULE module, const char* name, uint32_t language, HBITMAP* bitmap);
/* RSC_LOADALPHA for every entry of the list. Result: 0; 87 for a refused
 * list. */
VZ_EXPORT uint32_t VZ_CALL RSC_LOADALPHA_TABLE(HMODULE module, uint32_t language, RSC_NAMED_ENTRY* list);
/* Deletes every bitmap of the list that is not 0 and sets it to 0.
 * Result: 0; 87 for a refused list. */
VZ_EXPORT uint32_t VZ_CALL RSC_UNLOADALPHA_TABLE(RSC_NAMED_ENTRY* list);

/* ---- dialog templates ---------------------------------------------------------- */
/* A copy of dialog template name in exactly that language, from MEM_MALLOC
 * kind 1 (fixed; the caller frees it with MEM_MFREE(1, ...)). With count
 * extra controls, the controls of the template's form (standard or extended,
 * with their length in bytes) are put behind it at the next multiple of 4
 * bytes and the template's control count is raised by count. Result: the
 * copy; 0 when missing, when the template is damaged (its controls do not
 * fit in it) or its count would pass 65535, for missing extra controls and
 * on a failed allocation. */
VZ_EXPORT void*    VZ_CALL RSC_LOAD_DIALOG(HMODULE module, const char* name, uint32_t language, uint32_t count,
                                           const void* standard, uint32_t standard_length, const void* extended,
                                           uint32_t extended_length);

#endif
