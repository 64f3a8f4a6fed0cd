// Internal: the owner-drawn controls' module state, the per-kind parts of the
// control record, the message tables and the helpers the handlers share.
#pragma once
#include <vezare/odc.h>
#include <vezare/uni.h>

namespace vz::odc {

// ---- module state ----------------------------------------------------------
struct Module {
    HANDLE heap;            // records, lines and items; null while stopped
    ATOM atoms[6];          // the control classes, in kClassNames order
    ATOM drop_atom;         // the drop-down class
    HBITMAP arrow;          // OBM_DNARROW
    HBITMAP arrow_pressed;  // OBM_DNARROWD
};
extern Module g_module;

extern const char* const kClassNames[6];
enum ClassIndex : uint32_t { kButton, kLabel, kView, kShape, kList, kCombo };

HANDLE heap();
void* alloc_zero(size_t bytes);  // null when the heap is gone or full
void release(void* block);

// ---- kinds -----------------------------------------------------------------
constexpr uint32_t bit(uint32_t kind) { return 1u << kind; }
constexpr uint32_t kAnyKind = 0xFFFFFFFFu;
constexpr uint32_t kTextKinds = bit(2) | bit(3) | bit(4) | bit(5) | bit(6) | bit(7);
constexpr uint32_t kButtonKinds = bit(1) | bit(3) | bit(4) | bit(6);
constexpr uint32_t kFontKinds = kTextKinds | bit(10) | bit(12);
constexpr uint32_t kListKinds = bit(10) | bit(12);

// The kind of a new window of class index cls with the given style.
uint32_t kind_of(uint32_t cls, uint32_t style);
// The flags after the kind's style translation of style and ex_style; the
// run-time bits of flags are kept.
uint32_t translate_style(uint32_t kind, uint32_t flags, uint32_t style, uint32_t ex_style);
// The sort order that a list or combo style asks for: 0, 1 or -1.
int32_t sort_order_of(uint32_t kind, uint32_t style);

// ---- per-kind parts of the record (overlaying kind_area) -----------------------
// Text of kinds 2 to 7: one block holding line_count text-information records
// followed by the lines (a 16-bit length, then the units).
struct __attribute__((may_alias)) TextArea {
    void* lines;
    uint32_t line_count;
    uint32_t widest;           // widest analysed line
    uint32_t text_height;      // tallest analysed line; never lowered
    uint32_t line_pitch;
    uint32_t lines_per_page;   // at least 1
    uint32_t top_line;         // view: first visible line
    uint32_t view_width;       // view: client width at creation
    int32_t h_offset;          // view: horizontal scroll position
    uint32_t sel_first;        // view: 1-based first selected line, 0 for none
    uint32_t sel_last;         // view: 1-based last selected line
};
struct __attribute__((may_alias)) ImageButtonArea {
    IMG_CELL image;
    ODC_EFFECTS effects;
};
struct __attribute__((may_alias)) ShapeArea {
    int32_t parameter[ODC_SHAPE_PARAMETERS];
};
struct __attribute__((may_alias)) ListArea {
    ODC_LIST_ITEM* items;
    uint32_t locale;        // locale word
    int32_t sort_order;     // 0, 1 ascending, -1 descending
    uint32_t wide_compare;  // NT family: compare UTF-16
    uint32_t count;
    uint32_t top;
    uint32_t view_width;
    int32_t h_offset;
    uint32_t rows;          // at least 1
    uint32_t widest;
    uint32_t item_height;
    uint32_t text_height;
    uint32_t capacity;
    int32_t ordered;        // sort order + 2 the items are known to be in; 0 unknown
    // The items widest and text_height were measured over: their count and
    // array. kMeasureAll (or another array or a larger count, as when a
    // client fills the array itself) has the next layout measure every item.
    uint32_t measured;
    const ODC_LIST_ITEM* measured_items;
    // Sorted adds into a list filling with redraw off wait here, in order,
    // each with its place among the items, and join them in one pass when
    // anything else looks at the list (lookup): a long fill then moves each
    // item a few times instead of once per add.
    void* pending;
    uint32_t pending_count;
};
constexpr uint32_t kMeasureAll = 0xFFFFFFFFu;
struct __attribute__((may_alias)) ComboArea {
    ListArea list;           // first, so list code serves both kinds
    uint32_t ext_style;
    uint32_t max_rows;
    HWND combo_window;
    HWND drop_window;
    HBITMAP drop_surface;
    uint32_t drop_width;
    int32_t hot;
    int32_t cur_sel;
    HWND parent_window;
};
static_assert(sizeof(TextArea) <= sizeof(ODC_CONTROL::kind_area));
static_assert(sizeof(ImageButtonArea) <= sizeof(ODC_CONTROL::kind_area));
static_assert(sizeof(ShapeArea) <= sizeof(ODC_CONTROL::kind_area));
static_assert(sizeof(ComboArea) <= sizeof(ODC_CONTROL::kind_area));

inline TextArea& text_area(ODC_CONTROL* c) { return *reinterpret_cast<TextArea*>(c->kind_area); }
inline ImageButtonArea& image_area(ODC_CONTROL* c) { return *reinterpret_cast<ImageButtonArea*>(c->kind_area); }
inline ShapeArea& shape_area(ODC_CONTROL* c) { return *reinterpret_cast<ShapeArea*>(c->kind_area); }
inline ListArea& list_area(ODC_CONTROL* c) { return *reinterpret_cast<ListArea*>(c->kind_area); }
inline ComboArea& combo_area(ODC_CONTROL* c) { return *reinterpret_cast<ComboArea*>(c->kind_area); }

// ---- run-time bits of the flags that only the library uses ----------------------
constexpr uint32_t kRenderPending = 0x40000000u;  // the surface waits for a render (before it is read)
constexpr uint32_t kOpaqueSurface = 0x20000000u;  // the last render left every pixel opaque

// ---- records of windows --------------------------------------------------------
constexpr int kRecordSlot = 4;  // extra-byte index of the record pointer
// The record of a control window of this process whose kind is in mask, else
// null. Windows of other classes are never read. A list's waiting adds join
// its items first.
ODC_CONTROL* lookup(HWND window, uint32_t mask);
// The same without joining them (for the add itself).
ODC_CONTROL* find_record(HWND window, uint32_t mask);

// ---- message tables ----------------------------------------------------------
using Handler = LRESULT (*)(HWND window, ODC_CONTROL* c, WPARAM wp, LPARAM lp);
struct Message {
    UINT message;
    Handler handler;
};
// The zero-terminated table of a kind.
const Message* table_of(uint32_t kind);

LRESULT CALLBACK control_proc(HWND window, UINT message, WPARAM wp, LPARAM lp);
LRESULT CALLBACK dropdown_proc(HWND window, UINT message, WPARAM wp, LPARAM lp);

// ---- shared steps ----------------------------------------------------------------
// Re-render: layout of lists and the view, render into the surface, put it on
// the screen. Nothing while ODCF_NOREDRAW is set.
void update(HWND window, ODC_CONTROL* c);
// The same, but the render and the screen wait: the layout and scroll bars
// are brought up to date, the surface is marked for a render and the window
// invalidated. The render happens once, before the next paint or anything
// else that reads the surface (render_pending).
void update_later(HWND window, ODC_CONTROL* c);
// Renders a surface that waits for it.
void render_pending(ODC_CONTROL* c);
// Blends the surface (its part within part, in surface coordinates, or all
// of it) onto dc at (x, y) with the record's opacity; the surface's pixels
// carry their own alpha (0 where transparent). A surface that waits for a
// render is rendered first; an opaque one at full opacity is copied.
void blend_surface(ODC_CONTROL* c, HDC dc, int x, int y, const RECT* part = nullptr);
// Sends WM_COMMAND(id, code) from the control to its notify window. False
// when the control is gone afterwards (the receiver destroyed it): the
// caller must not touch c again.
bool notify(HWND window, ODC_CONTROL* c, uint32_t code);
// True while window still carries the record c. Every message the control
// sends elsewhere may destroy it; callers look again before going on.
bool alive(HWND window, const ODC_CONTROL* c);
// Asks the dialog to move the focus here after a click. False when the
// control is gone afterwards.
bool take_focus(HWND window, ODC_CONTROL* c);
// A new 32-bit surface of the record's size (0 becomes 1).
HBITMAP create_surface(uint32_t width, uint32_t height);
// The record's own copy of font (TrueType output precision), or null.
HFONT copy_font(HFONT font);
// Renders the record into its surface.
void render(ODC_CONTROL* c);
// A colour value resolved to 0x00BBGGRR.
uint32_t resolve_color(uint32_t value);
// The colour the control's text is drawn in: its text colour, or the
// system's grey-text colour while it is disabled.
uint32_t ink_of(const ODC_CONTROL* c);
// True for a literal or system colour value.
bool valid_color(uint32_t value);
// Creation and destruction (WM_CREATE without a record, WM_NCDESTROY).
LRESULT create(HWND window, const CREATESTRUCTA* cs);
LRESULT destroy(HWND window, ODC_CONTROL* c);
// List layout: rows and view width from the client size, the widest item
// and tallest text (measuring only what changed), top kept within the items.
void list_layout(ODC_CONTROL* c);
// Sets a scroll bar's range 0..max, page and position, unless it has them
// already (setting one draws it). redraw false leaves the drawing to the
// next paint of the frame.
void set_bar(HWND window, int bar, uint32_t page, int32_t max, int32_t pos, bool redraw = true);

// ---- image cells ---------------------------------------------------------------
// A caller's image cell read under a fault frame and clipped to its bitmap, a
// DIB section (of 32 bits per pixel with blend32). False when it cannot be
// read (freed, say) or nothing of it is left to draw. top_down receives the
// bitmap's row order.
bool read_cell(const IMG_CELL* from, IMG_CELL& out, bool blend32, bool* top_down = nullptr);
// Cuts a cell to its top rows (nothing when it has no more).
void keep_top_rows(IMG_CELL& cell, bool top_down, int32_t rows);

// ---- text storage (kinds 2 to 7) --------------------------------------------------
// Lines and breaks of length units: CR, LF and CR LF end lines; a last line
// without a break counts; a line reaching 65535 units continues on the next
// line. chars counts the units that are not breaks.
struct LineCount {
    uint32_t lines;
    uint32_t chars;
};
LineCount count_lines(const wchar_t* text, uint32_t length);
// Splits text into a new zero-filled block of count.lines records and lines.
// Null when no storage is left.
void* split_lines(const wchar_t* text, uint32_t length, LineCount count);
// The text-information record and the units of line i of a block. Finding
// line i walks the lines before it: code that visits several lines in turn
// uses a cursor.
UNI_TEXTINFO* line_info(void* block, uint32_t i);
const wchar_t* line_text(void* block, uint32_t line_count, uint32_t i, uint32_t* length);
// A position in the lines of a block: the units and length of the line
// there; next() moves to the following line.
struct LineCursor {
    const uint8_t* at;
    uint32_t length() const { return uint32_t(at[0]) | uint32_t(at[1]) << 8; }
    const wchar_t* text() const { return reinterpret_cast<const wchar_t*>(at + 2); }
    void next() { at += 2 + 2 * length(); }
};
LineCursor line_cursor(void* block, uint32_t line_count, uint32_t i);
// Analyses every line with the control's font and refreshes the maxima.
void analyse_lines(ODC_CONTROL* c);
// Releases every line's analysis and frees the block.
void free_lines(ODC_CONTROL* c);
// Stores text as the control's lines. 1, or 0 when there is no line or no
// storage (the control then has no text).
uint32_t set_text(ODC_CONTROL* c, uint32_t length, const wchar_t* text);

// ---- validation ------------------------------------------------------------------
bool valid_shape_value(uint32_t index, int32_t value);
bool valid_effects(const ODC_EFFECTS& e);
extern const int32_t kShapeDefaults[ODC_SHAPE_PARAMETERS];

}  // namespace vz::odc
