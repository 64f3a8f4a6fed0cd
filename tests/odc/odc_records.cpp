// Owner-drawn control records laid out by the client: rendering a record,
// frames around it, hover and press tracking, focus cycling and tooltips.
#include "odc_support.h"

#include <commctrl.h>

#include "vztest.h"

using namespace odctest;

namespace {

// Builds a zeroed record carrying ODC_MAGIC, which the library calls below check before they use a
// record. The defaults give a 10 x 10 box at the origin with id 0.
ODC_CONTROL record(uint16_t kind, uint32_t flags, int32_t x = 0, int32_t y = 0, uint32_t w = 10, uint32_t h = 10,
                   uint16_t id = 0) {
    ODC_CONTROL c = {};
    c.magic = ODC_MAGIC;
    c.kind = kind;
    c.flags = flags;
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    c.id = id;
    return c;
}

// Both flags together make a record a focus stop. Either flag alone is passed over, as r[1]
// (visible only) and r[3] (tab stop only) show below.
constexpr uint32_t VT = ODCF_VISIBLE | ODCF_TABSTOP;

TEST(OdcRecords, FocusCycling) {
    // Trace forward from r[0]: r[1] lacks the tab stop and is skipped, so r[2] comes next. From
    // r[4] the search wraps round to r[0], and backward from r[0] it wraps to r[4].
    ODC_CONTROL r[5] = {record(6, VT), record(6, ODCF_VISIBLE), record(6, VT), record(6, ODCF_TABSTOP),
                        record(6, VT)};
    ODC_CONTROL* list[5] = {&r[0], &r[1], &r[2], &r[3], &r[4]};
    static const struct {
        int current;
        uint32_t direction;
        int next;
    } cases[] = {
        {0, 0x22, 2}, {2, 0x22, 4}, {4, 0x22, 0},  // forward, skipping, wrapping from the last
        {0, 0x21, 4}, {4, 0, 2},    {2, 0x26, 0},  // anything else goes backward
        {1, 0x22, 2}, {3, 0, 2},                   // the current record need not qualify itself
    };
    // Each case asks for the neighbour of the current record in the given direction and compares
    // addresses, so the result must be an element of list itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " dir " << c.direction);
        EXPECT_EQ(ODC_FOCUS(5, list, list[c.current], c.direction), list[c.next]);
    }
    // Only only[1] qualifies. Forward from it, the search goes all the way round. Backward from
    // only[0], it wraps past only[2], which is not visible, and lands on only[1].
    ODC_CONTROL only[3] = {record(6, ODCF_VISIBLE), record(6, VT), record(6, ODCF_TABSTOP)};
    ODC_CONTROL* only_list[3] = {&only[0], &only[1], &only[2]};
    EXPECT_EQ(ODC_FOCUS(3, only_list, &only[1], 0x22), &only[1]);  // the full cycle returns to it
    EXPECT_EQ(ODC_FOCUS(3, only_list, &only[0], 0), &only[1]);
    // Once the tab stop is gone no record qualifies, and the search ends with null instead of
    // looping.
    only[1].flags = ODCF_VISIBLE;
    EXPECT_EQ(ODC_FOCUS(3, only_list, &only[1], 0x22), nullptr);  // nothing qualifies
    ODC_CONTROL stranger = record(6, VT);
    EXPECT_EQ(ODC_FOCUS(5, list, &stranger, 0x22), nullptr);      // not in the array
    // A zero count, a null array, a low address and an unreadable address each give null rather
    // than a fault.
    EXPECT_EQ(ODC_FOCUS(0, list, list[0], 0x22), nullptr);
    EXPECT_EQ(ODC_FOCUS(5, nullptr, list[0], 0x22), nullptr);
    EXPECT_EQ(ODC_FOCUS(5, reinterpret_cast<ODC_CONTROL**>(0xFFFF), list[0], 0x22), nullptr);
    EXPECT_EQ(ODC_FOCUS(5, static_cast<ODC_CONTROL**>(vztest::unreadable_address()), list[0], 0x22), nullptr);
}

