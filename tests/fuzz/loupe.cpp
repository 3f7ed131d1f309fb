// The eyedropper's loupe beside the pointer. For any pointer on any monitor
// that can hold the loupe, at any scale: the loupe is whole on that monitor;
// on each axis it sits the gap after the pointer, or the gap before it where
// after would leave the monitor; and it never covers the pointer unless the
// monitor has no place for it that does not.
//
// The ranges: scales of 25 % to 1000 % (24 to 960 DPI); monitors anywhere
// within a million pixels of the primary one's origin, up to 65,535 pixels
// larger than the loupe on each axis (Windows keeps the virtual screen far
// inside these).
#include "check.h"
#include "ui/loupe.h"

namespace {

int signedNumber(FuzzInput& in, unsigned bits) {
    const unsigned raw = in.number(3) & ((1u << bits) - 1);
    return static_cast<int>(raw) - (1 << (bits - 1));
}

// A monitor's extra length over the loupe: often within a few loupes, where
// the edges matter, otherwise anything up to 65,535.
int extraLength(FuzzInput& in, int loupeLength, int gap) {
    const unsigned choice = in.byte();
    const unsigned n = in.number(2);
    if (choice & 1) return static_cast<int>(n % (2 * (loupeLength + gap) + 2));
    return static_cast<int>(n);
}

// One axis as the design puts it: after the pointer by the gap, else before
// it by the gap, else (no room for the gap on either side) anywhere on the
// monitor, but off the pointer when the monitor allows that on this axis.
void checkAxis(int pointer, int at, int length, int gap, int low, int high, bool& coversPointer,
               bool& couldMiss) {
    FUZZ_CHECK(at >= low && at + length <= high);
    if (pointer + gap + length <= high) FUZZ_CHECK(at == pointer + gap);
    else if (pointer - gap - length >= low) FUZZ_CHECK(at == pointer - gap - length);
    coversPointer = pointer >= at && pointer < at + length;
    couldMiss = pointer >= low + length || pointer < high - length;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    FuzzInput in(data, size);
    const int dpi = 24 + static_cast<int>(in.number(2) % (960 - 24 + 1));
    const loupe::Size s = loupe::sizeAt(dpi);
    // The design's figures at this scale: 11 by 11 pixels, each `zoom` wide,
    // a frame of `border` around and the code strip below.
    FUZZ_CHECK(s.zoom >= 1 && s.border >= 1 && s.codeHeight >= 0);
    FUZZ_CHECK(s.zoom * 96 >= 8 * dpi - 48 || s.zoom == 1);
    FUZZ_CHECK(s.zoom * 96 <= 8 * dpi + 48 || s.zoom == 1);
    FUZZ_CHECK(s.width == loupe::pixelsAcross * s.zoom + 2 * s.border);
    FUZZ_CHECK(s.height == loupe::pixelsAcross * s.zoom + s.codeHeight + 3 * s.border);
    const int gap = layout::scaled(loupe::designGap, dpi);

    loupe::Rect monitor{};
    monitor.left = signedNumber(in, 21);
    monitor.top = signedNumber(in, 21);
    monitor.right = monitor.left + s.width + extraLength(in, s.width, gap);
    monitor.bottom = monitor.top + s.height + extraLength(in, s.height, gap);
    const loupe::Point pointer{monitor.left + static_cast<int>(in.number(3) % (monitor.right - monitor.left)),
                               monitor.top + static_cast<int>(in.number(3) % (monitor.bottom - monitor.top))};

    const loupe::Point at = loupe::placeBeside(pointer, s.width, s.height, gap, monitor);
    bool coversX = false, coversY = false, couldMissX = false, couldMissY = false;
    checkAxis(pointer.x, at.x, s.width, gap, monitor.left, monitor.right, coversX, couldMissX);
    checkAxis(pointer.y, at.y, s.height, gap, monitor.top, monitor.bottom, coversY, couldMissY);
    if (couldMissX || couldMissY) FUZZ_CHECK(!(coversX && coversY));
    // One axis on its own follows the same rule.
    FUZZ_CHECK(loupe::placeOnAxis(pointer.x, s.width, gap, monitor.left, monitor.right) == at.x);
    return 0;
}
