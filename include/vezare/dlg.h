/* VEZARE DLG_: the table-driven dialog framework. Dialogs and plain windows
 * written as tables of message handlers over a per-window record, a modeless
 * dialog runner, control subclassing, custom-font captions and owner-drawn
 * menus, and helpers for the platform's common controls. */
#ifndef VEZARE_DLG_H
#define VEZARE_DLG_H
#include "base.h"
#include "uni.h"
#include "img.h"
#include <commctrl.h>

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
/* A dialog can show its caption in a font made for its language
 * (DLGF_CAPTION) and draw its menus itself (DLGF_MENU). The default handler
 * tables route the non-client, text-request and menu messages to the
 * DLG_PROC_RTN_ handlers below; each takes (window, message, wParam, lParam)
 * and returns 0 when it leaves the message to the application's table, or
 * nonzero with the message's result in the window's result slot
 * (DWL_MSGRESULT). */
#include "img.h"

/* Menu item record: the item data of every owner-drawn menu item
 * (MFT_OWNERDRAW). It belongs to the application; the library only reads it.
 * A text-information record is used while its size field is
 * UNI_TEXTINFO_SIZE. */
#define DLG_MENU_BAR      0x0001u  /* the item sits on the menu bar (top level) */
#define DLG_MENU_NOIMAGE  0x0002u  /* the item draws no image                   */

#pragma pack(push, 1)
typedef struct DLG_MENU_ITEM {
    uint16_t        reserved0;
    uint16_t        flags;        /* DLG_MENU_*                                             */
    uint8_t         mnemonic;     /* character that selects the item (exact byte)           */
    uint8_t         action;       /* high word of the WM_MENUCHAR result, e.g. 2 (execute) */
    uint16_t        reserved1;
    const IMG_CELL* image;        /* drawn in the 16 x 16 corner; below 0x10000 none        */
    UNI_TEXTINFO    text;         /* layout of the item text                                */
    UNI_TEXTINFO    accelerator;  /* layout of the shortcut shown at the right              */
} DLG_MENU_ITEM;
#pragma pack(pop)
#ifdef __cplusplus
static_assert(sizeof(DLG_MENU_ITEM) == 132, "menu item record layout");
#endif

/* Rebuilds the dialog's caption and menu fonts for its language (the caption
 * and menu heights of the system, less 2 pixels, with the weight and family
 * of the system's caption and menu fonts; the face chosen by LIB_CREATE_FONT)
 * and measures them: caption text height, menu item height (text height + 2,
 * at least 18) and the width of a space in the menu font. A custom caption
 * already laid out is laid out again in the new font. A tooltip window of the
 * dialog gets the menu font. Result: 0 when the window has no dialog record;
 * else the WM_SETFONT result of the tooltip, or nonzero without tooltip. */
VZ_EXPORT uint32_t VZ_CALL DLG_INIT_FONTS(HWND dialog);
/* Sets the custom caption from a counted string (16-bit count n, then n wide
 * characters of which the last is the terminator; a count of 0 counts as 1),
 * keeping at most 78 characters, laid out in the caption font, and asks for
 * the frame to be redrawn. 0 (any value below 0x10000) removes the custom
 * caption; the system draws its own text again from the next frame paint.
 * Result: the frame redraw's result (nonzero on success); 0 without dialog
 * record, for a removal, or when the string cannot be read (the caption is
 * then left as it was). */
VZ_EXPORT uint32_t VZ_CALL DLG_DIALOG_SETCAPTION(HWND dialog, const uint16_t* caption);

/* WM_NCPAINT and WM_NCACTIVATE with a custom caption: the system paints the
 * frame with an empty title, then the caption is drawn in the caption font in
 * the active or inactive caption text colour. WM_NCACTIVATE stores 1 in the
 * result slot. Result: 1; 0 without custom caption. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_NCPAINT(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_NCACTIVATE(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
/* WM_GETTEXT with a custom caption: the caption in the system code page (a
 * single space while the system paints the frame), at most wparam bytes with
 * the terminator; the bytes copied without terminator go to the result slot.
 * A Unicode window gets the caption as it is, wparam counting UTF-16 units.
 * Result: 1; 0 without custom caption or for a buffer that cannot be
 * written. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_GETTEXT(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
/* WM_MEASUREITEM of an owner-drawn menu item (wparam 0, DLGF_MENU): width =
 * text width, plus for an item off the menu bar the menu space width + 36 and
 * the accelerator width; height = the menu item height. Item data below
 * 0x10000 measures width 0. Result: 1 (and 1 in the result slot); 0 when the
 * message is not for owner-drawn menus. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_MEASUREITEM(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
/* WM_DRAWITEM of an owner-drawn menu item (DLGF_MENU): a bar item centred
 * (sunken and moved by a pixel while open); a drop-down item with its text
 * at 20 pixels, the accelerator text 16 pixels from the right, the check mark
 * and the image in the 16 x 16 corner. The device context's state is kept.
 * Result: 1 (and 1 in the result slot); 0 (and 0 in the slot) for anything
 * but a menu item. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_DRAWITEM(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
/* WM_MENUCHAR (DLGF_MENU): the first owner-drawn item of the menu (lparam),
 * by position, whose mnemonic byte equals the character's low byte selects
 * it: (action << 16 | position) goes to the result slot. Result: 1; 0 when no
 * item matches. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_MENUCHAR(HWND window, UINT message, WPARAM wparam, LPARAM lparam);


/* ---- image lists, list view, tree view, header ---------------------------- */
#include <commctrl.h>
#include "img.h"
/* Text toward the list view, tree view and header: a helper that passes text
 * asks the control for its character format (CCM_GETUNICODEFORMAT) and sends
 * the wide message when the control answers nonzero, the 8-bit one otherwise.
 * Text pointers are passed as they are: 16-bit text to a wide control, 8-bit
 * text to an 8-bit one. Records (LVITEM, LVFINDINFO, TVITEM, TVINSERTSTRUCT,
 * HDITEM) are the platform's, in the form that matches the control.
 *
 * Helpers that take a record, table or array refuse one below 0x10000 with
 * their failure value (0, -1 or 87 as noted) and run under a fault frame, so a
 * bad address above that comes back as the exception code. */

