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
// new item's index, or -2 (no storage, a text beyond 65535 units, a layout
// that fails, a fault reading the text).
int32_t items_add(HWND window, ODC_CONTROL* c, const wchar_t* text);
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
// Lays the item's text out again with the control's font. False on failure.
bool analyse_item(ODC_CONTROL* c, ODC_LIST_ITEM& item);
// Lays every item out again after a font change; stops at the first failure.
void analyse_items(ODC_CONTROL* c);

// ---- order -----------------------------------------------------------------------------
// Sorts the items by text under the list's locale and sort order (0 sorts
// ascending) and sets top to 0.
void sort_items(ODC_CONTROL* c);
// Sorts with a caller's comparison. type: ODT_LISTBOX or ODT_COMBOBOX.
using CompareFn = int32_t(__stdcall*)(const COMPAREITEMSTRUCT*);
void sort_by(HWND window, ODC_CONTROL* c, CompareFn compare, uint32_t type);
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
// Widest item and tallest text over every item. Items are measured on every
// layout: clients may change the records themselves.
void measure_items(ODC_CONTROL* c);
// Both scroll bars of a list from its layout.
void list_scrollbars(HWND window, ODC_CONTROL* c);
void render_list(ODC_CONTROL* c);
void render_combo(ODC_CONTROL* c);
// Every pixel that is not fully transparent (0) becomes opaque.
void finish_alpha_keep_clear(HBITMAP surface);
// Blends the cell's pixels (straight alpha) onto a 32-bit DIB section at
// (x, y) from the top; clipped to the target.
void blend_cell(const IMG_CELL* cell, HBITMAP target, int x, int y);

// ---- message tables ----------------------------------------------------------------------
// The list's or combo's own messages, scanned before the kind's common
// table; null for other kinds.
const Message* own_table(uint32_t kind);
// The drop-down window's messages: true when handled (*result set).
bool dropdown_message(HWND window, UINT message, WPARAM wp, LPARAM lp, LRESULT* result);

}  // namespace vz::odc
