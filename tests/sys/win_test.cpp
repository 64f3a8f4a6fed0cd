// Window and system utilities: centring, the waitable sleep, clipboard round
// trips of bytes and bitmaps, the random generator, lists of heap blocks and
// drive types.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <string.h>

#include <vector>

#include "sys/win_int.h"
#include "vztest.h"

namespace {

// ---- random numbers -----------------------------------------------------------

TEST(WinRandom, KnownStatesAndRanges) {
    // Each case starts from a given state and checks both the returned value and the state written
    // back; the third case starts from the state the first case stores, so together they check two
    // steps in a row.
    static const struct {
        uint32_t state, range, stored, result;
    } cases[] = {
        {1, 100, 1015568748u, 23},
        {1, 0, 1015568748u, 0},                 // range 0: 0, the state still moves
        {1015568748u, 100, 1586005467u, 36},
        {0xFFFFFFFFu, 1u << 31, 1012239698u, 506119849u},
        {1, 0xFFFFFFFFu, 1015568748u, 1015568747u},
    };
    // SCOPED_TRACE tags any failure with the starting state and range, so a failing case can be
    // told apart in the output.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.range);
        uint32_t s = c.state;
        EXPECT_EQ(LIB_RANDOM(&s, c.range), c.result);
        EXPECT_EQ(s, c.stored);
    }
}

TEST(WinRandom, SeedsFromTheTickCountAndStaysInRange) {
    uint32_t s = 0;
    uint32_t before = GetTickCount();
    uint32_t r = LIB_RANDOM(&s, 10);
    uint32_t after = GetTickCount();
    bool seeded = false;
    // A zero state counts as unseeded. Any tick count read between the two GetTickCount calls,
    // stepped once by vz::random_step, is accepted as the stored state. The != bound still ends
    // the loop if the tick count wraps past 0xFFFFFFFF between the reads.
    for (uint32_t t = before; t != after + 1; ++t) seeded = seeded || s == vz::random_step(t);
    EXPECT_TRUE(seeded) << "state " << s;
    EXPECT_LT(r, 10u);
    uint32_t buckets[10] = {};
    // 20000 draws over 10 values give about 2000 per bucket; the bound of 300 allows 15 percent
    // either way.
    for (int i = 0; i < 20000; ++i) {
        uint32_t v = LIB_RANDOM(&s, 10);
        ASSERT_LT(v, 10u);
        ++buckets[v];
    }
    for (uint32_t b : buckets) EXPECT_NEAR(double(b), 2000.0, 300.0);
    // A null or unreadable state pointer gives 0 and no fault.
    EXPECT_EQ(LIB_RANDOM(nullptr, 10), 0u);
    EXPECT_EQ(LIB_RANDOM(static_cast<uint32_t*>(vztest::unreadable_address()), 10), 0u);
}

// ---- lists of heap blocks -------------------------------------------------------

struct Node {
    // next is the first member, so a node's address is also the address of its link.
    Node* next;
    int value;
};

// Nodes come from MEM_MALLOC with MEM_KIND_HEAP, the blocks that freed() checks against the
// process heap.
Node* new_node(int value, Node* next) {
    auto* n = static_cast<Node*>(MEM_MALLOC(MEM_KIND_HEAP, 0, sizeof(Node)));
    n->next = next;
    n->value = value;
    return n;
}

// A list 0 -> 1 -> ... -> count - 1; nodes[i] is node i.
void* make_list(int count, std::vector<Node*>* nodes) {
    Node* head = nullptr;
    nodes->assign(size_t(count), nullptr);
    // Built back to front so that head ends at node 0. For count 4, node 3 is made first, then 2
    // pointing to 3, and so on down to 0 pointing to 1.
    for (int i = count; i-- > 0;) head = (*nodes)[size_t(i)] = new_node(i, head);
    return head;
}

std::vector<int> values(void* head) {
    std::vector<int> v;
    for (auto* n = static_cast<Node*>(head); n; n = n->next) v.push_back(n->value);
    return v;
}

// A block counts as freed when HeapValidate on the process heap refuses it. This holds only until
// the block is reused, so callers check it right after the free.
bool freed(void* block) { return !HeapValidate(GetProcessHeap(), 0, block); }

