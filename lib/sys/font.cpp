// Fonts and device contexts: fonts made from a template with a face chosen
// for a language, memory device contexts whose drawing state is saved and
// restored, and object validation.
#include <vezare/lib.h>
#include <vezare/mem.h>
#include <vezare/uni.h>

#include "core/guard.h"
#include "sys/font_int.h"
#include "uni/uni_int.h"

namespace vz {

namespace {

// NONCLIENTMETRICSA up to lfMessageFont and lfStatusFont, without the field
// that later systems added: the size every system accepts.
constexpr UINT kMetricsSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
static_assert(kMetricsSize == 340, "non-client metrics of the first layout");

// The screen's device context, or the caller's, for the length of one call.
class DcLease {
public:
    explicit DcLease(HDC dc) : dc_(dc ? dc : GetDC(nullptr)), own_(!dc) {}
    ~DcLease() {
        if (own_ && dc_) ReleaseDC(nullptr, dc_);
    }
    DcLease(const DcLease&) = delete;
    DcLease& operator=(const DcLease&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
    bool own_;
};

struct FaceSearch {
    HDC dc;
    FaceRating rating;
    uint32_t signature[4];  // the language's Unicode ranges
    LOGFONTA best;
    bool found;
};

// Rates one enumerated font against the language's ranges. Its record comes
// from the text family's cache of installed fonts while the library is
// started, else it is loaded for the test and released after it.
int CALLBACK rate_face(const LOGFONTA* candidate, const TEXTMETRICA*, DWORD type, LPARAM context) {
    auto& s = *reinterpret_cast<FaceSearch*>(context);
    // Vertical-writing twins ("@" names) show the same characters turned on
    // their side: never a face for ordinary text.
    if (!(type & TRUETYPE_FONTTYPE) || candidate->lfFaceName[0] == '@') return 1;
    UNI_FONT own;
    const UNI_FONT* record = uni::installed_font_record(s.dc, *candidate, &own);
    if (!record) return 1;
    uint32_t missing = missing_ranges(s.signature, record->ranges);
    if (face_in_race(s.rating, missing)) {
        auto* counters = static_cast<uint32_t*>(MEM_MALLOC(MEM_KIND_HEAP, HEAP_ZERO_MEMORY, UNI_COUNTERS * 4));
        uint32_t total = 0;
        if (counters && !uni::count_font(*record, counters, &total) && face_offer(&s.rating, missing, total)) {
            s.best = *candidate;
            s.found = true;
        }
        MEM_MFREE(MEM_KIND_HEAP, counters);
    }
    MEM_MFREE(MEM_KIND_HEAP, own.map);  // null when the record is the cache's
    return 1;
}

// Chooses the face for an empty face name. False when the language's font
// signature cannot be read.
bool choose_face(HDC dc, uint32_t locale_word, LOGFONTA* font) {
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = kMetricsSize;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kMetricsSize, &metrics, 0) &&
        metrics.lfMessageFont.lfCharSet == font->lfCharSet) {
        memcpy(font->lfFaceName, metrics.lfMessageFont.lfFaceName, LF_FACESIZE);
        return true;
    }
    LCID language = locale_word & 0xFFFF;
    if (!language) language = GetUserDefaultLCID();
    LOCALESIGNATURE sig;
    if (GetLocaleInfoW(language, LOCALE_FONTSIGNATURE, reinterpret_cast<wchar_t*>(&sig), sizeof sig / 2) !=
        sizeof sig / 2)
        return false;
    FaceSearch s = {};
    s.dc = dc;
    s.rating = FaceRating{0, INT32_MAX};
    for (int i = 0; i < 4; ++i) s.signature[i] = sig.lsUsb[i];
    s.signature[1] &= ~(1u << (60 - 32));  // the private use area says nothing of a script
    LOGFONTA wanted = {};
    wanted.lfCharSet = font->lfCharSet;
    EnumFontFamiliesExA(dc, &wanted, reinterpret_cast<FONTENUMPROCA>(rate_face), reinterpret_cast<LPARAM>(&s), 0);
    if (s.found) memcpy(font->lfFaceName, s.best.lfFaceName, LF_FACESIZE);
    else font->lfFaceName[0] = 0;
    return true;
}

}  // namespace

int32_t point_height(uint32_t points, uint32_t dpi) { return -int32_t((points * dpi + 36) / 72); }

uint32_t missing_ranges(const uint32_t wanted[4], const uint32_t have[4]) {
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n += uint32_t(__builtin_popcount(wanted[i] & ~have[i]));
    return n;
}

bool face_offer(FaceRating* r, uint32_t missing, uint32_t total) {
    if (missing > r->best_missing) return false;
    if (missing == r->best_missing && total <= r->best_total) return false;
    r->best_missing = missing;
    r->best_total = total;
    return true;
}

HFONT create_font(HDC caller_dc, uint32_t points, uint32_t locale_word, LOGFONTA font) {
    DcLease dc(caller_dc);
    if (!dc.get()) return nullptr;
    if (locale_word) font.lfCharSet = BYTE(LIB_LNGID_CHARSET(locale_word));
    if (font.lfFaceName[0] == 0 || font.lfFaceName[0] == ' ') {
        if (!choose_face(dc.get(), locale_word, &font)) return nullptr;
    }
    if (points) font.lfHeight = point_height(points, uint32_t(GetDeviceCaps(dc.get(), LOGPIXELSY)));
    return CreateFontIndirectA(&font);
}

}  // namespace vz

