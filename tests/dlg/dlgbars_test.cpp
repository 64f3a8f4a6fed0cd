// Status bar and toolbar helpers, asked back through the controls' own
// messages; the toolbar's tip requests; the status bar's image parts as pixels.
#include <string>

#include "dlgbars_support.h"

using namespace bartest;

namespace {

// Both character formats of a control: the helpers must pick the message form.
const uint32_t kFormats[] = {0, 1};

// Reads a part's text back through the wide message whatever the bar's current format, so both
// format passes are checked the same way. The low word of the length answer is the character
// count; the high word carries the part's drawing type.
std::wstring part_text(HWND bar, int part) {
    wchar_t buffer[128] = {};
    const LRESULT r = SendMessageW(bar, SB_GETTEXTLENGTHW, part, 0);
    // 127 characters plus the terminator fill the 128-slot buffer, so any longer text is reported
    // instead of being read into it.
    if (LOWORD(r) >= 127) return L"(too long)";
    SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// A text in the form the bar takes: 8-bit texts are kept beside the wide ones.
struct Texts {
    const char* narrow;
    const wchar_t* wide;
    // A non-zero format picks the wide text, zero the 8-bit one, so one loop body feeds the bar in
    // whichever format it was just switched to.
    const void* in(uint32_t wide_format) const {
        return wide_format ? static_cast<const void*>(wide) : static_cast<const void*>(narrow);
    }
};

// Each test gets a fresh bar under the shared parent window. SBARS_TOOLTIPS is needed so that the
// bar keeps part tips for SB_GETTIPTEXTW to read back.
class StatusBar : public testing::Test {
protected:
    void SetUp() override { bar = make(STATUSCLASSNAMEW, SBARS_TOOLTIPS | CCS_BOTTOM); }
    void TearDown() override { DestroyWindow(bar); }
    HWND bar = nullptr;
};

}  // namespace

TEST_F(StatusBar, InitTablesSetTextsAndIconsPerPart) {
    const Texts ready = {"Ready", L"Ready"}, lines = {"Lines", L"Lines"};
    HICON icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_INFORMATION));
    for (uint32_t wide : kFormats) {
        SCOPED_TRACE(wide);
        // The format is set before the set-up call, because the helper must choose the A or W
        // message form from the bar's current format.
        DLG_STSBAR_UNICODE(bar, wide);
        ASSERT_EQ(SendMessageW(bar, CCM_GETUNICODEFORMAT, 0, 0) != 0, wide != 0);
        // Setting the same format again returns the one set just above, which is `wide`.
        EXPECT_EQ(DLG_STSBAR_UNICODE(bar, wide), wide);  // the previous format comes back

        // Right edges in pixels; -1 makes the last part run to the end of the bar, giving three
        // parts.
        const int32_t edges[] = {60, 120, -1};
        // A null text leaves part 1 empty (read back as an empty string), and the (void*)-1 entry
        // ends the table.
        const void* texts[] = {ready.in(wide), nullptr, lines.in(wide), reinterpret_cast<const void*>(-1)};
        // A null entry gives part 0 no icon, part 1 gets `icon`, and -1 ends the table.
        const HICON* icons[] = {nullptr, &icon, reinterpret_cast<const HICON*>(-1)};
        DLG_STSBAR_INIT(bar, 3, edges, texts, icons);

        int32_t got[4] = {};
        // SB_GETPARTS answers with the part count. got[2] holds the -1 edge and is not checked.
        ASSERT_EQ(SendMessageW(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(got)), 3);
        EXPECT_EQ(got[0], 60);
        EXPECT_EQ(got[1], 120);
        EXPECT_EQ(part_text(bar, 0), L"Ready");
        EXPECT_EQ(part_text(bar, 1), L"");
        EXPECT_EQ(part_text(bar, 2), L"Lines");
        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(bar, SB_GETICON, 0, 0)), nullptr);
        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(bar, SB_GETICON, 1, 0)), icon);
        // Part 1's icon is cleared before the next format's pass, so the icon check in that pass
        // can only succeed if that pass's set-up call sets the icon again.
        SendMessageW(bar, SB_SETICON, 1, 0);
    }
}