/* The shared image table: DLG_IL_COMMON_CELLS cells (1000 bytes) owned by the
 * caller, filled by DLG_IL_COMMON_INIT and released by DLG_IL_COMMON_UNINIT.
 *   0-19   toolbar images (16 x 16, or 24 x 24 with DLG_IL_LARGE), colour key
 *          magenta; cell i at x = i * size, y 0
 *   20-39  16 x 16 toolbar images with alpha
 *   40-49  16 x 16 images with alpha, DLG_IMG_* below */
#define DLG_IL_COMMON_CELLS 50u
#define DLG_IL_LARGE        0x01u  /* cells 0-19 from the 24-pixel strip      */
#define DLG_IL_TOOLBAR      0x02u  /* load cells 0-19                         */
#define DLG_IL_ALPHA        0x04u  /* load cells 20-39                        */
#define DLG_IL_DRIVES       0x08u  /* load cells 40-49                        */
#define DLG_IL_ALL          0x0Fu

#define DLG_IMG_FOLDER_OPEN    40u
#define DLG_IMG_FOLDER_CLOSED  41u
#define DLG_IMG_DRIVE_UNKNOWN  42u
#define DLG_IMG_DRIVE_REMOVABLE 43u
#define DLG_IMG_DRIVE_FIXED    44u
#define DLG_IMG_DRIVE_CDROM    45u
#define DLG_IMG_DRIVE_REMOTE   46u
#define DLG_IMG_DRIVE_RAMDISK  47u
#define DLG_IMG_FLOPPY_35      48u
#define DLG_IMG_FLOPPY_OTHER   49u

#define DLG_IL_ICON 1u  /* image kind: the handle is an icon; any other kind a bitmap */

#pragma pack(push, 1)
/* Description of an image list for DLG_IL_CREATE: count {kind, handle} pairs
 * follow the fixed part. */
typedef struct DLG_IL_IMAGE {
    uint32_t kind;    /* DLG_IL_ICON, or a bitmap added with the colour key magenta */
    HANDLE   handle;
} DLG_IL_IMAGE;
typedef struct DLG_IL_DESC {
    int32_t      width, height;
    uint32_t     flags;   /* ILC_* creation flags */
    uint32_t     count;
    DLG_IL_IMAGE images[1];
} DLG_IL_DESC;

/* A list item entry (DLG_LV_ADDITEM, DLG_LV_LOADITEM); text 0 ends a table. */
typedef struct DLG_LV_ENTRY {
    const void* text;    /* 8-bit or 16-bit, by the control's format */
    uint32_t    data;    /* the item data (lParam)                   */
    int32_t     image;   /* -1 none                                  */
    int32_t     indent;  /* 0 none                                   */
} DLG_LV_ENTRY;

/* A column entry (DLG_LV_SETCOL); text 0 ends the table. */
typedef struct DLG_LV_COLUMN {
    const void* text;
    int32_t     width;   /* pixels */
} DLG_LV_COLUMN;
#pragma pack(pop)
#ifdef __cplusplus
static_assert(sizeof(DLG_IL_DESC) == 24, "image list description layout");
static_assert(sizeof(DLG_LV_ENTRY) == 16, "list item entry layout");
static_assert(sizeof(DLG_LV_COLUMN) == 8, "column entry layout");
#endif

/* DLG_IL_COMMON_INIT: zeroes the table, then loads the groups that flags
 * name (DLG_IL_TOOLBAR, DLG_IL_ALPHA, DLG_IL_DRIVES) from the library's
 * resource module into 32-bit bitmaps, one per group, and cuts the cells.
 * Result: 0; 87 for a refused table; the loader's error (loading stops there;
 * the groups loaded before stay and are released by DLG_IL_COMMON_UNINIT). */
VZ_EXPORT uint32_t VZ_CALL DLG_IL_COMMON_INIT(uint32_t flags, IMG_CELL* table);
/* DLG_IL_COMMON_UNINIT: deletes the bitmap of each group (cells 0, 20, 40)
 * and clears the bitmap field of its cells; a second call does nothing. */
VZ_EXPORT void     VZ_CALL DLG_IL_COMMON_UNINIT(IMG_CELL* table);
/* DLG_IL_CREATE: an image list of the description's size and flags, with
 * the description's images added in order. *list receives it (0 on
 * failure; the caller destroys it with DLG_IL_DESTROY). Result: 0; 87 for a
 * refused address or a count that reaches the top of the address space; the
 * system's error code when an image is not taken (the list is destroyed). */
VZ_EXPORT uint32_t VZ_CALL DLG_IL_CREATE(const DLG_IL_DESC* desc, HIMAGELIST* list);
/* DLG_IL_CREATECOMMON: an image list of cell 0's size (ILC_COLOR32 |
 * ILC_MASK, room for extra_count + 20 images) holding the toolbar strip of
 * the table, then the extra bitmap (0 for none), both with the colour key
 * magenta. Result: 0; 87 for a refused address or a table without cells
 * 0-19; the system's error code. */
