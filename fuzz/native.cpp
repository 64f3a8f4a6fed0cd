// The stand-ins built without the platform headers, whose definitions clash
// with the system's: page mappings for the targets' fixed values, and the
// library's fault frame.
#include <setjmp.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>

namespace {

// Guarded regions of the targets: a fault there is a finding, never a result.
struct Range {
    uintptr_t from, to;
};
Range g_guarded[8];
int g_ranges = 0;

bool guarded_address(uintptr_t at) {
    for (int i = 0; i < g_ranges; ++i)
        if (at >= g_guarded[i].from && at < g_guarded[i].to) return true;
    return false;
}

void add_range(uintptr_t from, uintptr_t to) {
    if (g_ranges == 8) abort();
    g_guarded[g_ranges++] = {from, to};
}

// The open fault frames, innermost last.
constexpr int kDepth = 16;
sigjmp_buf g_frame[kDepth];
int g_depth = 0;
struct sigaction g_sanitizer_handler;
bool g_installed = false;

void on_fault(int sig, siginfo_t* info, void* context) {
    uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
    if (g_depth > 0 && !guarded_address(at)) siglongjmp(g_frame[g_depth - 1], 1);
    // Not inside a frame, or past a guarded value: the sanitizer reports it.
    sigaction(sig, &g_sanitizer_handler, nullptr);
    if (g_sanitizer_handler.sa_flags & SA_SIGINFO) g_sanitizer_handler.sa_sigaction(sig, info, context);
    else raise(sig);
}

void install() {
    struct sigaction a;
    memset(&a, 0, sizeof a);
    a.sa_sigaction = on_fault;
    a.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&a.sa_mask);
    sigaction(SIGSEGV, &a, &g_sanitizer_handler);
    g_installed = true;
}

}  // namespace

namespace fz {

// Maps pages read-write at a fixed address and makes every second one
// inaccessible: values put at the end of an even page fault when read past.
void map_guarded(uintptr_t at, uint32_t pairs, uint32_t page) {
    void* r = mmap(reinterpret_cast<void*>(at), size_t(2) * pairs * page, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (r != reinterpret_cast<void*>(at)) abort();
    for (uint32_t i = 0; i < pairs; ++i)
        mprotect(reinterpret_cast<uint8_t*>(at) + (2 * i + 1) * size_t(page), page, PROT_NONE);
    add_range(at, at + size_t(2) * pairs * page);
}

// A block of bytes (a multiple of the page size) followed by an inaccessible
// page: writing from its end backwards, an overrun faults at once.
uint8_t* map_tail(size_t bytes, uint32_t page) {
    void* r = mmap(nullptr, bytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (r == MAP_FAILED) abort();
    auto* p = static_cast<uint8_t*>(r);
    mprotect(p + bytes, page, PROT_NONE);
    add_range(uintptr_t(p + bytes), uintptr_t(p + bytes + page));
    return p;
}

}  // namespace fz

// The fault frame: the work's result, or the access violation code when the
// work faults at an address the caller handed in (as the platform's frame
// turns it into the result). Faults on the targets' guard pages still end the
// run, and the sanitizers see every other fault first.
extern "C" uint32_t vz_guard_call(uint32_t (*fn)(void*), void* ctx) {
    if (!g_installed) install();
    if (g_depth == kDepth) abort();
    // The handler runs with SA_NODEFER, so no signal mask needs restoring.
    if (sigsetjmp(g_frame[g_depth], 0)) {
        --g_depth;
        return 0xC0000005u;
    }
    ++g_depth;
    uint32_t r = fn(ctx);
    --g_depth;
    return r;
}
