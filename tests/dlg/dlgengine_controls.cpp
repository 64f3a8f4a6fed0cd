// Dialog engine: subclassed controls (records, the control procedure,
// colours, fonts and brushes), the control helpers, and leak counts over many
// dialogs.
#include "dlgengine_support.h"

#include <commctrl.h>
#include "odc/odc_int.h"
#include "vztest.h"

using namespace dlgtest;

namespace {

using vz::dlg::control_record;
using vz::dlg::dialog_record;

// The shared layout: ids 10 to 14 are a bordered multiline edit, a text static, a push button, an
// owner-drawn label and a bitmap static. Each test looks up the ones it needs by id.
const std::vector<Item> kControls = {
    {"Edit", WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, 10, 4, 4, 90, 30},
    {"Static", 0, 11, 4, 40, 60, 12, "static"},
    {"Button", BS_PUSHBUTTON, 12, 4, 56, 60, 14, "button"},
    {ODC_CLASS_LABEL, 0, 13, 100, 4, 60, 12},
    {"Static", SS_BITMAP, 14, 100, 40, 20, 20},
};

// Each test gets a fresh dialog built from kControls with no application message table. TearDown
// destroys the dialog, which also removes any control the test did not destroy itself.
struct DialogFixture : testing::Test {
    HWND d = nullptr;
    void SetUp() override {
        d = make_dialog(kControls, nullptr);
        ASSERT_TRUE(d);
    }
    void TearDown() override { DestroyWindow(d); }
    // Returns null once the control has been destroyed, for example after DestroyWindow(item(10)).
    HWND item(int id) const { return GetDlgItem(d, id); }
    // Whether the control waits for a repaint; the update region is cleared.
    bool repaint_pending(HWND w) const {
        bool pending = GetUpdateRect(w, nullptr, FALSE) != 0;
        // Validating after the read means the next call reports only what was invalidated after
        // this one. Tests call it once, unasserted, to clear paints left over from creation.
        ValidateRect(w, nullptr);
        return pending;
    }
};

using DlgCtrlInit = DialogFixture;

// Checks three things. Found ids get their window filled in. DLG_CTRL_NOSUBCLASS fills the handle
// but attaches no record. A subclassed control's record holds the old procedure, no colours, the
// dialog's tooltip and the entry's flags as given.
TEST_F(DlgCtrlInit, SubclassesTheTableAndFillsInHandles) {
    HWND tooltip = relay_recorder();
    // The tooltip must be in the dialog record before the call, so that the new control record
    // copies it (checked below).
    dialog_record(d)->tooltip = tooltip;  // given by the tooltip call before
    // Read before subclassing, so the test can check that the record chains to the edit's own
    // procedure.
    WNDPROC edit_proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(item(10), GWLP_WNDPROC));
    // The entry for id 99 has no control. The table ends at the entry whose id and flags are both
    // 0.
    DLG_CTRL_ENTRY table[] = {{10, 0x8002, nullptr}, {11, DLG_CTRLF_NOSUBCLASS, nullptr}, {99, 0, nullptr},
                              {0, 0, nullptr}};
    ASSERT_EQ(DLG_CTRL_INIT(d, table), 0u);
    EXPECT_EQ(table[0].window, item(10));
    EXPECT_EQ(table[1].window, item(11));
    // A missing control leaves its window null and is not an error: the call still returns 0.
    EXPECT_EQ(table[2].window, nullptr);
    EXPECT_EQ(control_record(item(11)), nullptr);
    DLG_CTRL_RECORD* r = control_record(item(10));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->previous, edit_proc);
    EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(item(10), GWLP_WNDPROC)), edit_proc);
    EXPECT_EQ(r->text_color, DLG_COLOR_NONE);
    EXPECT_EQ(r->back_color, DLG_COLOR_NONE);
    EXPECT_EQ(r->tooltip, tooltip);
    EXPECT_EQ(r->flags, 0x8002u);

    // A second call keeps the one subclass (the engine is never its own
    // previous procedure) and takes the new flags.
    table[0].flags = 4;
    ASSERT_EQ(DLG_CTRL_INIT(d, table), 0u);
    EXPECT_EQ(control_record(item(10)), r);
    EXPECT_EQ(r->previous, edit_proc);
    EXPECT_EQ(r->flags, 4u);
    // The text round trip shows that messages still reach the edit through the chained previous
    // procedure.
    SetWindowTextA(item(10), "still works");
    char text[16] = {};
    GetWindowTextA(item(10), text, sizeof text);
    EXPECT_STREQ(text, "still works");
}

