/* VEZARE DLG_: the table-driven dialog framework. Dialogs and plain windows
 * written as tables of message handlers over a per-window record, a modeless
 * dialog runner, control subclassing, custom-font captions and owner-drawn
 * menus, and helpers for the platform's common controls. */
#ifndef VEZARE_DLG_H
#define VEZARE_DLG_H
#include "base.h"
#include "uni.h"

/* ---- records ---------------------------------------------------------------
 * Every window the engine looks after carries the property DLG_PROP_NAME; its
 * value points to the window's record (a value below 0x10000 is no record).
 * Dialogs and windows get a DLG_RECORD, subclassed controls a DLG_CTRL_RECORD.
 * Both are zero-filled when made and freed by the library when the window
 * goes. */
#define DLG_PROP_NAME "VEZAREPROP"

#define DLGF_QUIT      0x01u  /* post WM_QUIT (exit code 0) when the window is destroyed */
#define DLGF_CAPTION   0x02u  /* the caption is drawn by the library in its own font     */
#define DLGF_MENU      0x04u  /* owner-drawn menus                                       */
#define DLGF_BKGND     0x08u  /* the client background is the stored bitmap              */
#define DLGF_NCPAINT   0x10u  /* set only while the system's own frame painting runs     */

#define DLG_CAPTION_CHARS 79u  /* at most 78 characters and a terminating zero */

#pragma pack(push, 1)
typedef struct DLG_RECORD {
    uint32_t     user_data;       /* free for the application                        */
    uint32_t     reserved;
    uint32_t     flags;           /* DLGF_*                                          */
    HBITMAP      background;      /* drawn when DLGF_BKGND is set; not owned         */
    HWND         parent;          /* the owner window at creation time               */
    uint32_t     language;        /* language for which the fonts are made           */
    HFONT        menu_font;       /* owned                                           */
    HFONT        caption_font;    /* owned                                           */
    uint32_t     menu_item_height;
    uint32_t     caption_height;  /* pixel height of the caption font                */
    uint32_t     menu_space;      /* pixel width of a space in the menu font         */
    HWND         tooltip;         /* owned; destroyed with the dialog                */
    WCHAR        caption[DLG_CAPTION_CHARS];
    UNI_TEXTINFO caption_layout;  /* size field 60 while it holds a layout, else 0   */
} DLG_RECORD;

typedef struct DLG_CTRL_RECORD {
    WNDPROC  previous;            /* the control's window procedure before subclassing */
    uint32_t text_color;          /* colour value; 0xFFFFFFFF not set                  */
    uint32_t back_color;          /* colour value; 0xFFFFFFFF not set                  */
    HFONT    font;                /* the last font set on the control                  */
    HWND     tooltip;             /* the dialog's tooltip window; not owned            */
    uint32_t flags;               /* the entry's 16 flag bits                          */
    uint32_t spare[2];
} DLG_CTRL_RECORD;
#pragma pack(pop)
#ifdef __cplusplus
static_assert(sizeof(DLG_RECORD) == 266, "dialog record layout");
static_assert(sizeof(DLG_CTRL_RECORD) == 32, "control record layout");
#endif

/* ---- engine: set-up, dispatch, the dialog runner, attributes, controls ---- */
/* Handlers: (window, message, wParam, lParam); 0 means not handled. A handler
 * that handles a dialog message writes the message's result into the result
 * slot (window long 0: DWLP_MSGRESULT of a dialog, the first extra value of a
 * plain window) and returns nonzero. */
typedef uint32_t (VZ_CALL* DLG_HANDLER)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

/* Default table: {message, handler} pairs ended by message 0. */
typedef struct DLG_DEFAULT_ENTRY {
    uint32_t    message;
    DLG_HANDLER handler;
} DLG_DEFAULT_ENTRY;

/* Application table: {message, selector, handler} ended by message 0. A
 * selector of 0 matches every wParam; otherwise its low word must equal
 * wParam's low word and its high word be 0xFFFF (any) or equal wParam's high
 * word: for WM_COMMAND, control id and notification code. */
typedef struct DLG_MSG_ENTRY {
    uint32_t    message;
    uint32_t    selector;
    DLG_HANDLER handler;
} DLG_MSG_ENTRY;
#define DLG_SELECTOR(id, code) ((uint32_t)(uint16_t)(id) | ((uint32_t)(uint16_t)(code) << 16))
#define DLG_ANY_CODE 0xFFFFu