TEST(WinList, DeleteUnlinksAndFrees) {
    static const struct {
        int node;  // -1: a node that is not in the list
        std::vector<int> left;
    } cases[] = {
        {0, {1, 2, 3}}, {2, {0, 1, 3}}, {3, {0, 1, 2}}, {-1, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        std::vector<Node*> nodes;
        void* head = make_list(4, &nodes);
        // The -1 case makes node 99, which links into the list at node 1 but cannot be reached
        // from head. Delete still returns 0 and frees it, and the list keeps all four values.
        Node* victim = c.node < 0 ? new_node(99, nodes[1]) : nodes[size_t(c.node)];
        EXPECT_EQ(LIB_LL_DELETE(&head, victim), 0u);
        EXPECT_TRUE(freed(victim));  // before anything else can reuse the block
        EXPECT_EQ(values(head), c.left);
        // Each round releases what is left, so no case leaks nodes into the next.
        EXPECT_EQ(LIB_LL_RELEASE(&head), 0u);
        EXPECT_EQ(head, nullptr);
    }
    // The only node; then an empty list and a node outside it.
    void* head = new_node(7, nullptr);
    // Deleting the only node sets head to null. Deleting a node from an empty list still returns
    // 0.
    EXPECT_EQ(LIB_LL_DELETE(&head, head), 0u);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(LIB_LL_DELETE(&head, new_node(8, nullptr)), 0u);
    EXPECT_EQ(head, nullptr);
}

TEST(WinList, ReleaseFreesEveryNode) {
    std::vector<Node*> nodes;
    void* head = make_list(50, &nodes);
    EXPECT_EQ(LIB_LL_RELEASE(&head), 0u);
    // All 50 blocks must be refused by HeapValidate, and head must be cleared so a second release
    // sees an empty list.
    for (Node* n : nodes) EXPECT_TRUE(freed(n));
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(LIB_LL_RELEASE(&head), 0u) << "an empty list";
}

// Both workers share head; go holds them until both threads exist, so their releases start
// together.
struct SharedList {
    void* head;
    HANDLE go;
};

DWORD WINAPI release_worker(void* p) {
    auto* sh = static_cast<SharedList*>(p);
    WaitForSingleObject(sh->go, INFINITE);
    return LIB_LL_RELEASE(&sh->head);
}

// Two threads release the same list at once: the atomic detach gives it to
// one of them, so no node is freed twice.
TEST(WinList, ConcurrentReleasesFreeEachNodeOnce) {
    // A manual-reset event (TRUE), so one SetEvent wakes both workers; it is reset before each
    // round's threads are made.
    SharedList s = {nullptr, CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    for (int round = 0; round < 200; ++round) {
        std::vector<Node*> nodes;
        s.head = make_list(200, &nodes);
        ResetEvent(s.go);
        HANDLE t[2];
        for (HANDLE& h : t) h = CreateThread(nullptr, 0, release_worker, &s, 0, nullptr);
        SetEvent(s.go);
        WaitForMultipleObjects(2, t, TRUE, INFINITE);
        for (HANDLE h : t) {
            DWORD code = 1;
            GetExitCodeThread(h, &code);
            // Both workers must return 0, so the release that finds the list already detached also
            // reports success.
            EXPECT_EQ(code, 0u);
            CloseHandle(h);
        }
        ASSERT_EQ(s.head, nullptr);
    }
    // HeapValidate with a null block checks the whole process heap after all 200 rounds.
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr)) << "the heap survived";
    CloseHandle(s.go);
}

TEST(WinList, RefusedAddresses) {
    void* head = nullptr;
    // A null list pointer or a null node is a parameter error; an unreadable list pointer is a
    // fault.
    EXPECT_EQ(LIB_LL_RELEASE(nullptr), VZ_E_PARAM);
    EXPECT_EQ(LIB_LL_DELETE(nullptr, reinterpret_cast<void*>(0x20000)), VZ_E_PARAM);
    EXPECT_EQ(LIB_LL_DELETE(&head, nullptr), VZ_E_PARAM);
    EXPECT_EQ(LIB_LL_RELEASE(static_cast<void**>(vztest::unreadable_address())), VZ_E_FAULT);
}

// ---- clipboard ---------------------------------------------------------------------

