// Shell services: special folders, shortcut files, deletion through the
// shell and starting programs and documents.
#include <vezare/lib.h>
#include <vezare/mem.h>
#include <vezare/shl.h>
#include <objbase.h>
#include <shlobj.h>
#include <shellapi.h>
#include <string.h>

#include <initializer_list>

#include "core/guard.h"
#include "sys/shl_int.h"

namespace {

// The length of a caller's text, or -1 when reading it faults.
int32_t guarded_length(const char* text) {
    uint32_t n = 0;
    uint32_t r = vz::guarded([&] { return n = uint32_t(strlen(text)), 0u; });
    return r ? -1 : int32_t(n);
}

// A heap copy of a caller's optional text (null stays null). False when the
// text is refused or unreadable, or no memory is left.
bool copy_text(const char* text, char** copy) {
    *copy = nullptr;
    if (!text) return true;
    if (vz::bad(text)) return false;
    int32_t n = guarded_length(text);
    if (n < 0) return false;
    char* p = static_cast<char*>(MEM_MALLOC(MEM_KIND_HEAP, 0, uint32_t(n) + 1));
    if (!p) return false;
    if (vz::guarded([&] { return memcpy(p, text, uint32_t(n) + 1), 0u; })) {
        MEM_MFREE(MEM_KIND_HEAP, p);
        return false;
    }
    *copy = p;
    return true;
}

// The caller's link request with every text copied to the heap.
struct LinkCopy {
    SHL_LINK r = {};
    char* texts[6] = {};
    ~LinkCopy() {
        for (char* t : texts)
            if (t) MEM_MFREE(MEM_KIND_HEAP, t);
    }
    bool take(const SHL_LINK* request) {
        if (vz::guarded([&] { return r = *request, 0u; })) return false;
        const char** fields[6] = {&r.link, &r.target, &r.arguments, &r.directory, &r.icon_file, &r.description};
        for (int i = 0; i < 6; ++i) {
            if (!copy_text(*fields[i], &texts[i])) return false;
            *fields[i] = texts[i];
        }
        return true;
    }
};

// Writes the link through the shell's link object. COM is initialised by the
// caller.
HRESULT write_link(const SHL_LINK& r) {
    IShellLinkA* link = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&link));
    if (FAILED(hr)) return hr;
    hr = link->SetPath(r.target);
    if (SUCCEEDED(hr)) hr = link->SetShowCmd(int(r.show));
    if (SUCCEEDED(hr) && r.directory) hr = link->SetWorkingDirectory(r.directory);
    if (SUCCEEDED(hr) && r.arguments) hr = link->SetArguments(r.arguments);
    if (SUCCEEDED(hr) && r.icon_file) hr = link->SetIconLocation(r.icon_file, int(r.icon_index));
    if (SUCCEEDED(hr) && r.description) hr = link->SetDescription(r.description);
    if (SUCCEEDED(hr)) {
        IPersistFile* file = nullptr;
        hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
        if (SUCCEEDED(hr)) {
            int n = MultiByteToWideChar(CP_ACP, 0, r.link, -1, nullptr, 0);
            auto* wide = n > 0 ? static_cast<wchar_t*>(MEM_MALLOC(MEM_KIND_HEAP, 0, uint32_t(n) * 2)) : nullptr;
            if (!wide) hr = E_OUTOFMEMORY;
            else {
                MultiByteToWideChar(CP_ACP, 0, r.link, -1, wide, n);
                hr = file->Save(wide, TRUE);
                MEM_MFREE(MEM_KIND_HEAP, wide);
            }
            file->Release();
        }
    }
    link->Release();
    return hr;
}

// The error of a failed ShellExecute: the last error, else the Win32 code
// that its small result stands for.
uint32_t execute_error(uintptr_t code) {
    DWORD e = GetLastError();
    if (e) return e;
    switch (code) {
    case 0: return ERROR_NOT_ENOUGH_MEMORY;
    case SE_ERR_SHARE: return ERROR_SHARING_VIOLATION;
    case SE_ERR_ASSOCINCOMPLETE: case SE_ERR_NOASSOC: return ERROR_NO_ASSOCIATION;
    case SE_ERR_DDETIMEOUT: case SE_ERR_DDEFAIL: case SE_ERR_DDEBUSY: return ERROR_DDE_FAIL;
    case SE_ERR_DLLNOTFOUND: return ERROR_DLL_NOT_FOUND;
    }
    return code ? uint32_t(code) : ERROR_GEN_FAILURE;
}

uint32_t execute(HWND owner, const char* verb, const char* file, const char* parameters, const char* directory,
                 uint32_t wait) {
    SetLastError(0);
    if (!wait) {
        uintptr_t r = reinterpret_cast<uintptr_t>(ShellExecuteA(owner, verb, file, parameters, directory, SW_SHOWNORMAL));
        return r > 32 ? 0 : execute_error(r);
    }
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = owner;
    info.lpVerb = verb;
    info.lpFile = file;
    info.lpParameters = parameters;
    info.lpDirectory = directory;
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&info)) return execute_error(reinterpret_cast<uintptr_t>(info.hInstApp));
    // A document handed to a program that was already running has no process.
    if (info.hProcess) {
        WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hProcess);
    }
    return 0;
}

}  // namespace

