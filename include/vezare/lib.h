/* VEZARE LIB_: library frame, start-up, command line, locale and version
 * information, fonts and window utilities. */
#ifndef VEZARE_LIB_H
#define VEZARE_LIB_H
#include "base.h"

/* ---- fault frame and error codes ------------------------------------- */
/* The handler of the library's fault frames. A frame is four 32-bit fields:
 * the link to the previous frame, this handler, the resume point and the saved
 * frame pointer. On a continuable fault the interrupted operation resumes at
 * its exit with the exception code as its result. */
VZ_EXPORT EXCEPTION_DISPOSITION VZ_CALL LIB_SEH(EXCEPTION_RECORD* record, void* frame,
                                                CONTEXT* context, void* dispatcher);
/* Maps a Win32 error code to the C errno value; -1 for codes without one. */
VZ_EXPORT int32_t VZ_CALL LIB_ERRNO(uint32_t error);

#endif
