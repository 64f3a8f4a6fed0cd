// Tooltip helpers, asked back through the tooltip's own messages, and the
// tooltip a dialog record owns; leak counts over many tooltips and toolbars.
#include <string>

#include "dlgbars_support.h"

using namespace bartest;

namespace {

// One tool as TTM_ENUMTOOLSW reports it, with the text copied out of the enumeration buffer.
struct Tool {
    UINT flags = 0;
    HWND window = nullptr;
    UINT_PTR id = 0;
    RECT rect = {};
    std::wstring text;
};

// Walks the tools by index up to the tool count. Indexes the tooltip refuses are skipped, so the
// list can be shorter than the count. The tests read the order as the order in which tools were
// added.
std::vector<Tool> tools(HWND tooltip) {
    std::vector<Tool> all;
    const int n = int(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t buffer[128] = {};
        TTTOOLINFOW t = {};
        t.cbSize = sizeof t;
        t.lpszText = buffer;
        if (!SendMessageW(tooltip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&t))) continue;
        all.push_back({t.uFlags, t.hwnd, t.uId, t.rect, buffer});
    }
    return all;
}

// A dialog with three controls: ids 11, 12 and 13.
HWND three_controls() {
    // Controls 11, 12 and 13 are a push button, an edit and a static, which the tooltip tests
    // refer to by id.
    return make_dialog({{"BUTTON", BS_PUSHBUTTON, 11, 4, 4, 40, 14},
                        {"EDIT", WS_BORDER, 12, 50, 4, 60, 14},
                        {"STATIC", 0, 13, 4, 24, 60, 14}});
}

}  // namespace

TEST(Tooltip, CreateOwnsTheTipAndBoundsItsWidth) {
    HWND owner = parent_window();
    // The tooltip must be owned by `owner`, share its instance and have a maximum tip width equal
    // to the owner window's width.
    HWND tip = DLG_TOOLTIP_CREATE(owner);
    ASSERT_NE(tip, nullptr);
    char cls[64] = {};
    GetClassNameA(tip, cls, sizeof cls);
    EXPECT_STREQ(cls, "tooltips_class32");
    EXPECT_EQ(GetWindow(tip, GW_OWNER), owner);
    EXPECT_EQ(GetWindowLongPtrW(tip, GWLP_HINSTANCE), GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    RECT r = {};
    GetWindowRect(owner, &r);
    EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), r.right - r.left);
    DestroyWindow(tip);

    EXPECT_EQ(DLG_TOOLTIP_CREATE(nullptr), nullptr);
    // Once destroyed, the old handle is no longer a window, and creation refuses it as an owner.
    EXPECT_EQ(DLG_TOOLTIP_CREATE(tip), nullptr);  // no longer a window
}

TEST(Tooltip, AddWithAndWithoutRectangle) {
    HWND dialog = three_controls();
    HWND tip = DLG_TOOLTIP_CREATE(dialog);
    HWND button = GetDlgItem(dialog, 11);
    const RECT area = {5, 6, 70, 40};
    // Without a rectangle, the id is the control's handle and the tool is TTF_IDISHWND. With a
    // rectangle, the id is a plain number over that area of the dialog.
    EXPECT_NE(DLG_TOOLTIP_ADD(tip, dialog, reinterpret_cast<uintptr_t>(button), nullptr, L"Press"), 0u);
    EXPECT_NE(DLG_TOOLTIP_ADD(tip, dialog, 77, &area, L"Area"), 0u);
    // The callback marker is taken as text; the tool is added but its text is not checked.
    EXPECT_NE(DLG_TOOLTIP_ADD(tip, dialog, 78, &area, LPSTR_TEXTCALLBACKW), 0u);
    // A low rectangle or low text is refused with 0, and an unreadable rectangle gives VZ_E_FAULT.
    // None of these adds a tool, hence the count of 3.
    EXPECT_EQ(DLG_TOOLTIP_ADD(tip, dialog, 79, reinterpret_cast<const RECT*>(0x30), L"x"), 0u);
    EXPECT_EQ(DLG_TOOLTIP_ADD(tip, dialog, 79, nullptr, reinterpret_cast<const wchar_t*>(0x30)), 0u);
    EXPECT_EQ(DLG_TOOLTIP_ADD(tip, dialog, 79, static_cast<const RECT*>(vztest::unreadable_address()), L"x"),
              VZ_E_FAULT);

    const std::vector<Tool> all = tools(tip);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].flags & TTF_IDISHWND, UINT(TTF_IDISHWND));
    EXPECT_EQ(all[0].window, dialog);
    EXPECT_EQ(all[0].id, reinterpret_cast<UINT_PTR>(button));
    EXPECT_EQ(all[0].text, L"Press");
    EXPECT_EQ(all[1].flags & TTF_IDISHWND, 0u);
    EXPECT_EQ(all[1].id, 77u);
    EXPECT_TRUE(EqualRect(&all[1].rect, &area));
    EXPECT_EQ(all[1].text, L"Area");
    DestroyWindow(dialog);
    EXPECT_FALSE(IsWindow(tip));  // owned: gone with its owner
}

