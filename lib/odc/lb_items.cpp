// Owner-drawn list and combo boxes: the item array, text copies and their
// layouts, the locale-aware comparison, sorting and searching.
#include <string.h>

#include "core/guard.h"
#include "odc/lb_int.h"

namespace vz::odc {

namespace {

constexpr uint32_t kLongestText = 0xFFFF;  // an item's length is a 16-bit field

// Makes room for at least need items. Small arrays grow by 32 items, larger
// ones by half their size, so filling a long list copies each item only a
// few times.
bool reserve(ListArea& l, uint32_t need) {
    if (need <= l.capacity && l.items) return true;
    uint32_t grow = l.capacity / 2;
    if (grow < 32) grow = 32;
    uint64_t capacity = uint64_t(l.capacity) + grow;
    if (capacity < need) capacity = need;
    if (capacity * sizeof(ODC_LIST_ITEM) > 0x7FFFFFFFu) return false;
    HANDLE h = heap();
    if (!h) return false;
    auto* fresh = static_cast<ODC_LIST_ITEM*>(HeapAlloc(h, 0, size_t(capacity) * sizeof(ODC_LIST_ITEM)));
    if (!fresh) return false;
    if (l.count) memcpy(fresh, l.items, size_t(l.count) * sizeof(ODC_LIST_ITEM));
    if (l.measured_items == l.items) l.measured_items = fresh;  // the same items, moved
    release(l.items);
    l.items = fresh;
    l.capacity = uint32_t(capacity);
    return true;
}

void free_item(ODC_LIST_ITEM& item) {
    release(item.text);
    if (auto* info = static_cast<UNI_TEXTINFO*>(item.text_info)) {
        UNI_RELEASE_TEXTINFO(info);
        release(info);
    }
    item.text = nullptr;
    item.text_info = nullptr;
}

// A fresh item holding a copy of text (not laid out yet), with room for one
// more item in the array; false when any of it fails (nothing is kept then).
bool prepare_item(ODC_CONTROL* c, const wchar_t* text, ODC_LIST_ITEM& item) {
    wchar_t* copy = copy_text(text);
    if (!copy) return false;
    item = ODC_LIST_ITEM{};
    item.text = copy;
    item.item_text_color = ODC_COLOR_KEEP;
    item.item_back_color = ODC_COLOR_KEEP;
    ListArea& l = list_area(c);
    if (reserve(l, l.count + l.pending_count + 1)) return true;
    free_item(item);
    return false;
}

// ---- comparison ------------------------------------------------------------------------

// Texts as 8-bit in the locale's code page, compared without case.
int compare_narrow(const ListArea& l, const wchar_t* a, uint32_t na, const wchar_t* b, uint32_t nb) {
    const UINT cp = l.locale >> 16;
    char small_a[256], small_b[256];
    char* ba = na * 2 <= sizeof small_a ? small_a : static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, na * 2 + 1));
    char* bb = nb * 2 <= sizeof small_b ? small_b : static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, nb * 2 + 1));
    int r = CSTR_EQUAL;
    if (ba && bb) {
        const int la = na ? WideCharToMultiByte(cp, 0, a, int(na), ba, int(na * 2), nullptr, nullptr) : 0;
        const int lb = nb ? WideCharToMultiByte(cp, 0, b, int(nb), bb, int(nb * 2), nullptr, nullptr) : 0;
        r = CompareStringA(l.locale & 0xFFFF, NORM_IGNORECASE, ba, la, bb, lb);
    }
    if (ba && ba != small_a) HeapFree(GetProcessHeap(), 0, ba);
    if (bb && bb != small_b) HeapFree(GetProcessHeap(), 0, bb);
    return r;
}

// Negative, zero or positive: a before, with or after b in the list's order
// (order 0 compares ascending).
int compare_items(const ListArea& l, const ODC_LIST_ITEM& a, const ODC_LIST_ITEM& b) {
    if (&a == &b) return 0;
    if (!a.text || !b.text) return (a.text ? 1 : 0) - (b.text ? 1 : 0);
    int r;
    if (l.wide_compare)
        r = CompareStringW(l.locale & 0xFFFF, NORM_IGNORECASE, item_chars(a), int(item_length(a)), item_chars(b),
                           int(item_length(b)));
    else
        r = compare_narrow(l, item_chars(a), item_length(a), item_chars(b), item_length(b));
    if (r == 0) r = CSTR_EQUAL;  // a comparison that fails keeps the order it finds
    return l.sort_order < 0 ? CSTR_EQUAL - r : r - CSTR_EQUAL;
}

