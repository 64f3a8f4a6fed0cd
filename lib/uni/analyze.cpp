// Text analysis and output: a UTF-16 text is measured once into a
// text-information record and drawn from it as often as needed.
//
// Simple text (no complex script, every character shown by the text's font)
// is measured and drawn by GDI directly. Other text is cut into runs of one
// font each (fallback fonts for the characters the font lacks), itemised,
// shaped and placed by the script engine, ordered for bidirectional display
// and kept, with every array, in one block that the record owns. The engine
// is optional: loaded at start-up when present, and without it every text
// takes the simple path.
//
// The caller's text is copied before any work starts, so that an unreadable
// text faults in the copy alone and never inside GDI or the engine.
#include <string.h>
#include <vezare/lib.h>
#include <vezare/mem.h>

#include "core/dynload.h"
#include "core/guard.h"
#include "uni/uni_int.h"

namespace vz::uni {

namespace {

// The script engine's entry points, filled by UNI_INIT in this order; module
// is non-null exactly when all were found. Written only at start-up and
// shut-down.
struct Engine {
    HMODULE module;
    decltype(&ScriptGetProperties) get_properties;
    decltype(&ScriptItemize) itemize;
    decltype(&ScriptShape) shape;
    decltype(&ScriptPlace) place;
    decltype(&ScriptCacheGetHeight) cache_height;
    decltype(&ScriptFreeCache) free_cache;
    decltype(&ScriptLayout) layout;
    decltype(&ScriptTextOut) text_out;
};
Engine g_engine;

// Glyph slots beyond the capacity. The engine is given all of them as its
// room, and a text whose glyphs exceed the capacity is refused as too long
// afterwards: some engines (Wine's) size their own buffers by the room and
// then shape an item into more glyphs than it (a few per character at most),
// reporting success; with a room of a few glyphs per unit such an engine
// never writes past it.
constexpr uint32_t kGlyphSlack = 3 * UNI_MAX_GLYPHS;
constexpr uint32_t kGlyphSlots = UNI_MAX_GLYPHS + kGlyphSlack;

// The work area of one analysis, sized by its capacities.
struct Work {
    uint8_t numbers[UNI_MAX_UNITS];
    LOGFONTA fonts[kMaxFonts];
    UNI_RUN runs[UNI_MAX_RUNS];
    uint32_t run_first[UNI_MAX_RUNS];  // first unit of each run
    uint32_t run_units[UNI_MAX_RUNS];
    SCRIPT_ITEM items[UNI_MAX_ITEMS + 1];  // the engine writes an end item after the last
    WORD glyphs[kGlyphSlots];
    int advances[kGlyphSlots];
    GOFFSET offsets[kGlyphSlots];
    SCRIPT_VISATTR attributes[kGlyphSlots];
    WORD clusters[UNI_MAX_UNITS];
    BYTE unit_levels[UNI_MAX_UNITS];  // bidirectional level of each unit in the whole text
    BYTE levels[UNI_MAX_RUNS];
    int visual[UNI_MAX_RUNS];
    // One run's items: where each one's glyphs start and how many it has, its
    // level and the visual order; the run's glyphs while they are reordered.
    uint32_t item_glyph_start[UNI_MAX_UNITS];
    uint32_t item_glyph_count[UNI_MAX_UNITS];
    BYTE item_levels[UNI_MAX_UNITS];
    int item_visual[UNI_MAX_UNITS];
    WORD glyph_copy[UNI_MAX_GLYPHS];
    int advance_copy[UNI_MAX_GLYPHS];
    GOFFSET offset_copy[UNI_MAX_GLYPHS];
};

// Everything an analysis holds, released after it whatever happened in it.
struct Held {
    LIB_DCTX dctx;
    Work* work;
    wchar_t* text;  // the copy of the caller's text
    SCRIPT_ITEM* items;  // the items of a text too long for the work area's
    UNI_FONT base;
    HFONT run_font;
    HGDIOBJ run_old;
    SCRIPT_CACHE cache;
};

void release(Held& h, const Engine& e) {
    if (h.run_font) {
        SelectObject(h.dctx.dc, h.run_old);
        DeleteObject(h.run_font);
    }
    if (h.cache && e.free_cache) e.free_cache(&h.cache);
    if (h.dctx.dc) LIB_DCTX_RELEASE(&h.dctx);
    MEM_MFREE(MEM_KIND_HEAP, h.base.map);
    MEM_MFREE(MEM_KIND_HEAP, h.items);
    MEM_MFREE(MEM_KIND_HEAP, h.text);
    MEM_MFREE(MEM_KIND_HEAP, h.work);
}

uint32_t last_error_or(uint32_t fallback) {
    DWORD e = GetLastError();
    return e ? e : fallback;
}

// Whether the text needs the engine: a complex script, or a character that
// the font does not show.
uint32_t needs_shaping(const Engine& e, Held& h, uint32_t length, bool* shaped) {
    const SCRIPT_PROPERTIES** props = nullptr;
    int scripts = 0;
    HRESULT hr = e.get_properties(&props, &scripts);
    if (FAILED(hr)) return uint32_t(hr);
    // The work area's items suffice for most texts; a longer one is itemised
    // again with room for an item per unit, the most there can be, so that a
    // long plain text can still take the simple path.
    SCRIPT_ITEM* list = h.work->items;
    int items = 0;
    hr = e.itemize(h.text, int(length), int(UNI_MAX_ITEMS), nullptr, nullptr, list, &items);
    if (hr == E_OUTOFMEMORY) {
        h.items = static_cast<SCRIPT_ITEM*>(MEM_MALLOC(MEM_KIND_HEAP, 0, (size_t(length) + 2) * sizeof(SCRIPT_ITEM)));
        if (!h.items) return ERROR_NOT_ENOUGH_MEMORY;
        list = h.items;
        hr = e.itemize(h.text, int(length), int(length) + 1, nullptr, nullptr, list, &items);
    }
    if (FAILED(hr)) return uint32_t(hr);
    for (int i = 0; i < items; ++i) {
        WORD script = list[i].a.eScript;
        if (script < scripts && props[script]->fComplex) {
            *shaped = true;
            return 0;
        }
    }
    if (uint32_t r = UNI_LOADFONT(h.dctx.dc, &h.base)) return r;
    const wchar_t* p = h.text;
    uint32_t left = length;
    for (uint32_t cp; (cp = next_code_point(&p, &left)) != 0;) {
        uint32_t glyph;
        if (!shows(h.base, cp, &glyph)) {
            *shaped = true;
            return 0;
        }
    }
    *shaped = false;
    return 0;
}

// The engine's answer to a shaping call: an item that needs more glyphs than
// the room left makes the text too long for one analysis.
uint32_t shaping_error(HRESULT hr) { return hr == E_OUTOFMEMORY ? ERROR_INSUFFICIENT_BUFFER : uint32_t(hr); }

// Lays the glyphs of a run's items out in visual order: each item's glyphs
// are in visual order already, but the items follow each other logically, so
// that the words of a right-to-left run would read backwards.
uint32_t order_items(const Engine& e, Work& w, uint32_t first_glyph, uint32_t glyph_end, int count) {
    bool right_to_left = false;
    for (int k = 0; k < count; ++k) right_to_left = right_to_left || (w.item_levels[k] & 1);
    if (count < 2 || !right_to_left) return 0;
    HRESULT hr = e.layout(count, w.item_levels, w.item_visual, nullptr);
    if (FAILED(hr)) return uint32_t(hr);
    const uint32_t n = glyph_end - first_glyph;
    memcpy(w.glyph_copy, w.glyphs + first_glyph, 2 * n);
    memcpy(w.advance_copy, w.advances + first_glyph, 4 * n);
    memcpy(w.offset_copy, w.offsets + first_glyph, 8 * n);
    uint32_t at = first_glyph;
    for (int v = 0; v < count; ++v) {
        uint32_t k = uint32_t(w.item_visual[v]);
        if (k >= uint32_t(count)) return VZ_E_PARAM;
        uint32_t from = w.item_glyph_start[k] - first_glyph, made = w.item_glyph_count[k];
        memcpy(w.glyphs + at, w.glyph_copy + from, 2 * made);
        memcpy(w.advances + at, w.advance_copy + from, 4 * made);
        memcpy(w.offsets + at, w.offset_copy + from, 8 * made);
        at += made;
    }
    return 0;
}

// Shapes one run into the work area at the array positions *items and
// *glyphs, which move on.
uint32_t shape_run(const Engine& e, Held& h, uint32_t r, uint32_t* items, uint32_t* glyphs, UNI_TEXTINFO* rec) {
    Work& w = *h.work;
    UNI_RUN& run = w.runs[r];
    // Made as recorded, without a face search: the record names the face the
    // platform chose for the text's font, or an installed face.
    h.run_font = CreateFontIndirectA(&w.fonts[run.font]);
    if (!h.run_font) return last_error_or(ERROR_NOT_ENOUGH_MEMORY);
    h.run_old = SelectObject(h.dctx.dc, h.run_font);
    const uint32_t first_glyph = *glyphs;
    run.glyph_start = 2 * *glyphs;
    run.advance_start = 4 * *glyphs;
    run.offset_start = 8 * *glyphs;
    run.item_start = 8 * *items;

    const wchar_t* text = h.text + w.run_first[r];
    SCRIPT_CONTROL control = {};
    SCRIPT_STATE state = {};
    state.fCharShape = 1;
    state.fDisplayZWG = 1;
    // The run is itemised at the level it has in the whole text, so that its
    // neutral characters (spaces, punctuation) take the direction they have
    // there.
    state.uBidiLevel = w.levels[r];
    int count = 0;
    HRESULT hr = e.itemize(text, int(w.run_units[r]), int(UNI_MAX_ITEMS - *items), &control, &state,
                           w.items + *items, &count);
    if (FAILED(hr)) return shaping_error(hr);
    if (count < 0 || uint32_t(count) > w.run_units[r]) return ERROR_INSUFFICIENT_BUFFER;
    for (int k = 0; k < count; ++k) {
        SCRIPT_ITEM& item = w.items[*items + k];
        int first = item.iCharPos, units = w.items[*items + k + 1].iCharPos - first;
        if (first < 0 || units <= 0 || uint32_t(first + units) > w.run_units[r]) return VZ_E_PARAM;
        const uint32_t at = *glyphs, room = kGlyphSlots - at;
        int made = 0;
        auto shape = [&] {
            made = 0;
            return e.shape(h.dctx.dc, &h.cache, text + first, units, int(room), &item.a, w.glyphs + at, w.clusters,
                           w.attributes + at, &made);
        };
        hr = shape();
        // No installed font has the script: its characters are shaped as
        // plain glyphs (the font's missing-glyph shapes) rather than losing
        // the whole text.
        if (hr == USP_E_SCRIPT_NOT_IN_FONT) {
            item.a.eScript = SCRIPT_UNDEFINED;
            hr = shape();
        }
        if (FAILED(hr)) return shaping_error(hr);
        // A count beyond the room given is never used, nor one beyond the
        // capacity: the text is too long.
        if (made < 0 || uint32_t(made) > room || uint32_t(made) > UNI_MAX_GLYPHS - at)
            return ERROR_INSUFFICIENT_BUFFER;
        ABC abc;
        hr = e.place(h.dctx.dc, &h.cache, w.glyphs + at, made, w.attributes + at, &item.a, w.advances + at,
                     w.offsets + at, &abc);
        if (FAILED(hr)) return uint32_t(hr);
        int width = abc.abcA + int(abc.abcB) + abc.abcC;
        rec->width += width;
        run.width += width;
        w.item_glyph_start[k] = at;
        w.item_glyph_count[k] = uint32_t(made);
        w.item_levels[k] = BYTE(item.a.s.uBidiLevel);
        *glyphs += uint32_t(made);
    }
    if (uint32_t result = order_items(e, w, first_glyph, *glyphs, count)) return result;
    run.glyph_count = *glyphs - first_glyph;
    run.item_count = uint32_t(count);
    *items += uint32_t(count);

    long height = 0;
    hr = e.cache_height(nullptr, &h.cache, &height);
    if (FAILED(hr)) return uint32_t(hr);
    if (height > rec->height) rec->height = height;
    SelectObject(h.dctx.dc, h.run_old);
    DeleteObject(h.run_font);
    h.run_font = nullptr;
    e.free_cache(&h.cache);
    h.cache = nullptr;
    return 0;
}

uint32_t shape_text(const Engine& e, Held& h, uint32_t length, UNI_TEXTINFO* rec) {
    if (length > UNI_MAX_UNITS) return ERROR_INSUFFICIENT_BUFFER;
    Work& w = *h.work;
    rec->shaped = 1;
    uint32_t font_count = 0;
    if (uint32_t r = assign_fonts(h.dctx.dc, h.text, length, w.numbers, w.fonts, &font_count)) return r;

    // The bidirectional level of every unit, from the items of the whole text.
    // A control and a state of defaults rather than none: some engines run the
    // bidirectional algorithm only when both are given.
    SCRIPT_CONTROL control = {};
    SCRIPT_STATE state = {};
    int whole = 0;
    HRESULT hr = e.itemize(h.text, int(length), int(UNI_MAX_ITEMS), &control, &state, w.items, &whole);
    if (FAILED(hr)) return uint32_t(hr);
    for (int k = 0; k < whole; ++k)
        for (int u = w.items[k].iCharPos; u < w.items[k + 1].iCharPos && u < int(length); ++u)
            w.unit_levels[u] = BYTE(w.items[k].a.s.uBidiLevel);

    // Runs: each stretch of units with one font number and one level, in
    // logical order. Cutting at level changes too keeps every run in one
    // direction, so that ordering the runs by level orders the whole text
    // (words of a right-to-left text set in two fonts included). A run's
    // level is the one it was cut at: it is itemised at that level, and the
    // runs are ordered by it.
    uint32_t runs = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (i == 0 || w.numbers[i] != w.numbers[i - 1] || w.unit_levels[i] != w.unit_levels[i - 1]) {
            w.runs[runs].font = w.numbers[i];
            w.levels[runs] = w.unit_levels[i];
            w.run_first[runs++] = i;
        }
        ++w.run_units[runs - 1];
    }
    uint32_t items = 0, glyphs = 0;
    for (uint32_t r = 0; r < runs; ++r)
        if (uint32_t result = shape_run(e, h, r, &items, &glyphs, rec)) return result;

