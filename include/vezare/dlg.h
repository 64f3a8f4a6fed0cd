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

/* ---- drive, colour, directory and file lists; extended combo box ---------- */

/* ---- bars, tooltips and small control helpers ----------------------------- */

#endif
