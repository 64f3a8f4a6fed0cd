// Helpers for the small common controls: trackbar (with its custom-drawn
// channel and thumb), scroll bar, up-down, progress, date picker, month
// calendar, IP address, pager and buttons. Each is one control message.
#include <vezare/dlg.h>
#include <vezare/img.h>

#include "dlg/bars_int.h"

namespace vz::dlg {

namespace {

// The trackbar's custom draw: the bitmaps replace the channel and the thumb,
// and nothing of the default drawing is left (no tick marks either).
uint32_t trackbar_draw(const NMCUSTOMDRAW* draw, HBITMAP channel, HBITMAP thumb, HBITMAP pressed) {
    switch (draw->dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        if (draw->dwItemSpec == TBCD_CHANNEL) {
            RECT client;
            if (channel && GetClientRect(draw->hdr.hwndFrom, &client)) IMG_DRAWBMP(draw->hdc, &client, channel, 0);
        } else if (draw->dwItemSpec == TBCD_THUMB) {
            HBITMAP face = (draw->uItemState & CDIS_SELECTED) ? pressed : thumb;
            if (face) IMG_DRAWBMP(draw->hdc, &draw->rc, face, 0);
        }
        return CDRF_SKIPDEFAULT;
    }
    return CDRF_DODEFAULT;
}

int32_t scroll(HWND bar, UINT mask, int32_t minimum, int32_t maximum, uint32_t page, int32_t position) {
    SCROLLINFO s = {sizeof s, mask, minimum, maximum, page, position, 0};
    return SetScrollInfo(bar, SB_CTL, &s, TRUE);
}

}  // namespace

}  // namespace vz::dlg

using namespace vz::dlg;
using vz::bad;
using vz::guarded;

/* ---- trackbar ---------------------------------------------------------------- */

/* DLG_TB_GETPOS: TBM_GETPOS. */
VZ_EXPORT int32_t VZ_CALL DLG_TB_GETPOS(HWND bar) { return int32_t(send(bar, TBM_GETPOS)); }

/* DLG_TB_SETPOS: TBM_SETPOS, redrawn. */
VZ_EXPORT uint32_t VZ_CALL DLG_TB_SETPOS(HWND bar, int32_t position) {
    return send(bar, TBM_SETPOS, TRUE, position);
}

/* DLG_TB_SETMIN: TBM_SETRANGEMIN. Arguments: trackbar, redraw, minimum. */
VZ_EXPORT uint32_t VZ_CALL DLG_TB_SETMIN(HWND bar, uint32_t redraw, int32_t minimum) {
    return send(bar, TBM_SETRANGEMIN, redraw, minimum);
}

/* DLG_TB_SETMAX: TBM_SETRANGEMAX. Arguments: trackbar, redraw, maximum. */
VZ_EXPORT uint32_t VZ_CALL DLG_TB_SETMAX(HWND bar, uint32_t redraw, int32_t maximum) {
    return send(bar, TBM_SETRANGEMAX, redraw, maximum);
}

/* DLG_TB_SETTICFREQ: TBM_SETTICFREQ. */
VZ_EXPORT uint32_t VZ_CALL DLG_TB_SETTICFREQ(HWND bar, uint32_t frequency) {
    return send(bar, TBM_SETTICFREQ, frequency);
}

/* DLG_TB_CUSTOMDRAW: the answer to a trackbar's NM_CUSTOMDRAW.
 * Arguments: the custom-draw record, channel bitmap, thumb bitmap, pressed
 *   thumb bitmap (each stretched; 0 draws nothing for that part).
 * Result: CDRF_NOTIFYITEMDRAW at pre-paint, CDRF_SKIPDEFAULT for each item,
 *   else 0; 0 for a refused record; the fault code. */
VZ_EXPORT uint32_t VZ_CALL DLG_TB_CUSTOMDRAW(const NMCUSTOMDRAW* draw, HBITMAP channel, HBITMAP thumb,
                                             HBITMAP pressed) {
    if (bad(draw)) return 0;
    return guarded([&] { return trackbar_draw(draw, channel, thumb, pressed); });
}

/* ---- scroll bar control -------------------------------------------------------- */

/* DLG_SBAR_SETRANGE: the range. Result: the position. */
VZ_EXPORT int32_t VZ_CALL DLG_SBAR_SETRANGE(HWND bar, int32_t minimum, int32_t maximum) {
    return scroll(bar, SIF_RANGE, minimum, maximum, 0, 0);
}

/* DLG_SBAR_SETPAGE: the page size. Result: the position. */
VZ_EXPORT int32_t VZ_CALL DLG_SBAR_SETPAGE(HWND bar, uint32_t page) { return scroll(bar, SIF_PAGE, 0, 0, page, 0); }

