// Small window and system utilities: centring a window, a waitable sleep,
// clipboard transfer, a pseudo-random generator, lists of heap blocks and
// drive types that tell floppy form factors apart.
#include <vezare/lib.h>
#include <vezare/mem.h>
#include <string.h>
#include <winioctl.h>

#include "core/guard.h"
#include "sys/win_int.h"

namespace vz {

uint32_t floppy_form_of_media(uint32_t media) {
    switch (media) {
    case F3_1Pt44_512: case F3_2Pt88_512: case F3_20Pt8_512: case F3_720_512: case F3_120M_512:
    case F3_640_512: case F3_1Pt2_512: case F3_1Pt23_1024: case F3_128Mb_512: case F3_230Mb_512:
    case F3_200Mb_512: case F3_240M_512: case F3_32M_512:
        return LIB_DRIVE_FLOPPY_350;
    case F5_1Pt2_512: case F5_360_512: case F5_320_512: case F5_320_1024: case F5_180_512:
    case F5_160_512: case F5_640_512: case F5_720_512: case F5_1Pt23_1024:
        return LIB_DRIVE_FLOPPY_525;
    case F8_256_128:
        return LIB_DRIVE_FLOPPY_800;
    }
    return 0;
}

uint32_t floppy_form_of_device(uint32_t device_type) {
    switch (device_type) {
    case 0: case 1: return LIB_DRIVE_FLOPPY_525;  // 320/360 KB, 1.2 MB
    case 2: case 7: case 9: return LIB_DRIVE_FLOPPY_350;  // 720 KB, 1.44 MB, 2.88 MB
    case 3: return LIB_DRIVE_FLOPPY_800;  // 8-inch
    }
    return 0;
}

}  // namespace vz

