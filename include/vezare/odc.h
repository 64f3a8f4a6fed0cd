/* VEZARE ODC_: the library's owner-drawn controls. Buttons, check boxes,
 * radio buttons, group boxes, labels, image labels, shapes, a text view, a
 * list box and a drop-down combo box that render into private 32-bit
 * surfaces and blend them onto the screen with a per-control opacity. */
#ifndef VEZARE_ODC_H
#define VEZARE_ODC_H
#include "base.h"
#include "img.h"

/* ---- classes -------------------------------------------------------------
 * The six control classes, and the combo box's drop-down list. All are
 * registered by ODC_INIT (library start-up) and stay registered. */
#define ODC_CLASS_BUTTON  "odcbtn_class"
#define ODC_CLASS_LABEL   "odclabel_class"
#define ODC_CLASS_VIEW    "odcview_class"
#define ODC_CLASS_SHAPE   "odcshape_class"
#define ODC_CLASS_LIST    "odclist_class"
#define ODC_CLASS_COMBO   "odccombo_class"
#define ODC_CLASS_DROPDOWN "odccbl_class"

/* ---- control kinds -------------------------------------------------------
 * Chosen at creation from the class and the style. Operations that accept
 * only some kinds take a mask of bits (bit n = kind n); any other window is
 * treated as one that is not a control. */
#define ODC_KIND_IMAGE_BUTTON 1u   /* odcbtn_class with BS_BITMAP          */
#define ODC_KIND_LABEL        2u   /* odclabel_class                       */
#define ODC_KIND_RADIO        3u   /* odcbtn_class, BS_RADIOBUTTON (4, 9)  */
#define ODC_KIND_CHECK        4u   /* odcbtn_class, BS_CHECKBOX (2, 3)     */
#define ODC_KIND_GROUP        5u   /* odcbtn_class, BS_GROUPBOX (7)        */
#define ODC_KIND_PUSH_BUTTON  6u   /* odcbtn_class, any other type         */
#define ODC_KIND_VIEW         7u   /* odcview_class                        */
#define ODC_KIND_SHAPE        8u   /* odcshape_class                       */
#define ODC_KIND_LIST         10u  /* odclist_class                        */
#define ODC_KIND_IMAGE_LABEL  11u  /* odclabel_class with SS_BITMAP        */
#define ODC_KIND_COMBO        12u  /* odccombo_class                       */

/* ---- state and style flags of a control ------------------------------- */
#define ODCF_PRESSED       0x00001u  /* shown pressed                               */
#define ODCF_FOCUS         0x00002u  /* has the keyboard focus                      */
#define ODCF_CHECKED       0x00004u  /* checked (combo box: dropped)                */
#define ODCF_TRANSPARENT   0x00008u  /* WS_EX_TRANSPARENT: background see-through    */
#define ODCF_VISIBLE       0x00010u  /* the window is visible                       */
#define ODCF_CAPTURE       0x00020u  /* holds the mouse capture during a press      */
#define ODCF_NOREDRAW      0x00040u  /* rendering suspended                         */
#define ODCF_MULTISEL      0x00080u  /* list: several items may be selected         */
#define ODCF_CENTER        0x00100u  /* centred (images: unscaled and centred)      */
#define ODCF_RIGHT         0x00200u  /* right aligned                               */
#define ODCF_NOHIGHLIGHT   0x00400u  /* list: selection shown by the image only     */
#define ODCF_NOSEL         0x00800u  /* list: clicks select nothing                 */
#define ODCF_DEFAULT       0x01000u  /* default push button (combo: extended UI)    */
#define ODCF_NOTIFY        0x02000u  /* notifications wanted                        */
#define ODCF_PUSHLIKE      0x04000u  /* check and radio buttons look like buttons   */
#define ODCF_AUTO          0x08000u  /* automatic check/radio; labels: real size    */
#define ODCF_THIN_FRAME    0x10000u  /* one-pixel frame (buttons)                   */
#define ODCF_SUNKEN_FRAME  0x20000u  /* two-pixel edge (buttons)                    */
#define ODCF_TABSTOP       0x40000u  /* WS_TABSTOP                                  */
#define ODCF_DISABLED      0x80000u  /* WS_DISABLED: text and frame in grey          */

