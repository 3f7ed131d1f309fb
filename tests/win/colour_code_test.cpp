// Colour codes in and out of a colour picker, as a decorator uses them:
// pasted with Ctrl+V or Shift+Insert, copied with Ctrl+C or Ctrl+Insert, a
// paste taken back with Ctrl+Z, the same from the context menu, the code in
// a tooltip, and a balloon (never a message box) when the clipboard holds no
// usable colour.
#include "driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace driver;

namespace {

constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF decoratorRed = RGB(0xE4, 0x39, 0x3C);

// The picker whose colour the first line of the navigation CSS carries.
constexpr const char* picker = "颜色选择器3";
constexpr const char* firstRule = ".skin-box-bd .menu-list .link{background:";

// Gives the picker the keyboard focus the way a user would: a click opens its
// drop-down, Esc closes only that.
void focusPicker(const App& app) {
    HWND p = app.control(picker);
    click(p);
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }, 3000));
    press(VK_ESCAPE);
    ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }, 3000));
    ASSERT_EQ(focusedControl(app), p);
}

std::string firstLineAfterGenerating(const App& app) {
    HWND output = app.control("编辑框1");
    // Emptied first, so the text read is the new one.
    SendMessageW(output, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    click(app.control("按钮1"));
    waitUntil([&] { return !text(output).empty(); }, 3000);
    const std::string css = text(output);
    return css.substr(0, css.find("\r\n"));
}

std::string ruleFor(const char* code) { return std::string(firstRule) + code + ";}"; }

// Returns once the program's thread has handled what it was given before:
// a message sent to one of its windows is answered only between two of its
// messages, so a key handled before it has had all its effects.
void caughtUpWith(HWND window) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(programTimeBound(5000)), &ignored);
}

struct Tip {
    HWND window = nullptr;
    std::string text;
};

struct FindTip {
    DWORD pid;
    bool balloon;
    Tip found;
};

BOOL CALLBACK findTipProc(HWND w, LPARAM param) {
    auto* f = reinterpret_cast<FindTip*>(param);
    wchar_t cls[64] = L"";
    GetClassNameW(w, cls, 64);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    const bool balloon = (GetWindowLongW(w, GWL_STYLE) & TTS_BALLOON) != 0;
    if (pid != f->pid || lstrcmpiW(cls, TOOLTIPS_CLASSW) != 0 || balloon != f->balloon || !IsWindowVisible(w))
        return TRUE;
    f->found = {w, text(w)};
    return FALSE;
}

// The program's visible tooltip or balloon, with the text it shows.
Tip shownTip(const App& app, bool balloon, int timeoutMs) {
    FindTip f{app.processId(), balloon, {}};
    waitUntil(
        [&] {
            f.found = {};
            EnumWindows(findTipProc, reinterpret_cast<LPARAM>(&f));
            return f.found.window != nullptr;
        },
        timeoutMs);
    return f.found;
}

} // namespace

TEST(PickerPaste, EveryFormWithEitherKeySetsTheSwatchAndTheCss) {
    struct Row {
        const wchar_t* clipboard;
        COLORREF colour;
        const char* code;
    };
    const Row rows[] = {
        {L"#e4393c", decoratorRed, "#e4393c"},
        {L"E4393C", decoratorRed, "#e4393c"},
        {L"  #0C0B0A\r\n", RGB(0x0C, 0x0B, 0x0A), "#0c0b0a"},
        {L"#e43", RGB(0xEE, 0x44, 0x33), "#ee4433"},
        {L"rgb(228, 57, 60)", decoratorRed, "#e4393c"},
        {L"12,34,56", RGB(12, 34, 56), "#0c2238"},
        {L"＃ｅ４３９３ｃ", decoratorRed, "#e4393c"},
        {L"２２８，５７，６０", decoratorRed, "#e4393c"},
        {L"#1e90ffff", RGB(0x1E, 0x90, 0xFF), "#1e90ff"},
    };
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_NO_FATAL_FAILURE(focusPicker(app));
    bool shiftInsert = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(narrow(row.clipboard) + (shiftInsert ? " by Shift+Insert" : " by Ctrl+V"));
        // Black between rows, so every row is a change.
        setClipboardUnicode(L"#000000");
        pressWith(VK_CONTROL, 'V');
        ASSERT_TRUE(waitUntil([&] { return swatchColour(app.control(picker)) == black; }, 2000));
        setClipboardUnicode(row.clipboard);
        if (shiftInsert) pressWith(VK_SHIFT, VK_INSERT);
        else pressWith(VK_CONTROL, 'V');
        EXPECT_TRUE(waitUntil([&] { return swatchColour(app.control(picker)) == row.colour; }, 2000))
            << std::hex << swatchColour(app.control(picker));
        EXPECT_EQ(firstLineAfterGenerating(app), ruleFor(row.code));
        shiftInsert = !shiftInsert;
        // The click on the button took the focus: give it back to the picker.
        ASSERT_NO_FATAL_FAILURE(focusPicker(app));
    }
    EXPECT_EQ(shownTip(app, true, 300).window, nullptr) << "no hint after good pastes";
}

