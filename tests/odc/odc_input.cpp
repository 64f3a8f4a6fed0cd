// Owner-drawn controls under messages: what every kind answers, the button
// state machine as input sequences with their notifications, automatic radio
// groups, focus by click, tab and arrow keys, label clicks, re-rendering on
// colour changes, and the surface blended with the control's opacity.
#include "odc_support.h"

using namespace odctest;

namespace {

// Packs a point the way mouse messages carry it, each coordinate cut to 16 bits. So -3 travels as
// 0xFFFD and reads back as -3 through the signed coordinate macros, which lets a drag to the left
// of the control be expressed.
LPARAM at(int x, int y) { return MAKELPARAM(uint16_t(x), uint16_t(y)); }

// A class and style that should produce a control record with the given kind number. AnswersByKind
// asserts that number before using it as a column index.
struct KindWindow {
    const char* cls;
    DWORD style;
    uint16_t kind;
};
// One window for each kind number 1 to 12 except 9. The kind values here must match the columns of
// the answer table below.
const KindWindow kEveryKind[] = {
    {ODC_CLASS_BUTTON, BS_BITMAP, 1},      {ODC_CLASS_LABEL, 0, 2},           {ODC_CLASS_BUTTON, BS_RADIOBUTTON, 3},
    {ODC_CLASS_BUTTON, BS_CHECKBOX, 4},    {ODC_CLASS_BUTTON, BS_GROUPBOX, 5}, {ODC_CLASS_BUTTON, 0, 6},
    {ODC_CLASS_VIEW, 0, 7},                {ODC_CLASS_SHAPE, 0, 8},           {ODC_CLASS_LIST, 0, 10},
    {ODC_CLASS_LABEL, SS_BITMAP, 11},      {ODC_CLASS_COMBO, 0, 12},
};

// ---- answers ------------------------------------------------------------------------

TEST(OdcMessages, AnswersByKind) {
    // Two units long, matching the count 2 that the ODCM_SETTEXT row passes as its WPARAM.
    static const wchar_t kText[] = L"Ok";
    static const struct {
        UINT message;
        WPARAM wp;
        LPARAM lp;
        // Thirteen entries so that kind 12 is a valid index. A value of -1 in any column means the
        // answer is not compared.
        LRESULT by_kind[13];  // index = kind; 9 unused
    } cases[] = {
        //                                     -  1     2      3     4       5      6     7    8      9  10    11     12
        {WM_ERASEBKGND, 0, 0,                 {0, 1,    1,     1,    1,      1,     1,    1,   1,     0, 1,    1,     1}},
        {WM_GETDLGCODE, 0, 0,                 {0, 0x20, 0x100, 0x40, 0x2080, 0x100, 0x20, 1,   0x100, 0, 0x81, 0x100, 0x81}},
        {ODCM_SETOPACITY, 100, 0,             {0, 255,  255,   255,  255,    255,   255,  255, 255,   0, 255,  255,   255}},
        {ODCM_SETOPACITY, 256, 0,             {0, -1,   -1,    -1,   -1,     -1,    -1,   -1,  -1,    0, -1,   -1,    -1}},
        // colours: refused value everywhere the table has the message
        {ODCM_SETCOLOR, 0xFFFFFFFF, LPARAM(0x80000100u), {0, 87, 87,    87,   87,     87,    87,   87,  87,    0, 87,   0,     0}},
        {ODCM_SETTEXT, 2, LPARAM(kText),      {0, 0,    1,     1,    1,      1,     1,    1,   0,     0, 0,    0,     0}},
        {ODCM_SETSHAPE, 8, 17,                {0, 0,    0,     0,    0,      0,     0,    0,   87,    0, 0,    0,     0}},
        {ODCM_SETEFFECTS, 0, 0,               {0, 87,   0,     0,    0,      0,     87,   0,   0,     0, 0,    0,     0}},
        {ODCM_SETITEMCOLOR, 0, 0,             {0, 0,    0,     0,    0,      0,     0,    0,   0,     0, -1,   0,     -1}},
        {BM_SETSTATE, 1, 0,                   {0, 0,    0,     0,    0,      0,     0,    0,   0,     0, 0,    0,     0}},
        {BM_GETSTATE, 0, 0,                   {0, 4,    0,     4,    4,      0,     4,    0,   0,     0, 0,    0,     0}},
        {BM_SETCHECK, 1, 0,                   {0, 0,    0,     0,    0,      0,     0,    0,   0,     0, 0,    0,     0}},
        {BM_GETCHECK, 0, 0,                   {0, 0,    0,     1,    1,      0,     0,    0,   0,     0, 0,    0,     0}},
        {WM_USER, 0, 0,                       {0, 0,    0,     1,    1,      0,     0,    0,   0,     0, 0,    0,     0}},
        {WM_MOUSEACTIVATE, 0, 0,              {0, -1,   -1,    -1,   -1,     -1,    -1,   1,   -1,    0, 1,    -1,    -1}},
        {WM_SHOWWINDOW, 1, 0,                 {0, 0,    0,     0,    0,      0,     0,    0,   0,     0, 0,    0,     0}},
        {WM_SETREDRAW, 1, 0,                  {0, 0,    0,     0,    0,      0,     0,    0,   0,     0, 0,    0,     0}},
        {WM_PRINTCLIENT, 0, 0,                {0, 0,    0,     0,    0,      0,     0,    0,   0,     0, 0,    0,     0}},
        {WM_NCDESTROY, 0, 0,                  {0, 1,    1,     1,    1,      1,     1,    1,   1,     0, 1,    1,     1}},
    };
    // The rows are sent in table order to one window per kind. Order matters: WM_NCDESTROY is last
    // because it tears down the record that every earlier row depends on.
    for (const auto& k : kEveryKind) {
        HWND w = make(k.cls, k.style | WS_VISIBLE);
        ASSERT_EQ(rec(w)->kind, k.kind);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << k.kind << " message 0x" << std::hex << c.message);
            // For example, a check box (kind 4) must answer WM_GETDLGCODE with 0x2080, and the
            // list (kind 10) with 0x81.
            const LRESULT want = c.by_kind[k.kind];
            if (want == -1) continue;  // default processing: nothing of ours to check
            EXPECT_EQ(SendMessageA(w, c.message, c.wp, c.lp), want);
        }
        EXPECT_EQ(rec(w), nullptr);  // the last row destroyed the record
        // Sending WM_NCDESTROY by hand only freed the record; the window itself still exists and
        // has to be destroyed here.
        DestroyWindow(w);
    }
}

