// Internal: the parts of the font and device-context services that the text
// family and the tests call directly.
#pragma once
#include <windows.h>
#include <stdint.h>

namespace vz {

// The character height (negative) of a size in points at dpi dots per inch,
// rounded to the nearest unit.
int32_t point_height(uint32_t points, uint32_t dpi);

// The number of bits set in wanted[0..3] that are clear in have[0..3].
uint32_t missing_ranges(const uint32_t wanted[4], const uint32_t have[4]);

// The running best of the face search: a candidate with more missing ranges
// than the best is dropped; one with fewer, or as many and more code points,
// becomes the best.
struct FaceRating {
    uint32_t best_total;    // code points of the best face (0 at the start)
    uint32_t best_missing;  // its missing ranges (INT32_MAX at the start)
};
// Whether a candidate with this many missing ranges still needs its total.
inline bool face_in_race(const FaceRating& r, uint32_t missing) { return missing <= r.best_missing; }
// Offers a candidate; true (and the rating updated) when it becomes the best.
bool face_offer(FaceRating* r, uint32_t missing, uint32_t total);

// LIB_CREATE_FONT over a template already copied.
HFONT create_font(HDC dc, uint32_t points, uint32_t locale_word, LOGFONTA font);

}  // namespace vz
