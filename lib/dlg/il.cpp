// Image lists and the shared image table: the library's toolbar, alpha and
// drive strips cut into fifty cells, and image lists made from descriptions
// or from the table's toolbar strip.
#include <vezare/dlg.h>
#include <vezare/lib.h>
#include <vezare/rsc.h>

#include "core/guard.h"

using vz::bad;
using vz::guarded;

namespace {

constexpr COLORREF kColourKey = RGB(255, 0, 255);

// One group of cells: its first cell, its number of cells, the strip it is
// cut from (the large one with DLG_IL_LARGE) and the flag that loads it.
struct Group {
    uint32_t first, count, flag;
    uint16_t strip, large_strip;
};
constexpr Group kGroups[] = {
    {0, 20, DLG_IL_TOOLBAR, 20002, 20003},
    {20, 20, DLG_IL_ALPHA, 20001, 20001},
    {40, 10, DLG_IL_DRIVES, 20000, 20000},
};

uint32_t common_init(uint32_t flags, IMG_CELL* table) {
    for (uint32_t i = 0; i < DLG_IL_COMMON_CELLS; ++i) table[i] = IMG_CELL{};
    const HMODULE module = LIB_GETHQEVRES();
    for (const Group& g : kGroups) {
        if (!(flags & g.flag)) continue;
        const uint16_t strip = (flags & DLG_IL_LARGE) ? g.large_strip : g.strip;
        HBITMAP bitmap = nullptr;
        if (uint32_t r = RSC_LOADALPHA(module, MAKEINTRESOURCEA(strip), 0, &bitmap)) return r;
        // The strips are one cell high: the cells are squares side by side.
        BITMAP bm = {};
        GetObjectW(bitmap, sizeof bm, &bm);
        const int32_t size = bm.bmHeight;
        for (uint32_t i = 0; i < g.count; ++i)
            table[g.first + i] = IMG_CELL{bitmap, int32_t(i) * size, 0, size, size};
    }
    return 0;
}

void common_uninit(IMG_CELL* table) {
    for (const Group& g : kGroups) {
        if (HBITMAP b = table[g.first].bitmap) DeleteObject(b);
        for (uint32_t i = 0; i < g.count; ++i) table[g.first + i].bitmap = nullptr;
    }
}

// The error of a failed image list call: the thread's last error, or the
// fallback when the system set none (a list that cannot be made wants
// memory, an image it does not take is a bad argument).
uint32_t failure(uint32_t fallback) {
    const DWORD e = GetLastError();
    return e ? e : fallback;
}

uint32_t create(const DLG_IL_DESC* desc, HIMAGELIST* out) {
    *out = nullptr;
    const uint32_t count = desc->count;
    if (desc->width <= 0 || desc->height <= 0) return VZ_E_PARAM;
    SetLastError(0);
    HIMAGELIST list = ImageList_Create(desc->width, desc->height, desc->flags, int(count), 0);
    if (!list) return failure(ERROR_NOT_ENOUGH_MEMORY);
    for (uint32_t i = 0; i < count; ++i) {
        const DLG_IL_IMAGE& image = desc->images[i];
        SetLastError(0);
        const int added = image.kind == DLG_IL_ICON
                              ? ImageList_ReplaceIcon(list, -1, static_cast<HICON>(image.handle))
                              : ImageList_AddMasked(list, static_cast<HBITMAP>(image.handle), kColourKey);
        // A list with an image missing would shift every later index: give
        // none rather than a wrong one.
        if (added < 0) {
            const uint32_t r = failure(VZ_E_PARAM);
            ImageList_Destroy(list);
            return r;
        }
    }
    *out = list;
    return 0;
}

uint32_t create_common(const IMG_CELL* table, HBITMAP extra, uint32_t extra_count, HIMAGELIST* out) {
    *out = nullptr;
    const IMG_CELL& first = table[0];
    if (!first.bitmap || first.width <= 0 || first.height <= 0) return VZ_E_PARAM;
    SetLastError(0);
    HIMAGELIST list = ImageList_Create(first.width, first.height, ILC_COLOR32 | ILC_MASK, int(extra_count + 20), 0);
    if (!list) return failure(ERROR_NOT_ENOUGH_MEMORY);
    const HBITMAP strips[] = {first.bitmap, extra};
    for (HBITMAP b : strips) {
        if (!b) continue;
        SetLastError(0);
        if (ImageList_AddMasked(list, b, kColourKey) < 0) {
            const uint32_t r = failure(VZ_E_PARAM);
            ImageList_Destroy(list);
            return r;
        }
    }
    *out = list;
    return 0;
}

}  // namespace

/* DLG_IL_COMMON_INIT: fills the shared image table from the library's strips.
 * Arguments: flags (DLG_IL_*), the table (DLG_IL_COMMON_CELLS cells).
 * Result: 0; 87 for a refused table; RSC_LOADALPHA's error (the groups
 *   loaded before stay in the table). The bitmaps are released with
 *   DLG_IL_COMMON_UNINIT. */
VZ_EXPORT uint32_t VZ_CALL DLG_IL_COMMON_INIT(uint32_t flags, IMG_CELL* table) {
    if (vz::bad_block(table, DLG_IL_COMMON_CELLS, sizeof(IMG_CELL))) return VZ_E_PARAM;
    return guarded([&] { return common_init(flags, table); });
}

/* DLG_IL_COMMON_UNINIT: deletes the table's three bitmaps.
 * Arguments: the table. A refused table is left alone. */
VZ_EXPORT void VZ_CALL DLG_IL_COMMON_UNINIT(IMG_CELL* table) {
    if (vz::bad_block(table, DLG_IL_COMMON_CELLS, sizeof(IMG_CELL))) return;
    guarded([&] { return common_uninit(table), 0u; });
}

/* DLG_IL_CREATE: an image list from a description.
 * Arguments: the description, out: the list (destroyed by the caller with
 *   DLG_IL_DESTROY).
 * Result: 0; 87 for a refused address or an image the list does not take;
 *   the system's error when the list cannot be made. */
VZ_EXPORT uint32_t VZ_CALL DLG_IL_CREATE(const DLG_IL_DESC* desc, HIMAGELIST* list) {
    if (vz::any_bad(desc, list)) return VZ_E_PARAM;
    return guarded([&] {
        return vz::bad_block(desc->images, desc->count, sizeof(DLG_IL_IMAGE)) ? VZ_E_PARAM : create(desc, list);
    });
}

/* DLG_IL_CREATECOMMON: an image list of the table's toolbar images.
 * Arguments: the table, an extra strip or 0, the number of extra images,
 *   out: the list (destroyed by the caller with DLG_IL_DESTROY).
 * Result: 0; 87 for a refused address or a table without toolbar cells; the
 *   system's error. */
VZ_EXPORT uint32_t VZ_CALL DLG_IL_CREATECOMMON(const IMG_CELL* table, HBITMAP extra, uint32_t extra_count,
                                               HIMAGELIST* list) {
    if (vz::any_bad(table, list)) return VZ_E_PARAM;
    return guarded([&] { return create_common(table, extra, extra_count, list); });
}

/* DLG_IL_DESTROY: destroys an image list. Result: ImageList_Destroy's. */
VZ_EXPORT uint32_t VZ_CALL DLG_IL_DESTROY(HIMAGELIST list) { return ImageList_Destroy(list) ? 1u : 0u; }