// Switching the style must change the dialog code at once. WM_USER + 4 is accepted as a second
// form of BM_SETSTYLE and can turn the default look back on.
TEST(OdcMessages, DefaultButtonAnswersAndStyleMessage) {
    HWND w = make(ODC_CLASS_BUTTON, BS_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessageA(w, WM_GETDLGCODE, 0, 0), DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessageA(w, BM_SETSTYLE, BS_PUSHBUTTON, 0), 0);
    EXPECT_EQ(SendMessageA(w, WM_GETDLGCODE, 0, 0), DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(SendMessageA(w, WM_USER + 4, BS_DEFPUSHBUTTON, 1), 0);
    EXPECT_EQ(SendMessageA(w, WM_GETDLGCODE, 0, 0), DLGC_DEFPUSHBUTTON);
    DestroyWindow(w);
}

// ---- the button state machine ----------------------------------------------------------

struct Step {
    UINT message;
    WPARAM wp;
    LPARAM lp;
    uint32_t flags;     // PRESSED, CAPTURE, CHECKED, DEFAULT afterwards
    bool captured;      // GetCapture() is the control
    bool clicked;       // one BN_CLICKED was sent
};
// Only these four flags are compared after each step, so flags such as focus or disabled never
// make a step fail.
constexpr uint32_t kMachine = ODCF_PRESSED | ODCF_CAPTURE | ODCF_CHECKED | ODCF_DEFAULT;
// One-letter aliases that keep each row of the step tables on one line.
constexpr uint32_t P = ODCF_PRESSED, K = ODCF_CAPTURE, C = ODCF_CHECKED, D = ODCF_DEFAULT;

// Drives a control through a table of messages. After each message it checks the masked flags,
// whether the control holds the mouse capture, and that exactly one BN_CLICKED or nothing was
// sent.
void run(HWND w, const Step* steps, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i << " message 0x" << std::hex << steps[i].message);
        // Clearing the recorded notifications first makes each step answer only for what its own
        // message caused.
        notes().clear();
        SendMessageA(w, steps[i].message, steps[i].wp, steps[i].lp);
        EXPECT_EQ(rec(w)->flags & kMachine, steps[i].flags);
        EXPECT_EQ(GetCapture() == w, steps[i].captured);
        std::vector<Note> want;
        // The expected notification carries the control's id and its own handle as the sender.
        if (steps[i].clicked) want.push_back(Note{rec(w)->id, BN_CLICKED, w});
        EXPECT_EQ(notes(), want);
    }
}

// Both coordinates of (79, 23) lie inside the control while x = 80 is outside, so the control is
// 80 wide. The CHECKED flag toggles on each click even though this is a plain push button, and any
// click also makes it the default button.
TEST(OdcButton, PressReleaseDragAndKeys) {
    static const Step steps[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5), P | K, true, false},
        {WM_MOUSEMOVE, MK_LBUTTON, at(100, 5), K, true, false},   // dragged out: not pressed
        {WM_MOUSEMOVE, MK_LBUTTON, at(-3, 5), K, true, false},
        {WM_MOUSEMOVE, MK_LBUTTON, at(79, 23), P | K, true, false},  // back inside: pressed again
        {WM_LBUTTONUP, 0, at(79, 23), C | D, false, true},          // a click flips and makes default
        {WM_LBUTTONDOWN, MK_LBUTTON, at(1, 1), P | K | C | D, true, false},
        {WM_LBUTTONUP, 0, at(80, 1), C | D, false, false},          // released outside: no click
        {WM_MOUSEMOVE, 0, at(5, 5), C | D, false, false},           // no button: nothing
        {WM_KEYDOWN, VK_SPACE, 0, P | C | D, false, false},
        {WM_KEYDOWN, VK_SPACE, 0, P | C | D, false, false},         // auto-repeat
        {WM_KEYUP, VK_SPACE, 0, D, false, true},
        {WM_KEYDOWN, 'A', 0, D, false, false},
        {WM_KEYUP, 'A', 0, D, false, false},
        {WM_KEYDOWN, VK_RETURN, 0, P | D, false, false},
        {WM_KEYUP, VK_RETURN, 0, C | D, false, true},
        {BM_CLICK, 0, 0, D, false, true},                           // a click at (0, 0)
        {WM_MOUSEMOVE, MK_LBUTTON, at(5, 5), P | K | D, true, false},  // a drag that starts elsewhere captures
        {WM_LBUTTONUP, 0, at(5, 5), C | D, false, true},
    };
    // Created without WS_VISIBLE: none of the steps needs the control to be shown.
    HWND w = make(ODC_CLASS_BUTTON, BS_PUSHBUTTON);
    run(w, steps, std::size(steps));
    // Clicks made the button default, so it now reports DLGC_DEFPUSHBUTTON even though it was
    // created as BS_PUSHBUTTON.
    EXPECT_EQ(SendMessageA(w, WM_GETDLGCODE, 0, 0), DLGC_DEFPUSHBUTTON);
    DestroyWindow(w);
}

