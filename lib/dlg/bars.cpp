// Status bar and toolbar helpers: table-driven set-up, owner-drawn image
// parts, and the toolbar's tip texts.
#include <vezare/dlg.h>
#include <vezare/img.h>
#include <vezare/rsc.h>

#include "dlg/bars_int.h"
#include "dlg/dlg_int.h"

namespace vz::dlg {

namespace {

// A text message in the form the control asks for; the text goes as given.
uint32_t set_part_text(HWND bar, uint32_t part, const void* text) {
    return send(bar, wide_control(bar) ? SB_SETTEXTW : SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text));
}

// An entry of the status bar's text and icon tables: negative ends the
// table, 0 leaves the part alone. The walks also end after the last part: a
// part number past it would reach the bar's simple-mode part (255) and then,
// in the message's low byte, wrap to part 0.
inline intptr_t entry(const void* p) { return reinterpret_cast<intptr_t>(p); }

void status_init(HWND bar, uint32_t count, const int32_t* edges, const void* const* texts,
                 const HICON* const* icons) {
    if (!send(bar, SB_SETPARTS, count, reinterpret_cast<LPARAM>(edges))) return;
    if (!bad(texts))
        for (uint32_t part = 0; part < count && entry(texts[part]) >= 0; ++part) {
            const void* text = texts[part];
            if (!text) continue;
            if (bad(text) || !set_part_text(bar, part, text)) break;
        }
    if (!bad(icons))
        for (uint32_t part = 0; part < count && entry(icons[part]) >= 0; ++part) {
            const HICON* icon = icons[part];
            if (!icon) continue;
            if (bad(icon) || !send(bar, SB_SETICON, part, reinterpret_cast<LPARAM>(*icon))) break;
        }
}

int32_t status_calc(HWND dialog, const uint16_t* widths, int32_t* out, uint32_t count) {
    int32_t last = 0;
    for (uint32_t i = 0; i < count; ++i) {
        RECT r = {0, 0, widths[i], 0};
        if (!MapDialogRect(dialog, &r)) return 0;
        out[i] = last = r.right;
    }
    return last;
}

// Centres the cell in the part where it is smaller than the part; a larger
// cell is fitted into the part.
uint32_t status_draw(const DRAWITEMSTRUCT* item) {
    const IMG_CELL* cell = reinterpret_cast<const IMG_CELL*>(item->itemData);
    if (!cell) return 0;
    if (bad(cell)) return VZ_E_PARAM;
    RECT r = item->rcItem;
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    if (cell->width < width) {
        r.left += (width - cell->width) / 2;
        r.right = r.left + cell->width;
    }
    if (cell->height < height) {
        r.top += (height - cell->height) / 2;
        r.bottom = r.top + cell->height;
    }
    return IMG_DRAWALPHA_BMP(item->hDC, &r, cell, 255);
}

void toolbar_tips(HWND bar, HWND tooltip, const TBBUTTON* buttons) {
    for (const TBBUTTON* b = buttons; b->iBitmap != -1; ++b) {
        const uint16_t* tip = reinterpret_cast<const uint16_t*>(b->dwData);
        if (!bad(tip)) tooltip_set_text(bar, tooltip, uint32_t(b->idCommand), tip);
    }
}

// The 8-bit request: the text, or a string of module in the dialog's
// language, without its mnemonic marks and cut to the buffer.
uint32_t narrow_tip(HWND dialog, HMODULE module, NMTBGETINFOTIPA* request) {
    char* out = request->pszText;
    const int32_t room = request->cchTextMax;
    if (bad(out) || room < 1) return 0;
    // The loader puts two zero bytes after as many as RSC_NARROW_ROOM bytes.
    char loaded[DLG_TIP_ROOM];
    static_assert(DLG_TIP_ROOM >= RSC_NARROW_ROOM + 2, "string-table tip buffer");
    const char* text = reinterpret_cast<const char*>(request->lParam);
    if (bad(text)) {
        RSC_LOAD_STRING(module, uint32_t(request->lParam), loaded, DLG_DIALOG_GETLNGID(dialog));
        text = loaded;
    }
    int32_t n = 0;
    for (; *text && n < room - 1; ++text)
        if (*text != '&') out[n++] = *text;
    out[n] = 0;
    return 1;
}

// The wide request: a counted string, cut to the buffer and terminated. A
// zero inside the count ends the text too.
uint32_t wide_tip(NMTBGETINFOTIPW* request) {
    wchar_t* out = request->pszText;
    const int32_t room = request->cchTextMax;
    const uint16_t* tip = reinterpret_cast<const uint16_t*>(request->lParam);
    if (bad(out) || room < 1 || bad(tip)) return 0;
    const wchar_t* text = counted_text(tip);
    int32_t n = 0;
    for (const int32_t count = tip[0]; n < count && n < room - 1 && text[n]; ++n) out[n] = text[n];
    out[n] = 0;
    return 1;
}

uint32_t toolbar_notify(HWND dialog, HMODULE module, NMHDR* request) {
    switch (static_cast<int32_t>(request->code)) {
    case int32_t(TBN_GETINFOTIPA): return narrow_tip(dialog, module, reinterpret_cast<NMTBGETINFOTIPA*>(request));
    case int32_t(TBN_GETINFOTIPW): return wide_tip(reinterpret_cast<NMTBGETINFOTIPW*>(request));
    }
    return 0;
}

}  // namespace

}  // namespace vz::dlg

