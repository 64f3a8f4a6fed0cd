// List view helpers: items from entry tables (the record each insert
// carries, subitems on the index the control gave), columns, finding,
// selection walks, item state, fields, colours and font, and the character
// format: every helper that passes text runs against an 8-bit and a wide
// control, and the control's own wide answers are compared.
#include "dlglists.h"

#include "vztest.h"

namespace {

using namespace dlgtest;

// Runs every list view test twice, once on an 8-bit and once on a wide control. list() and
// filled() make controls in the run's format through make() and keep each handle so TearDown
// destroys it. The member t turns literals into that format and keeps them alive for as long as
// the controls may point at them. Each test fills its control first and calls record() afterwards,
// so only the helper's own messages are kept. sent_of() then checks which form of message went out
// and what record it carried. Results are read back through the wide messages of item_text() and
// column_text(), which work the same in both runs.
class DlgListView : public testing::TestWithParam<Format> {
protected:
    // Destroys every handle list() made. A test that destroys a window itself pops it off windows_
    // first, so it is not destroyed a second time here.
    void TearDown() override {
        for (HWND w : windows_) DestroyWindow(w);
    }
    // The control is set to the run's format before any test message reaches it.
    HWND list(DWORD style = LVS_REPORT, DWORD ex = 0, int width = 300, int height = 200) {
        HWND w = make(WC_LISTVIEWW, style, GetParam(), ex, width, height);
        windows_.push_back(w);
        return w;
    }
    // A report view with three columns and count items "item N" (data N).
    HWND filled(int count, DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS) {
        // The fill uses the W messages directly rather than the helpers under test. These carry
        // wide text whatever format the control is set to, so both runs start from the same rows.
        HWND w = list(style);
        for (int c = 0; c < 3; ++c) {
            // Only a width is given; the three columns give subitems 1 and 2 a place in report
            // view.
            LVCOLUMNW col = {LVCF_WIDTH, 0, 80};
            SendMessageW(w, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&col));
        }
        for (int i = 0; i < count; ++i) {
            wchar_t text[16];
            wsprintfW(text, L"item %d", i);
            // Each item's data equals its index at fill time: "item 3" carries data 3, which the
            // find and selection tests rely on.
            LVITEMW item = {LVIF_TEXT | LVIF_PARAM, i};
            item.pszText = text;
            item.lParam = i;
            SendMessageW(w, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        return w;
    }
    // Initialised from GetParam(), so the texts it hands out are already in the form this run's
    // controls take.
    Texts t{GetParam()};
    std::vector<HWND> windows_;
};

// Each TEST_P gets a Narrow and a Wide instance, named by the lambda.
INSTANTIATE_TEST_SUITE_P(Formats, DlgListView, testing::Values(kNarrow, kWide),
                         [](const testing::TestParamInfo<Format>& i) { return i.param == kWide ? "Wide" : "Narrow"; });

// All cases add to one list, so the expected indexes follow on: 0, 1 and 2 are appended, the
// fourth case goes to the front, and the fifth then appends at 4. The mask grows by 0x2 when image
// is not -1 and by 0x10 when indent is not 0, so image 0 with indent -1 still sends both.
TEST_P(DlgListView, AddItemSendsTheEntrysFieldsOnly) {
    HWND w = list();
    record(w);
    const struct {
        int32_t position, image, indent;
        uint32_t mask;
        int32_t expected_index;
    } cases[] = {
        {-1, -1, 0, 0x80D, 0},         // an empty list: at 0, text, data and state only
        {-1, 3, 0, 0x80F, 1},          // with an image
        {-1, -1, 2, 0x81D, 2},         // with an indent
        {0, 4, 1, 0x81F, 0},           // both, at the front
        {-1, 0, -1, 0x81F, 4},         // image 0 and indent -1 are values, not "none"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " image " << c.image << " indent " << c.indent);
        // Cleared per case so the single insert counted is this case's one.
        sent().clear();
        // Fields in order: text, data, image, indent.
        DLG_LV_ENTRY entry = {t(L"text"), 0xC0FFEE, c.image, c.indent};
        EXPECT_EQ(DLG_LV_ADDITEM(w, c.position, &entry, nullptr), c.expected_index);
        const auto inserts = sent_of({LVM_INSERTITEMA, LVM_INSERTITEMW});
        ASSERT_EQ(inserts.size(), 1u);
        const LVITEMW& item = inserts[0].item;
        EXPECT_EQ(inserts[0].message, GetParam() == kWide ? UINT(LVM_INSERTITEMW) : UINT(LVM_INSERTITEMA));
        EXPECT_EQ(item.mask, c.mask);
        // For position -1 the record carries the current item count, so the fifth case, with four
        // items present, sends 4.
        EXPECT_EQ(item.iItem, c.position == -1 ? c.expected_index : c.position);
        EXPECT_EQ(item.iSubItem, 0);
        // State 0 under an all-ones mask: a new item starts with no state bit set.
        EXPECT_EQ(item.state, 0u);
        EXPECT_EQ(item.stateMask, 0xFFFFFFFFu);
        EXPECT_EQ(item.lParam, LPARAM(0xC0FFEE));
        if (c.mask & LVIF_IMAGE) EXPECT_EQ(item.iImage, c.image);
        if (c.mask & LVIF_INDENT) EXPECT_EQ(item.iIndent, c.indent);
        // Compares pointers: the caller's buffer is handed to the control without a converted
        // copy.
        EXPECT_EQ(item.pszText, entry.text) << "the text goes as it is";
        // The text travels in the insert record; no separate set-text message follows.
        EXPECT_TRUE(sent_of({LVM_SETITEMTEXTA, LVM_SETITEMTEXTW}).empty());
        EXPECT_EQ(item_text(w, c.expected_index), L"text");
    }
}

// Subitems must land on the index the control returns, not on the position asked for. In the
// sorted list "b" goes to 0, "a" then takes 0 and pushes "b" to 1, and "c" asked for at 0 lands at
// 2. In the plain list 5 and 9 both append, at 0 and 1, and "z" goes to the front.
TEST_P(DlgListView, AddItemPutsTheSubitemsOnTheNewItem) {
    const struct {
        DWORD style;
        int32_t position;
        const wchar_t* text;
        int32_t expected_index;
    } cases[] = {
        // A list that sorts itself puts "a" before "b" whatever was asked.
        {LVS_SORTASCENDING, -1, L"b", 0},
        {LVS_SORTASCENDING, -1, L"a", 0},
        {LVS_SORTASCENDING, 0, L"c", 2},
        // A position past the end appends.
        {0, 5, L"x", 0},
        {0, 9, L"y", 1},
        {0, 0, L"z", 0},
    };
    HWND sorted = filled(0, LVS_REPORT | LVS_SORTASCENDING), plain = filled(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << testing::PrintToString(std::wstring(c.text)) << "' at " << c.position);
        HWND w = c.style ? sorted : plain;
        std::wstring one = std::wstring(c.text) + L"1", two = std::wstring(c.text) + L"2";
        // A null-ended list of texts for subitems 1 and 2 in the control's format; row "a" gets
        // "a1" and "a2".
        const void* subitems[] = {t(one.c_str()), t(two.c_str()), nullptr};
        DLG_LV_ENTRY entry = {t(c.text), 7, -1, 0};
        ASSERT_EQ(DLG_LV_ADDITEM(w, c.position, &entry, subitems), c.expected_index);
        const int count = int(SendMessageW(w, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const std::wstring text = item_text(w, i);
            // If subitems went to the requested position, "c1" would sit on row 0 ("a") of the
            // sorted list and this check would catch it.
            EXPECT_EQ(item_text(w, i, 1), text + L"1") << "each row keeps its own subitems";
            EXPECT_EQ(item_text(w, i, 2), text + L"2");
        }
    }
    EXPECT_EQ(item_text(sorted, 0), L"a");
    EXPECT_EQ(item_text(plain, 2), L"y");

    DLG_LV_ENTRY entry = {t(L"q"), 0, -1, 0};
    // A null entry, a subitem table at a low address, and an unreadable entry are all refused.
    // Only the unreadable one returns the fault code.
    EXPECT_EQ(DLG_LV_ADDITEM(plain, -1, nullptr, nullptr), -1);
    EXPECT_EQ(DLG_LV_ADDITEM(plain, -1, &entry, reinterpret_cast<const void* const*>(0x20)), -1);
    // The fault code comes back through the signed index result, so it is compared as unsigned.
    EXPECT_EQ(uint32_t(DLG_LV_ADDITEM(plain, -1, static_cast<DLG_LV_ENTRY*>(vztest::unreadable_address()), nullptr)),
              VZ_E_FAULT);
    // Plain got three of the six cases; the refused calls must not have added a fourth.
    EXPECT_EQ(SendMessageW(plain, LVM_GETITEMCOUNT, 0, 0), 3) << "nothing added by a refused call";
}

// The table ends at the entry with a null text. Loading at 1 inserts alpha, beta and gamma at 1, 2
// and 3, pushing "item 1" and "item 2" to 4 and 5. The result is the index of the last item
// inserted, here 3.
TEST_P(DlgListView, LoadItemFillsFromATable) {
    HWND w = filled(3);
    const DLG_LV_ENTRY entries[] = {
        {t(L"alpha"), 10, -1, 0}, {t(L"beta"), 11, 2, 0}, {t(L"gamma"), 12, -1, 1}, {nullptr, 0, 0, 0}};
    record(w);
    // At a position: between the items already there.
    EXPECT_EQ(DLG_LV_LOADITEM(w, 1, entries), 3);
    const wchar_t* expected[] = {L"item 0", L"alpha", L"beta", L"gamma", L"item 1", L"item 2"};
    ASSERT_EQ(SendMessageW(w, LVM_GETITEMCOUNT, 0, 0), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(item_text(w, i), expected[i]) << i;
    EXPECT_EQ(DLG_LV_GETITEMDATA(w, 2), 11u);
    const auto inserts = sent_of({LVM_INSERTITEMA, LVM_INSERTITEMW});
    ASSERT_EQ(inserts.size(), 3u);
    // The same mask rule as a single add: beta has image 2 (+0x2), gamma has indent 1 (+0x10).
    EXPECT_EQ(inserts[0].item.mask, 0x80Du);
    EXPECT_EQ(inserts[1].item.mask, 0x80Fu);
    EXPECT_EQ(inserts[2].item.mask, 0x81Du);
    // -1: everything replaced, starting at 0.
    EXPECT_EQ(DLG_LV_LOADITEM(w, -1, entries), 2);
    ASSERT_EQ(SendMessageW(w, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(item_text(w, 0), L"alpha");
    EXPECT_EQ(item_text(w, 2), L"gamma");
    // An empty table after -1 leaves an empty list and no last item.
    EXPECT_EQ(DLG_LV_LOADITEM(w, -1, entries + 3), -1);
    EXPECT_EQ(SendMessageW(w, LVM_GETITEMCOUNT, 0, 0), 0);
    // A table at a low address is refused with -1.
    EXPECT_EQ(DLG_LV_LOADITEM(w, -1, reinterpret_cast<const DLG_LV_ENTRY*>(0xFFFF)), -1);
}

// Renaming item 4 to "item 1b" makes a partial "item 1" match both 1 and 4. Searches begin after
// the start index: from 1 the next partial match is 4, and from 4 only wrap returns to 1. By data,
// LVFI_PARAM is always sent and only wrap is kept from the caller's flags. By text, LVFI_STRING is
// always sent and only partial and wrap are kept.
TEST_P(DlgListView, FindsByDataAndByText) {
    HWND w = filled(6);
    DLG_LV_SETITEMTEXT(w, 4, 0, t(L"item 1b"));
    record(w);
    const struct {
        int32_t start;
        uint32_t flags;
        uint32_t data;
        uint32_t sent_flags;
        int32_t expected;
    } by_data[] = {
        {-1, 0, 3, LVFI_PARAM, 3},
        {3, 0, 3, LVFI_PARAM, -1},                       // after the start only
        {3, LVFI_WRAP, 3, LVFI_PARAM | LVFI_WRAP, 3},    // ... unless it wraps
        {-1, 0xFFFFFFFF & ~LVFI_WRAP, 2, LVFI_PARAM, 2}, // other bits are dropped
        {-1, 0, 99, LVFI_PARAM, -1},
    };
    for (const auto& c : by_data) {
        SCOPED_TRACE(testing::Message() << "data " << c.data << " from " << c.start << " flags " << c.flags);
        sent().clear();
        EXPECT_EQ(DLG_LV_FINDITEMDATA(w, c.start, c.flags, c.data), c.expected);
        const auto finds = sent_of({LVM_FINDITEMA, LVM_FINDITEMW});
        ASSERT_EQ(finds.size(), 1u);
        // The flags that reached the control, after the helper dropped or added bits.
        EXPECT_EQ(finds[0].find.flags, c.sent_flags);
    }
    const struct {
        int32_t start;
        uint32_t flags;
        const wchar_t* text;
        uint32_t sent_flags;
        int32_t expected;
    } by_text[] = {
        {-1, 0, L"item 2", LVFI_STRING, 2},
        {-1, 0, L"ITEM 5", LVFI_STRING, 5},                    // the control compares without case
        {-1, 0, L"item", LVFI_STRING, -1},                     // whole texts only ...
        {-1, LVFI_PARTIAL, L"item 1", LVFI_STRING | LVFI_PARTIAL, 1},  // ... unless partial
        {1, LVFI_PARTIAL, L"item 1", LVFI_STRING | LVFI_PARTIAL, 4},
        {4, LVFI_PARTIAL | LVFI_WRAP, L"item 1", LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP, 1},
        // Only partial and wrap count: by-data, nearest and the rest are dropped.
        {-1, 0xFFFFFFFF & ~(LVFI_PARTIAL | LVFI_WRAP), L"item 3", LVFI_STRING, 3},
        {-1, 0xFFFFFFFF, L"item 3", LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP, 3},
    };
    for (const auto& c : by_text) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.text)) << " from " << c.start
                                        << " flags " << c.flags);
        sent().clear();
        const void* text = t(c.text);
        EXPECT_EQ(DLG_LV_FINDITEMSTRING(w, c.start, c.flags, text), c.expected);
        const auto finds = sent_of({LVM_FINDITEMA, LVM_FINDITEMW});
        ASSERT_EQ(finds.size(), 1u);
        EXPECT_EQ(finds[0].message, GetParam() == kWide ? UINT(LVM_FINDITEMW) : UINT(LVM_FINDITEMA));
        EXPECT_EQ(finds[0].find.flags, c.sent_flags);
        // The text pointer is passed on unconverted.
        EXPECT_EQ(finds[0].find.psz, text);
    }
    // The caller's own record.
    LVFINDINFOW record = {};
    record.flags = LVFI_STRING;
    record.psz = static_cast<LPCWSTR>(t(L"item 1b"));
    // A record in the control's format is passed as the caller built it; "item 1b" is item 4.
    EXPECT_EQ(DLG_LV_FINDITEM(w, -1, &record), 4);
    // A null record gives -1, an unreadable one the fault code.
    EXPECT_EQ(DLG_LV_FINDITEM(w, -1, nullptr), -1);
    EXPECT_EQ(uint32_t(DLG_LV_FINDITEM(w, -1, vztest::unreadable_address())), VZ_E_FAULT);
}

// Runs the same selection checks in report, icon and list views.
TEST_P(DlgListView, SelectionWalks) {
    for (DWORD view : {DWORD(LVS_REPORT), DWORD(LVS_ICON), DWORD(LVS_LIST)}) {
        SCOPED_TRACE(view);
        HWND w = filled(12, view | LVS_SHOWSELALWAYS);
        EXPECT_EQ(DLG_LV_GETCURSEL(w), -1);
        // With nothing selected, the data answer is all ones.
        EXPECT_EQ(DLG_LV_GETCURSELDATA(w), 0xFFFFFFFFu);
        int32_t indexes[8];
        EXPECT_EQ(DLG_LV_GETSELITEMS(w, 8, indexes), 0u);
        const int32_t selected[] = {1, 4, 5, 8, 11};
        // Selected 1 and focused -1: each item is selected without moving focus.
        for (int32_t i : selected) DLG_LV_SETITEMSTATE(w, i, 1, -1);
        // The current selection is the lowest selected index. Its data is 1 because data matches
        // the fill index.
        EXPECT_EQ(DLG_LV_GETCURSEL(w), 1);
        EXPECT_EQ(DLG_LV_GETCURSELDATA(w), 1u);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(DLG_LV_ISSELECTED(w, i), uint32_t(std::count(std::begin(selected), std::end(selected), i))) << i;

        const struct {
            uint32_t capacity, expected;
        } cases[] = {{8, 5}, {5, 5}, {2, 2}, {1, 1}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.capacity);
            // Fills with -7 so any write past the returned count shows.
            std::fill(std::begin(indexes), std::end(indexes), -7);
            ASSERT_EQ(DLG_LV_GETSELITEMS(w, c.capacity, indexes), c.expected);
            for (uint32_t i = 0; i < c.expected; ++i) EXPECT_EQ(indexes[i], selected[i]) << i;
            for (uint32_t i = c.expected; i < 8; ++i) EXPECT_EQ(indexes[i], -7) << "written past the count";
        }
        // No capacity with a null buffer, or a buffer at a low address, returns 0; an unreadable
        // buffer returns the fault code.
        EXPECT_EQ(DLG_LV_GETSELITEMS(w, 0, nullptr), 0u);
        EXPECT_EQ(DLG_LV_GETSELITEMS(w, 4, reinterpret_cast<int32_t*>(0x400)), 0u);
        EXPECT_EQ(DLG_LV_GETSELITEMS(w, 4, static_cast<int32_t*>(vztest::unreadable_address())), VZ_E_FAULT);
    }
}

