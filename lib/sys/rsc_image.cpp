// Resources that become images or windows: icons, bitmaps, the library's
// compressed bitmaps and dialog templates with extra controls.
#include <vezare/img.h>
#include <vezare/mem.h>
#include <vezare/rsc.h>

#include "core/guard.h"
#include "img/img_int.h"
#include "rsc_int.h"

using vz::bad;
using vz::guarded;

namespace vz::rsc {

namespace {

inline uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t u32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

// A cursor over a template that refuses to move past its end.
struct Reader {
    const uint8_t* at;
    size_t size;
    size_t pos;

    bool skip(size_t n) {
        if (n > size - pos) return false;
        pos += n;
        return true;
    }
    bool align4() { return skip((4 - pos % 4) % 4); }
    bool word(uint16_t* w) {
        if (size - pos < 2) return false;
        *w = u16(at + pos);
        pos += 2;
        return true;
    }
    // A zero-terminated UTF-16 text.
    bool text() {
        uint16_t w;
        do
            if (!word(&w)) return false;
        while (w);
        return true;
    }
    // A name or an ordinal: 0xFFFF and a number, else a text.
    bool name() {
        if (size - pos >= 2 && u16(at + pos) == 0xFFFF) return skip(4);
        return text();
    }
};

constexpr uint32_t kExtendedMark = 0xFFFF0001;  // version 1, signature 0xFFFF

}  // namespace

bool dialog_fits(const uint8_t* dialog, size_t size) {
    Reader r = {dialog, size, 0};
    const bool extended = size >= 4 && u32(dialog) == kExtendedMark;
    // Header: version, signature, help id, extended style, style, count and
    // the rectangle; or style, extended style, count and the rectangle.
    const size_t header = extended ? 26 : 18;
    if (size < header) return false;
    const uint32_t style = u32(dialog + (extended ? 12 : 0));
    uint16_t count = u16(dialog + (extended ? 16 : 8));
    r.pos = header;
    if (!r.name() || !r.name() || !r.text()) return false;  // menu, class, caption
    if (style & DS_SETFONT) {
        // Point size (and weight, italic, character set), then the face.
        if (!r.skip(extended ? 6 : 2) || !r.text()) return false;
    }
    for (; count; --count) {
        // Help id, extended style, style, rectangle, 32-bit id; or style,
        // extended style, rectangle, 16-bit id. Then class, text and the
        // length of the creation data that follows.
        uint16_t extra;
        if (!r.align4() || !r.skip(extended ? 24 : 18) || !r.name() || !r.name() || !r.word(&extra) ||
            !r.skip(extra))
            return false;
    }
    return true;
}

bool icon_image_fits(const uint8_t* image, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && memcmp(image, kPng, 8) == 0) return true;  // the platform reads it with its size
    if (size < sizeof(BITMAPINFOHEADER)) return false;
    const uint32_t header = u32(image);
    const int32_t width = int32_t(u32(image + 4)), height = int32_t(u32(image + 8));
    const uint16_t bits = u16(image + 14);
    const uint32_t compression = u32(image + 16), used = u32(image + 32);
    if (header < sizeof(BITMAPINFOHEADER) || header > size || compression != BI_RGB) return false;
    if (width <= 0 || width > 1024 || height <= 0 || height > 2048 || height % 2) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    uint64_t colours = 0;
    if (bits <= 8) {
        if (used > (1u << bits)) return false;
        colours = used ? used : 1u << bits;
    }
    // The colour image and the mask, each half the stated height, rows padded to 32 bits.
    const uint64_t rows = uint64_t(height) / 2;
    const uint64_t xor_mask = (uint64_t(width) * bits + 31) / 32 * 4 * rows;
    const uint64_t and_mask = (uint64_t(width) + 31) / 32 * 4 * rows;
    return header + colours * 4 + xor_mask + and_mask <= size;
}

namespace {

// The group directory: reserved 0, type 1, the count, then 14-byte entries.
bool group_fits(const Data& g) {
    if (g.size < 6 || u16(g.at) != 0 || u16(g.at + 2) != 1) return false;
    const uint32_t count = u16(g.at + 4);
    return count > 0 && 6 + 14 * count <= g.size;
}

bool load_data(HMODULE module, HRSRC found, Data* data) {
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    data->at = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    data->size = found ? SizeofResource(module, found) : 0;
    return data->at != nullptr;
}

}  // namespace

