/* VEZARE LIB_: library frame, start-up, command line, locale and version
 * information, fonts and window utilities. */
#ifndef VEZARE_LIB_H
#define VEZARE_LIB_H
#include "base.h"

/* ---- fault frame and error codes ------------------------------------- */
/* The handler of the library's fault frames. A frame is four 32-bit fields:
 * the link to the previous frame, this handler, the resume point and the saved
 * frame pointer. On a continuable fault the interrupted operation resumes at
 * its exit with the exception code as its result. */
VZ_EXPORT EXCEPTION_DISPOSITION VZ_CALL LIB_SEH(EXCEPTION_RECORD* record, void* frame,
                                                CONTEXT* context, void* dispatcher);
/* Maps a Win32 error code to the C errno value; -1 for codes without one. */
VZ_EXPORT int32_t VZ_CALL LIB_ERRNO(uint32_t error);

/* ---- version and language information -------------------------------- */
/* Locale word: low 16 bits a locale identifier, high 16 bits its ANSI code
 * page (0 when unknown). Operations that take a language take this word. */
/* The locale word of a locale identifier; 0, or one that is not installed,
 * gives the user default locale's word. */
VZ_EXPORT uint32_t VZ_CALL LIB_GET_LNGID(uint32_t locale);
/* The GDI character set of the word's code page, or -1. */
VZ_EXPORT int32_t  VZ_CALL LIB_LNGID_CHARSET(uint32_t word);
/* Operating-system codes returned by LIB_GETOSVERSION. */
#define LIB_OS_WIN95    0x10000u
#define LIB_OS_WINME    0x20000u
#define LIB_OS_WIN98    0x40000u
#define LIB_OS_NT51     0x100000u   /* NT 5.1                         */
#define LIB_OS_NT_X0    0x200000u   /* NT other than 5, minor version 0 */
#define LIB_OS_NT_XN    0x400000u   /* NT other than 5, other minor     */
#define LIB_OS_NT50     0x800000u   /* NT 5.0                         */
#define LIB_OS_NT5N     0x1000000u  /* NT 5, minor version above 1    */
/* The running system's code (one of LIB_OS_), 0 when unknown. */
VZ_EXPORT uint32_t VZ_CALL LIB_GETOSVERSION(void);
/* Reads a version resource in place: module (0: the program), resource name
 * or id, then outs for the fixed file information and for ProductName,
 * FileDescription, LegalCopyright, CompanyName and Comments of the first
 * string table (each may be 0; an absent text leaves its out unchanged).
 * Everything handed out is read-only inside the loaded resource.
 * Result: 1 when the string block was found, else 0. */
VZ_EXPORT uint32_t VZ_CALL LIB_GETVERSION_INFO(HMODULE module, const char* name,
                                               const VS_FIXEDFILEINFO** fixed,
                                               const wchar_t** product, const wchar_t** description,
                                               const wchar_t** copyright, const wchar_t** company,
                                               const wchar_t** comments);
/* The translation table (16-bit language, 16-bit code page pairs) of the
 * module's version resource id 1, read in place. Result: the number of
 * pairs, 0 when there is none. */
VZ_EXPORT uint32_t VZ_CALL LIB_GETVERSION_LANG(HMODULE module, const uint32_t** translations);

/* ---- start-up and components ------------------------------------------ */
/* Component flags (LIB_GETCOMPONENTS), computed once by the first
 * initialisation. Bits from 0x10000 up are the LIB_GETOSVERSION code. */