// For selected and focused, -1 leaves that bit alone and any other nonzero value sets it. 5 and 9
// both set, as 1 would. One LVM_SETITEMSTATE is sent, whose mask holds only the bits given; with
// both -1 it carries an empty mask.
TEST_P(DlgListView, SetItemStateTouchesOnlyWhatItIsGiven) {
    HWND w = filled(4);
    SendMessageW(w, WM_SETFOCUS, 0, 0);
    const struct {
        int32_t selected, focused;
        uint32_t state, mask;
    } cases[] = {
        {1, -1, LVIS_SELECTED, LVIS_SELECTED},
        {0, -1, 0, LVIS_SELECTED},
        {-1, 1, LVIS_FOCUSED, LVIS_FOCUSED},
        {-1, 0, 0, LVIS_FOCUSED},
        {5, 9, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED},
        {0, 1, LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED},
        {-1, -1, 0, 0},
    };
    record(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " focused " << c.focused);
        // Item 2 starts focused and unselected, item 1 selected.
        LVITEMW start = {};
        start.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(w, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&start));
        // State equals mask, so the bit is set rather than cleared.
        start.stateMask = start.state = LVIS_FOCUSED;
        SendMessageW(w, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&start));
        start.stateMask = start.state = LVIS_SELECTED;
        SendMessageW(w, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&start));
        sent().clear();
        DLG_LV_SETITEMSTATE(w, 1, c.selected, c.focused);
        const auto sets = sent_of({LVM_SETITEMSTATE});
        ASSERT_EQ(sets.size(), 1u);
        // The item index goes in wParam, as the message takes it.
        EXPECT_EQ(sets[0].wp, 1u);
        EXPECT_EQ(sets[0].item.state, c.state);
        EXPECT_EQ(sets[0].item.stateMask, c.mask);
        const uint32_t now = uint32_t(SendMessageW(w, LVM_GETITEMSTATE, 1, LVIS_SELECTED | LVIS_FOCUSED));
        // Selection left alone keeps item 1's starting selection. Focus left alone keeps item 1
        // unfocused, because focus starts on item 2.
        EXPECT_EQ(now & LVIS_SELECTED, c.selected == -1 ? LVIS_SELECTED : c.state & LVIS_SELECTED);
        EXPECT_EQ(now & LVIS_FOCUSED, c.focused == -1 ? 0 : c.state & LVIS_FOCUSED);
        // Focus left alone stays on item 2.
        if (c.focused == -1)
            EXPECT_EQ(SendMessageW(w, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 2);
    }
    // Item -1 goes out as wParam -1, which the control applies to all four items.
    DLG_LV_SETITEMSTATE(w, -1, 1, -1);
    EXPECT_EQ(SendMessageW(w, LVM_GETSELECTEDCOUNT, 0, 0), 4) << "item -1 is every item";
}