/* DLG_SBAR_SETPOS: the position. Result: the position (kept in range). */
VZ_EXPORT int32_t VZ_CALL DLG_SBAR_SETPOS(HWND bar, int32_t position) {
    return scroll(bar, SIF_POS, 0, 0, 0, position);
}

/* ---- up-down ---------------------------------------------------------------- */

/* DLG_SPIN_GETPOS: UDM_GETPOS (position low, non-zero high on error). */
VZ_EXPORT uint32_t VZ_CALL DLG_SPIN_GETPOS(HWND spin) { return send(spin, UDM_GETPOS); }

/* DLG_SPIN_SETPOS: UDM_SETPOS. Result: the previous position. */
VZ_EXPORT uint32_t VZ_CALL DLG_SPIN_SETPOS(HWND spin, int32_t position) {
    return send(spin, UDM_SETPOS, 0, position);
}

/* DLG_SPIN_SETRANGE: UDM_SETRANGE with upper in the low and lower in the high
 * 16 bits, as the control reads them. */
VZ_EXPORT uint32_t VZ_CALL DLG_SPIN_SETRANGE(HWND spin, int32_t upper, int32_t lower) {
    return send(spin, UDM_SETRANGE, 0, MAKELONG(upper, lower));
}

/* DLG_SPIN_SETBASE: UDM_SETBASE (10 or 16). Result: the previous base, or 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_SPIN_SETBASE(HWND spin, uint32_t base) { return send(spin, UDM_SETBASE, base); }

/* DLG_SPIN_SETBUDDY: UDM_SETBUDDY. Result: the previous buddy. */
VZ_EXPORT HWND VZ_CALL DLG_SPIN_SETBUDDY(HWND spin, HWND buddy) {
    return reinterpret_cast<HWND>(SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0));
}

/* ---- progress bar --------------------------------------------------------------- */

/* DLG_PB_SETPOS: PBM_SETPOS. Result: the previous position. */
VZ_EXPORT uint32_t VZ_CALL DLG_PB_SETPOS(HWND bar, uint32_t position) { return send(bar, PBM_SETPOS, position); }

/* DLG_PB_SETRANGE: PBM_SETRANGE, minimum low and maximum high 16 bits.
 * Result: the previous range, packed alike. */
VZ_EXPORT uint32_t VZ_CALL DLG_PB_SETRANGE(HWND bar, uint32_t range) { return send(bar, PBM_SETRANGE, 0, range); }

/* DLG_PB_SETSTEP: PBM_SETSTEP. Result: the previous step. */
VZ_EXPORT uint32_t VZ_CALL DLG_PB_SETSTEP(HWND bar, uint32_t step) { return send(bar, PBM_SETSTEP, step); }

/* DLG_PB_STEP: PBM_STEPIT. Result: the previous position. */
VZ_EXPORT uint32_t VZ_CALL DLG_PB_STEP(HWND bar) { return send(bar, PBM_STEPIT); }

/* ---- date picker ---------------------------------------------------------------- */

/* DLG_DTP_GETDATE: DTM_GETSYSTEMTIME. Result: GDT_VALID or GDT_NONE; GDT_ERROR
 * (-1) on failure or for a refused record; the fault code. */
VZ_EXPORT int32_t VZ_CALL DLG_DTP_GETDATE(HWND picker, SYSTEMTIME* time) {
    return int32_t(send_pointer(picker, DTM_GETSYSTEMTIME, 0, time, uint32_t(GDT_ERROR)));
}

/* DLG_DTP_SETDATE: DTM_SETSYSTEMTIME. Arguments: picker, GDT_VALID or
 * GDT_NONE (no date; the record may then be 0), time record. */
VZ_EXPORT uint32_t VZ_CALL DLG_DTP_SETDATE(HWND picker, uint32_t flag, const SYSTEMTIME* time) {
    if (flag == GDT_NONE && !time) {
        SYSTEMTIME ignored = {};  // some versions want a record even for no date
        return send(picker, DTM_SETSYSTEMTIME, flag, reinterpret_cast<LPARAM>(&ignored));
    }
    return send_pointer(picker, DTM_SETSYSTEMTIME, flag, time);
}

/* DLG_DTP_SETFORMAT: DTM_SETFORMATA; 0 restores the default format. */
VZ_EXPORT uint32_t VZ_CALL DLG_DTP_SETFORMAT(HWND picker, const char* format) {
    if (!format) return send(picker, DTM_SETFORMATA, 0, 0);
    return send_pointer(picker, DTM_SETFORMATA, 0, format);
}

/* DLG_DTP_SETCOLOR: DTM_SETMCCOLOR. Arguments: picker, MCSC_* part, colour.
 * Result: the previous colour. */
VZ_EXPORT COLORREF VZ_CALL DLG_DTP_SETCOLOR(HWND picker, uint32_t which, COLORREF color) {
    return send(picker, DTM_SETMCCOLOR, which, color);
}

