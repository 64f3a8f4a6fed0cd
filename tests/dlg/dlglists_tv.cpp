// Tree view and header helpers: inserting, reading and changing items in
// both character formats, relations, expanding, selecting, images, label
// editing, deleting; header tables in either form.
#include "dlglists.h"

#include "vztest.h"

namespace {

using namespace dlgtest;

// Each test gets a tree made in the parameter's character format. t builds texts in that same
// form, so records passed to the DLG_TV helpers match the control.
class DlgTreeView : public testing::TestWithParam<Format> {
protected:
    void SetUp() override {
        tree = make(WC_TREEVIEWW, TVS_HASLINES | TVS_HASBUTTONS | TVS_EDITLABELS, GetParam());
        ASSERT_NE(tree, nullptr);
    }
    void TearDown() override { DestroyWindow(tree); }
    // Appends the item as the last child of parent and stores data in lParam. Later reads use that
    // lParam to tell which item came back.
    HTREEITEM insert(HTREEITEM parent, const wchar_t* text, LPARAM data = 0) {
        TVINSERTSTRUCTW ins = {};
        ins.hParent = parent;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_PARAM;
        // pszText is non-const in the structure. The text stays owned by t for the fixture's life.
        ins.item.pszText = static_cast<LPWSTR>(const_cast<void*>(t(text)));
        ins.item.lParam = data;
        return DLG_TV_INSERTITEM(tree, &ins);
    }
    HWND tree = nullptr;
    Texts t{GetParam()};
};

// Every test runs twice, suffixed Narrow and Wide.
INSTANTIATE_TEST_SUITE_P(Formats, DlgTreeView, testing::Values(kNarrow, kWide),
                         [](const testing::TestParamInfo<Format>& i) { return i.param == kWide ? "Wide" : "Narrow"; });

TEST_P(DlgTreeView, ItemsAndRelations) {
    HTREEITEM root = insert(TVI_ROOT, L"root", 1);
    HTREEITEM a = insert(root, L"child a", 2), b = insert(root, L"child b", 3);
    HTREEITEM deep = insert(a, L"grandchild", 4);
    ASSERT_TRUE(root && a && b && deep);
    EXPECT_EQ(tree_text(tree, root), L"root");
    EXPECT_EQ(tree_text(tree, deep), L"grandchild");

    const struct {
        uint32_t relation;
        HTREEITEM from, expected;
    } relations[] = {
        {TVGN_ROOT, nullptr, root}, {TVGN_CHILD, root, a}, {TVGN_NEXT, a, b},
        {TVGN_PREVIOUS, b, a},      {TVGN_PARENT, deep, a}, {TVGN_NEXT, b, nullptr},
    };
    // TVGN_ROOT ignores the from item. The last row checks that b, the final child, has no next
    // sibling, which gives null.
    for (const auto& r : relations) EXPECT_EQ(DLG_TV_GETNEXTITEM(tree, r.relation, r.from), r.expected) << r.relation;

    // Reading and changing through the caller's records, in the control's form.
    TVITEMW item = {TVIF_TEXT | TVIF_PARAM | TVIF_HANDLE, b};
    // The buffer is in the control's form and pre-filled, so read only sees what DLG_TV_GETITEM
    // wrote.
    void* buffer = t.buffer(32);
    item.pszText = static_cast<LPWSTR>(buffer);
    item.cchTextMax = 32;
    EXPECT_EQ(DLG_TV_GETITEM(tree, &item), 1u);
    EXPECT_EQ(t.read(buffer), L"child b");
    EXPECT_EQ(item.lParam, 3);
    TVITEMW change = {TVIF_TEXT | TVIF_HANDLE, b};
    change.pszText = static_cast<LPWSTR>(const_cast<void*>(t(L"renamed")));
    EXPECT_EQ(DLG_TV_SETITEM(tree, &change), 1u);
    EXPECT_EQ(tree_text(tree, b), L"renamed");
    // A null record and a low invalid address give 0, while an unreadable address gives
    // VZ_E_FAULT.
    EXPECT_EQ(DLG_TV_GETITEM(tree, nullptr), 0u);
    EXPECT_EQ(DLG_TV_SETITEM(tree, reinterpret_cast<void*>(0x44)), 0u);
    EXPECT_EQ(DLG_TV_GETITEM(tree, vztest::unreadable_address()), VZ_E_FAULT);
    EXPECT_EQ(DLG_TV_INSERTITEM(tree, nullptr), nullptr);
    // The error code comes back in the handle's place, so it is compared as an integer.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(DLG_TV_INSERTITEM(tree, vztest::unreadable_address())), VZ_E_FAULT);

    // Expanding and selecting.
    auto expanded = [&](HTREEITEM i) {
        return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(i), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    };
    EXPECT_TRUE(DLG_TV_EXPAND(tree, root, TVE_EXPAND));
    EXPECT_TRUE(expanded(root));
    DLG_TV_EXPAND(tree, root, TVE_COLLAPSE);
    EXPECT_FALSE(expanded(root));
    // Selecting the grandchild with TVGN_CARET expands its parent a, which the next check relies
    // on.
    EXPECT_TRUE(DLG_TV_SELITEM(tree, deep, TVGN_CARET));
    EXPECT_EQ(DLG_TV_GETNEXTITEM(tree, TVGN_CARET, nullptr), deep);
    EXPECT_TRUE(expanded(a)) << "selecting shows the item";

    // Deleting one item and its children, then everything.
    EXPECT_EQ(DLG_TV_DELETEITEM(tree, a), 1u);
    // Deleting a also removes its child deep. That leaves root and b: 4 - 2 = 2.
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(DLG_TV_RESET(tree), 1u);
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 0);
}