// Unlike the push button, a check box stays pressed while dragged out, yet releasing outside still
// gives no click. BM_CLICK only toggles the check silently, and WM_USER + 5 toggles it back.
TEST(OdcButton, CheckBoxClicksAndKeys) {
    static const Step steps[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5), P | K, true, false},
        {WM_MOUSEMOVE, MK_LBUTTON, at(200, 5), P | K, true, false},  // check boxes do not track the drag
        {WM_LBUTTONUP, 0, at(200, 5), 0, false, false},
        {WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5), P | K, true, false},
        {WM_LBUTTONUP, 0, at(5, 5), C | D, false, true},
        {BM_CLICK, 0, 0, D, false, false},                           // the toggle step sends nothing
        {WM_USER + 5, 0, 0, C | D, false, false},
        {WM_KEYDOWN, VK_SPACE, 0, P | C | D, false, false},
        {WM_KEYUP, VK_SPACE, 0, D, false, true},
        {BM_SETCHECK, 1, 0, C | D, false, true},                     // checking notifies
        {BM_SETCHECK, 1, 0, C | D, false, false},                    // no change: nothing
        {BM_SETCHECK, 0, 0, D, false, false},                        // unchecking does not notify
    };
    // The automatic style is what makes a click flip the check by itself.
    HWND w = make(ODC_CLASS_BUTTON, BS_AUTOCHECKBOX);
    run(w, steps, std::size(steps));
    DestroyWindow(w);
}

// The fourth button starts a second group because it carries WS_GROUP. Clicks and checks must stay
// within the first three buttons.
TEST(OdcButton, AutomaticRadioGroupInADialog) {
    static const Item items[] = {
        {ODC_CLASS_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 21, 5, 5, 60, 12},
        {ODC_CLASS_BUTTON, BS_AUTORADIOBUTTON, 22, 5, 20, 60, 12},
        {ODC_CLASS_BUTTON, BS_AUTORADIOBUTTON, 23, 5, 35, 60, 12},
        {ODC_CLASS_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 24, 5, 50, 60, 12},  // the next group
    };
    // Each item gives class, style, id and then x, y, width and height in dialog layout.
    HWND dlg = make_dialog(items, std::size(items));
    ASSERT_TRUE(dlg);
    HWND r[4];
    // The ids run from 21 to 24, in the same order as the items.
    for (int i = 0; i < 4; ++i) r[i] = GetDlgItem(dlg, 21 + i);
    // Start with the first button of each group checked, so that clearing the siblings becomes
    // visible.
    SendMessageA(r[0], BM_SETCHECK, 1, 0);
    SendMessageA(r[3], BM_SETCHECK, 1, 0);
    // Reads all four check states in item order, which gives one vector to compare per step.
    auto checks = [&] {
        std::vector<LRESULT> v;
        for (HWND h : r) v.push_back(SendMessageA(h, BM_GETCHECK, 0, 0));
        return v;
    };
    notes().clear();
    // A full press and release over the second button checks it. The first button, a sibling in
    // its group, is unchecked; the fourth is not.
    SendMessageA(r[1], WM_LBUTTONDOWN, MK_LBUTTON, at(2, 2));
    SendMessageA(r[1], WM_LBUTTONUP, 0, at(2, 2));
    EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 1, 0, 1}));  // the other group is left alone
    EXPECT_EQ(notes(), (std::vector<Note>{{22, BN_CLICKED, r[1]}}));
    EXPECT_EQ(GetFocus(), r[1]);  // the click took the focus through the dialog
    EXPECT_TRUE(rec(r[1])->flags & ODCF_FOCUS);
    // A second click on the already checked button toggles it off, leaving no button of the first
    // group checked.
    SendMessageA(r[1], WM_LBUTTONDOWN, MK_LBUTTON, at(2, 2));
    SendMessageA(r[1], WM_LBUTTONUP, 0, at(2, 2));
    EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 0, 0, 1}));  // a checked radio button clicked unchecks
    // BM_CLICK on the third button checks it without any press and release messages.
    SendMessageA(r[2], BM_CLICK, 0, 0);
    EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 0, 1, 1}));
    // WM_USER + 5 on the first button checks it and clears the third, its sibling.
    SendMessageA(r[0], WM_USER + 5, 0, 0);
    EXPECT_EQ(checks(), (std::vector<LRESULT>{1, 0, 0, 1}));
    DestroyWindow(dlg);
}

