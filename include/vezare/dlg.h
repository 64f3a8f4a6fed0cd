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

/* ---- caption and owner-drawn menus ---------------------------------------- */

/* ---- image lists, list view, tree view, header ---------------------------- */

/* ---- drive, colour, directory and file lists; extended combo box ---------- */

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
