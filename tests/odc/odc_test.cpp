// Owner-drawn controls as windows: kinds and style translation, the answers
// of every kind's messages, the press/release/key state machine with its
// notifications, automatic radio groups, focus, visibility, creation from a
// dialog template and the class check.
#include "odc_support.h"

using namespace odctest;

namespace {

// These are all the flags style translation can set. Masking with them keeps run-time flags such
// as ODCF_PRESSED out of the comparison.
constexpr uint32_t kStyleFlags = ODCF_TRANSPARENT | ODCF_VISIBLE | ODCF_NOREDRAW | ODCF_MULTISEL | ODCF_CENTER |
                                 ODCF_RIGHT | ODCF_NOHIGHLIGHT | ODCF_NOSEL | ODCF_DEFAULT | ODCF_NOTIFY |
                                 ODCF_PUSHLIKE | ODCF_AUTO | ODCF_THIN_FRAME | ODCF_SUNKEN_FRAME | ODCF_TABSTOP;

// ---- kinds and style translation --------------------------------------------------

TEST(OdcKinds, ClassAndStyleGiveKindAndFlags) {
    // Each case gives the window class, the style and extended style, and the kind and
    // style-derived flags expected.
    static const struct {
        const char* cls;
        DWORD style, ex;
        uint16_t kind;
        uint32_t flags;  // the style-derived flags
    } cases[] = {
        {ODC_CLASS_BUTTON, BS_PUSHBUTTON, 0, ODC_KIND_PUSH_BUTTON, 0},
        {ODC_CLASS_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, ODC_KIND_PUSH_BUTTON, ODCF_DEFAULT | ODCF_TABSTOP},
        {ODC_CLASS_BUTTON, BS_PUSHBUTTON | BS_BITMAP, 0, ODC_KIND_IMAGE_BUTTON, 0},
        {ODC_CLASS_BUTTON, BS_AUTORADIOBUTTON | BS_BITMAP, 0, ODC_KIND_RADIO, ODCF_AUTO},
        {ODC_CLASS_BUTTON, BS_RADIOBUTTON | BS_PUSHLIKE, 0, ODC_KIND_RADIO, ODCF_PUSHLIKE},
        {ODC_CLASS_BUTTON, BS_CHECKBOX, WS_EX_TRANSPARENT, ODC_KIND_CHECK, ODCF_TRANSPARENT},
        {ODC_CLASS_BUTTON, BS_AUTOCHECKBOX | BS_RIGHT, 0, ODC_KIND_CHECK, ODCF_AUTO | ODCF_RIGHT},
        {ODC_CLASS_BUTTON, BS_GROUPBOX | BS_CENTER, 0, ODC_KIND_GROUP, ODCF_CENTER},
        {ODC_CLASS_BUTTON, BS_USERBUTTON, 0, ODC_KIND_PUSH_BUTTON, 0},
        {ODC_CLASS_BUTTON, BS_LEFT, 0, ODC_KIND_PUSH_BUTTON, 0},
        {ODC_CLASS_BUTTON, BS_PUSHBUTTON | WS_BORDER, 0, ODC_KIND_PUSH_BUTTON, ODCF_THIN_FRAME},
        {ODC_CLASS_BUTTON, BS_PUSHBUTTON | BS_FLAT, 0, ODC_KIND_PUSH_BUTTON, ODCF_THIN_FRAME},
        // the sunken edge replaces the thin frame
        {ODC_CLASS_BUTTON, BS_PUSHBUTTON | BS_FLAT, WS_EX_CLIENTEDGE, ODC_KIND_PUSH_BUTTON, ODCF_SUNKEN_FRAME},
        {ODC_CLASS_LABEL, SS_LEFT, 0, ODC_KIND_LABEL, 0},
        {ODC_CLASS_LABEL, SS_CENTER | SS_NOTIFY, 0, ODC_KIND_LABEL, ODCF_CENTER | ODCF_NOTIFY},
        {ODC_CLASS_LABEL, SS_RIGHT | WS_BORDER | WS_TABSTOP, WS_EX_CLIENTEDGE, ODC_KIND_LABEL, ODCF_RIGHT},
        {ODC_CLASS_LABEL, SS_ICON, 0, ODC_KIND_LABEL, 0},
        {ODC_CLASS_LABEL, SS_BITMAP, 0, ODC_KIND_IMAGE_LABEL, 0},
        {ODC_CLASS_LABEL, SS_BITMAP | SS_CENTERIMAGE | SS_REALSIZEIMAGE, 0, ODC_KIND_IMAGE_LABEL,
         ODCF_CENTER | ODCF_AUTO},
        {ODC_CLASS_VIEW, 0x100 | WS_TABSTOP | WS_BORDER, 0, ODC_KIND_VIEW, ODCF_NOTIFY | ODCF_TABSTOP},
        {ODC_CLASS_SHAPE, WS_TABSTOP, WS_EX_TRANSPARENT, ODC_KIND_SHAPE, ODCF_TABSTOP | ODCF_TRANSPARENT},
        {ODC_CLASS_LIST, LBS_NOTIFY | LBS_MULTIPLESEL | LBS_NOSEL | 0x40 | WS_TABSTOP, 0, ODC_KIND_LIST,
         ODCF_NOTIFY | ODCF_MULTISEL | ODCF_NOSEL | ODCF_NOHIGHLIGHT | ODCF_TABSTOP},
        {ODC_CLASS_LIST, LBS_NOREDRAW, 0, ODC_KIND_LIST, ODCF_NOREDRAW},
        {ODC_CLASS_COMBO, WS_TABSTOP, 0, ODC_KIND_COMBO, ODCF_NOTIFY | ODCF_TABSTOP},
        {ODC_CLASS_COMBO, 0, WS_EX_NOPARENTNOTIFY, ODC_KIND_COMBO, 0},
    };
    // Each control is made with id 7 at 80 x 60. The table shows, among others, that a label drops
    // WS_BORDER, WS_TABSTOP and WS_EX_CLIENTEDGE, that BS_USERBUTTON and BS_LEFT fall back to a
    // push button, and that a combo gets ODCF_NOTIFY unless WS_EX_NOPARENTNOTIFY is set.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << " style 0x" << std::hex << c.style << " ex 0x" << c.ex);
        HWND w = make(c.cls, c.style, c.ex, 7, 80, 60);
        ASSERT_TRUE(w);
        ODC_CONTROL* r = rec(w);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->magic, ODC_MAGIC);
        EXPECT_EQ(r->kind, c.kind);
        EXPECT_EQ(r->flags & kStyleFlags, c.flags);
        EXPECT_EQ(r->id, 7);
        // A new record starts fully opaque and reports to the control's parent.
        EXPECT_EQ(r->opacity, 255u);
        EXPECT_EQ(r->notify_window, parent_window());
        // lookup takes a mask of kind bits. The kind's own bit finds the record; the complement of
        // that bit does not.
        EXPECT_EQ(vz::odc::lookup(w, vz::odc::bit(c.kind)), r);
        EXPECT_EQ(vz::odc::lookup(w, ~vz::odc::bit(c.kind)), nullptr);  // a mask without the kind
        DestroyWindow(w);
    }
}

