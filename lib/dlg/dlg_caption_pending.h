// Until the caption and menu handlers join the library: their declarations,
// so the default tables can name them. Removed when they arrive.
#pragma once
#include <vezare/dlg.h>

VZ_EXPORT uint32_t VZ_CALL DLG_INIT_FONTS(HWND dialog);
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_MEASUREITEM(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_DRAWITEM(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_MENUCHAR(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_NCPAINT(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_NCACTIVATE(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
VZ_EXPORT uint32_t VZ_CALL DLG_PROC_RTN_GETTEXT(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