TEST(PickerPaste, NoColourChangesNothingAndSaysSoBesideThePickerNotInABox) {
    struct Row {
        const wchar_t* clipboard;
        const char* hint;
    };
    const Row rows[] = {
        {L"红色", "剪贴板里没有颜色代码"},
        {L"#e4393c80", "不支持透明颜色"},
        {L"rgb(300, 0, 0)", "剪贴板里没有颜色代码"},
        {L"", "剪贴板里没有颜色代码"},
        {L"rgba(228, 57, 60, 0.5)", "不支持透明颜色"},
        {L"#e4393cf0", "不支持透明颜色"},
    };
    App app;
    ASSERT_TRUE(app.started());
    const std::string before = firstLineAfterGenerating(app);
    ASSERT_NO_FATAL_FAILURE(focusPicker(app));
    setClipboardUnicode(L"#e4393c");
    pressWith(VK_CONTROL, 'V');
    ASSERT_TRUE(waitUntil([&] { return swatchColour(app.control(picker)) == decoratorRed; }, 2000));
    RECT pickerRect = screenRect(app.control(picker));
    for (const Row& row : rows) {
        SCOPED_TRACE(narrow(row.clipboard));
        setClipboardUnicode(row.clipboard);
        pressWith(VK_CONTROL, 'V');
        const Tip hint = shownTip(app, true, 3000);
        ASSERT_NE(hint.window, nullptr) << "no balloon";
        EXPECT_EQ(hint.text, row.hint);
        // Below the picker, pointing at the middle of its lower edge: the
        // balloon starts at that edge (its stem's tip) and covers no part of it.
        const RECT r = screenRect(hint.window);
        EXPECT_GE(r.top, pickerRect.bottom - 1) << "the balloon reaches over the picker";
        EXPECT_LE(r.top, pickerRect.bottom + atScale(4)) << "the balloon is not at the picker";
        const int middle = (pickerRect.left + pickerRect.right) / 2;
        EXPECT_TRUE(r.left <= middle && middle < r.right) << r.left << ".." << r.right << " against " << middle;
        EXPECT_EQ(findMessageBox(app.processId(), 300).window, nullptr) << "a message box";
        EXPECT_EQ(swatchColour(app.control(picker)), decoratorRed);
        // The next key sends the balloon away.
        press(VK_SHIFT);
        EXPECT_TRUE(waitUntil([&] { return shownTip(app, true, 0).window == nullptr; }, 2000));
    }
    EXPECT_EQ(firstLineAfterGenerating(app), ruleFor("#e4393c")) << "the CSS as before the bad pastes";
    EXPECT_NE(before, ruleFor("#e4393c"));
}

TEST(PickerCopy, CtrlCAndCtrlInsertPutTheCodeOnTheClipboardInBothFormats) {
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_NO_FATAL_FAILURE(focusPicker(app));
    setClipboardUnicode(L"rgb(228, 57, 60)");
    pressWith(VK_CONTROL, 'V');
    ASSERT_TRUE(waitUntil([&] { return swatchColour(app.control(picker)) == decoratorRed; }, 2000));
    for (WORD key : {WORD('C'), WORD(VK_INSERT)}) {
        SCOPED_TRACE(key == 'C' ? "Ctrl+C" : "Ctrl+Insert");
        setClipboardUnicode(L"something else");
        pressWith(VK_CONTROL, key);
        EXPECT_TRUE(waitUntil([] { return clipboardUnicode() == L"#e4393c"; }, 2000));
        EXPECT_EQ(clipboardAnsi(), "#e4393c");
        caughtUpWith(app.control(picker));
        EXPECT_EQ(shownTip(app, true, 0).text, "") << "a balloon after a copy that worked";
    }
}