    hr = e.layout(int(runs), w.levels, w.visual, nullptr);
    if (FAILED(hr)) return uint32_t(hr);

    // One block: fonts, runs, items, advances, visual order, offsets, glyphs.
    const uint32_t fonts_size = 60 * font_count, runs_size = 32 * runs, items_size = 8 * items;
    const uint32_t size = fonts_size + 36 * runs + items_size + 14 * glyphs;
    static_assert(sizeof(LOGFONTA) == 60 && sizeof(UNI_RUN) == 32 && sizeof(SCRIPT_ITEM) == 8 &&
                      sizeof(GOFFSET) == 8,
                  "block layout");
    auto* block = static_cast<uint8_t*>(MEM_MALLOC(MEM_KIND_HEAP, 0, size));
    if (!block) return ERROR_NOT_ENOUGH_MEMORY;
    uint8_t* p = block;
    auto put = [&p](const void* src, uint32_t bytes) {
        uint8_t* at = p;
        memcpy(at, src, bytes);
        p += bytes;
        return at;
    };
    put(w.fonts, fonts_size);
    rec->runs = reinterpret_cast<UNI_RUN*>(put(w.runs, runs_size));
    rec->items = reinterpret_cast<SCRIPT_ITEM*>(put(w.items, items_size));
    rec->advances = reinterpret_cast<int*>(put(w.advances, 4 * glyphs));
    rec->visual = reinterpret_cast<uint32_t*>(put(w.visual, 4 * runs));
    rec->offsets = reinterpret_cast<GOFFSET*>(put(w.offsets, 8 * glyphs));
    rec->glyphs = reinterpret_cast<WORD*>(put(w.glyphs, 2 * glyphs));
    rec->block = block;
    rec->run_count = runs;
    return 0;
}

// The analysis proper, on the copy of the text; rec is the library's own.
uint32_t analyze(const Engine& e, Held& h, bool force, HFONT font, const wchar_t* caller_text, uint32_t length,
                 UNI_TEXTINFO* rec) {
    if (LIB_DCTX_ALLOC(nullptr, &h.dctx)) return last_error_or(VZ_E_PARAM);
    SelectObject(h.dctx.dc, font);
    h.work = static_cast<Work*>(MEM_MALLOC(MEM_KIND_HEAP, HEAP_ZERO_MEMORY, sizeof(Work)));
    if (!h.work) return ERROR_NOT_ENOUGH_MEMORY;

    bool shaped = false;
    if (!e.module || length == 0) shaped = false;
    else if (force) shaped = true;
    else if (uint32_t r = needs_shaping(e, h, length, &shaped)) return r;
    if (shaped) return shape_text(e, h, length, rec);

    SIZE extent;
    if (!GetTextExtentPoint32W(h.dctx.dc, h.text, int(length), &extent)) return last_error_or(VZ_E_PARAM);
    rec->width = extent.cx;
    rec->height = extent.cy;
    rec->text = caller_text;
    rec->length = length;
    rec->font = font;
    return 0;
}

}  // namespace