TEST(OdcRecords, HoverAndPressTracking) {
    // The layout is: label at x 0..20, y 0..10; button at x 30..50, y 0..10; group at x 0..20, y
    // 20..30; a hidden button at x 60..80. The trailing null in list ends the array.
    ODC_CONTROL label = record(ODC_KIND_LABEL, ODCF_VISIBLE, 0, 0, 20, 10);
    ODC_CONTROL button = record(ODC_KIND_PUSH_BUTTON, ODCF_VISIBLE, 30, 0, 20, 10);
    ODC_CONTROL group = record(ODC_KIND_GROUP, ODCF_VISIBLE, 0, 20, 20, 10);
    ODC_CONTROL hidden = record(ODC_KIND_PUSH_BUTTON, 0, 60, 0, 20, 10);
    ODC_CONTROL* list[] = {&label, &button, &group, &hidden, nullptr};
    ODC_MOUSE m = {};
    m.controls = list;
    // Each step gives the pointer position, the key state, the record expected under the pointer,
    // the expected return, and whether the button should then be pressed.
    struct Step {
        int x, y;
        uint32_t keys;
        ODC_CONTROL* current;
        uint32_t result;
        bool button_pressed;
    };
    // Step 3 at (50, 10) is the button's far corner (30 + 20, 0 + 10), so the near and far edges
    // both hit. Keys 1 holds the press and keys 0 releases it.
    const Step steps[] = {
        {5, 5, 1, &label, 0, false},      // labels are never pressed
        {30, 0, 1, &button, 1, true},     // the edges belong to the record
        {50, 10, 1, &button, 0, true},    // no change: nothing rendered
        {50, 10, 0, &button, 1, false},
        {40, 5, 1, &button, 1, true},
        {55, 5, 1, nullptr, 1, false},    // left for empty space: the press ends
        {10, 25, 1, &group, 0, false},
        {65, 5, 1, nullptr, 1, false},    // hidden records are not found; the group is left
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // MAKELONG packs x into the low word and y into the high word of position.
        m.position = MAKELONG(steps[i].x, steps[i].y);
        m.keys = steps[i].keys;
        EXPECT_EQ(ODC_MOUSEMOVE(&m), steps[i].result);
        EXPECT_EQ(m.current, steps[i].current);
        EXPECT_EQ((button.flags & ODCF_PRESSED) != 0, steps[i].button_pressed);
        // The label and the group must never pick up the pressed flag, whatever the keys.
        EXPECT_FALSE(label.flags & ODCF_PRESSED);
        EXPECT_FALSE(group.flags & ODCF_PRESSED);
        // Feeding current back as previous is the caller's part. Each step's expectations assume
        // the hover state left by the step before.
        m.previous = m.current;
    }
    // A null or unreadable mouse block gives 0.
    EXPECT_EQ(ODC_MOUSEMOVE(nullptr), 0u);
    EXPECT_EQ(ODC_MOUSEMOVE(static_cast<ODC_MOUSE*>(vztest::unreadable_address())), 0u);
}

// A white 40 x 40 DIB section selected into a memory context.
struct Canvas : vztest::Dib {
    // The canvas is filled white, so any pixel that was drawn differs from 0x00FFFFFF.
    Canvas() : Dib(40, 40, 0x00FFFFFF) {}
    uint32_t at(int x, int y) {
        // GdiFlush makes batched GDI drawing reach the bits before they are read. The top byte is
        // masked off so that only the colour is compared.
        GdiFlush();
        return bits[y * 40 + x] & 0x00FFFFFF;
    }
    bool untouched() {
        GdiFlush();
        // 1600 is 40 x 40, every pixel of the canvas.
        for (int i = 0; i < 1600; ++i)
            if ((bits[i] & 0x00FFFFFF) != 0x00FFFFFF) return false;
        return true;
    }
};