// Another program holds the clipboard: the copy says so in a balloon beside
// the picker (no message box), claims nothing, and leaves the clipboard as it
// was; once the clipboard is free the same key copies.
TEST(PickerCopy, AClipboardHeldByAnotherProgramIsSaidBesideThePicker) {
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_NO_FATAL_FAILURE(focusPicker(app));
    HWND p = app.control(picker);
    setClipboardUnicode(L"#e4393c");
    pressWith(VK_CONTROL, 'V');
    ASSERT_TRUE(waitUntil([&] { return swatchColour(p) == decoratorRed; }, 2000));
    for (WORD key : {WORD('C'), WORD(VK_INSERT)}) {
        SCOPED_TRACE(key == 'C' ? "Ctrl+C" : "Ctrl+Insert");
        setClipboardUnicode(L"left by someone else");
        {
            ClipboardHold hold;
            ASSERT_TRUE(hold.held());
            pressWith(VK_CONTROL, key);
            const Tip hint = shownTip(app, true, 5000);
            EXPECT_EQ(hint.text, "复制失败：剪贴板正被其他程序占用，请稍后再试。");
            EXPECT_EQ(findMessageBox(app.processId(), 0).window, nullptr) << "a message box";
        }
        EXPECT_EQ(narrow(clipboardUnicode()), "left by someone else");
        // The next key sends the balloon away.
        press(VK_SHIFT);
        EXPECT_TRUE(waitUntil([&] { return shownTip(app, true, 0).window == nullptr; }, 2000));
        pressWith(VK_CONTROL, key);
        EXPECT_TRUE(waitUntil([] { return clipboardUnicode() == L"#e4393c"; }, 2000));
    }
}

// Space, F4 and Down each open the drop-down of named colours; its arrow
// keys and Return choose one, Esc closes it and changes nothing.
TEST(PickerKeys, SpaceF4AndDownOpenTheDropDown) {
    struct Row {
        const char* name;
        WORD key;
        int item; // of the drop-down, in the order offered
        COLORREF colour;
    };
    const Row rows[] = {
        {"Space", VK_SPACE, 1, RGB(0xFF, 0xFF, 0xFF)}, // 白色
        {"F4", VK_F4, 2, RGB(0xFF, 0x00, 0x00)},       // 红色
        {"Down", VK_DOWN, 6, RGB(0x00, 0x00, 0xFF)},   // 蓝色
    };
    App app;
    ASSERT_TRUE(app.started());
    HWND p = app.control(picker);
    ASSERT_NO_FATAL_FAILURE(focusPicker(app));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        press(row.key);
        ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }, 3000)) << "no drop-down";
        press(VK_ESCAPE);
        ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }, 3000));
        EXPECT_EQ(swatchColour(p), black);
        EXPECT_TRUE(IsWindow(app.window())) << "Esc closed the window, not the drop-down";
        press(row.key);
        ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }, 3000)) << "no drop-down the second time";
        // The first Down lights the first item.
        for (int i = 0; i <= row.item; ++i) press(VK_DOWN);
        press(VK_RETURN);
        ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }, 3000));
        EXPECT_TRUE(waitUntil([&] { return swatchColour(p) == row.colour; }, 2000)) << std::hex << swatchColour(p);
        EXPECT_EQ(focusedControl(app), p);
        // Back to black for the next key.
        setClipboardUnicode(L"#000000");
        pressWith(VK_CONTROL, 'V');
        ASSERT_TRUE(waitUntil([&] { return swatchColour(p) == black; }, 2000));
    }
}

TEST(PickerUndo, CtrlZRightAfterAPastePutsBackTheColourItHad) {
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_NO_FATAL_FAILURE(focusPicker(app));
    HWND p = app.control(picker);
    setClipboardUnicode(L"#e4393c");
    pressWith(VK_CONTROL, 'V');
    ASSERT_TRUE(waitUntil([&] { return swatchColour(p) == decoratorRed; }, 2000));
    pressWith(VK_CONTROL, 'Z');
    EXPECT_TRUE(waitUntil([&] { return swatchColour(p) == black; }, 2000));
    // One level: a second Ctrl+Z changes nothing.
    pressWith(VK_CONTROL, 'Z');
    settle(300);
    EXPECT_EQ(swatchColour(p), black);
    EXPECT_EQ(firstLineAfterGenerating(app), ruleFor("#000000"));

    // A colour chosen otherwise after the paste is not taken back.
    ASSERT_NO_FATAL_FAILURE(focusPicker(app));
    pressWith(VK_CONTROL, 'V');
    ASSERT_TRUE(waitUntil([&] { return swatchColour(p) == decoratorRed; }, 2000));
    ASSERT_TRUE(pickNamedColour(p, 1)); // white
    ASSERT_TRUE(waitUntil([&] { return swatchColour(p) == RGB(0xFF, 0xFF, 0xFF); }, 2000));
    pressWith(VK_CONTROL, 'Z');
    settle(300);
    EXPECT_EQ(swatchColour(p), RGB(0xFF, 0xFF, 0xFF));
}

