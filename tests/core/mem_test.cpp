// Block allocation by allocator kind and the heap usage report.
#include <gtest/gtest.h>
#include <vezare/vezare.h>
#include <tlhelp32.h>

#include "vztest.h"

namespace {

TEST(Mem, AllocatesAndFreesWithEachKind) {
    static const struct { uint32_t kind; uint32_t flags; } cases[] = {
        {MEM_KIND_HEAP, 0}, {MEM_KIND_HEAP, HEAP_ZERO_MEMORY}, {MEM_KIND_GLOBAL, GMEM_FIXED},
        {MEM_KIND_GLOBAL, GMEM_ZEROINIT}, {MEM_KIND_LOCAL, LMEM_FIXED}, {7, LMEM_ZEROINIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " flags " << c.flags);
        auto* p = static_cast<uint8_t*>(MEM_MALLOC(c.kind, c.flags, 1000));
        ASSERT_NE(p, nullptr);
        // HEAP_ZERO_MEMORY is 0x08 and GMEM_ZEROINIT and LMEM_ZEROINIT are both 0x40, so this one
        // mask covers the zeroing cases of every row; only then is each of the 1000 bytes checked
        // for zero.
        if (c.flags & 0x48) {  // the zeroing flags of the three allocators
            for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0) << i;
        }
        memset(p, 0xA5, 1000);
        // Each block is measured with its own allocator's size query, which must report at least
        // the 1000 bytes asked for; the default branch measures kind 7 with LocalSize.
        switch (c.kind) {
        case MEM_KIND_HEAP:   EXPECT_GE(HeapSize(GetProcessHeap(), 0, p), 1000u); break;
        case MEM_KIND_GLOBAL: EXPECT_GE(GlobalSize(p), 1000u); break;
        default:              EXPECT_GE(LocalSize(p), 1000u); break;
        }
        // Freeing with the same kind used to allocate must give 0; a nonzero result is the failure
        // report tested below.
        EXPECT_EQ(MEM_MFREE(c.kind, p), 0u);
    }
}

TEST(Mem, FreeIgnoresZeroAndReportsRejectedBlocks) {
    // A null block gives 0 for kinds 0, 1 and 2, so callers may free unconditionally.
    for (uint32_t kind : {0u, 1u, 2u}) EXPECT_EQ(MEM_MFREE(kind, nullptr), 0u);
    // A movable global block handed to the process heap is not one of its blocks.
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 64);
    ASSERT_NE(g, nullptr);
    if (vztest::under_wine()) {
        GlobalFree(g);
        GTEST_SKIP() << "Wine's HeapFree accepts foreign pointers without an error";
    }
    EXPECT_NE(MEM_MFREE(MEM_KIND_HEAP, g), 0u);
    GlobalFree(g);
}

TEST(Mem, AllocationFailureGivesZero) {
    // A request of 0xFFFFFFF0 bytes cannot be met, and each kind reports that as a null pointer,
    // not as an exception.
    EXPECT_EQ(MEM_MALLOC(MEM_KIND_HEAP, 0, 0xFFFFFFF0u), nullptr);
    EXPECT_EQ(MEM_MALLOC(MEM_KIND_GLOBAL, 0, 0xFFFFFFF0u), nullptr);
    EXPECT_EQ(MEM_MALLOC(MEM_KIND_LOCAL, 0, 0xFFFFFFF0u), nullptr);
}

TEST(Mem, ProcessMemoryRefusesAndProtects) {
    // Address 100 lies below 65536 and is refused as VZ_E_PARAM, whether it is the totals pointer
    // or the entry pointer; an unreadable totals pointer gives VZ_E_FAULT instead.
    EXPECT_EQ(MEM_PROCESS_MEMORY(reinterpret_cast<MEM_TOTALS*>(100), nullptr), VZ_E_PARAM);
    MEM_TOTALS t;
    EXPECT_EQ(MEM_PROCESS_MEMORY(&t, reinterpret_cast<void*>(100)), VZ_E_PARAM);
    EXPECT_EQ(MEM_PROCESS_MEMORY(static_cast<MEM_TOTALS*>(vztest::unreadable_address()), nullptr), VZ_E_FAULT);
}

TEST(Mem, ProcessMemoryCountsTheDefaultHeap) {
    // The totals are seeded with nonzero values so that a path which forgets to clear them shows
    // up; the entry buffer is filled with 0xCC so that a write past its 36 bytes shows up at
    // entry[36].
    MEM_TOTALS before = {1, 2, 3};
    uint8_t entry[40];
    memset(entry, 0xCC, sizeof entry);
    uint32_t r = MEM_PROCESS_MEMORY(&before, entry);
    if (vztest::under_wine() && r == 0xFFFFFFFFu) {
        EXPECT_EQ(before.fixed + before.other + before.free, 0u) << "totals are zeroed on every path";
        GTEST_SKIP() << "Wine makes no heap-list snapshots";
    }
    ASSERT_EQ(r, 0u);
    EXPECT_GT(before.fixed + before.other, 0u);
    EXPECT_EQ(entry[36], 0xCC) << "written past the 36-byte entry";
    EXPECT_EQ(*reinterpret_cast<uint32_t*>(entry), 36u);  // a heap entry's own size field

    // A large block from the process heap shows up in the used totals.
    void* big = MEM_MALLOC(MEM_KIND_HEAP, 0, 1 << 20);
    MEM_TOTALS after;
    ASSERT_EQ(MEM_PROCESS_MEMORY(&after, nullptr), 0u);
    MEM_MFREE(MEM_KIND_HEAP, big);
    // One page of slack allows for other heap changes between the two snapshots, so a 1 MiB block
    // must raise the used totals by at least 1 MiB less 4096 bytes.
    EXPECT_GE(after.fixed + after.other, before.fixed + before.other + (1u << 20) - 4096);
}

}  // namespace
