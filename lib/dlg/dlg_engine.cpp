// Dialog framework: set-up, the default tables, dispatch and the modeless
// dialog runner.
#include <windows.h>
#include <commctrl.h>
#include <vezare/odc.h>

#include "core/guard.h"
#include "dlg/dlg_int.h"

namespace vz::dlg {

// Process-wide: the rich-edit module kept from DLG_INIT to DLG_UNINIT,
// written at start-up and shut-down on the main thread.
static HMODULE g_richedit;

// The two default tables: identical but for the message that makes the
// record. The handlers of a row run before the application sees the message.
#define DLG_DEFAULT_ROWS(create_message)                                    \
    {WM_CTLCOLORBTN, DLG_PROC_RTN_CTLCOLOR}, {WM_CTLCOLOREDIT, DLG_PROC_RTN_CTLCOLOR},             \
    {WM_CTLCOLORLISTBOX, DLG_PROC_RTN_CTLCOLOR}, {WM_CTLCOLORSTATIC, DLG_PROC_RTN_CTLCOLOR},       \
    {WM_MEASUREITEM, DLG_PROC_RTN_MEASUREITEM}, {WM_DRAWITEM, DLG_PROC_RTN_DRAWITEM},              \
    {WM_MENUCHAR, DLG_PROC_RTN_MENUCHAR}, {WM_NCPAINT, DLG_PROC_RTN_NCPAINT},                      \
    {WM_NCACTIVATE, DLG_PROC_RTN_NCACTIVATE}, {WM_ERASEBKGND, DLG_PROC_RTN_ERASEBKGRND},           \
    {WM_GETTEXT, DLG_PROC_RTN_GETTEXT}, {WM_SYSCOLORCHANGE, DLG_PROC_RTN_SYSCOLORCHANGE},          \
    {WM_SETTINGCHANGE, DLG_PROC_RTN_SETTINGCHANGE}, {create_message, DLG_PROC_RTN_SUBCLASS},       \
    {WM_DESTROY, DLG_PROC_RTN_DESTROY}, {0, nullptr}

const DLG_DEFAULT_ENTRY kDialogDefaults[] = {DLG_DEFAULT_ROWS(WM_INITDIALOG)};
const DLG_DEFAULT_ENTRY kWindowDefaults[] = {DLG_DEFAULT_ROWS(WM_CREATE)};
#undef DLG_DEFAULT_ROWS

bool selector_matches(uint32_t selector, WPARAM wparam) {
    if (selector == 0) return true;
    uint32_t w = static_cast<uint32_t>(wparam);
    if ((selector & 0xFFFFu) != (w & 0xFFFFu)) return false;
    uint32_t code = selector >> 16;
    return code == DLG_ANY_CODE || code == (w >> 16);
}

uint32_t dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam, const DLG_DEFAULT_ENTRY* defaults,
                  const DLG_MSG_ENTRY* table) {
    if (!bad(defaults)) {
        for (const DLG_DEFAULT_ENTRY* e = defaults; e->message; ++e) {
            if (e->message != message) continue;
            if (uint32_t r = e->handler(window, message, wparam, lparam)) return r;
            break;  // only the first entry for a message runs
        }
    }
    if (bad(table)) return 0;
    for (const DLG_MSG_ENTRY* e = table; e->message; ++e)
        if (e->message == message && selector_matches(e->selector, wparam))
            return e->handler ? e->handler(window, message, wparam, lparam) : 0;
    return 0;
}

// Whether a template address can be read as far as its fixed header; a
// resource id needs no check.
static bool template_readable(const void* dialog_template) {
    if (reinterpret_cast<uintptr_t>(dialog_template) < VZ_MIN_ADDRESS) return true;
    return guarded([&] {
        volatile const uint8_t* p = static_cast<const uint8_t*>(dialog_template);
        uint32_t sum = 0;
        for (size_t i = 0; i < sizeof(DLGTEMPLATE); ++i) sum += p[i];
        return sum & 0;
    }) == 0;
}