/* DLG_DTP_SETFONT: DTM_SETMCFONT, redrawn. */
VZ_EXPORT uint32_t VZ_CALL DLG_DTP_SETFONT(HWND picker, HFONT font) {
    return send(picker, DTM_SETMCFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

/* ---- month calendar --------------------------------------------------------------- */

/* DLG_MONTH_GETDATE: MCM_GETCURSEL. Result: non-zero on success; 0 also for
 * a refused record. */
VZ_EXPORT uint32_t VZ_CALL DLG_MONTH_GETDATE(HWND calendar, SYSTEMTIME* time) {
    return send_pointer(calendar, MCM_GETCURSEL, 0, time);
}

/* DLG_MONTH_SETDATE: MCM_SETCURSEL. */
VZ_EXPORT uint32_t VZ_CALL DLG_MONTH_SETDATE(HWND calendar, const SYSTEMTIME* time) {
    return send_pointer(calendar, MCM_SETCURSEL, 0, time);
}

/* DLG_MONTH_GETSELRANGE: MCM_GETSELRANGE into two records (first, last). */
VZ_EXPORT uint32_t VZ_CALL DLG_MONTH_GETSELRANGE(HWND calendar, SYSTEMTIME* range) {
    if (vz::bad_block(range, 2, sizeof(SYSTEMTIME))) return 0;
    return send_pointer(calendar, MCM_GETSELRANGE, 0, range);
}

/* DLG_MONTH_SETCOLOR: MCM_SETCOLOR. Arguments: calendar, MCSC_* part,
 * colour. Result: the previous colour. */
VZ_EXPORT COLORREF VZ_CALL DLG_MONTH_SETCOLOR(HWND calendar, uint32_t which, COLORREF color) {
    return send(calendar, MCM_SETCOLOR, which, color);
}

/* ---- IP address --------------------------------------------------------------- */

/* DLG_IP_GETADDRESS: the address (IPM_GETADDRESS); 0 for no control. */
VZ_EXPORT uint32_t VZ_CALL DLG_IP_GETADDRESS(HWND control) {
    DWORD address = 0;
    send(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    return address;
}

/* DLG_IP_SETADDRESS: IPM_SETADDRESS (first field in the high byte). */
VZ_EXPORT uint32_t VZ_CALL DLG_IP_SETADDRESS(HWND control, uint32_t address) {
    return send(control, IPM_SETADDRESS, 0, address);
}

/* ---- pager ---------------------------------------------------------------- */

/* DLG_PAGER_SETCHILD: PGM_SETCHILD, then PGM_RECALCSIZE. */
VZ_EXPORT uint32_t VZ_CALL DLG_PAGER_SETCHILD(HWND pager, HWND child) {
    send(pager, PGM_SETCHILD, 0, reinterpret_cast<LPARAM>(child));
    return send(pager, PGM_RECALCSIZE);
}

/* ---- buttons ---------------------------------------------------------------- */

/* DLG_BTN_GETCHECK: BM_GETCHECK. */
VZ_EXPORT uint32_t VZ_CALL DLG_BTN_GETCHECK(HWND button) { return send(button, BM_GETCHECK); }

/* DLG_BTN_SETCHECK: BM_SETCHECK (BST_*). */
VZ_EXPORT uint32_t VZ_CALL DLG_BTN_SETCHECK(HWND button, uint32_t state) { return send(button, BM_SETCHECK, state); }

/* DLG_BTN_GETSTATE: BM_GETSTATE. */
VZ_EXPORT uint32_t VZ_CALL DLG_BTN_GETSTATE(HWND button) { return send(button, BM_GETSTATE); }

/* DLG_BTN_SETSTYLE: BM_SETSTYLE. Arguments: button, BS_* style, redraw. */
VZ_EXPORT uint32_t VZ_CALL DLG_BTN_SETSTYLE(HWND button, uint32_t style, uint32_t redraw) {
    return send(button, BM_SETSTYLE, style, redraw);
}

/* DLG_BTN_GETIMAGE: BM_GETIMAGE. Arguments: button, IMAGE_BITMAP or
 * IMAGE_ICON. */
VZ_EXPORT HANDLE VZ_CALL DLG_BTN_GETIMAGE(HWND button, uint32_t type) {
    return reinterpret_cast<HANDLE>(SendMessageW(button, BM_GETIMAGE, type, 0));
}

/* DLG_BTN_SETIMAGE: BM_SETIMAGE. Result: the previous image (still the
 * caller's). */
VZ_EXPORT HANDLE VZ_CALL DLG_BTN_SETIMAGE(HWND button, uint32_t type, HANDLE image) {
    return reinterpret_cast<HANDLE>(SendMessageW(button, BM_SETIMAGE, type, reinterpret_cast<LPARAM>(image)));
}