TEST_F(DlgCtrlInit, RefusedTablesAndAllocationFailure) {
    EXPECT_EQ(DLG_CTRL_INIT(d, nullptr), 87u);
    // A low table address is refused with 87, like null, without being read. An address that
    // faults on reading returns 0xC0000005 instead.
    EXPECT_EQ(DLG_CTRL_INIT(d, reinterpret_cast<DLG_CTRL_ENTRY*>(0xFFF0)), 87u);
    EXPECT_EQ(DLG_CTRL_INIT(d, static_cast<DLG_CTRL_ENTRY*>(vztest::unreadable_address())), 0xC0000005u);

    DLG_CTRL_ENTRY first[] = {{10, 0, nullptr}, {0, 0, nullptr}};
    // Control 10 gets its record here, so the first record the later call must allocate is the one
    // for 12.
    ASSERT_EQ(DLG_CTRL_INIT(d, first), 0u);
    DLG_CTRL_ENTRY both[] = {{10, 0, nullptr}, {12, 0, nullptr}, {11, 0, nullptr}, {0, 0, nullptr}};
    vz::dlg::g_refuse_allocs = 1;
    // A refused allocation stops the walk with ERROR_NOT_ENOUGH_MEMORY. Entries before it stay
    // done. The failing entry keeps its filled-in window but gets no record, and later entries are
    // not touched.
    EXPECT_EQ(DLG_CTRL_INIT(d, both), uint32_t(ERROR_NOT_ENOUGH_MEMORY));
    // The flag is global to the engine. It is cleared at once so the checks below and later tests
    // allocate normally.
    vz::dlg::g_refuse_allocs = 0;
    EXPECT_TRUE(control_record(item(10)));   // the control before it stays subclassed
    EXPECT_EQ(both[1].window, item(12));
    EXPECT_EQ(control_record(item(12)), nullptr);
    EXPECT_EQ(both[2].window, nullptr);      // the walk stopped
    EXPECT_EQ(control_record(item(11)), nullptr);
}

using DlgControlProc = DialogFixture;