namespace {

// The register record of the 9x VWIN32 device's DOS call.
struct DiocRegisters {
    DWORD ebx, edx, ecx, eax, edi, esi, flags;
};
static_assert(sizeof(DiocRegisters) == 28, "VWIN32 register record");
constexpr DWORD kVwin32DosIoctl = 1;
constexpr DWORD kCarry = 1;

// The form factor of a removable drive through the 9x block-device call
// (get device parameters), or 0.
uint32_t floppy_form_9x(uint32_t drive) {
    HANDLE dev = CreateFileA("\\\\.\\VWIN32", 0, 0, nullptr, 0, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (dev == INVALID_HANDLE_VALUE) return 0;
    uint8_t params[64] = {};  // the device parameter block; byte 1 is the device type
    DiocRegisters r = {};
    r.ebx = drive;
    r.edx = DWORD(reinterpret_cast<uintptr_t>(params));
    r.ecx = 0x0860;
    r.eax = 0x440D;
    r.flags = kCarry;
    DWORD got = 0;
    BOOL ok = DeviceIoControl(dev, kVwin32DosIoctl, &r, sizeof r, &r, sizeof r, &got, nullptr);
    CloseHandle(dev);
    return ok && !(r.flags & kCarry) ? vz::floppy_form_of_device(params[1]) : 0;
}

// The form factor of a removable drive from its geometry, or 0.
uint32_t floppy_form_nt(uint32_t drive) {
    char path[] = "\\\\.\\ :";
    path[4] = char(64 + drive);
    HANDLE dev = CreateFileA(path, 0, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (dev == INVALID_HANDLE_VALUE) return 0;
    DISK_GEOMETRY g = {};
    static_assert(sizeof g == 24, "drive geometry");
    DWORD got = 0;
    BOOL ok = DeviceIoControl(dev, IOCTL_DISK_GET_DRIVE_GEOMETRY, nullptr, 0, &g, sizeof g, &got, nullptr);
    CloseHandle(dev);
    return ok && got >= sizeof g ? vz::floppy_form_of_media(uint32_t(g.MediaType)) : 0;
}

uint32_t last_error_or(uint32_t fallback) {
    DWORD e = GetLastError();
    return e ? e : fallback;
}

// A movable shareable global block holding a copy of the caller's bytes, or
// null with the reason in *result.
HGLOBAL global_copy(const void* data, uint32_t length, uint32_t* result) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, length);
    void* p = block ? GlobalLock(block) : nullptr;
    if (!p) {
        *result = last_error_or(ERROR_NOT_ENOUGH_MEMORY);
        if (block) GlobalFree(block);
        return nullptr;
    }
    *result = vz::guarded([&] { return memcpy(p, data, length), 0u; });
    GlobalUnlock(block);
    if (*result) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

uint32_t clipboard_set(HWND owner, uint32_t format, const void* data, uint32_t length) {
    uint32_t result = 0;
    HANDLE handle;
    if (format == CF_BITMAP) {
        if (GetObjectType(const_cast<void*>(data)) != OBJ_BITMAP) return VZ_E_PARAM;
        handle = const_cast<void*>(data);
    } else {
        // The copy is made before the clipboard is emptied, so that unreadable
        // data leaves the clipboard's content alone.
        if (vz::bad(data) || length == 0) return VZ_E_PARAM;
        handle = global_copy(data, length, &result);
        if (!handle) return result;
    }
    SetLastError(0);
    if (!OpenClipboard(owner)) {
        result = last_error_or(ERROR_ACCESS_DENIED);
    } else {
        if (!EmptyClipboard() || !SetClipboardData(format, handle)) result = last_error_or(ERROR_ACCESS_DENIED);
        CloseClipboard();
    }
    // A block the clipboard did not take is still ours; a bitmap stays the
    // caller's.
    if (result && format != CF_BITMAP) GlobalFree(handle);
    return result;
}

// A copy of a bitmap the clipboard holds and the bytes of its pixel rows.
uint32_t copy_bitmap(HANDLE data, void** copy, uint32_t* size) {
    BITMAP info;
    if (GetObjectA(data, sizeof info, &info) != sizeof info) return VZ_E_PARAM;
    HANDLE dup = CopyImage(data, IMAGE_BITMAP, 0, 0, 0);
    if (!dup) return last_error_or(ERROR_NOT_ENOUGH_MEMORY);
    *copy = dup;
    *size = uint32_t(info.bmWidthBytes) * uint32_t(info.bmHeight);
    return 0;
}

uint32_t copy_block(HANDLE data, void** copy, uint32_t* size) {
    SIZE_T n = GlobalSize(data);
    void* src = GlobalLock(data);
    if (!src) return last_error_or(ERROR_INVALID_HANDLE);
    void* dst = MEM_MALLOC(MEM_KIND_HEAP, 0, n ? uint32_t(n) : 1);
    uint32_t result = 0;
    if (!dst) result = ERROR_NOT_ENOUGH_MEMORY;
    else memcpy(dst, src, n);
    GlobalUnlock(data);
    if (!result) {
        *copy = dst;
        *size = uint32_t(n);
    }
    return result;
}

uint32_t clipboard_get(HWND owner, uint32_t format, void** copy, uint32_t* size) {
    SetLastError(0);
    if (!OpenClipboard(owner)) return last_error_or(ERROR_ACCESS_DENIED);
    uint32_t result;
    HANDLE data = GetClipboardData(format);
    if (!data) result = last_error_or(ERROR_NOT_FOUND);
    else if (format == CF_BITMAP) result = copy_bitmap(data, copy, size);
    else result = copy_block(data, copy, size);
    CloseClipboard();
    return result;
}

}  // namespace

/* LIB_CENTER_WINDOW: centres a window on the primary screen.
 * Arguments: the window.
 * Result: the MoveWindow result (0 on failure). The size stays; the left and
 *   top edges become (screen - window) / 2, negative for a window larger than
 *   the screen; the window is repainted. */
VZ_EXPORT uint32_t VZ_CALL LIB_CENTER_WINDOW(HWND window) {
    RECT r;
    if (!GetWindowRect(window, &r)) return 0;
    int w = r.right - r.left, h = r.bottom - r.top;
    int left = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    return MoveWindow(window, left, top, w, h, TRUE) ? 1u : 0u;
}

/* LIB_WINWAIT: sleeps in a wait that ends by time-out, on a waitable timer
 *   that is never set.
 * Arguments: the time in milliseconds.
 * Result: 0 after the wait; the last error when the timer cannot be created
 *   or the wait fails. */
VZ_EXPORT uint32_t VZ_CALL LIB_WINWAIT(uint32_t milliseconds) {
    HANDLE timer = CreateWaitableTimerA(nullptr, TRUE, nullptr);
    if (!timer) return last_error_or(ERROR_NOT_ENOUGH_MEMORY);
    DWORD w = WaitForSingleObject(timer, milliseconds);
    uint32_t result = w == WAIT_TIMEOUT ? 0 : last_error_or(ERROR_INVALID_HANDLE);
    CloseHandle(timer);
    return result;
}

/* LIB_CLIPBOARD_SET: puts data on the clipboard.
 * Arguments: the owner window (may be 0), the clipboard format, the data (for
 *   CF_BITMAP a bitmap handle, which the clipboard then owns), its length in
 *   bytes (at least 1; unused for CF_BITMAP).
 * Result: 0; 87 for refused data, the fault code for unreadable data (the
 *   clipboard is left as it was in both cases); the last error when the clipboard cannot be opened or set. Other
 *   formats are copied into a movable shareable global block that the
 *   clipboard owns. */
VZ_EXPORT uint32_t VZ_CALL LIB_CLIPBOARD_SET(HWND owner, uint32_t format, const void* data, uint32_t length) {
    return clipboard_set(owner, format, data, length);
}

/* LIB_CLIPBOARD_GET: copies the clipboard's data of a format.
 * Arguments: the owner window (may be 0), the format, the address that
 *   receives the copy, the address that receives its size.
 * Result: 0; 87 for a refused address; the fault code for an unwritable one;
 *   the last error when the clipboard cannot be opened or has no such data.
 *   Both outs are 0 on failure.
 * The copy of a memory format is a process-heap block the caller frees with
 *   MEM_MFREE(0, ...), its size the global block's; for CF_BITMAP the copy is
 *   a new bitmap the caller deletes with DeleteObject, its size the bytes of
 *   its pixel rows. */
VZ_EXPORT uint32_t VZ_CALL LIB_CLIPBOARD_GET(HWND owner, uint32_t format, void** copy, uint32_t* size) {
    if (vz::any_bad(copy, size)) return VZ_E_PARAM;
    if (uint32_t r = vz::guarded([&] { return (*copy = nullptr), (*size = 0), 0u; })) return r;
    void* c = nullptr;
    uint32_t n = 0;
    uint32_t r = clipboard_get(owner, format, &c, &n);
    if (!r) {
        *copy = c;
        *size = n;
    }
    return r;
}

/* LIB_RANDOM: the next number of a linear congruential generator.
 * Arguments: the caller's state word (0: seeded from the tick count), the
 *   range n.
 * Result: a number in 0 ... n - 1, the high half of the 64-bit product of the
 *   new state and n (0 for n = 0, the state still advances); 0 for a refused
 *   state address. */
VZ_EXPORT uint32_t VZ_CALL LIB_RANDOM(uint32_t* state, uint32_t range) {
    if (vz::bad(state)) return 0;
    uint32_t s = 0;
    if (vz::guarded([&] { return (s = *state), 0u; })) return 0;
    if (!s) s = GetTickCount();
    s = vz::random_step(s);
    if (vz::guarded([&] { return (*state = s), 0u; })) return 0;
    return vz::random_scale(s, range);
}

/* LIB_LL_RELEASE: frees every node of a list of process-heap blocks.
 * Arguments: the address of the list head.
 * Result: 0; 87 for a refused address; the fault code of a fault in the
 *   walk. The head is taken and set to 0 in one atomic exchange first, so a
 *   concurrent release finds an empty list instead of freeing nodes twice. */
VZ_EXPORT uint32_t VZ_CALL LIB_LL_RELEASE(void** head) {
    if (vz::bad(head)) return VZ_E_PARAM;
    return vz::guarded([&] {
        void* node = InterlockedExchangePointer(head, nullptr);
        while (node) {
            void* next = *static_cast<void**>(node);
            MEM_MFREE(MEM_KIND_HEAP, node);
            node = next;
        }
        return 0u;
    });
}

/* LIB_LL_DELETE: unlinks a node from a list and frees it.
 * Arguments: the address of the list head, the node.
 * Result: 0; 87 for a refused address; the fault code of a fault in the
 *   walk. A node that is not in the list is freed and the list left alone.
 *   Takes no lock: no other change of the same list may run at the time. */
VZ_EXPORT uint32_t VZ_CALL LIB_LL_DELETE(void** head, void* node) {
    if (vz::any_bad(head, node)) return VZ_E_PARAM;
    uint32_t r = vz::guarded([&] {
        void* next = *static_cast<void**>(node);
        if (*head == node) {
            *head = next;
            return 0u;
        }
        for (void* p = *head; p; p = *static_cast<void**>(p)) {
            if (*static_cast<void**>(p) == node) {
                *static_cast<void**>(p) = next;
                break;
            }
        }
        return 0u;
    });
    if (!r) MEM_MFREE(MEM_KIND_HEAP, node);
    return r;
}

/* LIB_GET_DRIVE_TYPE: the type of a drive, with floppy form factors.
 * Arguments: the drive number (1 = A).
 * Result: the GetDriveTypeA value of its root; for a removable drive whose
 *   geometry (NT) or device parameters (9x) name a floppy, its form factor:
 *   LIB_DRIVE_FLOPPY_350, _525 or _800. */
VZ_EXPORT uint32_t VZ_CALL LIB_GET_DRIVE_TYPE(uint32_t drive) {
    char root[] = {char(64 + drive), ':', '\\', 0};
    uint32_t t = GetDriveTypeA(root);
    if (t != DRIVE_REMOVABLE) return t;
    uint32_t form = (GetVersion() & 0x80000000u) ? floppy_form_9x(drive) : floppy_form_nt(drive);
    return form ? form : t;
}
