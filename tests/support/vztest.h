// Shared helpers for the library's tests.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace vztest {

// Folder of the built products (REDURU.EXE, VEZARE.DLL), with a trailing backslash.
std::string build_dir();

// A region of address space that is reserved but not readable: any access
// faults. Lies above 65535, so the library's address check lets it through.
void* unreadable_address();

// Whether the tests run under Wine (for skips where Wine differs from Windows).
bool under_wine();

// Reads the names of a PE file's export table.
std::vector<std::string> pe_export_names(const std::string& path);

}  // namespace vztest