/* ---- private messages -------------------------------------------------- */
#define ODCM_SETCOLOR      (WM_USER + 100)  /* wParam text colour, lParam back colour */
#define ODCM_SETTEXT       (WM_USER + 101)  /* wParam length, lParam UTF-16 text      */
#define ODCM_SETSHAPE      (WM_USER + 103)  /* wParam index, lParam value             */
#define ODCM_GETITEMIMAGE  (WM_USER + 104)
#define ODCM_SETITEMIMAGE  (WM_USER + 105)
#define ODCM_GETITEMINDENT (WM_USER + 106)
#define ODCM_SETITEMINDENT (WM_USER + 107)
#define ODCM_SETOPACITY    (WM_USER + 108)  /* wParam alpha                           */
#define ODCM_SETSORT       (WM_USER + 109)  /* wParam order                           */
#define ODCM_SETITEMCOLOR  (WM_USER + 110)  /* wParam index, lParam colour pair       */
#define ODCM_SETEFFECTS    (WM_USER + 111)  /* lParam effects record                  */

/* Colour values: 0x00BBGGRR, or ODC_SYSCOLOR(n) for system colour n (n below
 * 256), resolved each time the control renders. ODC_COLOR_KEEP leaves a
 * colour unchanged in setters. */
#define ODC_SYSCOLOR(n)    (0x80000000u | (uint32_t)(n))
#define ODC_COLOR_KEEP     0xFFFFFFFFu

/* ---- records -------------------------------------------------------------- */
#define ODC_MAGIC          0xA5125AEDu
#define ODC_KIND_AREA      32u  /* 32-bit words of per-kind state */

/* The per-control record, one per control window, kept on the controls'
 * private heap; a window's record is the pointer at extra-byte index 4
 * (GetWindowLongA(window, 4)). The kind area belongs to the control. */
typedef struct ODC_CONTROL {
    uint32_t        magic;         /* ODC_MAGIC                                    */
    uint16_t        id;            /* control identifier                           */
    uint16_t        kind;          /* ODC_KIND_                                    */
    int32_t         x, y;          /* position in the parent; filled by clients    */
    uint32_t        width, height; /* client size                                  */
    uint32_t        flags;         /* ODCF_                                        */
    HFONT           font;          /* the control's own font                       */
    uint32_t        text_color;    /* colour values                                */
    uint32_t        back_color;
    const IMG_CELL* label_image;   /* image labels: the caller's cell              */
    HBITMAP         surface;       /* 32-bit surface the control renders into      */
    uint32_t        opacity;       /* 0..255                                       */
    uint32_t        kind_area[ODC_KIND_AREA];
    const void*     message_table; /* the kind's message table                     */
    HWND            notify_window; /* receives WM_COMMAND notifications            */
} ODC_CONTROL;

/* An item of the list and combo boxes. */
typedef struct ODC_LIST_ITEM {
    wchar_t*        text;            /* 16-bit length, the characters, a zero  */
    uint32_t        data;            /* the caller's item data                 */
    const IMG_CELL* image;           /* shown when not selected, or null       */
    const IMG_CELL* selected_image;  /* shown while selected, or null          */
    uint32_t        state;           /* bit 0: selected                        */
    int32_t         indent;          /* pixels before the content              */
    uint32_t        item_text_color; /* literal colour, or -1: the control's   */
    uint32_t        item_back_color;
    void*           text_info;       /* the text's layout record               */
} ODC_LIST_ITEM;

/* Image-button effects. Bits of effects: */
#define ODC_FX_SHADOW         1u   /* drop shadow while not pressed            */
#define ODC_FX_PRESSED_OUTLINE 2u  /* outline while pressed and not focused    */
#define ODC_FX_FOCUS_OUTLINE  4u   /* outline while focused                    */
#define ODC_FX_LIGHTEN        8u   /* lighten or darken while focused          */
#define ODC_FX_INVERSE        16u  /* inverse while pressed                    */
typedef struct ODC_EFFECTS {
    uint32_t    effects;              /* ODC_FX_ bits                               */
    int32_t     amount;               /* lighten (above 0) or darken amount          */
    uint32_t    pressed_outline;      /* colour value, checked with the 2 bit        */
    uint32_t    focus_outline;        /* colour value, checked with the 4 bit        */
    const void* shadow_parameters;    /* required with the 1 bit; caller keeps it    */
    const void* outline_parameters;   /* required with the 2 or 4 bit; caller keeps  */
} ODC_EFFECTS;

