// The formatter against the C runtime's snprintf (and the system runtime's
// _snprintf) for the same output, and CRC-16 against memcpy of the same
// buffer. Ratio: library time over baseline time (below 1: the library is
// faster).
#include <vezare/vezare.h>

#include <stdio.h>
#include <string.h>

#include <vector>

#include "bench.h"

namespace {

const char* const kNames[] = {"main.cpp", "fao.cpp", "strcvt.cpp", "x.h", "guard.S", "lib.h", "reduru.rc"};

// Both sides must produce the same text, or the comparison means nothing.
bool same(const char* a, const char* b) {
    if (!strcmp(a, b)) return true;
    printf("texts differ: [%s] [%s]\n", a, b);
    return false;
}

}  // namespace

int main() {
    char buf[256];
    uint32_t len = 0;
    uint32_t i = 0;  // varies the arguments from call to call
    const int reps = 100000;

    // The counter's report line: a tab, a label, an unsigned number, CR LF.
    char check[64];
    CVT_FAOV(buf, &len, 1, "!TLines: !UL!\\", 123456u);
    snprintf(check, sizeof(check), "\tLines: %u\r\n", 123456u);
    if (!same(buf, check)) return 1;

    // A padded hexadecimal, a padded string and a right-aligned number.
    CVT_FAOV(buf, &len, 3, "!XL  !12AZ!-6UL!\\", 0xBEEFu, "name", 42u);
    snprintf(check, sizeof(check), "%08X  %-12s%6u\r\n", 0xBEEFu, "name", 42u);
    if (!same(buf, check)) return 1;

    bench::header("Formatted output");
    auto fao_line = [&] {
        CVT_FAOV(buf, &len, 1, "!TLines: !UL!\\", ++i * 7919u);
        bench::keep(len);
    };
    bench::compare("CVT_FAOV tab, label, !UL, CR LF / snprintf", fao_line, [&] {
        bench::keep(uint32_t(snprintf(buf, sizeof(buf), "\tLines: %u\r\n", ++i * 7919u)));
    }, reps);
    bench::compare("  the same / _snprintf", fao_line, [&] {
        bench::keep(uint32_t(_snprintf(buf, sizeof(buf), "\tLines: %u\r\n", ++i * 7919u)));
    }, reps);

    auto fao_hex = [&] {
        ++i;
        CVT_FAOV(buf, &len, 3, "!XL  !12AZ!-6UL!\\", i * 2654435761u, kNames[i % 7], i & 0xFFFF);
        bench::keep(len);
    };
    bench::compare("CVT_FAOV !XL, !12AZ, !-6UL / snprintf", fao_hex, [&] {
        ++i;
        bench::keep(uint32_t(snprintf(buf, sizeof(buf), "%08X  %-12s%6u\r\n", i * 2654435761u, kNames[i % 7],
                                      i & 0xFFFF)));
    }, reps);
    bench::compare("  the same / _snprintf", fao_hex, [&] {
        ++i;
        bench::keep(uint32_t(_snprintf(buf, sizeof(buf), "%08X  %-12s%6u\r\n", i * 2654435761u, kNames[i % 7],
                                       i & 0xFFFF)));
    }, reps);

    // CRC-16 throughput against copying the same 64 KB.
    std::vector<uint8_t> data(64 * 1024), copy(64 * 1024);
    for (size_t k = 0; k < data.size(); ++k) data[k] = uint8_t(k * 31 + (k >> 8));
    bench::header("CRC-16");
    bench::compare(
        "STR_CALC_CRC16 64 KB / memcpy 64 KB",
        [&] { bench::keep(STR_CALC_CRC16(data.data(), uint32_t(data.size()), 0xFFFF)); },
        [&] {
            data[0] = uint8_t(++i);
            memcpy(copy.data(), data.data(), data.size());
            bench::keep(copy[i & 0xFFFF]);
        },
        400);
    return 0;
}