TEST_F(StatusBar, InitStopsAtTheFirstPartTheBarRefusesAndSkipsRefusedTables) {
    const int32_t two[] = {80, -1};
    const void* texts[] = {L"a", L"b", L"c", L"d", reinterpret_cast<const void*>(-1)};
    DLG_STSBAR_UNICODE(bar, 1);
    // Four texts for a two-part bar: the set-up stops after "b", and the part count stays 2.
    DLG_STSBAR_INIT(bar, 2, two, texts, nullptr);
    EXPECT_EQ(part_text(bar, 0), L"a");
    EXPECT_EQ(part_text(bar, 1), L"b");
    // A zero count with no buffer only asks for the number of parts.
    EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 0, 0), 2);

    // Refused tables: no parts are set from a low edge table; low text and
    // icon tables are passed over.
    DLG_STSBAR_INIT(bar, 3, reinterpret_cast<const int32_t*>(0x20), texts, nullptr);
    // The edge table at 0x20 is refused, so the bar keeps its two parts.
    EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 0, 0), 2);
    const int32_t three[] = {50, 100, -1};
    DLG_STSBAR_INIT(bar, 3, three, reinterpret_cast<const void* const*>(0x40),
                    reinterpret_cast<const HICON* const*>(0x40));
    // The parts come from `three`, while the low text and icon tables are passed over. Part 0
    // keeps "a" from the first set-up because the text table at 0x40 wrote nothing.
    EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 0, 0), 3);
    EXPECT_EQ(part_text(bar, 0), L"a");
    // A table that faults ends the set-up, not the program.
    DLG_STSBAR_INIT(bar, 3, three, static_cast<const void* const*>(vztest::unreadable_address()), nullptr);
}

TEST_F(StatusBar, SetTextAndTipTakeTheBarsCharacterFormat) {
    const int32_t edges[] = {100, -1};
    // Two parts, with the second running to the bar's end.
    SendMessageW(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    // The wide form of the tip helper takes a counted string; the 8-bit form takes plain text.
    const std::vector<uint16_t> tip = counted(L"Lines counted");
    for (uint32_t wide : kFormats) {
        SCOPED_TRACE(wide);
        DLG_STSBAR_UNICODE(bar, wide);
        const Texts ready = {"Ready", L"Ready"};
        // A non-zero return means the part took the text.
        EXPECT_NE(DLG_STSBAR_SETTEXT(bar, 1, ready.in(wide)), 0u);
        EXPECT_EQ(part_text(bar, 1), L"Ready");
        // A null text is accepted and clears the part.
        EXPECT_NE(DLG_STSBAR_SETTEXT(bar, 1, nullptr), 0u);
        EXPECT_EQ(part_text(bar, 1), L"");

        // The tip: a counted string for a wide bar, 8-bit text for an 8-bit one.
        const void* given = wide ? static_cast<const void*>(tip.data()) : static_cast<const void*>("Lines counted");
        DLG_STSBAR_SETTIP(bar, 0, given);
        wchar_t got[64] = {};
        // The low word of wParam is the part and the high word is the buffer size in characters.
        SendMessageW(bar, SB_GETTIPTEXTW, MAKEWPARAM(0, 64), reinterpret_cast<LPARAM>(got));
        EXPECT_STREQ(got, L"Lines counted");
    }
    // A low text pointer is refused with 0, and so is a null tip. A pointer that faults when read
    // gives VZ_E_FAULT instead, so quiet refusals and faults are told apart.
    EXPECT_EQ(DLG_STSBAR_SETTEXT(bar, 0, reinterpret_cast<const void*>(0x30)), 0u);
    EXPECT_EQ(DLG_STSBAR_SETTIP(bar, 0, nullptr), 0u);
    EXPECT_EQ(DLG_STSBAR_SETTEXT(bar, 0, vztest::unreadable_address()), VZ_E_FAULT);
}

// Each output must equal its own width mapped alone through the dialog's font, not a running sum.
// The 40 and 100 unit widths therefore give growing values.
TEST_F(StatusBar, CalcMapsDialogUnitsAndLeavesCountZeroAlone) {
    HWND dialog = make_dialog();
    const uint16_t widths[] = {40, 100, 1};
    // The -7 sentinels show that only `count` entries are written; out[3] must stay -7.
    int32_t out[4] = {-7, -7, -7, -7};
    const int32_t last = DLG_STSBAR_CALC(dialog, widths, out, 3);
    for (int i = 0; i < 3; ++i) {
        RECT r = {0, 0, widths[i], 0};
        MapDialogRect(dialog, &r);
        EXPECT_EQ(out[i], r.right) << i;
    }
    EXPECT_EQ(last, out[2]);
    EXPECT_GT(out[1], out[0]);
    EXPECT_EQ(out[3], -7);

    int32_t untouched = -7;
    // A zero count returns 0 and writes nothing.
    EXPECT_EQ(DLG_STSBAR_CALC(dialog, widths, &untouched, 0), 0);
    EXPECT_EQ(untouched, -7);
    // A low output pointer is refused with 0.
    EXPECT_EQ(DLG_STSBAR_CALC(dialog, widths, reinterpret_cast<int32_t*>(0x100), 1), 0);
    DestroyWindow(dialog);
}

TEST_F(StatusBar, IconSetsAndClears) {
    const int32_t edges[] = {100, -1};
    SendMessageW(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    HICON icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_WARNING));
    // A non-zero return means the part took the icon; setting a null icon afterwards clears it.
    EXPECT_NE(DLG_STSBAR_SETICON(bar, 1, icon), 0u);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(bar, SB_GETICON, 1, 0)), icon);
    DLG_STSBAR_SETICON(bar, 1, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(bar, SB_GETICON, 1, 0)), nullptr);
}

