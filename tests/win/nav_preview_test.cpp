// The navigation bar's preview window in the real program: each of the 18
// colours, set by paste, read back from the screen where its rule puts it,
// with the pointer moved over the bar and into the drop-down; the one-pixel
// border; the preview following a paste, a set from code, the eyedropper and
// undo at once; the code line and the contrast line; Esc; the main window
// working meanwhile; what a screen reader reads and hears; the padding and
// the bottom space as the numbers say. The icons: nav_preview_icons_test.cpp.
#include "nav_preview_steps.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace driver;
using namespace navmodule;
using namespace navsteps;

TEST(NavPreview, EachColourLandsWhereItsRulePutsItUnderThePointerToo) {
    App app;
    ASSERT_TRUE(app.started());
    for (int i = 0; i < pickerCount; ++i) ASSERT_NO_FATAL_FAILURE(pasteInto(app, pickerName(i), colourOf(i)));
    moveTo(0, 0);
    HWND preview = openPreview(app);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(GetWindow(preview, GW_OWNER), app.window());
    using enum NavSlot;
    const State none{};
    {
        SCOPED_TRACE("nothing under the pointer");
        // The bar past its last entry, and at its end where the window is that wide (at 150 % it scrolls).
        EXPECT_TRUE(shows(designPoint(preview, 16 + 160 + 5 * 100 + 8, 16 + 3), expected(level1Background)));
        const Part bar = partAt(none, PartKind::bar);
        const POINT barEnd = onScreen(preview, bar.box.x + bar.box.width - atScale(3), bar.box.y + atScale(3));
        if (WindowFromPoint(barEnd) == preview) {
            EXPECT_TRUE(shows(barEnd, expected(level1Background)));
        }
        EXPECT_TRUE(shows(backgroundOf(preview, partAt(none, PartKind::allCats)), expected(allCatsBackground)));
        EXPECT_TRUE(shows(backgroundOf(preview, partAt(none, PartKind::level1, 1)), expected(level1Background)));
        EXPECT_TRUE(shows(backgroundOf(preview, partAt(none, PartKind::level1, 0)), expected(selectedBackground)));
    }
    const State open{.allCats = true, .dropDownOpen = true};
    const Part allCats = partAt(none, PartKind::allCats);
    glide({0, 0}, centreOfPart(preview, allCats));
    {
        SCOPED_TRACE("on all categories: its hover colours and the drop-down");
        EXPECT_TRUE(shows(backgroundOf(preview, allCats), expected(allCatsHoverBackground)));
        EXPECT_TRUE(shows(backgroundOf(preview, partAt(open, PartKind::level2, 1)), expected(level2Background)));
    }
    const State firstLit{.allCats = true, .dropDownOpen = true, .level2 = 0};
    const Part first = partAt(firstLit, PartKind::level2, 0);
    glide(centreOfPart(preview, allCats), centreOfPart(preview, first));
    {
        SCOPED_TRACE("down into the drop-down: the first category lit under its one-pixel border");
        EXPECT_TRUE(shows(backgroundOf(preview, first), expected(level2HoverBackground)));
        // The border's rows as the design puts them: from the bar's bottom
        // (16 + 36) one pixel down, one physical pixel at 100 %.
        const POINT column = designPoint(preview, 16 + 80, 0);
        const POINT top = onScreen(preview, 0, atScale(52)), below = onScreen(preview, 0, atScale(53));
        if (screenDpi() == 96) {
            EXPECT_EQ(below.y - top.y, 1);
        }
        EXPECT_EQ(pixel(column.x, top.y - 1), expected(allCatsHoverBackground));
        for (int y = top.y; y < below.y; ++y) EXPECT_EQ(pixel(column.x, y), expected(level2Background)) << "row " << y;
        EXPECT_EQ(pixel(column.x, below.y), expected(level2HoverBackground));
        EXPECT_TRUE(shows(backgroundOf(preview, partAt(firstLit, PartKind::level3, 1)), expected(level3Background)));
    }
    const State thirdLit{.allCats = true, .dropDownOpen = true, .level2 = 0, .level3 = 1};
    const Part level3 = partAt(thirdLit, PartKind::level3, 1);
    // Sideways into the level-3 box along the first category, then down to the second.
    const POINT besideFirst = onScreen(preview, level3.box.x + atScale(20), first.box.y + first.box.height / 2);
    glide(centreOfPart(preview, first), besideFirst);
    glide(besideFirst, centreOfPart(preview, level3));
    {
        SCOPED_TRACE("in the level-3 box: a category lit, the others not");
        EXPECT_TRUE(shows(backgroundOf(preview, level3), expected(level3HoverBackground)));
        EXPECT_TRUE(shows(backgroundOf(preview, partAt(thirdLit, PartKind::level3, 0)), expected(level3Background)));
        EXPECT_TRUE(shows(backgroundOf(preview, first), expected(level2HoverBackground)));
    }
    const Part entry = partAt(none, PartKind::level1, 2);
    glide(centreOfPart(preview, level3), centreOfPart(preview, entry));
    {
        SCOPED_TRACE("on a level-1 entry: lit, the drop-down gone");
        EXPECT_TRUE(shows(backgroundOf(preview, entry), expected(level1HoverBackground)));
        EXPECT_TRUE(shows(backgroundOf(preview, allCats), expected(allCatsBackground)));
    }
}