TEST(OdcKinds, DefaultsByKind) {
    static const struct {
        const char* cls;
        DWORD style;
        bool font;
        uint32_t text, back;
    } cases[] = {
        {ODC_CLASS_BUTTON, BS_BITMAP, false, 0, ODC_SYSCOLOR(COLOR_BTNFACE)},
        {ODC_CLASS_LABEL, 0, true, ODC_SYSCOLOR(COLOR_WINDOWTEXT), ODC_SYSCOLOR(COLOR_BTNFACE)},
        {ODC_CLASS_BUTTON, BS_RADIOBUTTON, true, ODC_SYSCOLOR(COLOR_WINDOWTEXT), ODC_SYSCOLOR(COLOR_BTNFACE)},
        {ODC_CLASS_BUTTON, BS_CHECKBOX, true, ODC_SYSCOLOR(COLOR_WINDOWTEXT), ODC_SYSCOLOR(COLOR_BTNFACE)},
        {ODC_CLASS_BUTTON, BS_GROUPBOX, true, ODC_SYSCOLOR(COLOR_WINDOWTEXT), ODC_SYSCOLOR(COLOR_BTNFACE)},
        {ODC_CLASS_BUTTON, 0, true, ODC_SYSCOLOR(COLOR_BTNTEXT), ODC_SYSCOLOR(COLOR_BTNFACE)},
        {ODC_CLASS_VIEW, 0, true, ODC_SYSCOLOR(COLOR_WINDOWTEXT), ODC_SYSCOLOR(COLOR_WINDOW)},
        {ODC_CLASS_SHAPE, 0, false, 0, 0},
        {ODC_CLASS_LIST, 0, true, ODC_SYSCOLOR(COLOR_WINDOWTEXT), ODC_SYSCOLOR(COLOR_WINDOW)},
        {ODC_CLASS_LABEL, SS_BITMAP, false, 0, ODC_SYSCOLOR(COLOR_BTNFACE)},
        {ODC_CLASS_COMBO, 0, true, ODC_SYSCOLOR(COLOR_WINDOWTEXT), ODC_SYSCOLOR(COLOR_WINDOW)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << " style 0x" << std::hex << c.style);
        HWND w = make(c.cls, c.style);
        ODC_CONTROL* r = rec(w);
        ASSERT_TRUE(r);
        // The image kinds and the shape get no font. Every other kind gets a font that asks for
        // TrueType output only.
        EXPECT_EQ(r->font != nullptr, c.font);
        if (r->font) {
            LOGFONTA lf = {};
            GetObjectA(r->font, sizeof lf, &lf);
            EXPECT_EQ(lf.lfOutPrecision, OUT_TT_ONLY_PRECIS);
        }
        // Colours are stored as ODC_SYSCOLOR indexes, not resolved values, so they are compared
        // that way. The shape and the image kinds keep text colour 0.
        EXPECT_EQ(r->text_color, c.text);
        EXPECT_EQ(r->back_color, c.back);
        EXPECT_TRUE(r->surface);
        EXPECT_EQ(r->width, 80u);
        // The combo sets its own height, so only the other kinds must keep make's 24.
        EXPECT_EQ(r->height, uint32_t(r->kind == ODC_KIND_COMBO ? r->height : 24));
        DestroyWindow(w);
    }
}