#define LIB_COMPONENT_WINSOCK2     0x0001u /* WS2_32 answers version 2             */
#define LIB_COMPONENT_GDIPLUS      0x0002u /* GDIPLUS.DLL can be loaded            */
#define LIB_COMPONENT_RICHEDIT     0x0004u /* RICHED20.DLL is loaded               */
#define LIB_COMPONENT_MAPI         0x0008u /* MAPI32.DLL can be loaded             */
#define LIB_COMPONENT_MSIMG32      0x0010u /* MSIMG32.DLL can be loaded            */
#define LIB_COMPONENT_SHELL        0x0020u /* SHELL32 4.72 or later                */
#define LIB_COMPONENT_SHELL5       0x0040u /* SHELL32 5 or later (with 0x20)       */
#define LIB_COMPONENT_COMCTL       0x0080u /* COMCTL32 loaded, minor version <= 81 */
#define LIB_COMPONENT_COMCTL582    0x0100u /* COMCTL32 loaded, minor version > 81  */
#define LIB_COMPONENT_SHLWAPI      0x0200u /* SHLWAPI.DLL is loaded                */
#define LIB_COMPONENT_MMX          0x0400u /* the processor has MMX                */
#define LIB_COMPONENT_SCREEN_ALPHA 0x0800u /* the screen blends with alpha         */
#define LIB_COMPONENT_USP10        0x1000u /* USP10.DLL can be loaded              */

/* Starts the library; initialisations nest by count. The first records module
 * as the resource module, probes the components and starts the families.
 * Result: the resource module. */
VZ_EXPORT HMODULE  VZ_CALL LIB_VEZARE_INIT(HMODULE module);
/* Matches one LIB_VEZARE_INIT; the last stops the families. Keeps the caller's
 * result register. */
VZ_EXPORT void     VZ_CALL LIB_VEZARE_UNINIT(void);
/* The resource module recorded by the first initialisation. */
VZ_EXPORT HMODULE  VZ_CALL LIB_GETHQEVRES(void);
/* The component flags. */
VZ_EXPORT uint32_t VZ_CALL LIB_GETCOMPONENTS(void);

/* ---- command line --------------------------------------------------------
 * LIB_PARSECMDSW writes a stream of typed records: a type byte, then the
 * record's zero-terminated 8-bit strings (and for CMD_SWITCH_NUMBER a 32-bit
 * little-endian signed value after the name); records follow each other
 * without gaps and the stream ends with a CMD_END byte. */
#define CMD_END            0u  /* end of the stream                          */
#define CMD_PROGRAM        1u  /* the first word: string                     */
#define CMD_SWITCH         2u  /* switch name                                */
#define CMD_SWITCH_NUMBER  3u  /* switch name, 4-byte value                  */
#define CMD_SWITCH_STRING  4u  /* switch name, value string                  */
#define CMD_ARGUMENT       5u  /* a word that is not a switch: string        */

/* LIB_PARSECMDSW errors. */
#define CMD_E_QUOTE   1u  /* a quoted word or value has no closing quote      */
#define CMD_E_SWITCH  2u  /* the line ends right after a switch character     */
#define CMD_E_EQUALS  3u  /* the line ends right after "="                    */

/* Parses a command line into the record stream. The output is not bounded:
 * 4 bytes per character of the line plus 4 always suffice. Result: 0, a
 * CMD_E_ code (the stream then has no end byte and must not be walked), or 87. */
VZ_EXPORT uint32_t VZ_CALL LIB_PARSECMDSW(const char* line, uint8_t* records);
/* Splits text in place into at most *count words (a quoted word runs to the
 * same quote); *count receives the number stored in args. Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL LIB_PARSECMDSTR(char* text, uint32_t* count, char** args);
/* LIB_PARSECMDSTR on the process command line, which it modifies in place. */
VZ_EXPORT uint32_t VZ_CALL LIB_PARSECMD(uint32_t* count, char** args);
/* Splits a path at its last backslash into directory and name (neither may
 * overlap the path). Result: 0 or 87. */
VZ_EXPORT uint32_t VZ_CALL LIB_PARSE_FN(const char* path, char* directory, char* name);
/* Reads a tab-separated field record: "*" record value, "%" number into the
 * next number slot, "$" text into the next string buffer. Result: the record
 * value (0 when there is none), -1 for a malformed record, -2 for a missing
 * string buffer. */
VZ_EXPORT int32_t  VZ_CALL LIB_PARSE_TOKEN(const char* text, int32_t* numbers, char** strings);
/* The same over 16-bit text; string buffers receive counted strings (first
 * unit: characters + 1, then the characters and a zero unit). */