// ---- image parts as pixels -------------------------------------------------------

namespace {

// Colours are in the 0x00RRGGBB form that Capture::at returns. solid_bitmap takes 0xAARRGGBB, so
// 0xFFFF0000 shows up as kRed.
const uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

// Where the cell landed: the box of red pixels in the capture, or empty.
RECT red_box(const Capture& c) {
    // The box starts inverted, with left = width and right = -1, so any red pixel shrinks it. A
    // right of -1 after the scan means no red pixel was found.
    RECT box = {c.width, c.height, -1, -1};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.at(x, y) == kRed) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                // Right and bottom are exclusive, hence x + 1 and y + 1.
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

// Builds the draw record an owner-drawn status part would get: the capture's DC as the target, the
// part rectangle, and the cell pointer in itemData, where DLG_STSBAR_DRAWBMP reads it.
DRAWITEMSTRUCT item_in(const Capture& c, RECT r, const IMG_CELL* cell) {
    DRAWITEMSTRUCT d = {};
    d.CtlType = 0;
    d.hDC = c.dc;
    d.rcItem = r;
    d.itemData = reinterpret_cast<ULONG_PTR>(cell);
    return d;
}

}  // namespace

TEST(StatusBarImage, DrawBmpCentresSmallCellsAndFitsLargeOnes) {
    HBITMAP red16 = solid_bitmap(16, 16, 0xFFFF0000);
    // Covers the whole 16 x 16 red bitmap.
    IMG_CELL cell = {red16, 0, 0, 16, 16};
    static const struct {
        RECT part;
        RECT expected;
    } cases[] = {
        {{0, 0, 100, 20}, {42, 2, 58, 18}},    // 16 x 16 in 100 x 20: offsets 42 and 2
        {{10, 5, 110, 25}, {52, 7, 68, 23}},   // the part's origin counts
        {{0, 0, 17, 16}, {0, 0, 16, 16}},      // one spare pixel: no shift
        {{20, 0, 28, 12}, {20, 0, 28, 12}},    // larger than the part: fitted into it
    };
    // Case 1: (100 - 16) / 2 = 42 and (20 - 16) / 2 = 2, giving 42..58 by 2..18. Case 2 adds the
    // origin: 10 + 42 = 52 and 5 + 2 = 7. Case 3: (17 - 16) / 2 = 0 in integer division. Case 4:
    // an 8 x 12 part is smaller than the cell, so the cell is scaled to fill it exactly.
    for (const auto& k : cases) {
        // Gives each case its own trace key; for example, the second case shows 10110.
        SCOPED_TRACE(k.part.left * 1000 + k.part.right);
        // A fresh white capture for each case, so red_box sees only this draw.
        Capture c(120, 30, kWhite);
        DRAWITEMSTRUCT d = item_in(c, k.part, &cell);
        DLG_STSBAR_DRAWBMP(&d);
        // GDI may batch drawing calls; flushing first makes the DIB bits hold the drawing before
        // they are read directly.
        GdiFlush();
        const RECT got = red_box(c);
        EXPECT_EQ(got.left, k.expected.left);
        EXPECT_EQ(got.top, k.expected.top);
        EXPECT_EQ(got.right, k.expected.right);
        EXPECT_EQ(got.bottom, k.expected.bottom);
    }
    Capture c(20, 20, kWhite);
    DRAWITEMSTRUCT none = item_in(c, {0, 0, 20, 20}, nullptr);
    // With no cell the helper returns 0 and draws nothing. A null record or a low cell pointer
    // gives VZ_E_PARAM, and an unreadable cell gives VZ_E_FAULT.
    EXPECT_EQ(DLG_STSBAR_DRAWBMP(&none), 0u);
    EXPECT_EQ(DLG_STSBAR_DRAWBMP(nullptr), VZ_E_PARAM);
    DRAWITEMSTRUCT low = item_in(c, {0, 0, 20, 20}, reinterpret_cast<const IMG_CELL*>(0x50));
    EXPECT_EQ(DLG_STSBAR_DRAWBMP(&low), VZ_E_PARAM);
    DRAWITEMSTRUCT faulting = item_in(c, {0, 0, 20, 20}, static_cast<const IMG_CELL*>(vztest::unreadable_address()));
    EXPECT_EQ(DLG_STSBAR_DRAWBMP(&faulting), VZ_E_FAULT);
    // All four refused calls drew into the same capture, so it must still have no red pixel.
    EXPECT_EQ(red_box(c).right, -1);  // nothing drawn by the refused calls
    DeleteObject(red16);
}