// The automatic check box must not clear another check box in its own WS_GROUP group, as automatic
// radio buttons do.
TEST(OdcButton, AutomaticCheckBoxLeavesItsGroupAlone) {
    static const Item items[] = {
        {ODC_CLASS_BUTTON, BS_AUTOCHECKBOX | WS_GROUP, 31, 5, 5, 60, 12},
        {ODC_CLASS_BUTTON, BS_AUTOCHECKBOX, 32, 5, 20, 60, 12},
    };
    HWND dlg = make_dialog(items, std::size(items));
    HWND a = GetDlgItem(dlg, 31), b = GetDlgItem(dlg, 32);
    // Check the sibling first, so that any clearing of the group would show up.
    SendMessageA(b, BM_SETCHECK, 1, 0);
    SendMessageA(a, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), 1);
    DestroyWindow(dlg);
}

// ---- focus -----------------------------------------------------------------------------

TEST(OdcFocus, NotificationsByKind) {
    // Per class and style, the notification code expected when the focus arrives. The kill-focus
    // code is expected to be that value plus one.
    static const struct {
        const char* cls;
        DWORD style, ex;
        int gain;  // -1: no notifications
    } cases[] = {
        {ODC_CLASS_BUTTON, BS_PUSHBUTTON, 0, -1},
        {ODC_CLASS_BUTTON, BS_CHECKBOX, 0, -1},
        {ODC_CLASS_VIEW, 0x100, 0, BN_SETFOCUS},
        {ODC_CLASS_VIEW, 0, 0, -1},
        {ODC_CLASS_LIST, LBS_NOTIFY, 0, LBN_SETFOCUS},
        {ODC_CLASS_LIST, 0, 0, -1},
        {ODC_CLASS_COMBO, 0, 0, CBN_SETFOCUS},
        {ODC_CLASS_COMBO, 0, WS_EX_NOPARENTNOTIFY, -1},
    };
    // A label with id 99 that exists only to take the focus away again.
    HWND other = make(ODC_CLASS_LABEL, WS_VISIBLE, 0, 99);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << " style 0x" << std::hex << c.style);
        // Id 41 identifies the control in the notifications compared below.
        HWND w = make(c.cls, c.style | WS_VISIBLE, c.ex, 41);
        notes().clear();
        SetFocus(w);
        EXPECT_TRUE(rec(w)->flags & ODCF_FOCUS);
        // Only the button class reports BST_FOCUS through BM_GETSTATE; every other class answers 0
        // for that bit.
        EXPECT_EQ(SendMessageA(w, BM_GETSTATE, 0, 0) & BST_FOCUS,
                  (c.cls == std::string(ODC_CLASS_BUTTON)) ? BST_FOCUS : 0);
        SetFocus(other);
        EXPECT_FALSE(rec(w)->flags & ODCF_FOCUS);
        std::vector<Note> want;
        // For example, a list with LBN_SETFOCUS (4) must send 4 on gaining the focus and then
        // LBN_KILLFOCUS (5) on losing it, both from id 41.
        if (c.gain >= 0) want = {{41, uint16_t(c.gain), w}, {41, uint16_t(c.gain + 1), w}};
        EXPECT_EQ(notes(), want);
        DestroyWindow(w);
    }
    DestroyWindow(other);
}

// Losing the focus in the middle of a press must release the capture and clear the pressed,
// capture and focus flags together.
TEST(OdcFocus, LosingTheFocusEndsAPress) {
    HWND w = make(ODC_CLASS_BUTTON, WS_VISIBLE);
    HWND other = make(ODC_CLASS_BUTTON, WS_VISIBLE);
    SetFocus(w);
    // The press takes the mouse capture; the assertion makes sure there is a press to end.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at(3, 3));
    ASSERT_EQ(GetCapture(), w);
    SetFocus(other);
    EXPECT_NE(GetCapture(), w);
    EXPECT_EQ(rec(w)->flags & (ODCF_CAPTURE | ODCF_PRESSED | ODCF_FOCUS), 0u);
    DestroyWindow(other);
    DestroyWindow(w);
}