TEST_P(DlgTreeView, ImagesAndImageLists) {
    HTREEITEM item = insert(TVI_ROOT, L"item");
    auto images = [&](int* image, int* selected) {
        TVITEMW r = {TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE, item};
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&r));
        *image = r.iImage;
        *selected = r.iSelectedImage;
    };
    // The rows depend on order, because -1 keeps the current value. For example, after {3,4} the
    // row {5,-1} gives 5 and 4, and {-1,6} then gives 5 and 6.
    const struct {
        int32_t image, selected;
        int expected_image, expected_selected;
    } cases[] = {
        {3, 4, 3, 4}, {5, -1, 5, 4}, {-1, 6, 5, 6}, {-1, -1, 5, 6}, {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image << ", " << c.selected);
        DLG_TV_SETIMAGE(tree, item, c.image, c.selected);
        int image = -9, selected = -9;
        images(&image, &selected);
        EXPECT_EQ(image, c.expected_image);
        EXPECT_EQ(selected, c.expected_selected);
    }
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 0);
    // Setting returns the previous list: null at first, then list when it is replaced by null. The
    // list is destroyed only after it is detached.
    EXPECT_EQ(DLG_TV_SETIMAGELIST(tree, list), nullptr);
    EXPECT_EQ(DLG_TV_GETIMAGELIST(tree), list);
    EXPECT_EQ(DLG_TV_SETIMAGELIST(tree, nullptr), list);
    EXPECT_EQ(DLG_TV_GETIMAGELIST(tree), nullptr);
    ImageList_Destroy(list);
}

