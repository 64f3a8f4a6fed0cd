// HTML text from Latin-1 text, and help topics opened in the HTML Help
// viewer, which is loaded on the first call that needs it.
#include <vezare/cvt.h>
#include <vezare/htm.h>

#include "core/dynload.h"
#include "core/guard.h"
#include "htm_int.h"

using vz::bad;
using vz::guarded;

namespace {

// The HTML 4 Latin-1 entities of the bytes 0xA0 to 0xFF, in code order.
constexpr const char* kLatin1[96] = {
    "&nbsp",   "&iexcl",  "&cent",   "&pound",  "&curren", "&yen",    "&brvbar", "&sect",
    "&uml",    "&copy",   "&ordf",   "&laquo",  "&not",    "&shy",    "&reg",    "&macr",
    "&deg",    "&plusmn", "&sup2",   "&sup3",   "&acute",  "&micro",  "&para",   "&middot",
    "&cedil",  "&sup1",   "&ordm",   "&raquo",  "&frac14", "&frac12", "&frac34", "&iquest",
    "&Agrave", "&Aacute", "&Acirc",  "&Atilde", "&Auml",   "&Aring",  "&AElig",  "&Ccedil",
    "&Egrave", "&Eacute", "&Ecirc",  "&Euml",   "&Igrave", "&Iacute", "&Icirc",  "&Iuml",
    "&ETH",    "&Ntilde", "&Ograve", "&Oacute", "&Ocirc",  "&Otilde", "&Ouml",   "&times",
    "&Oslash", "&Ugrave", "&Uacute", "&Ucirc",  "&Uuml",   "&Yacute", "&THORN",  "&szlig",
    "&agrave", "&aacute", "&acirc",  "&atilde", "&auml",   "&aring",  "&aelig",  "&ccedil",
    "&egrave", "&eacute", "&ecirc",  "&euml",   "&igrave", "&iacute", "&icirc",  "&iuml",
    "&eth",    "&ntilde", "&ograve", "&oacute", "&ocirc",  "&otilde", "&ouml",   "&divide",
    "&oslash", "&ugrave", "&uacute", "&ucirc",  "&uuml",   "&yacute", "&thorn",  "&yuml",
};

// One entry per byte value: its reference, or null when the byte is copied.
struct EntityTable {
    const char* ref[256];
};

constexpr EntityTable make_entities() {
    EntityTable t{};
    t.ref[0x22] = "&quot";
    t.ref[0x26] = "&amp";
    t.ref[0x3C] = "&lt";
    t.ref[0x3E] = "&gt";
    for (int i = 0; i < 96; ++i) t.ref[0xA0 + i] = kLatin1[i];
    return t;
}

constexpr EntityTable kEntities = make_entities();

// The length of s, not looking further than HTM_PATH_MAX characters.
uint32_t bounded_length(const char* s) {
    uint32_t n = 0;
    while (n < HTM_PATH_MAX && s[n]) ++n;
    return n;
}

uint32_t decimal_digits(uint32_t v) {
    uint32_t n = 1;
    while (v >= 10) v /= 10, ++n;
    return n;
}

const UINT kDisplayTopic = 0;  // HH_DISPLAY_TOPIC

}  // namespace

namespace vz::htm {

HelpViewer help_viewer = {"HHCTRL.OCX", "HtmlHelpA", nullptr};

HelpEntry load_help_viewer(const HelpViewer& viewer) {
    HMODULE module = LoadLibraryA(viewer.module);
    return module ? proc_as<HelpEntry>(module, viewer.entry) : nullptr;
}

const char* entity_of(uint8_t byte) { return kEntities.ref[byte]; }

uint32_t to_html(const char* source, char* destination) {
    char* out = destination;
    for (const uint8_t* s = reinterpret_cast<const uint8_t*>(source); *s; ++s) {
        const char* ref = kEntities.ref[*s];
        if (!ref) {
            *out++ = char(*s);
            continue;
        }
        while (*ref) *out++ = *ref++;
    }
    *out = 0;
    return uint32_t(out - destination);
}

uint32_t help_path(const char* directory, const char* file, const char* prefix, uint32_t topic, char* out) {
    topic &= 0xFFFFFF;
    // The formatter takes no output size, so the path is measured first:
    // directory, "\", file, "::/", prefix, digits, ".HTM" and the zero.
    uint32_t need = bounded_length(directory) + 1 + bounded_length(file) + 3 + bounded_length(prefix) +
                    decimal_digits(topic) + 4 + 1;
    if (need > HTM_PATH_MAX) return ERROR_FILENAME_EXCED_RANGE;
    uint32_t length = 0;
    return CVT_FAOV(out, &length, 4, "!AZ\\!AZ::/!AZ!UL.HTM", directory, file, prefix, topic);
}

}  // namespace vz::htm

/* HTM_ASC2HTML: Latin-1 text to HTML text with character entity references.
 * Arguments: zero-terminated source text, destination (HTM_ENTITY_MAX bytes
 *   per source byte plus one suffice).
 * Result: none. The destination receives the converted text and a zero. */
VZ_EXPORT void VZ_CALL HTM_ASC2HTML(const char* source, char* destination) {
    if (bad(source) || bad(destination)) return;
    guarded([&] { return vz::htm::to_html(source, destination); });
}

/* HTM_HTMLHELP: opens a topic of a compiled help file in the HTML Help viewer.
 * Arguments: owner window (may be 0), help directory, help file name, topic
 *   prefix, topic number (its low 24 bits are used).
 * Result: none. Nothing happens when the viewer cannot be loaded, a name is
 *   refused or unreadable, or the path is longer than HTM_PATH_MAX - 1. */
VZ_EXPORT void VZ_CALL HTM_HTMLHELP(HWND owner, const char* directory, const char* file, const char* prefix,
                                    uint32_t topic) {
    if (bad(directory) || bad(file) || bad(prefix)) return;
    vz::htm::HelpViewer& viewer = vz::htm::help_viewer;
    // Two first calls at once both load the viewer and store the same entry.
    if (!viewer.call) viewer.call = vz::htm::load_help_viewer(viewer);
    if (!viewer.call) return;
    char path[HTM_PATH_MAX];
    if (guarded([&] { return vz::htm::help_path(directory, file, prefix, topic, path); }) != 0) return;
    viewer.call(owner, path, kDisplayTopic, 0);
}