TEST(WinClipboard, BytesRoundTrip) {
    static const char text[] = "clipboard text";
    // The size includes the terminating zero: sizeof text is 15.
    ASSERT_EQ(LIB_CLIPBOARD_SET(nullptr, CF_TEXT, text, sizeof text), 0u);
    // copy and size start at non-zero values, so the test shows that GET overwrites them.
    void* copy = reinterpret_cast<void*>(1);
    uint32_t size = 1;
    ASSERT_EQ(LIB_CLIPBOARD_GET(nullptr, CF_TEXT, &copy, &size), 0u);
    ASSERT_NE(copy, nullptr);
    // GET may report more bytes than were set, so only the first sizeof text bytes are compared.
    ASSERT_GE(size, sizeof text);
    EXPECT_EQ(memcmp(copy, text, sizeof text), 0);
    // The copy belongs to the caller and is freed with MEM_MFREE and the heap kind.
    MEM_MFREE(MEM_KIND_HEAP, copy);

    // A private format keeps every byte, zeros included.
    UINT format = RegisterClipboardFormatA("VEZARE test bytes");
    std::vector<uint8_t> bytes(3000);
    // The low byte of i * 7 repeats with period 256, so zeros occur at i = 0, 256, 512 and so on;
    // e.g. 256 * 7 = 1792, whose low byte is 0.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    ASSERT_EQ(LIB_CLIPBOARD_SET(nullptr, format, bytes.data(), uint32_t(bytes.size())), 0u);
    ASSERT_EQ(LIB_CLIPBOARD_GET(nullptr, format, &copy, &size), 0u);
    ASSERT_GE(size, bytes.size());
    EXPECT_EQ(memcmp(copy, bytes.data(), bytes.size()), 0);
    MEM_MFREE(MEM_KIND_HEAP, copy);
    // The text set before is gone: setting empties the clipboard.
    EXPECT_NE(LIB_CLIPBOARD_GET(nullptr, CF_TEXT, &copy, &size), 0u);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(WinClipboard, BitmapRoundTrip) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 4);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(bitmap, nullptr);
    auto pixels = [](HBITMAP b) {
        BITMAPINFO bi = {};
        // A height of -4 asks for top-down rows: 8 * 4 = 32 pixels of 32 bits.
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -4, 1, 32, BI_RGB};
        std::vector<uint32_t> p(32);
        HDC dc = GetDC(nullptr);
        GetDIBits(dc, b, 0, 4, p.data(), &bi, DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
        return p;
    };
    std::vector<uint32_t> want(32);
    for (size_t i = 0; i < want.size(); ++i) want[i] = uint32_t(i * 0x050301);
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -4, 1, 32, BI_RGB};
    HDC dc = GetDC(nullptr);
    SetDIBits(dc, bitmap, 0, 4, want.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    // want is read back from the bitmap, so the comparison uses what a screen-compatible bitmap
    // actually keeps, not the values written.
    want = pixels(bitmap);

    // For CF_BITMAP the data is the handle itself and the size is passed as 0.
    ASSERT_EQ(LIB_CLIPBOARD_SET(nullptr, CF_BITMAP, bitmap, 0), 0u);
    void* copy = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(LIB_CLIPBOARD_GET(nullptr, CF_BITMAP, &copy, &size), 0u);
    auto got = static_cast<HBITMAP>(copy);
    ASSERT_EQ(GetObjectType(got), DWORD(OBJ_BITMAP));
    EXPECT_NE(got, bitmap) << "a copy, not the clipboard's own bitmap";
    BITMAP info;
    ASSERT_EQ(GetObjectA(got, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 4);
    // The reported size is the bitmap's byte size: bytes per row times rows.
    EXPECT_EQ(size, uint32_t(info.bmWidthBytes * info.bmHeight));
    EXPECT_EQ(pixels(got), want);
    // The copy belongs to the caller, who deletes it.
    EXPECT_TRUE(DeleteObject(got));
    // A handle that is no bitmap is refused.
    EXPECT_EQ(LIB_CLIPBOARD_SET(nullptr, CF_BITMAP, GetStockObject(WHITE_BRUSH), 0), VZ_E_PARAM);
}

TEST(WinClipboard, BadDataLeavesTheClipboardAlone) {
    static const char text[] = "kept";
    ASSERT_EQ(LIB_CLIPBOARD_SET(nullptr, CF_TEXT, text, sizeof text), 0u);
    // An unreadable source is a fault; the low address 0x100 and a zero size are parameter errors.
    // None of them replaces "kept".
    EXPECT_EQ(LIB_CLIPBOARD_SET(nullptr, CF_TEXT, vztest::unreadable_address(), 10), VZ_E_FAULT);
    EXPECT_EQ(LIB_CLIPBOARD_SET(nullptr, CF_TEXT, reinterpret_cast<void*>(0x100), 10), VZ_E_PARAM);
    EXPECT_EQ(LIB_CLIPBOARD_SET(nullptr, CF_TEXT, text, 0), VZ_E_PARAM);
    void* copy = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(LIB_CLIPBOARD_GET(nullptr, CF_TEXT, &copy, &size), 0u);
    EXPECT_STREQ(static_cast<char*>(copy), "kept");
    MEM_MFREE(MEM_KIND_HEAP, copy);

    EXPECT_EQ(LIB_CLIPBOARD_GET(nullptr, CF_TEXT, nullptr, &size), VZ_E_PARAM);
    EXPECT_EQ(LIB_CLIPBOARD_GET(nullptr, CF_TEXT, &copy, nullptr), VZ_E_PARAM);
    EXPECT_EQ(LIB_CLIPBOARD_GET(nullptr, CF_TEXT, static_cast<void**>(vztest::unreadable_address()), &size),
              VZ_E_FAULT);
    UINT absent = RegisterClipboardFormatA("VEZARE test absent");
    copy = reinterpret_cast<void*>(1);
    // A format with no data fails and resets copy to null.
    EXPECT_NE(LIB_CLIPBOARD_GET(nullptr, absent, &copy, &size), 0u);
    EXPECT_EQ(copy, nullptr);
}

// ---- windows, waits and drives ----------------------------------------------------

TEST(WinCenter, SmallAndOversizedWindows) {
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    static const struct {
        int dw, dh;  // added to the screen size
    } cases[] = {{-200, -100}, {100, -101}, {-301, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dw << " " << c.dh);
        int w = cx + c.dw, h = cy + c.dh;
        HWND win = CreateWindowExA(0, "STATIC", "", WS_POPUP, 3, 5, w, h, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(win, nullptr);
        EXPECT_NE(LIB_CENTER_WINDOW(win), 0u);
        RECT r;
        GetWindowRect(win, &r);
        // Oversized windows get negative origins. Width + 100 gives (cx - w) / 2 = -50; height -
        // 101 gives 101 / 2 = 50; height + 40 gives -20. The window size itself must not change.
        EXPECT_EQ(r.left, (cx - w) / 2);
        EXPECT_EQ(r.top, (cy - h) / 2);
        EXPECT_EQ(r.right - r.left, w);
        EXPECT_EQ(r.bottom - r.top, h);
        DestroyWindow(win);
    }
    EXPECT_EQ(LIB_CENTER_WINDOW(nullptr), 0u);
}

TEST(WinWait, WaitsAndLeavesNoHandle) {
    uint32_t handles = vztest::handle_count();
    ULONGLONG t0 = GetTickCount64();
    EXPECT_EQ(LIB_WINWAIT(60), 0u);
    // A 60 ms wait must last at least 45 ms, which leaves room for the coarse steps of
    // GetTickCount64.
    EXPECT_GE(GetTickCount64() - t0, 45u) << "the wait ends by its time-out";
    // Zero waits return at once. The unchanged handle count shows each call closes whatever it
    // opens.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(LIB_WINWAIT(0), 0u);
    EXPECT_EQ(vztest::handle_count(), handles);
}

TEST(WinDrive, FloppyFormFactors) {
    // Media types 0-25 of the drive geometry.
    static const uint32_t media[26] = {0,   525, 350, 350, 350, 350, 525, 525, 525, 525, 525, 0,   0,
                                       350, 350, 525, 525, 350, 350, 525, 350, 350, 800, 350, 350, 350};
    for (uint32_t m = 0; m < 26; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(vz::floppy_form_of_media(m), media[m]);
    }
    // Media type 26 is past the table and maps to 0.
    EXPECT_EQ(vz::floppy_form_of_media(26), 0u);
    static const uint32_t device[11] = {525, 525, 350, 800, 0, 0, 0, 350, 0, 350, 0};
    for (uint32_t d = 0; d < 11; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(vz::floppy_form_of_device(d), device[d]);
    }
}

TEST(WinDrive, DriveTypesOfThisMachine) {
    for (uint32_t drive = 1; drive <= 26; ++drive) {
        // 64 + drive gives 'A' for drive 1 through 'Z' for 26, as a root path such as C:\.
        char root[] = {char(64 + drive), ':', '\\', 0};
        SCOPED_TRACE(root);
        uint32_t plain = GetDriveTypeA(root);
        uint32_t t = LIB_GET_DRIVE_TYPE(drive);
        // Removable drives are answered with 2 or one of the three form values; any other drive
        // type must match GetDriveTypeA.
        if (plain == DRIVE_REMOVABLE) EXPECT_TRUE(t == 2 || t == 350 || t == 525 || t == 800) << t;
        else EXPECT_EQ(t, plain);
    }
    // Drive 3, C:, is expected to be fixed on the test machine.
    EXPECT_EQ(LIB_GET_DRIVE_TYPE(3), uint32_t(DRIVE_FIXED));
}

}  // namespace