TEST_F(DlgControlProc, RelaysMouseToTheTooltipTracksFontAndDetaches) {
    // relay_recorder gives a window that collects every message relayed to it in relayed().
    dialog_record(d)->tooltip = relay_recorder();
    DLG_CTRL_ENTRY table[] = {{12, 0, nullptr}, {0, 0, nullptr}};
    ASSERT_EQ(DLG_CTRL_INIT(d, table), 0u);
    HWND b = item(12);
    // Only mouse moves and left or right button presses and releases are relayed. Middle button,
    // keys and double clicks are not.
    static const struct {
        UINT message;
        bool relayed;
    } cases[] = {
        {WM_MOUSEMOVE, true},   {WM_LBUTTONDOWN, true}, {WM_LBUTTONUP, true},  {WM_RBUTTONDOWN, true},
        {WM_RBUTTONUP, true},   {WM_MBUTTONDOWN, false}, {WM_KEYDOWN, false}, {WM_LBUTTONDBLCLK, false},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        relayed().clear();
        // Distinct wParam and lParam values let the test check that both arrive unchanged in the
        // relayed MSG.
        SendMessageA(b, cases[i].message, 0x1234, MAKELPARAM(3, 4));
        if (!cases[i].relayed) {
            EXPECT_TRUE(relayed().empty());
            continue;
        }
        ASSERT_EQ(relayed().size(), 1u);
        const MSG& m = relayed()[0];
        EXPECT_EQ(m.hwnd, b);
        EXPECT_EQ(m.message, cases[i].message);
        EXPECT_EQ(m.wParam, 0x1234u);
        EXPECT_EQ(m.lParam, MAKELPARAM(3, 4));
        // Time and point come back 0: the relayed MSG carries only the window and the message
        // arguments.
        EXPECT_EQ(m.time, 0u);
        EXPECT_EQ(m.pt.x, 0);
        EXPECT_EQ(m.pt.y, 0);
    }
    SendMessageA(b, WM_LBUTTONUP, 0, 0);  // the button's own state after the press

    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
    // The font is stored in the control record and also passed to the control itself, as the
    // WM_GETFONT check shows.
    DLG_CTRL_SETFONT(b, font);
    EXPECT_EQ(control_record(b)->font, font);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(b, WM_GETFONT, 0, 0)), font);  // and the button got it

    // WM_DESTROY puts the previous procedure back and frees the record.
    WNDPROC previous = control_record(b)->previous;
    // Sending WM_DESTROY directly, without destroying the window, lets the test see the restored
    // procedure and the removed property on a live window.
    SendMessageA(b, WM_DESTROY, 0, 0);
    EXPECT_EQ(GetPropA(b, DLG_PROP_NAME), nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(b, GWLP_WNDPROC)), previous);
}

using DlgColors = DialogFixture;

TEST_F(DlgColors, AttributesOnSubclassedControls) {
    DLG_CTRL_ENTRY table[] = {{10, 0, nullptr}, {0, 0, nullptr}};
    ASSERT_EQ(DLG_CTRL_INIT(d, table), 0u);
    HWND e = item(10);
    DLG_CTRL_RECORD* r = control_record(e);
    // The record only holds this handle. The test deletes the font after the edit is destroyed.
    HFONT font = CreateFontA(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    UpdateWindow(d);
    // Clears the paint left from creation, so each case below sees only the invalidation its own
    // call caused.
    repaint_pending(e);

    // Rows run in order and state carries over. DLG_COLOR_NONE keeps the current colour. Repeating
    // the same values causes no repaint. A brush passed as a font is ignored. A new font redraws
    // once, the same font again does not. Example: row 4 sets only the text colour to 0xFF, so the
    // background stays 0x00102030 from row 1.
    static const struct {
        uint32_t back, text;
        int font;  // 0 none, 1 the font, 2 a brush (not a font)
        uint32_t want_back, want_text;
        bool font_set, repaint;
    } cases[] = {
        {0x00102030, DLG_SYSCOLOR(COLOR_HIGHLIGHT), 0, 0x00102030, DLG_SYSCOLOR(COLOR_HIGHLIGHT), false, true},
        {0x00102030, DLG_SYSCOLOR(COLOR_HIGHLIGHT), 0, 0x00102030, DLG_SYSCOLOR(COLOR_HIGHLIGHT), false, false},
        {DLG_COLOR_NONE, DLG_COLOR_NONE, 0, 0x00102030, DLG_SYSCOLOR(COLOR_HIGHLIGHT), false, false},
        {DLG_COLOR_NONE, 0x000000FF, 0, 0x00102030, 0x000000FF, false, true},
        {0x00405060, DLG_COLOR_NONE, 0, 0x00405060, 0x000000FF, false, true},
        {DLG_COLOR_NONE, DLG_COLOR_NONE, 2, 0x00405060, 0x000000FF, false, false},
        {DLG_COLOR_NONE, DLG_COLOR_NONE, 1, 0x00405060, 0x000000FF, true, true},  // WM_SETFONT redraws
        {DLG_COLOR_NONE, DLG_COLOR_NONE, 1, 0x00405060, 0x000000FF, true, false},  // the same font again
    };
    HBRUSH not_a_font = CreateSolidBrush(0);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        DLG_COLOR_ATTR attr = {c.back, c.text,
                               c.font == 1 ? font : c.font == 2 ? reinterpret_cast<HFONT>(not_a_font) : nullptr};
        DLG_CA_ENTRY ca[] = {{10, &attr}, {0, nullptr}};
        EXPECT_EQ(DLG_SUBCLASS_SETCA(d, ca), 0u);
        EXPECT_EQ(r->back_color, c.want_back);
        EXPECT_EQ(r->text_color, c.want_text);
        // The font reads as set only from row 7 on. The row that passes a brush leaves it null.
        EXPECT_EQ(r->font, c.font_set ? font : nullptr);
        EXPECT_EQ(repaint_pending(e), c.repaint);
    }
    DeleteObject(not_a_font);
    // The edit goes first, so the font is never deleted while a live control still refers to it.
    DestroyWindow(e);
    DeleteObject(font);
}