// Changes show at once, with the preview untouched; the line says when the
// output box's code is no longer what the settings make.
TEST(NavPreview, FollowsEveryChangeAtOnceAndSaysWhenTheCodeIsOld) {
    App app;
    ASSERT_TRUE(app.started());
    moveTo(0, 0);
    HWND preview = openPreview(app);
    ASSERT_NE(preview, nullptr);
    const Part allCats = partAt({}, PartKind::allCats);
    const POINT tile = backgroundOf(preview, allCats);
    EXPECT_TRUE(says(preview, "输出框中还没有代码：请点击“CSS生成”"));
    // The main window keeps working while the preview is open.
    click(app.control("按钮1"));
    ASSERT_TRUE(waitUntil([&] { return !text(app.control("编辑框1")).empty(); }, 3000));
    EXPECT_TRUE(says(preview, codeCurrent));

    const COLORREF red = RGB(0xE4, 0x39, 0x3C), blue = RGB(0x1E, 0x90, 0xFF);
    ASSERT_NO_FATAL_FAILURE(pasteInto(app, "颜色选择器1", red));
    EXPECT_TRUE(shows(tile, red, 1000)) << "a pasted colour within 1 s";
    EXPECT_TRUE(says(preview, codeStale));
    click(app.control("按钮1"));
    EXPECT_TRUE(says(preview, codeCurrent));

    // A colour changed, then set back from the code in the box.
    ASSERT_NO_FATAL_FAILURE(pasteInto(app, "颜色选择器1", blue));
    EXPECT_TRUE(shows(tile, blue, 1000));
    rightClick(centreOf(app.control("编辑框1")));
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }, 3000));
    press('R');
    EXPECT_TRUE(shows(tile, red, 1000)) << "set from code within 1 s";
    EXPECT_TRUE(says(preview, codeCurrent));

    // A second click brings the same window back, it does not open another.
    EXPECT_EQ(openPreview(app), preview);
    activate(preview);
    moveTo(centreOfPart(preview, allCats));
    press(VK_ESCAPE);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(preview); }, 3000)) << "Esc closes the preview";
    EXPECT_TRUE(IsWindow(app.window())) << "and only the preview";
}

// The keyboard reaches the states the pointer does: Down opens the drop-down.
TEST(NavPreview, ArrowKeysLightTheEntriesAndDownOpensTheDropDown) {
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_NO_FATAL_FAILURE(pasteInto(app, "颜色选择器8", colourOf(7)));
    ASSERT_NO_FATAL_FAILURE(pasteInto(app, "颜色选择器12", colourOf(11)));
    moveTo(0, 0);
    HWND preview = openPreview(app);
    ASSERT_NE(preview, nullptr);
    activate(preview);
    press(VK_RIGHT);
    EXPECT_TRUE(shows(backgroundOf(preview, partAt({}, PartKind::allCats)), colourOf(7)));
    press(VK_DOWN);
    const State open{.allCats = true, .dropDownOpen = true, .level2 = 0};
    EXPECT_TRUE(shows(backgroundOf(preview, partAt(open, PartKind::level2, 0)), colourOf(11)));
    const std::vector<std::string> parts = spokenParts(preview);
    EXPECT_NE(std::find(parts.begin(), parts.end(), "首页 (当前)"), parts.end());
    EXPECT_NE(std::find(parts.begin(), parts.end(), "女装"), parts.end());
}

