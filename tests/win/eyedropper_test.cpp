// The eyedropper of a colour picker, as a decorator uses it: started from the
// picker's menu or its key, aimed with the mouse or the arrow keys over any
// window, a colour taken exactly as the screen shows it, or nothing changed
// when cancelled; Ctrl+Z right after puts the colour back.
#include "driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace driver;

namespace {

constexpr COLORREF black = RGB(0, 0, 0);
constexpr const char* picker = "颜色选择器3";
constexpr const char* firstRule = ".skin-box-bd .menu-list .link{background:";

// A window of the driver's own, in another process than the program: two
// blocks with a one-pixel vertical line between them, and a one-pixel
// horizontal line across the right block. Screen coordinates, above the
// program's window at 100 % and 150 % (Wine keeps no topmost order between
// processes without a window manager).
constexpr RECT fixtureRect{20, 4, 240, 104};
constexpr COLORREF leftBlock = RGB(0x12, 0x9E, 0x5B);
constexpr COLORREF rightBlock = RGB(0x2B, 0x4C, 0xD1);
constexpr COLORREF verticalLine = RGB(0xE4, 0x39, 0x3C);
constexpr COLORREF horizontalLine = RGB(0xF0, 0xC0, 0x10);
constexpr int lineX = 120; // the vertical line's column
constexpr int lineY = 50;  // the horizontal line's row, right of the vertical one

void fill(HDC dc, RECT r, COLORREF colour) {
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

LRESULT CALLBACK fixtureProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    if (message != WM_PAINT) return DefWindowProcW(w, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    const int width = fixtureRect.right - fixtureRect.left, height = fixtureRect.bottom - fixtureRect.top;
    const int lx = lineX - fixtureRect.left, ly = lineY - fixtureRect.top;
    fill(dc, {0, 0, lx, height}, leftBlock);
    fill(dc, {lx, 0, lx + 1, height}, verticalLine);
    fill(dc, {lx + 1, 0, width, height}, rightBlock);
    fill(dc, {lx + 1, ly, width, ly + 1}, horizontalLine);
    EndPaint(w, &ps);
    return 0;
}

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Waits with the fixture's messages pumped, so it paints whenever asked to.
bool waitPumping(const std::function<bool()>& predicate, int boundMs) {
    return waitUntil(
        [&] {
            pump();
            return predicate();
        },
        boundMs);
}

class Fixture {
public:
    Fixture() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = fixtureProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"EyedropperFixture";
        RegisterClassW(&wc);
        window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, wc.lpszClassName, L"",
                                  WS_POPUP | WS_VISIBLE, fixtureRect.left, fixtureRect.top,
                                  fixtureRect.right - fixtureRect.left, fixtureRect.bottom - fixtureRect.top, nullptr,
                                  nullptr, wc.hInstance, nullptr);
        UpdateWindow(window_);
    }
    ~Fixture() { DestroyWindow(window_); }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
    // On the screen as painted.
    bool shown() const {
        return waitPumping(
            [] {
                return pixel(lineX - 10, lineY + 20) == leftBlock && pixel(lineX, lineY + 20) == verticalLine &&
                       pixel(lineX + 1, lineY + 20) == rightBlock && pixel(lineX + 10, lineY) == horizontalLine &&
                       pixel(lineX + 10, lineY - 1) == rightBlock &&
                       pixel(lineX, fixtureRect.bottom - 1) == verticalLine;
            },
            3000);
    }

private:
    HWND window_ = nullptr;
};

// Windows of the driver's own in the four corners of the screen, each pixel
// painted in a colour of its own within any 64 x 64 square (so the loupe's
// 11 x 11 pixels are all told apart), none black, white or grey: the colours
// the loupe draws its frames and the off-screen cells in.
COLORREF patternAt(int x, int y) {
    return RGB(0x40 + (x & 63) * 2, 0x40 + (y & 63) * 2, 0xC0 + ((x + y) & 31));
}

constexpr int cornerSize = 100;

