// Trackbar (and its custom-drawn channel and thumb as pixels), scroll bar,
// up-down, progress, date picker, month calendar, IP address, pager and
// button helpers, asked back through the controls' own messages.
#include "dlgbars_support.h"

using namespace bartest;

namespace {

// Pixel values as Capture::at hands them back; each matches the low 24 bits of one solid bitmap
// below (0xFF0000FF reads as kBlue, 0xFF00FF00 as kGreen, 0xFFFF0000 as kRed), so a pixel tells
// which bitmap drew it.
const uint32_t kWhite = 0xFFFFFF, kBlue = 0x0000FF, kGreen = 0x00FF00, kRed = 0xFF0000;

// Three 8x8 solid bitmaps for the trackbar's channel, thumb and pressed thumb, created when the
// object is built and deleted in reverse order when it leaves scope, so a stack instance owns them
// for one test.
struct Bitmaps {
    HBITMAP channel = solid_bitmap(8, 8, 0xFF0000FF);
    HBITMAP thumb = solid_bitmap(8, 8, 0xFF00FF00);
    HBITMAP pressed = solid_bitmap(8, 8, 0xFFFF0000);
    ~Bitmaps() {
        DeleteObject(pressed);
        DeleteObject(thumb);
        DeleteObject(channel);
    }
};
// Points at a test's Bitmaps only while that test prints the trackbar; null at other times, so
// custom_draw declines and the control draws by default.
Bitmaps* g_bitmaps;

// Notify hook for the parent window: only NM_CUSTOMDRAW goes on to the helper with the three
// bitmaps; any other code, or no bitmaps, answers 0, which parent_proc returns as the
// notification's result.
LRESULT custom_draw(HWND, NMHDR* h) {
    if (h->code != UINT(NM_CUSTOMDRAW) || !g_bitmaps) return 0;
    return DLG_TB_CUSTOMDRAW(reinterpret_cast<NMCUSTOMDRAW*>(h), g_bitmaps->channel, g_bitmaps->thumb,
                             g_bitmaps->pressed);
}

}  // namespace

TEST(Trackbar, PositionRangeAndTicks) {
    HWND bar = make(TRACKBAR_CLASSW, TBS_AUTOTICKS, 200, 30);
    // Sets the range 10..110, then reads both ends back through the trackbar's own messages rather
    // than through the helpers.
    DLG_TB_SETMIN(bar, 0, 10);
    DLG_TB_SETMAX(bar, 1, 110);
    EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMIN, 0, 0), 10);
    EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0), 110);
    DLG_TB_SETPOS(bar, 60);
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 60);
    EXPECT_EQ(DLG_TB_GETPOS(bar), 60);
    // A position past the maximum is clamped, so 500 reads back as 110.
    DLG_TB_SETPOS(bar, 500);
    EXPECT_EQ(DLG_TB_GETPOS(bar), 110);
    DLG_TB_SETTICFREQ(bar, 25);
    // Ticks at 35, 60 and 85 between the two ends.
    EXPECT_EQ(SendMessageW(bar, TBM_GETNUMTICS, 0, 0), 5);
    DestroyWindow(bar);
}

