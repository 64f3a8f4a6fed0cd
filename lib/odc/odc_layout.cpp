// Owner-drawn controls: rendering a record, putting its surface on the
// screen, and the operations for clients that lay records out themselves
// (frames, hover and press tracking, focus cycling, tooltips).
#include "odc/odc_int.h"

#include <commctrl.h>
#include <vezare/alp.h>

#include "core/guard.h"

namespace vz::odc {

namespace {

bool visible_at(const ODC_CONTROL* c, int64_t x, int64_t y) {
    return (c->flags & ODCF_VISIBLE) && x >= c->x && x <= int64_t(c->x) + c->width && y >= c->y &&
           y <= int64_t(c->y) + c->height;
}

uint32_t mouse_move(ODC_MOUSE* m) {
    const int64_t x = m->position & 0xFFFF, y = m->position >> 16;
    ODC_CONTROL* found = nullptr;
    for (ODC_CONTROL** p = m->controls; *p; ++p)
        if (visible_at(*p, x, y)) {
            found = *p;
            break;
        }
    m->current = found;
    uint32_t changed = 0;
    if (ODC_CONTROL* prev = m->previous; prev && prev != found) {
        prev->flags &= ~ODCF_PRESSED;
        ODC_DRAW_CTRL(prev);
        changed = 1;
    }
    if (found && found->kind != ODC_KIND_LABEL && found->kind != ODC_KIND_GROUP) {
        const uint32_t old = found->flags;
        found->flags = (m->keys & 1) ? (old | ODCF_PRESSED) : (old & ~ODCF_PRESSED);
        if (found->flags != old) {
            ODC_DRAW_CTRL(found);
            changed = 1;
        }
    }
    return changed;
}

ODC_CONTROL* focus_next(uint32_t count, ODC_CONTROL** list, ODC_CONTROL* current, uint32_t direction) {
    uint32_t i = 0;
    while (i < count && list[i] != current) ++i;
    if (i == count) return nullptr;  // current is not in the array
    for (uint32_t step = 0; step < count; ++step) {
        i = direction == 0x22 ? (i + 1 == count ? 0 : i + 1) : (i == 0 ? count - 1 : i - 1);
        ODC_CONTROL* c = list[i];
        if (c && (c->flags & (ODCF_VISIBLE | ODCF_TABSTOP)) == (ODCF_VISIBLE | ODCF_TABSTOP)) return c;
    }
    return nullptr;  // nothing qualifies
}

uint32_t load_tooltip(HWND tooltip, HWND owner, ODC_CONTROL** list) {
    for (ODC_CONTROL** p = list; *p; ++p) {
        const ODC_CONTROL* c = *p;
        if (!c->kind) continue;
        // The 44-byte description, without text: the message the dialogs'
        // tooltips take too.
        TTTOOLINFOW ti = {};
        ti.cbSize = TTTOOLINFOW_V2_SIZE;
        ti.hwnd = owner;
        ti.uId = c->id;
        ti.rect = RECT{c->x, c->y, LONG(c->x + int32_t(c->width)), LONG(c->y + int32_t(c->height))};
        SendMessageA(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    return 0;
}

}  // namespace

void blend_surface(ODC_CONTROL* c, HDC dc, int x, int y, const RECT* part) {
    if (!c->surface || !dc) return;
    render_pending(c);
    // Only the part asked for (a paint's invalid rectangle), within the surface.
    RECT r = {0, 0, LONG(c->width), LONG(c->height)};
    if (part && !IntersectRect(&r, &r, part)) return;
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    if ((c->flags & kOpaqueSurface) && c->opacity == 255) {
        // Every pixel is opaque: blending would copy them unchanged.
        if (HDC mem = CreateCompatibleDC(dc)) {
            HGDIOBJ old = SelectObject(mem, c->surface);
            const bool done = old && BitBlt(dc, x + r.left, y + r.top, w, h, mem, r.left, r.top, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
            if (done) return;
        }
    }
    ALP_ALPHABLEND(dc, x + r.left, y + r.top, w, h, c->surface, r.left, r.top, w, h, c->opacity);
}

}  // namespace vz::odc

using namespace vz::odc;

/* ODC_DRAW_CTRL: renders a control record into its surface.
 * Arguments: the record.
 * Ignored for a refused address, a wrong magic, a record without a surface
 * or an unknown kind. */
VZ_EXPORT void VZ_CALL ODC_DRAW_CTRL(ODC_CONTROL* control) {
    if (vz::bad(control)) return;
    vz::guarded([&] {
        if (control->magic == ODC_MAGIC && control->surface && control->kind <= 12) render(control);
        return 0u;
    });
}

/* ODC_DRAW_FRAME: draws a record's frame just outside its rectangle.
 * Arguments: the record (x and y filled by the client), a device context of
 *   the parent.
 * Result: FrameRect's result for the one-pixel frame (which wins when both
 *   are set), DrawEdge's for the sunken edge; 0 when the record has no frame,
 *   for a refused address or a wrong magic. */
VZ_EXPORT uint32_t VZ_CALL ODC_DRAW_FRAME(const ODC_CONTROL* control, HDC dc) {
    if (vz::bad(control)) return 0;
    ODC_CONTROL c;
    bool read = vz::guarded([&] { return c = *control, 1u; }) == 1;
    if (!read || c.magic != ODC_MAGIC) return 0;
    const int t = (c.flags & ODCF_THIN_FRAME) ? 1 : (c.flags & ODCF_SUNKEN_FRAME) ? 2 : 0;
    if (!t) return 0;
    RECT r = {c.x - t, c.y - t, LONG(c.x + int32_t(c.width) + t), LONG(c.y + int32_t(c.height) + t)};
    const int frame = (c.flags & ODCF_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWFRAME;
    if (t == 1) return uint32_t(FrameRect(dc, &r, GetSysColorBrush(frame)));
    return uint32_t(DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT));
}

/* ODC_MOUSEMOVE: hover and press tracking over client-laid-out records.
 * Arguments: the mouse block (position, keys, null-terminated records, the
 *   previous record under the mouse; receives the current one).
 * Result: 1 when a record was rendered, else 0 (also for refused addresses
 *   and faults). Only surfaces are rendered; the client shows them. */
VZ_EXPORT uint32_t VZ_CALL ODC_MOUSEMOVE(ODC_MOUSE* mouse) {
    if (vz::bad(mouse)) return 0;
    uint32_t result = 0;
    vz::guarded([&] {
        if (!vz::bad(mouse->controls)) result = mouse_move(mouse);
        return 0u;
    });
    return result;
}

/* ODC_FOCUS: the next record that takes the focus.
 * Arguments: the number of records, the array, the current record, the
 *   direction (34 forward, anything else backward).
 * Result: the next visible tab-stop record, wrapping (current itself when it
 *   is the only one); null for a refused array, a current record not in the
 *   array, no qualifying record or a fault. */
VZ_EXPORT ODC_CONTROL* VZ_CALL ODC_FOCUS(uint32_t count, ODC_CONTROL** controls, ODC_CONTROL* current,
                                         uint32_t direction) {
    if (vz::bad(controls)) return nullptr;
    ODC_CONTROL* next = nullptr;
    vz::guarded([&] {
        next = focus_next(count, controls, current, direction);
        return 0u;
    });
    return next;
}

/* ODC_LOAD_TOOLTIP: adds a tool per record to a tooltip window (TTM_ADDTOOLW,
 * 0x432, with a 44-byte description and no text).
 * Arguments: the tooltip window, the owner window of the tools, a
 *   null-terminated record array (records of kind 0 are skipped).
 * Result: 0; 87 for a refused array; a fault's code. */
VZ_EXPORT uint32_t VZ_CALL ODC_LOAD_TOOLTIP(HWND tooltip, HWND owner, ODC_CONTROL** controls) {
    if (vz::bad(controls)) return VZ_E_PARAM;
    return vz::guarded([&] { return load_tooltip(tooltip, owner, controls); });
}