VZ_EXPORT uint32_t VZ_CALL DLG_IL_CREATECOMMON(const IMG_CELL* table, HBITMAP extra, uint32_t extra_count,
                                               HIMAGELIST* list);
/* DLG_IL_DESTROY: ImageList_Destroy. Result: its result. */
VZ_EXPORT uint32_t VZ_CALL DLG_IL_DESTROY(HIMAGELIST list);

/* List view. Results are the messages' unless noted. */
/* DLG_LV_ADDITEM: inserts the entry at position (-1: at the end), then sets
 * subitems 1, 2, ... of the new item to the texts of subitems (0-ended table
 * of text pointers; 0 for none). Result: the new item's index; -1 on failure
 * or for a refused entry. */
VZ_EXPORT int32_t  VZ_CALL DLG_LV_ADDITEM(HWND control, int32_t position, const DLG_LV_ENTRY* entry,
                                          const void* const* subitems);
/* DLG_LV_LOADITEM: adds the entries of a 0-ended table (without subitems)
 * at position, position + 1, ...; position -1 deletes every item first and
 * starts at 0. Result: the index of the last added item; -1 for an empty or
 * refused table, or when an insert fails (the items added before stay). */
VZ_EXPORT int32_t  VZ_CALL DLG_LV_LOADITEM(HWND control, int32_t position, const DLG_LV_ENTRY* entries);
VZ_EXPORT uint32_t VZ_CALL DLG_LV_DELETEITEM(HWND control, int32_t item);
VZ_EXPORT uint32_t VZ_CALL DLG_LV_RESET(HWND control);
/* DLG_LV_FINDITEM: LVM_FINDITEM after start (-1: from the beginning) with
 * the caller's LVFINDINFO. Result: the index, or -1. */
VZ_EXPORT int32_t  VZ_CALL DLG_LV_FINDITEM(HWND control, int32_t start, const void* find);
/* DLG_LV_FINDITEMDATA: the item whose data is data; flags bit 0x20 (LVFI_WRAP)
 * wraps around, every other bit is ignored. Result: the index, or -1. */
VZ_EXPORT int32_t  VZ_CALL DLG_LV_FINDITEMDATA(HWND control, int32_t start, uint32_t flags, uint32_t data);
/* DLG_LV_FINDITEMSTRING: the item whose text is text; of flags only 0x08
 * (LVFI_PARTIAL) and 0x20 (LVFI_WRAP) count. Result: the index, or -1. */
VZ_EXPORT int32_t  VZ_CALL DLG_LV_FINDITEMSTRING(HWND control, int32_t start, uint32_t flags, const void* text);
/* DLG_LV_GETCURITEM: fills the LVHITTESTINFO with the mouse position in
 * client coordinates and hit-tests it (item and subitem). Result: the item
 * under the mouse, -1 for none or a refused record. */
VZ_EXPORT int32_t  VZ_CALL DLG_LV_GETCURITEM(HWND control, void* hit);
/* DLG_LV_GETCURSEL: the first selected item, or -1. */
VZ_EXPORT int32_t  VZ_CALL DLG_LV_GETCURSEL(HWND control);
/* DLG_LV_GETCURSELDATA: the data of the first selected item; -1 with none. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_GETCURSELDATA(HWND control);
/* DLG_LV_GETSELITEMS: writes the indexes of the selected items in order, at
 * most capacity of them. Result: the number written; 0 for a refused array. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_GETSELITEMS(HWND control, uint32_t capacity, int32_t* indexes);
/* DLG_LV_ISSELECTED: 1 when the item is selected, else 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_ISSELECTED(HWND control, int32_t item);
VZ_EXPORT HWND     VZ_CALL DLG_LV_GETHEADER(HWND control);
/* which: LVSIL_NORMAL (0), LVSIL_SMALL (1), LVSIL_STATE (2). */
VZ_EXPORT HIMAGELIST VZ_CALL DLG_LV_GETIMAGELIST(HWND control, uint32_t which);
/* Result: the previous list of that kind. */
VZ_EXPORT HIMAGELIST VZ_CALL DLG_LV_SETIMAGELIST(HWND control, HIMAGELIST list, uint32_t which);
/* DLG_LV_GETITEM, DLG_LV_SETITEM: LVM_GETITEM / LVM_SETITEM with the
 * caller's LVITEM. Result: the message's; 0 for a refused record. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_GETITEM(HWND control, void* item);
VZ_EXPORT uint32_t VZ_CALL DLG_LV_SETITEM(HWND control, const void* item);
VZ_EXPORT uint32_t VZ_CALL DLG_LV_GETITEMCOUNT(HWND control);
/* DLG_LV_GETITEMDATA: the item's data; 0 when there is no such item. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_GETITEMDATA(HWND control, int32_t item);
VZ_EXPORT uint32_t VZ_CALL DLG_LV_SETITEMDATA(HWND control, int32_t item, uint32_t data);
/* DLG_LV_GETITEMTEXT: copies the text of item, subitem into buffer (size
 * characters with the zero; a longer text is cut and still ends with a zero).
 * Result: LVM_GETITEM's; 0 for a refused buffer. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_GETITEMTEXT(HWND control, int32_t item, int32_t subitem, void* buffer,
                                              uint32_t size);
VZ_EXPORT uint32_t VZ_CALL DLG_LV_SETITEMTEXT(HWND control, int32_t item, int32_t subitem, const void* text);
VZ_EXPORT uint32_t VZ_CALL DLG_LV_SETITEMIMAGE(HWND control, int32_t item, int32_t subitem, int32_t image);
/* DLG_LV_SETITEMSTATE: selected and focused each -1 leave, 0 clear, other
 * set; item -1 means every item. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_SETITEMSTATE(HWND control, int32_t item, int32_t selected, int32_t focused);
/* DLG_LV_SETCLRFNT: the font (WM_SETFONT, redrawn) unless -1, the text colour
 * unless -1, the background of the control and of the texts unless -1. */