// Keys are routed through the dialog manager. It uses the WS_TABSTOP and WS_GROUP styles and the
// controls' dialog codes to choose the next focus.
TEST(OdcFocus, TabAndArrowKeysInADialog) {
    static const Item items[] = {
        {ODC_CLASS_BUTTON, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 51, 5, 5, 50, 14},
        {ODC_CLASS_LABEL, 0, 52, 5, 20, 50, 10},
        {ODC_CLASS_BUTTON, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 53, 5, 35, 50, 12},
        {ODC_CLASS_BUTTON, BS_AUTORADIOBUTTON, 54, 5, 50, 50, 12},
        {ODC_CLASS_LIST, LBS_NOTIFY | WS_TABSTOP | WS_GROUP, 55, 5, 65, 60, 30},
    };
    HWND dlg = make_dialog(items, std::size(items));
    HWND button = GetDlgItem(dlg, 51), radio1 = GetDlgItem(dlg, 53), radio2 = GetDlgItem(dlg, 54),
         list = GetDlgItem(dlg, 55);
    SetFocus(button);
    // Builds a WM_KEYDOWN addressed to whichever control has the focus now and hands it to
    // IsDialogMessageA. That call has to claim every key sent this way.
    auto key = [&](WPARAM vk) {
        MSG m = {GetFocus(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
        EXPECT_TRUE(IsDialogMessageA(dlg, &m));
    };
    key(VK_TAB);  // the label is no tab stop
    EXPECT_EQ(GetFocus(), radio1);
    EXPECT_TRUE(rec(radio1)->flags & ODCF_FOCUS);
    EXPECT_FALSE(rec(button)->flags & ODCF_FOCUS);
    key(VK_DOWN);  // arrows move inside the radio group
    EXPECT_EQ(GetFocus(), radio2);
    EXPECT_TRUE(rec(radio2)->flags & ODCF_FOCUS);
    notes().clear();
    // A tab from the second radio button leaves its group and reaches the list, the next tab stop.
    key(VK_TAB);
    EXPECT_EQ(GetFocus(), list);
    // Only the list's LBN_SETFOCUS is expected. The radio button that loses the focus sends no
    // focus notifications, as NotificationsByKind requires for buttons.
    EXPECT_EQ(notes(), (std::vector<Note>{{55, LBN_SETFOCUS, list}}));
    DestroyWindow(dlg);
}

// A click on the border, outside the client area, must still move the focus to the view or list.
TEST(OdcFocus, ViewAndListTakeTheFocusOnTheirFrame) {
    for (const char* cls : {ODC_CLASS_VIEW, ODC_CLASS_LIST}) {
        HWND w = make(cls, WS_VISIBLE | WS_BORDER);
        // Putting the focus on the parent first means any focus seen afterwards was moved by the
        // frame click.
        SetFocus(parent_window());
        // HTNOWHERE is passed as the hit-test code; the control is expected to take the focus
        // whatever that code says.
        SendMessageA(w, WM_NCLBUTTONDOWN, HTNOWHERE, 0);
        EXPECT_EQ(GetFocus(), w) << cls;
        EXPECT_TRUE(rec(w)->flags & ODCF_FOCUS) << cls;
        DestroyWindow(w);
    }
}

// ---- labels and the view under the mouse ---------------------------------------------------

TEST(OdcLabel, ClicksNotifyWhenAsked) {
    // Labels send STN_CLICKED and STN_DBLCLK only when their style asks for it. The group box case
    // checks that the same style bit does nothing for a button class.
    static const struct {
        const char* cls;
        DWORD style;
        bool notifies;
    } cases[] = {
        {ODC_CLASS_LABEL, SS_NOTIFY, true},
        {ODC_CLASS_LABEL, 0, false},
        {ODC_CLASS_LABEL, SS_BITMAP | SS_NOTIFY, true},
        {ODC_CLASS_BUTTON, BS_GROUPBOX | 0x100, false},  // group boxes share the table but ignore clicks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << " style 0x" << std::hex << c.style);
        // Created hidden with id 61; click handling needs no visible window.
        HWND w = make(c.cls, c.style, 0, 61);
        notes().clear();
        SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at(1, 1));
        SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, at(1, 1));
        std::vector<Note> want;
        if (c.notifies) want = {{61, STN_CLICKED, w}, {61, STN_DBLCLK, w}};
        EXPECT_EQ(notes(), want);
        DestroyWindow(w);
    }
}

// View lines are counted from 1 in sel_first and sel_last, and 0 in both means no selection.
TEST(OdcView, ClickClearsAndDoubleClickSelectsEveryLine) {
    HWND w = make(ODC_CLASS_VIEW, WS_VISIBLE);
    auto& t = vz::odc::text_area(rec(w));
    // With no text a double click has nothing to select, so the selection stays empty.
    SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, at(1, 1));
    EXPECT_EQ(t.sel_first, 0u);  // no text: nothing to select
    ASSERT_EQ(ODC_CTRL_SETTEXT(w, 5, L"a\nb\nc"), 1u);
    SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, at(1, 1));
    EXPECT_EQ(t.sel_first, 1u);
    EXPECT_EQ(t.sel_last, 3u);
    // A single press clears the selection back to the empty pair 0, 0.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at(1, 1));
    EXPECT_EQ(t.sel_first, 0u);
    EXPECT_EQ(t.sel_last, 0u);
    DestroyWindow(w);
}

// ---- rendering and the screen ---------------------------------------------------------------

