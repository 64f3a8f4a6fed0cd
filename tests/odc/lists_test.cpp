// Owner-drawn list and combo boxes: item operations and their error answers,
// sorting and searching under the user's locale, selection by mouse with the
// notifications the parent receives, scrolling, rendering of images, indents,
// item colours and the highlight, the combo's drop-down by mouse and keys,
// the extended item messages, and leaks over many fill and clear cycles.
#include <string.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "odc_support.h"
#include "vztest.h"

using namespace odctest;

namespace {

// Creates a visible list with the control ID 21, which the notification checks and the comparison
// probe below expect to see. The default size of 160 by 100 leaves room for several rows, and
// callers pass extra style bits to choose sorting, selection mode or scroll bars.
HWND list(DWORD style = 0, int width = 160, int height = 100) {
    return make(ODC_CLASS_LIST, WS_VISIBLE | style, 0, 21, width, height);
}

// Adds each text in order with ADDSTRING and ignores the answers. In a sorted list the resulting
// order is the sorted one, not the order given here.
void fill(HWND w, std::initializer_list<const wchar_t*> texts) {
    for (const wchar_t* t : texts) ODC_LB_ADDSTRING(w, t);
}

// Reads the count once, then each item into a 300-unit buffer. An item whose read fails is
// skipped, so a vector shorter than the count shows a failed read.
std::vector<std::wstring> texts_of(HWND w) {
    std::vector<std::wstring> out;
    wchar_t buffer[300];
    for (int32_t i = 0, n = ODC_LB_GETCOUNT(w); i < n; ++i)
        if (ODC_LB_GETTEXT(w, uint32_t(i), buffer) >= 0) out.emplace_back(buffer);
    return out;
}

// The combo counterpart of texts_of, reading the items through the CB messages in the same way.
std::vector<std::wstring> combo_texts(HWND w) {
    std::vector<std::wstring> out;
    wchar_t buffer[300];
    for (int32_t i = 0, n = ODC_CB_GETCOUNT(w); i < n; ++i)
        if (ODC_CB_GETLBTEXT(w, uint32_t(i), buffer) >= 0) out.emplace_back(buffer);
    return out;
}

// Packs client coordinates the way mouse messages carry them: x in the low word and y in the high
// word.
LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

using vztest::pump;

// A 32-bit bitmap of one colour (0xAARRGGBB) and a cell over all of it.
struct Image {
    HBITMAP bitmap = nullptr;
    IMG_CELL cell = {};
    Image(int w, int h, uint32_t pixel) {
        void* bits = nullptr;
        // IMG_CREATEBMP32 hands back the pixel memory through bits. The loop writes w * h 32-bit
        // values, so a 4 by 4 image gets 16 pixels of the one colour.
        bitmap = IMG_CREATEBMP32(w, h, &bits);
        for (int i = 0; i < w * h; ++i) static_cast<uint32_t*>(bits)[i] = pixel;
        // The cell starts at the bitmap's origin and spans its full width and height.
        cell = IMG_CELL{bitmap, 0, 0, w, h};
    }
    // Deletes the bitmap, so a list must not draw a cell of this image afterwards. Every test here
    // destroys its windows before its Image objects leave scope.
    ~Image() { DeleteObject(bitmap); }
};

// Turns a COLORREF, laid out as 0x00BBGGRR, into an opaque 0xAARRGGBB surface pixel. For example,
// the COLORREF 0x000000FF becomes 0xFFFF0000.
uint32_t rgb_of(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
// Gives a system colour in the same form as surface_pixel returns, so the two can be compared
// directly.
uint32_t sys(int index) { return rgb_of(GetSysColor(index)); }

// ---- item operations ----------------------------------------------------------------

TEST(OdcListItems, OperationsAnswerLikeTheSystemList) {
    HWND w = list();
    ASSERT_TRUE(w);
    wchar_t buffer[16];
    int32_t pair_data[2] = {};
    // Each step pairs a label, a deferred call and the answer expected from it. The lambdas
    // capture w and the buffers by reference, so the loop below runs the steps strictly in array
    // order against one evolving list.
    struct Step {
        const char* what;
        std::function<int32_t()> run;
        int32_t expect;
    };
    // In this unsorted list, add and insert answer the new count, not the index: b gives 1, a
    // gives 2, c gives 3. Null pointers and low pointers are refused with LB_ERRSPACE. An insert
    // at the current count (4) is refused, while -1 appends. After the steps the items are b, x,
    // a, c, y, so data 77 lands on "a". A delete answers the remaining count. INITSTORAGE(0)
    // empties the list, as the count of 0 that follows shows.
    const Step steps[] = {
        {"add b", [&] { return ODC_LB_ADDSTRING(w, L"b"); }, 1},
        {"add a", [&] { return ODC_LB_ADDSTRING(w, L"a"); }, 2},
        {"add c", [&] { return ODC_LB_ADDSTRING(w, L"c"); }, 3},
        {"add null", [&] { return ODC_LB_ADDSTRING(w, nullptr); }, LB_ERRSPACE},
        {"add low address", [&] { return ODC_LB_ADDSTRING(w, reinterpret_cast<const wchar_t*>(0x1234)); }, LB_ERRSPACE},
        {"insert at 1", [&] { return ODC_LB_INSERTSTRING(w, 1, L"x"); }, 4},
        {"insert at the end", [&] { return ODC_LB_INSERTSTRING(w, 4, L"y"); }, LB_ERRSPACE},
        {"insert -1 adds", [&] { return ODC_LB_INSERTSTRING(w, -1, L"y"); }, 5},
        {"count", [&] { return ODC_LB_GETCOUNT(w); }, 5},
        {"text of 1", [&] { return ODC_LB_GETTEXT(w, 1, buffer); }, 1},
        {"text past the end", [&] { return ODC_LB_GETTEXT(w, 5, buffer); }, LB_ERR},
        {"text into null", [&] { return ODC_LB_GETTEXT(w, 0, nullptr); }, LB_ERR},
        {"text length", [&] { return ODC_LB_GETTEXTLEN(w, 4); }, 1},
        {"text length past the end", [&] { return ODC_LB_GETTEXTLEN(w, 9); }, LB_ERR},
        {"data default", [&] { return ODC_LB_GETITEMDATA(w, 2); }, 0},
        {"set data", [&] { return ODC_LB_SETITEMDATA(w, 2, 77); }, 0},
        {"data", [&] { return ODC_LB_GETITEMDATA(w, 2); }, 77},
        {"set data past the end", [&] { return ODC_LB_SETITEMDATA(w, 5, 1); }, LB_ERR},
        {"find data 77", [&] { return ODC_LB_FINDSTRINGEXACT(w, -1, 77); }, 2},
        {"find data 78", [&] { return ODC_LB_FINDSTRINGEXACT(w, -1, 78); }, LB_ERR},
        {"indent default", [&] { return ODC_LB_GETITEMINDENT(w, 0); }, 0},
        {"set indent gives the old", [&] { return ODC_LB_SETITEMINDENT(w, 0, 12); }, 0},
        {"set indent again", [&] { return ODC_LB_SETITEMINDENT(w, 0, 4); }, 12},
        {"indent past the end", [&] { return ODC_LB_GETITEMINDENT(w, 5); }, LB_ERR},
        {"item height 0", [&] { return ODC_LB_SETITEMHEIGHT(w, 0); }, LB_ERR},
        {"selected items of a single list", [&] { return ODC_LB_GETSELITEMS(w, 2, pair_data); }, LB_ERR},
        {"sel count of a single list", [&] { return ODC_LB_GETSELCOUNT(w); }, LB_ERR},
        {"delete past the end", [&] { return ODC_LB_DELETESTRING(w, 5); }, LB_ERR},
        {"delete 1", [&] { return ODC_LB_DELETESTRING(w, 1); }, 4},
        {"storage for 0", [&] { return ODC_LB_INITSTORAGE(w, 0); }, 0},
        {"count after storage", [&] { return ODC_LB_GETCOUNT(w); }, 0},
        {"add after storage 0", [&] { return ODC_LB_ADDSTRING(w, L"q"); }, 1},
        {"storage for 10", [&] { return ODC_LB_INITSTORAGE(w, 10); }, 10},
    };
    // A failing step is named through its label, and the loop goes on with the steps after it.
    for (const Step& s : steps) EXPECT_EQ(s.run(), s.expect) << s.what;
    // list_area(rec(w)) exposes the control's item array. INITSTORAGE(10) reserved room for ten
    // items while only "q" was in the list.
    EXPECT_EQ(list_area(rec(w)).capacity, 10u);
    ODC_LB_ADDSTRING(w, L"after");
    ODC_LB_RESETCONTENT(w);
    EXPECT_EQ(ODC_LB_GETCOUNT(w), 0);
    EXPECT_EQ(list_area(rec(w)).capacity, 10u);  // the array stays
    // Another window answers with the failure values.
    HWND label = make(ODC_CLASS_LABEL, 0);
    EXPECT_EQ(ODC_LB_ADDSTRING(label, L"a"), LB_ERRSPACE);
    EXPECT_EQ(ODC_LB_GETCOUNT(label), 0);
    EXPECT_EQ(ODC_LB_GETTEXTLEN(label, 0), LB_ERR);
    EXPECT_EQ(ODC_LB_INITSTORAGE(label, 4), LB_ERRSPACE);
    DestroyWindow(label);
    DestroyWindow(w);
}

TEST(OdcListItems, OrderAndMessagesAgree) {
    HWND w = list();
    // The raw messages take wide text even through SendMessageA, as the read-back below shows.
    // They answer the same counts as the wrappers: 1 after the first add and 2 after inserting
    // "zero" at 0.
    EXPECT_EQ(SendMessageA(w, LB_ADDSTRING, 0, LPARAM(L"one")), 1);
    EXPECT_EQ(SendMessageA(w, LB_INSERTSTRING, 0, LPARAM(L"zero")), 2);
    EXPECT_EQ(texts_of(w), (std::vector<std::wstring>{L"zero", L"one"}));
    wchar_t buffer[8] = {};
    // LB_GETTEXT answers the copied length, which is 3 for "one".
    EXPECT_EQ(SendMessageA(w, LB_GETTEXT, 1, LPARAM(buffer)), 3);
    EXPECT_STREQ(buffer, L"one");
    EXPECT_EQ(SendMessageW(w, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageW(w, LB_GETCURSEL, 0, 0), 1);
    // ODCM_SETITEMINDENT answers the previous indent, which is 0 here, and ODCM_GETITEMINDENT then
    // reads back the new value, 9.
    EXPECT_EQ(SendMessageW(w, ODCM_SETITEMINDENT, 1, 9), 0);
    EXPECT_EQ(SendMessageW(w, ODCM_GETITEMINDENT, 1, 0), 9);
    EXPECT_EQ(SendMessageW(w, LB_DELETESTRING, 0, 0), 1);
    DestroyWindow(w);
}

TEST(OdcListItems, TextCopyKeepsToItsLimit) {
    HWND w = list();
    fill(w, {L"abcde", L""});
    // The length is the buffer size including the terminator. A size of 4 copies "abc" and answers
    // 3, and a size of 1 copies only the terminator. A size of 0, or index 2 in a two-item list,
    // is refused and leaves the buffer untouched.
    struct Case {
        uint32_t index, length;
        int32_t result;
        const wchar_t* text;
    } cases[] = {
        {0, 4, 3, L"abc"}, {0, 6, 5, L"abcde"}, {0, 100, 5, L"abcde"}, {0, 1, 0, L""},
        {1, 10, 0, L""},   {0, 0, LB_ERR, L"##"}, {2, 10, LB_ERR, L"##"},
    };
    for (const Case& c : cases) {
        // The buffer starts as "##" so that a refused call shows up as unchanged text.
        wchar_t buffer[16] = L"##";
        SCOPED_TRACE(testing::Message() << "index " << c.index << " length " << c.length);
        EXPECT_EQ(ODC_LB_GETTEXT_LEN(w, c.index, buffer, c.length), c.result);
        EXPECT_STREQ(buffer, c.text);
    }
    // A null buffer is refused even when the stated length would leave room.
    EXPECT_EQ(ODC_LB_GETTEXT_LEN(w, 0, nullptr, 4), LB_ERR);
    // A text the 16-bit length cannot hold is refused and nothing is added.
    std::wstring longest(65535, L'x'), longer(65536, L'x');
    EXPECT_EQ(ODC_LB_ADDSTRING(w, longest.c_str()), 3);
    // 65535 units, the largest value a 16-bit length can hold, reads back intact.
    EXPECT_EQ(ODC_LB_GETTEXTLEN(w, 2), 65535);
    EXPECT_EQ(ODC_LB_ADDSTRING(w, longer.c_str()), LB_ERRSPACE);
    EXPECT_EQ(ODC_LB_GETCOUNT(w), 3);
    DestroyWindow(w);
}

TEST(OdcListItems, ImagesArePairsOfCells) {
    HWND w = list();
    fill(w, {L"a"});
    Image red(4, 4, 0xFFFF0000u), green(4, 4, 0xFF00FF00u);
    // The all-ones pointer value stands for keeping a slot as it is. A null pointer instead clears
    // the slot, as the next steps show.
    const IMG_CELL* keep = reinterpret_cast<const IMG_CELL*>(-1);
    const IMG_CELL* both[2] = {&red.cell, &green.cell};
    const IMG_CELL* keep_normal[2] = {keep, nullptr};
    // A pointer at the low address 0x20 is refused as a cell.
    const IMG_CELL* low_second[2] = {&green.cell, reinterpret_cast<const IMG_CELL*>(0x20)};
    EXPECT_EQ(ODC_LB_SETITEMIMAGE(w, 0, both), 0);
    EXPECT_EQ(ODC_LB_GETITEMIMAGE(w, 0, 0), &red.cell);
    EXPECT_EQ(ODC_LB_GETITEMIMAGE(w, 0, 1), &green.cell);
    // Slot 0 keeps red because of the keep value, and slot 1 is cleared by the null pointer.
    EXPECT_EQ(ODC_LB_SETITEMIMAGE(w, 0, keep_normal), 0);
    EXPECT_EQ(ODC_LB_GETITEMIMAGE(w, 0, 0), &red.cell);
    EXPECT_EQ(ODC_LB_GETITEMIMAGE(w, 0, 1), nullptr);
    // The normal image is stored before the selected one is refused.
    EXPECT_EQ(ODC_LB_SETITEMIMAGE(w, 0, low_second), LB_ERR);
    EXPECT_EQ(ODC_LB_GETITEMIMAGE(w, 0, 0), &green.cell);
    // A null pair and an index past the single item are both refused.
    EXPECT_EQ(ODC_LB_SETITEMIMAGE(w, 0, nullptr), LB_ERR);
    EXPECT_EQ(ODC_LB_SETITEMIMAGE(w, 1, both), LB_ERR);
    // Reading an image past the end answers the same all-ones value that means "keep" in a pair.
    EXPECT_EQ(ODC_LB_GETITEMIMAGE(w, 1, 0), keep);
    DestroyWindow(w);
}

// ---- sorting and finding ---------------------------------------------------------------

TEST(OdcListOrder, AddsReturnIndexesAfterSorting) {
    // The third list adds the bit 0x20 to LBS_SORT, and the expectations below show it sorting in
    // descending order.
    HWND plain = list(), up = list(LBS_SORT), down = list(LBS_SORT | 0x20);
    int32_t r_plain[3], r_up[3];
    int i = 0;
    for (const wchar_t* t : {L"b", L"a", L"c"}) {
        r_plain[i] = ODC_LB_ADDSTRING(plain, t);
        r_up[i] = ODC_LB_ADDSTRING(up, t);
        ODC_LB_ADDSTRING(down, t);
        ++i;
    }
    EXPECT_EQ((std::vector<int32_t>(r_plain, r_plain + 3)), (std::vector<int32_t>{1, 2, 3}));
    // A sorted add answers the index where the item landed: b at 0, then a at 0 (pushing b to 1),
    // then c at 2.
    EXPECT_EQ((std::vector<int32_t>(r_up, r_up + 3)), (std::vector<int32_t>{0, 0, 2}));
    EXPECT_EQ(texts_of(up), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(texts_of(down), (std::vector<std::wstring>{L"c", L"b", L"a"}));
    // An insert at an index is never sorted; the next add sorts the whole list.
    EXPECT_EQ(ODC_LB_INSERTSTRING(up, 0, L"z"), 4);
    EXPECT_EQ(texts_of(up).front(), L"z");
    // Sorting the whole list places "bb" after "a" and "b", at index 2, while "z" leaves the
    // front.
    EXPECT_EQ(ODC_LB_ADDSTRING(up, L"bb"), 2);
    EXPECT_EQ(texts_of(up), (std::vector<std::wstring>{L"a", L"b", L"bb", L"c", L"z"}));
    // Setting the order sorts what is there; order 0 leaves it ascending.
    ODC_CTRL_SETSORT(plain, -1);
    EXPECT_EQ(texts_of(plain), (std::vector<std::wstring>{L"c", L"b", L"a"}));
    ODC_CTRL_SETSORT(plain, 0);
    EXPECT_EQ(texts_of(plain), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(ODC_LB_ADDSTRING(plain, L"0"), 4);  // unsorted again: appended
    ODC_CTRL_SETSORT(plain, 2);                    // not an order: nothing happens
    EXPECT_EQ(texts_of(plain).back(), L"0");
    for (HWND w : {plain, up, down}) DestroyWindow(w);
}

// The user's locale decides where accented letters go: beside their base
// letter in most languages, after z in Swedish.
bool swedish_user() { return PRIMARYLANGID(GetUserDefaultLCID()) == LANG_SWEDISH; }

TEST(OdcListOrder, SortingFollowsTheUserLocale) {
    // VZ_EXPECT_LCID, when set, holds a hexadecimal LCID. It lets a run check that the user locale
    // really took effect before the expectations that depend on it are trusted.
    if (const char* want = getenv("VZ_EXPECT_LCID"))
        ASSERT_EQ(GetUserDefaultLCID(), strtoul(want, nullptr, 16)) << "the user locale did not take";
    HWND up = list(LBS_SORT), down = list(LBS_SORT | 0x20);
    // The same six words go to both lists. They mix upper and lower case with accented capitals
    // and small letters, so the order shows where the locale places each one.
    for (const wchar_t* t : {L"Zebra", L"\u00C4pfel", L"apple", L"Apfel", L"\u00F6l", L"Ofen"}) {
        ODC_LB_ADDSTRING(up, t);
        ODC_LB_ADDSTRING(down, t);
    }
    std::vector<std::wstring> expect =
        swedish_user()
            ? std::vector<std::wstring>{L"Apfel", L"apple", L"Ofen", L"Zebra", L"\u00C4pfel", L"\u00F6l"}
            : std::vector<std::wstring>{L"Apfel", L"\u00C4pfel", L"apple", L"Ofen", L"\u00F6l", L"Zebra"};
    EXPECT_EQ(texts_of(up), expect);
    // The descending list must hold exactly the reverse of the ascending order.
    std::reverse(expect.begin(), expect.end());
    EXPECT_EQ(texts_of(down), expect);
    // Case is ignored: A and a compare equal and stay next to each other.
    HWND cases = list(LBS_SORT);
    fill(cases, {L"b", L"A", L"c", L"a", L"B"});
    const auto t = texts_of(cases);
    ASSERT_EQ(t.size(), 5u);
    // Only the first letter is checked, case-folded, because the order of equal items such as A
    // and a is not fixed. Of the five items, two start with a, two with b, and c comes last.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(towlower(t[i][0]), L'a');
    for (int i = 2; i < 4; ++i) EXPECT_EQ(towlower(t[i][0]), L'b');
    // The locale is the user's; another one set later is used by the next sort.
    const LCID user = GetUserDefaultLCID();
    // GETLOCALE answers the sublanguage in the high word and the primary language in the low word.
    // This is not MAKELANGID's packing, so the expected value is built by hand from the user's
    // LCID.
    EXPECT_EQ(uint32_t(ODC_LB_GETLOCALE(up)), uint32_t(SUBLANGID(user)) << 16 | PRIMARYLANGID(user));
    const int32_t old = ODC_LB_SETLOCALE(up, MAKELONG(LANG_SWEDISH, SUBLANG_SWEDISH));
    // SETLOCALE answers the previous locale, which matches that of the untouched down list.
    EXPECT_EQ(old, ODC_LB_GETLOCALE(down));
    EXPECT_EQ(ODC_LB_GETLOCALE(up), MAKELONG(LANG_SWEDISH, SUBLANG_SWEDISH));
    // Re-sorting after the change uses the Swedish rules, so Ä and ö move after Zebra whatever the
    // user's own locale is.
    ODC_CTRL_SETSORT(up, 1);
    EXPECT_EQ(texts_of(up),
              (std::vector<std::wstring>{L"Apfel", L"apple", L"Ofen", L"Zebra", L"\u00C4pfel", L"\u00F6l"}));
    for (HWND w : {up, down, cases}) DestroyWindow(w);
}

TEST(OdcListOrder, FindingIsExactAndWraps) {
    HWND w = list();
    fill(w, {L"abc", L"AB", L"ab", L"\u00C4pfel", L"ab"});
    const struct {
        int32_t start;
        const wchar_t* text;
        int32_t found;
    } cases[] = {
        {-1, L"ab", 2}, {2, L"ab", 2},  {3, L"ab", 4}, {0, L"AB", 1}, {-1, L"a", LB_ERR}, {-1, L"abcd", LB_ERR},
        {-1, L"Apfel", LB_ERR}, {-1, L"\u00E4pfel", LB_ERR}, {-1, L"\u00C4pfel", 3}, {5, L"ab", LB_ERR},
    };
    for (const auto& c : cases) EXPECT_EQ(ODC_LB_FINDSTRING(w, c.start, c.text), c.found) << c.start;
    EXPECT_EQ(ODC_LB_FINDSTRING(w, 0, nullptr), LB_ERR);
    // The search from 2 in a list of three visits 2, 0, 1.
    HWND three = list();
    fill(three, {L"x", L"y", L"x"});
    EXPECT_EQ(ODC_LB_FINDSTRING(three, 2, L"x"), 2);
    EXPECT_EQ(ODC_LB_FINDSTRING(three, 2, L"y"), 1);
    ODC_LB_SETITEMDATA(three, 0, 5);
    // The data search from 1 visits 1 and 2, then wraps to 0, where it finds the data 5.
    EXPECT_EQ(ODC_LB_FINDSTRINGEXACT(three, 1, 5), 0);
    HWND empty = list();
    EXPECT_EQ(ODC_LB_FINDSTRING(empty, -1, L"x"), LB_ERR);
    for (HWND h : {w, three, empty}) DestroyWindow(h);
}

// The answer is positive when item 2 carries more data than item 1, so larger data sorts first:
// data 3 against data 9 gives 6. Controls other than list or combo compare as equal.
int32_t __stdcall by_data_descending(const COMPAREITEMSTRUCT* c) {
    if (c->CtlType != ODT_LISTBOX && c->CtlType != ODT_COMBOBOX) return 0;
    return int32_t(c->itemData2) - int32_t(c->itemData1);
}

// Filled by probe with the last block it received, so the test can check what a sort passes to the
// caller's comparison.
HWND g_seen;
UINT g_seen_id, g_seen_type;
int g_mismatches;
int32_t __stdcall probe(const COMPAREITEMSTRUCT* c) {
    g_seen = c->hwndItem;
    g_seen_id = c->CtlID;
    g_seen_type = c->CtlType;
    // Every pair compares as equal, so the sort has no reason to reorder the items.
    return 0;
}

TEST(OdcListOrder, CallersComparisonSeesTheItems) {
    HWND w = list();
    const uint32_t data[] = {3, 9, 1, 7, 7, 2};
    // An unsorted add answers the count, so subtracting one gives the new item's index and its
    // data is set there.
    for (uint32_t d : data) ODC_LB_SETITEMDATA(w, uint32_t(ODC_LB_ADDSTRING(w, L"t") - 1), d);
    EXPECT_EQ(ODC_LB_SORT(w, by_data_descending), 0);
    std::vector<int32_t> got;
    for (int i = 0; i < 6; ++i) got.push_back(ODC_LB_GETITEMDATA(w, uint32_t(i)));
    // The two items with data 7 sit next to each other; the check does not depend on which of them
    // comes first.
    EXPECT_EQ(got, (std::vector<int32_t>{9, 7, 7, 3, 2, 1}));
    EXPECT_EQ(ODC_LB_SORT(w, nullptr), 0);  // nothing to do
    // The block names the control; its indexes name the items in the list.
    g_seen = nullptr;
    ODC_LB_SORT(w, probe);
    EXPECT_EQ(g_seen, w);
    // The control ID 21 and ODT_LISTBOX are passed to the comparison as the block's CtlID and
    // CtlType.
    EXPECT_EQ(g_seen_id, 21u);
    EXPECT_EQ(g_seen_type, UINT(ODT_LISTBOX));
    DestroyWindow(w);
}

// Compares two items by their text, read from the list through the indexes
// the block gives: those must name the items whose data it carries.
int32_t __stdcall by_text_read_back(const COMPAREITEMSTRUCT* c) {
    wchar_t a[16] = {}, b[16] = {};
    // The text is read through the indexes in the block while the sort is running. The 16-unit
    // buffers hold the longest word, "foxtrot".
    ODC_LB_GETTEXT_LEN(c->hwndItem, c->itemID1, a, 16);
    ODC_LB_GETTEXT_LEN(c->hwndItem, c->itemID2, b, 16);
    // Each item's data is its first letter minus 'a', so "golf" carries 6. A block whose indexes
    // name different items from the data it carries counts as a mismatch.
    if (uint32_t(a[0] - L'a') != c->itemData1 || uint32_t(b[0] - L'a') != c->itemData2) ++g_mismatches;
    // All eight first letters differ, so ordering by text leaves alfa through hotel at indexes 0
    // to 7, with data 0 to 7.
    return lstrcmpW(a, b);
}

TEST(OdcListOrder, ComparisonReadsTheItemsItIsGivenByIndex) {
    HWND w = list();
    const wchar_t* words[] = {L"golf", L"alfa", L"echo", L"delta", L"bravo", L"hotel", L"charlie", L"foxtrot"};
    for (const wchar_t* word : words)
        ODC_LB_SETITEMDATA(w, uint32_t(ODC_LB_ADDSTRING(w, word) - 1), uint32_t(word[0] - L'a'));
    g_mismatches = 0;
    EXPECT_EQ(ODC_LB_SORT(w, by_text_read_back), 0);
    EXPECT_EQ(g_mismatches, 0);
    for (int i = 0; i < 8; ++i) {
        wchar_t text[16] = {};
        ODC_LB_GETTEXT_LEN(w, uint32_t(i), text, 16);
        EXPECT_EQ(text[0], wchar_t(L'a' + i)) << i;
        EXPECT_EQ(ODC_LB_GETITEMDATA(w, uint32_t(i)), i);
    }
    DestroyWindow(w);
}

uint32_t g_comparisons;
int32_t __stdcall by_data_counted(const COMPAREITEMSTRUCT* c) {
    ++g_comparisons;
    // A three-way answer built without subtraction, counting each call it gets.
    return c->itemData1 < c->itemData2 ? -1 : c->itemData1 > c->itemData2 ? 1 : 0;
}

// Sorting takes about n log n comparisons whatever the order it starts from,
// among them a sorted list with a few smaller items spread through it (as a
// directory list's path items sit among its sorted folders), which splitting
// at the ends and the middle turned into n squared.
TEST(OdcListSort, AnyStartingOrderTakesAboutNLogNComparisons) {
    // With n = 3000, the bound 2 * n * log2(n) is about 2 * 3000 * 11.55, or roughly 69,300
    // comparisons.
    constexpr uint32_t n = 3000;
    uint32_t state = 12345;
    struct Order {
        const char* name;
        std::function<uint32_t(uint32_t)> key;
    };
    // The "few small ones" order takes items 450, 1050, 1650, 2250 and 2850, giving them keys 0 to
    // 4, among keys of 100 + i. The "saw" order repeats keys 0 to 49. The random order draws from
    // the shared state, seeded at 12345, so each run is the same.
    const Order orders[] = {
        {"ascending", [](uint32_t i) { return i; }},
        {"descending", [](uint32_t i) { return n - i; }},
        {"ascending, a few small ones among", [](uint32_t i) { return i % 600 == 450 ? i / 600 : 100 + i; }},
        {"up, then down", [](uint32_t i) { return i < n / 2 ? i : n - i; }},
        {"all equal", [](uint32_t) { return 7u; }},
        {"a saw", [](uint32_t i) { return i % 50; }},
        {"random", [&](uint32_t) { return LIB_RANDOM(&state, 100000); }},
    };
    const double bound = 2.0 * n * std::log2(double(n));
    for (const Order& o : orders) {
        SCOPED_TRACE(o.name);
        HWND w = list();
        // Turns off drawing for the 3000 adds, as the other large fills do.
        ODC_CTRL_SETREDRAW(w, 0);
        std::vector<uint32_t> keys;
        for (uint32_t i = 0; i < n; ++i) {
            keys.push_back(o.key(i));
            ODC_LB_SETITEMDATA(w, uint32_t(ODC_LB_ADDSTRING(w, L"t") - 1), keys.back());
        }
        g_comparisons = 0;
        EXPECT_EQ(ODC_LB_SORT(w, by_data_counted), 0);
        EXPECT_LT(g_comparisons, bound);
        // The keys sorted by std::sort give the order the list must end in, compared item by item
        // through the data.
        std::sort(keys.begin(), keys.end());
        std::vector<uint32_t> got;
        for (uint32_t i = 0; i < n; ++i) got.push_back(uint32_t(ODC_LB_GETITEMDATA(w, i)));
        EXPECT_EQ(got, keys);
        DestroyWindow(w);
    }
}

// Shared by the lying comparisons and reset to a seed before each sort, so every case can be
// repeated.
uint32_t g_liar_state;
// Shifts LIB_RANDOM's draw with bound 3 down by one, so the answers fall between -1 and 1 with no
// consistency between calls.
int32_t __stdcall at_random(const COMPAREITEMSTRUCT*) { return int32_t(LIB_RANDOM(&g_liar_state, 3)) - 1; }
// Answers "less" for draws below 7 of 10 and "greater" otherwise, whatever the items are.
int32_t __stdcall mostly_less(const COMPAREITEMSTRUCT*) { return LIB_RANDOM(&g_liar_state, 10) < 7 ? -1 : 1; }
// Answers in a fixed sequence from the state on, then "less" for ever: from
// the start, over five items, this once led the partition past the equal
// items it had gathered at the right end and out of the list.
int32_t __stdcall scripted(const COMPAREITEMSTRUCT*) {
    static const int32_t kScript[] = {-1, -1, -1, 0, 0, -1, 0, 0, 0, -1, 0};
    // The call counter starts at the seed, so seed k begins the script at its k-th answer. Past
    // the 11 entries it always answers -1.
    const uint32_t k = g_liar_state++;
    return k < sizeof kScript / sizeof kScript[0] ? kScript[k] : -1;
}

// A comparison that contradicts itself gives some order, but every item stays
// in the list once: the sort never leaves the items it sorts.
TEST(OdcListSort, AComparisonThatContradictsItselfKeepsEveryItem) {
    const struct {
        const char* name;
        ODC_COMPARE compare;
    } liars[] = {{"at random", at_random}, {"mostly less", mostly_less}, {"scripted", scripted}};
    // This runs three comparisons, seven sizes and eight seeds: 168 lists in all.
    for (const auto& liar : liars)
        for (uint32_t n : {2u, 3u, 5u, 9u, 40u, 200u, 3000u})
            for (uint32_t seed = 0; seed < 8; ++seed) {
                SCOPED_TRACE(testing::Message() << liar.name << ", " << n << " items, seed " << seed);
                HWND w = list();
                ODC_CTRL_SETREDRAW(w, 0);
                for (uint32_t i = 0; i < n; ++i) ODC_LB_SETITEMDATA(w, uint32_t(ODC_LB_ADDSTRING(w, L"t") - 1), i);
                // Resetting the state for each list makes the liar's answers repeat for that case.
                g_liar_state = seed;
                EXPECT_EQ(ODC_LB_SORT(w, liar.compare), 0);
                std::vector<uint32_t> got;
                for (uint32_t i = 0; i < n; ++i) got.push_back(uint32_t(ODC_LB_GETITEMDATA(w, i)));
                // Sorting the data read back and comparing it with 0 to n-1 shows that each item
                // is there exactly once, whatever order the sort left them in.
                std::sort(got.begin(), got.end());
                std::vector<uint32_t> all(n);
                for (uint32_t i = 0; i < n; ++i) all[i] = i;
                EXPECT_EQ(got, all);
                DestroyWindow(w);
            }
}

TEST(OdcListOrder, ManySortedAddsStayInOrder) {
    HWND w = list(LBS_SORT);
    ODC_CTRL_SETREDRAW(w, 0);
    uint32_t state = 12345;
    std::vector<std::wstring> words;
    // Looked at after every add, then after every 37th (adds in between
    // wait to join the items), then after none for 1,100 adds; short words
    // of few letters in both cases make many equal ones.
    for (int i = 0; i < 3000; ++i) {
        wchar_t t[8];
        // Every third word is short: two letters from "aAbB". This gives only four distinct words
        // when case is ignored, so many equal items arrive.
        const bool short_word = i % 3 == 0;
        for (int k = 0; k < 6; ++k)
            t[k] = short_word ? L"aAbB"[LIB_RANDOM(&state, 4)] : wchar_t(L'a' + LIB_RANDOM(&state, 26));
        // The terminator goes at 2 for short words and at 6 for the others.
        t[short_word ? 2 : 6] = 0;
        const int32_t at = ODC_LB_ADDSTRING(w, t);
        ASSERT_GE(at, 0);
        // Read back after each of the first 500 adds, after every 37th add up to 1900, and not at
        // all for the last 1,100 adds.
        if (i < 500 || (i < 1900 && i % 37 == 0)) {
            wchar_t back[8];
            // GETTEXT answers the copied length, which must match the word's length.
            ASSERT_EQ(ODC_LB_GETTEXT(w, uint32_t(at), back), int32_t(wcslen(t)));
            ASSERT_STREQ(back, t) << i;  // the index answered is where the item is
        }
    }
    EXPECT_EQ(ODC_LB_GETCOUNT(w), 3000);
    const auto t = texts_of(w);
    // CompareStringW answers CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN. Requiring at most
    // CSTR_EQUAL for each neighbouring pair means the list does not decrease under the user locale
    // with case ignored.
    for (size_t i = 1; i < t.size(); ++i)
        ASSERT_LE(CompareStringW(GetUserDefaultLCID(), NORM_IGNORECASE, t[i - 1].c_str(), -1, t[i].c_str(), -1),
                  CSTR_EQUAL)
            << i;
    DestroyWindow(w);
}

// ---- selection by mouse, with the notifications -------------------------------------------

struct Click {
    int y;
    int32_t cursel;         // single selection: LB_GETCURSEL afterwards
    const char* selected;   // multiple selection: '1' per selected item
};

// Builds one character per item, '1' for selected and '0' otherwise, so "1010" means items 0 and 2
// are selected.
std::string selection(HWND w) {
    std::string s;
    for (int i = 0, n = ODC_LB_GETCOUNT(w); i < n; ++i) s += ODC_LB_GETSEL(w, uint32_t(i)) ? '1' : '0';
    return s;
}

TEST(OdcListSelection, ClicksInBothModes) {
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multiple" : "single");
        HWND w = list(LBS_NOTIFY | (multi ? LBS_MULTIPLESEL : 0));
        fill(w, {L"a", L"b", L"c", L"d"});
        // Clicks at pitch * k + 1 land one pixel inside row k. The click at pitch * 4 + 1 falls
        // below the four items.
        const int pitch = ODC_LB_GETITEMHEIGHT(w);
        const Click clicks[] = {
            {1, 0, "1000"},
            {pitch * 2 + 1, 2, "1010"},
            {pitch * 2 + 1, 2, "1000"},  // a second click deselects only in multiple mode
            {pitch * 4 + 1, 2, "1000"},  // below the last item: nothing changes
            {pitch + 1, 1, "1100"},
        };
        for (const Click& c : clicks) {
            notes().clear();
            SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at(5, c.y));
            // Each click, even one below the last item, sends exactly one LBN_SELCHANGE with ID
            // 21.
            EXPECT_EQ(notes(), (std::vector<Note>{{21, LBN_SELCHANGE, w}})) << "y " << c.y;
            if (multi) {
                EXPECT_EQ(selection(w), c.selected) << "y " << c.y;
                // In multiple mode there is no current selection to report, so GETCURSEL answers
                // LB_ERR.
                EXPECT_EQ(ODC_LB_GETCURSEL(w), LB_ERR);
            } else {
                EXPECT_EQ(ODC_LB_GETCURSEL(w), c.cursel) << "y " << c.y;
            }
        }
        notes().clear();
        SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, at(5, 1));
        EXPECT_EQ(notes(), (std::vector<Note>{{21, LBN_DBLCLK, w}}));
        DestroyWindow(w);
    }
    // Without LBS_NOTIFY the parent hears nothing; with LBS_NOSEL nothing is selected.
    HWND quiet = list(), nosel = list(LBS_NOTIFY | LBS_NOSEL);
    fill(quiet, {L"a"});
    fill(nosel, {L"a"});
    notes().clear();
    SendMessageA(quiet, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 1));
    SendMessageA(nosel, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 1));
    SendMessageA(nosel, WM_LBUTTONDBLCLK, MK_LBUTTON, at(5, 1));
    EXPECT_TRUE(notes().empty());
    // The quiet list still selected item 0 on the click; only the notification was withheld.
    EXPECT_EQ(ODC_LB_GETCURSEL(quiet), 0);
    EXPECT_EQ(ODC_LB_GETSEL(nosel, 0), 0);
    DestroyWindow(quiet);
    DestroyWindow(nosel);
}

