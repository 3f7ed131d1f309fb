// The screen read back in one step per rectangle, for the suites' pixel checks
// and the benchmarks' "painted and settled" times alike.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace driver {

// The screen area of a window's client area (or any screen rectangle), copied
// in one step, so a whole control can be examined without one round trip per pixel.
class Snapshot {
public:
    explicit Snapshot(HWND window);
    explicit Snapshot(const RECT& screen);
    int width() const { return width_; }
    int height() const { return height_; }
    // 0x00BBGGRR, like GetPixel; CLR_INVALID outside.
    COLORREF at(int x, int y) const;
    int count(COLORREF colour) const;
    bool contains(COLORREF colour) const { return count(colour) > 0; }
    // A hash of every pixel: equal hashes, the same picture (for settling).
    std::uint64_t hash() const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// Samples the screen areas until they have not changed for `quietMs` (or
// `limitMs` has passed since `startMs`) and returns when they first took the
// pixels they kept, in ms after `startMs` (clock.h); negative when they never
// settled. An empty list of areas means there is nothing to see yet.
double settledAt(const std::function<std::vector<RECT>()>& areas, double startMs, double quietMs, double limitMs);

} // namespace driver