VZ_EXPORT void     VZ_CALL DLG_LV_SETCLRFNT(HWND control, uint32_t text_color, uint32_t back_color, HFONT font);
/* DLG_LV_SETCOL: deletes every column, then inserts one left-aligned column
 * per entry of the 0-ended table until an insert fails. Result: the last
 * insert's (the index of the last column, or -1); -1 for an empty or
 * refused table (a refused table deletes nothing). */
VZ_EXPORT int32_t  VZ_CALL DLG_LV_SETCOL(HWND control, const DLG_LV_COLUMN* columns);
/* Result: the previous extended styles. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_SETEXTEND(HWND control, uint32_t mask, uint32_t styles);
VZ_EXPORT uint32_t VZ_CALL DLG_LV_SETVISIBLE(HWND control, int32_t item);
/* DLG_LV_UNICODE: sets the character format of the list view and of its
 * header. Result: DLG_HDR_UNICODE's, or 0 without a header. */
VZ_EXPORT uint32_t VZ_CALL DLG_LV_UNICODE(HWND control, uint32_t wide);

/* Header. */
VZ_EXPORT uint32_t VZ_CALL DLG_HDR_COUNT(HWND control);
/* DLG_HDR_INIT: inserts the HDITEMW (wide not 0) or HDITEMA records of the
 * table at positions 0, 1, ...; a record whose mask is 0 ends the table
 * (records of 48 bytes, as <commctrl.h> defines them). A table below
 * 0x10000 does nothing. Result: 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_HDR_INIT(HWND control, const void* items, uint32_t wide);
/* Result: the previous format. */
VZ_EXPORT uint32_t VZ_CALL DLG_HDR_UNICODE(HWND control, uint32_t wide);

/* Tree view. Items are HTREEITEM; results are the messages'. */
/* DLG_TV_INSERTITEM: TVM_INSERTITEM with the caller's TVINSERTSTRUCT.
 * Result: the new item; 0 on failure or for a refused record. */
VZ_EXPORT HTREEITEM VZ_CALL DLG_TV_INSERTITEM(HWND control, const void* insert);
VZ_EXPORT uint32_t VZ_CALL DLG_TV_DELETEITEM(HWND control, HTREEITEM item);
/* DLG_TV_RESET: deletes every item. */
VZ_EXPORT uint32_t VZ_CALL DLG_TV_RESET(HWND control);
/* Result: the label's edit control, or 0. */
VZ_EXPORT HWND     VZ_CALL DLG_TV_EDITLABEL(HWND control, HTREEITEM item);
/* action: TVE_COLLAPSE, TVE_EXPAND, TVE_TOGGLE, ... */
VZ_EXPORT uint32_t VZ_CALL DLG_TV_EXPAND(HWND control, HTREEITEM item, uint32_t action);
/* DLG_TV_GETITEM, DLG_TV_SETITEM: with the caller's TVITEM. Result: the
 * message's; 0 for a refused record. */
VZ_EXPORT uint32_t VZ_CALL DLG_TV_GETITEM(HWND control, void* item);
VZ_EXPORT uint32_t VZ_CALL DLG_TV_SETITEM(HWND control, const void* item);
/* relation: TVGN_ROOT, TVGN_NEXT, TVGN_CHILD, TVGN_CARET, ... */
VZ_EXPORT HTREEITEM VZ_CALL DLG_TV_GETNEXTITEM(HWND control, uint32_t relation, HTREEITEM item);
/* action: TVGN_CARET, TVGN_DROPHILITE, TVGN_FIRSTVISIBLE. */
VZ_EXPORT uint32_t VZ_CALL DLG_TV_SELITEM(HWND control, HTREEITEM item, uint32_t action);
/* DLG_TV_SETIMAGE: sets the image when image >= 0 and the selected image
 * when selected >= 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_TV_SETIMAGE(HWND control, HTREEITEM item, int32_t image, int32_t selected);
VZ_EXPORT HIMAGELIST VZ_CALL DLG_TV_GETIMAGELIST(HWND control);
/* Result: the previous normal image list. */
VZ_EXPORT HIMAGELIST VZ_CALL DLG_TV_SETIMAGELIST(HWND control, HIMAGELIST list);
/* Result: the previous format. */
VZ_EXPORT uint32_t VZ_CALL DLG_TV_UNICODE(HWND control, uint32_t wide);


/* ---- drive, colour, directory and file lists; extended combo box ---------- */
#include "odc.h"
/* The drive, colour, directory and file helpers fill the library's
 * owner-drawn combo and list boxes (odccombo_class, odclist_class); their
 * images are cells of the shared image table or swatches drawn here. Texts
 * toward the platform and back are converted with the system code page. */

/* Drive images by drive type (LIB_GET_DRIVE_TYPE): removable DLG_IMG_DRIVE_
 * REMOVABLE, fixed _FIXED, remote _REMOTE, CD-ROM _CDROM, RAM disk _RAMDISK,
 * 3.5-inch floppy DLG_IMG_FLOPPY_35, other floppies _OTHER, else _UNKNOWN. */