namespace {

// A window of the driver's own in one colour, at the screen's bottom left,
// clear of the program's windows: something on the screen for the eyedropper.
// Its thread answers its messages, so it is painted whenever uncovered.
class Swatch {
public:
    static constexpr RECT place{0, 944, 64, 1008};
    explicit Swatch(COLORREF colour) : thread_([this, colour] { run(colour); }) {
        while (!window_) Sleep(10);
    }
    ~Swatch() {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    Swatch(const Swatch&) = delete;
    Swatch& operator=(const Swatch&) = delete;
    POINT centre() const { return {(place.left + place.right) / 2, (place.top + place.bottom) / 2}; }

private:
    static LRESULT CALLBACK procedure(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
        if (m == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcW(w, m, wp, lp);
    }
    void run(COLORREF colour) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"NavPreviewSwatch";
        HBRUSH brush = CreateSolidBrush(colour);
        wc.hbrBackground = brush;
        RegisterClassW(&wc);
        HWND w = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, wc.lpszClassName, L"",
                                 WS_POPUP | WS_VISIBLE, place.left, place.top, place.right - place.left,
                                 place.bottom - place.top, nullptr, nullptr, wc.hInstance, nullptr);
        UpdateWindow(w);
        window_ = w;
        MSG m;
        while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
        UnregisterClassW(wc.lpszClassName, wc.hInstance);
        DeleteObject(brush);
    }
    std::atomic<HWND> window_{nullptr};
    std::thread thread_;
};

HWND captureOf(const App& app) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(app.window(), nullptr), &info);
    return info.hwndCapture;
}

// Rules of the generated code that carry the nine title colours and their
// backgrounds, written out from the design's rules: level 1's pair set apart.
std::wstring colourCode(const wchar_t* level1Background, const wchar_t* level1Text) {
    const wchar_t* backgrounds[] = {
        L".all-cats .link{background:", L".popup-content{background:",
        L".popup-content .cats-tree .snd-pop-inner{background:", L".menu-list .menu-hover .link{background:",
        L".all-cats-hover .link{background:", L".popup-content .cats-tree .cat-hd-hover{background:",
        L".popup-content .cats-tree .snd-cat-hd-hover{background:",
        L".skin-box-bd .menu-list .menu-selected .link{background:"};
    const wchar_t* titles[] = {
        L".all-cats .link .title{color:", L".popup-content .cat-name{color:",
        L".popup-content .cats-tree .snd-pop-inner .cat-name{color:", L".menu-list .menu-hover .title{color:",
        L".all-cats-hover .link .title{color:", L".popup-content .cat-hd-hover .cat-name{color:",
        L".popup-content .cats-tree .snd-cat-hd-hover .cat-name{color:",
        L".skin-box-bd .menu-list .menu-selected .link .title{background:none;color:"};
    std::wstring code = std::wstring(L".skin-box-bd .menu-list{background:") + level1Background + L";}\r\n" +
                        L".menu-list .menu .title{color:" + level1Text + L";}\r\n";
    for (const wchar_t* rule : backgrounds) code += std::wstring(rule) + L"#000000;}\r\n";
    for (const wchar_t* rule : titles) code += std::wstring(rule) + L"#ffffff;}\r\n";
    return code;
}

// A command of the output box's menu, by its access key.
void boxCommand(const App& app, WORD key) {
    rightClick(centreOf(app.control("编辑框1")));
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }, 3000));
    press(key);
    ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }, 3000));
}

// Off both windows: the pointer lights nothing.
POINT away() { return {GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) / 2}; }

} // namespace

