// Owner-drawn controls: the operations every kind shares, on control
// windows: state, colours, font, text, images, effects, shapes, opacity,
// rendering and the notify window.
#include "core/guard.h"
#include "odc/odc_int.h"
#include "odc/lb_int.h"

namespace vz::odc {

const int32_t kShapeDefaults[ODC_SHAPE_PARAMETERS] = {
    0,                                       // rectangle
    TRANSPARENT,                             // hatch gaps see-through
    int32_t(ODC_SYSCOLOR(COLOR_WINDOW)),     // gap colour
    PS_SOLID,
    int32_t(ODC_SYSCOLOR(COLOR_WINDOWTEXT)), // pen colour
    1,                                       // pen width
    0,                                       // solid brush
    int32_t(ODC_SYSCOLOR(COLOR_BTNFACE)),    // brush colour
    R2_COPYPEN,
};

bool valid_shape_value(uint32_t index, int32_t v) {
    switch (index) {
    case ODC_SHAPE_FORM: return v >= -1 && v <= 5;
    case ODC_SHAPE_BKMODE: return v == OPAQUE || v == TRANSPARENT;
    case ODC_SHAPE_PENSTYLE: return v >= PS_SOLID && v <= PS_INSIDEFRAME;
    case ODC_SHAPE_BRUSH: return v >= 0 && v <= HS_DIAGCROSS;
    case ODC_SHAPE_ROP2: return v >= R2_BLACK && v <= R2_WHITE;
    case ODC_SHAPE_BKCOLOR: case ODC_SHAPE_PENCOLOR: case ODC_SHAPE_PENWIDTH: case ODC_SHAPE_BRUSHCOLOR:
        return true;  // colours are resolved when drawn
    }
    return false;
}

bool valid_effects(const ODC_EFFECTS& e) {
    if (e.effects >= 32) return false;
    if ((e.effects & ODC_FX_PRESSED_OUTLINE) && !valid_color(e.pressed_outline)) return false;
    if ((e.effects & ODC_FX_FOCUS_OUTLINE) && !valid_color(e.focus_outline)) return false;
    if ((e.effects & ODC_FX_SHADOW) && bad(e.shadow_parameters)) return false;
    if ((e.effects & (ODC_FX_PRESSED_OUTLINE | ODC_FX_FOCUS_OUTLINE)) && bad(e.outline_parameters)) return false;
    return true;
}

namespace {

// Runs work under a fault frame; a fault gives fail instead.
template <class F> uint32_t guarded_or(uint32_t fail, F&& work) {
    uint32_t result = fail;
    guarded([&] {
        result = work();
        return 0u;
    });
    return result;
}

}  // namespace

}  // namespace vz::odc

using namespace vz::odc;
using vz::bad;

/* ODC_CTRL_DRAW: renders a control and puts it on the screen now.
 * Result: 1; 0 for a window that is not a control. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_DRAW(HWND window) {
    ODC_CONTROL* c = lookup(window, kAnyKind);
    if (!c) return 0;
    update(window, c);
    return 1;
}

/* ODC_CTRL_PAINT: puts a control's current surface on the screen without
 * rendering; a transparent control has its parent repaint the area under it
 * first. Result: 1. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_PAINT(HWND window) {
    ODC_CONTROL* c = lookup(window, kAnyKind);
    if (!c) return 1;
    render_pending(c);
    if (c->flags & ODCF_TRANSPARENT) {
        RECT r = {0, 0, LONG(c->width), LONG(c->height)};
        HWND parent = GetParent(window);
        MapWindowPoints(window, parent, reinterpret_cast<POINT*>(&r), 2);
        RedrawWindow(parent, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    } else if ((c->kind == ODC_KIND_PUSH_BUTTON || c->kind == ODC_KIND_IMAGE_BUTTON) &&
               (c->flags & (ODCF_THIN_FRAME | ODCF_SUNKEN_FRAME))) {
        // A framed button's frame follows its state: both are painted.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    } else if (IsWindowVisible(window)) {
        // The whole surface goes on the screen at once, which is what a
        // paint of the whole client area would do (the scroll bars draw
        // themselves when they change).
        if (HDC dc = GetDC(window)) {
            blend_surface(c, dc, 0, 0);
            ReleaseDC(window, dc);
            ValidateRect(window, nullptr);
        }
    }
    return 1;
}

/* ODC_CTRL_GETCHECK: check boxes and radio buttons.
 * Result: 1 when checked, else 0 (also for other windows). */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_GETCHECK(HWND window) {
    ODC_CONTROL* c = lookup(window, bit(ODC_KIND_RADIO) | bit(ODC_KIND_CHECK));
    return c && (c->flags & ODCF_CHECKED) ? 1 : 0;
}

