// Internal: pieces of the file family shared by its sources.
#pragma once
#include <windows.h>
#include <stdint.h>

namespace vz {

// GetLastError for a call that failed; never 0, so that a failure whose
// platform call left no error code is still reported as one.
uint32_t last_error();

// The size of an open file. Result: 0 or the Win32 error.
uint32_t file_size(HANDLE file, uint64_t* size);

// The line walkers' work, without address checks or fault frame.
uint32_t next_line(char** cursor, uint32_t* remaining, uint32_t line);
uint32_t next_line_w(wchar_t** cursor, uint32_t* remaining, uint32_t line);

}  // namespace vz