#define DLG_COLOR_COUNT   29u   /* entries of the colour picker          */
#define DLG_SWATCH_SIZE   14u   /* swatch width and height in pixels     */
#define DLG_DIR_INDENT    8u    /* indent per level of the directory list */

/* An entry of the system's extended combo box (DLG_CBEX_ADDITEM, _LOADITEM);
 * text 0 ends a table. */
typedef struct DLG_CBEX_ENTRY {
    const void* text;            /* 8-bit or 16-bit, by the control's format */
    uint32_t    data;
    int32_t     image;           /* -1 none                                  */
    int32_t     selected_image;  /* -1 none                                  */
    int32_t     indent;
} DLG_CBEX_ENTRY;
#ifdef __cplusplus
static_assert(sizeof(DLG_CBEX_ENTRY) == 20, "extended combo entry layout");
#endif

/* DLG_CB_DRIVE: appends one item per drive present: "C:", with the volume
 * label "C: [LABEL]" unless a floppy drive or the label cannot be read; the
 * drive type's cell of the shared table as both images, indent 4, the drive
 * number (1 = A) as data. Result: the number of drives added; 0 for a
 * refused table. */
VZ_EXPORT uint32_t VZ_CALL DLG_CB_DRIVE(HWND combo, const IMG_CELL* table);
/* DLG_CB_FILLCOLOR: the colour picker. Adds the custom colour (its text:
 * eight upper-case hex digits and H, as 00FF8000H) and 28 system colours
 * ("COLOR_SCROLLBAR" ... "COLOR_GRADIENTINACTIVECAPTION", data
 * 0x80000000 + index), each with a 14 x 14 swatch and indent 4. *cells
 * receives the 29 image cells (the caller frees them with MEM_MFREE
 * (MEM_KIND_HEAP, ...)) and *bitmap the swatch strip (the caller deletes
 * it); both stay the caller's also on failure. Result: 0; 87 for a refused
 * out-pointer; -1 when the combo's storage cannot be prepared or an item
 * cannot be added; the system's error code for memory or the bitmap. */
VZ_EXPORT int32_t  VZ_CALL DLG_CB_FILLCOLOR(HWND combo, uint32_t custom, IMG_CELL** cells, HBITMAP* bitmap);
/* DLG_LB_DIRLIST_LOAD: fills an owner-drawn list with the components of
 * path (or the root of drive 1-26 given instead of an address) as items of
 * depth 0, 1, ... (data = depth, indent = depth * 8 + 4, open-folder cell)
 * followed by the path's subfolders (closed-folder cell) one level deeper,
 * sorted by depth, then by name. Result: the repaint result (1); 87 for a
 * refused path or table, drive 0, or a path too long to search. */
VZ_EXPORT uint32_t VZ_CALL DLG_LB_DIRLIST_LOAD(HWND list, const char* path, const IMG_CELL* table);
/* DLG_LB_DIRLIST_GETDIR: the path of the selected item (its components up to
 * it, joined by backslashes: C: for the drive, C:\Windows for a folder) in
 * buffer; a full buffer ends with a terminator in its last byte. Size 0
 * writes nothing. Result: the selected index; -1 with no selection or a
 * refused buffer. */
VZ_EXPORT int32_t  VZ_CALL DLG_LB_DIRLIST_GETDIR(HWND list, char* buffer, uint32_t size);
/* DLG_LB_FILELIST_LOAD: fills an owner-drawn list with the names in folder
 * (at most 255 characters of it are used; 0 or empty: the list is only
 * cleared) whose attributes share a bit with mask, without names starting
 * with ".", sorted by name. Result: the repaint result (1); 87 for a refused
 * folder. */
VZ_EXPORT uint32_t VZ_CALL DLG_LB_FILELIST_LOAD(HWND list, const char* folder, uint32_t mask);
/* DLG_LB_FILELIST_GETFILE: the selected item's name (ODC_LB_GETTEXT_LEN).
 * Result: that result; -1 with no selection. */
VZ_EXPORT int32_t  VZ_CALL DLG_LB_FILELIST_GETFILE(HWND list, wchar_t* buffer, uint32_t size);
/* System list boxes: LB_GETCOUNT and LB_RESETCONTENT. */
VZ_EXPORT int32_t  VZ_CALL DLG_LB_GETCOUNT(HWND list);
VZ_EXPORT int32_t  VZ_CALL DLG_LB_RESET(HWND list);

/* The system's extended combo box (ComboBoxEx32). Text goes in the form the
 * control asks for, as for the list view. */
/* DLG_CBEX_ADDITEM: inserts the entry at position (-1: at the end). Result:
 * the new index, -1 on failure or for a refused entry. */
VZ_EXPORT int32_t  VZ_CALL DLG_CBEX_ADDITEM(HWND combo, int32_t position, const DLG_CBEX_ENTRY* entry);
/* DLG_CBEX_LOADITEM: sets the image list (0: keeps it), then adds the
 * entries of a 0-ended table at position, position + 1, ...; position -1
 * clears the box first and starts at 0. Result: the last add's result; -1
 * for an empty or refused table. */
VZ_EXPORT int32_t  VZ_CALL DLG_CBEX_LOADITEM(HWND combo, HIMAGELIST images, int32_t position,
                                             const DLG_CBEX_ENTRY* entries);