/* Control table of DLG_CTRL_INIT and DLG_CTRL_DRAW_HNDTAB: ended by id 0
 * (DLG_CTRL_DRAW_HNDTAB: id and flags 0). window is filled in. */
typedef struct DLG_CTRL_ENTRY {
    uint16_t id;
    uint16_t flags;               /* DLG_CTRLF_*                                 */
    HWND     window;
} DLG_CTRL_ENTRY;
#define DLG_CTRLF_NOSUBCLASS 0x0001u  /* look the control up, do not subclass it */

/* Colour values: DLG_COLOR_NONE not set, DLG_SYSCOLOR(i) system colour i,
 * otherwise 0x00BBGGRR. */
#define DLG_COLOR_NONE 0xFFFFFFFFu
#define DLG_SYSCOLOR(index) (0x80000000u | ((uint32_t)(index) & 0x7Fu))

/* Colour attributes of DLG_SUBCLASS_SETCA: {control id, attribute record}
 * ended by id 0. A font of 0 keeps the control's font. */
typedef struct DLG_COLOR_ATTR {
    uint32_t back_color;
    uint32_t text_color;
    HFONT    font;
} DLG_COLOR_ATTR;
typedef struct DLG_CA_ENTRY {
    uint32_t              id;
    const DLG_COLOR_ATTR* attr;
} DLG_CA_ENTRY;

/* Text table of DLG_CTRL_LOADTEXT: the address of a window handle and the
 * address of a variable holding a counted string (a 16-bit count n, then n - 1
 * UTF-16 units and a terminating zero); ended by a null window address. */
typedef struct DLG_TEXT_ENTRY {
    const HWND*            window;
    const wchar_t* const*  text;
} DLG_TEXT_ENTRY;

/* -- set-up (library start-up) -- */
/* Starts the common controls (the classic initialiser, then the extended one
 * for list view, tree view, bars, tabs, up-down, progress, animation, date,
 * extended combo, rebar, IP address, pager and the standard classes) and
 * loads the rich-edit module, which it keeps. The argument is not used.
 * Result: the rich-edit module, or 0. */
VZ_EXPORT HMODULE  VZ_CALL DLG_INIT(HMODULE library);
/* Frees the rich-edit module and stops the owner-drawn controls. Result: 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_UNINIT(void);

/* -- running a dialog -- */
/* Makes a modeless dialog from a resource id (template below 0x10000) or an
 * in-memory template and runs the thread's message loop until its quit
 * message: accelerators (when a table is given) first, then the dialog's
 * keyboard handling, then translation and dispatch. Result: the quit
 * message's exit code; -1 when the dialog cannot be made or the loop fails. */
VZ_EXPORT int32_t  VZ_CALL DLG_DIALOG_DO(HINSTANCE instance, HWND owner, const void* dialog_template,
                                         DLGPROC procedure, LPARAM param, HACCEL accelerators);

/* -- dispatch -- */
/* The default table's first entry for the message, if any, then the
 * application table's first entry whose message and selector match. A
 * nonzero default result ends dispatch. Result: the handler's result, or 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                    const DLG_DEFAULT_ENTRY* defaults, const DLG_MSG_ENTRY* table);
/* DLG_PROC with the dialog default table: the body of a dialog procedure. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_DIALOG(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                           const DLG_MSG_ENTRY* table);
/* DLG_PROC with the window default table; 0 becomes DefWindowProcA's result. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_WINDOW(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                           const DLG_MSG_ENTRY* table);

/* -- default handlers (the caption and menu ones are in their own section) -- */
/* WM_INITDIALOG / WM_CREATE: makes and attaches the zero-filled record and
 * records the owner. Result: 0, so the application's handler runs next. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_SUBCLASS(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
/* The same, and the result slot set to 0; for application tables. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_CREATE(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
/* WM_DESTROY: detaches and frees the record with its fonts, caption layout
 * and tooltip; posts the quit message (exit code 0) when the quit flag was
 * set. Result: 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_DESTROY(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
/* WM_CTLCOLOR*: the control record's font and colours into the device
 * context. Result: the background brush (kept by the control, one per
 * colour), or 0 without a background colour. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_CTLCOLOR(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
/* WM_ERASEBKGND: with the background flag, draws the stored bitmap unscaled
 * at the client origin. Result: 1 with the flag, else 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_ERASEBKGRND(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
/* WM_SYSCOLORCHANGE: passes the message to every descendant. Result: 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_SYSCOLORCHANGE(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
/* WM_SETTINGCHANGE: the non-client metrics (wParam 42) rebuild the fonts,
 * result 0; any other change is hidden from the application: result 1. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_SETTINGCHANGE(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

/* -- dialog attributes: nothing happens, 0 comes back, without a record -- */
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_GETUSERDATA(HWND dialog);
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_SETUSERDATA(HWND dialog, uint32_t data);      /* nonzero: stored */
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_GETFLAGS(HWND dialog);
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_GETLNGID(HWND dialog);
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_SETLNGID(HWND dialog, uint32_t language);  /* fonts not remade */
VZ_EXPORT HFONT    VZ_CALL DLG_DIALOG_GETCAPFONT(HWND dialog);
VZ_EXPORT HFONT    VZ_CALL DLG_DIALOG_GETMNUFONT(HWND dialog);
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_GETMNUHGT(HWND dialog);
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_GETMNUSPCL(HWND dialog);
/* The window's current owner, read from the window (no record needed). */
VZ_EXPORT HWND     VZ_CALL DLG_DIALOG_GETPARENT(HWND dialog);
/* Set (nonzero) or clear the quit flag / the owner-drawn menus flag. Result:
 * nonzero when the record exists. */
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_SETQUIT(HWND dialog, uint32_t on);
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_SETMENU(HWND dialog, uint32_t on);
/* Stores the background bitmap (0: none) and sets the background flag for a
 * bitmap. Result: the bitmap stored before. The caller owns both. */