// Returns a fixed marker, so the test can tell the application table's answer from an engine
// brush.
uint32_t VZ_CALL app_color(HWND, UINT, WPARAM, LPARAM) { return 0x5EED; }

TEST_F(DlgColors, ColourMessagesUseOneBrushPerControlAndColour) {
    DLG_CTRL_ENTRY table[] = {{10, 0, nullptr}, {11, 0, nullptr}, {0, 0, nullptr}};
    ASSERT_EQ(DLG_CTRL_INIT(d, table), 0u);
    const DLG_MSG_ENTRY app[] = {{WM_CTLCOLOREDIT, 0, app_color}, {WM_CTLCOLORSTATIC, 0, app_color},
                                 {0, 0, nullptr}};
    // Routes the dialog's colour messages to this application table for the rest of the test. It
    // is cleared at the end.
    g_table = app;
    // One DC is passed as wParam with every colour message, so the colours set into it can be read
    // back.
    HDC dc = GetDC(item(10));
    auto color_message = [&](UINT message, HWND control) {
        return SendMessageA(d, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    };
    // No colours yet: the application table answers.
    EXPECT_EQ(color_message(WM_CTLCOLOREDIT, item(10)), 0x5EED);
    // Text colour only: set in the context, still no brush.
    DLG_COLOR_ATTR text_only = {DLG_COLOR_NONE, DLG_SYSCOLOR(COLOR_HIGHLIGHTTEXT), nullptr};
    DLG_CA_ENTRY ca_text[] = {{11, &text_only}, {0, nullptr}};
    ASSERT_EQ(DLG_SUBCLASS_SETCA(d, ca_text), 0u);
    // The text colour is zeroed first, so the next check proves the engine set it.
    SetTextColor(dc, 0);
    // With only a text colour there is no background brush, so after setting the text colour the
    // application's answer is returned.
    EXPECT_EQ(color_message(WM_CTLCOLORSTATIC, item(11)), 0x5EED);
    // A DLG_SYSCOLOR value resolves to the current system colour when the message is handled.
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_HIGHLIGHTTEXT));

    DLG_COLOR_ATTR attr = {0x00336699, 0x00010203, nullptr};
    DLG_CA_ENTRY ca[] = {{10, &attr}, {0, nullptr}};
    ASSERT_EQ(DLG_SUBCLASS_SETCA(d, ca), 0u);
    // The count is taken before the first colour message, so the brush that message creates is the
    // one extra object allowed below.
    uint32_t gdi = vztest::gdi_object_count();
    HBRUSH brush = reinterpret_cast<HBRUSH>(color_message(WM_CTLCOLOREDIT, item(10)));
    ASSERT_TRUE(brush);
    LOGBRUSH lb = {};
    GetObjectA(brush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, 0x00336699u);
    EXPECT_EQ(GetBkColor(dc), 0x00336699u);
    EXPECT_EQ(GetTextColor(dc), 0x00010203u);
    // Besides being returned, the brush handle is also stored as the dialog's DWLP_MSGRESULT.
    EXPECT_EQ(GetWindowLongA(d, DWLP_MSGRESULT), LONG(reinterpret_cast<uintptr_t>(brush)));
    // 10000 repeats must all return the first handle: one brush per control and colour is created
    // and then reused.
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(reinterpret_cast<HBRUSH>(color_message(WM_CTLCOLOREDIT, item(10))), brush) << i;
    EXPECT_LE(vztest::gdi_object_count(), gdi + 1);

    // A new colour replaces the brush; the old one is deleted.
    attr = {0x00000080, DLG_COLOR_NONE, nullptr};
    ASSERT_EQ(DLG_SUBCLASS_SETCA(d, ca), 0u);
    HBRUSH second = reinterpret_cast<HBRUSH>(color_message(WM_CTLCOLOREDIT, item(10)));
    // By the time the next colour message returns, the old brush is deleted. GetObjectType gives 0
    // for a deleted handle.
    EXPECT_EQ(GetObjectType(brush), 0u);
    GetObjectA(second, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, 0x00000080u);
    // Going with the control takes the brush along.
    DestroyWindow(item(10));
    // Destroying the control deletes its brush.
    EXPECT_EQ(GetObjectType(second), 0u);
    ReleaseDC(d, dc);
    g_table = nullptr;
}