using namespace vz::dlg;
using vz::bad;
using vz::bad_block;
using vz::guarded;

/* ---- status bar ------------------------------------------------------------ */

/* DLG_STSBAR_INIT: parts, then texts and icons from tables.
 * Arguments: status bar, part count, right edges, text pointers (ended by a
 *   negative entry; 0 leaves a part empty) or 0, pointers to icon handles
 *   (likewise) or 0.
 * Result: none. Refused tables are skipped; a fault ends the set-up. */
VZ_EXPORT void VZ_CALL DLG_STSBAR_INIT(HWND bar, uint32_t count, const int32_t* edges, const void* const* texts,
                                       const HICON* const* icons) {
    if (bad(edges)) return;
    guarded([&] {
        status_init(bar, count, edges, texts, icons);
        return 0u;
    });
}

/* DLG_STSBAR_CALC: part widths in dialog units to pixels.
 * Arguments: dialog, count 16-bit widths, out (count 32-bit values), count.
 * Result: the last pixel value; 0 for count 0, a refused array or a window
 *   that maps no dialog units; the fault code. */
VZ_EXPORT int32_t VZ_CALL DLG_STSBAR_CALC(HWND dialog, const uint16_t* widths, int32_t* out, uint32_t count) {
    if (!count || bad_block(widths, count, 2) || bad_block(out, count, 4)) return 0;
    return int32_t(guarded([&] { return uint32_t(status_calc(dialog, widths, out, count)); }));
}

/* DLG_STSBAR_SETTEXT: SB_SETTEXTW or SB_SETTEXTA, as the bar asks.
 * Arguments: status bar, part (with SBT_* flags), text or 0.
 * Result: the message's; 0 for a refused text; the fault code. */
VZ_EXPORT uint32_t VZ_CALL DLG_STSBAR_SETTEXT(HWND bar, uint32_t part, const void* text) {
    if (bad_optional(text)) return 0;
    return guarded([&] { return set_part_text(bar, part, text); });
}

/* DLG_STSBAR_SETBMP: an owner-drawn part showing an image cell.
 * Arguments: status bar, part, cell (kept by the caller while shown).
 * Result: the message's; 0 for a refused cell. */
VZ_EXPORT uint32_t VZ_CALL DLG_STSBAR_SETBMP(HWND bar, uint32_t part, const IMG_CELL* cell) {
    if (bad(cell)) return 0;
    return send(bar, SB_SETTEXTA, part | SBT_OWNERDRAW, reinterpret_cast<LPARAM>(cell));
}

/* DLG_STSBAR_DRAWBMP: draws an image part for WM_DRAWITEM.
 * Arguments: the owner-draw record the status bar sent.
 * Result: the blend's result; 0 for a part without cell; 87 for a refused
 *   record or cell; the fault code. */
VZ_EXPORT uint32_t VZ_CALL DLG_STSBAR_DRAWBMP(const DRAWITEMSTRUCT* item) {
    if (bad(item)) return VZ_E_PARAM;
    return guarded([&] { return status_draw(item); });
}

/* DLG_STSBAR_SETICON: SB_SETICON. Arguments: status bar, part, icon or 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_STSBAR_SETICON(HWND bar, uint32_t part, HICON icon) {
    return send(bar, SB_SETICON, part, reinterpret_cast<LPARAM>(icon));
}

/* DLG_STSBAR_SETTIP: a part's tip.
 * Arguments: status bar, part, tip: a counted string for a wide bar, 8-bit
 *   text for an 8-bit one.
 * Result: the message's; 0 for a refused tip; the fault code. */
VZ_EXPORT uint32_t VZ_CALL DLG_STSBAR_SETTIP(HWND bar, uint32_t part, const void* tip) {
    if (bad(tip)) return 0;
    return guarded([&] {
        if (wide_control(bar))
            return send(bar, SB_SETTIPTEXTW, part,
                        reinterpret_cast<LPARAM>(counted_text(static_cast<const uint16_t*>(tip))));
        return send(bar, SB_SETTIPTEXTA, part, reinterpret_cast<LPARAM>(tip));
    });
}