void start() {
    font_cache_start();
    UNI_INIT();
}

void stop() {
    UNI_UNINIT();
    font_cache_stop();
}

}  // namespace vz::uni

using namespace vz::uni;

/* UNI_INIT: loads the script engine when the component flags name it.
 * Result: the engine module; 0 when the flags lack it (also before the
 *   library's start-up), it cannot be loaded or one of its eight entry points
 *   is missing (the module is then released again). A second call returns
 *   the module already loaded. */
VZ_EXPORT HMODULE VZ_CALL UNI_INIT(void) {
    if (g_engine.module) return g_engine.module;
    g_engine = Engine{};
    if (!(LIB_GETCOMPONENTS() & LIB_COMPONENT_USP10)) return nullptr;
    HMODULE m = LoadLibraryA("USP10.DLL");
    if (!m) return nullptr;
    Engine e = {};
    e.get_properties = vz::proc_as<decltype(e.get_properties)>(m, "ScriptGetProperties");
    e.itemize = vz::proc_as<decltype(e.itemize)>(m, "ScriptItemize");
    e.shape = vz::proc_as<decltype(e.shape)>(m, "ScriptShape");
    e.place = vz::proc_as<decltype(e.place)>(m, "ScriptPlace");
    e.cache_height = vz::proc_as<decltype(e.cache_height)>(m, "ScriptCacheGetHeight");
    e.free_cache = vz::proc_as<decltype(e.free_cache)>(m, "ScriptFreeCache");
    e.layout = vz::proc_as<decltype(e.layout)>(m, "ScriptLayout");
    e.text_out = vz::proc_as<decltype(e.text_out)>(m, "ScriptTextOut");
    if (!e.get_properties || !e.itemize || !e.shape || !e.place || !e.cache_height || !e.free_cache ||
        !e.layout || !e.text_out) {
        FreeLibrary(m);
        return nullptr;
    }
    e.module = m;
    g_engine = e;
    return m;
}

