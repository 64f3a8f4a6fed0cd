// Owner-drawn control operations: refusals of foreign windows and of kinds an
// operation does not take, each operation's values and edge cases, text
// splitting into stored lines with their analysis, and no leaks after a
// thousand controls of every kind.
#include <string>

#include "odc_support.h"
#include "vztest.h"

using namespace odctest;
using vz::odc::bit;

namespace {

// ---- foreign windows ----------------------------------------------------------------

LRESULT CALLBACK plain_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// A window of another class whose 8 extra bytes hold the given values.
HWND foreign_with_extra(LONG first, LONG second) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = plain_proc;
    wc.cbWndExtra = 8;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "odctest_extra8";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "odctest_extra8", "", WS_CHILD, 0, 0, 20, 20, parent_window(), nullptr,
                             wc.hInstance, nullptr);
    SetWindowLongA(w, 0, first);
    SetWindowLongA(w, 4, second);
    return w;
}

struct Refusal {
    const char* name;
    int64_t (*call)(HWND w);
    int64_t failure;
};

const IMG_CELL* some_cell() {
    static IMG_CELL cell;
    if (!cell.bitmap) cell = IMG_CELL{IMG_CREATEBMP32(4, 4, nullptr), 0, 0, 4, 4};
    return &cell;
}

const Refusal kRefusals[] = {
    {"DRAW", [](HWND w) -> int64_t { return ODC_CTRL_DRAW(w); }, 0},
    {"PAINT", [](HWND w) -> int64_t { return ODC_CTRL_PAINT(w); }, 1},
    {"GETCHECK", [](HWND w) -> int64_t { return ODC_CTRL_GETCHECK(w); }, 0},
    {"SETCHECK", [](HWND w) -> int64_t { return ODC_CTRL_SETCHECK(w, 1); }, 6},
    {"GETSTATE", [](HWND w) -> int64_t { return ODC_CTRL_GETSTATE(w); }, 0},
    {"SETSTATE", [](HWND w) -> int64_t { return ODC_CTRL_SETSTATE(w, 1); }, 0},
    {"SETCOLOR", [](HWND w) -> int64_t { return ODC_CTRL_SETCOLOR(w, 0x000000FF, 0x0000FF00); }, 6},
    {"SETFONT",
     [](HWND w) -> int64_t { return ODC_CTRL_SETFONT(w, static_cast<HFONT>(GetStockObject(SYSTEM_FONT))); }, 0},
    {"SETTEXT", [](HWND w) -> int64_t { return ODC_CTRL_SETTEXT(w, 2, L"ab"); }, 0},
    {"SETIMAGE", [](HWND w) -> int64_t { return ODC_CTRL_SETIMAGE(w, some_cell()); }, 0},
    {"SETEFFECTS",
     [](HWND w) -> int64_t {
         static const ODC_EFFECTS e = {ODC_FX_INVERSE, 0, 0, 0, nullptr, nullptr};
         return ODC_CTRL_SETEFFECTS(w, &e);
     },
     6},
    {"SETSHAPE", [](HWND w) -> int64_t { return ODC_CTRL_SETSHAPE(w, 0, 2); }, 87},
    {"SETOPACITY", [](HWND w) -> int64_t { return ODC_CTRL_SETOPACITY(w, 10); }, -1},
    {"SETREDRAW", [](HWND w) -> int64_t { return ODC_CTRL_SETREDRAW(w, 0); }, 0},
    {"SETSORT", [](HWND w) -> int64_t { return ODC_CTRL_SETSORT(w, 1), 0; }, 0},
    {"SETITEMCOLOR",
     [](HWND w) -> int64_t {
         static const uint32_t pair[2] = {0, 0};
         return ODC_CTRL_SETITEMCOLOR(w, 0, pair);
     },
     -1},
    {"SETHMSG", [](HWND w) -> int64_t { return int64_t(reinterpret_cast<uintptr_t>(ODC_CTRL_SETHMSG(w, w))); }, 0},
};

