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
 * characters with the zero). Result: LVM_GETITEM's; 0 for a refused buffer. */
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

#endif