/* Shape parameters (ODC_CTRL_SETSHAPE index). */
#define ODC_SHAPE_FORM        0u  /* -1 line, 0 rectangle, 1 square, 2 ellipse, 3 circle,
                                     4 rounded rectangle, 5 rounded square          */
#define ODC_SHAPE_BKMODE      1u  /* OPAQUE or TRANSPARENT                           */
#define ODC_SHAPE_BKCOLOR     2u  /* colour value of hatch gaps                      */
#define ODC_SHAPE_PENSTYLE    3u  /* PS_SOLID .. PS_INSIDEFRAME                      */
#define ODC_SHAPE_PENCOLOR    4u
#define ODC_SHAPE_PENWIDTH    5u
#define ODC_SHAPE_BRUSH       6u  /* 0 solid, 1 to 5 hatched with that HS_ style     */
#define ODC_SHAPE_BRUSHCOLOR  7u
#define ODC_SHAPE_ROP2        8u  /* R2_BLACK .. R2_WHITE                            */
#define ODC_SHAPE_PARAMETERS  9u

/* The mouse block of ODC_MOUSEMOVE. */
typedef struct ODC_MOUSE {
    uint32_t      position;  /* x low, y high 16 bits (unsigned), parent client */
    uint32_t      keys;      /* bit 0: left button down                         */
    ODC_CONTROL** controls;  /* null-terminated array of records                */
    ODC_CONTROL*  previous;  /* the record under the mouse at the last call     */
    ODC_CONTROL*  current;   /* out: the record under the mouse now, or null    */
} ODC_MOUSE;

#ifdef __cplusplus
static_assert(sizeof(ODC_CONTROL) == 188, "control record layout");
static_assert(sizeof(ODC_LIST_ITEM) == 36, "list item layout");
static_assert(sizeof(ODC_EFFECTS) == 24, "effects record layout");
static_assert(sizeof(ODC_MOUSE) == 20, "mouse block layout");
#endif

/* ---- start and stop ----------------------------------------------------- */
/* Creates the controls' private heap, registers the classes with the given
 * instance and loads the drop-down arrow bitmaps; a second call returns at
 * once. Result: nonzero when the heap and both bitmaps exist. */
VZ_EXPORT uint32_t VZ_CALL ODC_INIT(HINSTANCE instance);
/* Deletes the arrow bitmaps and destroys the heap (every control must be gone
 * by then); a second call does nothing. Result: the last release's result
 * (nonzero for success), 0 when nothing was released. */
VZ_EXPORT uint32_t VZ_CALL ODC_UNINIT(void);
/* The class name of a window of one of the six control classes (not the
 * drop-down), or null. */
VZ_EXPORT const char* VZ_CALL ODC_CTRL_ISODC(HWND window);

/* ---- operations on control windows -----------------------------------------
 * Each finds the window's record and refuses windows that are not controls
 * of the kinds it accepts (the result named "refused"). A change is rendered
 * into the surface and put on the screen unless rendering is suspended. */
/* Renders now. Result: 1; 0 refused. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_DRAW(HWND window);
/* Puts the current surface on the screen (a transparent control has its
 * parent repaint underneath first). Result: 1. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_PAINT(HWND window);
/* Check boxes and radio buttons: 1 when checked, else 0 (also refused). */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_GETCHECK(HWND window);
/* Check boxes and radio buttons: checks (bit 0 of state) or unchecks and
 * releases a press; a change that checks sends BN_CLICKED. Result: 0; 6
 * refused. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETCHECK(HWND window, uint32_t state);
/* Buttons, check boxes, radio buttons: BST_CHECKED, BST_PUSHED and BST_FOCUS
 * bits; 0 refused. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_GETSTATE(HWND window);
/* Buttons, check boxes, radio buttons: shows pressed (nonzero) or not.
 * Result: 0. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETSTATE(HWND window, uint32_t pressed);
/* Sets the text and back colour values (ODC_COLOR_KEEP keeps one). Result: 0;
 * 6 refused; 87 for an invalid colour value (a text colour stored before the
 * back colour was refused stays). */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETCOLOR(HWND window, uint32_t text_color, uint32_t back_color);