TEST(OdcRecords, FramesOutsideTheRectangle) {
    const uint32_t frame = GetSysColor(COLOR_WINDOWFRAME);
    // GetSysColor gives 0x00BBGGRR while the DIB holds 0x00RRGGBB, so red and blue are swapped.
    // For example, 0x00102030 becomes 0x00302010.
    const uint32_t frame_pixel = (frame & 0xFF) << 16 | (frame & 0xFF00) | frame >> 16;
    {
        Canvas c;
        // The record covers x 10..29 and y 10..19. A thin frame lies one pixel outside it, so (9,
        // 9) and (30, 20) are its corners and (8, 8) stays white.
        ODC_CONTROL r = record(6, ODCF_THIN_FRAME | ODCF_SUNKEN_FRAME, 10, 10, 20, 10);  // thin wins
        EXPECT_NE(ODC_DRAW_FRAME(&r, c.dc), 0u);
        EXPECT_EQ(c.at(9, 9), frame_pixel);
        EXPECT_EQ(c.at(30, 20), frame_pixel);
        EXPECT_EQ(c.at(10, 10), 0x00FFFFFFu);  // the control's own rectangle is left alone
        EXPECT_EQ(c.at(8, 8), 0x00FFFFFFu);
    }
    {
        Canvas c;
        // The sunken frame is two pixels wide: (8, 8) is its outer ring and (7, 7) lies beyond it.
        ODC_CONTROL r = record(6, ODCF_SUNKEN_FRAME, 10, 10, 20, 10);
        EXPECT_NE(ODC_DRAW_FRAME(&r, c.dc), 0u);
        EXPECT_NE(c.at(8, 8), 0x00FFFFFFu);  // two pixels
        EXPECT_EQ(c.at(10, 10), 0x00FFFFFFu);
        EXPECT_EQ(c.at(7, 7), 0x00FFFFFFu);
    }
    // One canvas serves all the refused calls. Each must return 0, and untouched() then proves
    // that none of them drew.
    Canvas c;
    ODC_CONTROL none = record(6, ODCF_VISIBLE, 10, 10, 20, 10);
    EXPECT_EQ(ODC_DRAW_FRAME(&none, c.dc), 0u);
    ODC_CONTROL wrong = record(6, ODCF_THIN_FRAME, 10, 10, 20, 10);
    wrong.magic = 0x12345678;
    EXPECT_EQ(ODC_DRAW_FRAME(&wrong, c.dc), 0u);
    EXPECT_EQ(ODC_DRAW_FRAME(nullptr, c.dc), 0u);
    EXPECT_EQ(ODC_DRAW_FRAME(static_cast<ODC_CONTROL*>(vztest::unreadable_address()), c.dc), 0u);
    EXPECT_TRUE(c.untouched());
}

TEST(OdcRecords, RenderingARecord) {
    // The test creates this 4 x 3 record's surface itself, so it deletes it at the end.
    ODC_CONTROL r = record(ODC_KIND_LABEL, 0, 0, 0, 4, 3);
    r.back_color = 0x00102030;
    r.surface = IMG_CREATEBMP32(4, 3, nullptr);
    ODC_DRAW_CTRL(&r);
    // back_color is a COLORREF. 0x00102030 fills the surface as opaque 0xFF302010, checked here at
    // the bottom-right pixel (3, 2).
    EXPECT_EQ(surface_pixel(&r, 3, 2), 0xFF302010u);
    // ODC_SYSCOLOR marks a system colour index, resolved through GetSysColor when drawing. The
    // expected pixel is therefore built the same way, with alpha 0xFF.
    r.back_color = ODC_SYSCOLOR(COLOR_WINDOW);
    const uint32_t window = GetSysColor(COLOR_WINDOW);
    ODC_DRAW_CTRL(&r);
    EXPECT_EQ(surface_pixel(&r, 0, 0), 0xFF000000u | (window & 0xFF) << 16 | (window & 0xFF00) | window >> 16);
    // A transparent record is cleared to 0, alpha included, instead of being filled.
    r.flags = ODCF_TRANSPARENT;
    ODC_DRAW_CTRL(&r);
    EXPECT_EQ(surface_pixel(&r, 1, 1), 0u);
    // Ignored: wrong magic, an unknown kind, no surface, refused or unreadable addresses.
    poke_surface(&r, 1, 1, 0x12345678);
    ODC_CONTROL wrong = r;
    wrong.magic = 0;
    ODC_DRAW_CTRL(&wrong);
    wrong = r;
    wrong.kind = 13;
    ODC_DRAW_CTRL(&wrong);
    EXPECT_EQ(surface_pixel(&r, 1, 1), 0x12345678u);
    // bare has no surface. This call and the null and unreadable pointers only need to return
    // without a fault.
    ODC_CONTROL bare = record(ODC_KIND_LABEL, 0);
    ODC_DRAW_CTRL(&bare);
    ODC_DRAW_CTRL(nullptr);
    ODC_DRAW_CTRL(static_cast<ODC_CONTROL*>(vztest::unreadable_address()));
    DeleteObject(r.surface);
}