// The owner-drawn label gets no record. DLG_SUBCLASS_SETCA writes its colours into the control's
// own structure, found through window long 4.
TEST_F(DlgColors, OwnerDrawnControlsGetColoursAndKeepTheirFont) {
    HWND label = item(13);
    ASSERT_TRUE(ODC_CTRL_ISODC(label));
    HFONT font = CreateFontA(-12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    ODC_CTRL_SETFONT(label, font);
    ODC_CONTROL* c = reinterpret_cast<ODC_CONTROL*>(GetWindowLongA(label, 4));
    // The test reads back whatever font handle the control holds, rather than assuming it is the
    // one passed in.
    HFONT own = c->font;
    ASSERT_TRUE(own);
    DLG_COLOR_ATTR attr = {0x00204060, 0x00FF0000, nullptr};
    DLG_CA_ENTRY ca[] = {{13, &attr}, {0, nullptr}};
    EXPECT_EQ(DLG_SUBCLASS_SETCA(d, ca), 0u);
    EXPECT_EQ(c->back_color, 0x00204060u);
    EXPECT_EQ(c->text_color, 0x00FF0000u);
    EXPECT_EQ(c->font, own);  // a font of 0 keeps the control's font
    EXPECT_EQ(control_record(label), nullptr);
    DeleteObject(font);
}

TEST_F(DlgColors, SkippedEntriesRefusedTablesAndFaults) {
    DLG_CTRL_ENTRY table[] = {{10, 0, nullptr}, {0, 0, nullptr}};
    ASSERT_EQ(DLG_CTRL_INIT(d, table), 0u);
    DLG_COLOR_ATTR attr = {0x00112233, DLG_COLOR_NONE, nullptr};
    // Missing control, low attribute address, a control with neither record
    // nor owner-drawn class: skipped; the walk goes on to the last entry.
    DLG_CA_ENTRY ca[] = {{99, &attr}, {10, reinterpret_cast<const DLG_COLOR_ATTR*>(0x20)}, {12, &attr},
                         {10, &attr}, {0, nullptr}};
    EXPECT_EQ(DLG_SUBCLASS_SETCA(d, ca), 0u);
    EXPECT_EQ(control_record(item(10))->back_color, 0x00112233u);
    EXPECT_EQ(DLG_SUBCLASS_SETCA(d, nullptr), 87u);
    DLG_CA_ENTRY bad[] = {{10, static_cast<const DLG_COLOR_ATTR*>(vztest::unreadable_address())}, {0, nullptr}};
    // A fault while reading an attribute gives 1 here, not the exception code that DLG_CTRL_INIT
    // returns.
    EXPECT_EQ(DLG_SUBCLASS_SETCA(d, bad), 1u);
    EXPECT_EQ(DLG_SUBCLASS_SETCA(d, static_cast<const DLG_CA_ENTRY*>(vztest::unreadable_address())), 1u);
}

// ---- the control helpers --------------------------------------------------------

using DlgHelpers = DialogFixture;

TEST_F(DlgHelpers, NumbersAsText) {
    HWND e = item(10);
    // The extremes check signs and ten-digit values in both directions.
    for (int32_t v : {0, 7, -1, 123456, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(v);
        EXPECT_TRUE(DLG_CTRL_SETINT(e, v));
        // DLG_CTRL_GETINT returns an unsigned value, so it is cast back for a signed comparison.
        EXPECT_EQ(int32_t(DLG_CTRL_GETINT(e)), v);
    }
    static const struct {
        const char* text;
        uint32_t value;
    } reads[] = {{"", 0}, {"-", 0}, {"12abc", 12}, {"abc", 0}, {"-0042", uint32_t(-42)},
                 {"0000000000000012345", 1}};  // only the first 15 characters are read
    for (const auto& c : reads) {
        SCOPED_TRACE(c.text);
        DLG_CTRL_SETTEXT(e, c.text);
        EXPECT_EQ(DLG_CTRL_GETINT(e), c.value);
    }
}

TEST_F(DlgHelpers, EditMessages) {
    HWND e = item(10);
    EXPECT_TRUE(DLG_CTRL_SETTEXT(e, "first\r\nsecond"));
    // "first\r\nsecond" is 5 + 2 + 6 = 13 characters.
    EXPECT_EQ(DLG_CTRL_GETTEXTLEN(e), 13u);
    EXPECT_EQ(DLG_CTRL_LINECOUNT(e), 2u);
    EXPECT_EQ(DLG_CTRL_LINEINDEX(e, 1), 7u);
    DLG_CTRL_SETSEL(e, 0, 5);
    // Replacing the 5 selected characters with "1st" leaves 3 + 2 + 6 = 11 characters.
    DLG_CTRL_REPLACESEL(e, 0, "1st");
    char text[32];
    memset(text, '#', sizeof text);
    // The count returned excludes the terminator.
    EXPECT_EQ(DLG_CTRL_GETTEXT(e, text, sizeof text), 11u);
    EXPECT_STREQ(text, "1st\r\nsecond");
    // A low buffer address returns 0 and nothing is written.
    EXPECT_EQ(DLG_CTRL_GETTEXT(e, reinterpret_cast<char*>(0x100), 10), 0u);
    // A limit of 12 with 11 characters present leaves room for exactly one more.
    DLG_CTRL_SETLIMIT(e, 12);
    DLG_CTRL_SETSEL(e, 11, 11);
    DLG_CTRL_REPLACESEL(e, 1, "xyz");  // only one character fits: "1st\r\nsecondx"
    EXPECT_EQ(DLG_CTRL_GETTEXTLEN(e), 12u);

    // The line buffer's first two bytes carry its capacity; a capacity below
    // 2 has no room for it: nothing is written.
    static const struct {
        uint32_t capacity;
        uint32_t result;
        const char* got;
    } lines[] = {{0, 0, ""}, {1, 0, ""}, {2, 2, "se"}, {6, 6, "second"}, {30, 7, "secondx"}};
    for (const auto& c : lines) {
        SCOPED_TRACE(c.capacity);
        memset(text, '#', sizeof text);
        EXPECT_EQ(DLG_CTRL_GETLINE(e, text, c.capacity, 1), c.result);
        // Only the returned number of bytes is compared.
        EXPECT_EQ(std::string(text, c.result), c.got);
        // Checks the byte at index max(capacity, 2). For capacities 0 and 1 that is index 2, just
        // past the two size bytes.
        EXPECT_EQ(text[c.capacity > 2 ? c.capacity : 2], '#');  // nothing beyond the capacity
    }
}

TEST_F(DlgHelpers, WindowStateImagesAndRedraw) {
    HWND s = item(11);
    // 0 disables and 1 enables. For visibility, any nonzero value such as 2 shows the window.
    DLG_CTRL_ENABLE(s, 0);
    EXPECT_FALSE(IsWindowEnabled(s));
    DLG_CTRL_ENABLE(s, 1);
    EXPECT_TRUE(IsWindowEnabled(s));
    DLG_CTRL_VISIBLE(s, 0);
    EXPECT_FALSE(IsWindowVisible(s));
    DLG_CTRL_VISIBLE(s, 2);
    EXPECT_TRUE(IsWindowVisible(s));

    HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
    // A return of 0 means success. The static then holds the test's bitmap, which is deleted only
    // after the static is destroyed.
    EXPECT_EQ(DLG_CTRL_SETIMAGE(item(14), IMAGE_BITMAP, bitmap), 0u);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(item(14), STM_GETIMAGE, IMAGE_BITMAP, 0)), bitmap);

    UpdateWindow(d);
    // Clears pending paints so only the redraw below is measured.
    for (int id : {10, 11, 12}) repaint_pending(item(id));
    // The walk ends at an entry whose id and flags are both 0, not at id 0 alone.
    const DLG_CTRL_ENTRY table[] = {{10, 0, item(10)}, {0, 1, item(11)}, {0, 0, nullptr}, {12, 0, item(12)}};
    // The entry with id 0 and flags 1 is still drawn. Control 12 comes after the terminator and is
    // not.
    EXPECT_EQ(DLG_CTRL_DRAW_HNDTAB(table), 0u);
    EXPECT_TRUE(repaint_pending(item(10)));
    EXPECT_TRUE(repaint_pending(item(11)));
    EXPECT_FALSE(repaint_pending(item(12)));
    EXPECT_EQ(DLG_CTRL_DRAW_HNDTAB(nullptr), 87u);
    DestroyWindow(item(14));
    DeleteObject(bitmap);
}

