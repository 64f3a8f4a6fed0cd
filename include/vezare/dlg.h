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

/* ---- image lists, list view, tree view, header ---------------------------- */

/* ---- drive, colour, directory and file lists; extended combo box ---------- */

/* ---- bars, tooltips and small control helpers ----------------------------- */

#endif