TEST(OdcListSelection, OperationsInBothModes) {
    HWND single = list(), multi = list(LBS_MULTIPLESEL);
    fill(single, {L"a", L"b", L"c", L"d", L"e"});
    fill(multi, {L"a", L"b", L"c", L"d", L"e"});
    EXPECT_EQ(ODC_LB_SETCURSEL(single, 3), 3);
    // In a single-selection list, -1 is refused and the current selection stays at 3.
    EXPECT_EQ(ODC_LB_SETCURSEL(single, uint32_t(-1)), LB_ERR);
    EXPECT_EQ(ODC_LB_GETCURSEL(single), 3);  // kept
    EXPECT_EQ(ODC_LB_SETCURSEL(single, 1), 1);
    EXPECT_EQ(selection(single), "01000");
    EXPECT_EQ(ODC_LB_SETCURSEL(multi, 1), LB_ERR);
    // SELITEMRANGEEX with first below last selects the range inclusively, here items 1 to 3.
    // Reversed, as in (3, 1) further down, it deselects them.
    EXPECT_EQ(ODC_LB_SELITEMRANGEEX(multi, 1, 3), 0);
    EXPECT_EQ(selection(multi), "01110");
    // SETSEL takes the selection flag first and the index second, so this selects item 0, giving
    // "11110".
    EXPECT_EQ(ODC_LB_SETSEL(multi, 1, 0), 0);
    EXPECT_EQ(ODC_LB_GETSELCOUNT(multi), 4);
    EXPECT_EQ(ODC_LB_SELITEMRANGEEX(multi, 3, 1), 0);
    EXPECT_EQ(selection(multi), "10000");
    EXPECT_EQ(ODC_LB_SELITEMRANGEEX(multi, 0, 9), LB_ERR);
    // SELECTSTRING answers 4 and adds "e" to the selection, which leaves items 0 and 4 selected.
    EXPECT_EQ(ODC_LB_SELECTSTRING(multi, -1, L"e"), 4);
    int32_t items[8] = {};
    EXPECT_EQ(ODC_LB_GETSELITEMS(multi, 8, items), 2);
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[1], 4);
    // With room for one index, only the first is written and the call answers 1. A room of 0 is
    // refused.
    EXPECT_EQ(ODC_LB_GETSELITEMS(multi, 1, items), 1);
    EXPECT_EQ(ODC_LB_GETSELITEMS(multi, 0, items), LB_ERR);
    EXPECT_EQ(ODC_LB_SETSEL(single, 1, 4), 0);  // SETSEL adds in either mode
    EXPECT_EQ(selection(single), "01001");
    DestroyWindow(single);
    DestroyWindow(multi);
}