VZ_EXPORT int32_t  VZ_CALL LIB_PARSE_TOKENW(const wchar_t* text, int32_t* numbers, wchar_t** strings);

/* ---- fonts and device contexts ------------------------------------------ */
/* Device-context record: a memory device context and the drawing state saved
 * from it. Caller-owned; LIB_DCTX_ALLOC fills it, LIB_DCTX_RELEASE empties it. */
typedef struct LIB_DCTX {
    HDC      dc;        /* the context; 0 when the record holds none */
    COLORREF bk_color;  /* saved background colour                   */
    COLORREF text_color;/* saved text colour                         */
    uint32_t bk_mode;   /* saved background mode                     */
    HFONT    font;      /* saved selected objects                    */
    HBITMAP  bitmap;
    HBRUSH   brush;
    HPEN     pen;
} LIB_DCTX;

/* Builds a font from a LOGFONTA template. dc (0: the screen's) gives the
 * resolution for points (0: keep the template's height, else the height of
 * that many points); a locale word (0: none) sets the character set. With an
 * empty face name (first character 0 or a blank) the face is chosen: the
 * system's message font when it has the wanted character set, else the
 * installed TrueType font of that set that best covers the language's
 * scripts. Result: a new font (the caller deletes it), or 0 when the
 * template is refused or the language's font signature cannot be read. */
VZ_EXPORT HFONT    VZ_CALL LIB_CREATE_FONT(HDC dc, uint32_t points, uint32_t locale_word, const LOGFONTA* font);
/* Creates a memory context compatible with reference (0: the screen) into the
 * record and saves its state. Result: 0; 87 for a refused record or when no
 * context can be created. */
VZ_EXPORT uint32_t VZ_CALL LIB_DCTX_ALLOC(HDC reference, LIB_DCTX* record);
/* Restores the saved state, deletes the context and clears the record's dc.
 * Result: 0; 87 for a refused record (the context is then kept). */
VZ_EXPORT uint32_t VZ_CALL LIB_DCTX_RELEASE(LIB_DCTX* record);
/* Saves colours, background mode and the selected font, bitmap, brush and
 * pen. Result: 0; 87 for a refused record or one without context. */
VZ_EXPORT uint32_t VZ_CALL LIB_DCTX_SAVE(LIB_DCTX* record);
/* Selects the saved pen, brush, bitmap and font back and restores background
 * mode and colours. Result: 0 (also for a record without context); 87 for a
 * refused record. */
VZ_EXPORT uint32_t VZ_CALL LIB_DCTX_RESTORE(LIB_DCTX* record);
/* 1 when object is a bitmap (a font), else 0. */
VZ_EXPORT uint32_t VZ_CALL LIB_VALIDATE_BITMAP(HGDIOBJ object);
VZ_EXPORT uint32_t VZ_CALL LIB_VALIDATE_FONT(HGDIOBJ object);

/* ---- printing -------------------------------------------------------------- */
/* Prints a text file (8-bit in the ANSI code page, or UTF-16 with its
 * byte-order mark) on a printer chosen in the print dialog (printer: a name
 * to preselect, or 0). Each page holds up to lines lines of at most columns
 * characters (both 1 to 65536) of the font made from the template at points
 * (0: its own height); longer lines are cut. CR LF, CR or LF end a line, a form feed also
 * the page (a form feed right after a page that filled up ends that page, not
 * an empty one after it). The cancel flag (or 0) is read before every line; another thread
 * may set it. Result: 0; 87 for a refused argument; the error of
 * FIO_FILELOAD; the common-dialog error, 1223 when the user cancels the
 * dialog; 0xFFFFFFFF when a document cannot be started; the last error when a
 * page or document cannot be ended; the job identifier when the flag stopped
 * the job (the document is aborted). */
VZ_EXPORT uint32_t VZ_CALL LIB_PRINT_TEXT_FILE(const char* file, const char* printer, uint32_t points,
                                               const LOGFONTA* font, uint32_t columns, uint32_t lines,
                                               const volatile uint32_t* cancel);