// The tool messages a tooltip window received, and its own procedure.
std::vector<UINT> g_tool_messages;
// Holds the tooltip's own procedure, saved when the window is subclassed, so that every message
// can be passed on to it.
WNDPROC g_tooltip_proc;
LRESULT CALLBACK record_tool_messages(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // Only add-tool messages are recorded, in both ANSI and wide forms, so the test can see which
    // form the loader sends.
    if (m == TTM_ADDTOOLA || m == TTM_ADDTOOLW) g_tool_messages.push_back(m);
    return CallWindowProcA(g_tooltip_proc, w, m, wp, lp);
}

TEST(OdcRecords, ToolsForRecordsWithAKind) {
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, parent_window(), nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(tip);
    g_tool_messages.clear();
    // The window is subclassed before ODC_LOAD_TOOLTIP runs, so the loader's add-tool messages
    // pass through record_tool_messages.
    g_tooltip_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(tip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(record_tool_messages)));
    ODC_CONTROL a = record(6, 0, 5, 6, 30, 12, 201);
    // Kind 0 is a record without a kind. It is skipped, so only a and b become tools.
    ODC_CONTROL none = record(0, 0, 0, 0, 5, 5, 202);
    ODC_CONTROL b = record(2, 0, 40, 50, 10, 20, 203);
    ODC_CONTROL* list[] = {&a, &none, &b, nullptr};
    // The record array ends with a null entry. 0 is the success result here, while a null array
    // gives 87.
    EXPECT_EQ(ODC_LOAD_TOOLTIP(tip, parent_window(), list), 0u);
    ASSERT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    // One TTM_ADDTOOLW (0x432) per record with a kind, as the dialogs' tooltips are loaded.
    EXPECT_EQ(g_tool_messages, (std::vector<UINT>{0x432, 0x432}));
    const struct {
        UINT_PTR id;
        RECT rect;
    } want[] = {{201, {5, 6, 35, 18}}, {203, {40, 50, 50, 70}}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TTTOOLINFOA ti = {};
        // Tools added with the wide message are read back here through the ANSI enumeration.
        ti.cbSize = TTTOOLINFOA_V2_SIZE;
        ASSERT_TRUE(SendMessageA(tip, TTM_ENUMTOOLSA, i, reinterpret_cast<LPARAM>(&ti)));
        EXPECT_EQ(ti.uId, want[i].id);
        EXPECT_EQ(ti.hwnd, parent_window());
        EXPECT_TRUE(EqualRect(&ti.rect, &want[i].rect));
        // Neither flag is set, so each tool is an id on the parent window with an explicit
        // rectangle, not a subclassed child window.
        EXPECT_EQ(ti.uFlags & (TTF_IDISHWND | TTF_SUBCLASS), 0u);
    }
    EXPECT_EQ(ODC_LOAD_TOOLTIP(tip, parent_window(), nullptr), 87u);
    DestroyWindow(tip);
}

}  // namespace