// ---- scrolling -----------------------------------------------------------------------------

TEST(OdcListScroll, KeysWheelAndTopIndex) {
    HWND w = list(WS_VSCROLL | LBS_NOTIFY, 160, 100);
    for (int i = 0; i < 30; ++i) ODC_LB_ADDSTRING(w, L"row");
    const ListArea& l = list_area(rec(w));
    // rows is the number of whole rows the view shows; the expected top indexes below are built
    // from it.
    const int32_t rows = int32_t(l.rows);
    ASSERT_GT(rows, 1);
    const struct {
        WPARAM key;
        int32_t top;
    } keys[] = {
        {VK_DOWN, 1}, {VK_NEXT, 1 + rows}, {VK_END, 30 - rows}, {VK_DOWN, 30 - rows},
        {VK_PRIOR, 30 - 2 * rows}, {VK_HOME, 0}, {VK_UP, 0},
    };
    for (const auto& k : keys) {
        notes().clear();
        SendMessageA(w, WM_KEYDOWN, k.key, 0);
        EXPECT_EQ(ODC_LB_GETTOPINDEX(w), k.top) << k.key;
        // Every key sends EN_VSCROLL with ID 21, even when the top index stays where it was.
        EXPECT_EQ(notes(), (std::vector<Note>{{21, EN_VSCROLL, w}}));
    }
    // One notch toward the user (a negative delta) scrolls down by one row, from 0 to 1.
    SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    EXPECT_EQ(ODC_LB_GETTOPINDEX(w), 1);
    SendMessageA(w, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
    EXPECT_EQ(ODC_LB_GETTOPINDEX(w), 7);
    // An index past the end is clamped to the last full page, and the call still answers 0.
    EXPECT_EQ(ODC_LB_SETTOPINDEX(w, 100), 0);
    EXPECT_EQ(ODC_LB_GETTOPINDEX(w), 30 - rows);
    RECT r;
    // The row after the top lies one pitch down. Item 0 has scrolled out of view, so its rectangle
    // is refused.
    EXPECT_EQ(ODC_LB_GETITEMRECT(w, uint32_t(30 - rows + 1), &r), 0);
    EXPECT_EQ(r.top, LONG(ODC_LB_GETITEMHEIGHT(w)));
    EXPECT_EQ(ODC_LB_GETITEMRECT(w, 0, &r), LB_ERR);
    // A list without scroll bars ignores the keys; a short list stays at 0.
    HWND plain = list();
    fill(plain, {L"a", L"b"});
    SendMessageA(plain, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(ODC_LB_GETTOPINDEX(plain), 0);
    // Both items already fit in the view, so the requested top of 1 is not kept.
    EXPECT_EQ(ODC_LB_SETTOPINDEX(plain, 1), 0);
    EXPECT_EQ(ODC_LB_GETTOPINDEX(plain), 0);
    DestroyWindow(w);
    DestroyWindow(plain);
}

TEST(OdcListScroll, WidthFollowsTheItems) {
    HWND w = list(WS_HSCROLL, 120, 100);
    fill(w, {L"a"});
    // The reference follows the control's live state, so each later read shows the result of the
    // message just sent.
    const ListArea& l = list_area(rec(w));
    const uint32_t narrow = l.widest;
    ODC_LB_ADDSTRING(w, L"a much longer item than the view is wide");
    const uint32_t wide = l.widest;
    EXPECT_GT(wide, 120u);
    SendMessageA(w, WM_HSCROLL, SB_RIGHT, 0);
    // Scrolling fully right leaves exactly the widest item's end at the view's right edge.
    EXPECT_EQ(l.h_offset, int32_t(wide - l.view_width));
    SendMessageA(w, WM_HSCROLL, SB_LINELEFT, 0);
    // One line left moves by an eighth of the view width: with a view width of 112, that is 14
    // pixels.
    EXPECT_EQ(l.h_offset, int32_t(wide - l.view_width - l.view_width / 8));
    SendMessageA(w, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(l.h_offset, 0);
    // An indent widens its item; removing the widest item narrows the list.
    ODC_LB_SETITEMINDENT(w, 0, 30);
    // The indented narrow item is still narrower than the long one, so the widest value does not
    // change.
    EXPECT_EQ(l.widest, wide);
    ODC_LB_DELETESTRING(w, 1);
    EXPECT_EQ(l.widest, narrow + 30);
    DestroyWindow(w);
}

// ---- rendering ------------------------------------------------------------------------------

TEST(OdcListRender, ImagesIndentsColoursAndHighlight) {
    HWND w = list(0, 160, 100);
    // With rows 20 pixels high, row 0 covers y 0 to 19, row 2 covers y 40 to 59 and row 3 covers y
    // 60 to 79.
    ODC_LB_SETITEMHEIGHT(w, 20);
    fill(w, {L"a", L"b", L"c", L"d"});
    Image red(8, 8, 0xFFFF0000u), green(8, 8, 0xFF00FF00u), half(8, 8, 0x80000080u);  // premultiplied
    const IMG_CELL* pair[2] = {&red.cell, &green.cell};
    ODC_LB_SETITEMIMAGE(w, 0, pair);
    ODC_LB_SETITEMINDENT(w, 0, 10);
    const IMG_CELL* semi[2] = {&half.cell, nullptr};
    ODC_LB_SETITEMIMAGE(w, 3, semi);
    const uint32_t colours[2] = {0x000000FF, 0x00FFFF00};  // red text on cyan
    ODC_CTRL_SETITEMCOLOR(w, 2, colours);
    ODC_CTRL_DRAW(w);
    ODC_CONTROL* c = rec(w);
    const uint32_t window = sys(COLOR_WINDOW);
    // Row 0: the image at indent + 2, centred in the 20-pixel row.
    EXPECT_EQ(surface_pixel(c, 13, 10), 0xFFFF0000u);
    EXPECT_EQ(surface_pixel(c, 11, 10), window);  // left of the image
    EXPECT_EQ(surface_pixel(c, 13, 5), window);   // above it
    // Row 2: its own back colour.
    EXPECT_EQ(surface_pixel(c, 150, 41), 0xFF00FFFFu);
    // Row 3: half-transparent blue over the window colour, premultiplied as
    // the library's blend takes it: S + D * (255 - Sa) / 256.
    const uint32_t blended = surface_pixel(c, 4, 70);
    EXPECT_EQ(blended >> 24, 0xFFu);
    // For a white window this is 0x80 + (255 * 127 >> 8) = 0x80 + 126 = 254 for blue. The red of
    // the row below works out to 126.
    EXPECT_EQ(int(blended & 0xFF), 0x80 + ((int(GetBValue(GetSysColor(COLOR_WINDOW))) * 127) >> 8));
    EXPECT_EQ(int(blended >> 16 & 0xFF), (int(GetRValue(GetSysColor(COLOR_WINDOW))) * 127) >> 8);
    // Selected without the focus: the light colour and the selected image.
    ODC_LB_SETCURSEL(w, 0);
    // No draw call comes before these reads, so selecting the item repaints the surface by itself.
    EXPECT_EQ(surface_pixel(c, 13, 10), 0xFF00FF00u);
    EXPECT_EQ(surface_pixel(c, 150, 10), sys(COLOR_3DLIGHT));
    // With the focus: the highlight.
    c->flags |= ODCF_FOCUS;
    ODC_CTRL_DRAW(w);
    EXPECT_EQ(surface_pixel(c, 150, 10), sys(COLOR_HIGHLIGHT));
    // Selection shown by the image only (style bit 0x40).
    HWND quiet = list(0x40, 160, 100);
    ODC_LB_SETITEMHEIGHT(quiet, 20);
    fill(quiet, {L"a"});
    ODC_LB_SETITEMIMAGE(quiet, 0, pair);
    ODC_LB_SETCURSEL(quiet, 0);
    // The selected image appears at x 2 to 9, y 6 to 13, while the row's back keeps the window
    // colour.
    EXPECT_EQ(surface_pixel(rec(quiet), 4, 10), 0xFF00FF00u);
    EXPECT_EQ(surface_pixel(rec(quiet), 150, 10), window);
    // A transparent list is see-through where no row paints.
    HWND clear = make(ODC_CLASS_LIST, WS_VISIBLE, WS_EX_TRANSPARENT, 22, 160, 100);
    ODC_LB_SETITEMHEIGHT(clear, 20);
    fill(clear, {L"a"});
    EXPECT_EQ(surface_pixel(rec(clear), 150, 10), 0u);
    EXPECT_EQ(surface_pixel(rec(clear), 150, 50), 0u);
    for (HWND h : {w, quiet, clear}) DestroyWindow(h);
}

TEST(OdcListRender, TextIsDrawnInTheItemsColour) {
    HWND w = list(0, 160, 60);
    ODC_LB_SETITEMHEIGHT(w, 20);
    fill(w, {L"WWWW"});
    // ODC_COLOR_KEEP leaves the back colour unchanged, so only the text takes the red.
    const uint32_t colours[2] = {0x000000FF, ODC_COLOR_KEEP};
    ODC_CTRL_SETITEMCOLOR(w, 0, colours);
    ODC_CTRL_DRAW(w);
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) red += surface_pixel(rec(w), x, y) == 0xFFFF0000u;
    EXPECT_GT(red, 10);
    DestroyWindow(w);
}

// ---- combo box ----------------------------------------------------------------------------

HWND combo(DWORD style = 0, DWORD ex = 0, int height = 120) {
    // Creates a visible combo with the control ID 31, a width of 140 and a template height that
    // includes the room for the drop-down.
    return make(ODC_CLASS_COMBO, WS_VISIBLE | style, ex, 31, 140, height);
}

// Reads the drop-down's window from the combo's state. It is null while the drop-down is closed.
HWND drop_of(HWND c) { return combo_area(rec(c)).drop_window; }

TEST(OdcCombo, SizeFromTheTemplateHeight) {
    HWND w = combo(WS_BORDER, 0, 100);
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    const int pitch = ODC_CB_GETITEMHEIGHT(w);
    // n is the window height minus the client height: the border thickness, top and bottom
    // together.
    const int n = (wr.bottom - wr.top) - cr.bottom;
    EXPECT_EQ(cr.bottom, pitch);
    // The template height, less the face and the borders of both the face and the drop, gives the
    // rows. For example, with a pitch of 16 and n of 2: (100 - 2 - 16 - 2) / 16 = 5 rows.
    EXPECT_EQ(combo_area(rec(w)).max_rows, uint32_t((100 - n - pitch - n) / pitch));
    RECT drop;
    EXPECT_EQ(ODC_CB_GETDROPPEDCONTROLRECT(w, &drop), 0);
    EXPECT_EQ(drop.top, wr.bottom + 2);
    EXPECT_EQ(drop.bottom - drop.top, int(combo_area(rec(w)).max_rows) * pitch);
    EXPECT_EQ(ODC_CB_GETDROPPEDCONTROLRECT(w, nullptr), CB_ERR);
    // The requested 400 is not kept. Both calls answer the face's client width.
    EXPECT_EQ(ODC_CB_SETDROPPEDWIDTH(w, 400), cr.right);
    EXPECT_EQ(ODC_CB_GETDROPPEDWIDTH(w), cr.right);
    DestroyWindow(w);
}

TEST(OdcCombo, ItemOperations) {
    HWND w = combo();
    wchar_t buffer[16];
    Image red(4, 4, 0xFFFF0000u), green(4, 4, 0xFF00FF00u);
    const IMG_CELL* low = reinterpret_cast<const IMG_CELL*>(0x20);
    const IMG_CELL* keep = reinterpret_cast<const IMG_CELL*>(-1);
    const IMG_CELL* both[2] = {&red.cell, &green.cell};
    const IMG_CELL* low_second[2] = {&green.cell, low};
    const IMG_CELL* low_first[2] = {low, keep};
    auto image_is = [&](uint32_t which, const IMG_CELL* cell) {
        return int32_t(ODC_CB_GETITEMIMAGE(w, 0, which) == cell);
    };
    struct Step {
        const char* what;
        std::function<int32_t()> run;
        int32_t expect;
    };
    // Unlike the list, the combo's add and insert answer indexes: b at 0, a at 1, and c inserted
    // at 0. This leaves the order c, b, a. An insert at the count, 3, is refused. SETCURSEL(-1)
    // clears the selection and answers -1, but on an empty combo it answers CB_ERR.
    // SETEXTENDEDSTYLE takes the mask first and the bits second and answers the old style, so mask
    // 1 with bits 0 turns 3 into 2. A null or empty sort is refused, and a delete answers the
    // remaining count.
    const Step steps[] = {
        {"set cursel on empty", [&] { return ODC_CB_SETCURSEL(w, -1); }, CB_ERR},
        {"add b", [&] { return ODC_CB_ADDSTRING(w, L"b"); }, 0},
        {"add a", [&] { return ODC_CB_ADDSTRING(w, L"a"); }, 1},
        {"insert at 0", [&] { return ODC_CB_INSERTSTRING(w, 0, L"c"); }, 0},
        {"insert null", [&] { return ODC_CB_INSERTSTRING(w, 0, nullptr); }, CB_ERRSPACE},
        {"insert past", [&] { return ODC_CB_INSERTSTRING(w, 3, L"d"); }, CB_ERRSPACE},
        {"count", [&] { return ODC_CB_GETCOUNT(w); }, 3},
        {"cursel none", [&] { return ODC_CB_GETCURSEL(w); }, CB_ERR},
        {"set cursel 2", [&] { return ODC_CB_SETCURSEL(w, 2); }, 2},
        {"set cursel 3", [&] { return ODC_CB_SETCURSEL(w, 3); }, CB_ERR},
        {"cursel kept", [&] { return ODC_CB_GETCURSEL(w); }, 2},
        {"set cursel -1", [&] { return ODC_CB_SETCURSEL(w, -1); }, -1},
        {"cursel cleared", [&] { return ODC_CB_GETCURSEL(w); }, CB_ERR},
        {"select b", [&] { return ODC_CB_SELECTSTRING(w, -1, L"b"); }, 1},
        {"cursel b", [&] { return ODC_CB_GETCURSEL(w); }, 1},
        {"find B", [&] { return ODC_CB_FINDSTRING(w, -1, L"B"); }, CB_ERR},
        {"text", [&] { return ODC_CB_GETLBTEXT(w, 0, buffer); }, 1},
        {"text short", [&] { return ODC_CB_GETLBTEXT_LEN(w, 0, buffer, 1); }, 0},
        {"text null", [&] { return ODC_CB_GETLBTEXT_LEN(w, 0, nullptr, 4); }, CB_ERR},
        {"text length past", [&] { return ODC_CB_GETLBTEXTLEN(w, 3); }, CB_ERR},
        {"set data", [&] { return ODC_CB_SETITEMDATA(w, 2, 42); }, 0},
        {"find data", [&] { return ODC_CB_FINDSTRINGEXACT(w, -1, 42); }, 2},
        {"set images", [&] { return ODC_CB_SETITEMIMAGE(w, 0, both); }, 0},
        {"low selected image refused", [&] { return ODC_CB_SETITEMIMAGE(w, 0, low_second); }, CB_ERR},
        {"normal image stored first", [&] { return image_is(0, &green.cell); }, 1},
        {"selected image kept", [&] { return image_is(1, &green.cell); }, 1},
        {"low normal image refused", [&] { return ODC_CB_SETITEMIMAGE(w, 0, low_first); }, CB_ERR},
        {"normal image kept", [&] { return image_is(0, &green.cell); }, 1},
        {"null pair", [&] { return ODC_CB_SETITEMIMAGE(w, 0, nullptr); }, CB_ERR},
        {"image past the end", [&] { return ODC_CB_SETITEMIMAGE(w, 3, both); }, CB_ERR},
        {"set indent", [&] { return ODC_CB_SETITEMINDENT(w, 2, 6); }, 0},
        {"indent", [&] { return ODC_CB_GETITEMINDENT(w, 2); }, 6},
        {"set top changes nothing", [&] { return ODC_CB_SETTOPINDEX(w, 2); }, 0},
        {"top", [&] { return ODC_CB_GETTOPINDEX(w); }, 0},
        {"height 0", [&] { return ODC_CB_SETITEMHEIGHT(w, 0); }, CB_ERR},
        {"ext style", [&] { return ODC_CB_SETEXTENDEDSTYLE(w, 3, 3); }, 0},
        {"ext style mask 1", [&] { return ODC_CB_SETEXTENDEDSTYLE(w, 1, 0); }, 3},
        {"ext style after", [&] { return ODC_CB_GETEXTENDEDSTYLE(w); }, 2},
        {"extended ui", [&] { return ODC_CB_SETEXTENDEDUI(w, 1); }, 0},
        {"extended ui on", [&] { return ODC_CB_GETEXTENDEDUI(w); }, 1},
        {"sort null", [&] { return ODC_CB_SORT(w, nullptr); }, CB_ERR},
        {"delete 0", [&] { return ODC_CB_DELETESTRING(w, 0); }, 2},
        {"delete past", [&] { return ODC_CB_DELETESTRING(w, 2); }, CB_ERR},
        {"reset", [&] { return ODC_CB_RESETCONTENT(w); }, 0},
        {"cursel after reset", [&] { return ODC_CB_GETCURSEL(w); }, CB_ERR},
        {"sort empty", [&] { return ODC_CB_SORT(w, by_data_descending); }, CB_ERR},
    };
    for (const Step& s : steps) EXPECT_EQ(s.run(), s.expect) << s.what;
    HWND sorted = combo(CBS_SORT);
    for (const wchar_t* t : {L"b", L"a", L"c"}) ODC_CB_ADDSTRING(sorted, t);
    EXPECT_EQ(combo_texts(sorted), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    // A list message sent to a combo is refused with LB_ERRSPACE.
    EXPECT_EQ(ODC_LB_ADDSTRING(sorted, L"x"), LB_ERRSPACE);  // a combo is not a list
    DestroyWindow(w);
    DestroyWindow(sorted);
}

TEST(OdcCombo, ExtendedItemMessages) {
    HWND w = combo();
    Image red(4, 4, 0xFFFF0000u);
    // The fields in order are mask, index, text, text size, image, selected image, an unused zero,
    // indent and data. Index -1 appends the item.
    ODC_COMBO_ITEM in = {ODC_CBI_TEXT | ODC_CBI_IMAGE | ODC_CBI_INDENT | ODC_CBI_DATA, -1, const_cast<wchar_t*>(L"first"),
                         0, &red.cell, nullptr, 0, 8, 99};
    // The raw message inserts the item it carries, which becomes the only item and answers index
    // 0.
    EXPECT_EQ(SendMessageW(w, WM_USER + 1, 0, LPARAM(&in)), 0);
    in.mask = ODC_CBI_IMAGE;
    EXPECT_EQ(ODC_CB_INSERTITEM(w, &in), CB_ERR);  // no text
    in.mask = ODC_CBI_TEXT;
    in.index = 0;
    in.text = const_cast<wchar_t*>(L"");
    EXPECT_EQ(ODC_CB_INSERTITEM(w, &in), 0);  // before "first"
    wchar_t buffer[10];
    // Asks for every field of item 1 into a 10-unit buffer.
    ODC_COMBO_ITEM out = {ODC_CBI_TEXT | ODC_CBI_IMAGE | ODC_CBI_SELIMAGE | ODC_CBI_INDENT | ODC_CBI_DATA, 1, buffer,
                          10};
    EXPECT_EQ(ODC_CB_GETITEM(w, &out), 1);
    EXPECT_STREQ(buffer, L"first");
    EXPECT_EQ(out.image, &red.cell);
    // The insert gave no selected image, so none is reported.
    EXPECT_EQ(out.selected_image, nullptr);
    EXPECT_EQ(out.indent, 8);
    EXPECT_EQ(out.data, 99u);
    // A buffer of one unit gets no text; an empty text is written as one.
    wcscpy(buffer, L"keep");
    out.text_max = 1;
    EXPECT_EQ(ODC_CB_GETITEM(w, &out), 1);
    EXPECT_STREQ(buffer, L"keep");
    out.index = 0;
    out.text_max = 10;
    EXPECT_EQ(ODC_CB_GETITEM(w, &out), 1);
    EXPECT_STREQ(buffer, L"");
    // Index -1 is the current item, written back.
    ODC_CB_SETCURSEL(w, 1);
    out.index = -1;
    EXPECT_EQ(ODC_CB_GETITEM(w, &out), 1);
    EXPECT_EQ(out.index, 1);
    // An index past the end answers 0, not CB_ERR.
    out.index = 5;
    EXPECT_EQ(ODC_CB_GETITEM(w, &out), 0);
    // Setting replaces the text and keeps what the mask leaves out.
    ODC_COMBO_ITEM set = {ODC_CBI_TEXT | ODC_CBI_INDENT, 1, const_cast<wchar_t*>(L"renamed"), 0, nullptr, nullptr, 0, 3};
    // The raw message sets the item as ODC_CB_SETITEM does. Only the text and the indent are in
    // the mask, so item 1 keeps its red image.
    EXPECT_EQ(SendMessageW(w, WM_USER + 5, 0, LPARAM(&set)), 0);
    EXPECT_EQ(combo_texts(w), (std::vector<std::wstring>{L"", L"renamed"}));
    EXPECT_EQ(ODC_CB_GETITEMINDENT(w, 1), 3);
    EXPECT_EQ(ODC_CB_GETITEMIMAGE(w, 1, 0), &red.cell);
    set.index = 2;
    EXPECT_EQ(ODC_CB_SETITEM(w, &set), CB_ERR);
    EXPECT_EQ(ODC_CB_SETITEM(w, nullptr), CB_ERR);
    DestroyWindow(w);
}

// The notification codes the parent received, in order.
std::vector<uint16_t> codes() {
    std::vector<uint16_t> out;
    for (const Note& n : notes()) out.push_back(n.code);
    return out;
}

TEST(OdcComboDrop, MouseOpensChoosesAndCloses) {
    HWND w = combo();
    for (const wchar_t* t : {L"zero", L"one", L"two", L"three"}) ODC_CB_ADDSTRING(w, t);
    notes().clear();
    // A button release on the face opens the drop-down, which captures the mouse. CBN_DROPDOWN is
    // the only notification sent.
    SendMessageA(w, WM_LBUTTONUP, 0, at(5, 5));
    HWND drop = drop_of(w);
    ASSERT_TRUE(drop);
    EXPECT_EQ(ODC_CB_GETDROPPEDSTATE(w), 1);
    EXPECT_EQ(GetCapture(), drop);
    EXPECT_EQ(codes(), (std::vector<uint16_t>{CBN_DROPDOWN}));
    RECT face, dr;
    GetWindowRect(w, &face);
    GetWindowRect(drop, &dr);
    EXPECT_EQ(dr.top, face.bottom + 2);  // below the face
    EXPECT_EQ(dr.left, face.left);
    const int pitch = ODC_CB_GETITEMHEIGHT(w);
    // The row under the mouse is hot; a release on it chooses it.
    SendMessageA(drop, WM_MOUSEMOVE, 0, at(5, pitch * 2 + 1));
    EXPECT_EQ(combo_area(rec(w)).hot, 2);
    notes().clear();
    SendMessageA(drop, WM_LBUTTONUP, 0, at(5, pitch * 2 + 1));
    // Choosing a row sends CBN_SELCHANGE and then CBN_SELENDOK, destroys the drop window and
    // releases the capture.
    EXPECT_EQ(codes(), (std::vector<uint16_t>{CBN_SELCHANGE, CBN_SELENDOK}));
    EXPECT_FALSE(IsWindow(drop));
    EXPECT_EQ(ODC_CB_GETDROPPEDSTATE(w), 0);
    EXPECT_EQ(ODC_CB_GETCURSEL(w), 2);
    EXPECT_NE(GetCapture(), drop);
    // A click outside the list closes it and says so.
    SendMessageA(w, WM_LBUTTONUP, 0, at(5, 5));
    drop = drop_of(w);
    ASSERT_TRUE(drop);
    EXPECT_EQ(combo_area(rec(w)).hot, 2);  // opens on the current item
    notes().clear();
    // A release far outside the drop-down closes it with CBN_CLOSEUP alone and leaves the
    // selection at 2.
    SendMessageA(drop, WM_LBUTTONUP, 0, at(-20, -20));
    EXPECT_EQ(codes(), (std::vector<uint16_t>{CBN_CLOSEUP}));
    EXPECT_FALSE(IsWindow(drop));
    EXPECT_EQ(ODC_CB_GETCURSEL(w), 2);
    DestroyWindow(w);
}

TEST(OdcComboDrop, KeysOpenChooseAndClose) {
    HWND w = combo();
    for (const wchar_t* t : {L"zero", L"one", L"two"}) ODC_CB_ADDSTRING(w, t);
    ODC_CB_SETCURSEL(w, 1);
    // F4 opens, Escape closes without a word.
    notes().clear();
    SendMessageA(w, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_FALSE(drop_of(w));  // the down arrow opens only with the extended interface
    SendMessageA(w, WM_KEYDOWN, VK_F4, 0);
    ASSERT_TRUE(drop_of(w));
    notes().clear();
    SendMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
    // The check follows pump(), so the close can be carried out through the message queue first.
    pump();
    EXPECT_FALSE(drop_of(w));
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(ODC_CB_GETCURSEL(w), 1);
    // Return confirms the hot item.
    SendMessageA(w, WM_KEYDOWN, VK_F4, 0);
    HWND drop = drop_of(w);
    ASSERT_TRUE(drop);
    const int pitch = ODC_CB_GETITEMHEIGHT(w);
    // Moving over row 2 makes it the hot item that Return confirms.
    SendMessageA(drop, WM_MOUSEMOVE, 0, at(3, pitch * 2 + 2));
    notes().clear();
    // The key goes to the face, not to the drop window.
    SendMessageA(w, WM_KEYDOWN, VK_RETURN, 0);
    pump();
    EXPECT_FALSE(IsWindow(drop));
    EXPECT_EQ(codes(), (std::vector<uint16_t>{CBN_SELCHANGE, CBN_SELENDOK}));
    EXPECT_EQ(ODC_CB_GETCURSEL(w), 2);
    // The extended interface: F4 does nothing, the down arrow opens.
    ODC_CB_SETEXTENDEDUI(w, 1);
    SendMessageA(w, WM_KEYDOWN, VK_F4, 0);
    EXPECT_FALSE(drop_of(w));
    SendMessageA(w, WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_TRUE(drop_of(w));
    // With the extended interface, F4 sent to the drop window closes the drop-down.
    SendMessageA(drop_of(w), WM_KEYDOWN, VK_F4, 0);
    EXPECT_FALSE(drop_of(w));
    DestroyWindow(w);
}

TEST(OdcComboDrop, LosingTheFocusClosesIt) {
    HWND w = combo();
    // A second control, with the ID 32, to move the focus to.
    HWND other = make(ODC_CLASS_LIST, WS_VISIBLE, 0, 32);
    ODC_CB_ADDSTRING(w, L"a");
    SetFocus(w);
    ODC_CB_SHOWDROPDOWN(w, 1);
    HWND drop = drop_of(w);
    ASSERT_TRUE(drop);
    EXPECT_EQ(GetFocus(), w);  // the list never takes the focus
    notes().clear();
    // Moving the focus away destroys the drop-down, and CBN_CLOSEUP is the first notification
    // sent.
    SetFocus(other);
    EXPECT_FALSE(IsWindow(drop));
    EXPECT_EQ(ODC_CB_GETDROPPEDSTATE(w), 0);
    ASSERT_FALSE(notes().empty());
    EXPECT_EQ(notes().front().code, CBN_CLOSEUP);
    DestroyWindow(w);
    DestroyWindow(other);
}

TEST(OdcComboDrop, OpensAboveAtTheScreenEnd) {
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    HWND parent = parent_window();
    RECT old;
    GetWindowRect(parent, &old);
    // Moves the parent so its top sits 80 pixels above the work area's bottom. Six rows then have
    // no room below the face.
    SetWindowPos(parent, nullptr, 0, work.bottom - 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    HWND w = combo();
    for (int i = 0; i < 6; ++i) ODC_CB_ADDSTRING(w, L"item");
    ODC_CB_SHOWDROPDOWN(w, 1);
    HWND drop = drop_of(w);
    ASSERT_TRUE(drop);
    RECT face, dr;
    GetWindowRect(w, &face);
    GetWindowRect(drop, &dr);
    // Opened above, the drop-down ends two pixels above the face, mirroring the two-pixel gap
    // below it elsewhere.
    EXPECT_EQ(dr.bottom, face.top - 2);
    EXPECT_LE(dr.bottom, work.bottom);
    ODC_CB_SHOWDROPDOWN(w, 0);
    DestroyWindow(w);
    // Restores the parent's position, since the later tests open their drop-downs below the face.
    SetWindowPos(parent, nullptr, old.left, old.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

TEST(OdcComboRender, FaceShowsTheCurrentItemAndArrow) {
    HWND w = combo();
    Image red(8, 8, 0xFFFF0000u);
    ODC_CB_ADDSTRING(w, L"item");
    const IMG_CELL* pair[2] = {&red.cell, nullptr};
    ODC_CB_SETITEMIMAGE(w, 0, pair);
    ODC_CB_SETITEMINDENT(w, 0, 4);
    ODC_CONTROL* c = rec(w);
    const int pitch = ODC_CB_GETITEMHEIGHT(w);
    // iy centres the 8-pixel image vertically in the face's row.
    const int iy = (pitch - 8) / 2;
    ODC_CTRL_DRAW(w);
    EXPECT_EQ(surface_pixel(c, 7, iy + 2), sys(COLOR_WINDOW));  // no current item: no image
    ODC_CB_SETCURSEL(w, 0);
    // No draw call comes between SETCURSEL and this read, so selecting repaints the face. The
    // image begins at indent 4 + 2, x 6, so x 7 is inside it and x 5 is still the back.
    EXPECT_EQ(surface_pixel(c, 7, iy + 2), 0xFFFF0000u);        // at indent + 2
    EXPECT_EQ(surface_pixel(c, 5, iy + 2), sys(COLOR_WINDOW));
    // Without the image on the face no pixel is red.
    ODC_CB_SETEXTENDEDSTYLE(w, ODC_CBES_NOEDITIMAGE, ODC_CBES_NOEDITIMAGE);
    int red_pixels = 0;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < pitch; ++y) red_pixels += surface_pixel(c, x, y) == 0xFFFF0000u;
    EXPECT_EQ(red_pixels, 0);
    // The arrow's last 16 columns come from the arrow bitmap: not all the back colour.
    int other = 0;
    for (int x = int(c->width) - 16; x < int(c->width); ++x)
        for (int y = 0; y < int(c->height); ++y) other += surface_pixel(c, x, y) != sys(COLOR_WINDOW);
    EXPECT_GT(other, 0);
    DestroyWindow(w);
}

TEST(OdcComboRender, DropDownRowsHighlightTheHotItem) {
    HWND w = combo();
    for (const wchar_t* t : {L"a", L"b", L"c"}) ODC_CB_ADDSTRING(w, t);
    ODC_CB_SETCURSEL(w, 1);
    ODC_CB_SHOWDROPDOWN(w, 1);
    const ComboArea& cb = combo_area(rec(w));
    ASSERT_TRUE(cb.drop_surface);
    const int pitch = ODC_CB_GETITEMHEIGHT(w);
    DIBSECTION ds = {};
    // Reads the DIB's description, including its pixel memory, so the drop's pixels can be read
    // directly.
    GetObjectA(cb.drop_surface, sizeof ds, &ds);
    // Finishes pending GDI drawing before the pixel memory is read.
    GdiFlush();
    auto px = [&](int x, int y) {
        // A positive height makes the DIB bottom-up, so row y is stored at bmHeight - 1 - y.
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(ds.dsBm.bmBits) +
                                           size_t(ds.dsBm.bmHeight - 1 - y) * ds.dsBm.bmWidthBytes)[x];
    };
    // The drop-down opens on the current item, row 1, which is highlighted, while row 0 keeps the
    // window colour.
    EXPECT_EQ(px(100, pitch + pitch / 2), sys(COLOR_HIGHLIGHT));
    EXPECT_EQ(px(100, pitch / 2), sys(COLOR_WINDOW));
    ODC_CB_SHOWDROPDOWN(w, 0);
    DestroyWindow(w);
}

// ---- leaks ------------------------------------------------------------------------------------

TEST(OdcListLeaks, ThousandFillAndClearCycles) {
    HWND w = list(WS_VSCROLL | LBS_SORT, 160, 100);
    HWND cb = combo();
    Image red(6, 6, 0xFFFF0000u);
    const IMG_CELL* pair[2] = {&red.cell, &red.cell};
    // Each cycle fills the sorted list with images and fills the combo. It selects, deletes, opens
    // and closes the drop-down, then empties both controls.
    auto cycle = [&] {
        for (const wchar_t* t : {L"delta", L"alpha", L"charlie", L"bravo", L"\u00E9cho"}) {
            const int32_t i = ODC_LB_ADDSTRING(w, t);
            // A sorted add answers the index itself, so it is used without subtracting one.
            ODC_LB_SETITEMIMAGE(w, uint32_t(i), pair);
            ODC_CB_ADDSTRING(cb, t);
        }
        ODC_LB_SETCURSEL(w, 2);
        ODC_LB_DELETESTRING(w, 0);
        ODC_CB_SETCURSEL(cb, 1);
        ODC_CB_SHOWDROPDOWN(cb, 1);
        ODC_CB_SHOWDROPDOWN(cb, 0);
        ODC_LB_RESETCONTENT(w);
        ODC_CB_RESETCONTENT(cb);
    };
    cycle();  // the first cycle makes what stays (arrays, caches)
    // Takes the counts of GDI objects, USER objects, handles and heap blocks after the first
    // cycle. 1000 more cycles must then leave each count exactly as it was.
    const uint32_t gdi = vztest::gdi_object_count(), user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS),
                   handles = vztest::handle_count(), blocks = heap_blocks();
    for (int i = 0; i < 1000; ++i) cycle();
    EXPECT_EQ(vztest::gdi_object_count(), gdi);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user);
    EXPECT_EQ(vztest::handle_count(), handles);
    EXPECT_EQ(heap_blocks(), blocks);
    DestroyWindow(w);
    DestroyWindow(cb);
}

}  // namespace