TEST(Tooltip, LoadAddsTheTableAndStopsAtAMissingControl) {
    HWND dialog = three_controls();
    HWND tip = DLG_TOOLTIP_CREATE(dialog);
    const std::vector<uint16_t> a = counted(L"Push me"), b = counted(L"Type here"), c = counted(L"Never");
    const uint16_t* pa = a.data();
    const uint16_t* pb = b.data();
    const uint16_t* pc = c.data();
    const uint16_t* none = nullptr;
    const RECT area = {0, 40, 100, 60};
    const DLG_TIP_ENTRY table[] = {
        {11, nullptr, &pa}, {12, &area, &pb}, {13, nullptr, &none}, {99, nullptr, &pc}, {11, &area, &pc}, {0, 0, 0}};
    EXPECT_EQ(DLG_TOOLTIP_LOAD(tip, dialog, table), VZ_E_PARAM);

    const std::vector<Tool> all = tools(tip);
    ASSERT_EQ(all.size(), 3u);  // the tools before the missing control stay
    EXPECT_EQ(all[0].id, reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, 11)));
    EXPECT_EQ(all[0].text, L"Push me");
    EXPECT_EQ(all[1].id, 12u);
    EXPECT_EQ(all[1].window, dialog);
    EXPECT_TRUE(EqualRect(&all[1].rect, &area));
    EXPECT_EQ(all[1].text, L"Type here");
    EXPECT_EQ(all[2].id, reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, 13)));
    EXPECT_EQ(all[2].text, L"");
    RECT margin = {};
    SendMessageW(tip, TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    // Loading also sets a 2-pixel margin on each side.
    EXPECT_EQ(margin.left, 2);
    EXPECT_EQ(margin.top, 2);
    EXPECT_EQ(margin.right, 2);
    EXPECT_EQ(margin.bottom, 2);

    const DLG_TIP_ENTRY good[] = {{13, nullptr, &pa}, {0, 0, 0}};
    // Null arguments and a low text pointer give VZ_E_PARAM, and an unreadable table gives
    // VZ_E_FAULT. None of these adds a tool.
    EXPECT_EQ(DLG_TOOLTIP_LOAD(nullptr, dialog, good), VZ_E_PARAM);
    EXPECT_EQ(DLG_TOOLTIP_LOAD(tip, nullptr, good), VZ_E_PARAM);
    EXPECT_EQ(DLG_TOOLTIP_LOAD(tip, dialog, nullptr), VZ_E_PARAM);
    const uint16_t* const* low = reinterpret_cast<const uint16_t* const*>(0x44);
    const DLG_TIP_ENTRY bad_text[] = {{13, nullptr, low}, {0, 0, 0}};
    EXPECT_EQ(DLG_TOOLTIP_LOAD(tip, dialog, bad_text), VZ_E_PARAM);
    EXPECT_EQ(DLG_TOOLTIP_LOAD(tip, dialog, static_cast<const DLG_TIP_ENTRY*>(vztest::unreadable_address())),
              VZ_E_FAULT);
    EXPECT_EQ(tools(tip).size(), 3u);
    DestroyWindow(dialog);
}

TEST(Tooltip, TextColourAndDelayRoundTrip) {
    HWND dialog = three_controls();
    HWND tip = DLG_TOOLTIP_CREATE(dialog);
    HWND edit = GetDlgItem(dialog, 12);
    const uintptr_t id = reinterpret_cast<uintptr_t>(edit);
    DLG_TOOLTIP_ADD(tip, dialog, id, nullptr, L"first");
    const std::vector<uint16_t> second = counted(L"second text");
    // The new text is a counted string. Reading it back into a '#'-filled buffer must give a
    // terminated copy.
    DLG_TOOLTIP_SETTEXT(dialog, tip, id, second.data());
    wchar_t buffer[80];
    for (auto& ch : buffer) ch = L'#';
    DLG_TOOLTIP_GETTEXT(dialog, tip, id, buffer);
    EXPECT_STREQ(buffer, L"second text");
    // A null text or a null buffer is refused with 0.
    EXPECT_EQ(DLG_TOOLTIP_SETTEXT(dialog, tip, id, nullptr), 0u);
    EXPECT_EQ(DLG_TOOLTIP_GETTEXT(dialog, tip, id, nullptr), 0u);
    EXPECT_EQ(DLG_TOOLTIP_SETTEXT(dialog, tip, id, static_cast<const uint16_t*>(vztest::unreadable_address())),
              VZ_E_FAULT);

    // The second argument picks the colour: 1 sets the background and 0 sets the text colour, as
    // the readback shows.
    DLG_TOOLTIP_SETCOLOR(tip, 1, RGB(1, 2, 3));
    DLG_TOOLTIP_SETCOLOR(tip, 0, RGB(200, 100, 50));
    EXPECT_EQ(COLORREF(SendMessageW(tip, TTM_GETTIPBKCOLOR, 0, 0)), RGB(1, 2, 3));
    EXPECT_EQ(COLORREF(SendMessageW(tip, TTM_GETTIPTEXTCOLOR, 0, 0)), RGB(200, 100, 50));

    static const struct {
        uint32_t which;
        int32_t time;
    } delays[] = {{TTDT_INITIAL, 250}, {TTDT_AUTOPOP, 7000}, {TTDT_RESHOW, 40}};
    for (const auto& d : delays) {
        // The TTDT_ codes are passed straight through, so each delay reads back under the same
        // code.
        DLG_TOOLTIP_SETTIMER(tip, d.which, d.time);
        EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, d.which, 0), d.time) << d.which;
    }
    // The enable calls are checked only for running; nothing is read back.
    DLG_TOOLTIP_ENABLE(tip, 0);
    DLG_TOOLTIP_ENABLE(tip, 1);
    DestroyWindow(dialog);
}