// The text of an owner-drawn label, line by line joined with '|'.
std::wstring label_text(HWND label) {
    // The owner-drawn control's structure is at window long 4, as in the colour test.
    ODC_CONTROL* c = reinterpret_cast<ODC_CONTROL*>(GetWindowLongA(label, 4));
    auto& area = vz::odc::text_area(c);
    std::wstring s;
    // A null line array gives an empty string.
    for (uint32_t i = 0; area.lines && i < area.line_count; ++i) {
        uint32_t n = 0;
        const wchar_t* t = vz::odc::line_text(area.lines, area.line_count, i, &n);
        if (i) s += L'|';
        s.append(t, n);
    }
    return s;
}

TEST_F(DlgHelpers, LoadTextFromCountedStrings) {
    HWND label = item(13);
    HWND none = nullptr;
    // The first unit is the count, here 6, and the characters follow. The label ends up showing
    // the five letters.
    static const uint16_t hello[] = {6, 'H', 'e', 'l', 'l', 'o', 0};
    // A count of 0 is skipped even though characters follow it.
    static const uint16_t empty_count[] = {0, 'X', 'Y'};
    const wchar_t* hello_p = reinterpret_cast<const wchar_t*>(hello);
    const wchar_t* zero_p = reinterpret_cast<const wchar_t*>(empty_count);
    const wchar_t* null_p = nullptr;
    // Each entry holds the address of the variable with the window and the address of the variable
    // with the string pointer. Both are read when the call runs.
    const DLG_TEXT_ENTRY first[] = {{&label, &hello_p}, {nullptr, nullptr}};
    EXPECT_EQ(DLG_CTRL_LOADTEXT(first), 0u);
    EXPECT_EQ(label_text(label), L"Hello");
    // A count of 0, a null text variable and a null string are skipped; the
    // label keeps its text.
    const DLG_TEXT_ENTRY skipped[] = {{&label, &zero_p}, {&label, nullptr}, {&label, &null_p}, {&none, nullptr},
                                      {nullptr, &hello_p}};
    EXPECT_EQ(DLG_CTRL_LOADTEXT(skipped), 0u);
    EXPECT_EQ(label_text(label), L"Hello");
    // A null table gives 87. A string that faults on reading gives 0xC0000005.
    EXPECT_EQ(DLG_CTRL_LOADTEXT(nullptr), 87u);
    const wchar_t* unreadable = static_cast<const wchar_t*>(vztest::unreadable_address());
    const DLG_TEXT_ENTRY faulting[] = {{&label, &unreadable}, {nullptr, nullptr}};
    EXPECT_EQ(DLG_CTRL_LOADTEXT(faulting), 0xC0000005u);
}