TEST(OdcKinds, SortOrderFromListAndComboStyles) {
    static const struct {
        const char* cls;
        DWORD style;
        int32_t order;
    } cases[] = {
        {ODC_CLASS_LIST, 0, 0},          {ODC_CLASS_LIST, LBS_SORT, 1},
        {ODC_CLASS_LIST, LBS_SORT | 0x20, -1}, {ODC_CLASS_LIST, 0x20, 0},
        {ODC_CLASS_COMBO, CBS_SORT, 1},  {ODC_CLASS_COMBO, CBS_SORT | 0x20, -1},
        {ODC_CLASS_COMBO, LBS_SORT, 0},
    };
    // 0 means unsorted and 1 sorted. Adding 0x20 to a sort style gives -1, 0x20 alone changes
    // nothing, and a combo reads CBS_SORT, not LBS_SORT.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << " style 0x" << std::hex << c.style);
        HWND w = make(c.cls, c.style);
        EXPECT_EQ(vz::odc::list_area(rec(w)).sort_order, c.order);
        DestroyWindow(w);
    }
}

TEST(OdcKinds, StyleChangeTranslatesAgainKeepingRunTimeState) {
    HWND w = make(ODC_CLASS_BUTTON, BS_AUTOCHECKBOX);
    ODC_CONTROL* r = rec(w);
    // Checked and pressed are run-time state, which the style change below must keep.
    SendMessageA(w, BM_SETCHECK, 1, 0);
    SendMessageA(w, BM_SETSTATE, 1, 0);
    ASSERT_EQ(r->flags & (ODCF_AUTO | ODCF_CHECKED | ODCF_PRESSED), ODCF_AUTO | ODCF_CHECKED | ODCF_PRESSED);
    // Replacing the style translates it again: BS_CHECKBOX drops ODCF_AUTO, while BS_PUSHLIKE and
    // WS_TABSTOP are added.
    SetWindowLongA(w, GWL_STYLE, WS_CHILD | BS_CHECKBOX | BS_PUSHLIKE | WS_TABSTOP);
    EXPECT_EQ(r->flags & (ODCF_AUTO | ODCF_PUSHLIKE | ODCF_TABSTOP | ODCF_CHECKED | ODCF_PRESSED),
              ODCF_PUSHLIKE | ODCF_TABSTOP | ODCF_CHECKED | ODCF_PRESSED);
    SetWindowLongA(w, GWL_STYLE, WS_CHILD | BS_CHECKBOX);  // push-like stays once set
    EXPECT_TRUE(r->flags & ODCF_PUSHLIKE);
    // Unlike push-like, the tab stop follows the style both ways.
    EXPECT_FALSE(r->flags & ODCF_TABSTOP);
    // The extended style is translated again on change as well.
    SetWindowLongA(w, GWL_EXSTYLE, WS_EX_TRANSPARENT);
    EXPECT_TRUE(r->flags & ODCF_TRANSPARENT);
    EXPECT_EQ(r->kind, ODC_KIND_CHECK);  // the kind never changes
    DestroyWindow(w);

    // 0x40 at creation gives ODCF_NOHIGHLIGHT. The replacement style lacks it, yet the flag stays
    // while the sort order still moves to -1.
    HWND list = make(ODC_CLASS_LIST, 0x40);
    SetWindowLongA(list, GWL_STYLE, WS_CHILD | LBS_SORT | 0x20);
    EXPECT_TRUE(rec(list)->flags & ODCF_NOHIGHLIGHT);  // never cleared
    EXPECT_EQ(vz::odc::list_area(rec(list)).sort_order, -1);
    DestroyWindow(list);
}

