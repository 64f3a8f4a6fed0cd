// Shared fixture of the dialog engine tests: in-memory dialog templates, a
// dialog procedure over an application table, a bounded message pump.
#pragma once
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <string>
#include <vector>

#include "dlg/dlg_int.h"
#include "vztest.h"

namespace dlgtest {

// One control of an in-memory template (dialog units).
using Item = vztest::DialogItem;

// A DLGTEMPLATE with its items, kept as 16-bit units.
std::vector<uint16_t> dialog_template(const std::vector<Item>& items, DWORD style = 0);

// The application table every test dialog runs through (DLG_PROC_DIALOG with
// it); null: only the default table.
extern const DLG_MSG_ENTRY* g_table;
INT_PTR CALLBACK dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// A visible modeless dialog made from the items, running dialog_proc with
// table; the caller destroys it.
HWND make_dialog(const std::vector<Item>& items, const DLG_MSG_ENTRY* table, HWND owner = nullptr);

// Dispatches the queue's messages until it is empty (at most a few thousand).
using vztest::pump;

// What the recording handlers saw: their number and the message.
struct Call {
    int handler;
    UINT message;
    WPARAM wparam;
    bool operator==(const Call&) const = default;
};
std::vector<Call>& calls();
// Result each recording handler gives (index = handler number, 0 to 7).
extern uint32_t g_results[8];
template <int N> uint32_t VZ_CALL recorder(HWND, UINT message, WPARAM wparam, LPARAM) {
    calls().push_back(Call{N, message, wparam});
    return g_results[N];
}

// A window that records the TTM_RELAYEVENT messages it receives.
HWND relay_recorder();
std::vector<MSG>& relayed();

// USER objects of the process where the platform counts them, else the
// windows of this thread (top-level and children).
uint32_t user_object_count();

}  // namespace dlgtest