// Taken with the eyedropper from another program's window, a colour shows in
// the open preview within 1 s, the preview untouched; Ctrl+Z in the picker
// takes it back there too.
TEST(NavPreview, AColourTakenWithTheEyedropperShowsAtOnceAndCtrlZTakesItBack) {
    const COLORREF taken = RGB(0x12, 0x9E, 0x5B), before = RGB(0x6A, 0x2C, 0x90);
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_NO_FATAL_FAILURE(pasteInto(app, "颜色选择器1", before));
    moveTo(0, 0);
    HWND preview = openPreview(app);
    ASSERT_NE(preview, nullptr);
    const POINT tile = backgroundOf(preview, partAt({}, PartKind::allCats));
    ASSERT_TRUE(shows(tile, before));
    Swatch swatch(taken);
    ASSERT_TRUE(shows(swatch.centre(), taken, 3000));
    // Focused, the picker starts the eyedropper with I.
    HWND picker = app.control("颜色选择器1");
    click(picker);
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }, 3000));
    press(VK_ESCAPE);
    ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }, 3000));
    press('I');
    ASSERT_TRUE(waitUntil([&] { return captureOf(app) != nullptr; }, 5000)) << "no eyedropper";
    const double clicked = nowMs();
    click(swatch.centre());
    EXPECT_TRUE(shows(tile, taken, 1000)) << "the taken colour in the preview within 1 s";
    std::printf("eyedropper: from the click's start to the colour in the preview %.0f ms\n", nowMs() - clicked);
    EXPECT_EQ(swatchColour(picker), taken);
    pressWith(VK_CONTROL, 'Z');
    EXPECT_TRUE(shows(tile, before, 1000)) << "Ctrl+Z in the picker, shown within 1 s";
}

