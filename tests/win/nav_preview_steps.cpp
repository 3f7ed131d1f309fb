/*
 * Carries out the preview tests' steps on the real program and reads back what the preview shows.
 * The input steps drive a control through clicks, keys and the clipboard, then wait until the
 * control shows the result and fail the test if it doesn't. openPreview moves the main window to
 * the screen's bottom and the preview to its top, so pixels read later come from the preview. The
 * point helpers turn layout figures into screen points. The reading helpers filter the accessible
 * objects the driver reads from the preview.
 */
#include "nav_preview_steps.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>

using namespace driver;
using namespace navmodule;

namespace navsteps {

std::string pickerName(int i) { return "颜色选择器" + std::to_string(i + 1); }

// Example: i = 0 gives RGB(0x20, 0xC0, 0x30). i = 5 gives RGB(0x4D, 0x9D, 0x49), since 5 * 37 =
// 185 and 185 % 0xA0 = 25. The modulo keeps blue between 0x30 and 0xCF, and for i up to 17 red and
// green stay within a byte.
COLORREF colourOf(int i) { return RGB(0x20 + i * 9, 0xC0 - i * 7, 0x30 + (i * 37) % 0xA0); }

COLORREF expected(NavSlot slot) { return colourOf(static_cast<int>(slot)); }

std::wstring codeOf(COLORREF c) {
    // Eight wide characters hold '#', six hex digits and the terminator.
    wchar_t code[8];
    wsprintfW(code, L"#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return code;
}

void pasteInto(const App& app, const std::string& picker, COLORREF colour) {
    HWND p = app.control(picker.c_str());
    click(p);
    // Each menu change is awaited, so Escape and Ctrl+V never go out before the menu is open or
    // after it should be gone.
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }, 3000));
    press(VK_ESCAPE);
    ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }, 3000));
    setClipboardUnicode(codeOf(colour));
    pressWith(VK_CONTROL, 'V');
    ASSERT_TRUE(waitUntil([&] { return swatchColour(p) == colour; }, 3000)) << picker;
}

void replaceText(const App& app, const char* box, const std::wstring& text) {
    HWND b = app.control(box);
    click(b);
    // End, then Shift+Home, selects the whole text so that one paste or Delete replaces it in a
    // single change.
    press(VK_END);
    key(VK_SHIFT, true);
    press(VK_HOME);
    key(VK_SHIFT, false);
    if (text.empty()) press(VK_DELETE);
    else paste(text);
    ASSERT_TRUE(waitUntil([&] { return driver::text(b) == narrow(text); }, 3000)) << box << ": " << driver::text(b);
}

HWND openPreview(const App& app) {
    // The main window at the screen's bottom edge, the preview at its top.
    const RECT main = screenRect(app.window());
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The main window is moved only when its bottom is not already at the screen's bottom edge.
    if (main.bottom != screenHeight) {
        SetWindowPos(app.window(), nullptr, main.left, screenHeight - (main.bottom - main.top), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        waitUntil([&] { return screenRect(app.window()).bottom == screenHeight; }, 2000);
    }
    // The controls the tests use while the preview is open.
    const char* const used[] = {"按钮1", "按钮7", "编辑框1", "编辑框2", "编辑框3",
                                "编辑框4", "编辑框5", "颜色选择器1", "颜色选择器2"};
    // Smallest top of the used controls. Example: opened 700 tall, highest control top 540, so the
    // preview spans rows 0 to 540 and ends above them.
    LONG highest = screenHeight;
    for (const char* c : used) highest = std::min(highest, screenRect(app.control(c)).top);

    click(app.control("按钮7"));
    HWND preview = findTopLevel(L"导航条预览", app.processId(), static_cast<int>(programTimeBound(5000)));
    if (!preview) return nullptr;
    const RECT opened = screenRect(preview);
    const int height = std::min<int>(opened.bottom - opened.top, highest);
    SetWindowPos(preview, nullptr, 0, 0, opened.right - opened.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
    waitUntil([&] { return screenRect(preview).top == 0 && screenRect(preview).bottom == height; }, 2000);
    settle(200);
    const RECT r = screenRect(preview);
    // Non-fatal checks, so an overlapping preview is still returned and the caller's test goes on.
    for (const char* c : used) {
        const POINT centre = centreOf(app.control(c));
        EXPECT_FALSE(PtInRect(&r, centre)) << "the preview lies over " << c;
    }
    return preview;
}

Part partAt(const State& state, PartKind kind, int index) {
    const Layout l = layOut(NavStyle{}, state, screenDpi(), 2);
    for (const Part& p : l.parts)
        if (p.ref == PartRef{kind, index}) return p;
    // If no part matches, the test is marked failed and a default Part is returned.
    ADD_FAILURE() << "no such part";
    return {};
}

POINT onScreen(HWND preview, int x, int y) {
    POINT p{x, y};
    ClientToScreen(preview, &p);
    return p;
}

POINT designPoint(HWND preview, int x, int y) { return onScreen(preview, atScale(x), atScale(y)); }

POINT backgroundOf(HWND preview, const Part& p) {
    return onScreen(preview, p.box.x + atScale(4), p.box.y + p.box.height - atScale(4));
}

POINT centreOfPart(HWND preview, const Part& p) {
    return onScreen(preview, p.box.x + p.box.width / 2, p.box.y + p.box.height / 2);
}

void glide(POINT from, POINT to) {
    // Eight equal steps. The eighth lands exactly on `to`: from (0,0) to (80,40) the pointer
    // passes (10,5), (20,10) … (80,40).
    for (int i = 1; i <= 8; ++i) moveTo(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
}

bool shows(POINT at, COLORREF colour, int boundMs) {
    // Exact colour equality, with no tolerance.
    return waitUntil([&] { return pixel(at.x, at.y) == colour; }, boundMs);
}

std::vector<AccessibleReading> spoken(HWND preview) { return readAccessibleParts(preview); }

std::vector<std::string> spokenParts(HWND preview) {
    std::vector<std::string> names;
    for (const AccessibleReading& r : spoken(preview)) names.push_back(r.name);
    return names;
}

bool says(HWND preview, const std::string& line, int boundMs) {
    return waitUntil([&] {
        const std::vector<std::string> names = spokenParts(preview);
        // A name must equal the line whole; a prefix does not count.
        return std::find(names.begin(), names.end(), line) != names.end();
    }, boundMs);
}

std::vector<std::string> spokenLines(HWND preview) {
    std::vector<std::string> lines;
    for (const AccessibleReading& r : spoken(preview))
        if (r.role == ROLE_SYSTEM_STATICTEXT) lines.push_back(r.name);
    return lines;
}

} // namespace navsteps
