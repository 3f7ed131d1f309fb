// The one clock of the suites and the benchmarks: milliseconds of the
// performance counter, steady and fine enough for a single message's time.
#pragma once

#include <windows.h>

namespace driver {

inline double nowMs() {
    static const double perMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / perMs;
}

} // namespace driver