int32_t run_dialog(HINSTANCE instance, HWND owner, const void* dialog_template, DLGPROC procedure, LPARAM param,
                   HACCEL accelerators) {
    if (!template_readable(dialog_template)) return -1;
    HWND dialog = reinterpret_cast<uintptr_t>(dialog_template) >= VZ_MIN_ADDRESS
                      ? CreateDialogIndirectParamA(instance, static_cast<LPCDLGTEMPLATEA>(dialog_template), owner,
                                                   procedure, param)
                      : CreateDialogParamA(instance, static_cast<LPCSTR>(dialog_template), owner, procedure, param);
    if (!dialog) return -1;
    MSG msg;
    for (;;) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) return static_cast<int32_t>(msg.wParam);
        if (got == -1) return -1;
        // The dialog may be gone while messages for other windows still come.
        if (accelerators && TranslateAcceleratorA(dialog, accelerators, &msg)) continue;
        if (IsDialogMessageA(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace vz::dlg

using namespace vz::dlg;

/* DLG_INIT: starts the common controls (classic initialiser, then the
 * extended one for every class but hot-key, native font and link) and loads
 * the rich-edit module, kept until DLG_UNINIT. Arguments: not used.
 * Result: the rich-edit module, or 0. */
VZ_EXPORT HMODULE VZ_CALL DLG_INIT(HMODULE library) {
    InitCommonControls();
    INITCOMMONCONTROLSEX classes = {sizeof classes, 0x5FBF};
    InitCommonControlsEx(&classes);
    if (!g_richedit) g_richedit = LoadLibraryA("RICHED20.DLL");
    return g_richedit;
}

/* DLG_UNINIT: frees the rich-edit module and stops the owner-drawn controls.
 * Result: 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_UNINIT(void) {
    if (g_richedit) FreeLibrary(g_richedit);
    g_richedit = nullptr;
    ODC_UNINIT();
    return 0;
}

/* DLG_DIALOG_DO: makes a modeless dialog (template below 0x10000: a resource
 * id of instance; else an in-memory template) and runs the thread's message
 * loop: each message goes to the accelerator table (if given), then to the
 * dialog's keyboard handling, and only then is translated and dispatched.
 * Result: the quit message's exit code; -1 when the dialog cannot be made or
 * GetMessageA fails. */
VZ_EXPORT int32_t VZ_CALL DLG_DIALOG_DO(HINSTANCE instance, HWND owner, const void* dialog_template,
                                        DLGPROC procedure, LPARAM param, HACCEL accelerators) {
    return run_dialog(instance, owner, dialog_template, procedure, param, accelerators);
}

static BOOL CALLBACK pass_syscolorchange(HWND child, LPARAM) {
    SendMessageA(child, WM_SYSCOLORCHANGE, 0, 0);
    return TRUE;
}

/* DLG_PROC_RTN_SYSCOLORCHANGE: sends WM_SYSCOLORCHANGE (both parameters 0)
 * to every descendant window. Result: 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_SYSCOLORCHANGE(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    EnumChildWindows(window, pass_syscolorchange, 0);
    return 0;
}

/* DLG_PROC_RTN_SETTINGCHANGE: a change of the non-client metrics (wParam
 * SPI_SETNONCLIENTMETRICS) rebuilds the dialog's fonts and goes on to the
 * application (result 0); every other setting change stops here (result 1). */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_SETTINGCHANGE(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (wparam != SPI_SETNONCLIENTMETRICS) return 1;
    DLG_INIT_FONTS(window);
    return 0;
}

/* DLG_PROC: dispatches a message through a default table, then an
 * application table. Arguments: the message, the default table and the
 * application table (either below 0x10000: none). Result: the first default
 * handler's nonzero result, else the first matching application handler's
 * result, else 0. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                    const DLG_DEFAULT_ENTRY* defaults, const DLG_MSG_ENTRY* table) {
    return dispatch(window, message, wparam, lparam, defaults, table);
}

/* DLG_PROC_DIALOG: DLG_PROC with the dialog default table. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_DIALOG(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                           const DLG_MSG_ENTRY* table) {
    return dispatch(window, message, wparam, lparam, kDialogDefaults, table);
}

/* DLG_PROC_WINDOW: DLG_PROC with the window default table; a result of 0
 * becomes DefWindowProcA's result for the same message. */
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_WINDOW(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                           const DLG_MSG_ENTRY* table) {
    uint32_t r = dispatch(window, message, wparam, lparam, kWindowDefaults, table);
    return r ? r : static_cast<uint32_t>(DefWindowProcA(window, message, wparam, lparam));
}