TEST_P(DlgListView, ItemFields) {
    HWND w = filled(3);
    // Text of items and subitems, in the control's format.
    EXPECT_TRUE(DLG_LV_SETITEMTEXT(w, 1, 0, t(L"one")));
    EXPECT_TRUE(DLG_LV_SETITEMTEXT(w, 1, 2, t(L"one-two")));
    EXPECT_EQ(item_text(w, 1), L"one");
    EXPECT_EQ(item_text(w, 1, 2), L"one-two");
    void* buffer = t.buffer(32);
    // Returns 1 on success; subitem 2 is read through the same call as the item text.
    EXPECT_EQ(DLG_LV_GETITEMTEXT(w, 1, 2, buffer, 32), 1u);
    EXPECT_EQ(t.read(buffer), L"one-two");
    void* small = t.buffer(4);
    // A four-character buffer holds three characters and the closing zero, so "one-two" comes back
    // as "one".
    EXPECT_EQ(DLG_LV_GETITEMTEXT(w, 1, 2, small, 4), 1u);
    EXPECT_EQ(t.read(small), L"one") << "cut to the buffer with its zero";
    // A null buffer is refused with 0.
    EXPECT_EQ(DLG_LV_GETITEMTEXT(w, 1, 0, nullptr, 4), 0u);

    // Data.
    EXPECT_TRUE(DLG_LV_SETITEMDATA(w, 2, 0xDEADBEEF));
    EXPECT_EQ(DLG_LV_GETITEMDATA(w, 2), 0xDEADBEEFu);
    // Data of an item that does not exist reads as 0.
    EXPECT_EQ(DLG_LV_GETITEMDATA(w, 7), 0u);

    // Image of an item and of a subitem.
    DLG_LV_SETEXTEND(w, LVS_EX_SUBITEMIMAGES, LVS_EX_SUBITEMIMAGES);
    EXPECT_TRUE(DLG_LV_SETITEMIMAGE(w, 0, 0, 5));
    EXPECT_TRUE(DLG_LV_SETITEMIMAGE(w, 0, 1, 6));
    for (int sub : {0, 1}) {
        LVITEMW item = {LVIF_IMAGE, 0, sub};
        SendMessageW(w, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(item.iImage, 5 + sub) << sub;
    }

    // The caller's own records, in the control's form.
    LVITEMW item = {LVIF_TEXT | LVIF_PARAM, 0};
    // The text comes from t, so it is already in the control's form; the cast only fits it into
    // the wide record type.
    item.pszText = static_cast<LPWSTR>(const_cast<void*>(t(L"zero")));
    item.lParam = 42;
    // The record is sent as the caller built it, setting text and data of item 0 together.
    EXPECT_EQ(DLG_LV_SETITEM(w, &item), 1u);
    EXPECT_EQ(item_text(w, 0), L"zero");
    LVITEMW got = {LVIF_TEXT | LVIF_PARAM, 0};
    void* into = t.buffer(16);
    got.pszText = static_cast<LPWSTR>(into);
    got.cchTextMax = 16;
    // Reads text and data into the caller's record, with the text in the control's format.
    EXPECT_EQ(DLG_LV_GETITEM(w, &got), 1u);
    EXPECT_EQ(got.lParam, 42);
    EXPECT_EQ(t.read(got.pszText), L"zero");
    // Null and low-address records give 0; an unreadable record gives the fault code.
    EXPECT_EQ(DLG_LV_GETITEM(w, nullptr), 0u);
    EXPECT_EQ(DLG_LV_SETITEM(w, reinterpret_cast<void*>(0x1000)), 0u);
    EXPECT_EQ(DLG_LV_GETITEM(w, vztest::unreadable_address()), VZ_E_FAULT);

    // Count, delete, reset.
    EXPECT_EQ(DLG_LV_GETITEMCOUNT(w), 3u);
    // Deleting item 0 moves "one" up to index 0; index 5 does not exist, so the call returns 0.
    EXPECT_EQ(DLG_LV_DELETEITEM(w, 0), 1u);
    EXPECT_EQ(DLG_LV_DELETEITEM(w, 5), 0u);
    EXPECT_EQ(item_text(w, 0), L"one");
    EXPECT_EQ(DLG_LV_GETITEMCOUNT(w), 2u);
    // Reset empties the list and returns 1.
    EXPECT_EQ(DLG_LV_RESET(w), 1u);
    EXPECT_EQ(DLG_LV_GETITEMCOUNT(w), 0u);
}

// filled() left three columns, so replacing them deletes three. The table ends at a null text. The
// result is the last column's index: 1 for two columns, -1 for none.
TEST_P(DlgListView, ColumnsAreReplaced) {
    HWND w = filled(2);
    record(w);
    const DLG_LV_COLUMN columns[] = {{t(L"Name"), 120}, {t(L"Size"), 60}, {nullptr, 0}};
    EXPECT_EQ(DLG_LV_SETCOL(w, columns), 1);
    EXPECT_EQ(sent_of({LVM_DELETECOLUMN}).size(), 3u) << "one delete per column there was";
    // No insert goes out in the opposite character format.
    EXPECT_EQ(sent_of({GetParam() == kWide ? UINT(LVM_INSERTCOLUMNA) : UINT(LVM_INSERTCOLUMNW)}).size(), 0u);
    EXPECT_EQ(DLG_HDR_COUNT(DLG_LV_GETHEADER(w)), 2u);
    int width = 0;
    EXPECT_EQ(column_text(w, 0, &width), L"Name");
    EXPECT_EQ(width, 120);
    EXPECT_EQ(column_text(w, 1, &width), L"Size");
    EXPECT_EQ(width, 60);
    // Each column i is tied to subitem i and left-aligned.
    LVCOLUMNW col = {LVCF_FMT | LVCF_SUBITEM};
    SendMessageW(w, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&col));
    EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
    EXPECT_EQ(col.iSubItem, 1);

    // A table at a low address is refused before any column is deleted.
    EXPECT_EQ(DLG_LV_SETCOL(w, reinterpret_cast<const DLG_LV_COLUMN*>(0x8000)), -1);
    EXPECT_EQ(DLG_HDR_COUNT(DLG_LV_GETHEADER(w)), 2u) << "a refused table deletes nothing";
    // The empty table still removes the existing columns.
    EXPECT_EQ(DLG_LV_SETCOL(w, columns + 2), -1);
    EXPECT_EQ(DLG_HDR_COUNT(DLG_LV_GETHEADER(w)), 0u) << "an empty table leaves no column";
}

