// Number conversion against the C runtime: CVT_DECA32 and CVT_HEXA32 against
// sprintf, CVT_ASCD32 against strtoul, CVT_ASCFLT against strtod. Each pair
// runs over the same inputs in the same run; the ratio is library time over
// runtime time (below 1: the library is faster).
#include <vezare/vezare.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <vector>

namespace {

double now_ms() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * 1000.0 / double(freq.QuadPart);
}

// Best of a few rounds, to keep other work on the machine out of the figure.
template <class F> double best_ms(F&& f) {
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        double t0 = now_ms();
        f();
        double t = now_ms() - t0;
        if (t < best) best = t;
    }
    return best;
}

volatile uint32_t g_sink;

void report(const char* name, const char* baseline, double lib, double base, size_t n) {
    printf("%-12s %8.1f ns   %-8s %8.1f ns   ratio %.2f\n", name, lib * 1e6 / double(n), baseline,
           base * 1e6 / double(n), lib / base);
}

}  // namespace

int main() {
    const size_t n = 200000;
    std::mt19937 rng(2024);
    std::vector<uint32_t> values(n);
    // Every decimal length is represented.
    for (auto& v : values) v = rng() >> (rng() % 32);

    char buf[64];
    double lib = best_ms([&] {
        uint32_t sum = 0;
        for (uint32_t v : values) {
            char* p = buf;
            CVT_DECA32(v, &p);
            sum += uint32_t(p - buf);
        }
        g_sink = sum;
    });
    double base = best_ms([&] {
        uint32_t sum = 0;
        for (uint32_t v : values) sum += uint32_t(sprintf(buf, "%u", v));
        g_sink = sum;
    });
    report("CVT_DECA32", "sprintf", lib, base, n);

    lib = best_ms([&] {
        uint32_t sum = 0;
        for (uint32_t v : values) {
            char* p = buf;
            CVT_HEXA32(v, &p);
            sum += uint8_t(buf[7]);
        }
        g_sink = sum;
    });
    base = best_ms([&] {
        uint32_t sum = 0;
        for (uint32_t v : values) {
            sprintf(buf, "%08X", v);
            sum += uint8_t(buf[7]);
        }
        g_sink = sum;
    });
    report("CVT_HEXA32", "sprintf", lib, base, n);

    // Decimal texts of the same values, one string each.
    std::vector<char> texts(n * 12);
    for (size_t i = 0; i < n; ++i) sprintf(&texts[i * 12], "%u", values[i]);
    lib = best_ms([&] {
        uint32_t sum = 0;
        for (size_t i = 0; i < n; ++i) sum += CVT_ASCD32(&texts[i * 12], 12);
        g_sink = sum;
    });
    base = best_ms([&] {
        uint32_t sum = 0;
        for (size_t i = 0; i < n; ++i) sum += uint32_t(strtoul(&texts[i * 12], nullptr, 10));
        g_sink = sum;
    });
    report("CVT_ASCD32", "strtoul", lib, base, n);

    // Reals with up to nine integer digits and up to six decimals.
    std::vector<char> reals(n * 24);
    for (size_t i = 0; i < n; ++i)
        sprintf(&reals[i * 24], "%u.%0*u", values[i], int(rng() % 6 + 1), unsigned(rng() % 1000000));
    lib = best_ms([&] {
        double sum = 0;
        for (size_t i = 0; i < n; ++i) {
            double d;
            CVT_ASCFLT(&reals[i * 24], &d, '.');
            sum += d;
        }
        g_sink = uint32_t(sum);
    });
    base = best_ms([&] {
        double sum = 0;
        for (size_t i = 0; i < n; ++i) sum += strtod(&reals[i * 24], nullptr);
        g_sink = uint32_t(sum);
    });
    report("CVT_ASCFLT", "strtod", lib, base, n);
    return 0;
}