VZ_EXPORT int32_t  VZ_CALL DLG_CBEX_DELETEITEM(HWND combo, int32_t index);
VZ_EXPORT int32_t  VZ_CALL DLG_CBEX_GETCOUNT(HWND combo);
VZ_EXPORT int32_t  VZ_CALL DLG_CBEX_GETCURSEL(HWND combo);
/* The data of the selected item; -1 with no selection. */
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_GETCURSELDATA(HWND combo);
VZ_EXPORT HIMAGELIST VZ_CALL DLG_CBEX_GETIMAGELIST(HWND combo);
/* Result: the previous image list. */
VZ_EXPORT HIMAGELIST VZ_CALL DLG_CBEX_SETIMAGELIST(HWND combo, HIMAGELIST images);
/* CBEM_GETITEM and CBEM_SETITEM with the caller's COMBOBOXEXITEM (the form
 * that matches the control). Result: the message's; 0 for a refused record. */
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_GETITEM(HWND combo, void* item);
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_SETITEM(HWND combo, const void* item);
/* An item's data (get: the data, -1 for a bad index) and text (get: size
 * units or bytes of buffer). Results: the messages'. */
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_GETITEMDATA(HWND combo, int32_t index);
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_SETITEMDATA(HWND combo, int32_t index, uint32_t data);
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_GETITEMTEXT(HWND combo, int32_t index, void* buffer, uint32_t size);
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_SETITEMTEXT(HWND combo, int32_t index, const void* text);
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_RESET(HWND combo);
/* CB_SELECTSTRING after start. Result: the index or -1. */
VZ_EXPORT int32_t  VZ_CALL DLG_CBEX_SELECTSTRING(HWND combo, int32_t start, const void* text);
VZ_EXPORT int32_t  VZ_CALL DLG_CBEX_SETCURSEL(HWND combo, int32_t index);
/* Sets the character format. Result: the previous one. */
VZ_EXPORT uint32_t VZ_CALL DLG_CBEX_UNICODE(HWND combo, uint32_t wide);

/* ---- bars, tooltips and small control helpers ----------------------------- */
/* Thin helpers over the platform's status bar, toolbar, tooltip, trackbar,
 * scroll bar, up-down, progress, date picker, month calendar, IP address,
 * pager and button controls. Unless a declaration says otherwise the first
 * argument is the control and the result is the control message's own
 * answer. A text passed to a control whose character format can vary goes as
 * the wide or the 8-bit message form, whichever the control asks for
 * (CCM_GETUNICODEFORMAT). A counted string is a 16-bit count, then the
 * characters, the last of them the terminating zero; a control is handed the
 * address of its first character. An address argument below 0x10000 is
 * refused (the message's failure answer, 0 unless said otherwise); a fault
 * while the helper reads caller memory gives the fault code. */

/* Tooltip table of DLG_TOOLTIP_LOAD and DLG_DIALOG_SETTOOLTIP; id 0 ends it. */
typedef struct DLG_TIP_ENTRY {
    uint32_t               id;    /* control id                                   */
    const RECT*            rect;  /* tool rectangle in the dialog, or 0: the whole control */
    const uint16_t* const* tip;   /* variable holding the tip's counted string, or 0 */
} DLG_TIP_ENTRY;
#ifdef __cplusplus
static_assert(sizeof(DLG_TIP_ENTRY) == 12, "tooltip table layout");
#endif

#define DLG_TIP_MARGIN   2     /* pixels around a tip's text, each side          */
#define DLG_TIP_ROOM     262u  /* bytes of the buffer a string-table tip loads into */

/* Status bar. */
/* Sets the parts (right edges as SB_SETPARTS takes them), then the text of
 * part i for each non-zero texts[i] and the icon *icons[i] for each non-zero
 * icons[i]; each table ends at a negative entry, each loop at the first part
 * the control refuses. A table below 0x10000 is skipped; nothing is set when
 * the control refuses the parts. */
VZ_EXPORT void     VZ_CALL DLG_STSBAR_INIT(HWND bar, uint32_t count, const int32_t* edges,
                                           const void* const* texts, const HICON* const* icons);
/* Converts count widths in dialog units of the dialog into pixels in out.
 * Result: the last pixel value; 0 (nothing written) for count 0 or a refused
 * address. */
VZ_EXPORT int32_t  VZ_CALL DLG_STSBAR_CALC(HWND dialog, const uint16_t* widths, int32_t* out, uint32_t count);
/* Sets a part's text (part number plus SBT_* drawing flags); text 0 empties it. */
VZ_EXPORT uint32_t VZ_CALL DLG_STSBAR_SETTEXT(HWND bar, uint32_t part, const void* text);
/* Makes a part owner-drawn with an image cell as its draw data; the cell must
 * live as long as the part shows it. DLG_STSBAR_DRAWBMP draws it. */
VZ_EXPORT uint32_t VZ_CALL DLG_STSBAR_SETBMP(HWND bar, uint32_t part, const IMG_CELL* cell);
/* For the parent's WM_DRAWITEM from the status bar: draws the part's image
 * cell centred in the part (a cell larger than the part is fitted into it)
 * with constant alpha 255. Result: IMG_DRAWALPHA_BMP's; 87 for a refused
 * record; 0 for a part without cell. */
VZ_EXPORT uint32_t VZ_CALL DLG_STSBAR_DRAWBMP(const DRAWITEMSTRUCT* item);
VZ_EXPORT uint32_t VZ_CALL DLG_STSBAR_SETICON(HWND bar, uint32_t part, HICON icon);
/* A part's tip (the bar needs SBT_TOOLTIPS): a wide bar takes the counted
 * string tip; an 8-bit bar takes tip as 8-bit text, as given. */
VZ_EXPORT uint32_t VZ_CALL DLG_STSBAR_SETTIP(HWND bar, uint32_t part, const void* tip);
/* CCM_SETUNICODEFORMAT. Result: the previous format. */
VZ_EXPORT uint32_t VZ_CALL DLG_STSBAR_UNICODE(HWND bar, uint32_t wide);