// Feeds the helper one hand-built notification per draw stage and part, and checks the answer it
// gives for each.
TEST(Trackbar, CustomDrawAnswersEachStage) {
    Bitmaps b;
    Capture c(60, 30, kWhite);
    static const struct {
        DWORD stage;
        DWORD_PTR part;
        uint32_t answer;
    } cases[] = {
        {CDDS_PREPAINT, 0, CDRF_NOTIFYITEMDRAW},
        {CDDS_ITEMPREPAINT, TBCD_CHANNEL, CDRF_SKIPDEFAULT},
        {CDDS_ITEMPREPAINT, TBCD_THUMB, CDRF_SKIPDEFAULT},
        {CDDS_ITEMPREPAINT, TBCD_TICS, CDRF_SKIPDEFAULT},
        {CDDS_POSTPAINT, 0, 0},
        {CDDS_ITEMPOSTPAINT, TBCD_THUMB, 0},
        {CDDS_PREERASE, 0, 0},
    };
    HWND bar = make(TRACKBAR_CLASSW, 0, 60, 30);
    for (const auto& k : cases) {
        NMCUSTOMDRAW d = {};
        d.hdr.hwndFrom = bar;
        d.hdr.code = UINT(NM_CUSTOMDRAW);
        d.dwDrawStage = k.stage;
        d.dwItemSpec = k.part;
        d.hdc = c.dc;
        d.rc = {0, 0, 1, 1};
        // No bitmaps are passed, yet each stage still gets the same answer; the 1x1 rectangle and
        // capture DC only show that nothing is painted.
        EXPECT_EQ(DLG_TB_CUSTOMDRAW(&d, nullptr, nullptr, nullptr), k.answer) << k.stage << "/" << k.part;
    }
    EXPECT_EQ(c.at(0, 0), kWhite);  // no bitmaps: nothing drawn

    // A selected thumb takes the pressed bitmap, stretched over its rectangle.
    NMCUSTOMDRAW thumb = {};
    thumb.hdr.hwndFrom = bar;
    thumb.dwDrawStage = CDDS_ITEMPREPAINT;
    thumb.dwItemSpec = TBCD_THUMB;
    thumb.hdc = c.dc;
    // The rectangle's right and bottom edges are exclusive, so (21, 24) is its last pixel and (22,
    // 5) and (9, 24) lie just outside it.
    thumb.rc = {10, 5, 22, 25};
    thumb.uItemState = CDIS_SELECTED;
    DLG_TB_CUSTOMDRAW(&thumb, b.channel, b.thumb, b.pressed);
    // GDI batches drawing calls; the flush makes the stretched bitmap land in the capture before
    // its pixels are read.
    GdiFlush();
    EXPECT_EQ(c.at(10, 5), kRed);
    EXPECT_EQ(c.at(21, 24), kRed);
    EXPECT_EQ(c.at(22, 5), kWhite);
    EXPECT_EQ(c.at(9, 24), kWhite);
    // Without CDIS_SELECTED the plain thumb bitmap is used instead, so the same rectangle turns
    // green.
    thumb.uItemState = 0;
    DLG_TB_CUSTOMDRAW(&thumb, b.channel, b.thumb, b.pressed);
    GdiFlush();
    EXPECT_EQ(c.at(15, 15), kGreen);

    // A null notification is answered with 0; an unreadable one comes back as the fault's code
    // rather than crashing.
    EXPECT_EQ(DLG_TB_CUSTOMDRAW(nullptr, b.channel, b.thumb, b.pressed), 0u);
    EXPECT_EQ(DLG_TB_CUSTOMDRAW(static_cast<NMCUSTOMDRAW*>(vztest::unreadable_address()), nullptr, nullptr, nullptr),
              VZ_E_FAULT);
    DestroyWindow(bar);
}

// Installs custom_draw as the parent's notify hook, so the real trackbar's custom-draw requests
// are answered by the helper while it prints.
TEST(Trackbar, CustomDrawnChannelAndThumbAsPixels) {
    Bitmaps b;
    g_bitmaps = &b;
    set_hooks(custom_draw, nullptr);
    HWND bar = make(TRACKBAR_CLASSW, TBS_AUTOTICKS, 200, 32);
    // Range 0..10 with the thumb at 3; the thumb rectangle is read before printing so each pixel
    // can be put on the thumb's side or the channel's.
    SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
    SendMessageW(bar, TBM_SETPOS, TRUE, 3);
    RECT client = {}, thumb = {};
    GetClientRect(bar, &client);
    SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    Capture c(client.right, client.bottom, kWhite);
    // Cleared just before printing, so the check below sees only notifications this print
    // produced.
    notify_codes().clear();
    c.print(bar);
    // Hooks and g_bitmaps are reset before any ASSERT can return early, so a failure here leaves
    // no hook behind for later tests and nothing points at b once it dies.
    set_hooks(nullptr, nullptr);
    g_bitmaps = nullptr;
    ASSERT_FALSE(notify_codes().empty()) << "the trackbar sent no custom-draw notification";

    // Every pixel is the channel's or the thumb's: no default channel, ticks
    // or thumb remain.
    int blue = 0, green = 0, other = 0;
    // Each pixel inside the thumb rectangle must be green and each pixel outside it blue; any
    // other colour counts as left over from default drawing.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const uint32_t p = c.at(x, y);
            const POINT pt = {x, y};
            if (PtInRect(&thumb, pt)) {
                green += p == kGreen;
                other += p != kGreen;
            } else {
                blue += p == kBlue;
                other += p != kBlue;
            }
        }
    EXPECT_EQ(other, 0);
    EXPECT_GT(green, 0);
    // The area outside the thumb is larger than the thumb, so a full channel gives more blue
    // pixels than green ones.
    EXPECT_GT(blue, green);
    DestroyWindow(bar);
}