namespace {

uint32_t dctx_save(LIB_DCTX* r) {
    HDC dc = r->dc;
    if (!dc) return VZ_E_PARAM;
    r->text_color = GetTextColor(dc);
    r->bk_color = GetBkColor(dc);
    r->bk_mode = uint32_t(GetBkMode(dc));
    r->font = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
    r->bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    r->brush = static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH));
    r->pen = static_cast<HPEN>(GetCurrentObject(dc, OBJ_PEN));
    return 0;
}

uint32_t dctx_restore(LIB_DCTX* r) {
    HDC dc = r->dc;
    if (!dc) return 0;
    SelectObject(dc, r->pen);
    SelectObject(dc, r->brush);
    SelectObject(dc, r->bitmap);
    SelectObject(dc, r->font);
    SetBkMode(dc, int(r->bk_mode));
    SetBkColor(dc, r->bk_color);
    SetTextColor(dc, r->text_color);
    return 0;
}

}  // namespace

/* LIB_CREATE_FONT: builds a font from a LOGFONTA template.
 * Arguments: a device context for the resolution and the face search (0: the
 *   screen's), a size in points (0: the template's height stays), a locale
 *   word (0: the template's character set stays; else the word's character
 *   set, 255 when it has none), the template.
 * An empty face name (first character 0 or a blank) is filled in: with the
 *   message font's face when that font has the wanted character set, else
 *   with the TrueType font of that set that lacks the fewest of the
 *   language's Unicode ranges and, among those, maps the most code points;
 *   it stays empty when no font qualifies.
 * Result: a new font that the caller deletes with DeleteObject; 0 for a
 *   refused template or when the language's font signature cannot be read. */
VZ_EXPORT HFONT VZ_CALL LIB_CREATE_FONT(HDC dc, uint32_t points, uint32_t locale_word, const LOGFONTA* font) {
    if (vz::bad(font)) return nullptr;
    LOGFONTA copy;
    if (vz::guarded([&] { return (copy = *font), 0u; })) return nullptr;
    return vz::create_font(dc, points, locale_word, copy);
}

/* LIB_DCTX_ALLOC: creates a memory device context and saves its state.
 * Arguments: the reference context (0: the screen), the record to fill.
 * Result: 0; 87 for a refused record or when no context can be created;
 *   the fault code when the record cannot be written (nothing is created).
 * The record owns the context until LIB_DCTX_RELEASE. */
VZ_EXPORT uint32_t VZ_CALL LIB_DCTX_ALLOC(HDC reference, LIB_DCTX* record) {
    static_assert(sizeof(LIB_DCTX) == 32, "device-context record layout");
    if (vz::bad(record)) return VZ_E_PARAM;
    if (uint32_t r = vz::guarded([&] { return (*record = LIB_DCTX{}), 0u; })) return r;
    HDC dc = CreateCompatibleDC(reference);
    if (!dc) return VZ_E_PARAM;
    return vz::guarded([&] {
        record->dc = dc;
        return dctx_save(record);
    });
}

/* LIB_DCTX_RELEASE: restores the saved state, deletes the context and clears
 *   the record's context field.
 * Arguments: the record.
 * Result: 0 (also for a record without context); 87 for a refused record,
 *   the fault code of an unreadable one (the context is then kept). */
VZ_EXPORT uint32_t VZ_CALL LIB_DCTX_RELEASE(LIB_DCTX* record) {
    if (vz::bad(record)) return VZ_E_PARAM;
    return vz::guarded([&] {
        if (uint32_t r = dctx_restore(record)) return r;
        if (HDC dc = record->dc) {
            DeleteDC(dc);
            record->dc = nullptr;
        }
        return 0u;
    });
}

/* LIB_DCTX_SAVE: saves text and background colour, background mode and the
 *   selected font, bitmap, brush and pen of the record's context.
 * Result: 0; 87 for a refused record or a record without context. */
VZ_EXPORT uint32_t VZ_CALL LIB_DCTX_SAVE(LIB_DCTX* record) {
    if (vz::bad(record)) return VZ_E_PARAM;
    return vz::guarded([&] { return dctx_save(record); });
}

/* LIB_DCTX_RESTORE: selects the saved pen, brush, bitmap and font back into
 *   the record's context and restores background mode and colours.
 * Result: 0 (also for a record without context); 87 for a refused record. */
VZ_EXPORT uint32_t VZ_CALL LIB_DCTX_RESTORE(LIB_DCTX* record) {
    if (vz::bad(record)) return VZ_E_PARAM;
    return vz::guarded([&] { return dctx_restore(record); });
}

/* LIB_VALIDATE_BITMAP: 1 when the object is a bitmap, else 0. */
VZ_EXPORT uint32_t VZ_CALL LIB_VALIDATE_BITMAP(HGDIOBJ object) { return GetObjectType(object) == OBJ_BITMAP; }

/* LIB_VALIDATE_FONT: 1 when the object is a font, else 0. */
VZ_EXPORT uint32_t VZ_CALL LIB_VALIDATE_FONT(HGDIOBJ object) { return GetObjectType(object) == OBJ_FONT; }