TEST(OdcRender, SystemColourChangeRendersOnlySystemColours) {
    // One label keeps the system colours and the other gets literal ones. Only the first should be
    // re-rendered when the system colours change.
    HWND system = make(ODC_CLASS_LABEL, 0);
    HWND literal = make(ODC_CLASS_LABEL, 0);
    ODC_CTRL_SETCOLOR(literal, 0x000000FF, 0x00FF0000);
    // A marker pixel shows whether rendering wrote over the surface.
    for (HWND w : {system, literal}) poke_surface(rec(w), 3, 3, 0x12345678);
    SendMessageA(system, WM_SYSCOLORCHANGE, 0, 0);
    SendMessageA(literal, WM_SYSCOLORCHANGE, 0, 0);
    // GetSysColor gives 0x00BBGGRR while the surface holds 0xAARRGGBB, so red and blue trade
    // places. 0x00F0E0D0 would be expected as 0xFFD0E0F0.
    EXPECT_EQ(surface_pixel(rec(system), 3, 3), 0xFF000000u | GetSysColor(COLOR_BTNFACE) >> 16 |
                                                    (GetSysColor(COLOR_BTNFACE) & 0xFF00) |
                                                    (GetSysColor(COLOR_BTNFACE) & 0xFF) << 16);
    // The literal label was not re-rendered, so the marker pixel is still there.
    EXPECT_EQ(surface_pixel(rec(literal), 3, 3), 0x12345678u);
    DestroyWindow(system);
    DestroyWindow(literal);
}

// Colour changes made while redraw is off leave the surface alone; turning redraw back on renders
// at once.
TEST(OdcRender, SuspendedRenderingResumesAtOnce) {
    HWND w = make(ODC_CLASS_BUTTON, 0);
    ODC_CONTROL* r = rec(w);
    SendMessageA(w, WM_SETREDRAW, FALSE, 0);
    EXPECT_TRUE(r->flags & ODCF_NOREDRAW);
    poke_surface(r, 0, 0, 0x12345678);
    // While redraw is suspended the colour call returns 0 and does not touch the marker pixel.
    EXPECT_EQ(ODC_CTRL_SETCOLOR(w, ODC_COLOR_KEEP, 0x00112233), 0u);
    EXPECT_EQ(surface_pixel(r, 0, 0), 0x12345678u);
    EXPECT_EQ(ODC_CTRL_SETREDRAW(w, 1), 0u);
    // The new back colour 0x00112233 has red 0x33, green 0x22 and blue 0x11, which reads as
    // 0xFF332211 on the surface.
    EXPECT_EQ(surface_pixel(r, 0, 0), 0xFF332211u);
    EXPECT_EQ(ODC_CTRL_DRAW(w), 1u);
    DestroyWindow(w);
}

// A transparent label renders pixels that are all zero, alpha included, so nothing of it covers
// what lies below.
TEST(OdcRender, TransparentControlsRenderSeeThrough) {
    HWND w = make(ODC_CLASS_LABEL, 0, WS_EX_TRANSPARENT);
    ODC_CTRL_DRAW(w);
    EXPECT_EQ(surface_pixel(rec(w), 5, 5), 0u);
    DestroyWindow(w);
}

// The surface blended into a white 32-bit DIB through WM_PRINTCLIENT.
uint32_t printed(HWND w) {
    // An 80 by 24 white DIB; WM_PRINTCLIENT blends the control's surface into it.
    vztest::Dib print(80, 24, 0x00FFFFFF);
    SendMessageA(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(print.dc), PRF_CLIENT);
    GdiFlush();
    // Alpha is masked off so only the resulting colour is compared.
    return print.pixel(10, 10) & 0x00FFFFFF;
}

