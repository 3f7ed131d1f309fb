// The window at a display scale other than 100 %: run by at_dpi.sh with the
// test prefix's scale set (QUORVEL_TEST_DPI says which), and at 96 DPI for a
// move to a monitor of another scale. Expected rectangles are the design's
// 96-DPI figures scaled here by the rule the runtime promises: each edge as
// MulDiv(v, dpi, 96), a size the difference of the scaled edges.
#include "design.h"
#include "driver.h"
#include "pictures_shown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>
#include <string>

using namespace driver;

namespace {

int scaled(int value, int dpi) { return MulDiv(value, dpi, 96); }

RECT scaledBox(int x, int y, int width, int height, int dpi) {
    return {scaled(x, dpi), scaled(y, dpi), scaled(x + width, dpi), scaled(y + height, dpi)};
}

// The scale at_dpi.sh set, checked against what Windows reports.
int testDpi() {
    const char* value = std::getenv("QUORVEL_TEST_DPI");
    return value ? std::atoi(value) : 96;
}

std::string describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

void expectEveryControlAt(const App& app, int dpi) {
    for (const design::Control& c : design::controls) {
        HWND hwnd = app.control(c.name);
        ASSERT_NE(hwnd, nullptr) << c.name;
        EXPECT_EQ(GetParent(hwnd), c.page == 0 ? app.window() : app.control(c.parent)) << c.name;
        const RECT expected = scaledBox(c.x, c.y, c.width, c.height, dpi);
        EXPECT_EQ(describe(placeInParent(hwnd)), describe(expected)) << c.name << " at " << dpi << " DPI";
    }
}

// The font the design gives a label, built here at the DPI.
HFONT designFont(const design::Font& font, int dpi) {
    if (!font.face) {
        // The stock object itself at the system's scale, as the program uses it.
        if (dpi == screenDpi()) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        LOGFONTW logical{};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof logical, &logical);
        logical.lfHeight = MulDiv(logical.lfHeight, dpi, screenDpi());
        return CreateFontIndirectW(&logical);
    }
    return CreateFontW(scaled(font.height, dpi), 0, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.face);
}

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// What is drawn in the label's window apart from what lies below it: the
// pixels far from its most common colour (the page or the tile under it).
Ink inkOf(HWND label) {
    Snapshot shot(label);
    // Siblings that lie over the label (a picker over a long label's end) are not its ink.
    RECT mine;
    GetWindowRect(label, &mine);
    std::vector<RECT> covered;
    for (HWND w = GetWindow(label, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
        RECT theirs, overlap;
        GetWindowRect(w, &theirs);
        if (IsWindowVisible(w) && IntersectRect(&overlap, &mine, &theirs)) {
            OffsetRect(&overlap, -mine.left, -mine.top);
            covered.push_back(overlap);
        }
    }
    auto hidden = [&](int x, int y) {
        for (const RECT& r : covered)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
        return false;
    };
    std::map<COLORREF, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!hidden(x, y)) ++counts[shot.at(x, y)];
    COLORREF background = 0;
    int most = 0;
    for (auto [colour, n] : counts)
        if (n > most) most = n, background = colour;
    Ink ink;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!hidden(x, y) && !closeTo(shot.at(x, y), background, 80)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

struct Measure {
    int width = 0;      // the text on one line
    int height = 0;     // broken into the box's width, for a wrapping label
    int emHeight = 0;   // a line without its internal leading
};

Measure measure(HDC dc, const design::Control& c, int dpi) {
    HFONT font = designFont(c.font, dpi);
    HGDIOBJ old = SelectObject(dc, font);
    const std::wstring text = widen(c.text);
    const int n = static_cast<int>(text.size());
    Measure m;
    RECT line{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), n, &line, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    m.width = line.right;
    RECT wrapped{0, 0, scaled(c.x + c.width, dpi) - scaled(c.x, dpi), 0};
    DrawTextW(dc, text.c_str(), n, &wrapped, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    m.height = wrapped.bottom;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    m.emHeight = metrics.tmHeight - metrics.tmInternalLeading;
    SelectObject(dc, old);
    if (font != GetStockObject(DEFAULT_GUI_FONT)) DeleteObject(font);
    return m;
}

void expectLabelsFit(const App& app, int dpi) {
    HDC dc = CreateCompatibleDC(nullptr);
    for (int page = 1; page <= 3; ++page) {
        switchToPage(app, page);
        settle(300);
        for (const design::Control& c : design::controls) {
            if (!c.text || c.page != page) continue;
            SCOPED_TRACE(c.name);
            const RECT box = scaledBox(c.x, c.y, c.width, c.height, dpi);
            const int width = box.right - box.left, height = box.bottom - box.top;
            const Measure at = measure(dc, c, dpi), atDesign = measure(dc, c, 96);
            // Wine's stand-in for the design's Chinese faces draws some Latin
            // characters a pixel wider: what overflows the box at 96 DPI
            // already may overflow by as much, scaled, and no more.
            const int slack = scaled(std::max(0, atDesign.width - c.width), dpi);
            const bool multiLine = c.wrap && c.height >= 2 * atDesign.emHeight;
            if (multiLine) {
                const int heightSlack = scaled(std::max(0, atDesign.height - c.height), dpi);
                EXPECT_LE(at.height, height + heightSlack) << "the text runs below its box at " << dpi << " DPI";
            } else {
                EXPECT_LE(at.width, width + slack) << "the text is wider than its box at " << dpi << " DPI";
                EXPECT_LE(at.emHeight, height) << "the text is taller than its box at " << dpi << " DPI";
            }

            // On screen: something is drawn, as wide as the text measured in
            // the design's font at this scale, and no taller than the box.
            HWND label = app.control(c.name);
            RECT client;
            GetClientRect(label, &client);
            ASSERT_EQ(client.right, width);
            const Ink ink = inkOf(label);
            ASSERT_TRUE(ink.any()) << "nothing drawn";
            EXPECT_LE(ink.bottom, height - 1);
            if (!multiLine) {
                EXPECT_GE(ink.width(), std::min(at.width, width) * 3 / 4) << "ink " << ink.width() << " of " << at.width;
                EXPECT_LE(ink.width(), at.width + scaled(1, dpi) + 1) << "ink " << ink.width() << " of " << at.width;
            }
            // Glyphs grow with the scale: a program drawn at 96 DPI would
            // keep its fixed-height fonts at their 96-DPI size.
            if (c.font.face && !multiLine) {
                EXPECT_GE(ink.height(), at.emHeight * 7 / 10)
                    << "glyphs " << ink.height() << " px high in a font of " << at.emHeight;
            }
        }
    }
    DeleteDC(dc);
}

// Every picture on its page, against the samples worked out for the DPI: stretched
// to its scaled box, a banner grown like the layout, each whole to its edges. A
// page just shown may still be painting: each picture gets the program's time bound.
void expectPicturesAt(const App& app, int dpi) {
    for (int page : {2, 3}) {
        switchToPage(app, page);
        for (const char* box : {"图片框1", "图片框2", "图片框3", "图片框5", "图片框4"}) {
            const pictures::Shown& expected = pictures::at(box, dpi);
            if (expected.page != page) continue;
            waitUntil([&] { return bool(pictures::showsSamples(app.control(box), expected)); });
            EXPECT_TRUE(pictures::showsSamples(app.control(box), expected)) << box << " at " << dpi << " DPI";
        }
    }
}

// Sent as Windows sends it, with the suggested rectangle in the program's
// own memory: a pointer of the driver's would mean nothing there.
void sendDpiChanged(const App& app, int dpi, const RECT& suggested) {
    auto* remote = static_cast<RECT*>(VirtualAllocEx(app.process(), nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(remote, nullptr);
    WriteProcessMemory(app.process(), remote, &suggested, sizeof suggested, nullptr);
    SendMessageW(app.window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
    VirtualFreeEx(app.process(), remote, 0, MEM_RELEASE);
}

} // namespace

TEST(Scale, TheWindowAndEveryControlStandAtTheDesignScaled) {
    const int dpi = testDpi();
    ASSERT_EQ(screenDpi(), dpi) << "the test prefix's scale";
    App app;
    ASSERT_TRUE(app.started());
    const RECT outer = screenRect(app.window());
    EXPECT_EQ(outer.right - outer.left, scaled(design::windowWidth, dpi));
    EXPECT_EQ(outer.bottom - outer.top, scaled(design::windowHeight, dpi));
    // Centred in the work area, and never with its caption above or left of it.
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    EXPECT_EQ(outer.left, std::max<int>(work.left, work.left + (work.right - work.left - width) / 2));
    EXPECT_EQ(outer.top, std::max<int>(work.top, work.top + (work.bottom - work.top - height) / 2));
    ASSERT_NO_FATAL_FAILURE(expectEveryControlAt(app, dpi));
}

TEST(Scale, EveryLabelsTextFitsItsBoxAndItsGlyphsGrowWithTheScale) {
    const int dpi = testDpi();
    ASSERT_EQ(screenDpi(), dpi);
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_NO_FATAL_FAILURE(expectLabelsFit(app, dpi));
}

// Wine has one monitor: the move to another one's scale is the message itself.
TEST(Scale, AMoveToAMonitorOfAnotherScaleLaysTheWindowOutAgain) {
    App app;
    ASSERT_TRUE(app.started());
    const int from = screenDpi(), to = from * 3 / 2;
    // At the work area's top left, so the whole larger window is on screen.
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT suggested{work.left, work.top, 0, 0};
    suggested.right = suggested.left + scaled(design::windowWidth, to);
    suggested.bottom = suggested.top + scaled(design::windowHeight, to);
    ASSERT_NO_FATAL_FAILURE(sendDpiChanged(app, to, suggested));
    settle(300);
    EXPECT_EQ(describe(screenRect(app.window())), describe(suggested));
    ASSERT_NO_FATAL_FAILURE(expectEveryControlAt(app, to));
    ASSERT_NO_FATAL_FAILURE(expectLabelsFit(app, to));
    // The pictures were decoded at the first scale: they are resampled for the new one.
    expectPicturesAt(app, to);
    // And back again.
    RECT back = screenRect(app.window());
    back.right = back.left + scaled(design::windowWidth, from);
    back.bottom = back.top + scaled(design::windowHeight, from);
    ASSERT_NO_FATAL_FAILURE(sendDpiChanged(app, from, back));
    settle(300);
    EXPECT_EQ(describe(screenRect(app.window())), describe(back));
    ASSERT_NO_FATAL_FAILURE(expectEveryControlAt(app, from));
    expectPicturesAt(app, from);
}

// What the runtime draws itself follows the scale: the picker's drop-down
// arrow and swatch, and the text box's margins, caret and character widths.
TEST(Scale, DrawnControlsFollowTheScale) {
    const int dpi = testDpi();
    ASSERT_EQ(screenDpi(), dpi);
    App app;
    ASSERT_TRUE(app.started());

    // The picker: a sunken edge, the swatch inset 2, the arrow 16 wide at 96 DPI.
    HWND picker = app.control("颜色选择器3");
    RECT client;
    GetClientRect(picker, &client);
    const int edge = GetSystemMetrics(SM_CXEDGE), middle = client.bottom / 2;
    const int arrowLeft = client.right - edge - scaled(16, dpi);
    EXPECT_EQ(pixelIn(picker, arrowLeft - scaled(2, dpi) - 1, middle), RGB(0, 0, 0)) << "the swatch reaches the arrow's inset";
    EXPECT_NE(pixelIn(picker, arrowLeft + 1, middle), RGB(0, 0, 0)) << "the arrow is as wide as scaled";
    EXPECT_NE(pixelIn(picker, arrowLeft - scaled(2, dpi) + 1, middle), RGB(0, 0, 0)) << "the swatch stops at its inset";

    // The text box: its margins, a line of characters as wide as the scaled font
    // makes them, and the caret's width.
    HWND box = app.control("编辑框1");
    click(box);
    typeText(L"WWWWWWWWWW");
    settle(200);
    RECT format{};
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    GetClientRect(box, &client);
    EXPECT_EQ(format.left, scaled(2, dpi));
    EXPECT_EQ(format.top, scaled(1, dpi));
    EXPECT_EQ(format.right, client.right - scaled(2, dpi));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE tenW{};
    GetTextExtentPoint32W(dc, L"WWWWWWWWWW", 10, &tenW);
    SelectObject(dc, old);
    DeleteDC(dc);
    const LRESULT end = SendMessageW(box, EM_POSFROMCHAR, 10, 0);
    EXPECT_EQ(static_cast<short>(LOWORD(end)), scaled(2, dpi) + tenW.cx);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(app.window(), nullptr), &info));
    EXPECT_EQ(info.hwndCaret, box);
    EXPECT_EQ(info.rcCaret.right - info.rcCaret.left, scaled(1, dpi));
}

// The pictures are resampled for the scale: stretched to their scaled boxes,
// the banners grown like the layout.
TEST(Scale, PicturesAreResampledForTheScale) {
    const int dpi = testDpi();
    ASSERT_EQ(screenDpi(), dpi);
    App app;
    ASSERT_TRUE(app.started());
    expectPicturesAt(app, dpi);
}
