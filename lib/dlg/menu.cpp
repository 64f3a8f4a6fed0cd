// Owner-drawn menus of a dialog: items measured and drawn from the
// application's menu item records (text and accelerator layouts, image,
// check mark), and mnemonics.
#include <vezare/dlg.h>
#include <vezare/img.h>
#include <vezare/lib.h>

#include "core/guard.h"
#include "dlg/caption_int.h"
#include "dlg/dlg_int.h"

namespace vz::dlg {

namespace {

constexpr int kTextIndent = 20;    // drop-down item text: right of the check and image column
constexpr int kAcceleratorGap = 16;
constexpr int kMarkSize = 16;      // check mark and image square at the item's top-left corner
constexpr uint32_t kItemExtra = 36;

bool for_menus(const DLG_RECORD* r) { return r && (r->flags & DLGF_MENU); }

// Draws a layout opaque in the device context's background colour over rect;
// without a layout the rectangle is filled all the same.
void opaque_text(HDC dc, int x, int y, const RECT& rect, const UNI_TEXTINFO& layout) {
    if (!layout_valid(layout) || UNI_TEXTOUT(dc, x, y, ETO_OPAQUE, &rect, &layout) != 0)
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// The system's menu check mark, black on white in a 16 x 16 monochrome
// bitmap, for copying in the menu's colours.
class CheckMark {
public:
    CheckMark(bool wanted, HDC reference) {
        if (!wanted) return;
        dc_ = CreateCompatibleDC(reference);
        bitmap_ = CreateBitmap(kMarkSize, kMarkSize, 1, 1, nullptr);
        if (!dc_ || !bitmap_) return;
        old_ = SelectObject(dc_, bitmap_);
        RECT r = {0, 0, kMarkSize, kMarkSize};
        ready_ = DrawFrameControl(dc_, &r, DFC_MENU, DFCS_MENUCHECK) != 0;
    }
    ~CheckMark() {
        if (old_) SelectObject(dc_, old_);
        if (dc_) DeleteDC(dc_);
        if (bitmap_) DeleteObject(bitmap_);
    }
    CheckMark(const CheckMark&) = delete;
    CheckMark& operator=(const CheckMark&) = delete;
    HDC dc() const { return ready_ ? dc_ : nullptr; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    bool ready_ = false;
};

void draw_item(const DRAWITEMSTRUCT& d, const DLG_MENU_ITEM& item, HDC check) {
    HDC dc = d.hDC;
    const RECT rc = d.rcItem;
    const bool bar = item.flags & DLG_MENU_BAR;
    const bool selected = d.itemState & ODS_SELECTED;
    const bool pressed = bar && selected;
    const bool highlight = selected && !bar;
    SetBkColor(dc, GetSysColor(highlight ? COLOR_HIGHLIGHT : COLOR_MENU));
    SetTextColor(dc, GetSysColor((d.itemState & ODS_GRAYED) ? COLOR_GRAYTEXT
                                 : highlight                ? COLOR_HIGHLIGHTTEXT
                                                            : COLOR_MENUTEXT));
    const bool text = layout_valid(item.text);
    const int spare = int(rc.bottom - rc.top) - (text ? item.text.height : 0);
    int y = rc.top + (spare >= 0 ? spare / 2 : 0);

    if (bar) {
        int x = rc.left + (int(rc.right - rc.left) - (text ? item.text.width : 0)) / 2;
        if (pressed) ++x, ++y;
        opaque_text(dc, x, y, rc, item.text);
        if (pressed) {
            RECT edge = rc;
            DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        }
        return;
    }

    const RECT text_rect = {rc.left + kTextIndent, rc.top, rc.right, rc.bottom};
    opaque_text(dc, text_rect.left, y, text_rect, item.text);
    if (layout_valid(item.accelerator)) {
        const RECT keys = {rc.right - kAcceleratorGap - item.accelerator.width, rc.top, rc.right, rc.bottom};
        opaque_text(dc, keys.left, y, keys, item.accelerator);
    }
    // The check and image column keeps the menu's colour whatever the state;
    // painting it each time keeps an image from blending over itself.
    const RECT column = {rc.left, rc.top, rc.left + kTextIndent, rc.bottom};
    FillRect(dc, &column, GetSysColorBrush(COLOR_MENU));
    if (check) {
        SetBkColor(dc, GetSysColor(COLOR_MENU));
        SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
        BitBlt(dc, rc.left, rc.top, kMarkSize, kMarkSize, check, 0, 0, SRCCOPY);
    }
    if (!(item.flags & DLG_MENU_NOIMAGE) && !vz::bad(item.image)) {
        const RECT square = {rc.left, rc.top, rc.left + kMarkSize, rc.top + kMarkSize};
        IMG_DRAWALPHA_BMP(dc, &square, item.image, 255);
    }
}

uint32_t measure_item(HWND window, WPARAM wparam, LPARAM lparam) {
    const DLG_RECORD* r = dialog_record(window);
    if (wparam != 0 || !for_menus(r)) return 0;
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
    if (vz::bad(m)) return 0;
    if (vz::guarded([&] {
            // Owner-drawn items without a record of their own measure as
            // items without layouts.
            const auto* item = reinterpret_cast<const DLG_MENU_ITEM*>(m->itemData);
            UINT width = 0;
            if (!vz::bad(item)) {
                if (layout_valid(item->text)) width = UINT(item->text.width);
                if (!(item->flags & DLG_MENU_BAR)) {
                    width += r->menu_space + kItemExtra;
                    if (layout_valid(item->accelerator)) width += UINT(item->accelerator.width);
                }
            }
            m->itemWidth = width;
            m->itemHeight = r->menu_item_height;
            return 0u;
        }))
        return 0;
    store_result(window, 1);
    return 1;
}

uint32_t draw_menu_item(HWND window, LPARAM lparam) {
    const DLG_RECORD* r = dialog_record(window);
    if (!r) return 0;
    const auto* source = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
    DRAWITEMSTRUCT d = {};
    if (vz::bad(source) || vz::guarded([&] { return (d = *source), 0u; }) || d.CtlType != ODT_MENU ||
        !(r->flags & DLGF_MENU)) {
        store_result(window, 0);
        return 0;
    }
    DLG_MENU_ITEM item;
    const auto* data = reinterpret_cast<const DLG_MENU_ITEM*>(d.itemData);
    if ((d.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) && !vz::bad(data) &&
        !vz::guarded([&] { return (item = *data), 0u; })) {
        LIB_DCTX state = {};
        state.dc = d.hDC;
        LIB_DCTX_SAVE(&state);
        const bool checked = (d.itemState & ODS_CHECKED) && !(item.flags & DLG_MENU_BAR);
        CheckMark mark(checked, d.hDC);
        vz::guarded([&] { return draw_item(d, item, checked ? mark.dc() : nullptr), 0u; });
        LIB_DCTX_RESTORE(&state);
    }
    store_result(window, 1);
    return 1;
}

uint32_t menu_char(HWND window, WPARAM wparam, LPARAM lparam) {
    if (!for_menus(dialog_record(window))) return 0;
    HMENU menu = reinterpret_cast<HMENU>(lparam);
    const uint8_t key = uint8_t(wparam);
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        if (!GetMenuItemInfoA(menu, UINT(position), TRUE, &info) || !(info.fType & MFT_OWNERDRAW)) continue;
        const auto* item = reinterpret_cast<const DLG_MENU_ITEM*>(info.dwItemData);
        if (vz::bad(item)) continue;
        uint8_t mnemonic = 0, action = 0;
        if (vz::guarded([&] { return (mnemonic = item->mnemonic), (action = item->action), 0u; })) continue;
        if (mnemonic == key) {
            store_result(window, uint32_t(action) << 16 | uint32_t(position));
            return 1;
        }
    }
    return 0;
}

}  // namespace

}  // namespace vz::dlg

/* DLG_PROC_RTN_MEASUREITEM: WM_MEASUREITEM of an owner-drawn menu item.
 * Arguments: wparam 0 (menus), lparam the MEASUREITEMSTRUCT, whose item data
 *   is the item's DLG_MENU_ITEM.
 * Width: the text width; for an item off the menu bar plus the menu space
 *   width, 36 and the accelerator width. Item data below 0x10000: width 0.
 *   Height: the dialog's menu item height.
 * Result: 1 (1 in the result slot); 0 for a control, without owner-drawn
 *   menus, or when the structure cannot be read or written. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_MEASUREITEM(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return vz::dlg::measure_item(window, wparam, lparam);
}

/* DLG_PROC_RTN_DRAWITEM: WM_DRAWITEM of an owner-drawn menu item.
 * Arguments: lparam the DRAWITEMSTRUCT, whose item data is the item's
 *   DLG_MENU_ITEM (below 0x10000: nothing is drawn).
 * Draws for the actions "entire item" and "selection"; the device context's
 *   colours, mode and objects are restored, also after a fault.
 * Result: 1 (1 in the result slot) for a menu item with owner-drawn menus;
 *   else 0 (0 in the slot; nothing without dialog record). */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_DRAWITEM(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return vz::dlg::draw_menu_item(window, lparam);
}

/* DLG_PROC_RTN_MENUCHAR: WM_MENUCHAR with owner-drawn menus.
 * Arguments: wparam's low byte the character, lparam the menu.
 * The first owner-drawn item by position whose record's mnemonic byte equals
 *   the character (no case folding) is chosen: its action << 16 | position
 *   goes to the result slot.
 * Result: 1; 0 when no item matches (the message goes on). */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_MENUCHAR(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return vz::dlg::menu_char(window, wparam, lparam);
}