TEST(OdcRender, PrintClientBlendsWithTheOpacity) {
    HWND w = make(ODC_CLASS_LABEL, WS_VISIBLE);
    // In COLORREF order 0x000000FF is pure red, which a printed pixel reads back as 0x00FF0000.
    ODC_CTRL_SETCOLOR(w, ODC_COLOR_KEEP, 0x000000FF);  // red
    EXPECT_EQ(printed(w), 0x00FF0000u);
    // SETOPACITY returns the previous opacity, here 255. At 0 the print leaves the white
    // untouched.
    EXPECT_EQ(ODC_CTRL_SETOPACITY(w, 0), 255);
    EXPECT_EQ(printed(w), 0x00FFFFFFu);  // invisible, but it still answers
    EXPECT_EQ(SendMessageA(w, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    // The previous opacity was 0 now.
    EXPECT_EQ(ODC_CTRL_SETOPACITY(w, 128), 0);
    const uint32_t half = printed(w);
    // Red over white keeps the red channel at 0xFF. Green and blue go from 255 toward 0 by about
    // 128/255, which leaves about 127.
    EXPECT_EQ(half >> 16, 0xFFu);
    EXPECT_NEAR(int(half & 0xFF), 127, 2);
    HWND see_through = make(ODC_CLASS_LABEL, WS_VISIBLE, WS_EX_TRANSPARENT);
    EXPECT_EQ(printed(see_through), 0x00FFFFFFu);
    DestroyWindow(see_through);
    DestroyWindow(w);
}

}  // namespace

namespace {

// The colour of a window-DC pixel of a control's frame.
COLORREF frame_pixel(HWND w, int x, int y) {
    // A window DC covers the non-client frame as well, so (0, 0) is the outer corner of the
    // border.
    HDC dc = GetWindowDC(w);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
}

// The same edge drawn by the plain GDI call on a white bitmap of the window's size.
COLORREF reference_edge(HWND w, UINT edge, bool framed, int x, int y) {
    // Draws the expected frame with plain GDI: DrawEdge, then FrameRect on the outermost ring, on
    // a white bitmap the size of the window. It then reads one pixel from it.
    RECT r;
    GetWindowRect(w, &r);
    // Moving the rectangle to the origin makes the bitmap coordinates match those of the window
    // DC.
    OffsetRect(&r, -r.left, -r.top);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, r.right, r.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    PatBlt(dc, 0, 0, r.right, r.bottom, WHITENESS);
    if (edge) DrawEdge(dc, &r, edge, BF_RECT);
    if (framed) FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    const COLORREF c = GetPixel(dc, x, y);
    // The bitmap is selected out again before it is deleted, since a bitmap still selected into a
    // DC cannot be deleted.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    return c;
}

// Each case gives the edge and the outer frame expected from plain GDI. A default button gets the
// window-frame rectangle, and pressed buttons get a sunken edge instead of a raised one.
TEST(OdcFrame, ButtonFramesInTheNonClientArea) {
    static const struct {
        DWORD style, ex;
        bool pressed;
        UINT edge;
        bool framed;
    } cases[] = {
        {BS_DEFPUSHBUTTON | WS_BORDER, 0, false, 0, true},
        {BS_PUSHBUTTON, WS_EX_CLIENTEDGE, false, EDGE_RAISED, false},
        {BS_PUSHBUTTON, WS_EX_CLIENTEDGE, true, EDGE_SUNKEN, false},
        {BS_DEFPUSHBUTTON | BS_BITMAP, WS_EX_CLIENTEDGE, true, EDGE_SUNKEN, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style << " ex 0x" << c.ex << " pressed "
                                        << c.pressed);
        HWND w = make(ODC_CLASS_BUTTON, c.style | WS_VISIBLE, c.ex, 100, 40, 20);
        // Setting the pressed state before painting selects the sunken edge.
        if (c.pressed) ODC_CTRL_SETSTATE(w, 1);
        // A WPARAM of 1 asks for the whole frame to be painted; the control must answer 0.
        EXPECT_EQ(SendMessageA(w, WM_NCPAINT, 1, 0), 0);
        RECT r;
        GetWindowRect(w, &r);
        // The coordinates of the last pixel column and row of the whole window.
        const int right = r.right - r.left - 1, bottom = r.bottom - r.top - 1;
        // Probes at both outer corners, one pixel inside each corner, and along the top and left
        // edges.
        const POINT probes[] = {{0, 0}, {1, 1}, {right, bottom}, {right - 1, bottom - 1}, {5, 0}, {0, 5}};
        for (const POINT& p : probes) {
            if (!(rec(w)->flags & ODCF_SUNKEN_FRAME) && (p.x == 1 || p.x == right - 1)) continue;  // one pixel wide
            EXPECT_EQ(frame_pixel(w, p.x, p.y), reference_edge(w, c.edge, c.framed, p.x, p.y))
                << "at " << p.x << "," << p.y;
        }
        DestroyWindow(w);
    }
    // A button with neither border nor client edge has no frame at all.
    HWND plain = make(ODC_CLASS_BUTTON, WS_VISIBLE);
    EXPECT_EQ(SendMessageA(plain, WM_NCPAINT, 1, 0), 0);  // no frame: nothing to paint
    DestroyWindow(plain);
}

// A pixel of the control's client area on the screen.
COLORREF screen_pixel(HWND w, int x, int y) {
    // A client DC reads what has reached the screen, after any blending with what was already
    // there.
    HDC dc = GetDC(w);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
}

TEST(OdcPaint, TheSurfaceReachesTheScreenWithItsOpacity) {
    HWND w = make(ODC_CLASS_BUTTON, WS_VISIBLE, 0, 100, 40, 20);
    // Setting the back colour both renders and paints, so the screen shows red with no further
    // call.
    ODC_CTRL_SETCOLOR(w, ODC_COLOR_KEEP, RGB(200, 0, 0));
    EXPECT_EQ(screen_pixel(w, 5, 5), RGB(200, 0, 0));
    HDC dc = GetDC(w);
    // Painting green straight onto the screen shows whether later calls paint over it.
    SetPixel(dc, 5, 5, RGB(0, 200, 0));
    ReleaseDC(w, dc);
    EXPECT_EQ(ODC_CTRL_SETOPACITY(w, 0), 255);  // rendered and painted: nothing shows
    // At opacity 0 the green marker is left as it was.
    EXPECT_EQ(screen_pixel(w, 5, 5), RGB(0, 200, 0));
    EXPECT_EQ(ODC_CTRL_SETOPACITY(w, 255), 0);
    // Back at full opacity, the red surface covers the marker again.
    EXPECT_EQ(screen_pixel(w, 5, 5), RGB(200, 0, 0));
    DestroyWindow(w);
}

// Default processing only; erasing fills the window with the class's blue background brush.
LRESULT CALLBACK blue_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// Without WS_CLIPCHILDREN on the parent, its blue background is painted under the transparent
// label and shows through.
TEST(OdcPaint, TransparentControlsShowTheirParent) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = blue_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(0, 0, 255));
    wc.lpszClassName = "odctest_blue";
    RegisterClassA(&wc);
    // No WS_CLIPCHILDREN: the parent's background reaches under its children.
    HWND parent = CreateWindowExA(0, "odctest_blue", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    // The arguments after the extended style are id, width, height and the parent window.
    HWND clear = make(ODC_CLASS_LABEL, WS_VISIBLE, WS_EX_TRANSPARENT, 1, 40, 20, parent);
    HWND solid = make(ODC_CLASS_LABEL, WS_VISIBLE, 0, 2, 40, 20, parent);
    // Moving the solid label to x = 60 keeps the two labels from overlapping, so each one's pixel
    // is tested alone.
    SetWindowPos(solid, nullptr, 60, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ODC_CTRL_SETCOLOR(solid, ODC_COLOR_KEEP, RGB(200, 0, 0));
    // A green marker is drawn first; painting then has to replace it with blue for the clear label
    // and red for the solid one.
    for (HWND w : {clear, solid}) {
        HDC dc = GetDC(w);
        SetPixel(dc, 5, 5, RGB(0, 200, 0));
        ReleaseDC(w, dc);
        EXPECT_EQ(ODC_CTRL_PAINT(w), 1u);
    }
    EXPECT_EQ(screen_pixel(clear, 5, 5), RGB(0, 0, 255));
    EXPECT_EQ(screen_pixel(solid, 5, 5), RGB(200, 0, 0));
    // Destroying the parent destroys both labels with it.
    DestroyWindow(parent);
    UnregisterClassA("odctest_blue", wc.hInstance);
    // The brush is deleted only after the class that uses it is unregistered.
    DeleteObject(wc.hbrBackground);
}

// Reads range, page and position of one scroll bar at once.
SCROLLINFO bar(HWND w, int which) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(w, which, &si);
    return si;
}

TEST(OdcRender, ScrollBarsOfTheViewAndTheList) {
    HWND view = make(ODC_CLASS_VIEW, WS_VISIBLE, 0, 100, 80, 40);
    // Five lines, so the vertical range is 0 to 4. The last line is wide enough to need a
    // horizontal bar.
    static const wchar_t kLines[] = L"a\nb\nc\nd\nWWWWWWWWWWWWWWWWWWWWWWWW";  // the last wider than the view
    ASSERT_EQ(ODC_CTRL_SETTEXT(view, uint32_t(wcslen(kLines)), kLines), 1u);
    const auto& t = vz::odc::text_area(rec(view));
    // The line pitch adds 2 pixels to the text height.
    EXPECT_EQ(t.line_pitch, t.text_height + 2);
    // Whole lines that fit in the height, never fewer than 1. With a pitch of 14, a 40-high view
    // would hold 2.
    EXPECT_EQ(t.lines_per_page, std::max(1u, rec(view)->height / t.line_pitch));
    SCROLLINFO v = bar(view, SB_VERT), h = bar(view, SB_HORZ);
    EXPECT_EQ(v.nMax, 4);
    EXPECT_EQ(v.nPage, t.lines_per_page);
    ASSERT_GT(t.widest, 80u);
    EXPECT_EQ(h.nMax, int(t.widest));
    EXPECT_EQ(h.nPage, 80u);  // the width at creation
    DestroyWindow(view);

    HWND list = make(ODC_CLASS_LIST, WS_VISIBLE, 0, 100, 90, 60);
    auto& l = vz::odc::list_area(rec(list));
    // An image cell with no bitmap; only its 16 by 16 size is used in measuring the item.
    static const IMG_CELL image = {nullptr, 0, 0, 16, 16};
    // Two items are installed by hand in zeroed memory from the library's own allocator. The
    // control then owns them and frees them when it is destroyed.
    l.items = static_cast<ODC_LIST_ITEM*>(vz::odc::alloc_zero(2 * sizeof(ODC_LIST_ITEM)));
    l.count = l.capacity = 2;
    for (uint32_t i = 0; i < 2; ++i) {
        auto* info = static_cast<UNI_TEXTINFO*>(vz::odc::alloc_zero(sizeof(UNI_TEXTINFO)));
        info->size = UNI_TEXTINFO_SIZE;
        // Item 0 is 50 wide and 12 high, item 1 is 100 wide and 11 high.
        info->width = i ? 100 : 50;
        info->height = i ? 11 : 12;
        l.items[i].text_info = info;
    }
    l.items[0].image = &image;
    l.items[0].indent = 3;
    EXPECT_EQ(ODC_CTRL_DRAW(list), 1u);
    // Item 0 with image and indent measures 16 + 4 + 50 + 3 + 4 = 77, and item 1 measures 100 + 4
    // = 104. The wider one wins.
    EXPECT_EQ(l.widest, 104u);  // the wider of 16 + 4 + 50 + 3 + 4 and 100 + 4
    // The text height is the taller of the two items, 12 against 11.
    EXPECT_EQ(l.text_height, 12u);
    EXPECT_EQ(l.rows, std::max(1u, rec(list)->height / l.item_height));
    v = bar(list, SB_VERT);
    h = bar(list, SB_HORZ);
    // The vertical range is count minus one, 0 to 1 for two items.
    EXPECT_EQ(v.nMax, 1);
    EXPECT_EQ(v.nPage, l.rows);
    EXPECT_EQ(h.nMax, 104);
    EXPECT_EQ(h.nPage, l.view_width);
    EXPECT_EQ(l.view_width, rec(list)->width);
    DestroyWindow(list);
    // No heap blocks remain: the items and text records installed by hand went with the window.
    EXPECT_EQ(heap_blocks(), 0u);
}

}  // namespace