// ---- leak counts ------------------------------------------------------------------

uint32_t VZ_CALL leak_init(HWND d, UINT, WPARAM, LPARAM) {
    // The tooltip window is normally given by the tooltip call; the record owns it.
    dialog_record(d)->tooltip =
        CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, d, nullptr, nullptr, nullptr);
    // Sets a language id and builds the dialog's fonts, so each cycle creates the objects the
    // record owns.
    DLG_DIALOG_SETLNGID(d, 0x0419);
    DLG_INIT_FONTS(d);
    // A counted caption of 8 units: 7 characters and a terminator.
    static const uint16_t caption[] = {8, 0x041F, 0x0440, 0x0438, 0x0432, 0x0435, 0x0442, '!', 0};
    DLG_DIALOG_SETCAPTION(d, caption);
    DLG_CTRL_ENTRY controls[] = {{10, 0, nullptr}, {11, 0, nullptr}, {12, 0, nullptr}, {0, 0, nullptr}};
    DLG_CTRL_INIT(d, controls);
    static const DLG_COLOR_ATTR colors = {0x00204080, DLG_SYSCOLOR(COLOR_WINDOWTEXT), nullptr};
    // Controls 10 and 11 are subclassed, so they get brushes. Control 13 is owner-drawn and takes
    // the colours into its own structure.
    static const DLG_CA_ENTRY ca[] = {{10, &colors}, {11, &colors}, {13, &colors}, {0, nullptr}};
    DLG_SUBCLASS_SETCA(d, ca);
    return 0;
}