/* Kinds with text: gives the control its own copy of the font and measures
 * its text again. Result: 0 (a copy that fails keeps the old font). */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETFONT(HWND window, HFONT font);
/* Labels, buttons, check boxes, radio buttons, group boxes, the view: splits
 * length UTF-16 units into lines at CR, LF and CR LF (a zero unit ends the
 * text) and stores them. Result: 1; 0 for no text, a refused window, or no
 * storage (the control is then without text). */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETTEXT(HWND window, uint32_t length, const wchar_t* text);
/* Image buttons (copy the cell) and image labels (keep the caller's cell,
 * which must stay alive). Result: 1; 0 refused, for a refused address or a
 * cell whose bitmap is not a bitmap. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETIMAGE(HWND window, const IMG_CELL* cell);
/* Image buttons: copies a checked effects record (not rendered). Result: 0; 6
 * refused; 87 for a refused address or a record that fails the checks. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETEFFECTS(HWND window, const ODC_EFFECTS* effects);
/* Shapes: sets parameter index (ODC_SHAPE_) to an allowed value. Result: 0;
 * 87 refused, for an index above 8 or a value not allowed. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETSHAPE(HWND window, uint32_t index, int32_t value);
/* Sets the opacity (0..255). Result: the previous opacity; -1 refused or for
 * an alpha out of range. */
VZ_EXPORT int32_t  VZ_CALL ODC_CTRL_SETOPACITY(HWND window, uint32_t alpha);
/* Suspends (0) or resumes rendering; resuming renders at once (a list
 * measures every item again, also those a client changed itself). Result: 0. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETREDRAW(HWND window, uint32_t enable);
/* Lists and combo boxes: sort order 0 (none), 1 (ascending) or -1
 * (descending); other values do nothing. */
VZ_EXPORT void     VZ_CALL ODC_CTRL_SETSORT(HWND window, int32_t order);
/* Lists and combo boxes: an item's text and back colours from a pair of
 * 32-bit values; each is stored when -1 (the control's) or a literal colour
 * and ignored otherwise. Not rendered. Result: 0; -1 refused, for a refused
 * address or an index outside the items. */
VZ_EXPORT int32_t  VZ_CALL ODC_CTRL_SETITEMCOLOR(HWND window, uint32_t index, const uint32_t* colors);
/* Exchanges the window that receives the notifications. Result: the
 * previous one; 0 refused. */
VZ_EXPORT HWND     VZ_CALL ODC_CTRL_SETHMSG(HWND window, HWND notify);

/* ---- records laid out by the client --------------------------------------
 * These take records directly and never look at windows; the client fills
 * the records' x and y. */
/* Renders one record into its surface; records without a surface, with a
 * wrong magic or an unknown kind are ignored. */
VZ_EXPORT void     VZ_CALL ODC_DRAW_CTRL(ODC_CONTROL* control);
/* Draws the record's frame into a parent's device context just outside the
 * record's rectangle: a one-pixel frame (thin) or a two-pixel sunken edge.
 * Result: the drawing call's result; 0 when there is no frame to draw. */
VZ_EXPORT uint32_t VZ_CALL ODC_DRAW_FRAME(const ODC_CONTROL* control, HDC dc);
/* Hover and press tracking over the block's records (see ODC_MOUSE).
 * Result: 1 when a record was rendered, else 0. */
VZ_EXPORT uint32_t VZ_CALL ODC_MOUSEMOVE(ODC_MOUSE* mouse);
/* The next visible tab-stop record after current (direction 34 forward, any
 * other backward, wrapping). Result: the record; null for a refused array,
 * a current record not in the array, or no qualifying record. */
VZ_EXPORT ODC_CONTROL* VZ_CALL ODC_FOCUS(uint32_t count, ODC_CONTROL** controls, ODC_CONTROL* current,
                                         uint32_t direction);
