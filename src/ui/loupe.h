// The eyedropper's loupe: how large it is at a monitor's scale, and where it
// goes beside the pointer. Kept apart from the runtime so the placement near
// every edge of every monitor is checked natively.
#pragma once

#include "ui/scale.h"

namespace loupe {

// The pixels shown around the pointer (an odd number, so one is the centre)
// and how much each is enlarged at 96 DPI.
inline constexpr int pixelsAcross = 11;
inline constexpr int designZoom = 8;
// The gap between the pointer's hot spot and the loupe, and the strip under
// the pixels that carries the colour code, at 96 DPI.
inline constexpr int designGap = 20;
inline constexpr int designCodeHeight = 20;
inline constexpr int designBorder = 1;

struct Point {
    int x, y;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// A screen rectangle, right and bottom exclusive.
struct Rect {
    int left, top, right, bottom;
};

struct Size {
    int zoom;       // screen pixels per taken pixel
    int border;     // the frame around the loupe
    int codeHeight; // the strip with the code
    int width, height;
};

constexpr Size sizeAt(int dpi) {
    Size s{};
    s.zoom = layout::scaled(designZoom, dpi);
    if (s.zoom < 1) s.zoom = 1;
    s.border = layout::scaled(designBorder, dpi);
    if (s.border < 1) s.border = 1;
    s.codeHeight = layout::scaled(designCodeHeight, dpi);
    s.width = pixelsAcross * s.zoom + 2 * s.border;
    s.height = pixelsAcross * s.zoom + s.codeHeight + 3 * s.border;
    return s;
}

// One axis: after the pointer, or before it where that would leave the
// monitor. Where neither side has room for the gap, against the monitor's
// edge farther from the pointer: that one leaves the pointer uncovered
// whenever the monitor can.
constexpr int placeOnAxis(int pointer, int length, int gap, int low, int high) {
    if (pointer + gap + length <= high) return pointer + gap;
    if (pointer - gap - length >= low) return pointer - gap - length;
    return pointer - low < high - pointer ? high - length : low;
}

// The loupe's top-left corner: below and right of the pointer, flipped to
// the other side near the right or bottom edge, and always wholly on the
// monitor the pointer is on (given as its rectangle), whatever the sign of
// its coordinates.
constexpr Point placeBeside(Point pointer, int width, int height, int gap, const Rect& monitor) {
    return {placeOnAxis(pointer.x, width, gap, monitor.left, monitor.right),
            placeOnAxis(pointer.y, height, gap, monitor.top, monitor.bottom)};
}

} // namespace loupe