TEST_P(DlgTreeView, EditingALabelAndTheFormat) {
    HTREEITEM item = insert(TVI_ROOT, L"label");
    // Done first so the tree holds the focus when the label edit starts.
    SetForegroundWindow(parent_window());
    SetFocus(tree);
    HWND edit = DLG_TV_EDITLABEL(tree, item);
    ASSERT_NE(edit, nullptr);
    wchar_t text[32] = {};
    GetWindowTextW(edit, text, 32);
    EXPECT_STREQ(text, L"label");
    // TRUE cancels the edit, so the label stays unchanged.
    SendMessageW(tree, TVM_ENDEDITLABELNOW, TRUE, 0);

    // other is the opposite format as a 0/1 flag. DLG_TV_UNICODE returns the previous flag, which
    // equals the Format value. For Wide, it sets 0 and returns 1.
    const uint32_t other = GetParam() == kWide ? 0 : 1;
    EXPECT_EQ(DLG_TV_UNICODE(tree, other), uint32_t(GetParam()));
    EXPECT_EQ(uint32_t(SendMessageW(tree, CCM_GETUNICODEFORMAT, 0, 0)), other);
    // The helpers follow the new format.
    Texts switched{Format(other)};
    TVINSERTSTRUCTW ins = {TVI_ROOT, TVI_LAST};
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = static_cast<LPWSTR>(const_cast<void*>(switched(L"switched")));
    // The text goes in in the new form and is read back through the W message, showing that the
    // helper used the switched format.
    HTREEITEM added = DLG_TV_INSERTITEM(tree, &ins);
    EXPECT_EQ(tree_text(tree, added), L"switched");
}

class DlgHeader : public testing::TestWithParam<Format> {};
INSTANTIATE_TEST_SUITE_P(Formats, DlgHeader, testing::Values(kNarrow, kWide),
                         [](const testing::TestParamInfo<Format>& i) { return i.param == kWide ? "Wide" : "Narrow"; });

TEST_P(DlgHeader, InitInsertsTheTableInItsForm) {
    // The control's own format does not matter: the caller names the table's.
    HWND header = make(WC_HEADERW, HDS_HORZ, GetParam() == kWide ? kNarrow : kWide, 0, 300, 24);
    Texts t(GetParam());
    const wchar_t* names[] = {L"Name", L"Size", L"Date"};
    // items[3] stays zeroed, and its zero mask ends the table after three entries.
    HDITEMW items[4] = {};
    for (int i = 0; i < 3; ++i) {
        items[i].mask = HDI_TEXT | HDI_WIDTH | HDI_LPARAM;
        items[i].pszText = static_cast<LPWSTR>(const_cast<void*>(t(names[i])));
        items[i].cxy = 50 + 10 * i;
        items[i].lParam = 100 + i;
    }
    EXPECT_EQ(DLG_HDR_INIT(header, items, GetParam()), 0u);
    ASSERT_EQ(DLG_HDR_COUNT(header), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        wchar_t text[32] = {};
        HDITEMW got = {HDI_TEXT | HDI_WIDTH | HDI_LPARAM};
        got.pszText = text;
        got.cchTextMax = 32;
        ASSERT_TRUE(SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&got)));
        EXPECT_STREQ(text, names[i]);
        EXPECT_EQ(got.cxy, 50 + 10 * i);
        EXPECT_EQ(got.lParam, 100 + i);
    }
    // Again: the table goes in at 0, 1, 2 in front of what is there.
    items[1].mask = 0;
    // With items[1].mask zero the table ends after items[0], so one entry goes in at 0: 3 + 1 = 4.
    EXPECT_EQ(DLG_HDR_INIT(header, items, GetParam()), 0u);
    EXPECT_EQ(DLG_HDR_COUNT(header), 4u);
    // A low invalid address returns 0 and inserts nothing.
    EXPECT_EQ(DLG_HDR_INIT(header, reinterpret_cast<const void*>(0xFFFF), GetParam()), 0u);
    EXPECT_EQ(DLG_HDR_COUNT(header), 4u);
    EXPECT_EQ(DLG_HDR_INIT(header, vztest::unreadable_address(), GetParam()), VZ_E_FAULT);

    const uint32_t was = uint32_t(SendMessageW(header, CCM_GETUNICODEFORMAT, 0, 0));
    // Flips the header's format and returns the previous flag, which the next line confirms is now
    // the opposite.
    EXPECT_EQ(DLG_HDR_UNICODE(header, !was), was);
    EXPECT_EQ(uint32_t(SendMessageW(header, CCM_GETUNICODEFORMAT, 0, 0)), uint32_t(!was));
    DestroyWindow(header);
}

}  // namespace
