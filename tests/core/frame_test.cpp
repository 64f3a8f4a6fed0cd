// The fault frame: faults inside protected operations come back as results,
// frames nest, registers survive, and the process goes on.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include "core/guard.h"
#include "vztest.h"

namespace {

const char* unreadable() { return static_cast<const char*>(vztest::unreadable_address()); }

TEST(FaultFrame, FaultBecomesTheResultAndTheProcessGoesOn) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(STR_STRLEN(unreadable()), VZ_E_FAULT);
        EXPECT_EQ(STR_STRLEN("after"), 5u);  // the frame chain is intact afterwards
    }
}

TEST(FaultFrame, RaisedExceptionCodeIsTheResult) {
    uint32_t r = vz::guarded([] {
        RaiseException(0xE0001234u, 0, 0, nullptr);
        return 7u;
    });
    EXPECT_EQ(r, 0xE0001234u);
}

TEST(FaultFrame, HandlerResumesOnlyContinuableExceptions) {
    struct { void* link; void* handler; uint32_t resume, frame_pointer; } frame = {
        nullptr, reinterpret_cast<void*>(&LIB_SEH), 0x401234u, 0x12FF00u};
    static const struct { DWORD flags; EXCEPTION_DISPOSITION want; } cases[] = {
        {0, ExceptionContinueExecution},
        {EXCEPTION_NONCONTINUABLE, ExceptionContinueSearch},
        {EXCEPTION_UNWINDING, ExceptionContinueSearch},
        {EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND, ExceptionContinueSearch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXCEPTION_RECORD rec = {};
        rec.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
        rec.ExceptionFlags = c.flags;
        CONTEXT ctx = {};
        ctx.Eax = 1, ctx.Ebp = 2, ctx.Eip = 3;
        EXPECT_EQ(LIB_SEH(&rec, &frame, &ctx, nullptr), c.want);
        if (c.want == ExceptionContinueExecution) {
            EXPECT_EQ(ctx.Eax, EXCEPTION_ACCESS_VIOLATION);
            EXPECT_EQ(ctx.Ebp, frame.frame_pointer);
            EXPECT_EQ(ctx.Eip, frame.resume);
        } else {
            EXPECT_EQ(ctx.Eax, 1u);  // the context is left alone
            EXPECT_EQ(ctx.Ebp, 2u);
            EXPECT_EQ(ctx.Eip, 3u);
        }
    }
}

TEST(FaultFrame, FramesNestAndTheInnermostWins) {
    uint32_t inner = 0;
    uint32_t outer = vz::guarded([&] {
        inner = STR_STRLEN(unreadable());        // faults inside its own frame
        uint32_t again = STR_STRLEN("abc");      // the outer frame still works
        return inner == VZ_E_FAULT && again == 3 ? 11u : 12u;
    });
    EXPECT_EQ(inner, VZ_E_FAULT);
    EXPECT_EQ(outer, 11u);

    // A fault in the outer work after an inner frame has come and gone.
    uint32_t r = vz::guarded([&] {
        STR_STRLEN("x");
        return uint32_t(*reinterpret_cast<const volatile char*>(unreadable()));
    });
    EXPECT_EQ(r, VZ_E_FAULT);

    // Three levels, the fault in the middle one: the innermost registered frame
    // at the time of the fault takes it; the outermost sees a normal return.
    uint32_t level2 = 0;
    uint32_t level1 = vz::guarded([&] {
        level2 = vz::guarded([&] {
            uint32_t level3 = vz::guarded([] { return 3u; });
            return level3 + *reinterpret_cast<const volatile uint32_t*>(unreadable());
        });
        return 1u;
    });
    EXPECT_EQ(level2, VZ_E_FAULT);
    EXPECT_EQ(level1, 1u);
}

// Keeps values in callee-saved registers across a faulting call: the resume
// path must hand them back intact.
__attribute__((noinline)) uint32_t faulting_work(const char* p) {
    uint32_t a = 0x11111111u, b = 0x22222222u, c = 0x33333333u;
    __asm__ volatile("movl $0xdead0001, %%ebx\n\tmovl $0xdead0002, %%esi\n\tmovl $0xdead0003, %%edi\n\tstd"
                     ::: "ebx", "esi", "edi", "cc");
    return a + b + c + uint32_t(*reinterpret_cast<const volatile char*>(p));
}

TEST(FaultFrame, ClobberedRegistersAreRestored) {
    uint32_t ebx_in = 0x0BADF00Du, esi_in = 0x5EB0C0DEu, edi_in = 0x0D15EA5Eu;
    uint32_t ebx_out, esi_out, edi_out, flags, result;
    const char* p = unreadable();
    __asm__ volatile(
        "pushl %%ebx\n\tpushl %%esi\n\tpushl %%edi\n\t"
        "movl %[b], %%ebx\n\tmovl %[s], %%esi\n\tmovl %[d], %%edi\n\t"
        "pushl %[p]\n\tcall *%[fn]\n\taddl $4, %%esp\n\t"
        "movl %%ebx, %[bo]\n\tmovl %%esi, %[so]\n\tmovl %%edi, %[dio]\n\t"
        "pushfl\n\tpopl %[fl]\n\t"
        "popl %%edi\n\tpopl %%esi\n\tpopl %%ebx\n\t"
        : "=a"(result), [bo] "=m"(ebx_out), [so] "=m"(esi_out), [dio] "=m"(edi_out), [fl] "=m"(flags)
        : [b] "m"(ebx_in), [s] "m"(esi_in), [d] "m"(edi_in), [p] "m"(p),
          [fn] "r"(+[](const char* q) -> uint32_t {
              return vz::guarded([&] { return faulting_work(q); });
          })
        : "ecx", "edx", "memory", "cc");
    EXPECT_EQ(result, VZ_E_FAULT);
    EXPECT_EQ(ebx_out, ebx_in);
    EXPECT_EQ(esi_out, esi_in);
    EXPECT_EQ(edi_out, edi_in);
    EXPECT_EQ(flags & 0x400u, 0u) << "direction flag left set";
}

TEST(FaultFrame, ErrnoMap) {
    static const struct { uint32_t win32; int32_t err; } cases[] = {
        {2, 2}, {5, 13}, {183, 17}, {4, 24}, {112, 28}, {87, 22},
        {0, -1}, {3, -1}, {6, -1}, {0xC0000005u, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.win32);
        EXPECT_EQ(LIB_ERRNO(c.win32), c.err);
    }
}

}  // namespace