/* UNI_UNINIT: frees the script engine and forgets its entry points; later
 *   analyses take the simple path. */
VZ_EXPORT void VZ_CALL UNI_UNINIT(void) {
    HMODULE m = g_engine.module;
    g_engine = Engine{};
    if (m) FreeLibrary(m);
}

/* UNI_ANALYZETEXT: measures a UTF-16 text in a font into a text-information
 *   record.
 * Arguments: force shaping (non-zero: the engine's path whenever the engine
 *   is loaded), the font, the text, its length in units, the record (size
 *   field UNI_TEXTINFO_SIZE).
 * Result: 0; 87 for a refused address, a size field other than 60, a handle
 *   that is no font, length 0 or a length beyond 0x3FFFFFFF; 122 for a text
 *   that needs shaping and is longer than UNI_MAX_UNITS units or shapes to
 *   more than UNI_MAX_GLYPHS glyphs; 8 when memory runs out; the engine's
 *   result or the platform's error otherwise (the record is then left
 *   cleared); the fault code for an unreadable text or record, or for a
 *   fault in the platform's font or shaping code.
 * Runs are cut where the font or the bidirectional level changes; the
 *   first font record carries the face selected for the caller's font.
 * A high surrogate at the end of the text is left out (a simple record's
 *   length does not count it). A simple record refers to the caller's text
 *   and font; a shaped one owns a block that UNI_RELEASE_TEXTINFO frees. A
 *   record that holds a block must be released before it is analysed again. */
