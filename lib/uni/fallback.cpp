// Font fallback: every UTF-16 unit of a text gets a font that shows its code
// point, the text's own font where it can, else a font already chosen for the
// text, else the best-scoring installed TrueType font that maps it.
//
// Looking at a candidate means creating it, selecting it and reading its
// character map. One assignment enumerates the installed fonts at most once
// and loads each enumerated face at most once; while the library is started,
// the loaded records also stay in a bounded process-wide cache, so later
// assignments only enumerate. The cache is append-only and lock-free: a slot
// is reserved with an atomic increment, filled, then published; published
// records never change until shut-down, when no other thread may use the
// library.
#include <string.h>
#include <vezare/lib.h>
#include <vezare/mem.h>

#include "core/guard.h"
#include "uni/uni_int.h"

namespace vz::uni {

namespace {

// ---- the process-wide cache ----------------------------------------------------

constexpr uint32_t kCacheFonts = 512;

// A face as GDI tells fonts apart: what is created from a candidate depends
// on its face name, weight and slant; the character map on nothing else.
struct FaceKey {
    char face[LF_FACESIZE];
    LONG weight;
    BYTE italic;
};

FaceKey face_key(const LOGFONTA& lf) {
    FaceKey k = {};
    memcpy(k.face, lf.lfFaceName, LF_FACESIZE - 1);  // the last byte stays 0
    k.weight = lf.lfWeight;
    k.italic = lf.lfItalic;
    return k;
}

bool same_face(const FaceKey& a, const FaceKey& b) {
    return a.weight == b.weight && a.italic == b.italic && strcmp(a.face, b.face) == 0;
}

struct CachedFont {
    FaceKey key;
    UNI_FONT record;  // map null: the face could not be loaded
    volatile LONG ready;
};

struct FontCache {
    volatile LONG reserved;  // slots handed out (may pass the capacity)
    CachedFont fonts[kCacheFonts];
};

FontCache* g_cache;  // from font_cache_start to font_cache_stop

const UNI_FONT* cache_find(const FaceKey& key) {
    FontCache* c = g_cache;
    if (!c) return nullptr;
    LONG n = c->reserved;
    if (n > LONG(kCacheFonts)) n = kCacheFonts;
    for (LONG i = 0; i < n; ++i) {
        const CachedFont& f = c->fonts[i];
        if (f.ready && same_face(f.key, key)) return &f.record;
    }
    return nullptr;
}

// Publishes a record; the cache then owns its map. Null when the cache is
// absent or full (the caller keeps the record).
const UNI_FONT* cache_add(const FaceKey& key, const UNI_FONT& record) {
    FontCache* c = g_cache;
    if (!c) return nullptr;
    LONG slot = InterlockedIncrement(&c->reserved) - 1;
    if (slot >= LONG(kCacheFonts)) return nullptr;
    CachedFont& f = c->fonts[slot];
    f.key = key;
    f.record = record;
    InterlockedExchange(&f.ready, 1);
    return &f.record;
}

// ---- one assignment ------------------------------------------------------------

struct Candidate {
    LOGFONTA font;          // as enumerated, then as the candidate is created
    const UNI_FONT* record; // null: not loaded yet or not loadable
    bool tried;
};

struct Assignment {
    HDC dc;
    LOGFONTA base_font;
    UNI_FONT base;
    // The font table.
    uint32_t count;
    uint32_t keys[kMaxFonts];
    const UNI_FONT* records[kMaxFonts];
    LOGFONTA* fonts;
    // The installed TrueType fonts, enumerated once when first needed.
    bool enumerated;
    bool no_memory;
    Candidate* candidates;
    uint32_t candidate_count, candidate_room;
    // Records loaded here that the process cache did not take.
    UNI_FONT* owned;
    uint32_t owned_count;
};

int CALLBACK collect(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM context) {
    auto& a = *reinterpret_cast<Assignment*>(context);
    // Only TrueType fonts have character maps to read; vertical-writing
    // twins ("@" names) would draw their glyphs turned on their side.
    if (!(type & TRUETYPE_FONTTYPE) || font->lfFaceName[0] == '@') return 1;
    if (a.candidate_count == a.candidate_room) {
        uint32_t room = a.candidate_room ? 2 * a.candidate_room : 64;
        auto* grown = static_cast<Candidate*>(MEM_MALLOC(MEM_KIND_HEAP, 0, room * sizeof(Candidate)));
        if (!grown) {
            a.no_memory = true;
            return 0;
        }
        if (a.candidates) memcpy(grown, a.candidates, a.candidate_count * sizeof(Candidate));
        MEM_MFREE(MEM_KIND_HEAP, a.candidates);
        a.candidates = grown;
        a.candidate_room = room;
    }
    Candidate& c = a.candidates[a.candidate_count++];
    c.font = *font;
    // A candidate is made in the text's size, upright, from outlines only.
    c.font.lfHeight = a.base_font.lfHeight;
    c.font.lfWidth = a.base_font.lfWidth;
    c.font.lfEscapement = 0;
    c.font.lfOrientation = 0;
    c.font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    c.record = nullptr;
    c.tried = false;
    return 1;
}

void enumerate(Assignment& a) {
    a.enumerated = true;
    a.owned = nullptr;
    LOGFONTA all = {};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(a.dc, &all, reinterpret_cast<FONTENUMPROCA>(collect), reinterpret_cast<LPARAM>(&a), 0);
    if (a.candidate_count)
        a.owned = static_cast<UNI_FONT*>(MEM_MALLOC(MEM_KIND_HEAP, 0, a.candidate_count * sizeof(UNI_FONT)));
    if (!a.owned) a.candidate_count = 0;
}

// The record of a candidate, loaded once per face; null when it cannot be
// loaded.
const UNI_FONT* record_of(Assignment& a, Candidate& c) {
    if (c.tried) return c.record;
    c.tried = true;
    FaceKey key = face_key(c.font);
    if (const UNI_FONT* cached = cache_find(key)) return c.record = cached->map ? cached : nullptr;
    // Without the cache: a face enumerated before (once per character set)
    // was loaded already.
    for (uint32_t i = 0; i < a.candidate_count; ++i) {
        const LOGFONTA& o = a.candidates[i].font;
        if (&a.candidates[i] != &c && a.candidates[i].tried && o.lfWeight == key.weight &&
            o.lfItalic == key.italic && strcmp(o.lfFaceName, key.face) == 0)
            return c.record = a.candidates[i].record;
    }
    UNI_FONT own = {};
    const UNI_FONT* kept = installed_font_record(a.dc, c.font, &own);
    if (kept == &own) {
        a.owned[a.owned_count] = own;
        kept = &a.owned[a.owned_count++];
    }
    return c.record = kept;
}

bool in_table(const Assignment& a, uint32_t key) {
    for (uint32_t i = 0; i < a.count; ++i)
        if (a.keys[i] == key) return true;
    return false;
}

// The best installed font for a code point of a block with an OS/2 bit, or
// null.
Candidate* search(Assignment& a, uint32_t cp, uint32_t bit) {
    if (!a.enumerated) enumerate(a);
    Candidate* best = nullptr;
    uint32_t best_score = INT32_MAX;
    for (uint32_t i = 0; i < a.candidate_count; ++i) {
        Candidate& c = a.candidates[i];
        const UNI_FONT* r = record_of(a, c);
        uint32_t glyph;
        if (!r || in_table(a, r->key) || !(r->ranges[bit / 32] >> (bit % 32) & 1)) continue;
        if ((cp > 0xFFFF && r->format != 12) || !shows(*r, cp, &glyph)) continue;
        uint32_t score = fallback_score(a.base_font, c.font);
        if (score < best_score) {
            best = &c;
            best_score = score;
            if (!score) break;
        }
    }
    return best;
}

uint8_t register_font(Assignment& a, uint32_t key, const UNI_FONT* record, const LOGFONTA& font) {
    for (uint32_t i = 0; i < a.count; ++i)
        if (a.keys[i] == key) return uint8_t(i);
    if (a.count == kMaxFonts) return 0;
    a.keys[a.count] = key;
    a.records[a.count] = record;
    a.fonts[a.count] = font;
    return uint8_t(a.count++);
}

uint8_t choose(Assignment& a, uint32_t cp) {
    uint32_t glyph;
    if (shows(a.base, cp, &glyph)) return 0;
    for (uint32_t i = 1; i < a.count; ++i)
        if (a.keys[i] != a.base.key && shows(*a.records[i], cp, &glyph)) return uint8_t(i);
    int32_t row = block_row(cp);
    if (row < 0 || kBlocks[row].bit == kNoBit) return 0;
    Candidate* c = search(a, cp, kBlocks[row].bit);
    return c ? register_font(a, c->record->key, c->record, c->font) : 0;
}

}  // namespace

const UNI_FONT* installed_font_record(HDC dc, const LOGFONTA& font, UNI_FONT* own) {
    *own = UNI_FONT{};
    FaceKey key = face_key(font);
    if (const UNI_FONT* cached = cache_find(key)) return cached->map ? cached : nullptr;
    UNI_FONT record = {};
    // The candidate is made as enumerated, never through the face search: a
    // family whose name is empty or starts with a blank would start another
    // search from inside this one. An empty name cannot be asked for at all
    // (the platform would make its default face), so such a face has no
    // record.
    HFONT f = font.lfFaceName[0] ? CreateFontIndirectA(&font) : nullptr;
    if (f) {
        HGDIOBJ old = SelectObject(dc, f);
        if (UNI_LOADFONT(dc, &record)) record = UNI_FONT{};
        SelectObject(dc, old);
        DeleteObject(f);
    }
    // A face that cannot be loaded is remembered too, so it is not tried again.
    if (const UNI_FONT* kept = cache_add(key, record)) return kept->map ? kept : nullptr;
    if (!record.map) return nullptr;
    *own = record;
    return own;
}

uint32_t fallback_score(const LOGFONTA& b, const LOGFONTA& c) {
    auto pitch = [](const LOGFONTA& f) { return f.lfPitchAndFamily & 0x0F; };
    auto family = [](const LOGFONTA& f) { return f.lfPitchAndFamily & 0xF0; };
    auto odd_family = [&](const LOGFONTA& f) {
        uint32_t fam = family(f);
        return fam != FF_ROMAN && fam != FF_SWISS && fam != FF_MODERN;
    };
    uint32_t s = 0;
    if (b.lfCharSet != c.lfCharSet) s += 65000;
    if (pitch(b) == FIXED_PITCH && pitch(c) != pitch(b)) s += 15000;
    if (family(b) != FF_DONTCARE && family(c) != family(b)) s += family(c) == FF_DONTCARE ? 9000 : 8000;
    if (pitch(b) == VARIABLE_PITCH && pitch(c) != pitch(b)) s += 350;
    if (odd_family(b) != odd_family(c)) s += b.lfItalic != c.lfItalic ? 54 : 50;
    int32_t dw = b.lfWeight - c.lfWeight;
    s += 3 * uint32_t((dw < 0 ? -dw : dw) / 10);
    if (b.lfUnderline != c.lfUnderline) s += 3;
    if (b.lfStrikeOut != c.lfStrikeOut) s += 3;
    return s;
}

bool shows(const UNI_FONT& font, uint32_t cp, uint32_t* glyph) {
    return glyph_index(font, cp, glyph) == 0 && *glyph != 0;
}

uint32_t assign_fonts(HDC dc, const wchar_t* text, uint32_t units, uint8_t* numbers, LOGFONTA* fonts,
                      uint32_t* count) {
    memset(numbers, 0, units);
    *count = 0;
    auto* a = static_cast<Assignment*>(MEM_MALLOC(MEM_KIND_HEAP, HEAP_ZERO_MEMORY, sizeof(Assignment)));
    if (!a) return ERROR_NOT_ENOUGH_MEMORY;
    a->dc = dc;
    a->fonts = fonts;
    // Under a frame of its own, so that a fault in the platform's font code
    // still frees what the assignment holds.
    uint32_t result = vz::guarded([&] {
        uint32_t result = UNI_LOADFONT(dc, &a->base);
        if (!result && GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof(LOGFONTA), &a->base_font) != sizeof(LOGFONTA))
            result = VZ_E_PARAM;
        // The base font's runs are made again from its LOGFONTA: it names the
        // face the platform actually chose, so that an empty or unknown face name
        // is not resolved a second time, perhaps to another face.
        if (!result) {
            char face[LF_FACESIZE] = {};
            if (GetTextFaceA(dc, LF_FACESIZE, face) > 0 && face[0]) memcpy(a->base_font.lfFaceName, face, LF_FACESIZE);
        }
        if (!result) {
            // The text's own font is number 0 from the start, so that 0 always
            // means it, also for a text whose first character falls back and for
            // the fonts beyond a full table.
            register_font(*a, a->base.key, &a->base, a->base_font);
            const wchar_t* p = text;
            uint32_t left = units;
            for (;;) {
                const wchar_t* start = p;
                uint32_t cp = take_code_point(&p, &left);
                if (cp == kEnd || cp == 0) break;
                uint8_t n = choose(*a, cp);
                if (a->no_memory) {
                    result = ERROR_NOT_ENOUGH_MEMORY;
                    break;
                }
                memset(numbers + (start - text), n, size_t(p - start));
            }
            *count = a->count;
        }
        return result;
    });
    for (uint32_t i = 0; i < a->owned_count; ++i) MEM_MFREE(MEM_KIND_HEAP, a->owned[i].map);
    MEM_MFREE(MEM_KIND_HEAP, a->owned);
    MEM_MFREE(MEM_KIND_HEAP, a->candidates);
    MEM_MFREE(MEM_KIND_HEAP, a->base.map);
    MEM_MFREE(MEM_KIND_HEAP, a);
    return result;
}

void font_cache_start() {
    if (g_cache) return;
    g_cache = static_cast<FontCache*>(MEM_MALLOC(MEM_KIND_HEAP, HEAP_ZERO_MEMORY, sizeof(FontCache)));
}

void font_cache_stop() {
    FontCache* c = g_cache;
    if (!c) return;
    g_cache = nullptr;
    LONG n = c->reserved < LONG(kCacheFonts) ? c->reserved : LONG(kCacheFonts);
    for (LONG i = 0; i < n; ++i) MEM_MFREE(MEM_KIND_HEAP, c->fonts[i].record.map);
    MEM_MFREE(MEM_KIND_HEAP, c);
}

uint32_t font_cache_size() {
    FontCache* c = g_cache;
    if (!c) return 0;
    return c->reserved < LONG(kCacheFonts) ? uint32_t(c->reserved) : kCacheFonts;
}

}  // namespace vz::uni