/* ---- window utilities, clipboard, random numbers, lists, drives --------- */
/* Centres the window on the primary screen, size unchanged, and repaints it
 * (a window larger than the screen gets a negative position). Result: the
 * MoveWindow result (non-zero on success). */
VZ_EXPORT uint32_t VZ_CALL LIB_CENTER_WINDOW(HWND window);
/* Sleeps for milliseconds in a wait on a waitable timer that is never set.
 * Result: 0 after the wait; the last error when the timer cannot be created
 * or the wait fails. */
VZ_EXPORT uint32_t VZ_CALL LIB_WINWAIT(uint32_t milliseconds);
/* Puts data on the clipboard, which becomes the owner window's. For CF_BITMAP
 * data is the bitmap handle, handed over to the clipboard (length unused);
 * for any other format length bytes (at least 1) are copied. Bad data leaves
 * the clipboard as it was. Result: 0; 87 for refused data, the fault code for
 * unreadable data; the last error. */
VZ_EXPORT uint32_t VZ_CALL LIB_CLIPBOARD_SET(HWND owner, uint32_t format, const void* data, uint32_t length);
/* Copies the clipboard's data of a format. *copy receives a process-heap
 * block (the caller frees it with MEM_MFREE(0, ...)) and *size its size in
 * bytes; for CF_BITMAP *copy receives a new bitmap (the caller deletes it)
 * and *size the bytes of its pixel rows. Result: 0 (outs 0 on failure); 87
 * for a refused out; the last error (1168 when the format is absent). */
VZ_EXPORT uint32_t VZ_CALL LIB_CLIPBOARD_GET(HWND owner, uint32_t format, void** copy, uint32_t* size);
/* The next pseudo-random number in 0 ... range - 1 (0 for range 0) from the
 * caller's state word (0: seeded from the tick count), which it advances.
 * A refused state address gives 0. */
VZ_EXPORT uint32_t VZ_CALL LIB_RANDOM(uint32_t* state, uint32_t range);
/* Singly linked lists of process-heap blocks (MEM_MALLOC kind 0) whose first
 * field is the address of the next block (0 ends the list). */
/* Frees every node; the head is detached in one atomic exchange and becomes
 * 0. Result: 0; 87 for a refused head address. */
VZ_EXPORT uint32_t VZ_CALL LIB_LL_RELEASE(void** head);
/* Unlinks node if it is in the list, and frees it in any case. Not safe
 * against other changes of the same list at the same time. Result: 0; 87
 * for a refused address. */
VZ_EXPORT uint32_t VZ_CALL LIB_LL_DELETE(void** head, void* node);
/* Form factors of floppy drives returned by LIB_GET_DRIVE_TYPE. */
#define LIB_DRIVE_FLOPPY_350 350u
#define LIB_DRIVE_FLOPPY_525 525u
#define LIB_DRIVE_FLOPPY_800 800u
/* The GetDriveTypeA value of a drive (1 = A), or for a floppy drive whose
 * geometry can be read its form factor (LIB_DRIVE_FLOPPY_). */
VZ_EXPORT uint32_t VZ_CALL LIB_GET_DRIVE_TYPE(uint32_t drive);

/* ---- temporary file names ------------------------------------------------
 * Both use the documents folder, or the temporary-files folder when the
 * documents folder cannot be had. */
/* Writes <folder>\TMP<tick count as 8 upper-case hex digits>.<extension>
 * (no separator added after a folder that ends in a backslash); the file is
 * not made. Result: 0; 87 for a refused buffer or extension; 111 when the
 * name does not fit size bytes (nothing written); the folder's error. */
VZ_EXPORT uint32_t VZ_CALL LIB_TEMP_FILENAME(char* output, uint32_t size, const char* extension);
/* Lets the platform make an empty file with a unique name (up to three
 * characters of prefix) and writes its path. Result: 0; 87 for a refused
 * argument; 111 when the path does not fit size bytes (the file is removed
 * again); the platform's error. */
VZ_EXPORT uint32_t VZ_CALL LIB_UNIQUE_FILENAME(char* output, uint32_t size, const char* prefix);

#endif