VZ_EXPORT uint32_t VZ_CALL UNI_ANALYZETEXT(uint32_t force_shaping, HFONT font, const wchar_t* text, uint32_t length,
                                           UNI_TEXTINFO* info) {
    static_assert(sizeof(UNI_TEXTINFO) == UNI_TEXTINFO_SIZE && sizeof(UNI_RUN) == 32, "record layouts");
    if (vz::any_bad(info, text)) return VZ_E_PARAM;
    uint32_t size = 0;
    if (uint32_t r = vz::guarded([&] { return (size = info->size), 0u; })) return r;
    if (size != UNI_TEXTINFO_SIZE || !font || length == 0 || length > 0x3FFFFFFFu) return VZ_E_PARAM;
    if (GetObjectType(font) != OBJ_FONT) return VZ_E_PARAM;
    UNI_TEXTINFO rec = {};
    rec.size = UNI_TEXTINFO_SIZE;
    if (uint32_t r = vz::guarded([&] { return (*info = rec), 0u; })) return r;

    const Engine e = g_engine;
    Held h = {};
    h.text = static_cast<wchar_t*>(MEM_MALLOC(MEM_KIND_HEAP, 0, 2 * length));
    if (!h.text) return ERROR_NOT_ENOUGH_MEMORY;
    uint32_t result = vz::guarded([&] { return memcpy(h.text, text, 2 * size_t(length)), 0u; });
    // A high surrogate at the end pairs with nothing: the text is analysed,
    // measured and drawn without it.
    if (!result && h.text[length - 1] >= 0xD800 && h.text[length - 1] <= 0xDBFF) --length;
    // The whole analysis runs under the frame: a fault in the platform's font
    // or shaping code (a damaged font) ends it with the fault code, and what
    // it held is released all the same.
    if (!result) result = vz::guarded([&] { return analyze(e, h, force_shaping != 0, font, text, length, &rec); });
    release(h, e);
    if (!result) result = vz::guarded([&] { return (*info = rec), 0u; });
    if (result) MEM_MFREE(MEM_KIND_HEAP, rec.block);
    return result;
}