template <class T> void exchange(T* a, int32_t i, int32_t j) {
    T t = a[i];
    a[i] = a[j];
    a[j] = t;
}

// Moves the larger items of a heap over [l, r] (root at l) down from start.
template <class T, class Cmp> void sift_down(T* a, int32_t l, int32_t start, int32_t r, Cmp& cmp) {
    for (int32_t root = start;;) {
        int32_t child = l + 2 * (root - l) + 1;
        if (child > r) return;
        if (child < r && cmp(child, child + 1) < 0) ++child;
        if (cmp(root, child) >= 0) return;
        exchange(a, root, child);
        root = child;
    }
}

// Heapsort of [l, r]: the fallback of a quicksort that keeps splitting badly.
template <class T, class Cmp> void heapsort(T* a, int32_t l, int32_t r, Cmp& cmp) {
    for (int32_t k = l + (r - l - 1) / 2; k >= l; --k) sift_down(a, l, k, r, cmp);
    for (int32_t end = r; end > l; --end) {
        exchange(a, l, end);
        sift_down(a, l, l, end - 1, cmp);
    }
}

// Three-way partitioning quicksort (equal items gathered at both ends, then
// next to the pivot). The pivot is the median of three items, taken a
// quarter in from both ends in a range of eight or more: the ends and the
// middle alone split a sorted list with a few small items among it (a
// directory list's path items among its folders) into a few items and the
// rest, again and again. A range that still splits badly too often is heap
// sorted, which bounds the comparisons by n log n whatever the order. The
// smaller part is sorted by recursion, the larger one by the loop, which
// bounds the depth. cmp(i, j) compares the items at i and j; a comparison
// that contradicts itself never leads outside [l, r].
template <class T, class Cmp> void quicksort(T* a, int32_t l, int32_t r, Cmp& cmp, int32_t splits) {
    while (r > l) {
        if (splits-- == 0) {
            heapsort(a, l, r, cmp);
            return;
        }
        if (r - l >= 2) {
            const int32_t m = l + (r - l) / 2, quarter = r - l >= 8 ? (r - l) / 4 : 0;
            const int32_t x = l + quarter, y = r - quarter;
            if (cmp(m, x) < 0) exchange(a, m, x);
            if (cmp(y, x) < 0) exchange(a, y, x);
            if (cmp(m, y) < 0) exchange(a, m, y);  // the median is now at y
            if (y != r) exchange(a, y, r);
        }
        int32_t i = l - 1, j = r, p = l - 1, q = r;
        for (;;) {
            // Never into the equal items gathered at the right end: a
            // comparison that contradicts itself could call them smaller
            // now, and moving them next to the pivot would then leave the
            // range.
            do ++i; while (i < q && cmp(i, r) < 0);
            do --j; while (j > l && cmp(r, j) < 0);
            if (i >= j) break;
            exchange(a, i, j);
            if (cmp(i, r) == 0) exchange(a, ++p, i);
            if (cmp(j, r) == 0) exchange(a, j, --q);
        }
        exchange(a, i, r);
        j = i - 1;
        i = i + 1;
        for (int32_t k = l; k < p; ++k, --j) exchange(a, k, j);
        for (int32_t k = r - 1; k > q; --k, ++i) exchange(a, i, k);
        if (j - l < r - i) {
            quicksort(a, l, j, cmp, splits);
            l = i;
        } else {
            quicksort(a, i, r, cmp, splits);
            r = j;
        }
    }
}

// Sorts all count items: at most twice as many rounds of splitting as a
// balanced sort needs before the heapsort takes over.
template <class T, class Cmp> void sort_range(T* a, uint32_t count, Cmp& cmp) {
    int32_t splits = 0;
    for (uint32_t n = count; n > 1; n >>= 1) splits += 2;
    quicksort(a, 0, int32_t(count) - 1, cmp, splits);
}