/* Adds one tool per record with a kind (TTM_ADDTOOLW, 0x432, without text;
 * identifier = the record's id, rectangle = its rectangle) to a tooltip
 * window for the owner window.
 * controls is null-terminated. Result: 0; 87 for a refused array address. */
VZ_EXPORT uint32_t VZ_CALL ODC_LOAD_TOOLTIP(HWND tooltip, HWND owner, ODC_CONTROL** controls);

/* ---- list box -----------------------------------------------------------
 * odclist_class. Items hold a copy of their text (at most 65535 units), the
 * caller's data, a normal and a selected image cell (the caller keeps them
 * alive), an indent and their own colours. Indexes count from 0; -1 (LB_ERR)
 * answers a bad index or address, -2 (LB_ERRSPACE) a storage failure. A
 * sorted list (LBS_SORT; with 0x20 descending) compares texts without case
 * under its locale. */
/* A caller's comparison for ODC_LB_SORT and ODC_CB_SORT: negative, zero or
 * positive as the first item sorts before, with or after the second. */
typedef int32_t (VZ_CALL *ODC_COMPARE)(const COMPAREITEMSTRUCT* items);

/* Adds a copy of text; a sorted list puts it in order. The layout and scroll
 * bars follow at once, the render once before the next paint (or anything
 * that reads the surface). Result: the new index (sorted) or the new count
 * (unsorted); -2 for a refused text or window, no storage, more than 65535
 * units or, with redraw on, a text that cannot be laid out (with redraw
 * off items are laid out when drawn or measured: such a text shows empty). */
VZ_EXPORT int32_t  VZ_CALL ODC_LB_ADDSTRING(HWND window, const wchar_t* text);
/* Inserts at index (below the count; -1 adds), never sorted. Result: the
 * new count; -2 for a bad index, refused text or window, or no storage. */
VZ_EXPORT int32_t  VZ_CALL ODC_LB_INSERTSTRING(HWND window, int32_t index, const wchar_t* text);
/* Removes an item. Result: the new count; -1 for a bad index. */
VZ_EXPORT int32_t  VZ_CALL ODC_LB_DELETESTRING(HWND window, uint32_t index);
/* Removes every item; the array stays. */
VZ_EXPORT void     VZ_CALL ODC_LB_RESETCONTENT(HWND window);
/* Discards every item and installs an empty array for capacity items (none
 * for 0). Result: the capacity; -2 for another window or no storage. */
VZ_EXPORT int32_t  VZ_CALL ODC_LB_INITSTORAGE(HWND window, uint32_t capacity);
/* The number of items; 0 for another window. */
VZ_EXPORT int32_t  VZ_CALL ODC_LB_GETCOUNT(HWND window);
/* Copies an item's text and its zero. Result: the length; -1 for a refused
 * buffer or a bad index. GETTEXT_LEN copies at most length - 1 units and a
 * zero and answers how many (-1 for length 0); GETTEXTLEN: the length. */
VZ_EXPORT int32_t  VZ_CALL ODC_LB_GETTEXT(HWND window, uint32_t index, wchar_t* buffer);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_GETTEXT_LEN(HWND window, uint32_t index, wchar_t* buffer, uint32_t length);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_GETTEXTLEN(HWND window, uint32_t index);
/* An item's data (get: the data or -1; set: 0 or -1). */
VZ_EXPORT int32_t  VZ_CALL ODC_LB_GETITEMDATA(HWND window, uint32_t index);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_SETITEMDATA(HWND window, uint32_t index, uint32_t data);
/* The row pitch (set: not 0; 0 or -1). */
VZ_EXPORT int32_t  VZ_CALL ODC_LB_GETITEMHEIGHT(HWND window);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_SETITEMHEIGHT(HWND window, uint32_t height);
/* The client rectangle of a row from the top item to one past the last
 * visible row. Result: 0, or -1. */
VZ_EXPORT int32_t  VZ_CALL ODC_LB_GETITEMRECT(HWND window, uint32_t index, RECT* rect);
/* An item's normal (which 0) or selected image cell, -1 for a bad index.
 * Set takes a pair: -1 keeps one, 0 removes it; the cells are not copied.
 * Indents: get gives the indent, set the previous one; -1 for a bad index. */
