// The navigation bar's preview window in the real program: each of the 18
// colours, set by paste, read back from the screen where its rule puts it,
// with the pointer moved over the bar and into the drop-down; the one-pixel
// border; the preview following a paste and a set from code at once; the line
// that says whether the code is current; Esc; the main window working meanwhile.
#include "driver.h"
#include "ui/nav_module.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace driver;
using namespace navmodule;

namespace {

constexpr int pickerCount = 18;

std::string pickerName(int i) { return "颜色选择器" + std::to_string(i + 1); }

// Colour i for picker i: distinct, none black or white, none the window's background.
COLORREF colourOf(int i) { return RGB(0x20 + i * 9, 0xC0 - i * 7, 0x30 + (i * 37) % 0xA0); }

std::wstring codeOf(COLORREF c) {
    wchar_t code[8];
    wsprintfW(code, L"#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return code;
}

// Into a picker as a user pastes: focus it (its drop-down opened and closed), Ctrl+V.
void pasteInto(const App& app, const std::string& picker, COLORREF colour) {
    HWND p = app.control(picker.c_str());
    click(p);
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }, 3000));
    press(VK_ESCAPE);
    ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }, 3000));
    setClipboardUnicode(codeOf(colour));
    pressWith(VK_CONTROL, 'V');
    ASSERT_TRUE(waitUntil([&] { return swatchColour(p) == colour; }, 3000)) << picker;
}

// Opened, and moved to the screen's top edge: centred, it would lie over the
// main window's controls that the tests go on using (the buttons, the box).
HWND openPreview(const App& app) {
    click(app.control("按钮7"));
    HWND preview = findTopLevel(L"导航条预览", app.processId(), static_cast<int>(programTimeBound(5000)));
    if (!preview) return nullptr;
    SetWindowPos(preview, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    waitUntil([&] { return screenRect(preview).top == 0; }, 2000);
    settle(200);
    const RECT r = screenRect(preview);
    for (const char* used : {"按钮1", "按钮7", "编辑框1", "颜色选择器1"}) {
        const RECT c = screenRect(app.control(used));
        const POINT centre{(c.left + c.right) / 2, (c.top + c.bottom) / 2};
        EXPECT_FALSE(PtInRect(&r, centre)) << "the preview lies over " << used;
    }
    return preview;
}

// The slot's picker: the pickers are in slot order.
COLORREF expected(NavSlot slot) { return colourOf(static_cast<int>(slot)); }

// Where the design puts a part, at the program's scale, for the state.
Part partAt(const State& state, PartKind kind, int index = 0) {
    const Layout l = layOut(NavStyle{}, state, screenDpi(), 2);
    for (const Part& p : l.parts)
        if (p.ref == PartRef{kind, index}) return p;
    ADD_FAILURE() << "no such part";
    return {};
}

POINT onScreen(HWND preview, int x, int y) {
    POINT p{x, y};
    ClientToScreen(preview, &p);
    return p;
}

// A point inside the part, clear of its title: near its bottom left corner.
POINT backgroundOf(HWND preview, const Part& p) {
    return onScreen(preview, p.box.x + atScale(4), p.box.y + p.box.height - atScale(4));
}
POINT centreOfPart(HWND preview, const Part& p) {
    return onScreen(preview, p.box.x + p.box.width / 2, p.box.y + p.box.height / 2);
}

// The pointer in small steps, as a hand moves it.
void glide(POINT from, POINT to) {
    for (int i = 1; i <= 8; ++i) moveTo(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
}

bool shows(POINT at, COLORREF colour, int boundMs = 1000) {
    return waitUntil([&] { return pixel(at.x, at.y) == colour; }, boundMs);
}

// The window's own parts and lines, as a screen reader reads them.
std::vector<std::string> spokenParts(HWND preview) {
    static const bool apartment = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    (void)apartment;
    std::vector<std::string> names;
    IAccessible* object = nullptr;
    // __uuidof: MinGW's oleacc import library carries IID_IAccessible as a code stub.
    if (FAILED(AccessibleObjectFromWindow(preview, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
        return names;
    long count = 0;
    object->get_accChildCount(&count);
    for (long i = 1; i <= count; ++i) {
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = i;
        BSTR name = nullptr;
        if (object->get_accName(child, &name) == S_OK && name) {
            names.push_back(narrow(name));
            SysFreeString(name);
        }
    }
    object->Release();
    return names;
}

bool says(HWND preview, const std::string& line) {
    return waitUntil([&] {
        for (const std::string& n : spokenParts(preview))
            if (n == line) return true;
        return false;
    }, 2000);
}

const std::string codeCurrent = "输出框中的代码与当前设置一致";
const std::string codeStale = "设置已更改，输出框中的代码还是旧的：请点击“CSS生成”";

} // namespace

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
        const Part bar = partAt(none, PartKind::bar);
        EXPECT_TRUE(shows(onScreen(preview, bar.box.x + bar.box.width - atScale(3), bar.box.y + atScale(3)),
                          expected(level1Background)));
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
        const Part drop = partAt(firstLit, PartKind::dropDown);
        const int x = first.box.x + first.box.width / 2;
        EXPECT_EQ(pixel(onScreen(preview, x, drop.box.y).x, onScreen(preview, x, drop.box.y).y), expected(level2Background));
        EXPECT_EQ(pixel(onScreen(preview, x, drop.box.y + 1).x, onScreen(preview, x, drop.box.y + 1).y),
                  expected(level2HoverBackground));
        EXPECT_EQ(pixel(onScreen(preview, x, drop.box.y - 1).x, onScreen(preview, x, drop.box.y - 1).y),
                  expected(allCatsHoverBackground));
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