TEST(ScrollBar, RangePageAndPosition) {
    HWND bar = make(L"SCROLLBAR", SBS_HORZ, 200, 16);
    DLG_SBAR_SETRANGE(bar, 0, 100);
    SCROLLINFO s = {sizeof s, SIF_ALL};
    GetScrollInfo(bar, SB_CTL, &s);
    EXPECT_EQ(s.nMin, 0);
    EXPECT_EQ(s.nMax, 100);
    DLG_SBAR_SETPAGE(bar, 10);
    EXPECT_EQ(DLG_SBAR_SETPOS(bar, 40), 40);
    GetScrollInfo(bar, SB_CTL, &s);
    EXPECT_EQ(s.nPage, 10u);
    EXPECT_EQ(s.nPos, 40);
    EXPECT_EQ(s.nMax, 100);  // the page and position leave the range alone
    // With range 0..100 and a page of 10, the highest position is 100 - 10 + 1 = 91, so 500 is
    // clamped there.
    EXPECT_EQ(DLG_SBAR_SETPOS(bar, 500), 91);  // kept where the page still fits
    DestroyWindow(bar);
}

TEST(UpDown, RangePositionBaseAndBuddy) {
    HWND edit = make(L"EDIT", WS_BORDER, 60, 20);
    HWND spin = make(UPDOWN_CLASSW, UDS_SETBUDDYINT, 16, 20);
    // The first argument is the upper limit, the second the lower.
    DLG_SPIN_SETRANGE(spin, 100, 5);
    // UDM_GETRANGE gives the upper limit in the low word and the lower limit in the high word,
    // matching the helper's argument order.
    const LRESULT range = SendMessageW(spin, UDM_GETRANGE, 0, 0);
    EXPECT_EQ(LOWORD(range), 100);
    EXPECT_EQ(HIWORD(range), 5);
    DLG_SPIN_SETPOS(spin, 42);
    EXPECT_EQ(LOWORD(SendMessageW(spin, UDM_GETPOS, 0, 0)), 42);
    // Only the low 16 bits of the helper's result are compared, as with UDM_GETPOS above.
    EXPECT_EQ(DLG_SPIN_GETPOS(spin) & 0xFFFF, 42u);
    // The previous base comes back, 10 by default.
    EXPECT_EQ(DLG_SPIN_SETBASE(spin, 16), 10u);
    EXPECT_EQ(SendMessageW(spin, UDM_GETBASE, 0, 0), 16);
    // No buddy was attached before, so the previous buddy returned is null.
    EXPECT_EQ(DLG_SPIN_SETBUDDY(spin, edit), nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), edit);
    // With UDS_SETBUDDYINT, setting the position after the buddy is attached rewrites the edit's
    // text; 31 is 0x1F.
    DLG_SPIN_SETPOS(spin, 31);
    char text[16] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "0x001F");  // the buddy shows the position in base 16
    DestroyWindow(spin);
    DestroyWindow(edit);
}

TEST(Progress, RangeStepAndPosition) {
    HWND bar = make(PROGRESS_CLASSW, 0, 200, 16);
    // The low word of MAKELONG is the lower bound (10) and the high word the upper bound (200).
    DLG_PB_SETRANGE(bar, MAKELONG(10, 200));
    PBRANGE r = {};
    SendMessageW(bar, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.iLow, 10);
    EXPECT_EQ(r.iHigh, 200);
    DLG_PB_SETPOS(bar, 50);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 50);
    DLG_PB_SETSTEP(bar, 7);
    // The step of 7 from position 50 leaves the bar at 57.
    EXPECT_EQ(DLG_PB_STEP(bar), 50u);  // the previous position
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 57);
    DestroyWindow(bar);
}