/* ODC_CTRL_SETCHECK: checks (bit 0 of state) or unchecks a check box or radio
 * button and ends a press. A change that checks sends BN_CLICKED.
 * Result: 0; 6 for a window that is not a check box or radio button. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETCHECK(HWND window, uint32_t state) {
    ODC_CONTROL* c = lookup(window, bit(ODC_KIND_RADIO) | bit(ODC_KIND_CHECK));
    if (!c) return VZ_E_HANDLE;
    const uint32_t old = c->flags;
    const uint32_t now = (old & ~(ODCF_PRESSED | ODCF_CHECKED)) | ((state & 1) ? ODCF_CHECKED : 0);
    if (now != old) {
        c->flags = now;
        if ((now & ODCF_CHECKED) && !notify(window, c, BN_CLICKED)) return 0;
        update(window, c);
    }
    return 0;
}

/* ODC_CTRL_GETSTATE: buttons, check boxes and radio buttons.
 * Result: BST_CHECKED, BST_PUSHED and BST_FOCUS bits; 0 for other windows. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_GETSTATE(HWND window) {
    ODC_CONTROL* c = lookup(window, kButtonKinds);
    if (!c) return 0;
    return ((c->flags & ODCF_CHECKED) ? BST_CHECKED : 0) | ((c->flags & ODCF_PRESSED) ? BST_PUSHED : 0) |
           ((c->flags & ODCF_FOCUS) ? BST_FOCUS : 0);
}

/* ODC_CTRL_SETSTATE: shows a button, check box or radio button pressed
 * (nonzero) or not; renders only on a change. Result: 0. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETSTATE(HWND window, uint32_t pressed) {
    ODC_CONTROL* c = lookup(window, kButtonKinds);
    if (!c) return 0;
    const uint32_t old = c->flags;
    c->flags = pressed ? (old | ODCF_PRESSED) : (old & ~ODCF_PRESSED);
    if (c->flags != old) update(window, c);
    return 0;
}

/* ODC_CTRL_SETCOLOR: sets a control's text and back colour values.
 * Arguments: the window, the text colour, the back colour (each 0x00BBGGRR,
 *   0x80000000 + a system colour index, or -1 to keep it).
 * Result: 0; 6 for a window that is not a control; 87 for an invalid value
 *   (a text colour stored before the back colour was refused stays, without
 *   rendering). */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETCOLOR(HWND window, uint32_t text_color, uint32_t back_color) {
    ODC_CONTROL* c = lookup(window, kAnyKind & ~bit(9));
    if (!c) return VZ_E_HANDLE;
    bool stored = false;
    if (text_color != ODC_COLOR_KEEP) {
        if (!valid_color(text_color)) return VZ_E_PARAM;
        c->text_color = text_color;
        stored = true;
    }
    if (back_color != ODC_COLOR_KEEP) {
        if (!valid_color(back_color)) return VZ_E_PARAM;
        c->back_color = back_color;
        stored = true;
    }
    if (stored) update(window, c);
    return 0;
}

/* ODC_CTRL_SETFONT: gives a control with text its own copy of a font (the
 * caller keeps the font it passed), measures the text again and renders.
 * A copy that fails keeps the old font. Result: 0. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETFONT(HWND window, HFONT font) {
    ODC_CONTROL* c = lookup(window, kFontKinds);
    if (!c) return 0;
    HFONT copy = copy_font(font);
    if (!copy) return 0;
    HFONT old = static_cast<HFONT>(InterlockedExchangePointer(reinterpret_cast<void**>(&c->font), copy));
    if (bit(c->kind) & kTextKinds) analyse_lines(c);  // the old layouts refer to the old font
    if (bit(c->kind) & kListKinds) forget_layouts(c);
    if (old) DeleteObject(old);
    if (bit(c->kind) & kListKinds) list_layout(c);
    update(window, c);
    return 0;
}

/* ODC_CTRL_SETTEXT: a control's text.
 * Arguments: the window (label, button, check box, radio button, group box
 *   or view), the length in UTF-16 units, the text. CR, LF and CR LF end
 *   lines; a zero unit ends the text early.
 * Result: 1; 0 for length 0, a refused text address, a window of another
 *   kind, a fault, or when no storage is left (the control is then without
 *   text). */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETTEXT(HWND window, uint32_t length, const wchar_t* text) {
    if (length == 0 || bad(text)) return 0;
    ODC_CONTROL* c = lookup(window, kTextKinds);
    if (!c) return 0;
    const uint32_t r = guarded_or(0, [&] { return set_text(c, length, text); });
    update(window, c);
    return r;
}

