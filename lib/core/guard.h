// Internal: the shape every protected operation follows.
//
//   if (vz::bad(p)) return VZ_E_PARAM;           // refuse low addresses first
//   return vz::guarded([&] { return work(p); }); // faults become the result
//
// The work is a plain function; only the export knows about the frame.
#pragma once
#include <stdint.h>
#include <type_traits>

extern "C" uint32_t vz_guard_call(uint32_t (*fn)(void*), void* ctx);

namespace vz {

// True for an address the library refuses (its upper 16 bits are zero).
inline bool bad(const volatile void* p) { return reinterpret_cast<uintptr_t>(p) < 0x10000u; }

template <class... P> inline bool any_bad(P... p) { return (bad(p) || ...); }

// True for a block the library refuses: its address is refused, or count
// elements of size bytes from it would pass the top of the address space (an
// end that wraps to a low address would make the work write or read before
// the block, or stop early). Every operation that takes a count or a width
// checks its blocks with this before it touches them.
inline bool bad_block(const volatile void* p, uint64_t count, uint32_t size = 1) {
    return bad(p) || uint64_t(reinterpret_cast<uintptr_t>(p)) + count * size > (uint64_t(1) << 32);
}

// Runs f() under a fault frame: its result, or the exception code of a fault.
// Nothing the work started is undone on a fault, so the work must not own
// resources that only a normal return would release.
template <class F> inline uint32_t guarded(F&& f) {
    using Fn = typename std::remove_reference<F>::type;
    return vz_guard_call([](void* c) -> uint32_t { return static_cast<uint32_t>((*static_cast<Fn*>(c))()); },
                         const_cast<void*>(static_cast<const void*>(&f)));
}

// The same for work whose result is an address.
template <class T, class F> inline T* guarded_ptr(F&& f) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(
        guarded([&]() -> uint32_t { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(f())); })));
}

}  // namespace vz
