// The layout's figures are pixels at 96 DPI. At another DPI the runtime lays
// the window out with one rule, kept here so the builder, a move to a monitor
// of another scale and the native tests share it: each edge of a control is
// scaled in its parent's coordinates as MulDiv(v, dpi, 96) does, and a size is
// the difference of its scaled edges. Scaling sizes on their own would open
// one-pixel gaps or overlaps between neighbours that touch at 96 DPI (the
// preview tiles, the colour grid).
#pragma once

namespace layout {

inline constexpr int designDpi = 96;

// MulDiv's rounding: to the nearest, halves away from zero.
constexpr int scaled(int value, int dpi) {
    const long long product = static_cast<long long>(value) * dpi;
    return static_cast<int>(product >= 0 ? (product + designDpi / 2) / designDpi
                                         : (product - designDpi / 2) / designDpi);
}

struct Box {
    int x, y, width, height;
    friend constexpr bool operator==(const Box&, const Box&) = default;
};

constexpr Box scaled(const Box& box, int dpi) {
    const int left = scaled(box.x, dpi), top = scaled(box.y, dpi);
    return {left, top, scaled(box.x + box.width, dpi) - left, scaled(box.y + box.height, dpi) - top};
}

// Where a window of that outer size goes: centred in the work area (the
// division rounding toward zero), but never left of or above it, so a window
// larger than the work area (200 % on a 1080-line screen) keeps its caption
// and system menu on screen.
constexpr Box centredIn(const Box& work, int width, int height) {
    int x = work.x + (work.width - width) / 2;
    int y = work.y + (work.height - height) / 2;
    if (x < work.x) x = work.x;
    if (y < work.y) y = work.y;
    return {x, y, width, height};
}

} // namespace layout
