// The counter's driver: switches, MATCH, the directory walk and the report.
#pragma once
#include <windows.h>
#include <stdint.h>

#include "classify.h"

// One run of the counter over a command line; prints the banner, then the
// report or the usage text, on out. Always returns 0 (the exit code).
uint32_t src_run(HANDLE out, const char* command_line);

// The same with a given number of reader threads (0: one per processor the
// process may run on, up to four; 1: the walker counts each file itself).
uint32_t src_run_readers(HANDLE out, const char* command_line, uint32_t readers);

// Walks the record stream of LIB_PARSECMDSW: switches D, S, C and A set option
// flags, the last plain argument is copied to match (match_size bytes; a
// longer one is cut at a whole length of match_size - 1 and refused: result
// 87). Result: 0, or 87 for any other switch letter.
uint32_t SRC_PARSE_SWITCHES(const uint8_t* records, char* match, uint32_t match_size);
