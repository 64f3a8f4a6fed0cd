// Owner-drawn controls: the module (heap, classes, arrow bitmaps), the record
// behind each control window, kinds and style translation, creation,
// re-rendering and destruction.
#include <vezare/lib.h>

#include "core/guard.h"
#include "odc/odc_int.h"
#include "odc/lb_int.h"
#include "odc/paint.h"

namespace vz::odc {

Module g_module;  // zero-initialised: no start-up code

// The system's drop-down arrow bitmaps (OBM_DNARROW, OBM_DNARROWD).
constexpr WORD kArrow = 32752;
constexpr WORD kArrowPressed = 32742;

const char* const kClassNames[6] = {ODC_CLASS_BUTTON, ODC_CLASS_LABEL, ODC_CLASS_VIEW,
                                     ODC_CLASS_SHAPE,  ODC_CLASS_LIST,  ODC_CLASS_COMBO};

HANDLE heap() { return g_module.heap; }

void* alloc_zero(size_t bytes) {
    HANDLE h = g_module.heap;
    return h ? HeapAlloc(h, HEAP_ZERO_MEMORY, bytes) : nullptr;
}

void release(void* block) {
    HANDLE h = g_module.heap;
    if (h && block) HeapFree(h, 0, block);
}

// ---- kinds and styles --------------------------------------------------------

uint32_t kind_of(uint32_t cls, uint32_t style) {
    switch (cls) {
    case kView: return ODC_KIND_VIEW;
    case kList: return ODC_KIND_LIST;
    case kShape: return ODC_KIND_SHAPE;
    case kCombo: return ODC_KIND_COMBO;
    case kButton:
        switch (style & 0x0F) {
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return ODC_KIND_RADIO;
        case BS_CHECKBOX: case BS_AUTOCHECKBOX: return ODC_KIND_CHECK;
        case BS_GROUPBOX: return ODC_KIND_GROUP;
        }
        return (style & BS_BITMAP) ? ODC_KIND_IMAGE_BUTTON : ODC_KIND_PUSH_BUTTON;
    }
    return (style & SS_TYPEMASK) == SS_BITMAP ? ODC_KIND_IMAGE_LABEL : ODC_KIND_LABEL;
}

namespace {

uint32_t when(bool condition, uint32_t flag) { return condition ? flag : 0; }

}  // namespace

uint32_t translate_style(uint32_t kind, uint32_t flags, uint32_t style, uint32_t ex) {
    const uint32_t common = when(ex & WS_EX_TRANSPARENT, ODCF_TRANSPARENT) | when(style & WS_VISIBLE, ODCF_VISIBLE) |
                            when(style & WS_DISABLED, ODCF_DISABLED);
    uint32_t rewritten, derived;
    switch (kind) {
    case ODC_KIND_IMAGE_BUTTON: case ODC_KIND_RADIO: case ODC_KIND_CHECK: case ODC_KIND_GROUP:
    case ODC_KIND_PUSH_BUTTON: {
        const uint32_t type = style & 0x0F, align = style & 0x300;
        rewritten = ODCF_TRANSPARENT | ODCF_VISIBLE | ODCF_CENTER | ODCF_RIGHT | ODCF_DEFAULT | ODCF_AUTO |
                    ODCF_THIN_FRAME | ODCF_SUNKEN_FRAME | ODCF_TABSTOP;
        derived = common | when(align == 0x300, ODCF_CENTER) | when(align == 0x200, ODCF_RIGHT) |
                  when(type == BS_DEFPUSHBUTTON, ODCF_DEFAULT) |
                  when(type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON, ODCF_AUTO) |
                  when(style & WS_TABSTOP, ODCF_TABSTOP);
        if (ex & WS_EX_CLIENTEDGE) derived |= ODCF_SUNKEN_FRAME;  // the edge wins over the thin frame
        else if (style & (WS_BORDER | BS_FLAT)) derived |= ODCF_THIN_FRAME;
        if (style & BS_PUSHLIKE) flags |= ODCF_PUSHLIKE;  // never cleared
        break;
    }
    case ODC_KIND_LABEL: case ODC_KIND_IMAGE_LABEL: {
        const uint32_t type = style & SS_TYPEMASK;
        rewritten = ODCF_TRANSPARENT | ODCF_VISIBLE | ODCF_CENTER | ODCF_RIGHT | ODCF_NOTIFY | ODCF_AUTO |
                    ODCF_THIN_FRAME | ODCF_SUNKEN_FRAME;
        derived = common | when(type == SS_CENTER || (style & SS_CENTERIMAGE), ODCF_CENTER) |
                  when(type == SS_RIGHT, ODCF_RIGHT) | when(style & SS_NOTIFY, ODCF_NOTIFY) |
                  when(style & SS_REALSIZEIMAGE, ODCF_AUTO);
        break;
    }
    case ODC_KIND_VIEW:
        rewritten = ODCF_TRANSPARENT | ODCF_VISIBLE | ODCF_NOTIFY | ODCF_THIN_FRAME | ODCF_SUNKEN_FRAME | ODCF_TABSTOP;
        derived = common | when(style & 0x100, ODCF_NOTIFY) | when(style & WS_TABSTOP, ODCF_TABSTOP);
        break;
    case ODC_KIND_SHAPE:
        rewritten = ODCF_TRANSPARENT | ODCF_VISIBLE | ODCF_THIN_FRAME | ODCF_SUNKEN_FRAME | ODCF_TABSTOP;
        derived = common | when(style & WS_TABSTOP, ODCF_TABSTOP);
        break;
    case ODC_KIND_LIST:
        rewritten = ODCF_TRANSPARENT | ODCF_VISIBLE | ODCF_NOREDRAW | ODCF_MULTISEL | ODCF_NOSEL | ODCF_NOTIFY |
                    ODCF_THIN_FRAME | ODCF_SUNKEN_FRAME | ODCF_TABSTOP;
        derived = common | when(style & LBS_NOREDRAW, ODCF_NOREDRAW) | when(style & LBS_MULTIPLESEL, ODCF_MULTISEL) |
                  when(style & LBS_NOSEL, ODCF_NOSEL) | when(style & LBS_NOTIFY, ODCF_NOTIFY) |
                  when(style & WS_TABSTOP, ODCF_TABSTOP);
        if (style & 0x40) flags |= ODCF_NOHIGHLIGHT;  // never cleared
        break;
    case ODC_KIND_COMBO:
        rewritten = ODCF_TRANSPARENT | ODCF_VISIBLE | ODCF_NOTIFY | ODCF_THIN_FRAME | ODCF_SUNKEN_FRAME | ODCF_TABSTOP;
        derived = common | when(!(ex & WS_EX_NOPARENTNOTIFY), ODCF_NOTIFY) | when(style & WS_TABSTOP, ODCF_TABSTOP);
        break;
    default:
        return flags;
    }
    return (flags & ~(rewritten | ODCF_DISABLED)) | derived;
}

int32_t sort_order_of(uint32_t kind, uint32_t style) {
    const uint32_t sorted = kind == ODC_KIND_LIST ? LBS_SORT : CBS_SORT;
    if (!(style & sorted)) return 0;
    return (style & 0x20) ? -1 : 1;  // the owner-draw-variable bit asks for descending order
}

// ---- records of windows ------------------------------------------------------

ODC_CONTROL* lookup(HWND window, uint32_t mask) {
    ODC_CONTROL* c = find_record(window, mask);
    if (c && (bit(c->kind) & kListKinds) && list_area(c).pending_count) join_pending(c);
    return c;
}

ODC_CONTROL* find_record(HWND window, uint32_t mask) {
    if (!window || !g_module.heap) return nullptr;
    // Only windows of this process's control classes hold a record: the
    // extra bytes of any other window may hold anything.
    DWORD pid = 0;
    if (!GetWindowThreadProcessId(window, &pid) || pid != GetCurrentProcessId()) return nullptr;
    const ATOM atom = ATOM(GetClassLongA(window, GCW_ATOM));
    bool ours = false;
    for (ATOM a : g_module.atoms) ours |= a && a == atom;
    if (!ours) return nullptr;
    auto* c = reinterpret_cast<ODC_CONTROL*>(GetWindowLongA(window, kRecordSlot));
    if (!c || c->magic != ODC_MAGIC || c->kind > 31 || !(mask & bit(c->kind))) return nullptr;
    return c;
}

// ---- shared steps --------------------------------------------------------------

bool valid_color(uint32_t value) { return (value >> 24) == 0 || (value & 0xFFFFFF00u) == 0x80000000u; }

uint32_t resolve_color(uint32_t value) {
    if (value & 0x80000000u) return GetSysColor(int(value & 0xFF));
    return value & 0x00FFFFFFu;
}

uint32_t ink_of(const ODC_CONTROL* c) {
    return (c->flags & ODCF_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : resolve_color(c->text_color);
}

HBITMAP create_surface(uint32_t width, uint32_t height) {
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof h;
    h.biWidth = LONG(width ? width : 1);
    h.biHeight = LONG(height ? height : 1);  // bottom-up
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    void* bits = nullptr;
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS, &bits, nullptr, 0);
}

HFONT copy_font(HFONT font) {
    LOGFONTA lf;
    if (!font || GetObjectA(font, sizeof lf, &lf) != int(sizeof lf)) return nullptr;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    return LIB_CREATE_FONT(nullptr, 0, 0, &lf);
}

bool alive(HWND window, const ODC_CONTROL* c) { return lookup(window, kAnyKind) == c; }

bool notify(HWND window, ODC_CONTROL* c, uint32_t code) {
    SendMessageA(c->notify_window, WM_COMMAND, MAKEWPARAM(c->id, code), reinterpret_cast<LPARAM>(window));
    return alive(window, c);
}

void list_layout(ODC_CONTROL* c) {
    ListArea& l = list_area(c);
    l.view_width = c->width;
    l.rows = l.item_height ? c->height / l.item_height : 0;
    if (l.rows == 0) l.rows = 1;
    measure_items(c);
    clamp_top(l);
}

void set_bar(HWND window, int bar, uint32_t page, int32_t max, int32_t pos, bool redraw) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = max > 0 ? max : 0;
    si.nPage = page;
    si.nPos = pos;
    // Setting a bar draws it: compare with what it holds, as the system
    // stores it (the page at most the range, the position within it).
    SCROLLINFO now = {};
    now.cbSize = sizeof now;
    now.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    const int64_t span = int64_t(si.nMax) + 1;
    const uint32_t page_held = int64_t(page) > span ? uint32_t(span) : page;
    int64_t last = int64_t(si.nMax) - (page_held ? page_held - 1 : 0);
    if (last < 0) last = 0;
    const int32_t pos_held = pos < 0 ? 0 : (pos > last ? int32_t(last) : pos);
    if (GetScrollInfo(window, bar, &now) && now.nMin == 0 && now.nMax == si.nMax && now.nPage == page_held &&
        now.nPos == pos_held)
        return;
    SetScrollInfo(window, bar, &si, redraw);
}

