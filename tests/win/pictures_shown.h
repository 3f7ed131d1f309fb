// The pictures as their boxes show them, checked at sample points written out
// beforehand (picture_samples.h) rather than against the program's own decoder
// and scaler.
#pragma once

#include "driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace pictures {

struct Sample {
    int x, y;          // in the box
    std::uint32_t rgb; // 0xRRGGBB
};

struct Shown {
    const char* box;
    int page;
    int dpi;
    int width, height; // of the picture as drawn, from the box's top left corner
    std::vector<Sample> samples;
};

} // namespace pictures

#include "picture_samples.h"

namespace pictures {

// Both decoders give the same pixels; the smooth scaler rounds in single
// precision where the samples were worked out in double, which moves a value
// by one step at most (seen: one), and one step is left to spare. The inner
// samples lie on edges, 40 or more from their neighbours, so a picture one pixel
// off fails; the outermost rows and columns are sampled too, so a picture cut
// short or wrong at its edge fails.
constexpr int tolerance = 2;

inline const Shown& at(const char* box, int dpi) {
    for (const Shown& s : shown)
        if (std::string(s.box) == box && s.dpi == dpi) return s;
    ADD_FAILURE() << "no samples of " << box << " at " << dpi << " DPI";
    static const Shown none{"", 0, 0, 0, 0, {}};
    return none;
}

inline ::testing::AssertionResult showsSamples(HWND box, const Shown& expected) {
    driver::Snapshot s(box);
    if (expected.samples.empty()) return ::testing::AssertionFailure() << "no samples";
    if (s.width() != expected.width || s.height() != expected.height)
        return ::testing::AssertionFailure() << "box " << s.width() << "x" << s.height() << ", picture "
                                             << expected.width << "x" << expected.height;
    int wrong = 0;
    std::string where;
    for (const Sample& p : expected.samples) {
        const COLORREF c = s.at(p.x, p.y);
        const int apart = std::max({std::abs(int(GetRValue(c)) - int(p.rgb >> 16 & 0xFF)),
                                    std::abs(int(GetGValue(c)) - int(p.rgb >> 8 & 0xFF)),
                                    std::abs(int(GetBValue(c)) - int(p.rgb & 0xFF))});
        if (apart > tolerance) {
            ++wrong;
            char line[64];
            std::snprintf(line, sizeof line, " (%d,%d) %06X for %06X;", p.x, p.y,
                          unsigned(GetRValue(c)) << 16 | unsigned(GetGValue(c)) << 8 | GetBValue(c), unsigned(p.rgb));
            where += line;
        }
    }
    if (wrong > 0)
        return ::testing::AssertionFailure() << wrong << " of " << expected.samples.size() << " sample points differ:"
                                             << where;
    return ::testing::AssertionSuccess();
}

} // namespace pictures