LRESULT CALLBACK patternProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    if (message != WM_PAINT) return DefWindowProcW(w, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetWindowRect(w, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = patternAt(r.left + x, r.top + y);
            pixels[static_cast<size_t>(y) * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    EndPaint(w, &ps);
    return 0;
}

class CornerPatterns {
public:
    CornerPatterns() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = patternProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"EyedropperPattern";
        RegisterClassW(&wc);
        const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        for (POINT corner : {POINT{0, 0}, POINT{w - cornerSize, 0}, POINT{0, h - cornerSize},
                             POINT{w - cornerSize, h - cornerSize}}) {
            HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, wc.lpszClassName, L"",
                                          WS_POPUP | WS_VISIBLE, corner.x, corner.y, cornerSize, cornerSize, nullptr,
                                          nullptr, wc.hInstance, nullptr);
            UpdateWindow(window);
            windows_.push_back(window);
        }
    }
    ~CornerPatterns() {
        for (HWND w : windows_) DestroyWindow(w);
    }
    CornerPatterns(const CornerPatterns&) = delete;
    CornerPatterns& operator=(const CornerPatterns&) = delete;
    // On the screen as painted, in every corner.
    bool shown() const;

private:
    std::vector<HWND> windows_;
};

struct FindOther {
    DWORD pid;
    HWND main;
    HWND found = nullptr;
};

BOOL CALLBACK findOtherProc(HWND w, LPARAM param) {
    auto* f = reinterpret_cast<FindOther*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[64] = L"";
    GetClassNameW(w, cls, 64);
    if (pid != f->pid || w == f->main || !IsWindowVisible(w) || lstrcmpiW(cls, L"tooltips_class32") == 0) return TRUE;
    f->found = w;
    return FALSE;
}

// A visible top-level window of the program besides its main window and its
// tips: the eyedropper's, while it runs (or a menu).
HWND otherWindowOf(const App& app) {
    FindOther f{app.processId(), app.window()};
    EnumWindows(findOtherProc, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

// The window that holds the program's mouse capture, if any.
HWND captureOf(const App& app) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(app.window(), nullptr), &info);
    return info.hwndCapture;
}

void focusPicker(const App& app) {
    HWND p = app.control(picker);
    click(p);
    ASSERT_TRUE(waitPumping([] { return openMenu() != nullptr; }, 3000));
    press(VK_ESCAPE);
    ASSERT_TRUE(waitPumping([] { return openMenu() == nullptr; }, 3000));
    ASSERT_EQ(focusedControl(app), p);
}

