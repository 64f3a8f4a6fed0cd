// The formatter against the C runtime's snprintf for the same output, and
// CRC-16 against memcpy of the same buffer. Each line prints the library's
// time, the baseline's and their ratio (below 1: the library is faster).
#include <vezare/vezare.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace {

double now() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(freq.QuadPart);
}

volatile uint32_t g_sink;

template <class F> double once_ns(uint32_t reps, F& f) {
    uint32_t sum = 0;
    double t0 = now();
    for (uint32_t i = 0; i < reps; ++i) sum += f(i);
    double t = (now() - t0) / reps * 1e9;
    g_sink = sum;
    return t;
}

// The machine is shared: the library and its baseline run in turns, seven
// rounds, and each keeps its best round (nanoseconds per call).
struct Pair {
    double lib, base;
};
template <class F, class G> Pair time_pair(uint32_t reps, F&& lib, G&& base) {
    Pair best{1e30, 1e30};
    for (int round = 0; round < 7; ++round) {
        double a = once_ns(reps, lib), b = once_ns(reps, base);
        if (a < best.lib) best.lib = a;
        if (b < best.base) best.base = b;
    }
    return best;
}

void report(const char* what, const char* baseline, Pair p) {
    printf("%-40s %8.1f ns   %-10s %8.1f ns   ratio %.2f\n", what, p.lib, baseline, p.base, p.lib / p.base);
}

const char* const kNames[] = {"main.cpp", "fao.cpp", "strcvt.cpp", "x.h", "guard.S", "lib.h", "reduru.rc"};

}  // namespace

int main() {
    char buf[256];
    const uint32_t reps = 100000;

    // The counter's report line: a tab, a label, an unsigned number, CR LF.
    auto fao_line = [&](uint32_t i) {
        uint32_t len;
        CVT_FAOV(buf, &len, 1, "!TLines: !UL!\\", i * 7919u);
        return len;
    };
    auto crt_line = [&](uint32_t i) { return uint32_t(snprintf(buf, sizeof(buf), "\tLines: %u\r\n", i * 7919u)); };
    auto msv_line = [&](uint32_t i) { return uint32_t(_snprintf(buf, sizeof(buf), "\tLines: %u\r\n", i * 7919u)); };
    // Same text first.
    {
        char a[64], b[64];
        uint32_t len;
        CVT_FAOV(a, &len, 1, "!TLines: !UL!\\", 123456u);
        snprintf(b, sizeof(b), "\tLines: %u\r\n", 123456u);
        if (strcmp(a, b)) return printf("texts differ: %s / %s\n", a, b), 1;
    }
    report("CVT_FAOV tab, label, !UL, CR LF", "snprintf", time_pair(reps, fao_line, crt_line));
    report("CVT_FAOV tab, label, !UL, CR LF", "_snprintf", time_pair(reps, fao_line, msv_line));

    // A padded hexadecimal and a padded string.
    auto fao_hex = [&](uint32_t i) {
        uint32_t len;
        CVT_FAOV(buf, &len, 3, "!XL  !12AZ!-6UL!\\", i * 2654435761u, kNames[i % 7], i & 0xFFFF);
        return len;
    };
    auto crt_hex = [&](uint32_t i) {
        return uint32_t(
            snprintf(buf, sizeof(buf), "%08X  %-12s%6u\r\n", i * 2654435761u, kNames[i % 7], i & 0xFFFF));
    };
    auto msv_hex = [&](uint32_t i) {
        return uint32_t(
            _snprintf(buf, sizeof(buf), "%08X  %-12s%6u\r\n", i * 2654435761u, kNames[i % 7], i & 0xFFFF));
    };
    {
        char a[64], b[64];
        uint32_t len;
        CVT_FAOV(a, &len, 3, "!XL  !12AZ!-6UL!\\", 0xBEEFu, "name", 42u);
        snprintf(b, sizeof(b), "%08X  %-12s%6u\r\n", 0xBEEFu, "name", 42u);
        if (strcmp(a, b)) return printf("texts differ: %s / %s\n", a, b), 1;
    }
    report("CVT_FAOV !XL, !12AZ, !-6UL, CR LF", "snprintf", time_pair(reps, fao_hex, crt_hex));
    report("CVT_FAOV !XL, !12AZ, !-6UL, CR LF", "_snprintf", time_pair(reps, fao_hex, msv_hex));

    // CRC-16 throughput against copying the same buffer.
    std::vector<uint8_t> data(64 * 1024), copy(64 * 1024);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 31 + (i >> 8));
    const uint32_t blocks = 400;
    Pair p = time_pair(
        blocks, [&](uint32_t) { return STR_CALC_CRC16(data.data(), uint32_t(data.size()), 0xFFFF); },
        [&](uint32_t i) {
            data[0] = uint8_t(i);
            memcpy(copy.data(), data.data(), data.size());
            return uint32_t(copy[i & 0xFFFF]);
        });
    printf("%-40s %8.0f MB/s %-10s %8.0f MB/s ratio %.2f (time)\n", "STR_CALC_CRC16 64 KB", 65536e3 / p.lib,
           "memcpy", 65536e3 / p.base, p.lib / p.base);
    return 0;
}