VZ_EXPORT HBITMAP  VZ_CALL DLG_DIALOG_SETBG(HWND dialog, HBITMAP bitmap);

/* -- controls -- */
/* Looks every entry's control up and subclasses it unless DLG_CTRLF_NOSUBCLASS:
 * a control record with no colours, the dialog's tooltip and the entry's
 * flags. Result: 0 (also for a dialog without record: nothing done); 87 for a
 * refused table; the system's error when a record cannot be allocated (the
 * controls before it stay subclassed). */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_INIT(HWND dialog, DLG_CTRL_ENTRY* table);
/* Gives each control its colours and font: owner-drawn controls through their
 * own operations, subclassed system controls through their record (repainted
 * on a change). Entries without such a control are skipped. Result: 0; 87
 * for a refused table; 1 when a fault ends the walk. */
VZ_EXPORT uint32_t VZ_CALL DLG_SUBCLASS_SETCA(HWND dialog, const DLG_CA_ENTRY* table);

/* -- control helpers: the message's or the call's own result -- */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_DRAW(HWND control);                      /* invalidate, erase */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_DRAW_HNDTAB(const DLG_CTRL_ENTRY* table); /* 87: refused table */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_ENABLE(HWND control, uint32_t enable);
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_VISIBLE(HWND control, uint32_t show);
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_SETFONT(HWND control, HFONT font);       /* redraws */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_SETTEXT(HWND control, const char* text);
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_GETTEXT(HWND control, char* buffer, uint32_t size);
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_GETTEXTLEN(HWND control);
/* The first 15 characters of the text as a decimal number (optional "-"). */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_GETINT(HWND control);
/* The value as signed decimal text. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_SETINT(HWND control, int32_t value);
/* Sets each entry's control text with ODC_CTRL_SETTEXT; entries with a null
 * text variable (or a null string in it) or a count of 0 are skipped. Result:
 * 0; 87 for a refused table; the fault's code when an entry is unreadable. */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_LOADTEXT(const DLG_TEXT_ENTRY* table);
/* EM_GETLINE into buffer, which holds capacity bytes (at least 2). Result:
 * the characters copied; 0 for a capacity below 2 (nothing written). */
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_GETLINE(HWND control, char* buffer, uint32_t capacity, uint32_t line);
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_LINECOUNT(HWND control);
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_LINEINDEX(HWND control, int32_t line);
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_SETLIMIT(HWND control, uint32_t limit);
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_SETSEL(HWND control, int32_t start, int32_t end);
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_REPLACESEL(HWND control, uint32_t undo, const char* text);
VZ_EXPORT uint32_t VZ_CALL DLG_CTRL_SETIMAGE(HWND control, uint32_t type, HANDLE image);


/* ---- caption and owner-drawn menus ---------------------------------------- */

/* ---- image lists, list view, tree view, header ---------------------------- */

/* ---- drive, colour, directory and file lists; extended combo box ---------- */

/* ---- bars, tooltips and small control helpers ----------------------------- */

#endif
