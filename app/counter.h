// The counter's driver: switches, MATCH, the directory walk and the report.
#pragma once
#include <windows.h>
#include <stdint.h>

#include "classify.h"

// One run of the counter over a command line; prints the banner, then the
// report or the usage text, on out, and names each file that cannot be
// counted on errors (nullptr: nowhere). Always returns 0 (the exit code).
uint32_t src_run(HANDLE out, HANDLE errors, const char* command_line);

// The same with a given number of threads: readers that open, read and count
// the files (1: the walker counts each file itself), or with split, counting
// threads that read and count the files an opener thread opens and closes;
// with across too, the opener opens the folders and the walker lists them
// by handle, where it can (see src_run). 0: as src_run chooses from the
// processors the process may run on (see src_cheapest_processor).
uint32_t src_run_readers(HANDLE out, HANDLE errors, const char* command_line, uint32_t readers, bool split,
                         bool across = false);

// Given the time of the same system calls from each of n processors: the
// index of the one where they cost at most half of what they cost from every
// other, or -1. Where the platform serves system calls from another
// process (Wine's server), a call from that process's processor wakes no
// other; the counter then reads on that processor and counts on the others.
int src_cheapest_processor(const uint64_t* cost, uint32_t n);

// Walks the record stream of LIB_PARSECMDSW: switches D, S, C and A set option
// flags, the last plain argument is copied to match (match_size bytes; a
// longer one is cut at a whole length of match_size - 1 and refused: result
// 87). Result: 0, or 87 for any other switch letter.
uint32_t SRC_PARSE_SWITCHES(const uint8_t* records, char* match, uint32_t match_size);

// The path that opens a file named like a device (AUX.H, COM1.C) as the file:
// the full path of its folder behind "\\?\" (a drive path) or "\\?\UNC\"
// (a share: "\\server\share\..." loses its two leading backslashes), which
// turns the device names off; a folder already in that form keeps it. folder
// is "" (the current directory), "X:" or ends in a backslash; out holds
// SRC_LITERAL_PATH characters. False when the result would not fit.
bool src_literal_path(wchar_t* out, const wchar_t* folder, const wchar_t* name);
