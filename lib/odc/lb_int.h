// Internal: the item storage the list box and the combo box share, their
// comparison and sorting, their renderers and message tables.
#pragma once
#include "odc/odc_int.h"
#include "odc/paint.h"  // finish_alpha, the renderers' final pass

namespace vz::odc {

// ---- items -------------------------------------------------------------------------
// The units of an item's text (after its 16-bit length) and that length.
inline const wchar_t* item_chars(const ODC_LIST_ITEM& item) { return item.text + 1; }
inline uint32_t item_length(const ODC_LIST_ITEM& item) { return uint16_t(item.text[0]); }

// Adds a copy of text: in order when the list sorts, else at the end. The
// new item's index, or -2 (no storage, a text beyond 65535 units, a fault
// reading the text, or, in a list whose layout is kept up to date, a layout
// that fails).
int32_t items_add(HWND window, ODC_CONTROL* c, const wchar_t* text);
// Puts the adds waiting in a list (ListArea::pending) among its items, and
// releases the waiting room (release) when asked.
void join_pending(ODC_CONTROL* c, bool release = false);
// Inserts a copy of text at index (below count). The index, or -2.
int32_t items_insert(ODC_CONTROL* c, uint32_t index, const wchar_t* text);
// Removes item index (below count) and frees its text and layout.
void items_delete(ODC_CONTROL* c, uint32_t index);
// Frees every item; the array stays.
void items_clear(ODC_CONTROL* c);
// Replaces the array by a zero-filled one of capacity items (none for 0).
// False when no storage is left (nothing changes then).
bool items_init(ODC_CONTROL* c, uint32_t capacity);
// A new text block (length, units, zero) for text, or null.
wchar_t* copy_text(const wchar_t* text);
// Lays the item's text out again with the control's font. False on failure
// (the item then has an empty layout, measured and drawn as no text).
bool analyse_item(ODC_CONTROL* c, ODC_LIST_ITEM& item);
// An item's layout, made now when it has none yet: items are laid out when
// they are first measured or drawn, not when they are added. Null only when
// no storage is left.
const UNI_TEXTINFO* item_info(ODC_CONTROL* c, ODC_LIST_ITEM& item);
// Drops every item's layout after a font change; each is made again with
// the new font when it is next measured or drawn.
void forget_layouts(ODC_CONTROL* c);
// Has the next layout measure every item (after a change that may make the
// widest item narrower).
inline void measure_all(ListArea& l) { l.measured = kMeasureAll; }

// ---- item operations of both kinds -----------------------------------------------
// The list box and the combo box answer through these; c is the control the
// export looked up (null for a window of another kind: the error answer).
// Errors are -1 (LB_ERR and CB_ERR alike).
// Copies at most limit - 1 units of an item's text and a zero (limit 0: the
// whole text). The number of units copied; -1 for a refused buffer, a bad
// index, an item without text or a fault.
int32_t copy_item_text(ODC_CONTROL* c, uint32_t index, wchar_t* buffer, uint32_t limit);
// An item's length in units; -1 for a bad index or an item without text.
int32_t item_text_length(ODC_CONTROL* c, uint32_t index);
// An item's data, or -1; storing it gives 0, or -1. Neither re-renders.
int32_t item_data(ODC_CONTROL* c, uint32_t index);
int32_t set_item_data(ODC_CONTROL* c, uint32_t index, uint32_t data);
// An item's selected (which nonzero) or normal image cell (null when none);
// -1 as a pointer for a bad index.
const IMG_CELL* item_image(ODC_CONTROL* c, uint32_t index, uint32_t which);
// An item's normal and selected cells from a pair of pointers: -1 keeps one,
// 0 removes it, another value below 0x10000 is refused with -1 (a normal cell
// stored before stays). Re-renders. 0; -1 for a refused pair or a bad index.
int32_t set_item_image(HWND window, ODC_CONTROL* c, uint32_t index, const IMG_CELL* const* pair);
// An item's indent, or -1; setting it gives the previous one (re-rendered
// when render is set), or -1.
int32_t item_indent(ODC_CONTROL* c, uint32_t index);
int32_t set_item_indent(HWND window, ODC_CONTROL* c, uint32_t index, int32_t indent, bool render);
// find_text and find_data with their checks: -1 for a refused text, a start
// beyond the items (an empty list included), no match or a fault.
int32_t find_text_from(ODC_CONTROL* c, int32_t start, const wchar_t* text);
int32_t find_data_from(ODC_CONTROL* c, int32_t start, uint32_t data);
// The locale in the LB_GETLOCALE form, or -1; setting it gives the previous
// one in that form (the items are not sorted again), or -1.
int32_t get_locale(ODC_CONTROL* c);
int32_t set_locale(ODC_CONTROL* c, uint32_t locale);

// ---- order -----------------------------------------------------------------------------
// Sorts the items by text under the list's locale and sort order (0 sorts
// ascending) and sets top to 0.
void sort_items(ODC_CONTROL* c);
// Sorts with a caller's comparison. type: ODT_LISTBOX or ODT_COMBOBOX. False
// when the comparison faulted, destroyed the list or changed its items (the
// items then stay as they were) or no storage was left; c must not be
// touched after false unless alive() says so.
using CompareFn = int32_t(__stdcall*)(const COMPAREITEMSTRUCT*);
bool sort_by(HWND window, ODC_CONTROL* c, CompareFn compare, uint32_t type);
// The first item from start (inclusive, -1 = 0) to the end and then from 0
// whose text is text exactly, or -1.
int32_t find_text(ODC_CONTROL* c, int32_t start, const wchar_t* text);
// The same search over the item data.
int32_t find_data(ODC_CONTROL* c, int32_t start, uint32_t data);
// The locale word of a locale identifier (0 or one not installed: the
// user's default).
uint32_t resolve_locale(uint32_t lcid);
// The stored locale in the LB_GETLOCALE form.
uint32_t locale_answer(uint32_t locale);
// The identifier LB_SETLOCALE's argument names.
uint32_t locale_argument(uint32_t argument);

// ---- layout and drawing ----------------------------------------------------------------
// Whether a unit is one of the plain characters: a text of them alone, each
// shown by its font, is laid out as simple text, measured by the font's
// extent, so that a layout pass measures it by that extent without laying
// it out.
bool plain_unit(wchar_t unit);
// Widest item and tallest text: over every item when the last measure no
// longer holds (measure_all, another array, more items than it saw).
void measure_items(ODC_CONTROL* c);
// Takes one new item into a measure that holds, so that adding keeps the
// layout without measuring the others again. False when its text cannot be
// laid out.
bool measure_new_item(ODC_CONTROL* c, ODC_LIST_ITEM& item);
// Forgets an item about to be removed: a measure that holds stays valid
// unless the item was the widest or tallest.
void unmeasure_item(ODC_CONTROL* c, ODC_LIST_ITEM& item);
// top within 0 .. count - rows (0 when every item fits).
void clamp_top(ListArea& l);
// Both scroll bars of a list from its layout.
void list_scrollbars(HWND window, ODC_CONTROL* c, bool redraw = true);
void render_list(ODC_CONTROL* c);
void render_combo(ODC_CONTROL* c);
// Blends a cell from read_cell (premultiplied pixels, as ALP_ALPHABLEND
// takes them) over a 32-bit DIB section at (x, y) from the top, clipped to
// the target. The target's alpha becomes that of the composite, so an
// opaque target stays opaque.
void blend_cell(const IMG_CELL& cell, bool top_down, HBITMAP target, int x, int y);
// The image an item shows (the selected one while selected), read and
// clipped, or false.
bool item_cell(const ODC_LIST_ITEM& item, bool selected, IMG_CELL& cell, bool& top_down);

// ---- message tables ----------------------------------------------------------------------
// The list's or combo's own messages, scanned before the kind's common
// table; null for other kinds.
const Message* own_table(uint32_t kind);
// The drop-down window's messages: true when handled (*result set).
bool dropdown_message(HWND window, UINT message, WPARAM wp, LPARAM lp, LRESULT* result);

}  // namespace vz::odc