// The contrast line for a low pair and for none, set from code; "撤消设置"
// brings the low pair back, in the line and in the pixels.
TEST(NavPreview, TheContrastLineNamesALowPairOrSaysAllAreReadableAndFollowsUndo) {
    const std::string low = "对比度不足：一级分类文字颜色/一级分类背景颜色 4.4:1";
    const std::string enough = "文字与背景的对比度都足够";
    App app;
    ASSERT_TRUE(app.started());
    moveTo(0, 0);
    HWND preview = openPreview(app);
    ASSERT_NE(preview, nullptr);
    // The bar past its last entry.
    const POINT barEnd = designPoint(preview, 16 + 160 + 5 * 100 + 8, 16 + 3);
    HWND box = app.control("编辑框1");
    struct Step {
        const wchar_t* level1Background;
        const wchar_t* level1Text;
        const std::string& line;
        COLORREF bar;
    } steps[] = {
        {L"#ffffff", L"#777777", low, RGB(0xFF, 0xFF, 0xFF)},
        {L"#000000", L"#ffffff", enough, RGB(0, 0, 0)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        click(box);
        pressWith(VK_CONTROL, 'A');
        paste(colourCode(s.level1Background, s.level1Text));
        ASSERT_NO_FATAL_FAILURE(boxCommand(app, 'R'));
        EXPECT_TRUE(shows(barEnd, s.bar, 1000));
        EXPECT_TRUE(says(preview, s.line)) << spokenLines(preview).at(1);
    }
    ASSERT_NO_FATAL_FAILURE(boxCommand(app, 'Z'));
    EXPECT_TRUE(shows(barEnd, RGB(0xFF, 0xFF, 0xFF), 1000)) << "undone, within 1 s";
    EXPECT_TRUE(says(preview, low)) << spokenLines(preview).at(1);
}

// A screen reader reads each part of the drawn bar as a named object, by
// window and by point, and the lines as static text, hearing each line that
// changes (and no other).
TEST(NavPreview, AScreenReaderReadsThePartsAndTheLinesAndHearsALineChange) {
    App app;
    ASSERT_TRUE(app.started());
    moveTo(0, 0);
    HWND preview = openPreview(app);
    ASSERT_NE(preview, nullptr);
    struct Read {
        std::string name;
        long role;
    };
    const std::vector<Read> atStart = {
        {"导航条", ROLE_SYSTEM_GROUPING},
        {"所有分类", ROLE_SYSTEM_MENUITEM},
        {"首页 (当前)", ROLE_SYSTEM_MENUITEM},
        {"新品上市", ROLE_SYSTEM_MENUITEM},
        {"热销推荐", ROLE_SYSTEM_MENUITEM},
        {"品牌故事", ROLE_SYSTEM_MENUITEM},
        {"会员中心", ROLE_SYSTEM_MENUITEM},
        {codeMissing, ROLE_SYSTEM_STATICTEXT},
        // All eighteen pickers start black: every pair is listed.
        {"对比度不足：所有分类文字颜色/所有分类背景颜色 1.0:1、", ROLE_SYSTEM_STATICTEXT},
        {iconFailed + "http://XX.png 找不到服务器", ROLE_SYSTEM_STATICTEXT},
        {iconFailed + "http://XX.gif 找不到服务器", ROLE_SYSTEM_STATICTEXT},
    };
    const std::vector<AccessibleReading> parts = spoken(preview);
    ASSERT_EQ(parts.size(), atStart.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(atStart[i].name);
        EXPECT_EQ(parts[i].name.substr(0, atStart[i].name.size()), atStart[i].name);
        EXPECT_EQ(parts[i].role, atStart[i].role);
    }
    // Under the pointer, as a screen reader's mouse tracking finds them.
    const Part selected = partAt({}, PartKind::level1, 0);
    const AccessibleReading at = readAccessibleAt(centreOfPart(preview, selected));
    EXPECT_EQ(at.name, "首页 (当前)");
    EXPECT_EQ(at.role, ROLE_SYSTEM_MENUITEM);
    const Part entry = partAt({}, PartKind::level1, 1);
    glide({0, 0}, centreOfPart(preview, entry));
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<AccessibleReading> now = spoken(preview);
        return now.size() > 3 && (now[3].state & STATE_SYSTEM_HOTTRACKED) != 0;
    }, 2000)) << "the lit entry is hot-tracked";
    moveTo(away());

    // Each change of a line is heard on that line alone.
    WinEventLog log(app.processId());
    ASSERT_TRUE(log.hooked());
    const auto childOf = [&](const std::string& prefix) -> LONG {
        const std::vector<std::string> names = spokenParts(preview);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i].rfind(prefix, 0) == 0) return static_cast<LONG>(i + 1);
        return 0;
    };
    struct Change {
        const char* what;
        void (*act)(const App&);
        std::string line;
    };
    const Change changes[] = {
        {"CSS生成", [](const App& a) { click(a.control("按钮1")); }, codeCurrent},
        {"an icon address that names no file",
         [](const App& a) { replaceText(a, "编辑框2", L"C:\\no-such-folder\\icon.png"); },
         iconFailed + "C:\\no-such-folder\\icon.png 文件不存在"},
        {"white titles on all categories: the next pair is the first now",
         [](const App& a) { pasteInto(a, "颜色选择器2", RGB(0xFF, 0xFF, 0xFF)); },
         "对比度不足：所有滑过文字颜色/所有滑过背景颜色 1.0:1、"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const LONG contrastBefore = childOf("对比度");
        log.clear();
        c.act(app);
        ASSERT_TRUE(waitUntil([&] { return childOf(c.line) != 0; }, 2000))
            << "now: " << ::testing::PrintToString(spokenLines(preview));
        EXPECT_TRUE(log.waitFor(EVENT_OBJECT_NAMECHANGE, preview, OBJID_CLIENT, 3000, childOf(c.line)))
            << "no name change heard on the line";
        if (c.line.rfind("对比度", 0) != 0) {
            EXPECT_EQ(log.countAfter(300, EVENT_OBJECT_NAMECHANGE, preview, OBJID_CLIENT, contrastBefore), 0)
                << "the contrast line, unchanged, was heard";
        }
    }
}