TEST(StatusBarImage, OwnerDrawnPartShowsTheCellThroughTheParent) {
    HWND bar = make(STATUSCLASSNAMEW, CCS_BOTTOM);
    const int32_t edges[] = {100, 220, -1};
    SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    HBITMAP blue = solid_bitmap(12, 10, 0xFF0000FF);
    HBITMAP red = solid_bitmap(16, 16, 0xFFFF0000);
    IMG_CELL cells[2] = {{blue, 0, 0, 12, 10}, {red, 0, 0, 16, 16}};
    // A non-zero return for part 1; a null cell for part 2 is refused with 0.
    EXPECT_NE(DLG_STSBAR_SETBMP(bar, 1, &cells[1]), 0u);
    EXPECT_EQ(DLG_STSBAR_SETBMP(bar, 2, nullptr), 0u);
    // The part is owner-drawn and the cell is its data.
    const LRESULT kind = SendMessageW(bar, SB_GETTEXTLENGTHW, 1, 0);
    // The high word of the length answer is the drawing type; SBT_OWNERDRAW there shows the helper
    // made the part owner-drawn.
    EXPECT_EQ(HIWORD(kind) & SBT_OWNERDRAW, SBT_OWNERDRAW);
    // For an owner-drawn part, SB_GETTEXT answers with the part's data value instead of copying
    // text, so the cell pointer must come back.
    EXPECT_EQ(SendMessageA(bar, SB_GETTEXTA, 1, 0), reinterpret_cast<LRESULT>(&cells[1]));
    // Drawing flags given with the part stay.
    DLG_STSBAR_SETBMP(bar, 0 | SBT_POPOUT, &cells[0]);
    EXPECT_EQ(HIWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, 0, 0)) & (SBT_OWNERDRAW | SBT_POPOUT),
              SBT_OWNERDRAW | SBT_POPOUT);

    // Printing the bar sends WM_DRAWITEM for its owner-drawn parts to the parent, whose hook
    // passes the record to the draw helper. A lambda with no captures converts to the DrawHook
    // pointer.
    set_hooks(nullptr, [](const DRAWITEMSTRUCT* d) { DLG_STSBAR_DRAWBMP(d); });
    RECT part = {}, client = {};
    // The part rectangle is in the bar's client coordinates, and the capture matches the client
    // area, so both compare directly.
    SendMessageW(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part));
    GetClientRect(bar, &client);
    Capture c(client.right, client.bottom, kWhite);
    // Parts 0 and 1 are both drawn, but part 0's cell is blue, so the red box can only be part 1's
    // 16 x 16 cell.
    c.print(bar);
    // The hooks are cleared so later drawing does not go through this lambda.
    set_hooks(nullptr, nullptr);

    // The status bar hands the part's inner rectangle; the cell sits centred in it.
    const RECT got = red_box(c);
    ASSERT_GT(got.right, 0) << "no image drawn";
    EXPECT_EQ(got.right - got.left, 16);
    EXPECT_EQ(got.bottom - got.top, 16);
    EXPECT_GE(got.left, part.left);
    EXPECT_LE(got.right, part.right);
    // The bar hands an inner rectangle inset by its own borders, so centring is checked within 4
    // pixels on each axis rather than exactly.
    EXPECT_LE(std::abs((got.left - part.left) - (part.right - got.right)), 4);
    EXPECT_LE(std::abs((got.top - part.top) - (part.bottom - got.bottom)), 4);
    DestroyWindow(bar);
    DeleteObject(red);
    DeleteObject(blue);
}