// Each cycle creates everything the engine owns: tooltip, fonts, caption, records, colour brushes
// and a frame paint. It then destroys the dialog and pumps messages, so per-cycle leaks would add
// up to about 1000.
TEST(DlgLeaks, ThousandDialogsLeaveTheCountsWhereTheyWere) {
    const DLG_MSG_ENTRY table[] = {{WM_INITDIALOG, 0, leak_init}, {0, 0, nullptr}};
    auto cycle = [&] {
        HWND d = make_dialog(kControls, table);
        ASSERT_TRUE(d);
        HDC dc = GetDC(d);
        for (int id : {10, 11}) {
            // The edit is sent the edit colour message and the static the static one.
            UINT message = id == 10 ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
            SendMessageA(d, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(GetDlgItem(d, id)));
        }
        ReleaseDC(d, dc);
        // A region of 1 makes WM_NCPAINT repaint the whole frame.
        SendMessageA(d, WM_NCPAINT, 1, 0);
        DestroyWindow(d);
        // Pumping finishes destruction work posted to the queue before the next cycle or count.
        pump();
    };
    for (int i = 0; i < 20; ++i) cycle();  // caches and first-use allocations settle
    uint32_t gdi = vztest::gdi_object_count(), user = user_object_count(), handles = vztest::handle_count();
    for (int i = 0; i < 1000; ++i) cycle();
    // A slack of 5 absorbs unrelated fluctuation; a leak per cycle would be far larger.
    EXPECT_LE(vztest::gdi_object_count(), gdi + 5);
    EXPECT_LE(user_object_count(), user + 5);
    EXPECT_LE(vztest::handle_count(), handles + 5);
}

}  // namespace
