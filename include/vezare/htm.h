/* VEZARE HTM_: HTML text from Latin-1 text, and topics of compiled HTML help
 * files opened in the platform's HTML Help viewer. */
#ifndef VEZARE_HTM_H
#define VEZARE_HTM_H
#include "base.h"

/* Longest character entity reference written by HTM_ASC2HTML: a destination
 * of HTM_ENTITY_MAX bytes per source byte plus one always suffices. */
#define HTM_ENTITY_MAX 7u
/* Room for a help path, terminator included. */
#define HTM_PATH_MAX   260u

/* Copies zero-terminated Latin-1 text to destination, writing ", &, <, > and
 * the bytes 0xA0 to 0xFF as HTML 4 entity references ("&lt", "&eacute"; no
 * semicolon follows a reference), then a zero. Every other byte is copied.
 * The caller sizes the destination for the longest output: HTM_ENTITY_MAX
 * bytes per source byte plus one. A refused or faulting address ends the
 * call; what was written stays. */
VZ_EXPORT void VZ_CALL HTM_ASC2HTML(const char* source, char* destination);
/* Opens the topic <directory>\<file>::/<prefix><topic>.HTM (topic: its low 24
 * bits in decimal) in the HTML Help viewer, owned by owner. Does nothing when
 * the viewer is not installed, an address is refused or unreadable, or the
 * path would not fit in HTM_PATH_MAX characters with its terminator. */
VZ_EXPORT void VZ_CALL HTM_HTMLHELP(HWND owner, const char* directory, const char* file, const char* prefix,
                                    uint32_t topic);

#endif