// ---- toolbar ------------------------------------------------------------------------

namespace {

class Toolbar : public testing::Test {
protected:
    void SetUp() override {
        // TBSTYLE_TOOLTIPS gives the bar a tooltip window for the tooltip and tip-text helpers to
        // work on.
        bar = make(TOOLBARCLASSNAMEW, TBSTYLE_TOOLTIPS | TBSTYLE_FLAT | CCS_TOP, 300, 30);
    }
    void TearDown() override { DestroyWindow(bar); }
    HWND bar = nullptr;
};

// An enabled button with an image index, a command id and, in dwData, the tip data the tip loader
// reads. Separators pass BTNS_SEP and command 0.
TBBUTTON button(int image, int command, const void* data = nullptr, BYTE style = BTNS_BUTTON) {
    TBBUTTON b = {};
    b.iBitmap = image;
    b.idCommand = command;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = style;
    b.dwData = reinterpret_cast<DWORD_PTR>(data);
    return b;
}

// Asks the tooltip for the text of the tool keyed by (window, id). wParam 128 is the buffer size
// in characters, and the zeroed buffer gives an empty string when nothing is copied.
std::wstring tool_text(HWND tooltip, HWND window, UINT_PTR id) {
    wchar_t buffer[128] = {};
    TTTOOLINFOW t = {};
    t.cbSize = sizeof t;
    t.hwnd = window;
    t.uId = id;
    t.lpszText = buffer;
    SendMessageW(tooltip, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&t));
    return buffer;
}

}  // namespace

TEST_F(Toolbar, InitAddEnableAndImageLists) {
    DLG_TBAR_INIT(bar, 24, 24);
    // Four records, one of them a separator; all of them count as buttons.
    const TBBUTTON buttons[] = {button(0, 101), button(1, 102), button(0, 0, nullptr, BTNS_SEP), button(2, 103)};
    EXPECT_NE(DLG_TBAR_ADDBUTTONS(bar, 4, buttons), 0u);
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 4);
    // The buttons hold the 24-pixel images and are at most 24 + 4 wide.
    RECT r = {};
    SendMessageW(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    // 24-pixel images and a button at most 24 + 4 wide.
    EXPECT_LE(r.right - r.left, 28);
    EXPECT_GE(r.right - r.left, 24);
    EXPECT_GE(r.bottom - r.top, 24);

    // 0 disables command 102 and leaves 101 enabled; 1 enables it again.
    EXPECT_NE(DLG_TBAR_ENABLE(bar, 102, 0), 0u);
    EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONENABLED, 102, 0), 0);
    EXPECT_NE(SendMessageW(bar, TB_ISBUTTONENABLED, 101, 0), 0);
    DLG_TBAR_ENABLE(bar, 102, 1);
    EXPECT_NE(SendMessageW(bar, TB_ISBUTTONENABLED, 102, 0), 0);

    HWND tips = DLG_TBAR_GETTOOLTIPS(bar);
    EXPECT_NE(tips, nullptr);
    // The helper returns the same tooltip window the bar reports itself.
    EXPECT_EQ(tips, reinterpret_cast<HWND>(SendMessageW(bar, TB_GETTOOLTIPS, 0, 0)));

    HIMAGELIST list = ImageList_Create(24, 24, ILC_COLOR32, 4, 0);
    // The set helper returns the previous list: none before, then `list` when it is detached with
    // null. Detaching it first means the bar holds no list when it is destroyed.
    EXPECT_EQ(DLG_TBAR_SETIMAGELIST(bar, list), nullptr);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(bar, TB_GETIMAGELIST, 0, 0)), list);
    EXPECT_EQ(DLG_TBAR_SETIMAGELIST(bar, nullptr), list);  // the previous list comes back
    ImageList_Destroy(list);

    // A low button table is refused, and the count stays at 4.
    EXPECT_EQ(DLG_TBAR_ADDBUTTONS(bar, 1, reinterpret_cast<const TBBUTTON*>(0x10)), 0u);
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 4);
}

