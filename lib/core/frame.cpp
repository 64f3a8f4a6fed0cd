// The fault frame handler and the errno map.
#include <vezare/lib.h>

namespace {

// The record vz_guard_call registers on the thread's frame chain.
struct FaultFrame {
    FaultFrame* link;
    void*       handler;
    uint32_t    resume;
    uint32_t    frame_pointer;
};
static_assert(sizeof(FaultFrame) == 16, "fault frame layout");

}  // namespace

/* LIB_SEH: turns a fault inside a protected operation into its result.
 * Arguments: the platform's exception record, the registered frame, the
 *   processor context and the dispatcher context.
 * Result: ExceptionContinueExecution after pointing the context at the frame's
 *   resume point with the exception code as the result, or
 *   ExceptionContinueSearch for a non-continuable exception and during unwinds
 *   (an unwind passing through must go on to the frames above). */
VZ_EXPORT EXCEPTION_DISPOSITION VZ_CALL LIB_SEH(EXCEPTION_RECORD* record, void* frame,
                                                CONTEXT* context, void* /*dispatcher*/) {
    const DWORD stop = EXCEPTION_NONCONTINUABLE | EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND;
    if (record->ExceptionFlags & stop) return ExceptionContinueSearch;
    const FaultFrame* f = static_cast<const FaultFrame*>(frame);
    context->Eax = record->ExceptionCode;
    context->Ebp = f->frame_pointer;
    context->Eip = f->resume;
    return ExceptionContinueExecution;
}

/* LIB_ERRNO: maps a Win32 error code to the C errno value.
 * Result: the errno value, or -1 for a code that has none. */
VZ_EXPORT int32_t VZ_CALL LIB_ERRNO(uint32_t error) {
    static const struct { uint32_t win32; int32_t err; } map[] = {
        {2, 2},     // file not found   -> ENOENT
        {5, 13},    // access denied    -> EACCES
        {183, 17},  // already exists   -> EEXIST
        {4, 24},    // too many files   -> EMFILE
        {112, 28},  // disk full        -> ENOSPC
        {87, 22},   // bad parameter    -> EINVAL
    };
    for (const auto& m : map)
        if (m.win32 == error) return m.err;
    return -1;
}