VZ_EXPORT const IMG_CELL* VZ_CALL ODC_LB_GETITEMIMAGE(HWND window, uint32_t index, uint32_t which);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_SETITEMIMAGE(HWND window, uint32_t index, const IMG_CELL* const* pair);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_GETITEMINDENT(HWND window, uint32_t index);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_SETITEMINDENT(HWND window, uint32_t index, int32_t indent);
/* The first visible item; set scrolls as far as the items reach (-1 for an
 * empty list). */
VZ_EXPORT int32_t  VZ_CALL ODC_LB_GETTOPINDEX(HWND window);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_SETTOPINDEX(HWND window, uint32_t index);
/* Single selection: the selected item; set selects index alone (-1 for
 * multiple selection or a bad index, -1 included). GETSEL/SETSEL read and
 * change one item in either mode; GETSELCOUNT, GETSELITEMS and
 * SELITEMRANGEEX (last below first deselects) need multiple selection. */
VZ_EXPORT int32_t  VZ_CALL ODC_LB_GETCURSEL(HWND window);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_SETCURSEL(HWND window, uint32_t index);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_GETSEL(HWND window, uint32_t index);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_SETSEL(HWND window, uint32_t select, uint32_t index);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_GETSELCOUNT(HWND window);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_GETSELITEMS(HWND window, uint32_t maximum, int32_t* buffer);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_SELITEMRANGEEX(HWND window, uint32_t first, uint32_t last);
/* The first item from start (inclusive, -1 = 0), wrapping, whose text is
 * text exactly (FINDSTRINGEXACT: whose data is data); SELECTSTRING also
 * selects it. Result: its index, or -1. */
VZ_EXPORT int32_t  VZ_CALL ODC_LB_FINDSTRING(HWND window, int32_t start, const wchar_t* text);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_FINDSTRINGEXACT(HWND window, int32_t start, uint32_t data);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_SELECTSTRING(HWND window, int32_t start, const wchar_t* text);
/* The comparison locale: sublanguage high, primary language low. Set
 * answers the previous one and does not sort again. */
VZ_EXPORT int32_t  VZ_CALL ODC_LB_GETLOCALE(HWND window);
VZ_EXPORT int32_t  VZ_CALL ODC_LB_SETLOCALE(HWND window, uint32_t locale);
/* Sorts with a caller's comparison; not rendered. Result: 0; -1 for another
 * window, or a comparison that faults, destroys the list or changes its
 * items (which then stay as they were). */
VZ_EXPORT int32_t  VZ_CALL ODC_LB_SORT(HWND window, ODC_COMPARE comparison);

/* ---- combo box ----------------------------------------------------------
 * odccombo_class: a one-row face showing the current item and an arrow; the
 * height given at creation decides how many rows its drop-down list
 * (odccbl_class) shows. Items as in the list box. */
/* An item description (the layout of COMBOBOXEXITEMW; image fields carry
 * image cells). */
typedef struct ODC_COMBO_ITEM {
    uint32_t        mask;            /* ODC_CBI_ bits                     */
    int32_t         index;           /* -1: add / the current item        */
    wchar_t*        text;
    int32_t         text_max;        /* buffer size in units (get)        */
    const IMG_CELL* image;
    const IMG_CELL* selected_image;
    int32_t         overlay;         /* not used                          */
    int32_t         indent;
    uint32_t        data;
} ODC_COMBO_ITEM;
#define ODC_CBI_TEXT      0x01u
#define ODC_CBI_IMAGE     0x02u
#define ODC_CBI_SELIMAGE  0x04u
#define ODC_CBI_INDENT    0x10u
#define ODC_CBI_DATA      0x20u
/* Extended style bits. */
#define ODC_CBES_NOEDITIMAGE       1u  /* no image on the face                        */
#define ODC_CBES_NOEDITIMAGEINDENT 2u  /* the face text does not move past the image  */
#ifdef __cplusplus
static_assert(sizeof(ODC_COMBO_ITEM) == 36, "combo item layout");
#endif