uint32_t icon_choice(HMODULE module, const char* name, uint32_t width, uint32_t height) {
    Data group;
    if (!load_data(module, FindResourceA(module, name, MAKEINTRESOURCEA(14)), &group) || !group_fits(group))
        return 0;
    int id = LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group.at), TRUE, int(width), int(height),
                                         LR_DEFAULTCOLOR);
    return id > 0 ? uint32_t(id) : 0;
}

namespace {

HICON load_icon(HMODULE module, const char* name, uint32_t width, uint32_t height) {
    uint32_t id = icon_choice(module, name, width, height);
    Data image;
    if (!id || !load_data(module, FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3)), &image) ||
        !icon_image_fits(image.at, image.size))
        return nullptr;
    return CreateIconFromResourceEx(const_cast<BYTE*>(image.at), image.size, TRUE, 0x30000, int(width),
                                    int(height), LR_DEFAULTCOLOR);
}

void load_images(HMODULE module, RSC_IMAGE_ENTRY* list) {
    for (RSC_IMAGE_ENTRY* e = list; e->id; ++e) {
        HANDLE image = LoadImageA(module, MAKEINTRESOURCEA(e->id), e->type, e->width, e->height,
                                  e->flags & ~RSC_IMG_ALPHA);
        if (image && e->type == IMAGE_BITMAP && (e->flags & RSC_IMG_ALPHA)) {
            // The key: the first pixel's colour when the caller asked for a
            // transparent load, magenta otherwise.
            uint32_t key = (e->flags & LR_LOADTRANSPARENT) ? 0xFFFFFFFFu : 0xFF00FFu;
            if (HBITMAP made = IMG_CONVERTALPHA(static_cast<HBITMAP>(image), key)) {
                DeleteObject(image);
                image = made;
            }
        }
        *e->handle = image;
    }
}

void unload_images(RSC_IMAGE_ENTRY* list) {
    for (RSC_IMAGE_ENTRY* e = list; e->id; ++e) {
        HANDLE image = *e->handle;
        if (!image) continue;
        switch (e->type) {
        case IMAGE_ICON: DestroyIcon(static_cast<HICON>(image)); break;
        case IMAGE_CURSOR: DestroyCursor(static_cast<HCURSOR>(image)); break;
        default: DeleteObject(image); break;
        }
        *e->handle = nullptr;
    }
}

uint32_t load_alpha(HMODULE module, const char* name, uint32_t language, HBITMAP* bitmap) {
    Data data;
    if (!find(module, name, language, MAKEINTRESOURCEA(10), &data)) {
        uint32_t e = GetLastError();
        return e ? e : uint32_t(ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    uint32_t width, height;
    if (img::bmpc_header(data.at, data.size, &width, &height) || width == 0 || height == 0)
        return ERROR_INVALID_DATA;
    void* bits = nullptr;
    HBITMAP made = IMG_CREATEBMP32(int32_t(width), int32_t(height), &bits);
    if (!made) {
        uint32_t e = GetLastError();
        return e ? e : uint32_t(ERROR_NOT_ENOUGH_MEMORY);
    }
    // The decoding stops where the resource ends: a short one is invalid data.
    if (img::bmpc_decode(data.at + IMG_BMPC_HEADER, data.size - IMG_BMPC_HEADER, width * height,
                         static_cast<uint8_t*>(bits), nullptr)) {
        DeleteObject(made);
        return ERROR_INVALID_DATA;
    }
    *bitmap = made;
    return 0;
}

// The copy is handed out through made as soon as it exists, so that the
// caller can free it when reading the extra controls faults.
void load_dialog(HMODULE module, const char* name, uint32_t language, uint32_t count, const void* standard,
                 uint32_t standard_length, const void* extended, uint32_t extended_length, void** made) {
    Data t;
    if (!load_data(module, FindResourceExA(module, MAKEINTRESOURCEA(5), name, WORD(language)), &t)) return;
    if (count == 0) {
        void* copy = MEM_MALLOC(MEM_KIND_GLOBAL, GMEM_FIXED, t.size);
        if (copy) memcpy(copy, t.at, t.size);
        *made = copy;
        return;
    }
    const bool is_extended = t.size >= 4 && u32(t.at) == kExtendedMark;
    const void* controls = is_extended ? extended : standard;
    const uint32_t length = is_extended ? extended_length : standard_length;
    const size_t count_at = is_extended ? 16 : 8;
    if (!controls || bad(controls) || length == 0 || !dialog_fits(t.at, t.size)) return;
    if (count > 0xFFFF || u16(t.at + count_at) + count > 0xFFFF || length > 0xFFFFFFFFu - 4 - t.size) return;
    const uint32_t total = u16(t.at + count_at) + count;
    auto* copy = static_cast<uint8_t*>(MEM_MALLOC(MEM_KIND_GLOBAL, GMEM_FIXED, t.size + 4 + length));
    if (!copy) return;
    *made = copy;
    const uint32_t controls_at = (t.size + 3) & ~3u;
    memcpy(copy, t.at, t.size);
    memset(copy + t.size, 0, controls_at - t.size);
    memcpy(copy + controls_at, controls, length);
    copy[count_at] = uint8_t(total);
    copy[count_at + 1] = uint8_t(total >> 8);
}

}  // namespace

}  // namespace vz::rsc