std::string firstLineAfterGenerating(const App& app) {
    HWND output = app.control("编辑框1");
    SendMessageW(output, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    click(app.control("按钮1"));
    waitPumping([&] { return !text(output).empty(); }, 3000);
    const std::string css = text(output);
    return css.substr(0, css.find("\r\n"));
}

std::string cssCode(COLORREF c) {
    char code[8];
    snprintf(code, sizeof code, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return code;
}

std::string ruleFor(COLORREF c) { return std::string(firstRule) + cssCode(c) + ";}"; }

// The picker's menu, its last item (the clipboard holds a colour, so every item can be chosen).
void startByMenu(const App& app) {
    setClipboardUnicode(L"#000000");
    rightClick(centreOf(app.control(picker)));
    ASSERT_TRUE(waitPumping([] { return openMenu() != nullptr; }, 3000));
    for (int i = 0; i < 3; ++i) press(VK_DOWN);
    press(VK_RETURN);
}

void startByKey(const App& app) {
    ASSERT_NO_FATAL_FAILURE(focusPicker(app));
    press('I');
}

struct Start {
    const char* name;
    void (*start)(const App&);
};
const Start starts[] = {{"from the menu", startByMenu}, {"by the key I", startByKey}};

// Started, the eyedropper has a window up and the mouse.
void started(const App& app) {
    ASSERT_TRUE(waitPumping([&] { return otherWindowOf(app) != nullptr && captureOf(app) != nullptr; }, 5000))
        << "no eyedropper";
}

// Ended, it leaves no window and no capture behind.
void endedWithoutTrace(const App& app) {
    EXPECT_TRUE(waitPumping([&] { return otherWindowOf(app) == nullptr; }, 3000)) << "a window stayed up";
    EXPECT_EQ(captureOf(app), nullptr) << "the mouse still captured";
}

bool CornerPatterns::shown() const {
    return waitPumping(
        [&] {
            for (HWND w : windows_) {
                const RECT r = screenRect(w);
                const Snapshot shot(r);
                for (POINT at : {POINT{0, 0}, POINT{cornerSize - 1, cornerSize - 1}, POINT{37, 61}})
                    if (shot.at(at.x, at.y) != patternAt(r.left + at.x, r.top + at.y)) return false;
            }
            return true;
        },
        3000);
}

// The loupe as designed for the pointer at `p`, on a screen of one monitor:
// the 11 x 11 pixels around the pointer, each enlarged 8 times at 100 % and
// following the scale, in a black frame, with the strip for the code below;
// right of and below the pointer, on the other side where it would not fit.
struct LoupeDesign {
    int zoom, border, codeHeight;
    RECT rect;
};

LoupeDesign loupeDesignFor(POINT p) {
    LoupeDesign d{};
    d.zoom = atScale(8);
    d.border = std::max(1, atScale(1));
    d.codeHeight = atScale(20);
    const int gap = atScale(20);
    const int width = 11 * d.zoom + 2 * d.border, height = 11 * d.zoom + d.codeHeight + 3 * d.border;
    const auto side = [gap](int pointer, int length, int screen) {
        return pointer + gap + length <= screen ? pointer + gap : pointer - gap - length;
    };
    const int left = side(p.x, width, GetSystemMetrics(SM_CXSCREEN));
    const int top = side(p.y, height, GetSystemMetrics(SM_CYSCREEN));
    d.rect = {left, top, left + width, top + height};
    return d;
}

// What is not as designed in the loupe on the screen for the pointer at `p`,
// or nothing: its frame, every on-screen pixel around the pointer in its
// cell, and the frame around the centre cell alone, which shows the pixel
// under the pointer.
std::string loupeProblem(POINT p) {
    const LoupeDesign d = loupeDesignFor(p);
    const Snapshot shot(d.rect);
    const int width = d.rect.right - d.rect.left, height = d.rect.bottom - d.rect.top;
    const int b = d.border, z = d.zoom;
    char where[160];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool ring = x < b || y < b || x >= width - b || y >= height - b;
            if (ring && shot.at(x, y) != RGB(0, 0, 0)) {
                snprintf(where, sizeof where, "the loupe's frame is not black at %ld,%ld (%06lx)",
                         static_cast<long>(d.rect.left + x), static_cast<long>(d.rect.top + y),
                         static_cast<unsigned long>(shot.at(x, y)));
                return where;
            }
        }
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int framed = 0;
    for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 11; ++i) {
            const int cellX = b + i * z, cellY = b + j * z;
            const POINT shown{p.x - 5 + i, p.y - 5 + j};
            const COLORREF middle = shot.at(cellX + z / 2, cellY + z / 2);
            if (shown.x >= 0 && shown.y >= 0 && shown.x < screenWidth && shown.y < screenHeight &&
                middle != patternAt(shown.x, shown.y)) {
                snprintf(where, sizeof where, "cell %d,%d shows %06lx, not the pixel at %ld,%ld (%06lx)", i, j,
                         static_cast<unsigned long>(middle), shown.x, shown.y,
                         static_cast<unsigned long>(patternAt(shown.x, shown.y)));
                return where;
            }
            // A framed cell: white just inside its edges, black just outside.
            const bool white = shot.at(cellX + z / 2, cellY) == RGB(0xFF, 0xFF, 0xFF) &&
                               shot.at(cellX, cellY + z / 2) == RGB(0xFF, 0xFF, 0xFF) &&
                               shot.at(cellX + z - 1, cellY + z / 2) == RGB(0xFF, 0xFF, 0xFF) &&
                               shot.at(cellX + z / 2, cellY + z - 1) == RGB(0xFF, 0xFF, 0xFF);
            const bool black = shot.at(cellX + z / 2, cellY - 1) == RGB(0, 0, 0) &&
                               shot.at(cellX - 1, cellY + z / 2) == RGB(0, 0, 0) &&
                               shot.at(cellX + z, cellY + z / 2) == RGB(0, 0, 0) &&
                               shot.at(cellX + z / 2, cellY + z) == RGB(0, 0, 0);
            if (white && black) {
                ++framed;
                if (i != 5 || j != 5) {
                    snprintf(where, sizeof where, "cell %d,%d is framed, not the centre 5,5", i, j);
                    return where;
                }
            }
        }
    if (framed != 1) return "the centre cell is not framed";
    // The strip below carries the code: white, with dark letters on it.
    int letters = 0, ground = 0;
    for (int y = b + 11 * z + b; y < height - b; ++y)
        for (int x = b; x < width - b; ++x) {
            const COLORREF c = shot.at(x, y);
            ground += c == RGB(0xFF, 0xFF, 0xFF);
            letters += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 0x80;
        }
    if (ground == 0 || letters == 0) return "no code in the strip below the pixels";
    return "";
}

} // namespace