TEST(DatePicker, DateFormatColourAndFont) {
    HWND picker = make(DATETIMEPICK_CLASSW, DTS_SHOWNONE, 200, 24);
    SYSTEMTIME day = {2024, 2, 4, 29, 0, 0, 0, 0};
    EXPECT_NE(DLG_DTP_SETDATE(picker, GDT_VALID, &day), 0u);
    SYSTEMTIME got = {};
    EXPECT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got)), GDT_VALID);
    EXPECT_EQ(got.wYear, 2024);
    EXPECT_EQ(got.wMonth, 2);
    EXPECT_EQ(got.wDay, 29);
    SYSTEMTIME mine = {};
    EXPECT_EQ(DLG_DTP_GETDATE(picker, &mine), GDT_VALID);
    EXPECT_EQ(mine.wDay, 29);
    // A low address is refused before the control sees it, so the answer is GDT_ERROR.
    EXPECT_EQ(DLG_DTP_GETDATE(picker, reinterpret_cast<SYSTEMTIME*>(0x60)), GDT_ERROR);
    // GDT_VALID with no date to set is refused with 0.
    EXPECT_EQ(DLG_DTP_SETDATE(picker, GDT_VALID, nullptr), 0u);

    EXPECT_NE(DLG_DTP_SETFORMAT(picker, "yyyy'-'MM'-'dd"), 0u);
    EXPECT_NE(DLG_DTP_SETFORMAT(picker, nullptr), 0u);  // back to the default
    // A low format address is refused with 0, as the date calls above are.
    EXPECT_EQ(DLG_DTP_SETFORMAT(picker, reinterpret_cast<const char*>(0x60)), 0u);

    // The colour goes to the picker's drop-down calendar and is read back with DTM_GETMCCOLOR.
    DLG_DTP_SETCOLOR(picker, MCSC_TITLEBK, RGB(10, 20, 30));
    EXPECT_EQ(COLORREF(SendMessageW(picker, DTM_GETMCCOLOR, MCSC_TITLEBK, 0)), RGB(10, 20, 30));
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    DLG_DTP_SETFONT(picker, font);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(picker, DTM_GETMCFONT, 0, 0)), font);

    // DTS_SHOWNONE lets GDT_NONE clear the date with no SYSTEMTIME; reading back then reports
    // GDT_NONE.
    EXPECT_NE(DLG_DTP_SETDATE(picker, GDT_NONE, nullptr), 0u);
    EXPECT_EQ(DLG_DTP_GETDATE(picker, &mine), GDT_NONE);
    DestroyWindow(picker);
    // The font is deleted only after the picker that uses it has been destroyed.
    DeleteObject(font);
}

TEST(MonthCalendar, SelectionRangeAndColour) {
    HWND month = make(MONTHCAL_CLASSW, 0, 250, 200);
    SYSTEMTIME day = {2025, 7, 0, 14, 0, 0, 0, 0};
    EXPECT_NE(DLG_MONTH_SETDATE(month, &day), 0u);
    SYSTEMTIME got = {};
    SendMessageW(month, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.wYear, 2025);
    EXPECT_EQ(got.wMonth, 7);
    EXPECT_EQ(got.wDay, 14);
    SYSTEMTIME mine = {};
    EXPECT_NE(DLG_MONTH_GETDATE(month, &mine), 0u);
    EXPECT_EQ(mine.wDay, 14);
    // A low address is refused with 0; an unreadable one on the next line comes back as
    // VZ_E_FAULT.
    EXPECT_EQ(DLG_MONTH_GETDATE(month, reinterpret_cast<SYSTEMTIME*>(0x70)), 0u);
    EXPECT_EQ(DLG_MONTH_SETDATE(month, static_cast<const SYSTEMTIME*>(vztest::unreadable_address())), VZ_E_FAULT);

    DLG_MONTH_SETCOLOR(month, MCSC_TEXT, RGB(1, 99, 3));
    EXPECT_EQ(COLORREF(SendMessageW(month, MCM_GETCOLOR, MCSC_TEXT, 0)), RGB(1, 99, 3));
    DestroyWindow(month);

    // Selection ranges need MCS_MULTISELECT, so a second calendar is built for them.
    HWND multi = make(MONTHCAL_CLASSW, MCS_MULTISELECT, 250, 200);
    SYSTEMTIME range[2] = {{2025, 3, 0, 3, 0, 0, 0, 0}, {2025, 3, 0, 6, 0, 0, 0, 0}};
    ASSERT_NE(SendMessageW(multi, MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(range)), 0);
    SYSTEMTIME back[3] = {};
    // A marker in a third element checks that the helper writes only the two SYSTEMTIMEs of the
    // range.
    back[2].wYear = 0x7777;
    EXPECT_NE(DLG_MONTH_GETSELRANGE(multi, back), 0u);
    EXPECT_EQ(back[0].wDay, 3);
    EXPECT_EQ(back[1].wDay, 6);
    EXPECT_EQ(back[2].wYear, 0x7777);
    EXPECT_EQ(DLG_MONTH_GETSELRANGE(multi, reinterpret_cast<SYSTEMTIME*>(0x70)), 0u);
    DestroyWindow(multi);
}