TEST(OdcRefusals, ForeignWindowsGetTheFailureValueAndStayAsTheyWere) {
    // A planted record with the right magic: only the class makes a control.
    static ODC_CONTROL planted;
    planted.magic = ODC_MAGIC;
    planted.kind = ODC_KIND_SHAPE;
    const ODC_CONTROL before = planted;

    HWND system = CreateWindowExA(0, "BUTTON", "", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 20, 20, parent_window(),
                                  nullptr, nullptr, nullptr);
    HWND destroyed = make(ODC_CLASS_BUTTON, BS_CHECKBOX);
    DestroyWindow(destroyed);
    HWND random = foreign_with_extra(0x5EED1234, LONG(0x7A3B9C11));
    HWND planted_window = foreign_with_extra(0, LONG(reinterpret_cast<uintptr_t>(&planted)));
    const struct {
        const char* what;
        HWND w;
    } windows[] = {{"system button", system}, {"destroyed", destroyed}, {"random extra bytes", random},
                   {"planted record", planted_window}, {"null", nullptr}};
    for (const auto& f : windows) {
        for (const auto& r : kRefusals) {
            SCOPED_TRACE(testing::Message() << f.what << ": " << r.name);
            notes().clear();
            EXPECT_EQ(r.call(f.w), r.failure);
            EXPECT_TRUE(notes().empty());
        }
    }
    EXPECT_EQ(SendMessageA(system, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(system, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(GetWindowLongA(random, 0), 0x5EED1234);
    EXPECT_EQ(GetWindowLongA(random, 4), LONG(0x7A3B9C11));
    EXPECT_EQ(memcmp(&planted, &before, sizeof planted), 0);
    DestroyWindow(system);
    DestroyWindow(random);
    DestroyWindow(planted_window);
}

TEST(OdcRefusals, KindsAnOperationDoesNotTake) {
    HWND label = make(ODC_CLASS_LABEL, 0);
    HWND shape = make(ODC_CLASS_SHAPE, 0);
    HWND button = make(ODC_CLASS_BUTTON, 0);
    HWND image_label = make(ODC_CLASS_LABEL, SS_BITMAP);
    ODC_CONTROL* l = rec(label);
    const uint32_t flags = l->flags;
    EXPECT_EQ(ODC_CTRL_SETCHECK(label, 1), 6u);
    EXPECT_EQ(ODC_CTRL_GETSTATE(label), 0u);
    EXPECT_EQ(ODC_CTRL_SETSTATE(label, 1), 0u);
    EXPECT_EQ(l->flags, flags);
    EXPECT_EQ(ODC_CTRL_SETSHAPE(label, 0, 2), 87u);
    EXPECT_EQ(ODC_CTRL_SETTEXT(shape, 2, L"ab"), 0u);
    EXPECT_EQ(ODC_CTRL_SETIMAGE(label, some_cell()), 0u);
    EXPECT_EQ(ODC_CTRL_SETCHECK(button, 1), 6u);
    EXPECT_EQ(ODC_CTRL_GETCHECK(button), 0u);
    const uint32_t pair[2] = {0, 0};
    EXPECT_EQ(ODC_CTRL_SETITEMCOLOR(label, 0, pair), -1);
    HFONT shape_font = rec(shape)->font;
    EXPECT_EQ(ODC_CTRL_SETFONT(shape, static_cast<HFONT>(GetStockObject(SYSTEM_FONT))), 0u);
    EXPECT_EQ(rec(shape)->font, shape_font);  // shapes have no font
    EXPECT_EQ(ODC_CTRL_SETFONT(image_label, static_cast<HFONT>(GetStockObject(SYSTEM_FONT))), 0u);
    EXPECT_EQ(rec(image_label)->font, nullptr);
    for (HWND w : {label, shape, button, image_label}) DestroyWindow(w);
}

// ---- operations -----------------------------------------------------------------------

TEST(OdcOps, SetCheckNotifiesOnlyWhenItChecks) {
    HWND w = make(ODC_CLASS_BUTTON, BS_RADIOBUTTON, 0, 71);
    notes().clear();
    EXPECT_EQ(ODC_CTRL_SETCHECK(w, 0), 0u);  // the current state: nothing
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(ODC_CTRL_SETCHECK(w, 3), 0u);  // bit 0 decides
    EXPECT_EQ(notes(), (std::vector<Note>{{71, BN_CLICKED, w}}));
    EXPECT_EQ(ODC_CTRL_GETCHECK(w), 1u);
    ODC_CTRL_SETSTATE(w, 1);
    EXPECT_EQ(ODC_CTRL_GETSTATE(w), uint32_t(BST_CHECKED | BST_PUSHED));
    notes().clear();
    EXPECT_EQ(ODC_CTRL_SETCHECK(w, 1), 0u);  // ends the press: a change, and checked
    EXPECT_EQ(ODC_CTRL_GETSTATE(w), uint32_t(BST_CHECKED));
    EXPECT_EQ(notes(), (std::vector<Note>{{71, BN_CLICKED, w}}));
    notes().clear();
    EXPECT_EQ(ODC_CTRL_SETCHECK(w, 2), 0u);
    EXPECT_EQ(ODC_CTRL_GETCHECK(w), 0u);
    EXPECT_TRUE(notes().empty());
    DestroyWindow(w);
}

TEST(OdcOps, SetColorValues) {
    HWND w = make(ODC_CLASS_LABEL, 0);
    ODC_CONTROL* r = rec(w);
    static const struct {
        uint32_t text, back, result, want_text, want_back;
        bool rendered;
    } cases[] = {
        {0x00010203, 0x00A0B0C0, 0, 0x00010203, 0x00A0B0C0, true},
        {ODC_COLOR_KEEP, ODC_COLOR_KEEP, 0, 0x00010203, 0x00A0B0C0, false},
        {ODC_COLOR_KEEP, 0x80000100, 87, 0x00010203, 0x00A0B0C0, false},
        {0x01000000, ODC_COLOR_KEEP, 87, 0x00010203, 0x00A0B0C0, false},
        {0x00111111, 0x7FFFFFFF, 87, 0x00111111, 0x00A0B0C0, false},  // the text colour stays, not rendered
        {ODC_SYSCOLOR(255), ODC_SYSCOLOR(COLOR_WINDOW), 0, ODC_SYSCOLOR(255), ODC_SYSCOLOR(COLOR_WINDOW), true},
        {ODC_COLOR_KEEP, 0x00332211, 0, ODC_SYSCOLOR(255), 0x00332211, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        poke_surface(r, 1, 1, 0x12345678);
        EXPECT_EQ(ODC_CTRL_SETCOLOR(w, c.text, c.back), c.result);
        EXPECT_EQ(r->text_color, c.want_text);
        EXPECT_EQ(r->back_color, c.want_back);
        EXPECT_EQ(surface_pixel(r, 1, 1) != 0x12345678u, c.rendered);
    }
    EXPECT_EQ(surface_pixel(r, 1, 1), 0xFF112233u);  // 0x00BBGGRR shown as 0xAARRGGBB
    DestroyWindow(w);
}

TEST(OdcOps, OpacityRangeAndPreviousValue) {
    HWND w = make(ODC_CLASS_SHAPE, 0);
    EXPECT_EQ(ODC_CTRL_SETOPACITY(w, 256), -1);
    EXPECT_EQ(ODC_CTRL_SETOPACITY(w, uint32_t(-2)), -1);
    EXPECT_EQ(ODC_CTRL_SETOPACITY(w, 0), 255);
    EXPECT_EQ(ODC_CTRL_SETOPACITY(w, 255), 0);
    EXPECT_EQ(rec(w)->opacity, 255u);
    DestroyWindow(w);
}

TEST(OdcOps, ShapeParametersAllowedValues) {
    HWND w = make(ODC_CLASS_SHAPE, 0);
    ODC_CONTROL* r = rec(w);
    const auto& p = vz::odc::shape_area(r).parameter;
    const int32_t defaults[9] = {0, 1, int32_t(0x80000005), 0, int32_t(0x80000008), 1, 0, int32_t(0x8000000F), 13};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(p[i], defaults[i]) << i;
    static const struct {
        uint32_t index;
        int32_t value;
        bool allowed;
    } cases[] = {
        {0, -1, true},  {0, 5, true},   {0, 6, false},  {0, -2, false}, {1, 2, true},   {1, 1, true},
        {1, 0, false},  {1, 3, false},  {2, 0x12345678, true},          {3, 6, true},   {3, 7, false},
        {3, -1, false}, {4, -7, true},  {5, -5, true},  {5, 0, true},   {6, 5, true},   {6, 6, false},
        {6, -1, false}, {7, 99, true},  {8, 1, true},   {8, 16, true},  {8, 17, false}, {8, 0, false},
        {9, 0, false},  {0xFFFFFFFF, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " value " << c.value);
        const int32_t before = c.index < 9 ? p[c.index] : 0;
        EXPECT_EQ(ODC_CTRL_SETSHAPE(w, c.index, c.value), c.allowed ? 0u : 87u);
        if (c.index < 9) EXPECT_EQ(p[c.index], c.allowed ? c.value : before);
    }
    EXPECT_EQ(SendMessageA(w, ODCM_SETSHAPE, 0, 3), 0);
    EXPECT_EQ(p[0], 3);
    DestroyWindow(w);
}

TEST(OdcOps, EffectsRecordChecks) {
    HWND w = make(ODC_CLASS_BUTTON, BS_BITMAP);
    const auto& stored = vz::odc::image_area(rec(w)).effects;
    static const int params = 0;
    const void* ok = &params;
    const void* low = reinterpret_cast<const void*>(0x8000);
    const struct {
        ODC_EFFECTS e;
        bool valid;
    } cases[] = {
        {{0, 0, 0, 0, nullptr, nullptr}, true},
        {{31, 5, 0x00FF0000, ODC_SYSCOLOR(COLOR_HIGHLIGHT), ok, ok}, true},
        {{32, 0, 0, 0, ok, ok}, false},
        {{ODC_FX_SHADOW, 0, 0, 0, nullptr, nullptr}, false},
        {{ODC_FX_SHADOW, 0, 0, 0, low, nullptr}, false},
        {{ODC_FX_SHADOW, 0, 0xFFFFFFFF, 0xFFFFFFFF, ok, nullptr}, true},  // colours unchecked without outlines
        {{ODC_FX_PRESSED_OUTLINE, 0, 0x01000000, 0, nullptr, ok}, false},
        {{ODC_FX_PRESSED_OUTLINE, 0, 0x00010203, 0x80000100, nullptr, ok}, true},
        {{ODC_FX_FOCUS_OUTLINE, 0, 0, 0x80000100, nullptr, ok}, false},
        {{ODC_FX_FOCUS_OUTLINE, 0, 0, 0x800000FF, nullptr, nullptr}, false},
        {{ODC_FX_LIGHTEN | ODC_FX_INVERSE, -40, 0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr}, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const ODC_EFFECTS before = stored;
        EXPECT_EQ(ODC_CTRL_SETEFFECTS(w, &cases[i].e), cases[i].valid ? 0u : 87u);
        const ODC_EFFECTS& want = cases[i].valid ? cases[i].e : before;
        EXPECT_EQ(memcmp(&stored, &want, sizeof want), 0);
    }
    EXPECT_EQ(ODC_CTRL_SETEFFECTS(w, nullptr), 87u);
    EXPECT_EQ(ODC_CTRL_SETEFFECTS(w, static_cast<const ODC_EFFECTS*>(vztest::unreadable_address())),
              VZ_E_FAULT);
    DestroyWindow(w);
}

TEST(OdcOps, ImagesAreCopiedOrKept) {
    HWND button = make(ODC_CLASS_BUTTON, BS_BITMAP);
    HWND label = make(ODC_CLASS_LABEL, SS_BITMAP);
    IMG_CELL cell = {IMG_CREATEBMP32(8, 8, nullptr), 1, 2, 3, 4};
    EXPECT_EQ(ODC_CTRL_SETIMAGE(button, &cell), 1u);
    EXPECT_EQ(ODC_CTRL_SETIMAGE(label, &cell), 1u);
    const IMG_CELL& copy = vz::odc::image_area(rec(button)).image;
    EXPECT_EQ(memcmp(&copy, &cell, sizeof cell), 0);
    EXPECT_EQ(rec(label)->label_image, &cell);
    cell.x = 7;
    EXPECT_EQ(copy.x, 1);
    HBRUSH brush = CreateSolidBrush(0);
    IMG_CELL not_bitmap = {reinterpret_cast<HBITMAP>(brush), 0, 0, 1, 1};
    EXPECT_EQ(ODC_CTRL_SETIMAGE(label, &not_bitmap), 0u);
    EXPECT_EQ(rec(label)->label_image, &cell);
    EXPECT_EQ(ODC_CTRL_SETIMAGE(label, nullptr), 0u);
    EXPECT_EQ(ODC_CTRL_SETIMAGE(button, static_cast<const IMG_CELL*>(vztest::unreadable_address())), 0u);
    EXPECT_EQ(SendMessageA(label, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(&cell)), 1);
    EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(&cell)), 1);
    DestroyWindow(button);
    DestroyWindow(label);
    DeleteObject(brush);
    DeleteObject(cell.bitmap);
}

TEST(OdcOps, SortOrderAndItemColours) {
    for (const char* cls : {ODC_CLASS_LIST, ODC_CLASS_COMBO}) {
        SCOPED_TRACE(cls);
        HWND w = make(cls, 0);
        auto& l = vz::odc::list_area(rec(w));
        for (int32_t order : {1, -1, 0}) {
            ODC_CTRL_SETSORT(w, order);
            EXPECT_EQ(l.sort_order, order);
        }
        ODC_CTRL_SETSORT(w, -1);
        ODC_CTRL_SETSORT(w, 2);  // changes nothing
        ODC_CTRL_SETSORT(w, -2);
        EXPECT_EQ(l.sort_order, -1);
        EXPECT_EQ(SendMessageA(w, ODCM_SETSORT, 1, 0), 0);
        EXPECT_EQ(l.sort_order, 1);

        // Two items placed in the storage the list operations keep.
        l.items = static_cast<ODC_LIST_ITEM*>(vz::odc::alloc_zero(2 * sizeof(ODC_LIST_ITEM)));
        l.count = l.capacity = 2;
        for (uint32_t i = 0; i < 2; ++i) l.items[i].item_text_color = l.items[i].item_back_color = 0xFFFFFFFF;
        static const struct {
            uint32_t text, back, want_text, want_back;
        } cases[] = {
            {0x00123456, 0x00FFFFFF, 0x00123456, 0x00FFFFFF},
            {0x80000005, 0x01000000, 0x00123456, 0x00FFFFFF},  // system colours and others are ignored
            {0xFFFFFFFF, 0x00000000, 0xFFFFFFFF, 0x00000000},
        };
        for (const auto& c : cases) {
            const uint32_t pair[2] = {c.text, c.back};
            EXPECT_EQ(ODC_CTRL_SETITEMCOLOR(w, 1, pair), 0);
            EXPECT_EQ(l.items[1].item_text_color, c.want_text);
            EXPECT_EQ(l.items[1].item_back_color, c.want_back);
        }
        EXPECT_EQ(l.items[0].item_text_color, 0xFFFFFFFFu);
        const uint32_t pair[2] = {1, 2};
        EXPECT_EQ(ODC_CTRL_SETITEMCOLOR(w, 2, pair), -1);
        EXPECT_EQ(ODC_CTRL_SETITEMCOLOR(w, 0, nullptr), -1);
        EXPECT_EQ(ODC_CTRL_SETITEMCOLOR(w, 0, static_cast<const uint32_t*>(vztest::unreadable_address())), -1);
        EXPECT_EQ(SendMessageA(w, ODCM_SETITEMCOLOR, 0, reinterpret_cast<LPARAM>(pair)), 0);
        EXPECT_EQ(l.items[0].item_back_color, 2u);
        DestroyWindow(w);  // frees the items with the control
    }
}

TEST(OdcOps, NotifyWindowExchange) {
    HWND w = make(ODC_CLASS_BUTTON, BS_CHECKBOX, 0, 81);
    HWND other = make(ODC_CLASS_LABEL, 0);
    EXPECT_EQ(ODC_CTRL_SETHMSG(w, other), parent_window());
    EXPECT_EQ(ODC_CTRL_SETHMSG(w, parent_window()), other);
    notes().clear();
    ODC_CTRL_SETHMSG(w, nullptr);
    ODC_CTRL_SETCHECK(w, 1);  // goes nowhere
    EXPECT_TRUE(notes().empty());
    DestroyWindow(other);
    DestroyWindow(w);
}

// ---- text ---------------------------------------------------------------------------------

std::vector<std::wstring> stored_lines(ODC_CONTROL* c) {
    const auto& t = vz::odc::text_area(c);
    std::vector<std::wstring> v;
    for (uint32_t i = 0; i < t.line_count; ++i) {
        uint32_t n;
        const wchar_t* s = vz::odc::line_text(t.lines, t.line_count, i, &n);
        v.emplace_back(s, n);
    }
    return v;
}

TEST(OdcText, SplittingIntoLines) {
    static const struct {
        const wchar_t* text;
        uint32_t length;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"a", 1, {L"a"}},
        {L"a\r\n", 3, {L"a"}},
        {L"a\nb", 3, {L"a", L"b"}},
        {L"\n", 1, {L""}},
        {L"a\r\n\r\nb", 6, {L"a", L"", L"b"}},
        {L"\r\r", 2, {L"", L""}},
        {L"\n\r", 2, {L"", L""}},
        {L"one\rtwo\n\nthree\r\n", 16, {L"one", L"two", L"", L"three"}},
        {L"ab\0cd\nef", 8, {L"ab", L""}},  // a zero ends the text; the counted lines stay, empty
        {L"abc\ndef", 2, {L"ab"}},          // exactly length units
    };
    HWND w = make(ODC_CLASS_VIEW, 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ODC_CTRL_SETTEXT(w, cases[i].length, cases[i].text), 1u);
        EXPECT_EQ(stored_lines(rec(w)), cases[i].lines);
    }
    DestroyWindow(w);
}

TEST(OdcText, RefusalsKeepOrDropTheText) {
    HWND w = make(ODC_CLASS_LABEL, 0);
    ODC_CONTROL* r = rec(w);
    ASSERT_EQ(ODC_CTRL_SETTEXT(w, 3, L"abc"), 1u);
    EXPECT_EQ(ODC_CTRL_SETTEXT(w, 0, L"x"), 0u);
    EXPECT_EQ(ODC_CTRL_SETTEXT(w, 1, nullptr), 0u);
    EXPECT_EQ(ODC_CTRL_SETTEXT(w, 1, reinterpret_cast<const wchar_t*>(0x1234)), 0u);
    EXPECT_EQ(ODC_CTRL_SETTEXT(w, 4, static_cast<const wchar_t*>(vztest::unreadable_address())), 0u);
    EXPECT_EQ(stored_lines(r), (std::vector<std::wstring>{L"abc"}));  // read before anything changed
    EXPECT_EQ(SendMessageA(w, ODCM_SETTEXT, 2, reinterpret_cast<LPARAM>(L"xy")), 1);
    EXPECT_EQ(stored_lines(r), (std::vector<std::wstring>{L"xy"}));
    DestroyWindow(w);
}

TEST(OdcText, EachLineIsAnalysedWithTheControlsFont) {
    HWND w = make(ODC_CLASS_LABEL, 0);
    ODC_CONTROL* r = rec(w);
    const auto& t = vz::odc::text_area(r);
    ASSERT_EQ(ODC_CTRL_SETTEXT(w, 11, L"iii\n\nWWWWWW"), 1u);
    ASSERT_EQ(t.line_count, 3u);
    const UNI_TEXTINFO* first = vz::odc::line_info(t.lines, 0);
    const UNI_TEXTINFO* empty = vz::odc::line_info(t.lines, 1);
    const UNI_TEXTINFO* last = vz::odc::line_info(t.lines, 2);
    EXPECT_EQ(first->size, UNI_TEXTINFO_SIZE);
    EXPECT_EQ(first->font, r->font);
    EXPECT_EQ(empty->size, 0u);  // empty lines keep a zero record
    EXPECT_GT(last->width, first->width);
    EXPECT_EQ(t.widest, uint32_t(last->width));
    EXPECT_EQ(t.text_height, uint32_t(last->height));
    EXPECT_EQ(t.line_pitch, t.text_height);

    // A larger font measures again; a smaller one never lowers the height.
    LOGFONTA lf = {};
    lf.lfHeight = -40;
    strcpy(lf.lfFaceName, "Arial");
    HFONT big = CreateFontIndirectA(&lf);
    lf.lfHeight = -8;
    HFONT small = CreateFontIndirectA(&lf);
    const uint32_t height = t.text_height, widest = t.widest;
    EXPECT_EQ(SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(big), 0), 0);
    EXPECT_NE(r->font, big);  // a private copy
    EXPECT_GT(t.text_height, height);
    EXPECT_GT(t.widest, widest);
    const uint32_t big_height = t.text_height;
    EXPECT_EQ(ODC_CTRL_SETFONT(w, small), 0u);
    EXPECT_EQ(t.text_height, big_height);
    EXPECT_LT(t.widest, widest + 1);
    HFONT kept = r->font;
    EXPECT_EQ(ODC_CTRL_SETFONT(w, reinterpret_cast<HFONT>(0x12345678)), 0u);  // no font: the old one stays
    EXPECT_EQ(r->font, kept);
    EXPECT_EQ(vz::odc::line_info(t.lines, 0)->font, kept);
    DestroyWindow(w);
    EXPECT_EQ(GetObjectType(big), DWORD(OBJ_FONT));  // the caller's fonts are left alone
    DeleteObject(big);
    DeleteObject(small);
}