TEST(Eyedropper, AClickTakesThePixelUnderThePointerAndCtrlZPutsTheColourBack) {
    Fixture fixture;
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(fixture.shown());
    HWND p = app.control(picker);
    const POINT targets[] = {{lineX - 30, lineY + 20}, {lineX + 40, lineY + 30}};
    const COLORREF expected[] = {leftBlock, rightBlock};
    for (int i = 0; i < 2; ++i) {
        const Start& way = starts[i];
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(way.start(app));
        ASSERT_NO_FATAL_FAILURE(started(app));
        click(targets[i]);
        ASSERT_NO_FATAL_FAILURE(endedWithoutTrace(app));
        EXPECT_TRUE(waitPumping([&] { return swatchColour(p) == expected[i]; }, 3000))
            << std::hex << swatchColour(p);
        EXPECT_EQ(focusedControl(app), p) << "the picker kept the keyboard";
        // Ctrl+Z right after: the colour before.
        pressWith(VK_CONTROL, 'Z');
        EXPECT_TRUE(waitPumping([&] { return swatchColour(p) == black; }, 3000)) << std::hex << swatchColour(p);
        // Taken again, the generated CSS carries it.
        ASSERT_NO_FATAL_FAILURE(way.start(app));
        ASSERT_NO_FATAL_FAILURE(started(app));
        click(targets[i]);
        ASSERT_NO_FATAL_FAILURE(endedWithoutTrace(app));
        EXPECT_TRUE(waitPumping([&] { return swatchColour(p) == expected[i]; }, 3000));
        EXPECT_EQ(firstLineAfterGenerating(app), ruleFor(expected[i]));
        // Back to black for the next way.
        ASSERT_NO_FATAL_FAILURE(focusPicker(app));
        setClipboardUnicode(L"#000000");
        pressWith(VK_CONTROL, 'V');
        ASSERT_TRUE(waitPumping([&] { return swatchColour(p) == black; }, 3000));
    }
}

TEST(Eyedropper, TheArrowKeysReachAOnePixelLine) {
    struct Row {
        const char* name;
        POINT from;
        WORD modifier; // 0 for none
        WORD key;
        int presses;
        COLORREF expected;
    };
    const Row rows[] = {
        {"Right, one pixel at a time", {lineX - 3, lineY + 20}, 0, VK_RIGHT, 3, verticalLine},
        {"Left with Shift, ten at a time", {lineX + 20, lineY + 20}, VK_SHIFT, VK_LEFT, 2, verticalLine},
        {"Down", {lineX + 30, lineY - 2}, 0, VK_DOWN, 2, horizontalLine},
        {"Up with Shift", {lineX + 30, lineY + 10}, VK_SHIFT, VK_UP, 1, horizontalLine},
    };
    Fixture fixture;
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(fixture.shown());
    HWND p = app.control(picker);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(startByKey(app));
        ASSERT_NO_FATAL_FAILURE(started(app));
        moveTo(row.from);
        for (int i = 0; i < row.presses; ++i) {
            if (row.modifier) pressWith(row.modifier, row.key);
            else press(row.key);
        }
        press(VK_RETURN);
        ASSERT_NO_FATAL_FAILURE(endedWithoutTrace(app));
        EXPECT_TRUE(waitPumping([&] { return swatchColour(p) == row.expected; }, 3000))
            << std::hex << swatchColour(p);
    }
}