namespace {

// Draws the runs of a shaped record left to right from (x, y), with the text
// alignment of the context set to left (its vertical part kept).
uint32_t draw_runs(const Engine& e, HDC dc, int32_t x, int32_t y, uint32_t options, const RECT* clip,
                   const UNI_TEXTINFO& r, HGDIOBJ remembered, HFONT* font, SCRIPT_CACHE* cache) {
    const auto* fonts = static_cast<const LOGFONTA*>(r.block);
    int32_t at = x;
    for (uint32_t i = 0; i < r.run_count; ++i) {
        if (r.visual[i] >= r.run_count) return uint32_t(VZ_E_PARAM);
        const UNI_RUN& run = r.runs[r.visual[i]];
        // Made as recorded, without a face search (see shape_run).
        *font = CreateFontIndirectA(&fonts[run.font]);
        if (!*font) return last_error_or(ERROR_NOT_ENOUGH_MEMORY);
        SelectObject(dc, *font);
        // The cache is filled from the font before drawing: some engines
        // take the glyphs for characters when drawing through an empty
        // cache.
        long height;
        HRESULT hr = e.cache_height(dc, cache, &height);
        if (SUCCEEDED(hr))
            hr = e.text_out(dc, cache, at, y, options | ETO_GLYPH_INDEX, clip, &r.items[run.item_start / 8].a,
                            nullptr, 0, r.glyphs + run.glyph_start / 2, int(run.glyph_count),
                            r.advances + run.advance_start / 4, nullptr, r.offsets + run.offset_start / 8);
        e.free_cache(cache);
        *cache = nullptr;
        SelectObject(dc, remembered);
        DeleteObject(*font);
        *font = nullptr;
        if (FAILED(hr)) return uint32_t(hr);
        at += run.width;
    }
    return 0;
}

}  // namespace

/* UNI_TEXTOUT: draws a text-information record.
 * Arguments: the device context, the reference point (x, y), ExtTextOut
 *   options, a clipping rectangle or 0, the record.
 * Result: 0; 87 for a null context, a refused address, a size field other
 *   than 60, or a shaped record without runs (also a released one); 6 when
 *   the record's font is gone or a shaped record meets a library without
 *   engine; the first engine or platform error; the fault code of an
 *   unreadable record or text.
 * A shaped record is placed as one text by its width and the context's text
 *   alignment (left, right or centre at x; with TA_UPDATECP at the current
 *   position, which moves as for ExtTextOut); its runs are drawn left to
 *   right in visual order, each with a font made from its LOGFONTA, and the
 *   context's font and alignment are set back. With ETO_OPAQUE and a
 *   rectangle, the rectangle is filled once before the runs are drawn. */