/* Toolbar. */
/* 20-byte button records, width x height images, buttons at most width + 4
 * wide, then TB_AUTOSIZE. */
VZ_EXPORT uint32_t VZ_CALL DLG_TBAR_INIT(HWND bar, uint32_t height, uint32_t width);
VZ_EXPORT uint32_t VZ_CALL DLG_TBAR_ADDBUTTONS(HWND bar, uint32_t count, const TBBUTTON* buttons);
VZ_EXPORT uint32_t VZ_CALL DLG_TBAR_ENABLE(HWND bar, uint32_t command, uint32_t enable);
VZ_EXPORT HWND     VZ_CALL DLG_TBAR_GETTOOLTIPS(HWND bar);
/* TB_LOADIMAGES: a system image list (IDB_*) of module (HINST_COMMCTRL). */
VZ_EXPORT uint32_t VZ_CALL DLG_TBAR_LOADIMAGES(HWND bar, uint32_t list, HINSTANCE module);
/* Result: the previous image list. */
VZ_EXPORT HIMAGELIST VZ_CALL DLG_TBAR_SETIMAGELIST(HWND bar, HIMAGELIST list);
/* Sets each button's tip from the counted string its data field points to
 * (DLG_TOOLTIP_SETTEXT), until a record whose image index is -1; buttons
 * whose data is below 0x10000 (separators) are passed over. */
VZ_EXPORT void     VZ_CALL DLG_TBAR_LOADTIPTEXT(HWND bar, HWND tooltip, const TBBUTTON* buttons);
/* Answers the toolbar's tip requests (NMTBGETINFOTIP) from the button data:
 * TBN_GETINFOTIPA: 8-bit text, or below 0x10000 a string id of module loaded
 * in the dialog's language; TBN_GETINFOTIPW: a counted string. The text goes
 * into the request's buffer without its "&" marks (8-bit) and cut to the
 * buffer, always terminated. Result, also stored in the dialog's
 * message-result slot: 1 when answered, else 0 (other codes, a wide request
 * without a counted string, a refused buffer). */
VZ_EXPORT uint32_t VZ_CALL DLG_TBAR_NOTIFY(HWND dialog, HMODULE module, NMHDR* request);
VZ_EXPORT uint32_t VZ_CALL DLG_TBAR_UNICODE(HWND bar, uint32_t wide);

/* Tooltips. */
/* A tooltip window owned by owner, with the owner's module, its tips at most
 * as wide as the owner's window. Result: the tooltip, or 0 (also when owner
 * is not a window). */
VZ_EXPORT HWND     VZ_CALL DLG_TOOLTIP_CREATE(HWND owner);
/* Adds a tool: without rect, id is a window handle (TTF_IDISHWND); with rect,
 * the rectangle of window that id names. text is wide text or
 * LPSTR_TEXTCALLBACKW. */
VZ_EXPORT uint32_t VZ_CALL DLG_TOOLTIP_ADD(HWND tooltip, HWND window, uintptr_t id, const RECT* rect,
                                           const wchar_t* text);
/* Sets 2-pixel margins and adds one tool per table entry: over the control's
 * window, or over the entry's rectangle with the control id as tool id.
 * Result: 0; 87 for a zero or refused argument or entry, or for a control
 * that is missing (entries before it stay added). */
VZ_EXPORT uint32_t VZ_CALL DLG_TOOLTIP_LOAD(HWND tooltip, HWND dialog, const DLG_TIP_ENTRY* table);
/* Gives a dialog a tooltip window (DLG_TOOLTIP_CREATE), kept in its dialog
 * record, which destroys it with the dialog and destroys the one it held
 * before; with a table, loads it (DLG_TOOLTIP_LOAD). Without a record the
 * tooltip is only owned by the dialog window. Result: the tooltip, or 0. */
VZ_EXPORT HWND     VZ_CALL DLG_DIALOG_SETTOOLTIP(HWND dialog, const DLG_TIP_ENTRY* table);
/* Replaces the text of the tool (window, id) with a counted string. */
VZ_EXPORT uint32_t VZ_CALL DLG_TOOLTIP_SETTEXT(HWND window, HWND tooltip, uintptr_t id, const uint16_t* tip);
/* The text of the tool (window, id) into buffer, which holds at least 80
 * wide characters. */
VZ_EXPORT uint32_t VZ_CALL DLG_TOOLTIP_GETTEXT(HWND window, HWND tooltip, uintptr_t id, wchar_t* buffer);
VZ_EXPORT uint32_t VZ_CALL DLG_TOOLTIP_ENABLE(HWND tooltip, uint32_t enable);
/* Non-zero background: the tip background colour, else the text colour. */
VZ_EXPORT uint32_t VZ_CALL DLG_TOOLTIP_SETCOLOR(HWND tooltip, uint32_t background, COLORREF color);
/* TTM_SETDELAYTIME: which delay (TTDT_*), milliseconds (-1: default). */
VZ_EXPORT uint32_t VZ_CALL DLG_TOOLTIP_SETTIMER(HWND tooltip, uint32_t which, int32_t time);

