#include "ui/loupe.h"

#include <gtest/gtest.h>

#include <ostream>

namespace loupe {
void PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }
} // namespace loupe

namespace {

bool inside(loupe::Point p, int w, int h, const loupe::Rect& r) {
    return p.x >= r.left && p.y >= r.top && p.x + w <= r.right && p.y + h <= r.bottom;
}

} // namespace

TEST(Loupe, SitsBesideThePointerAndStaysOnItsMonitor) {
    constexpr int w = 90, h = 112, gap = 20;
    const loupe::Rect primary{0, 0, 1920, 1080};
    // A monitor left of and above the primary: every coordinate negative.
    const loupe::Rect leftAbove{-1280, -1024, 0, 0};
    // One right of the primary, starting at an odd place.
    const loupe::Rect right{1920, 300, 3200, 1324};
    struct Case {
        const char* where;
        loupe::Point pointer;
        const loupe::Rect* monitor;
        loupe::Point expected;
    };
    const Case cases[] = {
        {"middle", {500, 400}, &primary, {520, 420}},
        {"top-left corner", {0, 0}, &primary, {20, 20}},
        {"near the right edge", {1900, 400}, &primary, {1790, 420}},
        {"last column", {1919, 400}, &primary, {1809, 420}},
        {"just fits on the right", {1810, 400}, &primary, {1830, 420}},
        {"one pixel too far right", {1811, 400}, &primary, {1701, 420}},
        {"near the bottom", {500, 1070}, &primary, {520, 938}},
        {"bottom-right corner", {1919, 1079}, &primary, {1809, 947}},
        {"negative monitor, middle", {-600, -500}, &leftAbove, {-580, -480}},
        {"negative monitor, its top-left corner", {-1280, -1024}, &leftAbove, {-1260, -1004}},
        {"negative monitor, its bottom-right corner", {-1, -1}, &leftAbove, {-111, -133}},
        {"negative monitor, near its right edge", {-50, -500}, &leftAbove, {-160, -480}},
        {"right monitor, its top edge", {1920, 300}, &right, {1940, 320}},
        {"right monitor, its bottom-right corner", {3199, 1323}, &right, {3089, 1191}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const loupe::Point at = loupe::placeBeside(c.pointer, w, h, gap, *c.monitor);
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(inside(at, w, h, *c.monitor));
    }
}

TEST(Loupe, AMonitorBarelyLargerThanTheLoupeStillHoldsItWhole) {
    // Neither side has room for the gap: the loupe goes against the edge
    // farther from the pointer rather than off the monitor, covering the
    // pointer only where every place on the monitor would.
    const loupe::Rect small{-100, 50, 0, 170};
    struct Case {
        loupe::Point pointer;
        bool mustCover;
    };
    const Case cases[] = {
        {{-100, 50}, false}, // its top-left corner: the loupe goes to the right edge
        {{-95, 160}, false},
        {{-1, 169}, false},
        {{-50, 110}, true}, // the middle: 90 of 100 columns and 112 of 120 rows hold it anywhere
    };
    for (const Case& c : cases) {
        const loupe::Point p = c.pointer;
        const loupe::Point at = loupe::placeBeside(p, 90, 112, 20, small);
        EXPECT_TRUE(inside(at, 90, 112, small)) << p.x << "," << p.y << " -> " << at.x << "," << at.y;
        const bool covers = p.x >= at.x && p.x < at.x + 90 && p.y >= at.y && p.y < at.y + 112;
        EXPECT_EQ(covers, c.mustCover) << p.x << "," << p.y << " -> " << at.x << "," << at.y;
    }
}

TEST(Loupe, SizeFollowsTheMonitorsScale) {
    struct Case {
        int dpi, zoom, width, height;
    };
    // 11 pixels enlarged, a frame around and a code strip below.
    const Case cases[] = {
        {96, 8, 11 * 8 + 2, 11 * 8 + 20 + 3},
        {144, 12, 11 * 12 + 2 * 2, 11 * 12 + 30 + 3 * 2},
        {192, 16, 11 * 16 + 2 * 2, 11 * 16 + 40 + 3 * 2},
    };
    for (const Case& c : cases) {
        const loupe::Size s = loupe::sizeAt(c.dpi);
        EXPECT_EQ(s.zoom, c.zoom) << c.dpi;
        EXPECT_EQ(s.width, c.width) << c.dpi;
        EXPECT_EQ(s.height, c.height) << c.dpi;
    }
}