VZ_EXPORT uint32_t VZ_CALL UNI_TEXTOUT(HDC dc, int32_t x, int32_t y, uint32_t options, const RECT* clip,
                                       const UNI_TEXTINFO* info) {
    if (!dc || vz::bad(info) || (clip && vz::bad(clip))) return VZ_E_PARAM;
    UNI_TEXTINFO r;
    if (uint32_t fault = vz::guarded([&] { return (r = *info), 0u; })) return fault;
    if (r.size != UNI_TEXTINFO_SIZE) return VZ_E_PARAM;
    if (!r.shaped) {
        HGDIOBJ old = SelectObject(dc, r.font);
        if (!old) return VZ_E_HANDLE;
        uint32_t result = vz::guarded([&] {
            SetLastError(0);
            return ExtTextOutW(dc, x, y, options, clip, r.text, r.length, nullptr) ? 0u : last_error_or(VZ_E_PARAM);
        });
        SelectObject(dc, old);
        return result;
    }
    if (!r.runs || !r.run_count || !r.visual || !r.block) return VZ_E_PARAM;
    const Engine e = g_engine;
    if (!e.module) return VZ_E_HANDLE;
    RECT area = {};
    if (clip)
        if (uint32_t fault = vz::guarded([&] { return (area = *clip), 0u; })) return fault;
    HGDIOBJ remembered = GetCurrentObject(dc, OBJ_FONT);
    const UINT align = GetTextAlign(dc);
    if (align == GDI_ERROR) return VZ_E_HANDLE;
    // Every run is drawn from its left edge; the whole text is placed by its
    // width as the context's alignment asks.
    POINT at = {x, y};
    if (align & TA_UPDATECP) GetCurrentPositionEx(dc, &at);
    int32_t left = at.x;
    if ((align & TA_CENTER) == TA_CENTER) left -= r.width / 2;
    else if (align & TA_RIGHT) left -= r.width;
    SetTextAlign(dc, align & ~(TA_UPDATECP | TA_CENTER | TA_RIGHT));
    // One fill for the whole text: each run's own would erase the runs
    // drawn before it.
    uint32_t result = 0;
    if ((options & ETO_OPAQUE) && clip && !ExtTextOutW(dc, left, at.y, ETO_OPAQUE, &area, nullptr, 0, nullptr))
        result = last_error_or(VZ_E_PARAM);
    HFONT font = nullptr;
    SCRIPT_CACHE cache = nullptr;
    if (!result)
        result = vz::guarded([&] {
            return draw_runs(e, dc, left, at.y, options & ~ETO_OPAQUE, clip ? &area : nullptr, r, remembered, &font,
                             &cache);
        });
    // After a fault in the loop: what it held.
    if (cache) e.free_cache(&cache);
    if (font) {
        SelectObject(dc, remembered);
        DeleteObject(font);
    }
    SetTextAlign(dc, align);
    // The current position moves as ExtTextOut moves it: past the text drawn
    // from the left, to its left edge when drawn from the right, not at all
    // when centred.
    if (!result && (align & TA_UPDATECP) && (align & TA_CENTER) != TA_CENTER)
        MoveToEx(dc, align & TA_RIGHT ? at.x - r.width : at.x + r.width, at.y, nullptr);
    return result;
}

/* UNI_RELEASE_TEXTINFO: frees the block of a shaped record.
 * Arguments: the record. A record with size field 60 and the shaped field
 *   set has its block taken out (the field becomes 0 atomically), freed, and
 *   its array fields cleared; anything else, a refused or unreadable address
 *   included, is left alone. Releasing twice is harmless. */
VZ_EXPORT void VZ_CALL UNI_RELEASE_TEXTINFO(UNI_TEXTINFO* info) {
    if (vz::bad(info)) return;
    void* block = nullptr;
    vz::guarded([&] {
        if (info->size != UNI_TEXTINFO_SIZE || !info->shaped) return 0u;
        block = InterlockedExchangePointer(&info->block, nullptr);
        info->runs = nullptr;
        info->items = nullptr;
        info->glyphs = nullptr;
        info->advances = nullptr;
        info->visual = nullptr;
        info->offsets = nullptr;
        return 0u;
    });
    MEM_MFREE(MEM_KIND_HEAP, block);
}