// The position after every item that sorts before or with item.
uint32_t upper_bound(const ListArea& l, const ODC_LIST_ITEM& item) {
    uint32_t lo = 0, hi = l.count;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (compare_items(l, item, l.items[mid]) < 0) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

void place(ListArea& l, uint32_t at, const ODC_LIST_ITEM& item) {
    if (at < l.count) memmove(&l.items[at + 1], &l.items[at], size_t(l.count - at) * sizeof(ODC_LIST_ITEM));
    l.items[at] = item;
    ++l.count;
}

// A sorted add waiting to join the items: the item and its place among them.
struct Waiting {
    ODC_LIST_ITEM item;
    uint32_t at;
};
constexpr uint32_t kMostWaiting = 512;

// Lists that fill with redraw off, in order, keep their sorted adds waiting.
bool may_wait(const ODC_CONTROL* c) {
    const ListArea& l = list_area(const_cast<ODC_CONTROL*>(c));
    return c->kind == ODC_KIND_LIST && (c->flags & ODCF_NOREDRAW) && l.sort_order != 0 &&
           l.ordered == l.sort_order + 2;
}

// Adds item to the waiting ones, in order after every equal one; its index
// among items and waiting adds together, or -1 without room to wait.
int32_t wait(ODC_CONTROL* c, const ODC_LIST_ITEM& item) {
    ListArea& l = list_area(c);
    if (!l.pending && !(l.pending = alloc_zero(kMostWaiting * sizeof(Waiting)))) return -1;
    auto* w = static_cast<Waiting*>(l.pending);
    const uint32_t at = upper_bound(l, item);
    // A waiting add with an earlier place sorts before the new one, one with
    // a later place after it: only those with the same place are compared.
    uint32_t lo = 0, hi = l.pending_count;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (w[mid].at < at || (w[mid].at == at && compare_items(l, item, w[mid].item) >= 0)) lo = mid + 1;
        else hi = mid;
    }
    memmove(&w[lo + 1], &w[lo], size_t(l.pending_count - lo) * sizeof(Waiting));
    w[lo] = Waiting{item, at};
    ++l.pending_count;
    l.top = 0;
    const int32_t index = int32_t(at + lo);
    if (l.pending_count == kMostWaiting) join_pending(c);
    return index;
}

// Takes the item placed at index into the layout; when its text cannot be
// laid out it is removed again and false returned.
bool settle(ODC_CONTROL* c, uint32_t index) {
    ListArea& l = list_area(c);
    if (measure_new_item(c, l.items[index])) return true;
    items_delete(c, index);
    return false;
}

}  // namespace

// ---- items -----------------------------------------------------------------------------

wchar_t* copy_text(const wchar_t* text) {
    uint32_t n = 0;
    if (guarded([&] {
            while (n <= kLongestText && text[n]) ++n;
            return 0u;
        }) != 0 ||
        n > kLongestText)
        return nullptr;
    auto* block = static_cast<wchar_t*>(alloc_zero((size_t(n) + 2) * sizeof(wchar_t)));
    if (!block) return nullptr;
    block[0] = wchar_t(n);
    if (guarded([&] { return memcpy(block + 1, text, size_t(n) * 2), 0u; }) != 0) {
        release(block);  // the text went away while it was copied
        return nullptr;
    }
    return block;
}

bool analyse_item(ODC_CONTROL* c, ODC_LIST_ITEM& item) {
    auto* info = static_cast<UNI_TEXTINFO*>(item.text_info);
    if (info) {
        UNI_RELEASE_TEXTINFO(info);
    } else {
        info = static_cast<UNI_TEXTINFO*>(alloc_zero(sizeof(UNI_TEXTINFO)));
        if (!info) return false;
        item.text_info = info;
    }
    info->size = UNI_TEXTINFO_SIZE;
    const uint32_t n = item.text ? item_length(item) : 0;
    if (n && UNI_ANALYZETEXT(0, c->font, item_chars(item), n, info) == 0) return true;
    // An empty item, or one whose text cannot be laid out, is measured and
    // drawn as an empty text.
    static const wchar_t kEmpty[1] = {0};
    *info = UNI_TEXTINFO{};
    info->size = UNI_TEXTINFO_SIZE;
    info->text = kEmpty;
    info->font = c->font;
    return n == 0;
}

const UNI_TEXTINFO* item_info(ODC_CONTROL* c, ODC_LIST_ITEM& item) {
    if (!item.text_info) analyse_item(c, item);
    return static_cast<const UNI_TEXTINFO*>(item.text_info);
}