TEST_F(Toolbar, LoadImagesFillsTheImageList) {
    DLG_TBAR_INIT(bar, 16, 16);
    // Loads comctl32's standard small colour bitmaps into the bar's image list; 15 images is only
    // a lower bound.
    DLG_TBAR_LOADIMAGES(bar, IDB_STD_SMALL_COLOR, HINST_COMMCTRL);
    HIMAGELIST loaded = reinterpret_cast<HIMAGELIST>(SendMessageW(bar, TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_GE(ImageList_GetImageCount(loaded), 15);
}

TEST_F(Toolbar, UnicodeFlagSwitchesTheFormat) {
    DLG_TBAR_UNICODE(bar, 0);
    EXPECT_EQ(SendMessageW(bar, CCM_GETUNICODEFORMAT, 0, 0), 0);
    // The helper returns the previous format, which is 0 from the call above.
    EXPECT_EQ(DLG_TBAR_UNICODE(bar, 1), 0u);
    EXPECT_NE(SendMessageW(bar, CCM_GETUNICODEFORMAT, 0, 0), 0);
}

TEST_F(Toolbar, LoadTipTextSetsEachButtonsTipUntilTheEndRecord) {
    DLG_TBAR_INIT(bar, 16, 16);
    const std::vector<uint16_t> open = counted(L"Open a file"), save = counted(L"Save it"),
                                after = counted(L"after the end");
    // Each button's dwData holds a counted string. The separator carries none, and the image -1
    // record for 203 is the end record.
    const TBBUTTON buttons[] = {button(0, 201, open.data()), button(0, 0, nullptr, BTNS_SEP),
                                button(1, 202, save.data()), button(-1, 203, after.data())};
    // All four records are added as buttons, including the end record.
    DLG_TBAR_ADDBUTTONS(bar, 4, buttons);
    HWND tips = DLG_TBAR_GETTOOLTIPS(bar);
    ASSERT_NE(tips, nullptr);
    DLG_TBAR_LOADTIPTEXT(bar, tips, buttons);
    EXPECT_EQ(tool_text(tips, bar, 201), L"Open a file");
    EXPECT_EQ(tool_text(tips, bar, 202), L"Save it");
    // The tip loader stops at the end record, so 203 never gets its text, although it is a button
    // of the bar.
    EXPECT_NE(tool_text(tips, bar, 203), L"after the end");
    // A low table is refused without a fault.
    DLG_TBAR_LOADTIPTEXT(bar, tips, reinterpret_cast<const TBBUTTON*>(0x10));  // refused, no fault
}

// ---- the toolbar's tip requests ---------------------------------------------------------

namespace {

// A request of either form over a buffer filled with a sentinel.
struct Request {
    NMTBGETINFOTIPW wide = {};
    NMTBGETINFOTIPA narrow = {};
    wchar_t wbuf[400];
    char nbuf[400];
    // The same code, room and data go into both forms. The buffers are pre-filled with '#' so a
    // check can see exactly where the helper stopped writing.
    Request(int code, int room, LPARAM data) {
        for (auto& c : wbuf) c = L'#';
        for (auto& c : nbuf) c = '#';
        wide.hdr.code = UINT(code);
        wide.pszText = wbuf;
        wide.cchTextMax = room;
        wide.lParam = data;
        narrow.hdr.code = UINT(code);
        narrow.pszText = nbuf;
        narrow.cchTextMax = room;
        narrow.lParam = data;
    }
    // Picks the header of the form being sent.
    NMHDR* header(bool w) { return w ? &wide.hdr : &narrow.hdr; }
    std::wstring text(bool w) const {
        if (w) return wbuf;
        std::wstring s;
        // Bytes are widened through uint8_t, so a byte above 0x7F keeps its value instead of being
        // sign-extended.
        for (const char* p = nbuf; *p; ++p) s += wchar_t(uint8_t(*p));
        return s;
    }
};

// The dialog's result slot, where the helper stores its answer to WM_NOTIFY.
LONG_PTR result_slot(HWND dialog) { return GetWindowLongPtrW(dialog, DWLP_MSGRESULT); }

}  // namespace

TEST(ToolbarNotify, TipRequestsCopyCutAndTerminate) {
    HWND dialog = make_dialog();
    const std::vector<uint16_t> open = counted(L"&Open");
    const std::vector<uint16_t> plain = counted(L"Open");
    // A counted string whose count includes no terminator (as string tables
    // store them): the count ends the text.
    const uint16_t bare[] = {4, 'O', 'p', 'e', 'n', 'X', 'Y', 0};
    static const char kOpen8[] = "&Open";
    static const char kMarks8[] = "&Save && &close";
    static const struct {
        bool wide;
        const void* data;
        int room;
        const wchar_t* expected;
    } cases[] = {
        {false, kOpen8, 80, L"Open"},
        {false, kOpen8, 3, L"Op"},
        {false, kOpen8, 1, L""},
        {false, kMarks8, 80, L"Save  close"},
        {true, plain.data(), 80, L"Open"},
        {true, plain.data(), 3, L"Op"},       // cut and terminated
        {true, plain.data(), 5, L"Open"},     // exactly fits
        {true, plain.data(), 4, L"Ope"},
        {true, open.data(), 80, L"&Open"},    // wide tips are copied as they are
        {true, bare, 80, L"Open"},
    };
    int i = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(i++);
        Request r(k.wide ? TBN_GETINFOTIPW : TBN_GETINFOTIPA, k.room, reinterpret_cast<LPARAM>(k.data));
        // Setting the slot to 77 first proves that the 1 read afterwards was written by the
        // helper.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 77);
        EXPECT_EQ(DLG_TBAR_NOTIFY(dialog, nullptr, r.header(k.wide)), 1u);
        EXPECT_EQ(result_slot(dialog), 1);
        EXPECT_EQ(r.text(k.wide), k.expected);
        // Nothing past the terminator.
        const size_t n = wcslen(k.expected);
        if (k.wide) EXPECT_EQ(r.wbuf[n + 1], L'#');
        else EXPECT_EQ(r.nbuf[n + 1], '#');
    }
    DestroyWindow(dialog);
}

TEST(ToolbarNotify, OtherCodesAndBadRequestsAreNotAnswered) {
    HWND dialog = make_dialog();
    const std::vector<uint16_t> plain = counted(L"Open");
    static const struct {
        int code;
        int room;
        LPARAM data;
        bool wide;
    } cases[] = {
        {int(TBN_DROPDOWN), 80, 0, true},
        {int(NM_CLICK), 80, 0, false},
        {int(TBN_GETINFOTIPW), 80, 5, true},  // a wide request needs a counted string
        {int(TBN_GETINFOTIPW), 0, 0, true},   // no room
        {int(TBN_GETINFOTIPA), 0, 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        // A zero data value is replaced by a real counted string, so only the code, the room or
        // the form makes each case fail.
        Request r(k.code, k.room, k.data ? k.data : reinterpret_cast<LPARAM>(plain.data()));
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 77);
        EXPECT_EQ(DLG_TBAR_NOTIFY(dialog, nullptr, r.header(k.wide)), 0u);
        // Unanswered requests still overwrite the slot with 0, replacing the 77.
        EXPECT_EQ(result_slot(dialog), 0);
        // Neither buffer is touched.
        EXPECT_EQ(r.wbuf[0], L'#');
        EXPECT_EQ(r.nbuf[0], '#');
    }
    Request low(TBN_GETINFOTIPW, 80, reinterpret_cast<LPARAM>(plain.data()));
    // A valid request apart from a low text buffer.
    low.wide.pszText = reinterpret_cast<wchar_t*>(0x20);
    EXPECT_EQ(DLG_TBAR_NOTIFY(dialog, nullptr, &low.wide.hdr), 0u);
    // A null header gives 0, while an unreadable header gives VZ_E_FAULT; the slot stays 0.
    EXPECT_EQ(DLG_TBAR_NOTIFY(dialog, nullptr, nullptr), 0u);
    EXPECT_EQ(DLG_TBAR_NOTIFY(dialog, nullptr, static_cast<NMHDR*>(vztest::unreadable_address())), VZ_E_FAULT);
    EXPECT_EQ(result_slot(dialog), 0);
    DestroyWindow(dialog);
}

TEST(ToolbarNotify, StringIdsLoadInTheDialogsLanguage) {
    HWND dialog = make_dialog();
    HMODULE library =
        LoadLibraryExA((vztest::build_dir() + "REDURU.EXE").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(library, nullptr);
    // The dialog's language comes from its record.
    DLG_RECORD record = {};
    // The helper finds the dialog's record through this property and takes the language from it.
    SetPropA(dialog, DLG_PROP_NAME, &record);
    for (uint32_t language : {0x0409u, 0x0407u, 0x0411u}) {
        SCOPED_TRACE(language);
        // The record is read at each request, so changing the language between passes needs no
        // re-attaching.
        record.language = language;
        char expected[RSC_NARROW_ROOM + 2] = {};
        // The expected text is loaded directly in the same language, and the '&' marks are dropped
        // as the 8-bit copy drops them.
        ASSERT_GT(RSC_LOAD_STRING(library, RSC_STR_OK, expected, language), 0u);
        std::wstring want;
        for (const char* p = expected; *p; ++p)
            if (*p != '&') want += wchar_t(uint8_t(*p));
        // A request's data can be a string id instead of text.
        Request r(TBN_GETINFOTIPA, 80, RSC_STR_OK);
        EXPECT_EQ(DLG_TBAR_NOTIFY(dialog, library, &r.narrow.hdr), 1u);
        EXPECT_EQ(r.text(false), want);
    }
    RemovePropA(dialog, DLG_PROP_NAME);
    // A missing string gives an empty tip, still answered.
    Request missing(TBN_GETINFOTIPA, 80, 9);
    EXPECT_EQ(DLG_TBAR_NOTIFY(dialog, library, &missing.narrow.hdr), 1u);
    EXPECT_EQ(missing.text(false), L"");
    DestroyWindow(dialog);
    FreeLibrary(library);
}

TEST(ToolbarNotify, LongStringTableTipIsCutToTheLoadBuffer) {
    HMODULE fixture = LoadLibraryA((vztest::build_dir() + "tests\\rsc_fixture.dll").c_str());
    // The fixture library is optional, and the test is skipped without it.
    if (!fixture) GTEST_SKIP() << "rsc_fixture.dll is not built";
    HWND dialog = make_dialog();
    DLG_RECORD record = {};
    record.language = 0x0409;
    SetPropA(dialog, DLG_PROP_NAME, &record);
    // String 20033 is 400 characters of "long long ..."; the loader keeps at
    // most RSC_NARROW_ROOM bytes of it.
    Request r(TBN_GETINFOTIPA, 400, 20033);
    EXPECT_EQ(DLG_TBAR_NOTIFY(dialog, fixture, &r.narrow.hdr), 1u);
    const std::string got = r.nbuf;
    std::string longs;
    // 80 times "long " is 400 characters. The copied text must be a prefix of it, between
    // RSC_NARROW_ROOM - 2 and RSC_NARROW_ROOM bytes long.
    for (int i = 0; i < 80; ++i) longs += "long ";
    EXPECT_GE(got.size(), size_t(RSC_NARROW_ROOM - 2));
    EXPECT_LE(got.size(), size_t(RSC_NARROW_ROOM));
    EXPECT_EQ(got, longs.substr(0, got.size()));
    RemovePropA(dialog, DLG_PROP_NAME);
    DestroyWindow(dialog);
    FreeLibrary(fixture);
}