TEST(Eyedropper, EscAndARightClickChangeNothing) {
    // The right click over the program's output box: its release must not
    // reach the box, whose context menu it would open.
    struct Row {
        const char* name;
        void (*cancel)(const App&);
    };
    const Row rows[] = {
        {"Esc", [](const App&) {
             moveTo(lineX - 30, lineY + 20);
             press(VK_ESCAPE);
         }},
        {"a right click", [](const App& app) { rightClick(centreOf(app.control("编辑框1"))); }},
    };
    Fixture fixture;
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(fixture.shown());
    HWND p = app.control(picker);
    // A colour pasted first: Ctrl+Z after a cancel still takes back that paste,
    // the cancel having put nothing in its place.
    ASSERT_NO_FATAL_FAILURE(focusPicker(app));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setClipboardUnicode(L"#e4393c");
        pressWith(VK_CONTROL, 'V');
        ASSERT_TRUE(waitPumping([&] { return swatchColour(p) == RGB(0xE4, 0x39, 0x3C); }, 3000));
        press('I');
        ASSERT_NO_FATAL_FAILURE(started(app));
        row.cancel(app);
        ASSERT_NO_FATAL_FAILURE(endedWithoutTrace(app));
        settle(300);
        EXPECT_EQ(swatchColour(p), RGB(0xE4, 0x39, 0x3C));
        EXPECT_TRUE(IsWindow(app.window())) << "Esc closed the window";
        EXPECT_EQ(otherWindowOf(app), nullptr) << "a menu came up";
        if (HWND menu = otherWindowOf(app)) {
            press(VK_ESCAPE);
            waitPumping([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 3000);
        }
        EXPECT_EQ(focusedControl(app), p);
        pressWith(VK_CONTROL, 'Z');
        EXPECT_TRUE(waitPumping([&] { return swatchColour(p) == black; }, 3000)) << std::hex << swatchColour(p);
    }
    EXPECT_EQ(firstLineAfterGenerating(app), ruleFor(black));
}

// The loupe beside the pointer shows the pixels around it enlarged: the
// one-pixel line under the pointer as a column one cell wide, each cell
// eight pixels a side at 100 %.
TEST(Eyedropper, TheLoupeShowsTheLineUnderThePointerEnlarged) {
    Fixture fixture;
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(fixture.shown());
    ASSERT_NO_FATAL_FAILURE(startByKey(app));
    ASSERT_NO_FATAL_FAILURE(started(app));
    const POINT at{lineX, lineY + 30};
    moveTo(at);
    const int zoom = atScale(8);
    // Below and right of the pointer, clear of the fixture's own line.
    const RECT beside{at.x + 1, at.y + 1, at.x + atScale(200), at.y + atScale(200)};
    int widest = 0, rows = 0;
    waitPumping(
        [&] {
            const Snapshot shot(beside);
            widest = rows = 0;
            for (int y = 0; y < shot.height(); ++y) {
                int run = 0, longest = 0;
                for (int x = 0; x < shot.width(); ++x) {
                    run = shot.at(x, y) == verticalLine ? run + 1 : 0;
                    longest = std::max(longest, run);
                }
                widest = std::max(widest, longest);
                rows += longest > 0;
            }
            return widest == zoom && rows >= 10 * zoom;
        },
        3000);
    EXPECT_EQ(widest, zoom) << "the line's cells are not " << zoom << " pixels wide";
    EXPECT_GE(rows, 10 * zoom) << "the line not shown down the loupe";
    press(VK_ESCAPE);
    ASSERT_NO_FATAL_FAILURE(endedWithoutTrace(app));
}

// Wherever the pointer is, in the middle of the screen, at its edges and in
// its corners, the loupe shows the pixels around it in their places, frames
// the one under the pointer, and sits whole on the screen beside the
// pointer, on the other side near an edge; the framed pixel is the one that a
// click or Return takes. At 100 % and, in the 144 DPI run, at 150 %.
TEST(Eyedropper, TheLoupeFramesThePixelThatIsTakenAnywhereOnTheScreen) {
    CornerPatterns patterns;
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(patterns.shown());
    HWND p = app.control(picker);
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    struct Place {
        const char* name;
        POINT at;
        bool byClick; // else by Return
    };
    const Place places[] = {
        {"away from the edges", {50, 50}, true},
        {"the top-left corner", {0, 0}, false},
        {"near the right edge", {w - 3, 40}, false},
        {"near the bottom edge", {60, h - 4}, true},
        {"the bottom-right corner", {w - 1, h - 1}, true},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        ASSERT_NO_FATAL_FAILURE(startByKey(app));
        ASSERT_NO_FATAL_FAILURE(started(app));
        moveTo(place.at);
        std::string problem;
        waitPumping([&] { return (problem = loupeProblem(place.at)).empty(); }, 3000);
        EXPECT_EQ(problem, "");
        if (place.byClick) click(place.at);
        else press(VK_RETURN);
        ASSERT_NO_FATAL_FAILURE(endedWithoutTrace(app));
        const COLORREF expected = patternAt(place.at.x, place.at.y);
        EXPECT_TRUE(waitPumping([&] { return swatchColour(p) == expected; }, 3000))
            << "taken " << std::hex << swatchColour(p) << ", under the pointer " << expected;
    }
}