TEST(IpAddress, SetAndGet) {
    HWND ip = make(WC_IPADDRESSW, 0, 150, 22);
    static const uint32_t addresses[] = {uint32_t(MAKEIPADDRESS(192, 168, 1, 20)),
                                         uint32_t(MAKEIPADDRESS(10, 0, 0, 255)), 0};
    for (uint32_t a : addresses) {
        DLG_IP_SETADDRESS(ip, a);
        // Starting from 1 means a read-back of 0 for the last address shows the control really
        // wrote it.
        DWORD got = 1;
        SendMessageW(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&got));
        EXPECT_EQ(got, a);
        EXPECT_EQ(DLG_IP_GETADDRESS(ip), a);
    }
    char text[32] = {};
    DLG_IP_SETADDRESS(ip, MAKEIPADDRESS(172, 16, 0, 1));
    GetWindowTextA(ip, text, sizeof text);
    // The control's window text shows the address in dotted form.
    EXPECT_STREQ(text, "172.16.0.1");
    DestroyWindow(ip);
}

TEST(Pager, SetChildMeasuresIt) {
    HWND pager = make(WC_PAGESCROLLERW, PGS_HORZ, 120, 30);
    // The child is created under the pager, and notifications are cleared after that, so only
    // those caused by DLG_PAGER_SETCHILD are counted.
    HWND child = make(L"STATIC", 0, 400, 30, pager);
    notify_codes().clear();
    DLG_PAGER_SETCHILD(pager, child);
    bool measured = false;
    // PGN_CALCSIZE reaches the pager's parent, where parent_proc records its code.
    for (int code : notify_codes()) measured |= code == int(PGN_CALCSIZE);
    EXPECT_TRUE(measured) << "the pager did not ask its parent for the child's size";
    EXPECT_EQ(GetParent(child), pager);
    DestroyWindow(pager);
}

TEST(Button, CheckStateStyleAndImage) {
    HWND box = make(L"BUTTON", BS_AUTOCHECKBOX, 100, 20);
    EXPECT_EQ(DLG_BTN_GETCHECK(box), unsigned(BST_UNCHECKED));
    DLG_BTN_SETCHECK(box, BST_CHECKED);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(DLG_BTN_GETCHECK(box), unsigned(BST_CHECKED));
    // The state value carries the check bits along with other state bits, so only BST_CHECKED is
    // masked out.
    EXPECT_EQ(DLG_BTN_GETSTATE(box) & BST_CHECKED, unsigned(BST_CHECKED));
    DestroyWindow(box);

    HWND push = make(L"BUTTON", BS_PUSHBUTTON | BS_BITMAP, 100, 24);
    DLG_BTN_SETSTYLE(push, BS_DEFPUSHBUTTON, 1);
    // The low four style bits hold the button type, which must now be BS_DEFPUSHBUTTON.
    EXPECT_EQ(GetWindowLongW(push, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
    HBITMAP one = solid_bitmap(8, 8, 0xFF123456), two = solid_bitmap(8, 8, 0xFF654321);
    // Each call returns the image it replaces: null the first time, then the first bitmap.
    EXPECT_EQ(DLG_BTN_SETIMAGE(push, IMAGE_BITMAP, one), nullptr);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageW(push, BM_GETIMAGE, IMAGE_BITMAP, 0)), one);
    EXPECT_EQ(DLG_BTN_SETIMAGE(push, IMAGE_BITMAP, two), one);
    EXPECT_EQ(DLG_BTN_GETIMAGE(push, IMAGE_BITMAP), two);
    DestroyWindow(push);
    // The bitmaps are deleted only after the button holding them is destroyed.
    DeleteObject(two);
    DeleteObject(one);
}