namespace {

// The layout step of a re-render: lists and the view measure and set their
// scroll bars.
void layout(HWND window, ODC_CONTROL* c, bool redraw) {
    if (c->kind == ODC_KIND_LIST) {
        list_layout(c);
        list_scrollbars(window, c, redraw);
    } else if (c->kind == ODC_KIND_VIEW) {
        TextArea& t = text_area(c);
        t.line_pitch = t.text_height + 2;
        t.lines_per_page = c->height / t.line_pitch;
        if (t.lines_per_page == 0) t.lines_per_page = 1;
        set_bar(window, SB_VERT, t.lines_per_page, int32_t(t.line_count) - 1, int32_t(t.top_line), redraw);
        set_bar(window, SB_HORZ, t.view_width, int32_t(t.widest), t.h_offset, redraw);
    }
}

}  // namespace

void update(HWND window, ODC_CONTROL* c) {
    if (c->flags & ODCF_NOREDRAW) return;
    layout(window, c, true);
    ODC_DRAW_CTRL(c);
    ODC_CTRL_PAINT(window);
}

void update_later(HWND window, ODC_CONTROL* c) {
    if (c->flags & ODCF_NOREDRAW) return;
    layout(window, c, false);
    c->flags |= kRenderPending;
    // The frame too: the scroll bars were set without drawing them.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    if (c->flags & ODCF_TRANSPARENT) {
        RECT r = {0, 0, LONG(c->width), LONG(c->height)};
        HWND parent = GetParent(window);
        MapWindowPoints(window, parent, reinterpret_cast<POINT*>(&r), 2);
        RedrawWindow(parent, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void render_pending(ODC_CONTROL* c) {
    if (c->flags & kRenderPending) ODC_DRAW_CTRL(c);
}

// Renders a control into its surface with its kind's renderer; a kind without
// one gets the plain fill: the back colour, opaque, or fully transparent
// pixels for a transparent control. Notes whether every pixel came out
// opaque, so that the surface can be copied to the screen instead of blended.
void render(ODC_CONTROL* c) {
    c->flags &= ~(kRenderPending | kOpaqueSurface);
    if (c->kind == ODC_KIND_LIST) return render_list(c);
    if (c->kind == ODC_KIND_COMBO) render_combo(c);
    else if (!paint_control(c)) {
        const uint32_t fill = (c->flags & ODCF_TRANSPARENT) ? 0 : (resolve_color(c->back_color) | 0xFF000000u);
        IMG_FILLBMP32(c->surface, fill);
        GdiFlush();
    }
    // Opaque controls fill with their back colour and end with the alpha
    // pass (or flatten their image); the group box's interior is always
    // see-through, and an image button without image draws nothing.
    const bool opaque = !(c->flags & ODCF_TRANSPARENT) && c->kind != ODC_KIND_GROUP &&
                        !(c->kind == ODC_KIND_IMAGE_BUTTON && !image_area(c).image.bitmap);
    if (opaque) c->flags |= kOpaqueSurface;
}

// ---- creation and destruction --------------------------------------------------

namespace {

struct KindDefaults {
    bool font;
    uint32_t text_color, back_color;
};

// Default font and colours by kind (index = kind).
const KindDefaults kDefaults[13] = {
    {false, 0, 0},
    {false, 0, ODC_SYSCOLOR(COLOR_BTNFACE)},                                  // 1 image button
    {true, ODC_SYSCOLOR(COLOR_WINDOWTEXT), ODC_SYSCOLOR(COLOR_BTNFACE)},      // 2 label
    {true, ODC_SYSCOLOR(COLOR_WINDOWTEXT), ODC_SYSCOLOR(COLOR_BTNFACE)},      // 3 radio
    {true, ODC_SYSCOLOR(COLOR_WINDOWTEXT), ODC_SYSCOLOR(COLOR_BTNFACE)},      // 4 check
    {true, ODC_SYSCOLOR(COLOR_WINDOWTEXT), ODC_SYSCOLOR(COLOR_BTNFACE)},      // 5 group
    {true, ODC_SYSCOLOR(COLOR_BTNTEXT), ODC_SYSCOLOR(COLOR_BTNFACE)},         // 6 push button
    {true, ODC_SYSCOLOR(COLOR_WINDOWTEXT), ODC_SYSCOLOR(COLOR_WINDOW)},       // 7 view
    {false, 0, 0},                                                            // 8 shape
    {false, 0, 0},                                                            // 9
    {true, ODC_SYSCOLOR(COLOR_WINDOWTEXT), ODC_SYSCOLOR(COLOR_WINDOW)},       // 10 list
    {false, 0, ODC_SYSCOLOR(COLOR_BTNFACE)},                                  // 11 image label
    {true, ODC_SYSCOLOR(COLOR_WINDOWTEXT), ODC_SYSCOLOR(COLOR_WINDOW)},       // 12 combo
};

// The height of the control's font plus 2, measured on the window's DC.
uint32_t font_pitch(HWND window, HFONT font) {
    HDC dc = GetDC(window);
    if (!dc) return 2;
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(window, dc);
    return uint32_t(tm.tmHeight) + 2;
}

bool nt_family() {
    OSVERSIONINFOA v = {};
    v.dwOSVersionInfoSize = sizeof v;
    return GetVersionExA(&v) && v.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// The combo box is one row high; the rest of the height given at creation
// decides how many rows its drop-down may show.
void size_combo(HWND window, ODC_CONTROL* c) {
    ComboArea& cb = combo_area(c);
    RECT w, client;
    GetWindowRect(window, &w);
    GetClientRect(window, &client);
    const int32_t n = (w.bottom - w.top) - (client.bottom - client.top);
    const int32_t pitch = int32_t(cb.list.item_height);
    const int32_t rows = pitch ? (client.bottom - client.top - pitch - n) / pitch : 0;
    cb.max_rows = uint32_t(rows > 0 ? rows : 0);
    SetWindowPos(window, nullptr, 0, 0, w.right - w.left, n + pitch, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void init_kind(HWND window, ODC_CONTROL* c) {
    const uint32_t kind = c->kind;
    c->message_table = table_of(kind);
    if (kDefaults[kind].font) c->font = copy_font(static_cast<HFONT>(GetStockObject(DEVICE_DEFAULT_FONT)));
    c->text_color = kDefaults[kind].text_color;
    c->back_color = kDefaults[kind].back_color;
    if (bit(kind) & kTextKinds) {
        TextArea& t = text_area(c);
        t.line_pitch = font_pitch(window, c->font);
        t.lines_per_page = c->height / t.line_pitch;
        if (t.lines_per_page == 0) t.lines_per_page = 1;
        t.view_width = c->width;
    } else if (bit(kind) & kListKinds) {
        ListArea& l = list_area(c);
        l.item_height = font_pitch(window, c->font);
        list_layout(c);
        l.locale = LIB_GET_LNGID(0);
        l.wide_compare = nt_family();
    } else if (kind == ODC_KIND_SHAPE) {
        for (uint32_t i = 0; i < ODC_SHAPE_PARAMETERS; ++i) shape_area(c).parameter[i] = kShapeDefaults[i];
        render(c);
    }
    if (kind == ODC_KIND_COMBO) {
        ComboArea& cb = combo_area(c);
        cb.cur_sel = -1;
        cb.drop_width = c->width;
        cb.parent_window = GetParent(window);
        cb.drop_surface = IMG_CREATEBMP32(int32_t(c->width ? c->width : 1), int32_t(c->height ? c->height : 1),
                                          nullptr);
        size_combo(window, c);
    }
}

}  // namespace

LRESULT create(HWND window, const CREATESTRUCTA* cs) {
    const ATOM atom = ATOM(GetClassLongA(window, GCW_ATOM));
    uint32_t cls = 0;
    while (cls < 6 && g_module.atoms[cls] != atom) ++cls;
    if (cls == 6) return -1;
    auto* c = static_cast<ODC_CONTROL*>(alloc_zero(sizeof(ODC_CONTROL)));
    if (!c) return -1;  // no storage: the window is not created
    c->magic = ODC_MAGIC;
    SetWindowLongA(window, kRecordSlot, LONG(reinterpret_cast<uintptr_t>(c)));
    const uint32_t style = uint32_t(GetWindowLongA(window, GWL_STYLE));
    c->kind = uint16_t(kind_of(cls, style));
    RECT r = {};
    GetClientRect(window, &r);
    c->width = uint32_t(r.right);
    c->height = uint32_t(r.bottom);
    c->notify_window = reinterpret_cast<HWND>(GetWindowLongA(window, GWL_HWNDPARENT));
    c->surface = create_surface(c->width, c->height);
    c->id = uint16_t(reinterpret_cast<uintptr_t>(cs->hMenu));
    c->opacity = 255;
    init_kind(window, c);
    c->flags = translate_style(c->kind, c->flags, style, uint32_t(GetWindowLongA(window, GWL_EXSTYLE)));
    if (bit(c->kind) & kListKinds) list_area(c).sort_order = sort_order_of(c->kind, style);
    return 0;
}

LRESULT destroy(HWND window, ODC_CONTROL* c) {
    // Taken out of the window first: nothing reaches the record while it goes.
    SetWindowLongA(window, kRecordSlot, 0);
    if (HBITMAP s = static_cast<HBITMAP>(InterlockedExchangePointer(reinterpret_cast<void**>(&c->surface), nullptr)))
        DeleteObject(s);
    if (HFONT f = static_cast<HFONT>(InterlockedExchangePointer(reinterpret_cast<void**>(&c->font), nullptr)))
        DeleteObject(f);
    if (bit(c->kind) & kTextKinds) free_lines(c);
    if (bit(c->kind) & kListKinds) {
        ListArea& l = list_area(c);
        join_pending(c, true);
        for (uint32_t i = 0; i < l.count; ++i) {
            release(l.items[i].text);
            if (auto* info = static_cast<UNI_TEXTINFO*>(l.items[i].text_info)) {
                UNI_RELEASE_TEXTINFO(info);
                release(info);
            }
        }
        release(l.items);
        l.items = nullptr;
        l.count = l.capacity = 0;
    }
    if (c->kind == ODC_KIND_COMBO) {
        ComboArea& cb = combo_area(c);
        if (cb.drop_window) DestroyWindow(cb.drop_window);
        if (cb.drop_surface) DeleteObject(cb.drop_surface);
        cb.drop_surface = nullptr;
    }
    c->magic = 0;
    release(c);
    return 1;
}

// ---- window procedures ------------------------------------------------------------

LRESULT CALLBACK control_proc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (ODC_CONTROL* c = find_record(window, kAnyKind)) {
        // Every message but the next add sees the list's waiting adds in place.
        if ((bit(c->kind) & kListKinds) && list_area(c).pending_count && message != LB_ADDSTRING) join_pending(c);
        for (const Message* m = own_table(c->kind); m && m->message; ++m)
            if (m->message == message) return m->handler(window, c, wp, lp);
        for (auto* m = static_cast<const Message*>(c->message_table); m && m->message; ++m)
            if (m->message == message) return m->handler(window, c, wp, lp);
    } else if (message == WM_CREATE && !GetWindowLongA(window, kRecordSlot)) {
        return create(window, reinterpret_cast<const CREATESTRUCTA*>(lp));
    }
    return DefWindowProcA(window, message, wp, lp);
}

// The drop-down list of the combo box: a pop-up that never takes the
// activation and paints nothing itself until its combo draws into it.
LRESULT CALLBACK dropdown_proc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (LRESULT r; dropdown_message(window, message, wp, lp, &r)) return r;
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_CLOSE: DestroyWindow(window); return 0;
    }
    return DefWindowProcA(window, message, wp, lp);
}

}  // namespace vz::odc

using namespace vz::odc;

/* ODC_INIT: starts the owner-drawn controls once per process.
 * Arguments: the instance the classes are registered with.
 * Result: nonzero when the private heap and both arrow bitmaps exist. A
 *   second call returns nonzero at once; class registration is not checked. */
VZ_EXPORT uint32_t VZ_CALL ODC_INIT(HINSTANCE instance) {
    if (g_module.heap) return 1;
    // Allocations report failure by a null result, never by an exception:
    // they happen inside window procedures.
    HANDLE h = HeapCreate(0, 4096, 0);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS;
    wc.lpfnWndProc = control_proc;
    wc.cbWndExtra = 8;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    for (uint32_t i = 0; i < 6; ++i) {
        wc.lpszClassName = kClassNames[i];
        ATOM a = RegisterClassExA(&wc);
        if (!a) {
            // Registered before (the classes outlive ODC_UNINIT): find its atom.
            WNDCLASSEXA have = {};
            have.cbSize = sizeof have;
            a = ATOM(GetClassInfoExA(instance, kClassNames[i], &have));
        }
        g_module.atoms[i] = a;
    }
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_PARENTDC | CS_GLOBALCLASS;
    wc.lpfnWndProc = dropdown_proc;
    wc.cbWndExtra = 0;
    wc.hCursor = nullptr;
    wc.lpszClassName = ODC_CLASS_DROPDOWN;
    ATOM drop = RegisterClassExA(&wc);
    if (!drop) {
        WNDCLASSEXA have = {};
        have.cbSize = sizeof have;
        drop = ATOM(GetClassInfoExA(instance, ODC_CLASS_DROPDOWN, &have));
    }
    g_module.drop_atom = drop;
    g_module.arrow = LoadBitmapA(nullptr, MAKEINTRESOURCEA(kArrow));
    g_module.arrow_pressed = LoadBitmapA(nullptr, MAKEINTRESOURCEA(kArrowPressed));
    g_module.heap = h;
    return h && g_module.arrow && g_module.arrow_pressed;
}

/* ODC_UNINIT: deletes the arrow bitmaps and destroys the private heap; every
 * control must be destroyed before. The classes stay registered.
 * Result: the result of the last release performed (nonzero for success),
 *   0 when there was nothing to release. */
VZ_EXPORT uint32_t VZ_CALL ODC_UNINIT() {
    uint32_t result = 0;
    if (HGDIOBJ b = InterlockedExchangePointer(reinterpret_cast<void**>(&g_module.arrow), nullptr))
        result = DeleteObject(b);
    if (HGDIOBJ b = InterlockedExchangePointer(reinterpret_cast<void**>(&g_module.arrow_pressed), nullptr))
        result = DeleteObject(b);
    if (HANDLE h = InterlockedExchangePointer(&g_module.heap, nullptr)) result = HeapDestroy(h);
    return result;
}

/* ODC_CTRL_ISODC: whether a window is an owner-drawn control.
 * Arguments: the window.
 * Result: its class name ("odcbtn_class", ...) when its class is one of the
 *   six control classes, else null (also for the drop-down class). */
VZ_EXPORT const char* VZ_CALL ODC_CTRL_ISODC(HWND window) {
    if (!window || !IsWindow(window)) return nullptr;
    const ATOM atom = ATOM(GetClassLongA(window, GCW_ATOM));
    if (!atom) return nullptr;
    for (uint32_t i = 0; i < 6; ++i)
        if (g_module.atoms[i] == atom) return kClassNames[i];
    return nullptr;
}
