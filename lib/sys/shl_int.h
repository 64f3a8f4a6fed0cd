// Internal: the plain work behind the shell services and the temporary file
// names, for the exports and the tests.
#pragma once
#include <vezare/shl.h>

namespace vz {

constexpr uint32_t kShlPath = 260;       // the platform's MAX_PATH with its terminator
constexpr uint32_t kShlFilterBytes = 260; // converted filter, final zero included
constexpr uint32_t kShlExtChars = 15;     // longest default extension taken from a pattern

// The last error, or fallback when the platform set none: a failure never
// comes back as 0.
uint32_t last_error_or(uint32_t fallback);

// Deletes the paths of from (a list ended by two zeros) with the shell and
// FOF_ flags. Result: 0; the shell's error; 1 when the user aborted.
uint32_t shl_delete_list(HWND owner, const char* from, uint32_t flags);

// A special folder's path into out (kShlPath bytes). Result: 0, or the
// platform's error; ERROR_PATH_NOT_FOUND when it gives none.
uint32_t shl_folder(HWND owner, uint32_t csidl, char* out);

// The folder temporary names go to: the documents folder, else the
// temporary-files folder. Result: 0 or the error of the second choice.
uint32_t shl_temp_folder(char* out);

// The default extension of a pattern: the letters and digits after its first
// "*." (at most kShlExtChars), empty for "*.*" or a pattern without "*.".
void shl_pattern_ext(const char* pattern, char* ext);

// Converts the units of a wide filter list ("description\0pattern\0 ...",
// count units at most; an empty description ends it) to 8-bit text in the
// code page into out (kShlFilterBytes). Only whole pairs are kept; the list
// ends with two zeros. Result: the number of pairs kept.
uint32_t shl_convert_filter(const wchar_t* units, uint32_t count, uint32_t code_page, char* out);

// The pattern of pair index (from 1) of a converted filter, or null.
const char* shl_filter_pattern(const char* filter, uint32_t index);

// The temporary name in folder: the folder, a backslash unless it ends in
// one, "TMP", the tick count as eight upper-case hex digits, "." and the
// extension. Result: 0; 111 when it does not fit size bytes (nothing written).
uint32_t temp_name_in(const char* folder, char* out, uint32_t size, const char* ext, uint32_t ticks);

// The folder picker; extended selects the callback that adds the new-folder
// and delete-folder buttons (the export picks it by the shell's version).
// Result: 0 when a folder was chosen, else 1.
uint32_t shl_browse(HWND owner, const char* title, char* path, const char* directory, bool extended);

// Commands of the extended picker's toolbar.
constexpr int kShlToolbarId = 1000;
constexpr int kShlCmdDelete = 1001;
constexpr int kShlCmdNewFolder = 1002;

}  // namespace vz