/* DLG_STSBAR_UNICODE: CCM_SETUNICODEFORMAT. Result: the previous format. */
VZ_EXPORT uint32_t VZ_CALL DLG_STSBAR_UNICODE(HWND bar, uint32_t wide) {
    return send(bar, CCM_SETUNICODEFORMAT, wide);
}

/* ---- toolbar ---------------------------------------------------------------- */

/* DLG_TBAR_INIT: record size, image size and button width, then autosize.
 * Arguments: toolbar, image height, image width. Result: TB_AUTOSIZE's. */
VZ_EXPORT uint32_t VZ_CALL DLG_TBAR_INIT(HWND bar, uint32_t height, uint32_t width) {
    send(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    send(bar, TB_SETBITMAPSIZE, 0, MAKELONG(width, height));
    send(bar, TB_SETBUTTONWIDTH, 0, MAKELONG(0, width + 4));
    return send(bar, TB_AUTOSIZE);
}

/* DLG_TBAR_ADDBUTTONS: TB_ADDBUTTONS. Arguments: toolbar, count, records.
 * Result: the message's; 0 for refused records; the fault code. */
VZ_EXPORT uint32_t VZ_CALL DLG_TBAR_ADDBUTTONS(HWND bar, uint32_t count, const TBBUTTON* buttons) {
    if (bad_block(buttons, count, sizeof(TBBUTTON))) return 0;
    return send_pointer(bar, TB_ADDBUTTONS, count, buttons);
}

/* DLG_TBAR_ENABLE: TB_ENABLEBUTTON. Arguments: toolbar, command id, flag. */
VZ_EXPORT uint32_t VZ_CALL DLG_TBAR_ENABLE(HWND bar, uint32_t command, uint32_t enable) {
    return send(bar, TB_ENABLEBUTTON, command, MAKELONG(enable ? 1 : 0, 0));
}

/* DLG_TBAR_GETTOOLTIPS: the toolbar's tooltip window, or 0. */
VZ_EXPORT HWND VZ_CALL DLG_TBAR_GETTOOLTIPS(HWND bar) {
    return reinterpret_cast<HWND>(SendMessageW(bar, TB_GETTOOLTIPS, 0, 0));
}

/* DLG_TBAR_LOADIMAGES: TB_LOADIMAGES. Arguments: toolbar, image list id,
 * module (HINST_COMMCTRL for the system's lists). */
VZ_EXPORT uint32_t VZ_CALL DLG_TBAR_LOADIMAGES(HWND bar, uint32_t list, HINSTANCE module) {
    return send(bar, TB_LOADIMAGES, list, reinterpret_cast<LPARAM>(module));
}

/* DLG_TBAR_SETIMAGELIST: TB_SETIMAGELIST. Result: the previous list, which
 * the caller still owns. */
VZ_EXPORT HIMAGELIST VZ_CALL DLG_TBAR_SETIMAGELIST(HWND bar, HIMAGELIST list) {
    return reinterpret_cast<HIMAGELIST>(SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
}

/* DLG_TBAR_LOADTIPTEXT: each button's tip from the counted string its data
 * field points to.
 * Arguments: toolbar, its tooltip window, button records ended by image
 *   index -1.
 * Result: none. A refused table is left alone; a fault ends the walk. */
VZ_EXPORT void VZ_CALL DLG_TBAR_LOADTIPTEXT(HWND bar, HWND tooltip, const TBBUTTON* buttons) {
    if (bad(buttons)) return;
    guarded([&] {
        toolbar_tips(bar, tooltip, buttons);
        return 0u;
    });
}

/* DLG_TBAR_NOTIFY: answers TBN_GETINFOTIPA and TBN_GETINFOTIPW.
 * Arguments: dialog, module of string-table tips, the notification record.
 * Result: 1 when the request was answered, else 0; stored in the dialog's
 *   message-result slot too (not for a refused record). The fault code. */
VZ_EXPORT uint32_t VZ_CALL DLG_TBAR_NOTIFY(HWND dialog, HMODULE module, NMHDR* request) {
    if (bad(request)) return 0;
    const uint32_t answer = guarded([&] { return toolbar_notify(dialog, module, request); });
    store_result(dialog, answer == 1 ? 1 : 0);
    return answer;
}

/* DLG_TBAR_UNICODE: CCM_SETUNICODEFORMAT. Result: the previous format. */
VZ_EXPORT uint32_t VZ_CALL DLG_TBAR_UNICODE(HWND bar, uint32_t wide) {
    return send(bar, CCM_SETUNICODEFORMAT, wide);
}