namespace rsc = vz::rsc;

/* ---- icons and images ------------------------------------------------------------ */

/* RSC_LOAD_ICON: the best-fitting image of an icon group.
 * Arguments: module (0: the program), group name or id, wanted width and
 *   height (the image is made at that size).
 * Result: the icon, destroyed by the caller with DestroyIcon; 0 when the
 *   group or its image is missing or damaged. */
VZ_EXPORT HICON VZ_CALL RSC_LOAD_ICON(HMODULE module, const char* name, uint32_t width, uint32_t height) {
    return vz::guarded_ptr<HICON__>([&] { return rsc::load_icon(module, name, width, height); });
}

/* RSC_LOADIMG: loads the images of a list with LoadImageA.
 * Arguments: module, list (16-byte entries: id, type, width, height, flags,
 *   address of the handle; ends with id 0). The flag RSC_IMG_ALPHA is not
 *   passed on.
 * Result: 0; 87 for a refused list or handle address; the fault code. Each
 *   handle receives the image or 0; RSC_UNLOADIMG destroys them. */
VZ_EXPORT uint32_t VZ_CALL RSC_LOADIMG(HMODULE module, RSC_IMAGE_ENTRY* list) {
    if (bad(list)) return VZ_E_PARAM;
    return guarded([&] {
        for (RSC_IMAGE_ENTRY* e = list; e->id; ++e)
            if (bad(e->handle)) return VZ_E_PARAM;
        rsc::load_images(module, list);
        return VZ_OK;
    });
}

/* RSC_UNLOADIMG: destroys the images of a list and sets the handles to 0.
 * Arguments: the list of RSC_LOADIMG.
 * Result: 0; 87 for a refused list or handle address; the fault code. */
VZ_EXPORT uint32_t VZ_CALL RSC_UNLOADIMG(RSC_IMAGE_ENTRY* list) {
    if (bad(list)) return VZ_E_PARAM;
    return guarded([&] {
        for (RSC_IMAGE_ENTRY* e = list; e->id; ++e)
            if (bad(e->handle)) return VZ_E_PARAM;
        rsc::unload_images(list);
        return VZ_OK;
    });
}

/* RSC_LOADALPHA: a compressed bitmap RCDATA as a new 32-bit bitmap.
 * Arguments: module, name or id, language, out: the bitmap (0 on failure),
 *   which the caller deletes with DeleteObject.
 * Result: 0; 13 when the data does not start with "BM" and a size, or ends
 *   before its pixels do; the last error when the resource is missing or the
 *   bitmap cannot be made; 87 for a refused out; the fault code. */
VZ_EXPORT uint32_t VZ_CALL RSC_LOADALPHA(HMODULE module, const char* name, uint32_t language, HBITMAP* bitmap) {
    if (bad(bitmap)) return VZ_E_PARAM;
    if (uint32_t r = guarded([&] { *bitmap = nullptr; return 0u; })) return r;
    HBITMAP made = nullptr;
    uint32_t r = guarded([&] { return rsc::load_alpha(module, name, language, &made); });
    if (r == 0) *bitmap = made;
    return r;
}