void forget_layouts(ODC_CONTROL* c) {
    ListArea& l = list_area(c);
    for (uint32_t i = 0; i < l.count; ++i)
        if (auto* info = static_cast<UNI_TEXTINFO*>(l.items[i].text_info)) {
            UNI_RELEASE_TEXTINFO(info);
            release(info);
            l.items[i].text_info = nullptr;
        }
    measure_all(l);
}

int32_t items_add(HWND window, ODC_CONTROL* c, const wchar_t* text) {
    ListArea& l = list_area(c);
    ODC_LIST_ITEM item;
    if (!prepare_item(c, text, item)) return -2;
    (void)window;
    if (may_wait(c)) {
        const int32_t index = wait(c, item);
        if (index >= 0) return index;
    } else if (l.pending_count) {
        join_pending(c);
    }
    uint32_t at = l.count;
    if (l.sort_order == 0) {
        place(l, at, item);
        l.ordered = 0;
    } else if (l.ordered == l.sort_order + 2) {
        // The items are in order already: the new one goes where the sort
        // would put it.
        at = upper_bound(l, item);
        place(l, at, item);
        l.top = 0;
    } else {
        place(l, at, item);
        sort_items(c);
        for (at = 0; at < l.count && l.items[at].text != item.text;) ++at;
    }
    return settle(c, at) ? int32_t(at) : -2;
}

int32_t items_insert(ODC_CONTROL* c, uint32_t index, const wchar_t* text) {
    ListArea& l = list_area(c);
    ODC_LIST_ITEM item;
    if (!prepare_item(c, text, item)) return -2;
    place(l, index, item);
    l.ordered = 0;
    return settle(c, index) ? int32_t(index) : -2;
}

void join_pending(ODC_CONTROL* c, bool release_room) {
    ListArea& l = list_area(c);
    auto* w = static_cast<Waiting*>(l.pending);
    // From the last waiting add down: the items from its place on move up
    // past it and every waiting add before it, each item once.
    uint32_t end = l.count;
    for (uint32_t j = l.pending_count; j-- > 0;) {
        const uint32_t at = w[j].at;
        memmove(&l.items[at + j + 1], &l.items[at], size_t(end - at) * sizeof(ODC_LIST_ITEM));
        l.items[at + j] = w[j].item;
        end = at;
    }
    l.count += l.pending_count;
    l.pending_count = 0;
    if (release_room) {
        release(l.pending);
        l.pending = nullptr;
    }
}

void items_delete(ODC_CONTROL* c, uint32_t index) {
    ListArea& l = list_area(c);
    unmeasure_item(c, l.items[index]);
    free_item(l.items[index]);
    memmove(&l.items[index], &l.items[index + 1], size_t(l.count - index - 1) * sizeof(ODC_LIST_ITEM));
    --l.count;
    clamp_top(l);
}

void items_clear(ODC_CONTROL* c) {
    ListArea& l = list_area(c);
    for (uint32_t i = 0; i < l.count; ++i) free_item(l.items[i]);
    l.count = 0;
    l.top = 0;
    l.ordered = l.sort_order + 2;  // nothing is out of order
    l.widest = l.text_height = 0;  // the measure of no items
    l.measured = 0;
    l.measured_items = l.items;
}

bool items_init(ODC_CONTROL* c, uint32_t capacity) {
    ListArea& l = list_area(c);
    ODC_LIST_ITEM* fresh = nullptr;
    if (capacity) {
        if (uint64_t(capacity) * sizeof(ODC_LIST_ITEM) > 0x7FFFFFFFu) return false;
        fresh = static_cast<ODC_LIST_ITEM*>(alloc_zero(size_t(capacity) * sizeof(ODC_LIST_ITEM)));
        if (!fresh) return false;
    }
    items_clear(c);
    release(l.items);
    l.items = fresh;
    l.measured_items = fresh;
    l.capacity = capacity;
    return true;
}

// ---- order ------------------------------------------------------------------------------

void sort_items(ODC_CONTROL* c) {
    ListArea& l = list_area(c);
    if (l.count >= 2) {
        ODC_LIST_ITEM* a = l.items;
        auto cmp = [&](int32_t i, int32_t j) { return compare_items(l, a[i], a[j]); };
        sort_range(a, l.count, cmp);
    }
    l.ordered = l.sort_order + 2;
    l.top = 0;
}

