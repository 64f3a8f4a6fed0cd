// Picture decoding and filter lists through the system's imaging component
// (GDI+), loaded once at start-up and started and stopped around every call.
#include <vezare/img.h>
#include <objbase.h>

#include "core/dynload.h"
#include "core/guard.h"
#include "img_int.h"

using vz::bad;
using vz::guarded;

namespace {

// The component's flat interface, as much of it as the library uses.
struct GpBitmap;
struct StartupInput {
    uint32_t version;         // 1
    void*    debug_callback;  // none
    BOOL     suppress_background_thread;
    BOOL     suppress_external_codecs;
};
struct CodecInfo {
    CLSID          clsid;
    GUID           format;
    const wchar_t* codec_name;
    const wchar_t* dll_name;
    const wchar_t* description;
    const wchar_t* extensions;
    const wchar_t* mime_type;
    DWORD          flags, version, sig_count, sig_size;
    const BYTE*    sig_pattern;
    const BYTE*    sig_mask;
};
static_assert(sizeof(CodecInfo) == 76, "codec record of the imaging component");

using Startup = int(WINAPI*)(ULONG_PTR*, const StartupInput*, void*);
using Shutdown = void(WINAPI*)(ULONG_PTR);
using FromStream = int(WINAPI*)(IStream*, GpBitmap**);
using ToHbitmap = int(WINAPI*)(GpBitmap*, HBITMAP*, uint32_t);
using Dispose = int(WINAPI*)(GpBitmap*);
using FromFile = int(WINAPI*)(const wchar_t*, GpBitmap**);
using CodecsSize = int(WINAPI*)(UINT*, UINT*);
using Codecs = int(WINAPI*)(UINT, UINT, CodecInfo*);

// Process-wide: written by IMG_INIT and IMG_UNINIT at start-up and shut-down,
// only read in between. Zero-initialised: no start-up code.
struct Gdip {
    HMODULE    module;
    Startup    startup;
    Shutdown   shutdown;
    FromStream from_stream;
    ToHbitmap  to_hbitmap;
    Dispose    dispose;
    FromFile   from_file;
    CodecsSize decoders_size;
    Codecs     decoders;
    CodecsSize encoders_size;
    Codecs     encoders;
};
Gdip g_gdip;
uint32_t g_mmx;  // the processor has MMX (kept for the pixel effects)

// The component started for the length of one call.
class Session {
public:
    Session() {
        StartupInput in = {1, nullptr, FALSE, FALSE};
        status_ = g_gdip.startup(&token_, &in, nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        if (status_ == 0) g_gdip.shutdown(token_);
    }
    uint32_t status() const { return uint32_t(status_); }

private:
    ULONG_PTR token_ = 0;
    int status_;
};

// A decoded picture as a bitmap with background 0 (transparent black), so
// the picture's own alpha is kept; the GDI+ bitmap is disposed of.
uint32_t to_bitmap(GpBitmap* gp, HBITMAP* out) {
    HBITMAP bmp = nullptr;
    uint32_t r = uint32_t(g_gdip.to_hbitmap(gp, &bmp, 0));
    g_gdip.dispose(gp);
    if (r) return r;
    r = guarded([&] { *out = bmp; return 0u; });
    if (r) DeleteObject(bmp);
    return r;
}

// Longest wide path the file functions accept, terminator included.
constexpr uint32_t kLongPath = 32768;

}  // namespace

namespace vz::img {

bool have_mmx() { return g_mmx != 0; }
bool gdiplus_loaded() { return g_gdip.module != nullptr; }

}  // namespace vz::img

/* IMG_INIT: starts the family: notes the processor's MMX and loads the
 *   imaging component unless it is loaded already.
 * Result: nonzero when the component is loaded; 0 leaves decoding and filter
 *   lists unavailable (they answer 6). */
VZ_EXPORT uint32_t VZ_CALL IMG_INIT(void) {
    g_mmx = (IsProcessorFeaturePresent(PF_MMX_INSTRUCTIONS_AVAILABLE) != 0);
    if (g_gdip.module) return 1;
    HMODULE m = LoadLibraryA("GDIPLUS.DLL");
    if (!m) return 0;
    Gdip g = {};
    g.module = m;
    g.startup = vz::proc_as<Startup>(m, "GdiplusStartup");
    g.shutdown = vz::proc_as<Shutdown>(m, "GdiplusShutdown");
    g.from_stream = vz::proc_as<FromStream>(m, "GdipCreateBitmapFromStream");
    g.to_hbitmap = vz::proc_as<ToHbitmap>(m, "GdipCreateHBITMAPFromBitmap");
    g.dispose = vz::proc_as<Dispose>(m, "GdipDisposeImage");
    g.from_file = vz::proc_as<FromFile>(m, "GdipCreateBitmapFromFile");
    g.decoders_size = vz::proc_as<CodecsSize>(m, "GdipGetImageDecodersSize");
    g.decoders = vz::proc_as<Codecs>(m, "GdipGetImageDecoders");
    g.encoders_size = vz::proc_as<CodecsSize>(m, "GdipGetImageEncodersSize");
    g.encoders = vz::proc_as<Codecs>(m, "GdipGetImageEncoders");
    // A module without every entry point is as good as none.
    if (!g.startup || !g.shutdown || !g.from_stream || !g.to_hbitmap || !g.dispose || !g.from_file ||
        !g.decoders_size || !g.decoders || !g.encoders_size || !g.encoders) {
        FreeLibrary(m);
        return 0;
    }
    g_gdip = g;
    return 1;
}

/* IMG_UNINIT: frees the imaging component.
 * Result: nonzero when it was loaded and is freed; 0 when nothing was loaded. */
VZ_EXPORT uint32_t VZ_CALL IMG_UNINIT(void) {
    HMODULE m = g_gdip.module;
    if (!m) return 0;
    g_gdip = Gdip{};
    return FreeLibrary(m) ? 1u : 0u;
}

/* IMG_IMGTOHBMP: decodes a picture file held in memory.
 * Arguments: a movable global block with the file's bytes (not freed, not
 *   changed), the address that receives the bitmap.
 * Result: 0; the stream's error or the component's status; 6 when the
 *   component is not loaded; 87 for a refused address. The bitmap is deleted
 *   by the caller. */
VZ_EXPORT uint32_t VZ_CALL IMG_IMGTOHBMP(HGLOBAL picture, HBITMAP* out) {
    if (bad(out) || bad(picture)) return VZ_E_PARAM;
    if (!g_gdip.module) return VZ_E_HANDLE;
    Session gdip;
    if (gdip.status()) return gdip.status();
    IStream* stream = nullptr;
    HRESULT hr = CreateStreamOnHGlobal(picture, FALSE, &stream);
    if (FAILED(hr)) return uint32_t(hr);
    GpBitmap* gp = nullptr;
    uint32_t r = uint32_t(g_gdip.from_stream(stream, &gp));
    if (!r) r = to_bitmap(gp, out);
    stream->Release();
    return r;
}

/* IMG_LOADIMG_FILE: decodes a picture file.
 * Arguments: the path; 1 when it is UTF-16, anything else for 8-bit text in
 *   the ANSI code page (at most 259 characters); the address that receives
 *   the bitmap.
 * Result: 0; the component's status; 206 for a longer 8-bit path (or a wide
 *   one beyond 32767 characters); 6 when the component is not loaded; 87 for
 *   a refused address; a fault's code for an unreadable path. The bitmap is
 *   deleted by the caller. */
VZ_EXPORT uint32_t VZ_CALL IMG_LOADIMG_FILE(const void* path, uint32_t wide, HBITMAP* out) {
    if (bad(path) || bad(out)) return VZ_E_PARAM;
    if (!g_gdip.module) return VZ_E_HANDLE;
    // The path is copied under the fault frame, so the component only ever
    // reads the library's own copy.
    wchar_t* copy = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, kLongPath * sizeof(wchar_t)));
    if (!copy) return ERROR_NOT_ENOUGH_MEMORY;
    uint32_t r = guarded([&]() -> uint32_t {
        if (wide == 1) {
            const wchar_t* p = static_cast<const wchar_t*>(path);
            uint32_t n = 0;
            while (p[n]) {
                if (n + 1 >= kLongPath) return ERROR_FILENAME_EXCED_RANGE;
                copy[n] = p[n];
                ++n;
            }
            copy[n] = 0;
            return 0;
        }
        if (MultiByteToWideChar(CP_ACP, 0, static_cast<const char*>(path), -1, copy, MAX_PATH)) return 0;
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? ERROR_FILENAME_EXCED_RANGE : GetLastError();
    });
    if (!r) {
        Session gdip;
        r = gdip.status();
        GpBitmap* gp = nullptr;
        if (!r) r = uint32_t(g_gdip.from_file(copy, &gp));
        if (!r) r = to_bitmap(gp, out);
    }
    HeapFree(GetProcessHeap(), 0, copy);
    return r;
}