TEST(OdcText, VeryLongLinesContinueOnTheNextLine) {
    std::wstring text(70000, L'x');
    text[65535] = L'y';
    const auto n = vz::odc::count_lines(text.data(), uint32_t(text.size()));
    EXPECT_EQ(n.lines, 2u);
    EXPECT_EQ(n.chars, 70000u);
    HWND w = make(ODC_CLASS_LABEL, 0);
    ASSERT_EQ(ODC_CTRL_SETTEXT(w, uint32_t(text.size()), text.data()), 1u);
    const auto lines = stored_lines(rec(w));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], text.substr(0, 65535));
    EXPECT_EQ(lines[1], text.substr(65535));
    DestroyWindow(w);
}

// ---- resources ------------------------------------------------------------------------------

TEST(OdcLeaks, AThousandControlsOfEveryKind) {
    static const struct {
        const char* cls;
        DWORD style;
    } kinds[] = {
        {ODC_CLASS_BUTTON, BS_BITMAP}, {ODC_CLASS_LABEL, 0},          {ODC_CLASS_BUTTON, BS_AUTORADIOBUTTON},
        {ODC_CLASS_BUTTON, BS_CHECKBOX}, {ODC_CLASS_BUTTON, BS_GROUPBOX}, {ODC_CLASS_BUTTON, WS_BORDER},
        {ODC_CLASS_VIEW, 0},           {ODC_CLASS_SHAPE, 0},          {ODC_CLASS_LIST, 0},
        {ODC_CLASS_LABEL, SS_BITMAP},  {ODC_CLASS_COMBO, 0},
    };
    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    IMG_CELL cell = {IMG_CREATEBMP32(4, 4, nullptr), 0, 0, 4, 4};
    auto cycle = [&](const char* cls, DWORD style) {
        HWND w = make(cls, style | WS_VISIBLE);
        if (!w) return false;
        ODC_CTRL_SETTEXT(w, 9, L"one\r\ntwo");
        ODC_CTRL_SETTEXT(w, 5, L"three");
        ODC_CTRL_SETFONT(w, font);
        ODC_CTRL_SETIMAGE(w, &cell);
        SetWindowPos(w, nullptr, 0, 0, 50, 30, SWP_NOMOVE | SWP_NOZORDER);
        SetFocus(w);
        SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, 0);  // destroyed while pressed and captured
        return DestroyWindow(w) != FALSE;
    };
    // One round first: whatever the platform keeps after a first use is not a leak.
    for (const auto& k : kinds) cycle(k.cls, k.style);
    ASSERT_EQ(heap_blocks(), 0u);
    const uint32_t gdi = vztest::gdi_object_count();
    const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    for (int round = 0; round < 1000; ++round)
        for (const auto& k : kinds) ASSERT_TRUE(cycle(k.cls, k.style));
    EXPECT_EQ(heap_blocks(), 0u);
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user);
    EXPECT_EQ(GetWindow(parent_window(), GW_CHILD), nullptr);
    DeleteObject(cell.bitmap);
}

}  // namespace