// The side padding ("编辑框4", the last rule) widens every level-1 entry by
// twice its number and moves the title and icon in by it; the bottom space
// ("编辑框5", rule 22) lengthens the drop-down below its categories. Read
// from the pixels at the design's figures: the bar at 16, 16; all categories
// 160 wide; a level-1 entry 100 wide and 36 high; an icon 16 square, 8 from
// its entry's inner right edge; the drop-down a 1-pixel border and 4
// categories of 32.
TEST(NavPreview, ThePaddingAndTheBottomSpaceShowAsTheNumbersSay) {
    App app;
    ASSERT_TRUE(app.started());
    using enum NavSlot;
    for (NavSlot slot : {level1Background, level1HoverBackground, selectedBackground, level2Background})
        ASSERT_NO_FATAL_FAILURE(pasteInto(app, pickerName(static_cast<int>(slot)), expected(slot)));
    moveTo(0, 0);
    HWND preview = openPreview(app);
    ASSERT_NE(preview, nullptr);
    // The physical columns either side of a design edge, on one row.
    const auto either = [&](int edge, int y) {
        const POINT left = onScreen(preview, atScale(edge) - 1, atScale(y));
        return std::pair{pixel(left.x, left.y), pixel(left.x + 1, left.y)};
    };
    struct Padding {
        const wchar_t* typed;
        int pixels;
    } paddings[] = {{L"20", 20}, {L"-5", 0}, {L"", 0}};
    for (const Padding& p : paddings) {
        SCOPED_TRACE(narrow(p.typed));
        ASSERT_NO_FATAL_FAILURE(replaceText(app, "编辑框4", p.typed));
        // The selected and lit colours are the entry's link's (100 wide); the
        // padding either side shows the bar, as a browser draws the rules.
        const int width = 100 + 2 * p.pixels, first = 16 + 160;
        EXPECT_TRUE(waitUntil([&] {
            return either(first + p.pixels + 100, 20) == std::pair{expected(selectedBackground), expected(level1Background)};
        }, 1000)) << "the selected entry's link ends at " << first + p.pixels + 100;
        if (p.pixels > 0) {
            EXPECT_EQ(either(first + p.pixels, 20), (std::pair{expected(level1Background), expected(selectedBackground)}))
                << "the selected entry's link starts at " << first + p.pixels;
        }
        // The level-1 icon of the second entry (the starting address fails:
        // a frame), its left edge in by the padding.
        const int iconLeft = first + width + p.pixels + 100 - 8 - 16;
        const auto icon = either(iconLeft, 16 + 18);
        EXPECT_EQ(icon.first, expected(level1Background)) << "left of the icon at " << iconLeft;
        EXPECT_NE(icon.second, expected(level1Background)) << "the icon's frame at " << iconLeft;
        // The third entry lit under the pointer, from edge to edge.
        glide(away(), designPoint(preview, first + 2 * width + width / 2, 16 + 18));
        const int litLink = first + 2 * width + p.pixels;
        EXPECT_TRUE(waitUntil([&] {
            return either(litLink, 20) == std::pair{expected(level1Background), expected(level1HoverBackground)} &&
                   either(litLink + 100, 20) == std::pair{expected(level1HoverBackground), expected(level1Background)};
        }, 1000)) << "the lit entry's link spans " << litLink << " to " << litLink + 100;
        moveTo(away());
    }
    struct Space {
        const wchar_t* typed;
        int pixels;
    } spaces[] = {{L"40", 40}, {L"-10", 0}, {L"", 0}};
    for (const Space& s : spaces) {
        SCOPED_TRACE(narrow(s.typed));
        ASSERT_NO_FATAL_FAILURE(replaceText(app, "编辑框5", s.typed));
        // Looked at: at 150 % the main window lies over the preview's lower
        // part, and Wine raises it above the window it owns when clicked.
        activate(preview);
        glide(away(), centreOfPart(preview, partAt({}, PartKind::allCats)));
        const int bottom = 16 + 36 + 1 + 4 * 32 + s.pixels;
        const POINT last = onScreen(preview, atScale(16 + 80), atScale(bottom) - 1);
        EXPECT_TRUE(shows(last, expected(level2Background))) << "the drop-down reaches " << bottom;
        EXPECT_NE(pixel(last.x, last.y + 1), expected(level2Background)) << "and ends there";
        moveTo(away());
    }
}