namespace {

// Writes the pairs of the codec records into buf (capacity cap, at least 4):
// unit 0 the units up to the closing zeros, then description and pattern of
// each codec with their zeros, cut where the text room (cap - 3 units) ends,
// then two zeros. Result: the pairs written whole.
uint32_t write_filter(const CodecInfo* codecs, uint32_t n, wchar_t* buf, uint32_t cap) {
    uint32_t pos = 1, done = 0;
    const uint32_t end = cap - 2;  // the closing pair's place when the text fills its room
    buf[0] = 0;
    for (uint32_t i = 0; i < n && pos < end; ++i) {
        const wchar_t* parts[2] = {codecs[i].description, codecs[i].extensions};
        bool whole = true;
        for (const wchar_t* s : parts) {
            if (!s) s = L"";
            for (;;) {
                if (pos >= end) {
                    whole = false;
                    break;
                }
                wchar_t ch = *s++;
                buf[pos++] = ch;
                if (!ch) break;
            }
            if (!whole) break;
        }
        if (whole) ++done;
    }
    buf[pos] = 0;
    buf[pos + 1] = 0;
    buf[0] = wchar_t(pos);
    return done;
}

// The list with the component started for it. Result as IMG_FLTSTR_CREATE's;
// *start_failed tells a failing start-up (the result is then its status).
uint32_t filter_session(uint32_t encoder, wchar_t* buffer, uint32_t capacity, bool* start_failed) {
    Session gdip;
    *start_failed = gdip.status() != 0;
    if (*start_failed) return gdip.status();
    if (!buffer || capacity <= 3) return 0;
    UINT n = 0, size = 0;
    CodecsSize get_size = encoder ? g_gdip.encoders_size : g_gdip.decoders_size;
    Codecs get = encoder ? g_gdip.encoders : g_gdip.decoders;
    CodecInfo* codecs = nullptr;
    if (get_size(&n, &size) == 0 && n && size >= n * sizeof(CodecInfo))
        codecs = static_cast<CodecInfo*>(HeapAlloc(GetProcessHeap(), 0, size));
    if (codecs && get(n, size, codecs) != 0) n = 0;
    if (!codecs) n = 0;
    uint32_t done = 0;
    uint32_t f = guarded([&] {
        if (n == 0) buffer[0] = 0;
        else done = write_filter(codecs, n, buffer, capacity);
        return 0u;
    });
    if (codecs) HeapFree(GetProcessHeap(), 0, codecs);
    return f ? f : done;
}

}  // namespace

/* IMG_FLTSTR_CREATE: the filter list of the file dialogs for the decoders or
 *   encoders of the imaging component.
 * Arguments: 0 for the decoders (opening), anything else for the encoders
 *   (saving); the buffer; its capacity in UTF-16 units.
 * Result: the number of codecs whose description and pattern were written
 *   whole; 0 for a null or refused buffer or a capacity of 3 or less (nothing
 *   written) and when there are no codecs; 6 when the component is not loaded
 *   and its status when it cannot start (the first two units are then set to
 *   0 if the capacity holds them); a fault's code for an unwritable buffer. */
VZ_EXPORT uint32_t VZ_CALL IMG_FLTSTR_CREATE(uint32_t encoder, wchar_t* buffer, uint32_t capacity) {
    bool usable = buffer && !bad(buffer);
    bool failed = !g_gdip.module;
    uint32_t r = failed ? VZ_E_HANDLE : filter_session(encoder, usable ? buffer : nullptr, capacity, &failed);
    if (failed) {
        if (usable && capacity >= 2) guarded([&] { buffer[0] = buffer[1] = 0; return 0u; });
    }
    return r;
}
