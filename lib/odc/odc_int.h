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
};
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

// ---- records of windows --------------------------------------------------------
constexpr int kRecordSlot = 4;  // extra-byte index of the record pointer
// The record of a control window of this process whose kind is in mask, else
// null. Windows of other classes are never read.
ODC_CONTROL* lookup(HWND window, uint32_t mask);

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
// Sends WM_COMMAND(id, code) from the control to its notify window.
void notify(HWND window, ODC_CONTROL* c, uint32_t code);
// A new 32-bit surface of the record's size (0 becomes 1).
HBITMAP create_surface(uint32_t width, uint32_t height);
// The record's own copy of font (TrueType output precision), or null.
HFONT copy_font(HFONT font);
// Renders the record into its surface.
void render(ODC_CONTROL* c);
// A colour value resolved to 0x00BBGGRR.
uint32_t resolve_color(uint32_t value);
// True for a literal or system colour value.
bool valid_color(uint32_t value);
// Creation and destruction (WM_CREATE without a record, WM_NCDESTROY).
LRESULT create(HWND window, const CREATESTRUCTA* cs);
LRESULT destroy(HWND window, ODC_CONTROL* c);
// List layout: rows and view width from the client size.
void list_layout(ODC_CONTROL* c);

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
// The text-information record and the units of line i of a block.
UNI_TEXTINFO* line_info(void* block, uint32_t i);
const wchar_t* line_text(void* block, uint32_t line_count, uint32_t i, uint32_t* length);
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