bool sort_by(HWND window, ODC_CONTROL* c, CompareFn compare, uint32_t type) {
    ListArea& l = list_area(c);
    if (!compare || l.count < 2) return true;
    // The comparison is the caller's code: it may destroy the list or change
    // its items, and it may read the items it is given by index (their text,
    // say). So the list stays as it is while the comparisons run: what is
    // sorted is the order of its indexes, and each comparison is given the
    // items' real indexes and data. The order is taken over only when the
    // list is still there with the same array and count.
    ODC_LIST_ITEM* const items = l.items;
    const uint32_t count = l.count;
    auto* order = static_cast<uint32_t*>(HeapAlloc(GetProcessHeap(), 0, size_t(count) * sizeof(uint32_t)));
    if (!order) return false;
    for (uint32_t i = 0; i < count; ++i) order[i] = i;
    COMPAREITEMSTRUCT block = {};
    block.CtlType = type;
    block.CtlID = c->id;
    block.hwndItem = window;
    bool gone = false;
    auto cmp = [&](int32_t i, int32_t j) {
        if (gone) return 0;  // finish quickly; the result is dropped
        block.itemID1 = order[i];
        block.itemData1 = items[order[i]].data;
        block.itemID2 = order[j];
        block.itemData2 = items[order[j]].data;
        const int32_t r = compare(&block);
        gone = !alive(window, c) || l.items != items || l.count != count;
        return r;
    };
    bool sorted = guarded([&] {
        sort_range(order, count, cmp);
        return 0u;
    }) == 0 && !gone;
    ODC_LIST_ITEM* arranged = nullptr;
    if (sorted) sorted = (arranged = static_cast<ODC_LIST_ITEM*>(
                              HeapAlloc(GetProcessHeap(), 0, size_t(count) * sizeof(ODC_LIST_ITEM)))) != nullptr;
    if (sorted) {
        for (uint32_t k = 0; k < count; ++k) arranged[k] = items[order[k]];
        memcpy(items, arranged, size_t(count) * sizeof(ODC_LIST_ITEM));
        l.ordered = 0;
        HeapFree(GetProcessHeap(), 0, arranged);
    }
    HeapFree(GetProcessHeap(), 0, order);
    return sorted;
}

int32_t find_text(ODC_CONTROL* c, int32_t start, const wchar_t* text) {
    const ListArea& l = list_area(c);
    if (l.count == 0) return -1;
    uint32_t n = 0;
    while (n <= kLongestText && text[n]) ++n;
    if (n > kLongestText) return -1;
    const uint32_t first = start < 0 ? 0 : uint32_t(start);
    for (uint32_t k = 0; k < l.count; ++k) {
        const uint32_t i = (first + k) % l.count;
        const ODC_LIST_ITEM& item = l.items[i];
        if (item.text && item_length(item) == n && memcmp(item_chars(item), text, size_t(n) * 2) == 0)
            return int32_t(i);
    }
    return -1;
}

int32_t find_data(ODC_CONTROL* c, int32_t start, uint32_t data) {
    const ListArea& l = list_area(c);
    const uint32_t first = start < 0 ? 0 : uint32_t(start);
    for (uint32_t k = 0; k < l.count; ++k) {
        const uint32_t i = (first + k) % l.count;
        if (l.items[i].data == data) return int32_t(i);
    }
    return -1;
}

uint32_t resolve_locale(uint32_t lcid) {
    lcid &= 0xFFFF;
    if (lcid == 0 || !IsValidLocale(lcid, LCID_INSTALLED)) lcid = GetUserDefaultLCID() & 0xFFFF;
    DWORD cp = 0;
    if (!GetLocaleInfoA(lcid, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER, reinterpret_cast<char*>(&cp),
                        sizeof cp) &&
        !GetLocaleInfoA(lcid, LOCALE_IDEFAULTCODEPAGE | LOCALE_RETURN_NUMBER, reinterpret_cast<char*>(&cp),
                        sizeof cp))
        cp = 0;
    return (cp << 16) | lcid;
}

uint32_t locale_answer(uint32_t locale) { return ((locale & 0xFFFF) >> 10) << 16 | (locale & 0x3FF); }

uint32_t locale_argument(uint32_t argument) { return (argument & 0xFFFF) | ((argument >> 16) & 0x3F) << 10; }

}  // namespace vz::odc