namespace vz {

uint32_t last_error_or(uint32_t fallback) {
    DWORD e = GetLastError();
    return e ? e : fallback;
}

uint32_t shl_delete_list(HWND owner, const char* from, uint32_t flags) {
    SHFILEOPSTRUCTA op = {};
    op.hwnd = owner;
    op.wFunc = FO_DELETE;
    op.pFrom = from;
    op.fFlags = FILEOP_FLAGS(flags);
    int r = SHFileOperationA(&op);
    if (r) return uint32_t(r);
    return op.fAnyOperationsAborted ? 1u : 0u;
}

uint32_t shl_folder(HWND owner, uint32_t csidl, char* out) {
    char path[kShlPath];
    SetLastError(0);
    if (!SHGetSpecialFolderPathA(owner, path, int(csidl), FALSE)) return last_error_or(ERROR_PATH_NOT_FOUND);
    path[kShlPath - 1] = 0;
    memcpy(out, path, strlen(path) + 1);
    return 0;
}

}  // namespace vz

/* SHL_GET_FOLDER: the path of a special folder, not created when missing.
 * Arguments: owner window, CSIDL_ folder number, path output (260 bytes).
 * Result: 0; 87 for a refused path; the platform's error, ERROR_PATH_NOT_FOUND
 *   when it fails without one (the output is then unchanged). */
VZ_EXPORT uint32_t VZ_CALL SHL_GET_FOLDER(HWND owner, uint32_t folder, char* path) {
    if (vz::bad_block(path, vz::kShlPath)) return VZ_E_PARAM;
    char found[vz::kShlPath];
    uint32_t r = vz::shl_folder(owner, folder, found);
    if (r) return r;
    return vz::guarded([&] { return memcpy(path, found, strlen(found) + 1), 0u; });
}

/* SHL_GET_QUICKLAUNCH: the quick-launch folder below the application data.
 * Arguments: path output (260 bytes).
 * Result: 0; 87 for a refused path; 111 when the path would not fit (the
 *   output is then unchanged); the error of SHL_GET_FOLDER. */
VZ_EXPORT uint32_t VZ_CALL SHL_GET_QUICKLAUNCH(char* path) {
    static const char kTail[] = "\\Microsoft\\Internet Explorer\\Quick Launch";
    if (vz::bad_block(path, vz::kShlPath)) return VZ_E_PARAM;
    char found[vz::kShlPath];
    uint32_t r = vz::shl_folder(nullptr, CSIDL_APPDATA, found);
    if (r) return r;
    size_t n = strlen(found);
    if (n + sizeof kTail > vz::kShlPath) return ERROR_BUFFER_OVERFLOW;
    memcpy(found + n, kTail, sizeof kTail);
    return vz::guarded([&] { return memcpy(path, found, n + sizeof kTail), 0u; });
}

/* SHL_CREATE_LINK: writes a shortcut file through the shell's link object.
 * Arguments: reserved (0), the link request.
 * Result: 0; 87 for a refused or unreadable request, a request without target
 *   or without link path; the first failing COM result. COM is initialised
 *   for the call (single-threaded apartment) and uninitialised only when
 *   that initialisation succeeded. */
VZ_EXPORT uint32_t VZ_CALL SHL_CREATE_LINK(uint32_t reserved, const SHL_LINK* link) {
    if (vz::bad(link)) return VZ_E_PARAM;
    LinkCopy copy;
    if (!copy.take(link)) return VZ_E_PARAM;
    const SHL_LINK& r = copy.r;
    if (!r.target || !r.target[0] || !r.link || !r.link[0]) return VZ_E_PARAM;
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HRESULT hr = write_link(r);
    if (SUCCEEDED(init)) CoUninitialize();
    return uint32_t(hr);
}

/* SHL_DELETE: deletes a file or a folder with the shell.
 * Arguments: owner window, the path (1 to 259 characters), FOF_ flags (low 16
 *   bits; FOF_ALLOWUNDO sends the item to the recycle bin).
 * Result: 0; 87 for a refused, empty or too long path; the shell's error; 1
 *   when the user aborted. */
VZ_EXPORT uint32_t VZ_CALL SHL_DELETE(HWND owner, const char* path, uint32_t flags) {
    if (vz::bad(path)) return VZ_E_PARAM;
    char from[262];
    int32_t n = guarded_length(path);
    if (n <= 0 || n > 259) return VZ_E_PARAM;
    if (vz::guarded([&] { return memcpy(from, path, uint32_t(n)), 0u; })) return VZ_E_PARAM;
    from[n] = from[n + 1] = 0;
    return vz::shl_delete_list(owner, from, flags & 0xFFFF);
}

/* SHL_EXECUTE: opens a document or starts a program, shown normally.
 * Arguments: owner window, verb (0: the default), file, parameters or 0,
 *   working directory or 0, wait flag (nonzero: wait until the started
 *   process ends).
 * Result: 0; 87 for a refused address or no file; the platform's error, or
 *   the error the shell's result stands for when it sets none. */
VZ_EXPORT uint32_t VZ_CALL SHL_EXECUTE(HWND owner, const char* verb, const char* file, const char* parameters,
                                       const char* directory, uint32_t wait) {
    if (vz::bad(file)) return VZ_E_PARAM;
    for (const char* optional : {verb, parameters, directory})
        if (optional && vz::bad(optional)) return VZ_E_PARAM;
    return vz::guarded([&] { return execute(owner, verb, file, parameters, directory, wait); });
}