// Wine gives another process neither the menu's handle nor a screen
// reader's view of it, so the two items are checked by what choosing them does.
TEST(PickerMenu, RightClickShiftF10AndTheMenuKeyOfferCopyAndPaste) {
    App app;
    ASSERT_TRUE(app.started());
    HWND p = app.control(picker);
    ASSERT_NO_FATAL_FAILURE(focusPicker(app));
    const std::vector<std::pair<std::string, std::function<void()>>> ways = {
        {"right click", [&] { rightClick(centreOf(p)); }},
        {"Shift+F10", [] { pressWith(VK_SHIFT, VK_F10); }},
        {"the menu key", [] { press(VK_APPS); }},
    };
    auto choose = [](int item, const std::function<void()>& open) {
        open();
        ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }, 3000));
        for (int i = 0; i < item; ++i) press(VK_DOWN);
        press(VK_RETURN);
        // A disabled item leaves the menu open.
        if (openMenu()) press(VK_ESCAPE);
        ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }, 3000));
    };
    for (const auto& [name, open] : ways) {
        SCOPED_TRACE(name);
        // The second item, paste, cannot be chosen while the clipboard holds no colour.
        setClipboardUnicode(L"no colour here");
        choose(2, open);
        settle(300);
        EXPECT_EQ(swatchColour(p), black);
        EXPECT_EQ(shownTip(app, true, 300).window, nullptr) << "the paste ran";
        EXPECT_TRUE(IsWindow(app.window())) << "Esc closed only the menu";
        // With a colour there, it takes it.
        setClipboardUnicode(L"#e4393c");
        choose(2, open);
        EXPECT_TRUE(waitUntil([&] { return swatchColour(p) == decoratorRed; }, 2000));
        // The first item, copy, gives the code back.
        setClipboardUnicode(L"something else");
        choose(1, open);
        EXPECT_TRUE(waitUntil([] { return clipboardUnicode() == L"#e4393c"; }, 2000));
        // Back to black for the next way.
        setClipboardUnicode(L"#000000");
        pressWith(VK_CONTROL, 'V');
        ASSERT_TRUE(waitUntil([&] { return swatchColour(p) == black; }, 2000));
    }
}

TEST(PickerTooltip, ThePointerRestingOnAPickerShowsItsCode) {
    App app;
    ASSERT_TRUE(app.started());
    HWND p = app.control(picker);
    moveTo(centreOf(p));
    Tip tip = shownTip(app, false, 5000);
    ASSERT_NE(tip.window, nullptr) << "no tooltip";
    EXPECT_EQ(tip.text, "#000000");
    // Below the picker, leaving its swatch and the pointer free.
    const RECT t = screenRect(tip.window), under = screenRect(p);
    RECT overlap{};
    EXPECT_FALSE(IntersectRect(&overlap, &t, &under))
        << "the tip at " << t.left << "," << t.top << " covers the picker at " << under.left << "," << under.top;
    EXPECT_GE(t.top, under.bottom);
    ASSERT_NO_FATAL_FAILURE(focusPicker(app));
    setClipboardUnicode(L"#e4393c");
    pressWith(VK_CONTROL, 'V');
    ASSERT_TRUE(waitUntil([&] { return swatchColour(p) == decoratorRed; }, 2000));
    // Away and back again.
    moveTo(centreOf(app.control("编辑框1")));
    settle(500);
    moveTo(centreOf(p));
    EXPECT_TRUE(waitUntil([&] { return shownTip(app, false, 0).text == "#e4393c"; }, 5000))
        << shownTip(app, false, 0).text;
}

// The tip goes by itself after a while. It does not come back while the
// pointer stays on that picker, however it moves there (its checks of where
// the pointer is end when it goes); it does once the pointer has been over
// something else: the picker's own label, or bare page area.
TEST(PickerTooltip, GoneByItselfItComesBackOnlyAfterThePointerLeft) {
    App app;
    ASSERT_TRUE(app.started());
    HWND p = app.control(picker);
    const POINT centre = centreOf(p);
    POINT bare{0, 0};
    ClientToScreen(app.control("分组框1"), &bare);
    bare = POINT{bare.x + atScale(680), bare.y + atScale(150)};
    const POINT elsewhere[] = {centreOf(app.control("透明标签4")), bare};
    for (const POINT away : elsewhere) {
        moveTo(centre);
        ASSERT_NE(shownTip(app, false, 5000).window, nullptr) << "no tooltip";
        ASSERT_TRUE(waitUntil([&] { return shownTip(app, false, 0).window == nullptr; }, 15000))
            << "the tip never went by itself";
        // Moves within the picker, each longer apart than the tip's delay.
        for (int dx : {3, -3, 5}) {
            moveTo(POINT{centre.x + atScale(dx), centre.y});
            EXPECT_EQ(shownTip(app, false, 1500).window, nullptr) << "the tip came back on the same picker";
        }
        moveTo(away);
        settle(300);
        moveTo(centre);
        EXPECT_NE(shownTip(app, false, 5000).window, nullptr) << "no tip after the pointer came back";
        moveTo(away);
        ASSERT_TRUE(waitUntil([&] { return shownTip(app, false, 0).window == nullptr; }, 5000));
    }
}

