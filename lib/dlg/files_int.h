// Inside the drive, colour, directory and file lists.
#pragma once
#include <stdint.h>
#include <wchar.h>

namespace vz::dlg {

// The shared image table's cell of a drive type (LIB_GET_DRIVE_TYPE).
uint32_t drive_cell(uint32_t type);

// The custom colour's text: eight upper-case hex digits, H and a zero
// (10 units).
void color_text(uint32_t color, wchar_t* text);

}  // namespace vz::dlg