/* Items as in the list box, answering with the index (adds and inserts are
 * not rendered); -1 for a bad index, -2 for no storage. */
VZ_EXPORT int32_t  VZ_CALL ODC_CB_ADDSTRING(HWND window, const wchar_t* text);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_INSERTSTRING(HWND window, int32_t index, const wchar_t* text);
/* The item described by a record: insert (text required; the index or
 * -1/-2), get (1, or 0; index -1 is the current item) and set (0 or -1; -1
 * and nothing changed for the text bit with a refused text pointer). */
VZ_EXPORT int32_t  VZ_CALL ODC_CB_INSERTITEM(HWND window, const ODC_COMBO_ITEM* item);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETITEM(HWND window, ODC_COMBO_ITEM* item);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_SETITEM(HWND window, const ODC_COMBO_ITEM* item);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_DELETESTRING(HWND window, uint32_t index);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_RESETCONTENT(HWND window);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_INITSTORAGE(HWND window, uint32_t capacity);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETCOUNT(HWND window);
/* The current item shown on the face (-1: none); set refuses an empty list
 * and an index beyond the items. */
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETCURSEL(HWND window);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_SETCURSEL(HWND window, int32_t index);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_SELECTSTRING(HWND window, int32_t start, const wchar_t* text);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_FINDSTRING(HWND window, int32_t start, const wchar_t* text);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_FINDSTRINGEXACT(HWND window, int32_t start, uint32_t data);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETLBTEXT(HWND window, uint32_t index, wchar_t* buffer);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETLBTEXT_LEN(HWND window, uint32_t index, wchar_t* buffer, uint32_t size);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETLBTEXTLEN(HWND window, uint32_t index);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETITEMDATA(HWND window, uint32_t index);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_SETITEMDATA(HWND window, uint32_t index, uint32_t data);
VZ_EXPORT const IMG_CELL* VZ_CALL ODC_CB_GETITEMIMAGE(HWND window, uint32_t index, uint32_t which);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_SETITEMIMAGE(HWND window, uint32_t index, const IMG_CELL* const* pair);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETITEMINDENT(HWND window, uint32_t index);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_SETITEMINDENT(HWND window, uint32_t index, int32_t indent);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETITEMHEIGHT(HWND window);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_SETITEMHEIGHT(HWND window, uint32_t height);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETTOPINDEX(HWND window);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_SETTOPINDEX(HWND window, uint32_t index);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETLOCALE(HWND window);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_SETLOCALE(HWND window, uint32_t locale);
/* 1 while the drop-down list is open. The drop-down is as wide as the combo
 * (SETDROPPEDWIDTH stores nothing); its rectangle below the combo for the
 * maximum rows. */
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETDROPPEDSTATE(HWND window);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETDROPPEDCONTROLRECT(HWND window, RECT* rect);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETDROPPEDWIDTH(HWND window);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_SETDROPPEDWIDTH(HWND window, uint32_t width);
/* The extended interface: the down arrow opens the list, F4 does not. */
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETEXTENDEDUI(HWND window);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_SETEXTENDEDUI(HWND window, uint32_t flag);
/* ODC_CBES_ bits; set replaces the bits of mask and answers the old ones. */
VZ_EXPORT int32_t  VZ_CALL ODC_CB_GETEXTENDEDSTYLE(HWND window);
VZ_EXPORT int32_t  VZ_CALL ODC_CB_SETEXTENDEDSTYLE(HWND window, uint32_t mask, uint32_t style);
/* Opens or closes the drop-down, sending CBN_DROPDOWN or CBN_CLOSEUP first.
 * Result: 1; -1 for another window or one the notification destroyed. */
VZ_EXPORT int32_t  VZ_CALL ODC_CB_SHOWDROPDOWN(HWND window, uint32_t show);
/* Sorts with a caller's comparison. Result: 0; -1 for no comparison, another
 * window, an empty list, or a comparison that faults, destroys the combo or
 * changes its items (which then stay as they were). */
VZ_EXPORT int32_t  VZ_CALL ODC_CB_SORT(HWND window, ODC_COMPARE comparison);

#endif