// A person moves onto a picker and clicks at once, or right-clicks: the code
// tip, whose timer the arrival started, must not come over the menu however
// long the pointer rests, nor the moment after it closes.
TEST(PickerTooltip, NoCodeTipOverAMenuThePickerOpened) {
    struct Way {
        const char* name;
        void (*open)(POINT);
        bool dropDown;
    };
    const Way ways[] = {
        {"the drop-down by a click", [](POINT p) { click(p); }, true},
        {"the context menu by a right click", [](POINT p) { rightClick(p); }, false},
    };
    App app;
    ASSERT_TRUE(app.started());
    HWND p = app.control(picker);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // From outside, with no tip shown, onto the picker and the click
        // within a tenth of a second (the driver's move takes some 30 ms).
        moveTo(centreOf(app.control("编辑框1")));
        ASSERT_TRUE(waitUntil([&] { return shownTip(app, false, 0).window == nullptr; }, 3000));
        settle(500);
        way.open(centreOf(p));
        HWND menu = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (menu = openMenu()) != nullptr; }, 3000));
        // The pointer rests on the picker, long past the tip's delay.
        settle(3000);
        ASSERT_EQ(openMenu(), menu);
        const RECT m = screenRect(menu);
        const Tip tip = shownTip(app, false, 0);
        RECT overlap{};
        const RECT t = tip.window ? screenRect(tip.window) : RECT{};
        EXPECT_EQ(tip.window, nullptr) << "a code tip \"" << tip.text << "\" at " << t.left << "," << t.top
                                       << (IntersectRect(&overlap, &m, &t) ? ", over the menu" : "");
        // The drop-down's first entry, "黑色", shows the menu's own drawing:
        // its swatch whole, black in a grey frame.
        if (way.dropDown) {
            const Snapshot shot(m);
            const int margin = 3, frame = atScale(1);
            const RECT swatch{margin + atScale(3), margin + atScale(3), margin + atScale(27), margin + atScale(17)};
            int wrong = 0;
            for (int y = swatch.top; y < swatch.bottom; ++y)
                for (int x = swatch.left; x < swatch.right; ++x) {
                    const bool edge = x < swatch.left + frame || x >= swatch.right - frame || y < swatch.top + frame ||
                                      y >= swatch.bottom - frame;
                    wrong += shot.at(x, y) != (edge ? RGB(0x80, 0x80, 0x80) : black);
                }
            EXPECT_EQ(wrong, 0) << "pixels of the first entry's swatch not as the menu draws them";
        }
        press(VK_ESCAPE);
        ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }, 3000));
        // Nor straight after it closes, the pointer still resting there.
        EXPECT_FALSE(waitUntil([&] { return shownTip(app, false, 0).window != nullptr; }, 1000))
            << "a code tip right after the menu closed";
    }
}

TEST(PickerFocus, AFocusedPickerShowsWhereTheKeysGo) {
    App app;
    ASSERT_TRUE(app.started());
    HWND p = app.control(picker);
    moveTo(centreOf(app.control("编辑框1")));
    const Snapshot unfocused(p);
    ASSERT_NO_FATAL_FAILURE(focusPicker(app));
    moveTo(centreOf(app.control("编辑框1")));
    settle(300);
    const Snapshot focused(p);
    // The dotted rectangle just outside the swatch appears; the swatch stays.
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x) changed += focused.at(x, y) != unfocused.at(x, y);
    EXPECT_GT(changed, 20) << "no focus rectangle";
    EXPECT_EQ(focused.at(focused.width() / 3, focused.height() / 2), black);
    // And it goes with the focus.
    click(app.control("编辑框2"));
    settle(300);
    const Snapshot after(p);
    int left = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) left += after.at(x, y) != unfocused.at(x, y);
    EXPECT_EQ(left, 0);
}