// Switching the list view also switches its header. Helpers that pass text then follow the
// control's new format, not the run's.
TEST_P(DlgListView, TheCharacterFormatFollowsTheControl) {
    HWND w = filled(1);
    HWND header = DLG_LV_GETHEADER(w);
    ASSERT_NE(header, nullptr);
    // The opposite format as 0 or 1, matching Format.
    const uint32_t other = GetParam() == kWide ? 0 : 1;
    // The header is set to the run's format first, so its previous format is known.
    SendMessageW(header, CCM_SETUNICODEFORMAT, GetParam(), 0);
    EXPECT_EQ(DLG_LV_UNICODE(w, other), uint32_t(GetParam())) << "the header's previous format";
    EXPECT_EQ(uint32_t(SendMessageW(w, CCM_GETUNICODEFORMAT, 0, 0)), other);
    EXPECT_EQ(uint32_t(SendMessageW(header, CCM_GETUNICODEFORMAT, 0, 0)), other);
    // The helpers now send the other form.
    Texts switched{Format(other)};
    record(w);
    DLG_LV_ENTRY entry = {switched(L"switched"), 0, -1, 0};
    EXPECT_EQ(DLG_LV_ADDITEM(w, -1, &entry, nullptr), 1);
    EXPECT_EQ(item_text(w, 1), L"switched");
    EXPECT_EQ(sent_of({other ? UINT(LVM_INSERTITEMW) : UINT(LVM_INSERTITEMA)}).size(), 1u);
    // The wide run's control is now 8-bit, so it is switched back before the wide literal is
    // passed.
    if (GetParam() == kWide) {
        // Text outside the 8-bit code page survives a wide control.
        DLG_LV_UNICODE(w, 1);
        // A wide literal is passed directly; its two characters must come back unchanged.
        DLG_LV_ENTRY greek = {L"\x03A9\x03B4", 0, -1, 0};
        EXPECT_EQ(DLG_LV_ADDITEM(w, -1, &greek, nullptr), 2);
        EXPECT_EQ(item_text(w, 2), L"\x03A9\x03B4");
    }
}