TEST(Tooltip, DialogRecordOwnsItsTooltip) {
    HWND dialog = three_controls();
    const std::vector<uint16_t> a = counted(L"Push me");
    const uint16_t* pa = a.data();
    const DLG_TIP_ENTRY table[] = {{11, nullptr, &pa}, {0, 0, 0}};

    // Without a record the tooltip is still made, owned by the dialog window.
    HWND loose = DLG_DIALOG_SETTOOLTIP(dialog, nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(GetWindow(loose, GW_OWNER), dialog);
    DestroyWindow(loose);

    DLG_RECORD record = {};
    SetPropA(dialog, DLG_PROP_NAME, &record);
    // With a record, the record keeps the tooltip and the table's tools are loaded into it.
    HWND first = DLG_DIALOG_SETTOOLTIP(dialog, table);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(record.tooltip, first);
    ASSERT_EQ(tools(first).size(), 1u);
    EXPECT_EQ(tools(first)[0].text, L"Push me");

    // A second tooltip replaces the first, which the record owned.
    HWND second = DLG_DIALOG_SETTOOLTIP(dialog, nullptr);
    EXPECT_EQ(record.tooltip, second);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(SendMessageW(second, TTM_GETTOOLCOUNT, 0, 0), 0);
    RemovePropA(dialog, DLG_PROP_NAME);
    DestroyWindow(dialog);
    // The record's tooltip is owned by the dialog and goes with it.
    EXPECT_FALSE(IsWindow(second));
}

// ---- leak counts ------------------------------------------------------------------

TEST(BarsLeaks, ThousandTooltipsAndToolbars) {
    HWND dialog = three_controls();
    const std::vector<uint16_t> a = counted(L"Push me");
    const uint16_t* pa = a.data();
    // Both entries have no rectangle and use the same counted string.
    const DLG_TIP_ENTRY table[] = {{11, nullptr, &pa}, {12, nullptr, &pa}, {0, 0, 0}};
    DLG_RECORD record = {};
    SetPropA(dialog, DLG_PROP_NAME, &record);
    pump();

    // One cycle creates, loads, retexts and destroys a loose tooltip, replaces the record's
    // tooltip, and builds and destroys a toolbar with tip text. The record always ends a cycle
    // holding exactly one tooltip, so window counts can match.
    auto cycle = [&](int i) {
        HWND tip = DLG_TOOLTIP_CREATE(dialog);
        DLG_TOOLTIP_LOAD(tip, dialog, table);
        DLG_TOOLTIP_SETTEXT(dialog, tip, reinterpret_cast<uintptr_t>(GetDlgItem(dialog, 11)), a.data());
        DestroyWindow(tip);
        DLG_DIALOG_SETTOOLTIP(dialog, table);  // each replaces the one before

        HWND bar = make(TOOLBARCLASSNAMEW, TBSTYLE_TOOLTIPS, 200, 30, dialog, 50);
        DLG_TBAR_INIT(bar, 16, 16);
        TBBUTTON b[2] = {};
        // Command ids cycle through 300..304.
        b[0].idCommand = 300 + i % 5;
        b[0].fsState = TBSTATE_ENABLED;
        b[0].dwData = reinterpret_cast<DWORD_PTR>(a.data());
        // An image of -1 is the end record for the tip loader; only b[0] is added.
        b[1].iBitmap = -1;
        DLG_TBAR_ADDBUTTONS(bar, 1, b);
        DLG_TBAR_LOADTIPTEXT(bar, DLG_TBAR_GETTOOLTIPS(bar), b);
        DestroyWindow(bar);
    };
    // Counts are taken only after the warm-up and a pump, so one-time allocations and pending
    // destruction are not counted as leaks.
    for (int i = 0; i < 20; ++i) cycle(i);  // warm up the classes and caches
    pump();
    const uint32_t gdi = vztest::gdi_object_count(), handles = vztest::handle_count(),
                   windows = thread_windows();
    for (int i = 0; i < 1000; ++i) cycle(i);
    pump();
    // After 1000 more cycles, GDI objects, handles and this thread's windows must match the counts
    // exactly.
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
    EXPECT_EQ(vztest::handle_count(), handles);
    EXPECT_EQ(thread_windows(), windows);
    RemovePropA(dialog, DLG_PROP_NAME);
    DestroyWindow(dialog);
}
