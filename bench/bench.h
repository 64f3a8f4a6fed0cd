// A small benchmark harness: times an operation and its baseline in the same
// run, interleaved and best of several rounds, and prints the ratio. Ratios,
// not absolute times, are what the benchmarks report: the machines are noisy.
#pragma once
#include <windows.h>
#include <stdint.h>
#include <stdio.h>

namespace bench {

inline double now_seconds() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / double(f.QuadPart);
}

// Keeps a result alive so the work is not optimised away.
inline void keep(uintptr_t v) {
    static volatile uintptr_t sink;
    sink = sink + v;
}

// Best time of `rounds` runs of `reps` calls of f.
template <class F> double best_time(F&& f, int reps, int rounds) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        double t0 = now_seconds();
        for (int i = 0; i < reps; ++i) f();
        double t = now_seconds() - t0;
        if (t < best) best = t;
    }
    return best / reps;
}

inline void header(const char* title) {
    printf("%s\n%-44s %12s %12s %8s\n", title, "case", "library", "baseline", "ratio");
}

// Times the library's f against the baseline g, alternating rounds so that
// both see the same machine, and prints one row. Returns library/baseline.
template <class F, class G> double compare(const char* name, F&& f, G&& g, int reps, int rounds = 7) {
    double tf = 1e30, tg = 1e30;
    for (int r = 0; r < rounds; ++r) {
        double a = best_time(f, reps, 1), b = best_time(g, reps, 1);
        if (a < tf) tf = a;
        if (b < tg) tg = b;
    }
    double ratio = tf / tg;
    printf("%-44s %10.3f us %10.3f us %8.2f\n", name, tf * 1e6, tg * 1e6, ratio);
    fflush(stdout);
    return ratio;
}

}  // namespace bench