// ---- class check, creation from a template, size --------------------------------------

TEST(OdcClasses, ClassNamesOfControlsOnly) {
    // ODC_CTRL_ISODC returns the library's class name for a live control and null once the window
    // is gone.
    for (const char* cls : {ODC_CLASS_BUTTON, ODC_CLASS_LABEL, ODC_CLASS_VIEW, ODC_CLASS_SHAPE, ODC_CLASS_LIST,
                            ODC_CLASS_COMBO}) {
        HWND w = make(cls, 0);
        const char* name = ODC_CTRL_ISODC(w);
        ASSERT_TRUE(name) << cls;
        EXPECT_STREQ(name, cls);
        DestroyWindow(w);
        EXPECT_EQ(ODC_CTRL_ISODC(w), nullptr) << cls;  // destroyed
    }
    // The drop-down popup is not counted as a control. It claims the background erase, refuses
    // activation by the mouse, and is destroyed by WM_CLOSE.
    HWND drop = CreateWindowExA(0, ODC_CLASS_DROPDOWN, "", WS_POPUP, 0, 0, 10, 10, parent_window(), nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(drop);
    EXPECT_EQ(ODC_CTRL_ISODC(drop), nullptr);
    EXPECT_EQ(SendMessageA(drop, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(SendMessageA(drop, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
    SendMessageA(drop, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(drop));
    // A system BUTTON and a null handle are rejected too.
    HWND system = CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, parent_window(), nullptr, nullptr, nullptr);
    EXPECT_EQ(ODC_CTRL_ISODC(system), nullptr);
    EXPECT_EQ(ODC_CTRL_ISODC(nullptr), nullptr);
    DestroyWindow(system);
    EXPECT_EQ(ODC_INIT(nullptr), 1u);  // already started: at once
}

TEST(OdcClasses, ControlsFromADialogTemplate) {
    // Sizes are in dialog units, so each record is compared with the client rectangle the dialog
    // manager produced, not with the template's numbers.
    static const Item items[] = {
        {ODC_CLASS_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP, 11, 5, 5, 50, 14},
        {ODC_CLASS_LABEL, SS_NOTIFY, 12, 5, 25, 50, 10},
        {ODC_CLASS_LIST, LBS_NOTIFY | WS_TABSTOP, 13, 5, 40, 60, 40},
        {ODC_CLASS_COMBO, WS_TABSTOP, 14, 70, 5, 60, 80},
    };
    HWND dlg = make_dialog(items, std::size(items));
    ASSERT_TRUE(dlg);
    const uint16_t kinds[] = {ODC_KIND_PUSH_BUTTON, ODC_KIND_LABEL, ODC_KIND_LIST, ODC_KIND_COMBO};
    for (size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(i);
        HWND w = GetDlgItem(dlg, items[i].id);
        ASSERT_TRUE(w);
        ODC_CONTROL* r = rec(w);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->kind, kinds[i]);
        EXPECT_EQ(r->id, items[i].id);
        // Controls made from a template report to the dialog, not to the plain parent.
        EXPECT_EQ(r->notify_window, dlg);
        RECT c;
        GetClientRect(w, &c);
        EXPECT_EQ(r->width, uint32_t(c.right));
        EXPECT_EQ(r->height, uint32_t(c.bottom));
        EXPECT_TRUE(r->flags & ODCF_VISIBLE);  // every kind, combo box included
    }
    // The combo box is one row high; the template's height gives its rows.
    ODC_CONTROL* combo = rec(GetDlgItem(dlg, 14));
    // The combo's height is one item row. max_rows comes from the template's height, and nothing
    // is selected at first.
    const auto& cb = vz::odc::combo_area(combo);
    EXPECT_EQ(combo->height, cb.list.item_height);
    EXPECT_GT(cb.max_rows, 0u);
    EXPECT_EQ(cb.cur_sel, -1);
    DestroyWindow(dlg);
}

TEST(OdcClasses, SizeReplacesTheSurface) {
    HWND w = make(ODC_CLASS_LABEL, 0);
    ODC_CONTROL* r = rec(w);
    // Resizing replaces the surface with a 32-bit bitmap of the new client size.
    SetWindowPos(w, nullptr, 0, 0, 33, 17, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(r->width, 33u);
    EXPECT_EQ(r->height, 17u);
    BITMAP bm = {};
    GetObjectA(r->surface, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 33);
    EXPECT_EQ(bm.bmHeight, 17);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);  // an empty control keeps a 1 x 1 surface
    GetObjectA(r->surface, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    DestroyWindow(w);
}

// ---- visibility ------------------------------------------------------------------------

TEST(OdcVisible, EveryKindFollowsTheWindow) {
    // One entry per kind, the same set as in DefaultsByKind.
    static const struct {
        const char* cls;
        DWORD style;
    } kinds[] = {
        {ODC_CLASS_BUTTON, BS_BITMAP}, {ODC_CLASS_LABEL, 0},      {ODC_CLASS_BUTTON, BS_RADIOBUTTON},
        {ODC_CLASS_BUTTON, BS_CHECKBOX}, {ODC_CLASS_BUTTON, BS_GROUPBOX}, {ODC_CLASS_BUTTON, 0},
        {ODC_CLASS_VIEW, 0},           {ODC_CLASS_SHAPE, 0},      {ODC_CLASS_LIST, 0},
        {ODC_CLASS_LABEL, SS_BITMAP},  {ODC_CLASS_COMBO, 0},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(testing::Message() << k.cls << " style 0x" << std::hex << k.style);
        // ODCF_VISIBLE must mirror the window whichever call shows or hides it. A control made
        // without WS_VISIBLE starts without the flag.
        HWND w = make(k.cls, k.style | WS_VISIBLE);
        ODC_CONTROL* r = rec(w);
        EXPECT_TRUE(r->flags & ODCF_VISIBLE) << "created visible";
        ShowWindow(w, SW_HIDE);
        EXPECT_FALSE(r->flags & ODCF_VISIBLE) << "ShowWindow hide";
        ShowWindow(w, SW_SHOWNA);
        EXPECT_TRUE(r->flags & ODCF_VISIBLE) << "ShowWindow show";
        SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
        EXPECT_FALSE(r->flags & ODCF_VISIBLE) << "SetWindowPos hide";
        SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        EXPECT_TRUE(r->flags & ODCF_VISIBLE) << "SetWindowPos show";
        DestroyWindow(w);
        HWND hidden = make(k.cls, k.style);
        EXPECT_FALSE(rec(hidden)->flags & ODCF_VISIBLE);
        DestroyWindow(hidden);
    }
}

}  // namespace

namespace {

// ---- start and stop -------------------------------------------------------------------

TEST(OdcModule, StopAndStartAgain) {
    // The library is stopped below, so no control may still hold memory on its heap.
    ASSERT_EQ(heap_blocks(), 0u) << "no control may be alive here";
    HWND before_stop = make(ODC_CLASS_LABEL, 0);
    DestroyWindow(before_stop);
    const HANDLE heap = vz::odc::heap();
    ASSERT_TRUE(heap);
    EXPECT_EQ(GetObjectType(vz::odc::g_module.arrow), DWORD(OBJ_BITMAP));
    EXPECT_EQ(GetObjectType(vz::odc::g_module.arrow_pressed), DWORD(OBJ_BITMAP));

    // The first stop reports nonzero and leaves no heap; a second stop finds nothing to release.
    EXPECT_NE(ODC_UNINIT(), 0u);
    EXPECT_EQ(vz::odc::heap(), nullptr);
    EXPECT_EQ(ODC_UNINIT(), 0u);  // nothing left to release
    // While stopped no control can be made, and nothing is taken for one.
    EXPECT_EQ(make(ODC_CLASS_BUTTON, 0), nullptr);
    EXPECT_STREQ(ODC_CTRL_ISODC(parent_window()), nullptr);

    HMODULE self = GetModuleHandleA(nullptr);
    // Starting again returns 1, and so does a second start straight after.
    EXPECT_EQ(ODC_INIT(self), 1u);
    EXPECT_TRUE(vz::odc::heap());
    EXPECT_EQ(ODC_INIT(self), 1u);
    for (ATOM a : vz::odc::g_module.atoms) EXPECT_NE(a, 0);  // the classes outlived the stop
    HWND w = make(ODC_CLASS_BUTTON, 0);
    ASSERT_TRUE(w);
    EXPECT_STREQ(ODC_CTRL_ISODC(w), ODC_CLASS_BUTTON);
    EXPECT_EQ(rec(w)->kind, ODC_KIND_PUSH_BUTTON);
    DestroyWindow(w);
    // Destroying the only control empties the heap again, as at the start of the test.
    EXPECT_EQ(heap_blocks(), 0u);
}

}  // namespace
