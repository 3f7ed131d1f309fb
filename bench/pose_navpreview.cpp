// The navigation preview posed for the README's picture: a shop's colours
// pasted into the pickers as a user pastes them, the side padding and the
// drop-down's bottom space typed, the preview opened at the screen's top left
// with the pointer on the first category of its open drop-down. Prints the
// preview's place on the screen ("WxH+X+Y", Wine's screen is the X screen
// here) and keeps the program open until its standard input closes.
#include "driver.h"
#include "ui/nav_module.h"

#include <cstdio>
#include <string>

using namespace driver;

namespace {

// In the pickers' order, which is the slots' order.
const wchar_t* const shopColours[] = {
    L"#b1191a", L"#ffffff", L"#e4393c", L"#ffffff", L"#fff7e6", L"#c81623", L"#ffffff", L"#8f0e10", L"#ffe9a8",
    L"#fff4f4", L"#333333", L"#ffd6d6", L"#b1191a", L"#555555", L"#f2f2f2", L"#e4393c", L"#7a0c0e", L"#ffd700",
};

bool pasteInto(const App& app, int picker, const wchar_t* code) {
    HWND p = app.control(("颜色选择器" + std::to_string(picker)).c_str());
    click(p);
    if (!waitUntil([] { return openMenu() != nullptr; }, 3000)) return false;
    press(VK_ESCAPE);
    if (!waitUntil([] { return openMenu() == nullptr; }, 3000)) return false;
    setClipboardUnicode(code);
    pressWith(VK_CONTROL, 'V');
    return waitUntil([&] { return swatchColour(p) != RGB(0, 0, 0) || std::wstring(code) == L"#000000"; }, 3000);
}

void retypeBox(const App& app, const char* box, const wchar_t* value) {
    click(app.control(box));
    pressWith(VK_CONTROL, 'A');
    press(VK_DELETE);
    if (*value) typeText(value);
}

POINT centreOfPart(HWND preview, const navmodule::State& state, navmodule::PartKind kind, int index) {
    for (const navmodule::Part& p : navmodule::layOut(NavStyle{}, state, screenDpi(), 2).parts)
        if (p.ref == navmodule::PartRef{kind, index}) {
            POINT c{p.box.x + p.box.width / 2, p.box.y + p.box.height / 2};
            ClientToScreen(preview, &c);
            return c;
        }
    return {};
}

void glide(POINT from, POINT to) {
    for (int i = 1; i <= 8; ++i) moveTo(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
}

} // namespace

int wmain() {
    App app(L"", false);
    if (!app.started()) return 1;
    for (int i = 0; i < 18; ++i)
        if (!pasteInto(app, i + 1, shopColours[i])) {
            std::fprintf(stderr, "pose: picker %d took no colour\n", i + 1);
            return 1;
        }
    // The icon boxes emptied (no icon), then the side padding and the bottom space.
    retypeBox(app, "编辑框2", L"");
    retypeBox(app, "编辑框3", L"");
    retypeBox(app, "编辑框4", L"12");
    retypeBox(app, "编辑框5", L"6");
    click(app.control("按钮1"));
    click(app.control("按钮7"));
    HWND preview = findTopLevel(L"导航条预览", app.processId(), 10000);
    if (!preview) return 1;
    SetWindowPos(preview, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
    settle(500);
    using navmodule::PartKind;
    const navmodule::State none{}, open{.allCats = true, .dropDownOpen = true};
    const POINT allCats = centreOfPart(preview, none, PartKind::allCats, 0);
    glide({allCats.x, 0}, allCats);
    glide(allCats, centreOfPart(preview, open, PartKind::level2, 0));
    settle(800);
    const RECT r = screenRect(preview);
    std::printf("%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
    std::fflush(stdout);
    char line[16];
    while (std::fgets(line, sizeof line, stdin)) {
    }
    PostMessageW(app.window(), WM_CLOSE, 0, 0);
    return 0;
}