// The program's own window is taken as the screen shows it: a pixel of the
// skin's tab picture that differs from its neighbours, so a pixel beside it
// would not do; and, started from the menu, a pixel where the menu was, as
// the page shows it once the menu has gone.
TEST(Eyedropper, APixelOfTheProgramsOwnWindowIsExact) {
    App app;
    ASSERT_TRUE(app.started());
    // The pointer off the tabs, as it will be when the screen is taken.
    moveTo(centreOf(app.control("编辑框1")));
    settle(500);
    const RECT tabs = tabHeader(app, 2);
    const Snapshot shot(tabs);
    POINT target{-1, -1};
    for (int y = 1; y + 1 < shot.height() && target.x < 0; ++y)
        for (int x = 1; x + 1 < shot.width(); ++x) {
            const COLORREF c = shot.at(x, y);
            if (c != shot.at(x - 1, y) && c != shot.at(x + 1, y) && c != shot.at(x, y - 1) && c != shot.at(x, y + 1) &&
                c != black) {
                target = {tabs.left + x, tabs.top + y};
                break;
            }
        }
    ASSERT_GE(target.x, 0) << "no pixel unlike its neighbours on the tab";
    COLORREF expected = pixel(target.x, target.y);
    HWND p = app.control(picker);
    ASSERT_NO_FATAL_FAILURE(startByKey(app));
    ASSERT_NO_FATAL_FAILURE(started(app));
    click(target);
    ASSERT_NO_FATAL_FAILURE(endedWithoutTrace(app));
    EXPECT_TRUE(waitPumping([&] { return swatchColour(p) == expected; }, 3000))
        << "taken " << std::hex << swatchColour(p) << ", shown " << expected << " at " << std::dec << target.x << ","
        << target.y;
    EXPECT_EQ(firstLineAfterGenerating(app), ruleFor(expected));

    // Under the menu: the page before it opened, at a point where the menu looked otherwise.
    moveTo(centreOf(app.control("编辑框1")));
    settle(300);
    const RECT below{tabs.left, tabs.top, tabs.left + atScale(700), tabs.top + atScale(400)};
    const Snapshot page(below);
    setClipboardUnicode(L"#000000");
    rightClick(centreOf(p));
    HWND menu = nullptr;
    ASSERT_TRUE(waitPumping([&] { return (menu = openMenu()) != nullptr; }, 3000));
    settle(300);
    const RECT m = screenRect(menu);
    const Snapshot withMenu(below);
    target = {-1, -1};
    for (int y = m.bottom - 3; y > m.top + 2 && target.x < 0; --y)
        for (int x = m.left + 2; x < m.right - 2; ++x) {
            const COLORREF c = page.at(x - below.left, y - below.top);
            if (c != withMenu.at(x - below.left, y - below.top) && c != swatchColour(p)) {
                target = {x, y};
                break;
            }
        }
    ASSERT_GE(target.x, 0) << "the menu looks like the page";
    expected = page.at(target.x - below.left, target.y - below.top);
    for (int i = 0; i < 3; ++i) press(VK_DOWN);
    press(VK_RETURN);
    ASSERT_NO_FATAL_FAILURE(started(app));
    click(target);
    ASSERT_NO_FATAL_FAILURE(endedWithoutTrace(app));
    EXPECT_TRUE(waitPumping([&] { return swatchColour(p) == expected; }, 3000))
        << "taken " << std::hex << swatchColour(p) << ", the page shows " << expected << " at " << std::dec
        << target.x << "," << target.y;
}