/* RSC_LOADIMAGE: a picture file among the resources as a bitmap.
 * Arguments: module, RCDATA name or id, language, out: the bitmap (handed on
 *   to IMG_IMGTOHBMP, which checks it; the caller deletes the bitmap).
 * Result: IMG_IMGTOHBMP's result (6 when the imaging component is not
 *   loaded); the last error when the resource is missing or cannot be
 *   copied. */
VZ_EXPORT uint32_t VZ_CALL RSC_LOADIMAGE(HMODULE module, const char* name, uint32_t language, HBITMAP* bitmap) {
    HGLOBAL copy = nullptr;
    uint32_t size = 0;
    // The decoder reads a movable block; the copy is ours to free.
    if (!RSC_LOAD_RCDATA(module, name, &copy, &size, 1, language)) {
        uint32_t e = GetLastError();
        return e ? e : uint32_t(ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    uint32_t r = IMG_IMGTOHBMP(copy, bitmap);
    MEM_MFREE(MEM_KIND_GLOBAL, copy);
    return r;
}

/* RSC_LOADALPHA_TABLE: RSC_LOADALPHA for every entry of a list.
 * Arguments: module, language, list (ends with name 0); each pointer gets
 *   the bitmap or 0.
 * Result: 0; 87 for a refused list or entry address; the fault code. */
VZ_EXPORT uint32_t VZ_CALL RSC_LOADALPHA_TABLE(HMODULE module, uint32_t language, RSC_NAMED_ENTRY* list) {
    if (bad(list)) return VZ_E_PARAM;
    return guarded([&] {
        for (RSC_NAMED_ENTRY* e = list; e->name; ++e) {
            if (bad(e->out)) return VZ_E_PARAM;
            HBITMAP made = nullptr;
            *e->out = rsc::load_alpha(module, e->name, language, &made) ? nullptr : made;
        }
        return VZ_OK;
    });
}

/* RSC_UNLOADALPHA_TABLE: deletes the bitmaps of a list.
 * Arguments: the list; every bitmap that is not 0 is deleted and set to 0.
 * Result: 0; 87 for a refused list or entry address; the fault code. */
VZ_EXPORT uint32_t VZ_CALL RSC_UNLOADALPHA_TABLE(RSC_NAMED_ENTRY* list) {
    if (bad(list)) return VZ_E_PARAM;
    return guarded([&] {
        for (RSC_NAMED_ENTRY* e = list; e->name; ++e) {
            if (bad(e->out)) return VZ_E_PARAM;
            if (*e->out) DeleteObject(*e->out);
            *e->out = nullptr;
        }
        return VZ_OK;
    });
}

/* ---- dialog templates ---------------------------------------------------------- */

/* RSC_LOAD_DIALOG: a copy of a dialog template with extra controls behind it.
 * Arguments: module, name or id, language (exactly that one), number of
 *   extra controls, the controls in standard form and their length in bytes,
 *   the same in extended form. The form of the template picks the controls;
 *   with a count of 0 the controls are not read.
 * Result: fixed memory from MEM_MALLOC kind 1 (the caller frees it with
 *   MEM_MFREE(1, ...)): the template, then, from the next multiple of 4
 *   bytes, the controls, its control count raised by their number. 0 when
 *   missing, damaged, for a count that would pass 65535, for missing
 *   controls, on a failed allocation or a fault. */
VZ_EXPORT void* VZ_CALL RSC_LOAD_DIALOG(HMODULE module, const char* name, uint32_t language, uint32_t count,
                                        const void* standard, uint32_t standard_length, const void* extended,
                                        uint32_t extended_length) {
    void* copy = nullptr;
    uint32_t r = guarded([&] {
        rsc::load_dialog(module, name, language, count, standard, standard_length, extended, extended_length,
                         &copy);
        return 0u;
    });
    if (r) {
        MEM_MFREE(MEM_KIND_GLOBAL, copy);
        return nullptr;
    }
    return copy;
}