/* ODC_CTRL_SETIMAGE: the image of an image button (the cell is copied) or an
 * image label (the caller's cell is kept and must stay alive).
 * Result: 1; 0 for a refused address, a cell whose first field is not a
 *   bitmap, a window of another kind or a fault. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETIMAGE(HWND window, const IMG_CELL* cell) {
    if (bad(cell)) return 0;
    ODC_CONTROL* c = lookup(window, bit(ODC_KIND_IMAGE_BUTTON) | bit(ODC_KIND_IMAGE_LABEL));
    if (!c) return 0;
    IMG_CELL copy;
    if (guarded_or(0, [&] { return copy = *cell, 1u; }) != 1) return 0;
    if (GetObjectType(copy.bitmap) != OBJ_BITMAP) return 0;
    if (c->kind == ODC_KIND_IMAGE_LABEL) c->label_image = cell;
    else image_area(c).image = copy;
    update(window, c);
    return 1;
}

/* ODC_CTRL_SETEFFECTS: an image button's effects record, copied after the
 * checks (effect bits below 32, outline colours valid where used, parameter
 * addresses where used). Not rendered.
 * Result: 0; 6 for a window that is not an image button; 87 for a refused
 *   address or a record that fails the checks (the stored one stays); a
 *   fault's code. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETEFFECTS(HWND window, const ODC_EFFECTS* effects) {
    if (bad(effects)) return VZ_E_PARAM;
    ODC_CONTROL* c = lookup(window, bit(ODC_KIND_IMAGE_BUTTON));
    if (!c) return VZ_E_HANDLE;
    ODC_EFFECTS copy;
    const uint32_t r = vz::guarded([&] { return copy = *effects, 0u; });
    if (r) return r;
    if (!valid_effects(copy)) return VZ_E_PARAM;
    image_area(c).effects = copy;
    return 0;
}

/* ODC_CTRL_SETSHAPE: one shape parameter.
 * Arguments: the window (a shape), the parameter index (ODC_SHAPE_), the value.
 * Result: 0; 87 for a window that is not a shape, an index above 8 or a value
 *   the parameter does not allow. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETSHAPE(HWND window, uint32_t index, int32_t value) {
    ODC_CONTROL* c = lookup(window, bit(ODC_KIND_SHAPE));
    if (!c || !valid_shape_value(index, value)) return VZ_E_PARAM;
    shape_area(c).parameter[index] = value;
    update(window, c);
    return 0;
}

/* ODC_CTRL_SETOPACITY: the constant alpha the surface is shown with.
 * Result: the previous opacity; -1 for a window that is not a control or an
 *   alpha above 255. */
VZ_EXPORT int32_t VZ_CALL ODC_CTRL_SETOPACITY(HWND window, uint32_t alpha) {
    if (alpha > 255) return -1;
    ODC_CONTROL* c = lookup(window, kAnyKind);
    if (!c) return -1;
    const int32_t old = InterlockedExchange(reinterpret_cast<volatile LONG*>(&c->opacity), LONG(alpha));
    update(window, c);
    return old;
}

/* ODC_CTRL_SETREDRAW: suspends rendering (enable 0) or resumes it and renders
 * at once. Result: 0. */
VZ_EXPORT uint32_t VZ_CALL ODC_CTRL_SETREDRAW(HWND window, uint32_t enable) {
    ODC_CONTROL* c = lookup(window, kAnyKind);
    if (!c) return 0;
    if (!enable) {
        c->flags |= ODCF_NOREDRAW;
    } else {
        c->flags &= ~ODCF_NOREDRAW;
        // Items a client changed itself meanwhile are measured again too.
        if (bit(c->kind) & kListKinds) measure_all(list_area(c));
        update(window, c);
    }
    return 0;
}

/* ODC_CTRL_SETSORT: the sort order of a list or combo box: 0 none, 1
 * ascending, -1 descending; other values change nothing. */
VZ_EXPORT void VZ_CALL ODC_CTRL_SETSORT(HWND window, int32_t order) {
    if (order < -1 || order > 1) return;
    ODC_CONTROL* c = lookup(window, kListKinds);
    if (!c) return;
    list_area(c).sort_order = order;
    sort_items(c);
    if (c->kind == ODC_KIND_COMBO) list_area(c).top = 0;
    update(window, c);
}

/* ODC_CTRL_SETITEMCOLOR: an item's own text and back colours.
 * Arguments: the window (list or combo box), the item index, a pair of
 *   32-bit values (text, back); each is stored when it is -1 (the control's
 *   colour) or a literal colour below 0x01000000, and ignored otherwise.
 * Result: 0; -1 for a refused address, a window of another kind, an index
 *   outside the items or a fault. Not rendered. */
VZ_EXPORT int32_t VZ_CALL ODC_CTRL_SETITEMCOLOR(HWND window, uint32_t index, const uint32_t* colors) {
    if (bad(colors)) return -1;
    ODC_CONTROL* c = lookup(window, kListKinds);
    if (!c) return -1;
    ListArea& l = list_area(c);
    if (index >= l.count) return -1;
    return int32_t(guarded_or(uint32_t(-1), [&] {
        const uint32_t text = colors[0], back = colors[1];
        ODC_LIST_ITEM& item = l.items[index];
        if (text == ODC_COLOR_KEEP || text < 0x01000000u) item.item_text_color = text;
        if (back == ODC_COLOR_KEEP || back < 0x01000000u) item.item_back_color = back;
        return 0u;
    }));
}

/* ODC_CTRL_SETHMSG: exchanges the window that receives a control's
 * notifications. Result: the previous one; 0 for a window that is not a
 * control. */
VZ_EXPORT HWND VZ_CALL ODC_CTRL_SETHMSG(HWND window, HWND notify) {
    ODC_CONTROL* c = lookup(window, kAnyKind);
    if (!c) return nullptr;
    return static_cast<HWND>(InterlockedExchangePointer(reinterpret_cast<void**>(&c->notify_window), notify));
}