// SETCLRFNT takes text colour, background colour and font. The background sets both the control
// background and the text background. An all-ones colour or a font of -1 leaves that setting as it
// was.
TEST_P(DlgListView, LookAndViewSettings) {
    HWND w = filled(60);
    DLG_LV_SETCLRFNT(w, RGB(1, 2, 3), RGB(4, 5, 6), reinterpret_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT)));
    EXPECT_EQ(SendMessageW(w, LVM_GETTEXTCOLOR, 0, 0), LRESULT(RGB(1, 2, 3)));
    EXPECT_EQ(SendMessageW(w, LVM_GETBKCOLOR, 0, 0), LRESULT(RGB(4, 5, 6)));
    EXPECT_EQ(SendMessageW(w, LVM_GETTEXTBKCOLOR, 0, 0), LRESULT(RGB(4, 5, 6)));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageW(w, WM_GETFONT, 0, 0)), GetStockObject(ANSI_FIXED_FONT));
    // -1 leaves each as it is.
    DLG_LV_SETCLRFNT(w, 0xFFFFFFFF, RGB(7, 8, 9), reinterpret_cast<HFONT>(-1));
    EXPECT_EQ(SendMessageW(w, LVM_GETTEXTCOLOR, 0, 0), LRESULT(RGB(1, 2, 3)));
    EXPECT_EQ(SendMessageW(w, LVM_GETBKCOLOR, 0, 0), LRESULT(RGB(7, 8, 9)));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageW(w, WM_GETFONT, 0, 0)), GetStockObject(ANSI_FIXED_FONT));
    // Now only the text colour changes; the text background keeps (7,8,9) from the previous call.
    DLG_LV_SETCLRFNT(w, RGB(10, 11, 12), 0xFFFFFFFF, reinterpret_cast<HFONT>(-1));
    EXPECT_EQ(SendMessageW(w, LVM_GETTEXTCOLOR, 0, 0), LRESULT(RGB(10, 11, 12)));
    EXPECT_EQ(SendMessageW(w, LVM_GETTEXTBKCOLOR, 0, 0), LRESULT(RGB(7, 8, 9)));

    // Extended styles: the previous ones come back.
    const uint32_t before = uint32_t(SendMessageW(w, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    // The mask holds two styles and the value holds one, so full-row select is set, grid lines
    // cleared, and the old styles are returned.
    EXPECT_EQ(DLG_LV_SETEXTEND(w, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES, LVS_EX_FULLROWSELECT), before);
    EXPECT_EQ(uint32_t(SendMessageW(w, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)) & (LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
              uint32_t(LVS_EX_FULLROWSELECT));

    // Scrolled into view.
    EXPECT_EQ(SendMessageW(w, LVM_GETTOPINDEX, 0, 0), 0);
    // Sixty rows do not fit the 200-pixel report view. Row 50 must be scrolled into view from a
    // top index of 0.
    EXPECT_TRUE(DLG_LV_SETVISIBLE(w, 50));
    RECT client, item = {LVIR_BOUNDS};
    GetClientRect(w, &client);
    SendMessageW(w, LVM_GETITEMRECT, 50, reinterpret_cast<LPARAM>(&item));
    EXPECT_GE(item.top, 0);
    EXPECT_LE(item.bottom, client.bottom) << "wholly visible";

    // Image lists of each kind.
    HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32, 1, 0), normal = ImageList_Create(32, 32, ILC_COLOR32, 1, 0);
    // Each kind holds its own list; the first set of each returns null as the previous one.
    EXPECT_EQ(DLG_LV_SETIMAGELIST(w, small, LVSIL_SMALL), nullptr);
    EXPECT_EQ(DLG_LV_SETIMAGELIST(w, normal, LVSIL_NORMAL), nullptr);
    EXPECT_EQ(DLG_LV_GETIMAGELIST(w, LVSIL_SMALL), small);
    EXPECT_EQ(DLG_LV_GETIMAGELIST(w, LVSIL_NORMAL), normal);
    // Setting null detaches the small list and returns it, leaving the test to destroy it.
    EXPECT_EQ(DLG_LV_SETIMAGELIST(w, nullptr, LVSIL_SMALL), small);
    EXPECT_EQ(DLG_LV_GETIMAGELIST(w, LVSIL_SMALL), nullptr);
    DestroyWindow(w);  // without LVS_SHAREIMAGELISTS the control destroys its normal list
    // w was the last handle pushed, so pop_back removes exactly it from TearDown's list.
    windows_.pop_back();
    ImageList_Destroy(small);
}

// The item under the mouse, in a list view with a client edge and a scroll
// bar: the client area is not where the window ends.
TEST_P(DlgListView, TheItemUnderTheMouse) {
    // A 260 by 150 window with three 120-pixel columns and 40 rows needs both scroll bars, so the
    // client area is narrower than the window.
    HWND w = list(LVS_REPORT | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, 260, 150);
    SendMessageW(w, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNW col = {LVCF_WIDTH, 0, 120};
        SendMessageW(w, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&col));
    }
    for (int i = 0; i < 40; ++i) {
        LVITEMW item = {LVIF_TEXT, i};
        item.pszText = const_cast<LPWSTR>(L"row");
        SendMessageW(w, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    SetForegroundWindow(parent_window());
    pump(50);
    POINT probe = {100, 100};
    // Skips where the cursor cannot be moved or does not end where it was placed, since every case
    // depends on moving it.
    if (!SetCursorPos(probe.x, probe.y) || (GetCursorPos(&probe), probe.x != 100 || probe.y != 100))
        GTEST_SKIP() << "the cursor cannot be placed here";
    RECT window, client;
    GetWindowRect(w, &window);
    GetClientRect(w, &client);
    POINT origin = {0, 0};
    ClientToScreen(w, &origin);
    // More than 10 pixels between the client area's right end and the window's right edge. A hit
    // test done in window coordinates would then miss its cell.
    ASSERT_GT(window.right - origin.x - client.right, 10) << "the fixture needs a frame and a scroll bar";

    const struct {
        int item, subitem;
        int dx;      // from the left of the subitem's cell
        bool top;    // the cell's first row, else its last
    } cases[] = {{0, 0, 30, true}, {2, 0, 30, false}, {3, 1, 2, true}, {5, 1, 117, false}, {6, 0, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " subitem " << c.subitem);
        RECT cell = {LVIR_BOUNDS, c.subitem};
        ASSERT_TRUE(SendMessageW(w, LVM_GETSUBITEMRECT, c.item, reinterpret_cast<LPARAM>(&cell)));
        // Subitem 0's rectangle starts at the client left edge, which is the row's start while
        // nothing is scrolled sideways.
        const int left = c.subitem ? cell.left : 0;  // subitem 0's rectangle is the whole row
        // cell.bottom is the first pixel below the cell, so the last row inside is bottom - 1.
        POINT at = {left + c.dx, c.top ? cell.top : cell.bottom - 1};
        POINT screen = at;
        ClientToScreen(w, &screen);
        SetCursorPos(screen.x, screen.y);
        LVHITTESTINFO hit;
        // Filled with 0x55 bytes so any field the helper leaves unwritten fails its check.
        memset(&hit, 0x55, sizeof hit);
        EXPECT_EQ(DLG_LV_GETCURITEM(w, &hit), c.item);
        // pt must be the cursor in the control's client coordinates, the point that was converted
        // to screen coordinates above.
        EXPECT_EQ(hit.pt.x, at.x);
        EXPECT_EQ(hit.pt.y, at.y);
        EXPECT_EQ(hit.iItem, c.item);
        EXPECT_EQ(hit.iSubItem, c.subitem);
    }
    // A null record gives -1 and an unreadable one the fault code.
    EXPECT_EQ(DLG_LV_GETCURITEM(w, nullptr), -1);
    EXPECT_EQ(uint32_t(DLG_LV_GETCURITEM(w, vztest::unreadable_address())), VZ_E_FAULT);
}

}  // namespace