/* Trackbar. */
VZ_EXPORT int32_t  VZ_CALL DLG_TB_GETPOS(HWND bar);
VZ_EXPORT uint32_t VZ_CALL DLG_TB_SETPOS(HWND bar, int32_t position);
VZ_EXPORT uint32_t VZ_CALL DLG_TB_SETMIN(HWND bar, uint32_t redraw, int32_t minimum);
VZ_EXPORT uint32_t VZ_CALL DLG_TB_SETMAX(HWND bar, uint32_t redraw, int32_t maximum);
VZ_EXPORT uint32_t VZ_CALL DLG_TB_SETTICFREQ(HWND bar, uint32_t frequency);
/* Answers the trackbar's NM_CUSTOMDRAW: asks for item notifications, draws
 * the channel bitmap stretched over the whole client area and the thumb
 * bitmap (the pressed one while the thumb is selected) over the thumb, and
 * skips the default drawing of every part, tick marks included. Result: the
 * custom-draw answer (0 for a refused record). */
VZ_EXPORT uint32_t VZ_CALL DLG_TB_CUSTOMDRAW(const NMCUSTOMDRAW* draw, HBITMAP channel, HBITMAP thumb,
                                             HBITMAP pressed);

/* Scroll bar control (SetScrollInfo on SB_CTL, redrawn). Result: the position. */
VZ_EXPORT int32_t  VZ_CALL DLG_SBAR_SETRANGE(HWND bar, int32_t minimum, int32_t maximum);
VZ_EXPORT int32_t  VZ_CALL DLG_SBAR_SETPAGE(HWND bar, uint32_t page);
VZ_EXPORT int32_t  VZ_CALL DLG_SBAR_SETPOS(HWND bar, int32_t position);

/* Up-down. DLG_SPIN_SETRANGE: upper limit first, lower limit second. */
VZ_EXPORT uint32_t VZ_CALL DLG_SPIN_GETPOS(HWND spin);
VZ_EXPORT uint32_t VZ_CALL DLG_SPIN_SETPOS(HWND spin, int32_t position);
VZ_EXPORT uint32_t VZ_CALL DLG_SPIN_SETRANGE(HWND spin, int32_t upper, int32_t lower);
VZ_EXPORT uint32_t VZ_CALL DLG_SPIN_SETBASE(HWND spin, uint32_t base);
VZ_EXPORT HWND     VZ_CALL DLG_SPIN_SETBUDDY(HWND spin, HWND buddy);

/* Progress bar. DLG_PB_SETRANGE: minimum low, maximum high 16 bits. */
VZ_EXPORT uint32_t VZ_CALL DLG_PB_SETPOS(HWND bar, uint32_t position);
VZ_EXPORT uint32_t VZ_CALL DLG_PB_SETRANGE(HWND bar, uint32_t range);
VZ_EXPORT uint32_t VZ_CALL DLG_PB_SETSTEP(HWND bar, uint32_t step);
VZ_EXPORT uint32_t VZ_CALL DLG_PB_STEP(HWND bar);

/* Date picker. DLG_DTP_GETDATE: GDT_VALID, GDT_NONE, or GDT_ERROR (-1, also
 * for a refused record). DLG_DTP_SETFORMAT: 8-bit format, 0 the default. */
VZ_EXPORT int32_t  VZ_CALL DLG_DTP_GETDATE(HWND picker, SYSTEMTIME* time);
VZ_EXPORT uint32_t VZ_CALL DLG_DTP_SETDATE(HWND picker, uint32_t flag, const SYSTEMTIME* time);
VZ_EXPORT uint32_t VZ_CALL DLG_DTP_SETFORMAT(HWND picker, const char* format);
VZ_EXPORT COLORREF VZ_CALL DLG_DTP_SETCOLOR(HWND picker, uint32_t which, COLORREF color);
VZ_EXPORT uint32_t VZ_CALL DLG_DTP_SETFONT(HWND picker, HFONT font);

/* Month calendar. DLG_MONTH_GETSELRANGE fills two records, first and last. */
VZ_EXPORT uint32_t VZ_CALL DLG_MONTH_GETDATE(HWND calendar, SYSTEMTIME* time);
VZ_EXPORT uint32_t VZ_CALL DLG_MONTH_SETDATE(HWND calendar, const SYSTEMTIME* time);
VZ_EXPORT uint32_t VZ_CALL DLG_MONTH_GETSELRANGE(HWND calendar, SYSTEMTIME* range);
VZ_EXPORT COLORREF VZ_CALL DLG_MONTH_SETCOLOR(HWND calendar, uint32_t which, COLORREF color);

/* IP address. DLG_IP_GETADDRESS: the address (first field in the high byte). */
VZ_EXPORT uint32_t VZ_CALL DLG_IP_GETADDRESS(HWND control);
VZ_EXPORT uint32_t VZ_CALL DLG_IP_SETADDRESS(HWND control, uint32_t address);

/* Pager: sets the child and has the pager measure it again. */
VZ_EXPORT uint32_t VZ_CALL DLG_PAGER_SETCHILD(HWND pager, HWND child);

/* Buttons. */
VZ_EXPORT uint32_t VZ_CALL DLG_BTN_GETCHECK(HWND button);
VZ_EXPORT uint32_t VZ_CALL DLG_BTN_SETCHECK(HWND button, uint32_t state);
VZ_EXPORT uint32_t VZ_CALL DLG_BTN_GETSTATE(HWND button);
VZ_EXPORT uint32_t VZ_CALL DLG_BTN_SETSTYLE(HWND button, uint32_t style, uint32_t redraw);
VZ_EXPORT HANDLE   VZ_CALL DLG_BTN_GETIMAGE(HWND button, uint32_t type);
/* Result: the previous image. */
VZ_EXPORT HANDLE   VZ_CALL DLG_BTN_SETIMAGE(HWND button, uint32_t type, HANDLE image);

#endif