// The controls the address table below works on.
struct Controls {
    // Passed by reference to each table entry, so its capture-less lambdas, stored as plain
    // function pointers, can reach the windows.
    HWND picker, month, multi, bar, status, tip;
};

// Every helper that hands the control an address: a low one is refused with
// the message's failure answer before the control sees it, and one that
// faults inside the control comes back as the fault's code.
TEST(BarsAddresses, RefusedAndFaultingAddresses) {
    Controls c = {make(DATETIMEPICK_CLASSW, 0, 200, 24),
                  make(MONTHCAL_CLASSW, 0, 250, 200),
                  make(MONTHCAL_CLASSW, MCS_MULTISELECT, 250, 200),
                  make(TOOLBARCLASSNAMEW, TBSTYLE_TOOLTIPS, 300, 30),
                  make(STATUSCLASSNAMEW, SBARS_TOOLTIPS),
                  DLG_TOOLTIP_CREATE(parent_window())};
    // Two parts are set up, the first ending at 100 and the second at the right edge (-1), so the
    // tip calls below have part 0 to work on.
    DLG_STSBAR_UNICODE(c.status, 1);
    const int32_t edges[] = {100, -1};
    SendMessageW(c.status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    const RECT area = {0, 0, 50, 50};
    // Registers tool 5 on the parent window; the tooltip text calls in the table name that tool.
    DLG_TOOLTIP_ADD(c.tip, parent_window(), 5, &area, L"text");
    using Time = SYSTEMTIME*;
    static const struct {
        const char* name;
        uint32_t (*call)(void* p, const Controls& c);
        uint32_t refused;
        // Most helpers return VZ_E_FAULT for an unreadable address; an entry overrides this only
        // when the control swallows the fault.
        uint32_t faulted = VZ_E_FAULT;
    } cases[] = {
        {"DLG_DTP_GETDATE", [](void* p, const Controls& c) { return uint32_t(DLG_DTP_GETDATE(c.picker, Time(p))); },
         uint32_t(GDT_ERROR)},
        {"DLG_DTP_SETDATE", [](void* p, const Controls& c) { return DLG_DTP_SETDATE(c.picker, GDT_VALID, Time(p)); }, 0},
        {"DLG_DTP_SETFORMAT",
         [](void* p, const Controls& c) { return DLG_DTP_SETFORMAT(c.picker, static_cast<const char*>(p)); }, 0},
        {"DLG_MONTH_GETDATE", [](void* p, const Controls& c) { return DLG_MONTH_GETDATE(c.month, Time(p)); }, 0},
        {"DLG_MONTH_SETDATE", [](void* p, const Controls& c) { return DLG_MONTH_SETDATE(c.month, Time(p)); }, 0},
        {"DLG_MONTH_GETSELRANGE", [](void* p, const Controls& c) { return DLG_MONTH_GETSELRANGE(c.multi, Time(p)); },
         0},
        {"DLG_TBAR_ADDBUTTONS",
         [](void* p, const Controls& c) { return DLG_TBAR_ADDBUTTONS(c.bar, 1, static_cast<TBBUTTON*>(p)); }, 0},
        {"DLG_STSBAR_SETTIP", [](void* p, const Controls& c) { return DLG_STSBAR_SETTIP(c.status, 0, p); }, 0},
        {"DLG_TOOLTIP_SETTEXT",
         [](void* p, const Controls& c) {
             return DLG_TOOLTIP_SETTEXT(parent_window(), c.tip, 5, static_cast<uint16_t*>(p));
         },
         0},
        // The tooltip's own copy into the buffer does not let the fault
        // through: the message just fails.
        {"DLG_TOOLTIP_GETTEXT",
         [](void* p, const Controls& c) {
             return DLG_TOOLTIP_GETTEXT(parent_window(), c.tip, 5, static_cast<wchar_t*>(p));
         },
         0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // 0x1234 is a low address and must be refused with the entry's failure answer; an
        // unreadable address must come back as the entry's fault value.
        EXPECT_EQ(k.call(reinterpret_cast<void*>(0x1234), c), k.refused);
        EXPECT_EQ(k.call(vztest::unreadable_address(), c), k.faulted);
    }
    // Destroyed in the reverse order of creation.
    for (HWND w : {c.tip, c.status, c.bar, c.multi, c.month, c.picker}) DestroyWindow(w);
}
